/*
 * Declares one group of questions as a stored record and describes its name, alias and single
 * member to the serializer.
 */
#pragma once

#include <memory>

#include "app/framework/StoredApplicationLibrary.h"
#include "persistence/serialization/RecordType.h"
#include "subject3/LightGroupItem.h"

/// One stored group of light-exam questions.
struct LightGroupInfo {
  // An entry may be null; LightGroupDataManager::LoadConfig skips it.
  RecordList<std::shared_ptr<LightGroupItem>> GroupItems;
};

template <>
struct RecordType<LightGroupInfo> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<LightGroupInfo>& b) {
    b.Name("LightGroupInfo", kApplicationLibrary)
        .Alias("Plintor.LightGroupInfo")
        .Member("GroupItems", &LightGroupInfo::GroupItems);
  }
};
