#pragma once

namespace engine {
class Component;
}

/// The restart and back-to-menu actions that both result views share.
class SettlementViews {
 public:
  SettlementViews() = delete;

  /// Subject 2 and Subject 3 scenes: the cockpit is reset and the subject's session starts
  /// again; other scenes: nothing.
  static void RestartCurrentSubject();
  /// Hides the result screen that holds view.
  static void HideScreen(const engine::Component& view);
  /// Memory reclaimed, the menu scene loaded, voice maps emptied, session bundles unloaded,
  /// checklist and result screen hidden, driving panel destroyed, subject menu shown.
  static void LeaveSession(const engine::Component& view);
};
