#pragma once

#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"
#include "platform/core/Transform.h"
#include "platform/ui/ToggleGroup.h"

/// The lesson-video list: one row ("Snippet") per video of the application state's video
/// list, rows appearing 0.05 s apart, one selected at a time; the first is selected and its
/// video prepared in the player. Shown in the guide and from the in-session panel.
class VideoCenterPanel final : public UIPanelBaseView {
 public:
  static constexpr const char* kRowName = "Snippet";
  /// Seconds between two rows.
  static constexpr float kRowInterval = 0.05f;

  /// Parent of the rows.
  engine::Ref<engine::Transform> birthTransform;
  /// Shared by the rows, so that one is selected at a time.
  engine::Ref<engine::ToggleGroup> snippetGroup;
  /// The filling routine.
  engine::RoutineHandle _theVideoSource;
  /// The wait between rows, seconds.
  float _wfs = kRowInterval;

  /// Fills the list from StateController::VideoGroupAddressCache; a fill still running is
  /// replaced.
  void InstallTheVideoSource();

  /// Registers the templates "UIPrefab/VideoCenterPanel" (list and player) and
  /// "UIPrefab/Snippet" (a row).
  static void RegisterTemplates();

 protected:
  void Started() override {}
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine FillRows();
};
