#pragma once

// Test support: records a drive as script lines by working the driving panel's controls the
// way a learner's fingers do (a tap on the belt, the brake held, the clutch slider pushed and
// eased, the gear stick's slots, a finger turning the wheel by its rim), steering closed-loop
// on the car's state. Every gesture goes through SessionPlayer, so it lands in its recording.
// When the player is at a desk (SessionPlayer::Desk) the same gestures are made with the keys
// the keyboard binds (vehicle/controls/KeyboardControls) and taps with the one mouse pointer:
// the pedals, clutch, gears, handbrake, indicators, horn and engine key by their keys, and the
// wheel turned by the steering keys until it is near the wanted angle (it returns when they are
// let go), so the course drivers drive at a desk unchanged.

#include <functional>
#include <vector>

#include "platform/math/Vector2.h"

class ActualCombatPanel;
class GearsControl;

namespace engine {
class Component;
}  // namespace engine

namespace scripttest {

class SessionPlayer;

class ScriptDriver {
 public:
  /// Pointer ids of the fingers: taps, the brake pedal, the clutch slider, the wheel.
  static constexpr int kTapFinger = 0;
  static constexpr int kBrakeFinger = 1;
  static constexpr int kClutchFinger = 2;
  static constexpr int kWheelFinger = 3;
  /// Distance of the wheel finger from the wheel's centre, pixels.
  static constexpr float kWheelRim = 120.0f;

  explicit ScriptDriver(SessionPlayer& player) : player_(player) {}

  /// Belt fastened, brake held, key turned: the engine runs and the brake stays held.
  void StartTheCar();
  void Brake(bool down);
  /// Clutch pushed to the floor and kept held.
  void ClutchDown();
  /// The held clutch eased up over seconds and let go.
  void ClutchUp(double seconds);
  /// The manual stick moved to slot index (GearsControl::kManual*).
  void Gear(int index);
  void ToggleHandbrake();
  /// The indicator stalk: left (true) or right.
  void Indicator(bool left);
  /// One frame with the wheel turned toward angle (degrees, positive right) by the rim finger.
  void SteerStep(float angle);
  void ReleaseWheel();
  /// Steers the moving car's front at (x, z) on the ground until within reach metres, or until
  /// done (asked after every frame) holds; false when seconds ran out first.
  bool DriveTo(float x, float z, float reach, double seconds, const std::function<bool()>& done = {});
  /// Steps frames until done holds or seconds ran out; false on time out.
  bool Until(double seconds, const std::function<bool()>& done);

  [[nodiscard]] static ActualCombatPanel& Panel();
  /// The manual stick on show.
  [[nodiscard]] static GearsControl& Stick();

  // Lessons with the tutorial: the clutch rests on the floor with no finger on it, and a
  // spotlight opened on a control ends a touch held through it.
  /// The clutch taken afresh where its handle rests (a held finger lifted first) and eased up
  /// over seconds.
  void ClutchRegrabUp(double seconds);
  /// The clutch taken afresh and pushed the whole of its track to the floor, kept held.
  void ClutchToTheFloor();
  /// The engine key held until the engine stops (at most 3 s).
  void StopTheEngine();
  /// The clutch held with its handle at fraction of its track (0 released, 1 on the floor),
  /// taken afresh the first time; no frame is stepped. The hold lasts until another clutch
  /// gesture.
  void ClutchHold(float fraction);
  // ---- road driving: throttle, horn, gear shifts, speed keeping and lane following ----
  static constexpr int kThrottleFinger = 4;
  static constexpr int kHornFinger = 5;
  /// The throttle pedal held (true) or let go; no frame passes.
  void Throttle(bool down);
  /// The horn held for seconds.
  void Horn(double seconds);
  /// Throttle off, clutch down, the manual stick to index, clutch eased up over clutch_s.
  void ShiftTo(int index, double clutch_s = 0.4);
  /// The pedals for one frame of keeping kmh: throttle below it, brake well above it (or
  /// below stop_kmh when braking to a stop is asked by a kmh of 0); no frame passes.
  void KeepSpeed(float kmh);
  /// Both pedals let go; no frame passes.
  void PedalsOff();
  /// Follows path (ground points x, z in driving order) with the car's front aimed at a point
  /// lookahead metres further along it, keeping kmh, the wheel within max_wheel degrees, until
  /// done holds or the front is past the path's last point; false when seconds ran out.
  bool FollowLane(const std::vector<engine::Vector2>& path, float kmh, double seconds,
                  const std::function<bool()>& done = {}, float max_wheel = 540.0f, float lookahead = 8.0f);
  /// The indicator stalk back to its middle: both indicators off.
  void IndicatorOff();
  /// The car's speed, km/h.
  [[nodiscard]] static float Kmh();

 private:
  void Tap(const engine::Vector2& at);
  [[nodiscard]] bool Desk() const;
  /// A key held (true) or let go by its script name; a line only when that changes.
  void HoldKey(const char* name, bool down);
  /// The steering keys let go (no frame passes): a held key turns the wheel on, so every desk
  /// gesture but SteerStep lets go of them first (the wheel returns, where a finger would keep
  /// it where it is).
  void LetGoOfTheWheel();
  [[nodiscard]] bool Holding(const char* name) const;
  /// A key pressed for seconds, then let go, then settle seconds more.
  void PressKey(const char* name, double seconds, double settle);
  void DeskSteerStep(float angle);
  void DeskClutchUp(double seconds);
  /// Steps frames until the clutch is all the way up (at most seconds).
  void AwaitClutchUp(double seconds);

  SessionPlayer& player_;
  engine::Vector2 clutch_at_;
  float wheel_at_ = 90.0f;
  bool wheel_held_ = false;
  engine::Vector2 clutch_grab_;
  float clutch_grab_at_ = 0.0f;
  float clutch_held_at_ = 0.0f;
  bool clutch_grabbed_ = false;
  bool throttle_held_ = false;
  bool brake_held_ = false;
};

}  // namespace scripttest
