#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class RenderTexture;
}

/// What the car reads from the session around it and the few calls it makes upward (the
/// driving panel, the scrolling message). The session's start-up fills it; tests set the
/// values directly. One per World; unset hooks do nothing.
class VehicleContext {
 public:
  /// The current World's context (created on first use).
  [[nodiscard]] static VehicleContext& Current();

  /// The selected vehicle's asset id as decimal text (names its bundle and parameter file).
  std::string vehicle_id = "20001";
  /// Engine configuration: "auto_gear", "manual_gear" or "manual_slow".
  std::string engine_cfg = "manual_gear";
  /// The selected vehicle's asset bundle is loaded (the parameter file is read only then).
  bool vehicle_bundle_loaded = true;
  /// The downloaded school package folder (its "InputTxt" overrides the parameter files);
  /// empty: no override.
  std::filesystem::path downloaded_package;
  /// Text asset of the vehicle bundle by name (e.g. "manual_gear.txt"); unset: the
  /// built-in resource "Vehicles/<vehicle_id>/<name>".
  std::function<std::optional<std::string>(std::string_view name)> vehicle_bundle_text;
  /// Manual gearbox layout of the application (1: layout x, 2: layout w).
  int gear_layout = 1;
  /// Application subject type (1: beginner lessons).
  int subject_type = 0;
  /// The scene is a Subject 3 scene (mirror sections "-s3").
  bool subject3_scene = false;

  std::function<void(std::string_view text)> show_scroll_message;
  /// The driving panel's engine indicator.
  std::function<void(bool on)> set_engine_indicator;
  /// The driving panel's two mirror pictures; either may be null.
  std::function<void(engine::RenderTexture* left, engine::RenderTexture* right)> set_mirror_pictures;

  /// The bundle text through the hook, or the built-in resource; none when absent. Names
  /// that could leave the vehicle's folder are refused.
  [[nodiscard]] std::optional<std::string> VehicleText(std::string_view name) const;
  void ShowScrollMessage(std::string_view text) const;
  void SetEngineIndicator(bool on) const;
};
