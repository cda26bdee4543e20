#pragma once

/// What the named input table reads from an on-screen control. The controls are components
/// that implement this; the table finds them by object name.
class InputValueSource {
 public:
  virtual ~InputValueSource() = default;
  /// The control is being held.
  [[nodiscard]] virtual bool Pressing() const = 0;
  /// The control's value is above its trigger level (0.25).
  [[nodiscard]] virtual bool Triggered() const = 0;
  /// The control's current value (ramped where the control ramps).
  [[nodiscard]] virtual float Value() const = 0;
};
