/*
 * Stores a road's settings as plain values and maps each one to its stored name. Numbers start at
 * zero and flags at false, and nothing is substituted while the record is held. Readers that need
 * a usable value ask RoadRecordDefaults, which takes the record by const reference and so leaves
 * it as stored. A raw field and its effective value can therefore differ, and calculations should
 * use the latter for the fields covered there.
 */
#pragma once

#include "persistence/serialization/RecordType.h"
#include "platform/math/Vector2.h"
#include "roads/records/RoadMaterial.h"
#include "roads/records/RoadRecordLibrary.h"

/// A road's shape, options and its seven fixed materials; widths in metres. Zero means not set where
/// RoadRecordDefaults substitutes a value.
struct RoadProperty {
  RoadMaterial DefaultMat{};
  RoadMaterial MBCoverMat{};
  RoadMaterial SBCoverMat{};
  RoadMaterial RoadKerbMat{};
  RoadMaterial RoadBedMat{};
  RoadMaterial InverSideMat{};
  RoadMaterial BeltsKerbMat{};
  // Capped by TotalRoadWidth when read through RoadRecordDefaults: 9 with a total of 8 gives 8,
  // and 0 with a total of 6 gives 6.
  float SimpleRoadWidth{};
  // A distance between samples, so a larger number gives a coarser road. A value that is not
  // positive and finite, such as -1, reads as 2.
  float RoadDefinition{};
  // Has no substitute in RoadRecordDefaults, yet it limits the drivable width: left at 0, it turns
  // even a SimpleRoadWidth of 6 into 0.
  float TotalRoadWidth{};
  float LeftBeltWidth{};
  float MidBeltWidth{};
  float RightBeltWidth{};
  float LeftRoadWidth{};
  float MidRoadWidth{};
  float RightRoadWidth{};
  bool IgnoreTerrain{};
  bool bLeftBelt{};
  bool bMidBelt{};
  bool bRightBelt{};
  bool bLeftBeltRailMode{};
  bool bMidBeltRailMode{};
  bool bRightBeltRailMode{};
  bool bLeftSideWalk{};
  bool bRightSideWalk{};
  float LeftWalkWidth{};
  float RightWalkWidth{};
  bool bBuildKerb{};
  bool bThruwayRoad{};
  bool bRoadDouble{};
  bool bBedsDouble{};
  bool HeightModEnabled{};
  bool TreeModEnabled{};
  bool DetailModEnabled{};
  bool OverideSubMat{};
  float MatchHeightsDistance{};
  float ClearDetailsDistance{};
  float TerrainSubtract{};
  // Only an exact 0 is replaced by the default; a negative slope passes through unchanged.
  float RoadBedSlope{};
  float RoadBedDelay{};
  // A tension of exactly zero cannot be expressed, because 0 reads as 1; other values pass
  // through.
  float RoadCurvyness{};
  // Replaced only as a pair: (0, 5) is kept as it stands, while (0, 0) becomes the default.
  engine::Vector2 SideBedExtend{};
  engine::Vector2 ThruwayExtend{};
  engine::Vector2 SideKerbSize{};
  engine::Vector2 BeltKerbSize{};
};

template <>
struct RecordType<RoadProperty> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  // Each string is a stored name and has to keep its spelling, OverideSubMat and RoadCurvyness
  // included, even if the C++ field is renamed.
  static void Describe(RecordBuilder<RoadProperty>& b) {
    b.Name("Pavio.DataType.RoadProperty", kRoadLibrary)
        .Member("DefaultMat", &RoadProperty::DefaultMat)
        .Member("MBCoverMat", &RoadProperty::MBCoverMat)
        .Member("SBCoverMat", &RoadProperty::SBCoverMat)
        .Member("RoadKerbMat", &RoadProperty::RoadKerbMat)
        .Member("RoadBedMat", &RoadProperty::RoadBedMat)
        .Member("InverSideMat", &RoadProperty::InverSideMat)
        .Member("BeltsKerbMat", &RoadProperty::BeltsKerbMat)
        .Member("SimpleRoadWidth", &RoadProperty::SimpleRoadWidth)
        .Member("RoadDefinition", &RoadProperty::RoadDefinition)
        .Member("TotalRoadWidth", &RoadProperty::TotalRoadWidth)
        .Member("LeftBeltWidth", &RoadProperty::LeftBeltWidth)
        .Member("MidBeltWidth", &RoadProperty::MidBeltWidth)
        .Member("RightBeltWidth", &RoadProperty::RightBeltWidth)
        .Member("LeftRoadWidth", &RoadProperty::LeftRoadWidth)
        .Member("MidRoadWidth", &RoadProperty::MidRoadWidth)
        .Member("RightRoadWidth", &RoadProperty::RightRoadWidth)
        .Member("IgnoreTerrain", &RoadProperty::IgnoreTerrain)
        .Member("bLeftBelt", &RoadProperty::bLeftBelt)
        .Member("bMidBelt", &RoadProperty::bMidBelt)
        .Member("bRightBelt", &RoadProperty::bRightBelt)
        .Member("bLeftBeltRailMode", &RoadProperty::bLeftBeltRailMode)
        .Member("bMidBeltRailMode", &RoadProperty::bMidBeltRailMode)
        .Member("bRightBeltRailMode", &RoadProperty::bRightBeltRailMode)
        .Member("bLeftSideWalk", &RoadProperty::bLeftSideWalk)
        .Member("bRightSideWalk", &RoadProperty::bRightSideWalk)
        .Member("LeftWalkWidth", &RoadProperty::LeftWalkWidth)
        .Member("RightWalkWidth", &RoadProperty::RightWalkWidth)
        .Member("bBuildKerb", &RoadProperty::bBuildKerb)
        .Member("bThruwayRoad", &RoadProperty::bThruwayRoad)
        .Member("bRoadDouble", &RoadProperty::bRoadDouble)
        .Member("bBedsDouble", &RoadProperty::bBedsDouble)
        .Member("HeightModEnabled", &RoadProperty::HeightModEnabled)
        .Member("TreeModEnabled", &RoadProperty::TreeModEnabled)
        .Member("DetailModEnabled", &RoadProperty::DetailModEnabled)
        .Member("OverideSubMat", &RoadProperty::OverideSubMat)
        .Member("MatchHeightsDistance", &RoadProperty::MatchHeightsDistance)
        .Member("ClearDetailsDistance", &RoadProperty::ClearDetailsDistance)
        .Member("TerrainSubtract", &RoadProperty::TerrainSubtract)
        .Member("RoadBedSlope", &RoadProperty::RoadBedSlope)
        .Member("RoadBedDelay", &RoadProperty::RoadBedDelay)
        .Member("RoadCurvyness", &RoadProperty::RoadCurvyness)
        .Member("SideBedExtend", &RoadProperty::SideBedExtend)
        .Member("ThruwayExtend", &RoadProperty::ThruwayExtend)
        .Member("SideKerbSize", &RoadProperty::SideKerbSize)
        .Member("BeltKerbSize", &RoadProperty::BeltKerbSize);
  }
};
