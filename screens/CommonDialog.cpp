/*
 * Runs the one shared message dialog, which asks a question or shows a notice and reports the
 * answer through a callback. Create builds the object tree inactive and then activates it; Awake
 * claims the shared instance, binds the teaching scenes' dialog operation, wires the buttons and
 * hides the dialog again. Show stores the callback and its parameter, and OnConfirm or OnCancel
 * takes both out, hides the dialog and answers true or false. OnDestroy releases the instance and
 * the binding.
 */
#include "screens/CommonDialog.h"

#include <utility>

#include "app/framework/UIPanelManager.h"
#include "hud/HudWidgets.h"
#include "persistence/context/RuntimeContext.h"
#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

/// The button a label belongs to: the label's parent.
engine::SceneObject* ButtonOf(engine::Text* label) {
  if (label == nullptr) return nullptr;
  engine::Transform* parent = label->Owner().GetTransform().Parent();
  return parent != nullptr ? &parent->Owner() : nullptr;
}

}  // namespace

void CommonDialog::Awake() {
  is_instance_ = false;  // a copy does not inherit the original's standing
  // A second dialog leaves before it touches the shared binding, and is_instance_ stays false, so
  // its destruction does not clear what the first one set up.
  if (Instance && Instance.Get() != this) {
    engine::Log::Warning("a second common dialog woke; its object is destroyed");
    engine::SceneObject::Destroy(Owner());
    return;
  }
  Instance = this;
  is_instance_ = true;
  // The teaching scenes reach the dialog through their dialog operation; bound for as long
  // as this dialog lives.
  RuntimeContext::ShowDialog = [](const std::string& text, void* data, bool flag,
                                  RuntimeContext::DialogDone done) {
    // The dialog is looked up at call time, not captured; with none alive, the request is dropped
    // and done is not called.
    if (CommonDialog* dialog = Instance.Get()) dialog->Show(text, data, flag, std::move(done));
  };
  // The fields hold the buttons' labels, so each button is reached through its label's parent. The
  // labels must be set before the dialog wakes, or the buttons get no listener.
  for (engine::Text* label : {confirm_button.Get(), cancel_button.Get()}) {
    engine::SceneObject* button_object = ButtonOf(label);
    engine::Button* button =
        button_object != nullptr ? button_object->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) continue;
    if (label == confirm_button.Get()) {
      button->OnClick().AddListener([this] { OnConfirm(); });
    } else {
      button->OnClick().AddListener([this] { OnCancel(); });
    }
  }
  Owner().SetActive(false);
}

void CommonDialog::OnDestroy() {
  // A handle reads as none once destruction began, so the dialog remembers that it is the one.
  if (!is_instance_) return;
  Instance = nullptr;
  RuntimeContext::ShowDialog = nullptr;
}

// The dialog holds one question at a time: showing another replaces the text, callback and
// parameter of the one before, whose callback is then not called. The yes_no flag changes only the
// button labels.
void CommonDialog::Show(const std::string& msg, void* param, bool yes_no, Callback callback) {
  Owner().SetActive(true);
  if (engine::SceneObject* window = panel.Get()) window->SetActive(true);
  if (engine::Text* info = info_label.Get()) {
    info->Owner().SetActive(true);
    info->SetText(msg);
  }
  call_back = std::move(callback);
  caller_param = param;
  // Tests the stored member, since the callback argument has been moved from. Without a callback
  // there is nothing to choose, so Confirm stands alone.
  SetButtonsPaired(static_cast<bool>(call_back));
  if (engine::Text* cancel = cancel_button.Get()) cancel->SetText(yes_no ? kNo : kCancel);
  if (engine::Text* confirm = confirm_button.Get()) confirm->SetText(yes_no ? kYes : kConfirm);
}

void CommonDialog::OnConfirm() {
  // Hidden and forgotten before the caller hears of it: a callback that shows the dialog
  // again must find it free, and its new question must stay up.
  Callback callback = std::exchange(call_back, nullptr);
  void* param = std::exchange(caller_param, nullptr);
  if (engine::SceneObject* window = panel.Get()) window->SetActive(false);
  Owner().SetActive(false);
  if (!callback) {
    // Only a notice without a callback had Cancel hidden; the two-button layout is put back for
    // the next use.
    SetButtonsPaired(true);
    return;
  }
  callback(param, true);
}

void CommonDialog::OnCancel() {
  // Taken out before hiding and calling, as in OnConfirm, so a callback may call Show and its new
  // question is kept.
  Callback callback = std::exchange(call_back, nullptr);
  void* param = std::exchange(caller_param, nullptr);
  if (engine::SceneObject* window = panel.Get()) window->SetActive(false);
  Owner().SetActive(false);
  if (callback) callback(param, false);
}

bool CommonDialog::IsShown() const {
  const engine::SceneObject* window = panel.Get();
  // Both the dialog object and its window must be active; a dialog without a window reference is
  // judged by its own object alone.
  return Owner().ActiveInHierarchy() && (window == nullptr || window->ActiveSelf());
}

void CommonDialog::SetButtonsPaired(bool paired) {
  if (engine::SceneObject* cancel = ButtonOf(cancel_button.Get())) cancel->SetActive(paired);
  // Confirm moves to its lone position when Cancel is hidden and back beside it when paired; only
  // x changes.
  if (engine::SceneObject* confirm = ButtonOf(confirm_button.Get())) {
    if (auto* rect = confirm->GetComponent<engine::RectTransform>()) {
      rect->SetAnchoredPosition({paired ? kConfirmPairedX : kConfirmAloneX, kButtonY});
    }
  }
}

CommonDialog& CommonDialog::Create(engine::SceneObject* parent) {
  engine::SceneObject& root = parent != nullptr
                                  ? engine::SceneObject::Create("CommonDialog", parent->GetTransform())
                                  : engine::SceneObject::Create("CommonDialog");
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  // Built inactive so that the dialog wakes once its references are in place.
  root.SetActive(false);
  auto& dialog = root.AddComponent<CommonDialog>();
  // The shade covers the screen behind the window and comes and goes with it.
  engine::RectTransform& shade = HudWidgets::Stretch(
      HudWidgets::Picture(rect, "Shade", {}, {}, HudWidgets::kDialogShade).GetRectTransform());
  engine::RectTransform& window =
      HudWidgets::Picture(shade, "Panel", {}, {720.0f, 380.0f}, HudWidgets::kDialogFace).GetRectTransform();
  // The reference is to the shade, not to the child named "Panel": the window is the shade's
  // child, so one switch hides both.
  dialog.panel = &shade.Owner();
  dialog.title_label = &HudWidgets::Label(window, "Title", "", {0.0f, 140.0f}, {600.0f, 60.0f}, 32);
  dialog.info_label = &HudWidgets::Label(window, "Info", "", {0.0f, 40.0f}, {640.0f, 160.0f}, 28);
  engine::Button& cancel =
      HudWidgets::PushButton(window, "Cancel", {100.0f, kButtonY}, {180.0f, 70.0f}, kCancel);
  engine::Button& confirm =
      HudWidgets::PushButton(window, "Confirm", {kConfirmPairedX, kButtonY}, {180.0f, 70.0f}, kConfirm);
  // Show rewrites the captions, so the text components are kept rather than the buttons; Awake
  // climbs back from them.
  dialog.cancel_button = cancel.Owner().GetTransform().Find("Text")->Owner().GetComponent<engine::Text>();
  dialog.confirm_button = confirm.Owner().GetTransform().Find("Text")->Owner().GetComponent<engine::Text>();
  // Waking ends with the dialog hiding itself, so it stays unseen until Show is called.
  root.SetActive(true);
  return dialog;
}

CommonDialog* CommonDialog::EnsureOnCanvas() {
  // An existing dialog is returned even when no canvas can be found. Otherwise a missing canvas
  // gives null, and a later call can try again.
  if (CommonDialog* dialog = Instance.Get()) return dialog;
  engine::SceneObject* canvas = engine::SceneObject::FindWithTag(UIPanelManager::kCanvasTag);
  if (canvas == nullptr) {
    engine::Log::Debug("no panel canvas yet; the common dialog waits for one");
    return nullptr;
  }
  return &Create(canvas);
}

void CommonDialog::RemapReferences(const engine::CloneMap& map) {
  map.Remap(panel);
  map.Remap(title_label);
  map.Remap(info_label);
  map.Remap(cancel_button);
  map.Remap(confirm_button);
}
