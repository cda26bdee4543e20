#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace engine {
class CloneMap;
class Image;
class Text;
}  // namespace engine

/// One checklist row: a text with an optional blinking sign, a frame and a check or failure
/// mark. The current row blinks and speaks its prompt once; a failed row hands its error
/// text and marks to the judging logic.
class S3MissionComp : public engine::Behaviour {
 public:
  S3MissionComp() = default;
  S3MissionComp(const S3MissionComp&) = default;

  engine::Ref<engine::Image> m_Sign;  // may be absent
  engine::Ref<engine::Image> m_Frame;
  engine::Ref<engine::Text> m_DescText;
  engine::Ref<engine::Image> m_CheckMark;
  engine::Ref<engine::Image> m_FailedMark;

  bool m_Active{};
  float m_SignTimer{};
  float m_SpeechTimer = kSpeechInterval;
  float m_SpeechInterval = kSpeechInterval;
  bool m_IsAutoSkip{};
  bool m_IsHaveTips = true;
  bool m_IsHaveSound = true;
  bool m_HiddenButScore{};
  int m_ErrorMarks{};
  std::string m_ErrorText;
  engine::Vector3 m_PrevScale{1.0f, 1.0f, 1.0f};
  bool SpeakCompleted{};
  bool IgnoreWaiting{};
  bool IgnoreSpeak{};
  int speechID{};

  static constexpr float kSpeechInterval = 8.0f;
  static constexpr float kBlinkPeriod = 0.5f;

  /// Back to an unused row: hidden, empty white text, marks 0, timers reset (IgnoreSpeak
  /// stays).
  void Init();
  /// Tips on: full scale; off: zero scale (the row still runs).
  void SetTipsActive(bool active);
  /// In use or not; shows or hides the row object.
  void SetActive(bool active);
  void SetMissionText(const std::string& text, int id);
  void SetErrorInfo(const std::string& error_text, int error_marks);
  [[nodiscard]] std::string GetMissionText() const;
  /// Green with a check mark (in use and not skipped only).
  void MissionSuccess();
  /// Red with a failure mark at full scale, then the error goes to the judging logic (in use
  /// and not skipped only). The error is charged on the row's first failure only.
  void MissionFailed(bool isNormalMission);
  /// Skipped: the frame is hidden and the row is passed over.
  void MissionSkip();
  /// Blink and the one-time prompt; nothing for a row not in use or skipped.
  void RowUpdate(float delta_s);
  /// For a skipped row in use: shows its text once, then reports done.
  [[nodiscard]] bool SkipUpdate(float delta_s);

  [[nodiscard]] bool InUse() const { return m_Active; }
  /// Not in use, or its check mark is shown.
  [[nodiscard]] bool IsSucceed() const;
  /// Its failure mark is shown.
  [[nodiscard]] bool IsFailed() const;
  /// Counts as passed for the completion row.
  [[nodiscard]] bool IsAllSucceed() const;
  [[nodiscard]] float GetTextHeight() const;
  /// The error has been handed to the judging logic since Init.
  [[nodiscard]] bool Charged() const { return charged_; }

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Awake() override;

 private:
  /// Takes m_PrevScale from the row's scale once (on creation, or at the first Init when
  /// the row was created inactive).
  void TakeScale();

  static void ShowImage(const engine::Ref<engine::Image>& image, bool shown);
  [[nodiscard]] static bool Shown(const engine::Ref<engine::Image>& image);
  void SetTextColor(int which);

  bool charged_ = false;
  bool scale_taken_ = false;
};
