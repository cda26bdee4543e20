/*
 * Fills an Input record from the player's named controls and, for a manual gearbox, picks the
 * requested gear. The bridge decides the path: an automatic one is handed the lever position
 * directly, a manual one gets its gear through target_gear. Whether the engine runs then decides
 * how clutch and brake are limited.
 */
#include "vehicle/PlayerCarController.h"

#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"
#include "vehicle/VehicleContext.h"

void PlayerCarController::GetInput(Input& input, int& target_gear) {
  input.throttle = 0.0f;
  input.brake = 0.0f;
  input.steer = 0.0f;
  const InputMapping* table = InputMapping::Instance.Get();
  // Without an input table a reading falls back to 0 or false, so the calls below need no null
  // check.
  const auto axis = [table](const char* key) { return table != nullptr ? table->GetAxis(key) : 0.0f; };
  const auto button = [table](const char* key) { return table != nullptr && table->GetButton(key); };
  input.engine_key = button(InputMapping::StartEngineKey);
  input.handbrake = axis(InputMapping::HandbrakeKey);
  input.steer = axis(InputMapping::SteerKey);
  input.horn = button(InputMapping::HornKey);

  Drivetrain* bridge = drivetrain ? drivetrain.Get() : GetComponent<Drivetrain>();
  const bool automatic = bridge != nullptr && bridge->IsAutomatic();
  const bool running = bridge != nullptr && bridge->EngineRunning();
  const VehicleContext& context = VehicleContext::Current();
  if (automatic) {
    // The reading is shifted up by one, so 1 is stored as lever 2. automatic is true only with a
    // non-null bridge.
    const int lever = static_cast<int>(axis(InputMapping::AGearKey)) + 1;
    bridge->engine_inout.auto_gear = lever;
    const bool in_gear = lever == static_cast<int>(AutoGear::D) || lever == static_cast<int>(AutoGear::R);
    if (input.engine_key && !running && in_gear) {
      input.engine_key = false;
      context.ShowScrollMessage(kCannotStartInGear);
    }
  } else if (context.gear_layout == 2) {
    // Only layouts 1 and 2 write target_gear; otherwise the caller's value stays.
    target_gear = static_cast<int>(axis(InputMapping::MGearwKey));
  } else if (context.gear_layout == 1) {
    target_gear = static_cast<int>(axis(InputMapping::MGearxKey));
  }

  const float clutch = automatic ? 0.0f : axis(InputMapping::ClutchKey);
  if (running) {
    input.clutch = clutch;
    input.throttle = axis(InputMapping::ThrottleKey);
    input.brake = axis(InputMapping::BrakeKey);
  } else {
    context.SetEngineIndicator(false);
    input.clutch = engine::Mathf::Clamp01(clutch);
    input.throttle = axis(InputMapping::ThrottleKey);
    input.brake = engine::Mathf::Clamp01(axis(InputMapping::BrakeKey));
  }
  const engine::Rigidbody* rigid = body ? body.Get() : GetComponent<engine::Rigidbody>();
  // A kinematic body ignores the engine key, whatever the checks above decided.
  if ((rigid != nullptr && rigid->IsKinematic()) || table == nullptr) input.engine_key = false;
}
