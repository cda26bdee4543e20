#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "roads/records/RoadSystem.h"
#include "scene/TriggerData.h"
#include "tools/content-builder/SourceObject.h"

/// The road-test route's road network from its source: road centre lines (corners rounded),
/// the crossings where road ends meet, and what follows from them: the stored road records
/// with their painted lines, and the line polylines the judging reads (centre and lane lines
/// as centre-line polylines, side lines as edge polylines). Roads have two lanes each way.
/// Every line breaks around a crossing; centre and lane lines also at an opening, and side
/// lines there too at a U-turn mouth ("side_lines").
class Subject3Roads {
 public:
  /// Reads "lane_width", "corner_radius", "line_gap", "roads", "crossings" and "openings".
  /// Problems are reported through source (its Ok() turns false).
  explicit Subject3Roads(SourceObject& source);

  [[nodiscard]] RoadSystem Records() const;
  /// The line polylines, ids from first_id up.
  [[nodiscard]] std::vector<std::shared_ptr<TriggerData>> Polylines(std::int32_t first_id) const;
  [[nodiscard]] float LaneWidth() const { return lane_width_; }

  /// A corner-rounded polyline: each inner corner of points becomes an arc of radius (sampled
  /// every 15 degrees); straight runs are split so no piece is longer than max_step.
  [[nodiscard]] static std::vector<engine::Vector3> RoundCorners(const std::vector<engine::Vector3>& points,
                                                                 float radius, float max_step);
  /// The polyline moved sideways by offset metres (positive: to the right of its direction,
  /// on the ground), mitred at the joints.
  [[nodiscard]] static std::vector<engine::Vector3> Offset(const std::vector<engine::Vector3>& line,
                                                           float offset);

 private:
  struct Road {
    std::vector<engine::Vector3> centre;
  };
  struct Crossing {
    engine::Vector3 at;
    float radius = 10.0f;
    RecordList<IntPair> ends;
  };
  struct Gap {
    engine::Vector3 at;
    float half = 0.0f;
    bool every_line = true;
  };
  struct Marking {
    int road = 0;
    float offset = 0.0f;
    /// 0 centre, 1 lane line, 2 side line.
    int kind = 0;
  };

  [[nodiscard]] std::vector<Marking> Markings() const;
  /// The pieces of road's line at offset left between the gaps that apply to it.
  [[nodiscard]] std::vector<std::vector<engine::Vector3>> Pieces(const Road& road, float offset,
                                                                 bool every_line_only) const;

  float lane_width_ = 3.5f;
  float corner_radius_ = 20.0f;
  float line_gap_ = 12.0f;
  std::vector<Road> roads_;
  std::vector<Crossing> crossings_;
  std::vector<Gap> gaps_;
};
