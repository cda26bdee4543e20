/*
 * Fills a line's options with working defaults, since a plain LineOptions has zero width and
 * spacing; both material settings share the one material passed in.
 */
#include "roads/model/LineOptions.h"

void LineOptions::Init(LineOptions& options, const std::shared_ptr<engine::Material>& material) {
  options.color_option = 0;
  options.line_type = 0;
  options.line_road = -1;
  options.clone_option = 0;
  options.node_dis = 10.0f;
  options.line_wdith = 0.2f;
  options.definition = 1.0f;
  options.height_off = 0.001f;
  options.road_offset = 0.0f;
  options.curvyness = 1.0f;
  options.line_material = MatrialParam(material);
  options.texture_material = MatrialParam(material);
}
