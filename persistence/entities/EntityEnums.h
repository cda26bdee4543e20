#pragma once

#include <cstdint>

// Enumerations of placed objects and their asset metadata.

/// Declared source of an entity's bounds.
enum class BoundsType : std::int32_t { Any = 0, Mesh = 1, SkinnedMesh = 2, Custom = 3, None = 4 };

/// Category of a placeable asset.
enum class PrefabType : std::int32_t {
  All = 0,
  场地 = 1,   // field, site
  道路 = 2,   // road
  树木 = 3,   // trees
  花草 = 4,   // flowers and grass
  灌木 = 5,   // shrubs
  石头 = 6,   // stones
  围栏 = 7,   // fences
  路牌 = 8,   // road signs
  建筑 = 9,   // buildings
  看点 = 10,  // look points
  感应 = 11,  // sensors: trigger regions
  车辆 = 12,  // vehicles
  其他 = 13,  // other
};

enum class PointType : std::int32_t { None = 0, Outter = 1, Inner = 2, Mirror = 3 };

enum class LookDir : std::int32_t { Top = 0, Down = 1, Front = 2, Back = 3, Left = 4, Right = 5 };

/// Which tiling components of a UV material follow the object's scale: bit 0 the horizontal
/// one, bit 1 the vertical one.
enum class UVScaleType : std::int32_t { SCALE_NONE = 0, SCALE_X = 1, SCALE_Z = 2, SCALE_ALL = 3 };

/// Axes along which an editor may move an object.
enum class RuntimeHandleAxis : std::int32_t {
  None = 0,
  X = 1,
  Y = 2,
  Z = 3,
  XY = 4,
  XZ = 5,
  YZ = 6,
  Screen = 7,
  Free = 8,
  Snap = 9,
  ALL = 10,
};
