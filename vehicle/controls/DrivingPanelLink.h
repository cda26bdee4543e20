#pragma once

#include "platform/core/Component.h"
#include "vehicle/ComponentLink.h"

class GearsControl;
class LightHandle;
class SliderControl;
class ToggleControl;

/// The driving panel as its on-screen controls see it: the companion controls that a pedal
/// or the steering wheel drives, and the two panel actions they call. The panel (a
/// component) registers itself when it is created; the link reads as none once it is
/// destroyed. Every accessor may return null when the panel has no such control.
class DrivingPanelLink {
 public:
  virtual ~DrivingPanelLink() = default;

  /// The clutch slider.
  [[nodiscard]] virtual SliderControl* ClutchSlider() = 0;
  /// The handbrake toggle (on = pulled).
  [[nodiscard]] virtual ToggleControl* HandbrakeToggle() = 0;
  /// The automatic gear lever.
  [[nodiscard]] virtual GearsControl* AutoLever() = 0;
  /// The indicator stalk.
  [[nodiscard]] virtual LightHandle* TurnLightHandle() = 0;
  /// Engages the first forward position from neutral (N to D, neutral to first gear).
  virtual void SetAdvanceGear() = 0;
  /// Shows or hides the handbrake warning.
  virtual void WarningHandbrake(bool on) = 0;

  /// The registered panel; null when none is registered or it is destroyed.
  [[nodiscard]] static DrivingPanelLink* Current() { return current_.Get(); }
  /// Makes panel the current one; panel must implement this interface (null clears).
  static void Register(engine::Component* panel) { current_ = ComponentLink<DrivingPanelLink>(panel); }

 private:
  static inline ComponentLink<DrivingPanelLink> current_;
};
