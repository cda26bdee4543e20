#pragma once

#include "platform/core/Ref.h"
#include "platform/core/RoutineHandle.h"
#include "vehicle/controls/InputControl.h"

namespace engine {
class RectTransform;
}

/// The clutch slider: a handle dragged along a vertical track. The value is the handle's
/// fraction of the track (1 at the top: pedal fully down), except that every fraction inside
/// the half-clutch band (0.675, 0.9) reads as exactly 0.675.
/// Moving the handle down inside the top tenth asks the panel to engage the first gear.
/// The pedals drive it automatically (SetViewDragAI) 10 units per frame until told to stop.
class SliderControl : public InputControl {
 public:
  /// Lower and upper end of the half-clutch band, as track fractions.
  static constexpr float kBandLow = 0.675f;
  static constexpr float kBandHigh = 0.9f;
  /// Where the automatic motion stops, in the track's local units.
  static constexpr float kReleaseLimit = 100.0f;
  static constexpr float kPressLimit = 266.0f;
  /// Track units the automatic motion moves per frame.
  static constexpr float kMotionStep = 10.0f;

  SliderControl() = default;
  SliderControl(const SliderControl& other);

  /// Puts the handle at height y (clamped to the track) and sets the value from it.
  void SetValueAI(float y);
  /// Handle at the top, value 1.
  void SetDefaultViewDrag();
  /// Starts the automatic motion: isStrat true lets the clutch up (down to 100), false
  /// presses it (up to 266). Runs until its limit or until isViewDragAI is set; a motion
  /// still running is replaced.
  void SetViewDragAI(bool isStrat);
  /// Sets the stop flag of the automatic motion.
  void StopViewDragAI(bool stop) { isViewDragAI = stop; }

  engine::Ref<engine::RectTransform> m_SliderBar;
  engine::Ref<engine::RectTransform> m_SliderHandle;
  /// Highest and lowest handle position, in the track's local units.
  float m_MaxHeight = 0.0f;
  float m_MinHeight = 0.0f;
  float press_offset = 0.0f;
  float oldValue = 1.0f;
  float tempValue = 0.0f;
  /// Stop flag of the automatic motion.
  bool isViewDragAI = false;

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void OnHandleDown(const engine::PointerEventData& event);
  void OnHandleDrag(const engine::PointerEventData& event);
  /// The pointer of event in the track's local space; false when it cannot be converted.
  [[nodiscard]] bool PointerOnTrack(const engine::PointerEventData& event, float& local_y) const;
  engine::Routine ViewDragAI(bool isStrat);

  engine::RoutineHandle drag_motion_;
};
