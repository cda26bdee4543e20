#pragma once

#include <cstddef>

#include "platform/core/Ref.h"

class PavioRoad;

/// A handle to a road that also remembers which road it was given: once a road's destruction
/// begins its handles read as none, and the road's own destroy step still has to find what
/// was built from it.
class RoadHandle : public engine::Ref<PavioRoad> {
 public:
  RoadHandle() = default;
  RoadHandle(std::nullptr_t) {}  // NOLINT: reads like a null pointer
  RoadHandle(PavioRoad* road);   // NOLINT: implicit, like a raw pointer
  RoadHandle& operator=(PavioRoad* road);
  RoadHandle& operator=(std::nullptr_t);

  /// The handle was given road (live or in its destruction).
  [[nodiscard]] bool Names(const PavioRoad* road) const { return road != nullptr && key_ == road; }

 private:
  const PavioRoad* key_ = nullptr;
};
