#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/serialization/AnyObject.h"

class RoadSystem;

/// Loading a saved road network: the road-load hook that decodes the nested road text of old
/// scene files, and the content loader's road actions that turn the scene's `RoadSystem`
/// into scene objects in passes. Main thread only.
class PavioSaveLoad {
 public:
  /// The road-load handler: the decoded network of text, or none.
  [[nodiscard]] static AnyObject DeserializeRoads(const std::string& text);
  /// Decodes Base64 text of a stream whose root is a RoadSystem; null when it does not decode
  /// (logged).
  [[nodiscard]] static std::shared_ptr<RoadSystem> ParseRoadSystem(const std::string& text);

  /// The queued road action: loads the scene's network with the start-up flags around it.
  static void RunLoadRoads();
  /// Creates the root when there is none (with disable_build = ignore_build around it), then,
  /// unless ignore_build, asks for the network's materials and builds it once they are in.
  static void LoadRoadSystem(bool ignore_build);
  /// Appends every material id other than 0 the network names, in load order (crossings only
  /// while a root exists).
  static void CollectMaterials(const RoadSystem& record, std::vector<std::int64_t>& ids);
  /// Builds the network's objects in their passes (the material request's finish callback).
  static void LoadRoadSysNow();
};
