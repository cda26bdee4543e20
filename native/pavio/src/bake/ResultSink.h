#pragma once

#include "native/pavio/pavio_bake.h"
#include "native/pavio/src/bake/MeshBuilder.h"

namespace pavio::bake {

/// Where built pieces go: the baker hands each one to the finish callback as one MeshResult.
class ResultSink {
 public:
  virtual ~ResultSink() = default;
  /// header carries everything but the mesh arrays; an empty builder produces no result.
  virtual void Emit(MeshBuilder& mesh, const MeshResult& header) = 0;
};

}  // namespace pavio::bake
