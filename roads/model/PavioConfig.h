#pragma once

#include <string>
#include <vector>

#include "persistence/serialization/UVParam.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "roads/model/LineOptions.h"
#include "roads/model/MatrialParam.h"
#include "roads/model/RoadOptions.h"
#include "roads/model/SideMaterial.h"

struct RoadMaterials;

/// The road library's configuration, one set for the process: where the native library
/// lives, the road region, the default options of new roads and lines, line colours, the
/// kerb size and one material slot per kind of surface. The slots are taken over once from
/// the scene's material set (`LoadMaterials`).
class PavioConfig {
 public:
  static inline std::string PLUGIN_PATH = "Assets/Pavio";
  static inline std::string DLL_NAME = "Assets/Pavio";
  static inline engine::Vector2 RegionCenter{0.0f, 0.0f};
  static inline engine::Vector2 RegionSize{18432.0f, 18432.0f};
  static inline RoadOptions road_defaults;
  static inline RoadOptions road_sessions;
  static inline LineOptions line_sessions;
  static inline engine::Vector2 default_kerb_size{0.22f, 0.25f};
  static inline engine::Color white_line_color{154.0f / 255.0f, 154.0f / 255.0f, 154.0f / 255.0f, 1.0f};
  static inline engine::Color yelow_line_color{166.0f / 255.0f, 111.0f / 255.0f, 5.0f / 255.0f, 1.0f};
  static inline UVParam dott_line_uv{0.0f, 1.0f};
  static inline UVParam dash_line_uv{0.0f, 1.0f};
  static inline MatrialParam cross_patch_mat;
  static inline MatrialParam zebra_line_mat;
  static inline MatrialParam round_surface_mat;
  static inline MatrialParam solid_line_mat;
  static inline MatrialParam dott_line_mat;
  static inline MatrialParam dash_line_mat;
  static inline MatrialParam default_kerb_mat;
  static inline MatrialParam road_basebed_mat;
  static inline MatrialParam default_road_mat;
  static inline MatrialParam midbelt_base_mat;
  static inline MatrialParam sidbelt_base_mat;
  static inline MatrialParam midbelt_covr_mat;
  static inline MatrialParam sidbelt_covr_mat;
  static inline MatrialParam side_left_lane;
  static inline MatrialParam mid_left_lane;
  static inline MatrialParam mid_right_lane;
  static inline MatrialParam side_right_lane;
  static inline MatrialParam left_walk_mat;
  static inline MatrialParam right_walk_mat;
  static inline MatrialParam invert_side_mat;
  static inline MatrialParam belts_kerb_mat;
  /// The five default crossing materials: ground, walks, kerbs, beds, inverted side. Empty
  /// until loaded.
  static inline std::vector<SideMaterial> cross_materials;
  static inline bool has_loaded = false;

  /// Takes the slots over from materials and fills the default options; only the first call
  /// of the process changes anything.
  static void LoadMaterials(const RoadMaterials& materials);
  /// Back to the start values (tests).
  static void Reset();
};
