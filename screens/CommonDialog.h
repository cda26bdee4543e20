#pragma once

#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class CloneMap;
class SceneObject;
class Text;
}  // namespace engine

/// The yes/no or confirm/cancel dialog shared by the screens and the teaching scenes (their
/// dialog operation, RuntimeContext::ShowDialog, is bound to Show while the dialog exists).
/// One exists at a time: a later copy destroys its own object when it wakes. A press of a
/// button hides the dialog before the caller hears of it, so the callback may show the
/// dialog again; each Show answers once, with the param it was given. Main thread only.
class CommonDialog : public engine::Behaviour {
 public:
  /// Caller's param and the answer: true for confirm / yes.
  using Callback = std::function<void(void* param, bool confirmed)>;

  static constexpr const char* kYes = "是";
  static constexpr const char* kNo = "否";
  static constexpr const char* kConfirm = "确定";
  static constexpr const char* kCancel = "取消";
  /// Anchored position of the confirm button beside the cancel button, and alone.
  static constexpr float kConfirmPairedX = -100.0f;
  static constexpr float kConfirmAloneX = 0.0f;
  static constexpr float kButtonY = 26.0f;

  CommonDialog() = default;
  CommonDialog(const CommonDialog& other) = default;

  /// The dialog's window.
  engine::Ref<engine::SceneObject> panel;
  /// The title; not written.
  engine::Ref<engine::Text> title_label;
  /// The message.
  engine::Ref<engine::Text> info_label;
  /// Label of the cancel button; its parent is the button.
  engine::Ref<engine::Text> cancel_button;
  /// Label of the confirm button; its parent is the button.
  engine::Ref<engine::Text> confirm_button;
  /// The pending answer's receiver; empty when nothing waits.
  Callback call_back;
  /// Handed back to call_back.
  void* caller_param = nullptr;

  /// The dialog in use; none when no dialog woke or it was destroyed.
  static inline engine::Ref<CommonDialog> Instance;

  /// Shows msg. yes_no labels the buttons "是" / "否", else "确定" / "取消". Without a
  /// callback only the confirm button shows, centred. A dialog still open is replaced: its
  /// callback is dropped unanswered.
  void Show(const std::string& msg, void* param, bool yes_no, Callback callback);
  /// The confirm button: hides the dialog, then answers (param, true).
  void OnConfirm();
  /// The cancel button: hides the dialog, then answers (param, false).
  void OnCancel();

  /// True while the dialog (and its window) is shown.
  [[nodiscard]] bool IsShown() const;

  /// Builds a dialog object (window, message, two buttons wired to OnConfirm / OnCancel) under
  /// parent; it wakes, becomes Instance (unless one exists) and hides itself.
  static CommonDialog& Create(engine::SceneObject* parent);

  /// The dialog in use, else a new one on the kept panel canvas (tagged "CanvasOften"), so
  /// that it outlives scene loads; null (logged) when no such canvas exists yet.
  static CommonDialog* EnsureOnCanvas();

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetButtonsPaired(bool paired);

  bool is_instance_ = false;
};
