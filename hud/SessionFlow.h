#pragma once

#include <string_view>

/// The steps that the in-session screens share when the learner restarts a subject or
/// leaves the session: each screen runs them in its own order. Main thread only.
class SessionFlow {
 public:
  SessionFlow() = delete;

  static constexpr std::string_view kSubject2Scene = "LocalSubject2";
  static constexpr std::string_view kSubject3Scene = "LocalSubject3";
  static constexpr std::string_view kLightScene = "LocalSubjectLight";
  static constexpr std::string_view kBasicsScene = "LocalSubjectBasics";
  static constexpr const char* kMenuScene = "ChannelMain";

  /// The current scene name of the application state (empty without one).
  [[nodiscard]] static std::string_view CurrentSceneName();

  /// The driving panel's cockpit reset, when the panel is live.
  static void ResetCockpit();
  /// Cockpit reset, then the Subject 2 runtime starts its session again.
  static void RestartSubject2();
  /// Cockpit reset, then the Subject 3 run starts again.
  static void RestartSubject3();

  /// A full collection of objects no longer referenced.
  static void ReclaimMemory();
  /// The loading panel loads the menu scene, with no completion call.
  static void LoadMenuScene();
  /// Empties the session context's voice-file map and teaching clips.
  static void ClearVoiceMaps();
  /// Unloads the car and level bundles, clears the car template and the loaded-bundle map,
  /// and unloads every other loaded bundle.
  static void UnloadSessionBundles();
  /// Shows the subject menu of the application state's subject type.
  static void ShowSubjectMenu();
  /// Ends the pause of the application state (time scale 1).
  static void EndPause();
};
