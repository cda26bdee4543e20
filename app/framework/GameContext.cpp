#include "app/framework/GameContext.h"

#include <utility>

#include "persistence/context/RuntimeContext.h"
#include "platform/base/Log.h"

void GameContext::AddSelectCarListener(SelectCarListener listener) {
  if (listener) select_car_listeners_.push_back(std::move(listener));
}

void GameContext::ClearSelectCarListeners() {
  select_car_listeners_.clear();
}

void GameContext::SetSelectCar(int vehicle_id, bool automatic) {
  const int selcar_id = vehicle_id - kVehicleIdBase;
  RuntimeContext::selcar_id = selcar_id;
  VehicleID = std::to_string(vehicle_id);
  const bool slow_speed_vehicle = vehicle_id == kSlowSpeedVehicle;
  Automatic = automatic && !slow_speed_vehicle;
  if (slow_speed_vehicle) {
    SetGearsMode(automatic ? DataType::GearMode::SlowSpeed : DataType::GearMode::HighSpeed);
  }
  if (!automatic) {
    EngineCfg = "manual_gear";
  } else {
    EngineCfg = slow_speed_vehicle ? "manual_slow" : "auto_gear";
  }
  for (const SelectCarListener& listener : select_car_listeners_) listener(selcar_id, Automatic);
}

std::shared_ptr<engine::AudioClip> GameContext::RecordedClip(const std::string& text) {
  if (text.empty()) return nullptr;
  const auto found = teaching_audios.find(text);
  if (found != teaching_audios.end() && found->second != nullptr) return found->second;
  engine::Log::Warning(std::string(kNoVoiceClip) + "\"" + text + "\"");
  return nullptr;
}
