/*
 * Turns the driver's input into steering, throttle, brake, clutch, gear and engine key actions on
 * the car's Drivetrain. Update reads raw values into the input fields; FixedUpdate shapes them,
 * writes the clutch position and then steps the drivetrain. Start has to find the parts first, and
 * both loops stop early while BridgeReady is false. On manual cars Update also watches how
 * abruptly the clutch is released and reports it in clutchTooFast. A lock through LockCarInput
 * cuts the driver off while the drivetrain keeps stepping.
 */
#include "vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/Wheel.h"

namespace {

constexpr std::size_t kMaxClutchRecords = 20;

// The queue must hold at least one entry; the callers check that first.
float Newest(const NearQueque<float>& queue) {
  return queue[queue.Length() - 1];
}

float Average(const NearQueque<float>& queue) {
  float sum = 0.0f;
  for (int i = 0; i < queue.Length(); ++i) sum += queue[i];
  return queue.IsEmpty() ? 0.0f : sum / static_cast<float>(queue.Length());
}

// Timers add one step length at a time; float sums of 0.02 fall just short of round marks.
constexpr float kTimerSlack = 1e-4f;

}  // namespace

CarController::CarController() {
  records.reserve(kMaxClutchRecords);
}

CarController::~CarController() = default;

// The wheel list and the single wheel are separate references, so each needs its own remap.
void CarController::RemapReferences(const engine::CloneMap& map) {
  map.Remap(myTransform);
  map.Remap(body);
  map.Remap(drivetrain);
  map.Remap(wheel);
  for (auto& each : allWheels) map.Remap(each);
}

// The loops use the drivetrain only when it exists, is active and has its setup; Update treats a
// failure like a locked car.
bool CarController::BridgeReady() const {
  const Drivetrain* bridge = drivetrain.Get();
  return bridge != nullptr && bridge->IsActiveAndEnabled() && bridge->hasSetup();
}

void CarController::Start() {
  body = GetComponent<engine::Rigidbody>();
  drivetrain = GetComponent<Drivetrain>();
  myTransform = &GetTransform();
  if (Drivetrain* bridge = drivetrain.Get()) allWheels = bridge->allWheels;
  wheel = allWheels.empty() ? engine::Ref<Wheel>() : allWheels.front();
  clutch_queue.Clear();
  clutch_diff.Clear();
  // Far below the 0 to 1 range the monitor works with, so the first position read counts as a
  // change.
  last_clutch_pos = -100.0f;
  clutchTooFast = false;
  Input input;
  // StoreInput writes back whatever the struct holds, so the current level goes in first;
  // otherwise reading input could reset the wipers.
  input.wiper_level = wiper_level;
  GetInput(input, gearInput);
  StoreInput(input);
  last_gear_input = gearInput;
  // The drivetrain's target starts out equal to the gear just read.
  if (Drivetrain* bridge = drivetrain.Get()) bridge->engine_inout.targetGear = gearInput;
  angle = GetTransform().LocalEulerAngles().y;
  ReadInitGear();
}

void CarController::OnDisable() {
  if (Drivetrain* bridge = drivetrain.Get()) {
    // Gear and target are set together, so no earlier target is left waiting.
    bridge->engine_inout.gear = 1;
    bridge->engine_inout.targetGear = 1;
  }
}

// Only brake and clutch are clamped here. Throttle and steer are stored raw, and FixedUpdate
// limits the values it derives from them.
void CarController::StoreInput(const Input& input) {
  throttleInput = input.throttle;
  brakeInput = engine::Mathf::Clamp01(input.brake);
  steerInput = input.steer;
  handbrakeInput = input.handbrake;
  clutchInput = engine::Mathf::Clamp01(input.clutch);
  startEngineInput = input.engine_key;
  horn = input.horn;
  wiper_level = input.wiper_level;
}

void CarController::ReadInputOnce() {
  Input input;
  input.wiper_level = wiper_level;
  // GetInput needs a gear to work on; this copy takes any change and is dropped, so a single read
  // does not shift.
  int scratch_gear = drivetrain ? drivetrain->engine_inout.gear : gearInput;
  GetInput(input, scratch_gear);
  input.throttle = engine::Mathf::Clamp01(input.throttle);
  StoreInput(input);
}

// ---- each frame -----------------------------------------------------------------------

void CarController::Update() {
  if (prohibitOperating || !BridgeReady()) {
    // Pedals down and no throttle, so a physics step that runs between the release of the lock and
    // the next read does not act on old input.
    clutchInput = 1.0f;
    brakeInput = 1.0f;
    throttleInput = 0.0f;
    return;
  }
  if (disableBySetting) return;
  Input input;
  input.wiper_level = wiper_level;
  // The member targetGear is passed in, so the choice carries over from frame to frame.
  GetInput(input, targetGear);
  StoreInput(input);
  gearInput = targetGear;
  drivetrain->ProcessInput(targetGear);
  brakeKey = brakeInput > 0.0f;
  accelKey = throttleInput > 0.0f;
  if (drivetrain->IsAutomatic()) return;
  MonitorClutchRelease();
}

// Positions are measured while the engine runs in a gear other than 1. Outside that state the idle
// pass runs only if a release is still unfinished, and it gives the verdict.
void CarController::MonitorClutchRelease() {
  const CarStateInfo* facade = CarStateInfo::Instance.Get();
  if (facade != nullptr && facade->StateEngine() && facade->StateGear() != 1) {
    MonitorWhileEngaged();
  } else if (disengaging || !clutch_diff.IsEmpty()) {
    MonitorWhileIdle();
  }
}

void CarController::MonitorWhileEngaged() {
  clutchTooFast = false;
  const float position = drivetrain->clutch.clutchPosition;
  // Only changes are recorded, so a still pedal does not fill the list with equal values.
  if (position != last_clutch_pos) {
    last_clutch_pos = position;
    // Only the recent releases matter; the list must not grow over a long drive.
    if (records.size() >= kMaxClutchRecords) records.erase(records.begin());
    records.push_back(position);
  }
  const float p = last_clutch_pos;
  // Each new high stores its rise over the last one: positions 0, 0.1 and 0.3 give differences of
  // 0.1 and 0.2. Rises that end below 0.05 move the high mark without being stored.
  if (detect_state && p > max_clutch_pos) {
    if (p >= 0.05f) {
      clutch_queue.Enqueue(p);
      clutch_diff.Enqueue(p - max_clutch_pos);
    }
    disengaging = true;
    max_clutch_pos = p;
  }
  // Position 0 arms the detection, so the next release is measured from the bottom.
  if (p == 0.0f) {
    ResetClutchState();
    detect_state = true;
  } else if (disengaging && detect_state && p >= 0.2f) {
    if (!detect_end) {
      detect_state = false;
      detect_end = true;
      detect_end_time = engine::Time::RealtimeSinceStartup();
    } else if (clutch_diff.IsEmpty() || (!clutch_queue.IsEmpty() && Newest(clutch_queue) < p - 0.1f)) {
      if (clutch_queue.Length() == 1 && p - Newest(clutch_queue) > 0.4f) clutch_diff.Clear();
      if (!clutch_queue.IsEmpty()) clutch_diff.Enqueue(p - Newest(clutch_queue));
    }
    if (p == 1.0f) disengaging = false;
  }

  // The caller has already checked that the instance exists.
  const int gear = CarStateInfo::Instance->StateGear();
  if (last_gear_input == gear) {
    if (detect_end && engine::Time::RealtimeSinceStartup() - detect_end_time > 0.2f) detect_end = false;
    return;
  }
  last_gear_input = gear;
  if (gear == 1) return;
  // A new gear starts a new measurement; rises seen in the old one must not count toward it.
  ResetClutchState();
}

void CarController::MonitorWhileIdle() {
  const float p = drivetrain->clutch.clutchPosition;
  last_clutch_pos = p;
  // Compares against the last stored high alone. With 0.3 stored and the clutch now at 0.6, 0.3 <
  // 0.35 is a jump, which raises the flag even when the average rise is under 0.25.
  const bool jump = p > 0.2f && !clutch_queue.IsEmpty() && Newest(clutch_queue) < p - 0.25f;
  if (p >= 0.2f) {
    if (!clutch_queue.IsEmpty() && (clutch_diff.IsEmpty() || Newest(clutch_queue) < p - 0.1f)) {
      clutch_diff.Enqueue(p - Newest(clutch_queue));
    }
    if (GetAveClutchDiff() >= 0.25f || jump) {
      waiting_clutch = false;
      // ResetClutchState does not touch this flag, so it stays up until MonitorWhileEngaged or
      // Start clears it.
      clutchTooFast = true;
    } else if (!clutchTooFast) {
      waiting_clutch = p < drivetrain->engine_inout.clutchPoint;
    }
  }
  // While the clutch is short of clutchPoint the history is kept for the next frame; otherwise the
  // release is over and is forgotten.
  if (waiting_clutch) return;
  detect_state = false;
  ResetClutchState();
}

// ---- each physics step ----------------------------------------------------------------

void CarController::FixedUpdate() {
  if (!BridgeReady()) return;
  float step = drivetrain->engine_param.fixedDeltaTime;
  // The negated test also catches NaN, which fails every comparison; isfinite catches infinity.
  if (!(step > 0.0f) || !std::isfinite(step)) step = Drivetrain::kDefaultStepSeconds;
  if (engine::Time::FixedDeltaTime() != step) engine::Time::SetFixedDeltaTime(step);
  if (prohibitOperating || disableBySetting) {
    // A locked car still needs its physics step, only without new steering, pedals or key.
    drivetrain->RunFixedUpdate();
    return;
  }
  const float dt = engine::Time::DeltaTime();
  velo = drivetrain->Velo();
  veloKmh = velo * 3.6f;
  if (smoothInput) {
    SmoothSteering(dt);
    SmoothBrake(dt);
  } else {
    steering = steerInput;
    brake = brakeInput;
  }
  // The rev limiter cuts the throttle itself and leaves throttleInput alone, so the pedal value
  // returns when it lets go.
  throttle = drivetrain->engine_inout.revLimiterTriggered != 0 ? 0.0f : throttleInput;
  throttle = engine::Mathf::Clamp01(throttle);
  brake = engine::Mathf::Clamp01(brake);
  steering = engine::Mathf::Clamp(steering, -1.0f, 1.0f);
  // On an automatic with the pedal untouched the clutch position is left to the drivetrain. In
  // other cases the pedal is inverted: fully pressed, it evaluates the curve at 0.
  if (!(clutchInput == 0.0f && drivetrain->IsAutomatic())) {
    drivetrain->clutch.clutchPosition = clutchCurve.Evaluate(1.0f - clutchInput);
  }
  if (drivetrain->controller == Controller::axis) RunEngineKey(dt);
  // Runs last so that it works with the clutch position and engine state set in this step.
  drivetrain->RunFixedUpdate();
}

void CarController::RunEngineKey(float dt) {
  const bool running = drivetrain->EngineRunning();
  // Grows while the key is held and survives its release as long as the engine runs.
  if (startEngineInput) {
    keepFireTime += dt;
  } else if (!running) {
    keepFireTime = 0.0f;
  }
  // Releasing the key ends the action: timers and flags clear, so the next press counts from zero.
  if (!startEngineInput) {
    power_stoping_ = false;
    power_busying_ = false;
    startEngineTime = 0.0f;
    stopEngineTime = 0.0f;
    return;
  }
  if (running) {
    stopEngineTime += dt;
    if (stopEngineTime + kTimerSlack >= stop) {
      keepFireTime = 0.0f;
      drivetrain->StopEngine();
      stopEngineTime = 0.0f;
      // Both flags block a start until the key is released; without them a key still held would
      // restart the engine it has just stopped.
      power_stoping_ = true;
      power_busying_ = true;
      VehicleContext::Current().SetEngineIndicator(false);
    }
    return;
  }
  startEngineTime += dt;
  if (startEngineTime + kTimerSlack >= start && !power_busying_ && !power_stoping_) {
    drivetrain->engine_inout.enableAutoFire = 1;
    drivetrain->StartEngine();
    // Both timers restart, so holding the key on counts toward a stop from this moment.
    startEngineTime = 0.0f;
    stopEngineTime = 0.0f;
    power_stoping_ = false;
    power_busying_ = true;
    VehicleContext::Current().SetEngineIndicator(true);
  }
}

void CarController::SmoothSteering(float dt) {
  // Speed only lengthens the move; reversing must not turn the rate around.
  const float v = std::fabs(velo);
  const float a = std::fabs(std::fabs(steering) - std::fabs(steerInput));
  // Speed adds to the time of a full move, so a faster car gets a lower rate.
  const float release_rate = 1.0f / (steerReleaseTime + veloSteerReleaseTime * v);
  const float turn_rate = 1.0f / (steerTime + veloSteerTime * v);
  if (steerInput < steering) {
    float rate = turn_rate;
    if (steering > 0.0f) {
      rate = release_rate;
      // Steering over to the other side is quicker: from 0.5 toward -1, a is 0.5 and the rate
      // grows by half of steerCorrectionFactor.
      if (steerInput < 0.0f) rate *= 1.0f + a * steerCorrectionFactor;
    }
    // The bound prevents overshoot: from 0.05 toward 0 with a step of 0.1, the result is 0 and not
    // -0.05.
    steering = std::max(steering - rate * dt, steerInput);
  } else if (steerInput > steering) {
    float rate = turn_rate;
    if (steering < 0.0f) {
      rate = release_rate;
      if (steerInput > 0.0f) rate *= 1.0f + a * steerCorrectionFactor;
    }
    steering = std::min(steering + rate * dt, steerInput);
  } else {
    steering = steerInput;
  }
}

void CarController::SmoothBrake(float dt) {
  if (brakeInput <= 0.0f) {
    // May fall below 0; FixedUpdate clamps the result right after this call.
    brake -= dt / brakesReleaseTime;
  } else if (brakeInput < brake) {
    brake = std::max(brake - dt / brakesReleaseTime, brakeInput);
  } else if (brakeInput > brake) {
    brake = std::min(brake + dt / brakesTime, brakeInput);
  }
}

// ---- requests -------------------------------------------------------------------------

void CarController::CopyFromOther(const CarController& other) {
  throttleInput = other.throttleInput;
  brakeInput = other.brakeInput;
  clutchInput = other.clutchInput;
  throttle = other.throttle;
  brake = other.brake;
  // Looks the component up when the reference is still empty, so the copy also works before Start.
  if (Drivetrain* bridge = drivetrain ? drivetrain.Get() : GetComponent<Drivetrain>();
      bridge != nullptr && bridge->IsAutomatic()) {
    // An automatic goes to N instead of taking over the other car's gear.
    bridge->engine_inout.auto_gear = static_cast<std::int32_t>(AutoGear::N);
  } else {
    gearInput = other.gearInput;
  }
  engine::Rigidbody* rigid = body ? body.Get() : GetComponent<engine::Rigidbody>();
  if (rigid != nullptr) rigid->SetVelocity(engine::Vector3::kZero);
  gearShiftError = other.gearShiftError;
  lightsInput = other.lightsInput;
}

// Also undoes the lock: false writes 0 to both brakes of each wheel. The engine key is cleared
// either way, so a key held before the call is not acted on afterwards.
bool CarController::LockCarInput(bool lock) {
  const float held = lock ? 1.0f : 0.0f;
  const auto& wheels = drivetrain ? drivetrain->allWheels : allWheels;
  for (const auto& each : wheels) {
    if (Wheel* w = each.Get()) {
      w->wheel_inout.brake = held;
      w->wheel_inout.handbrake = held;
    }
  }
  prohibitOperating = lock;
  startEngineInput = false;
  return true;
}

float CarController::GetAveClutchDiff() const {
  // With nothing measured the result is 1, above the 0.25 limit, so a release that left no
  // differences counts as too fast.
  return clutch_diff.IsEmpty() ? 1.0f : Average(clutch_diff);
}

// Leaves detect_state, clutchTooFast and last_clutch_pos alone; the callers decide on those.
void CarController::ResetClutchState() {
  max_clutch_pos = 0.0f;
  detect_end = false;
  disengaging = false;
  waiting_clutch = false;
  clutch_queue.Clear();
  clutch_diff.Clear();
  records.clear();
}

// Reads the first wheel of the list found in Start, or 0 when there is none.
float CarController::wheelRot() const {
  const Wheel* first = wheel.Get();
  return first != nullptr ? first->wheelRot : 0.0f;
}
