/*
 * Supplies the car's session settings and forwards its calls to optional hooks. Vehicle text comes
 * from the bundle hook when one is set, otherwise from a size-limited file under the built-in
 * resources. Failure to get a text is reported as nullopt.
 */
#include "vehicle/VehicleContext.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/base/Folders.h"
#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

// A parameter file is small; anything larger is not one.
constexpr std::uintmax_t kMaxVehicleTextBytes = 1u << 20;

// Letters, digits, "_", "-" and "." pass, so "manual_gear.txt" is accepted, while a slash, a
// backslash or ".." is refused.
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
           c == '-' || c == '.';
  });
}

}  // namespace

VehicleContext& VehicleContext::Current() {
  return engine::World::Current().Service<VehicleContext>();
}

std::optional<std::string> VehicleContext::VehicleText(std::string_view name) const {
  // The hook's answer is final: when it returns none, the built-in file is not tried.
  if (vehicle_bundle_text) return vehicle_bundle_text(name);
  if (!IsPlainName(vehicle_id) || !IsPlainName(name)) {
    engine::Log::Warning("Car setup: refused vehicle text \"" + std::string(name) + "\" of vehicle \"" +
                         vehicle_id + "\"");
    return std::nullopt;
  }
  const auto path = engine::Folders::BuiltinResources() / "Vehicles" / vehicle_id / std::string(name);
  std::error_code error;
  // The error_code overload reports a missing file without throwing, so absence yields none and no
  // warning.
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  if (size > kMaxVehicleTextBytes) {
    engine::Log::Warning("Car setup: \"" + path.string() + "\" is too large for a parameter file");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void VehicleContext::ShowScrollMessage(std::string_view text) const {
  if (show_scroll_message) show_scroll_message(text);
}

void VehicleContext::SetEngineIndicator(bool on) const {
  if (set_engine_indicator) set_engine_indicator(on);
}
