#pragma once

#include <cstdint>
#include <memory>

#include "roads/model/MatrialParam.h"

/// The build options of a marking line. All zero until `Init` fills it.
struct LineOptions {
  std::int32_t color_option = 0;
  std::int32_t line_type = 0;
  std::int32_t line_road = 0;  // road index of the source road; -1 none
  std::int32_t clone_option = 0;
  float node_dis = 0.0f;
  float line_wdith = 0.0f;
  float definition = 0.0f;
  float height_off = 0.0f;
  float road_offset = 0.0f;
  float curvyness = 0.0f;
  MatrialParam line_material;
  MatrialParam texture_material;

  /// Fills options with the defaults; both material parameters are made from material.
  static void Init(LineOptions& options, const std::shared_ptr<engine::Material>& material);
};
