/*
 * Runs one checklist row from its prompt to its result. RowUpdate blinks the row and speaks its
 * prompt, and MissionSuccess or MissionFailed then shows a mark. The visible marks are the stored
 * result: IsSucceed, IsFailed and IsAllSucceed read them back from the images. A skipped row takes
 * the other path, where SkipUpdate shows the text as a message and later tells the caller to move
 * on. Init must run before a row is used again.
 */
#include "subject3/S3MissionComp.h"

#include "app/media/SpeechManager.h"
#include "hud/ScrollMessage.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "subject3/Subject3RTLogic.h"
#include "subject3/Subject3Runtime.h"

namespace {

enum TextColour { kWhite, kYellow, kGreen, kRed };

// Without a speech manager nothing counts as playing, so the prompt timers keep running.
bool SpeechBusy() {
  const SpeechManager* speech = SpeechManager::Instance();
  return speech != nullptr && speech->isPlaying();
}

}  // namespace

void S3MissionComp::RemapReferences(const engine::CloneMap& map) {
  map.Remap(m_Sign);
  map.Remap(m_Frame);
  map.Remap(m_DescText);
  map.Remap(m_CheckMark);
  map.Remap(m_FailedMark);
}

// Tips and sound on, no marks and no error text come from the member defaults: a row of the
// template that starts hidden wakes only when first shown, after it may have been set up.
void S3MissionComp::Awake() {
  TakeScale();
}

// Must run before anything sets the scale to zero. Otherwise zero would be saved as the normal
// scale, and neither tips on nor a failure could make the row visible again.
void S3MissionComp::TakeScale() {
  if (scale_taken_) return;
  scale_taken_ = true;
  m_PrevScale = GetTransform().LocalScale();
}

void S3MissionComp::Init() {
  TakeScale();
  m_HiddenButScore = false;
  SpeakCompleted = false;
  IgnoreWaiting = false;
  m_Active = false;
  m_IsAutoSkip = false;
  m_IsHaveTips = true;
  m_IsHaveSound = true;
  m_ErrorMarks = 0;
  m_ErrorText.clear();
  m_SignTimer = 0.0f;
  // Timer and interval start equal at 8 s, so the first update with a positive delta passes the
  // limit and the prompt comes at once, not after 8 s.
  m_SpeechTimer = kSpeechInterval;
  m_SpeechInterval = kSpeechInterval;
  charged_ = false;
  Owner().SetActive(false);
  if (m_DescText) m_DescText->SetText({});
  SetTextColor(kWhite);
  GetTransform().SetLocalScale(m_PrevScale);
  ShowImage(m_Frame, true);
  ShowImage(m_Sign, false);
  ShowImage(m_CheckMark, false);
  ShowImage(m_FailedMark, false);
}

void S3MissionComp::SetTipsActive(bool active) {
  TakeScale();
  m_IsHaveTips = active;
  GetTransform().SetLocalScale(active ? m_PrevScale : engine::Vector3{});
}

void S3MissionComp::SetActive(bool active) {
  m_Active = active;
  Owner().SetActive(active);
}

void S3MissionComp::SetMissionText(const std::string& text, int id) {
  if (m_DescText) m_DescText->SetText(text);
  speechID = id;
}

void S3MissionComp::SetErrorInfo(const std::string& error_text, int error_marks) {
  m_ErrorText = error_text;
  m_ErrorMarks = error_marks;
}

std::string S3MissionComp::GetMissionText() const {
  return m_DescText ? m_DescText->GetText() : std::string();
}

void S3MissionComp::MissionSuccess() {
  if (!m_Active || m_IsAutoSkip) return;
  SetTextColor(kGreen);
  ShowImage(m_Sign, false);
  // The mark needs a visible frame. Without one the row turns green but IsSucceed stays false
  // while it is in use.
  if (Shown(m_Frame)) ShowImage(m_CheckMark, true);
}

void S3MissionComp::MissionFailed(bool isNormalMission) {
  if (!m_Active || m_IsAutoSkip) return;
  SetTextColor(kRed);
  ShowImage(m_Sign, false);
  if (Shown(m_Frame)) ShowImage(m_FailedMark, true);
  // A failed row shows even with tips off.
  GetTransform().SetLocalScale(m_PrevScale);
  // A row reported failed again (every frame, by some items) costs its marks only once.
  if (charged_) return;
  // Set before the call out, so a call back into this row from the judging logic could not charge
  // it again.
  charged_ = true;
  const Subject3Runtime* runtime = Subject3Runtime::Instance.Get();
  if (Subject3RTLogic* logic = runtime ? runtime->Logic() : nullptr) {
    logic->ProcessWhenFailed(m_ErrorText, m_ErrorMarks, isNormalMission);
  }
}

void S3MissionComp::MissionSkip() {
  m_IsAutoSkip = true;
  ShowImage(m_Frame, false);
}

void S3MissionComp::RowUpdate(float delta_s) {
  if (!m_Active || m_IsAutoSkip) return;
  m_SignTimer += delta_s;
  if (m_SignTimer > kBlinkPeriod) {
    m_SignTimer = 0.0f;
    SetTextColor(kYellow);
    // The sign flips once per 0.5 s period, so a full on and off cycle takes about 1 s.
    if (m_Sign) ShowImage(m_Sign, !Shown(m_Sign));
  }
  // The prompt timer stands still while other speech plays, so a prompt waits for it to end;
  // blinking goes on.
  if (IgnoreSpeak || SpeechBusy()) return;
  m_SpeechTimer += delta_s;
  // An interval of 0 means the prompt has had its turn. At 8.02 s against 8 s the code passes here
  // and zeroes both values, and later frames stop at this line until Init.
  if (m_SpeechInterval <= 0.0f || m_SpeechTimer <= m_SpeechInterval) return;
  m_SpeechTimer = 0.0f;
  m_SpeechInterval = 0.0f;
  // With sound or tips off the turn is used up silently and SpeakCompleted stays false. A row with
  // speech id 0 has nothing to say but still counts as completed.
  if (m_IsHaveSound && m_IsHaveTips && !Subject3RTLogic::m_TipClosed) {
    if (speechID != 0) {
      if (SpeechManager* speech = SpeechManager::Instance()) {
        speech->Stop();
        speech->Speak(speechID);
      }
    }
    SpeakCompleted = true;
  }
}

bool S3MissionComp::SkipUpdate(float delta_s) {
  if (!m_Active || !m_IsAutoSkip) return false;
  // A timer of exactly 0 is the sign that the text has been shown. For a row skipped before its
  // prompt, one call shows the text and returns false, and the next returns true.
  if (m_SpeechTimer == 0.0f) return true;
  if (IgnoreSpeak || SpeechBusy()) return false;
  m_SpeechTimer += delta_s;
  if (m_SpeechInterval > 0.0f && m_SpeechTimer > m_SpeechInterval) {
    m_SpeechTimer = 0.0f;
    m_SpeechInterval = 0.0f;
    if (m_IsHaveSound && m_IsHaveTips && ScrollMessage::Instance) {
      ScrollMessage::Instance->Show(GetMissionText(), false);
    }
  }
  return false;
}

bool S3MissionComp::IsSucceed() const {
  // A row not in use counts as succeeded, so a search for open rows passes over it.
  return !m_Active || Shown(m_CheckMark);
}

bool S3MissionComp::IsFailed() const {
  return Shown(m_FailedMark);
}

bool S3MissionComp::IsAllSucceed() const {
  // m_HiddenButScore overrides everything else: such a row holds back the completion row even when
  // it is checked, skipped or not in use.
  return !m_HiddenButScore && (m_IsAutoSkip || !m_Active || Shown(m_CheckMark));
}

float S3MissionComp::GetTextHeight() const {
  return m_DescText ? m_DescText->PreferredHeight() : 0.0f;
}

void S3MissionComp::ShowImage(const engine::Ref<engine::Image>& image, bool shown) {
  if (image) image->Owner().SetActive(shown);
}

bool S3MissionComp::Shown(const engine::Ref<engine::Image>& image) {
  return image && image->Owner().ActiveSelf();
}

void S3MissionComp::SetTextColor(int which) {
  if (!m_DescText) return;
  switch (which) {
    case kYellow:
      m_DescText->SetColor(engine::Color::kYellow);
      break;
    case kGreen:
      m_DescText->SetColor(engine::Color::kGreen);
      break;
    case kRed:
      m_DescText->SetColor(engine::Color::kRed);
      break;
    default:
      m_DescText->SetColor(engine::Color::kWhite);
      break;
  }
}
