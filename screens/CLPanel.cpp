/*
 * Shows and hides the lesson prompts of a mask-layer panel whose object tree BuildTemplate makes
 * with the prompts hidden. Opening a headline raises a flag that Update watches, and the countdown
 * behind it takes the headline down again; the popup and the subject object stay until a call
 * closes them. Spoken prompts share one lookup, which finds a recorded clip by the prompt's own
 * text.
 */
#include "screens/CLPanel.h"

#include "app/framework/GameContext.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/media/SpeechManager.h"
#include "hud/HudWidgets.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/resources/Templates.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The count in timeInterval is left alone here, so a second headline gets only what remains:
// opened 4 s into a 6 s countdown, it goes about 2 s later.
void CLPanel::OpenHeadlineu(const std::string& txt, bool speak) {
  if (engine::CanvasGroup* group = headline.Get()) group->Owner().SetActive(true);
  if (engine::Text* label = headlineTxt.Get()) label->SetText(txt);
  isStopTask = true;
  if (speak) SpeakRecorded(txt);
}

void CLPanel::OpenpopupInfo(const std::string& txt, bool speak) {
  if (engine::RectTransform* popup = popupInfo.Get()) popup->Owner().SetActive(true);
  if (engine::Text* label = popupInfoTxt.Get()) {
    label->SetText(txt);
    // A fade from an earlier call may still run on this label; it is ended before alpha drops to
    // 0, so that two fades do not drive the same colour.
    engine::Tweens::Kill(*label);
    engine::Color color = label->GetColor();
    color.a = 0.0f;
    label->SetColor(color);
    engine::Tweens::Fade(*label, 1.0f, kFadeSeconds);
  }
  if (speak) SpeakRecorded(txt);
}

void CLPanel::OffpopupInfo() {
  if (engine::RectTransform* popup = popupInfo.Get()) popup->Owner().SetActive(false);
}

void CLPanel::OpenSubjectOnOu(bool is_on) {
  if (engine::SceneObject* subject = openSubject.Get()) subject->SetActive(is_on);
}

void CLPanel::Update() {
  if (!isStopTask) return;
  timeInterval += engine::Time::DeltaTime();
  // A count of exactly startInterval still keeps the headline; it goes on the first frame past
  // that.
  if (timeInterval <= startInterval) return;
  timeInterval = 0.0f;
  isStopTask = false;
  if (engine::CanvasGroup* group = headline.Get()) group->Owner().SetActive(false);
}

void CLPanel::SpeakRecorded(const std::string& txt) {
  SpeechManager* speech = SpeechManager::Instance();
  // Without a speech service or a clip for this text the prompt is just silent; showing it does
  // not depend on sound.
  if (speech == nullptr) return;
  if (auto clip = GameContext::RecordedClip(txt)) speech->Speak(std::move(clip));
}

void CLPanel::RegisterTemplate() {
  engine::Templates::Register(
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<CLPanel>(),
      BuildTemplate);
}

void CLPanel::BuildTemplate(engine::SceneObject& root) {
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  auto& panel = root.AddComponent<CLPanel>();
  const engine::Color window{0.12f, 0.14f, 0.18f, 0.9f};
  // The prompts only show text over the driving panel: taps go through them to the controls
  // beneath (the belt button's attention spot reaches into the popup).
  engine::Image& head_box = HudWidgets::Picture(rect, "Headline", {0.0f, 420.0f}, {1000.0f, 90.0f}, window);
  head_box.SetRaycastTarget(false);
  engine::RectTransform& head = head_box.GetRectTransform();
  head.Owner().SetActive(false);
  panel.headline = &head.Owner().AddComponent<engine::CanvasGroup>();
  panel.headlineTxt = &HudWidgets::Label(head, "HeadlineTxt", "", {}, {960.0f, 80.0f}, 34);
  engine::Image& popup_box = HudWidgets::Picture(rect, "PopupInfo", {0.0f, 0.0f}, {900.0f, 300.0f}, window);
  popup_box.SetRaycastTarget(false);
  engine::RectTransform& popup = popup_box.GetRectTransform();
  popup.Owner().SetActive(false);
  panel.popupInfo = &popup;
  panel.popupInfoTxt = &HudWidgets::Label(popup, "PopupInfoTxt", "", {}, {860.0f, 260.0f}, 30);
  engine::RectTransform& subject = HudWidgets::Rect(rect, "OpenSubject", {0.0f, -400.0f}, {600.0f, 120.0f});
  subject.Owner().SetActive(false);
  panel.openSubject = &subject.Owner();
}

// A copied panel starts with the handles of its original, so each is pointed at its counterpart in
// the copy. A new handle field needs a line here too.
void CLPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(openSubject);
  map.Remap(headline);
  map.Remap(popupInfo);
  map.Remap(headlineTxt);
  map.Remap(popupInfoTxt);
}
