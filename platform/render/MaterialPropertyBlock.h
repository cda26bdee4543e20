#pragma once

#include "platform/render/MaterialProperties.h"

namespace engine {

/// Per-renderer overrides of material values: what a renderer's block holds is drawn in
/// place of the same-named value of each of its materials, without copying or touching the
/// materials. A value type; a renderer keeps its own copy of the block it is given.
class MaterialPropertyBlock : public MaterialProperties {};

}  // namespace engine
