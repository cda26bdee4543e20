#pragma once

#include <cstdint>

/// What an asset id names: a placed object's template or a material.
enum class AssetType : std::int32_t { Prefab = 0, Material = 1 };
