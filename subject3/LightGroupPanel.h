#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/framework/UIPanelBaseView.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"
#include "subject3/LightData.h"
#include "subject3/LightTab.h"

class LightHint;
namespace engine {
class CloneMap;
class Button;
class Image;
class SceneObject;
class Sprite;
class Texture2D;
}  // namespace engine

/// The light-use exam panel: its own lamp controls and lit-road picture, a hint line with a
/// countdown, and the run of one exam's questions (instruction with voice, 6 s answer window
/// on physics steps, result for 3 s of real time). In an exam the first error fails the
/// exam; a clean run hands over to the road part (play on, driving panel shown).
class LightGroupPanel : public UIPanelBaseView {
 public:
  static constexpr const char* kOpeningText = "请开启前照灯";
  static constexpr const char* kEndText = "请关闭所有灯光";
  static constexpr const char* kEarlyAnswerText = "系统提示：抢答 ！";
  static constexpr const char* kExamFailText = "考试失败 0 分，请点击退出！";
  static constexpr const char* kMissingVoiceLog = "音乐文件丢失";
  static constexpr const char* kNoQuestionsText = "灯光考试题目未配置，请联系驾校";
  static constexpr const char* kNoVoiceText = "灯光考试语音文件缺失，请联系驾校";
  /// Answer window, seconds.
  static constexpr float kAnswerWindow = 6.0f;

  LightGroupPanel();
  LightGroupPanel(const LightGroupPanel&) = default;

  // The run (flow).
  std::shared_ptr<std::vector<LightData>> lightGroupDatas;
  int status = 0;
  std::vector<std::string> error;
  bool isStep = false;
  bool isStartLightGroup = false;
  float timeInterval = kAnswerWindow;
  float startInterval = kAnswerWindow;
  int sum = 0;
  bool isVie = false;
  bool isExamS3 = false;
  engine::RoutineHandle lightLogic;
  engine::Ref<LightHint> showLightHint;
  engine::Ref<engine::SceneObject> beginIntroduce;
  engine::Ref<engine::Button> termination;
  engine::Ref<engine::Button> back;
  std::array<engine::Ref<engine::Button>, 13> lightControl;

  // The lamp controls.
  std::vector<std::pair<LightTab, bool>> lightStateBox;
  std::map<LightTab, bool> currentlight;
  std::vector<LightTab> lightTabBox;
  std::int16_t lightState = 0;
  char turnLightstateBox = 'S';
  bool isFog = false;
  bool isSwap = false;
  std::array<std::shared_ptr<engine::Texture2D>, 7> lightTexture2D;
  std::shared_ptr<engine::Texture2D> tempTexture2DBox;
  std::array<engine::Ref<engine::Image>, 8> lightView;
  engine::Ref<engine::Image> lightingView;
  engine::Ref<engine::Image> lightLeft;
  engine::Ref<engine::Image> lightRight;
  engine::Ref<engine::Image> rocking;
  std::shared_ptr<engine::Sprite> rockingD;
  std::shared_ptr<engine::Sprite> rockingL;
  std::shared_ptr<engine::Sprite> rockingH;

  /// Starts a run; isExam marks the Subject 3 exam's opening.
  void ResetLightGroup(bool isExam);
  void BeginLight();
  /// The opening check routine.
  engine::Routine SbjectLight();
  void ClickBeinLight();
  /// One step of the run (called by Update when isStep is set).
  void RunLogicLogic();
  /// End of an instruction's voice.
  void LightLogics();
  /// The question routine.
  engine::Routine LightLogic();
  void TerminationOfTheTeaching();
  void OpenPopupPanel();

  void LoadLightGroup();
  void GetModule();
  void InstallInputEvent();
  void SwapButtonEvent();
  void OnOffLighting();
  void OnRange();
  void OnNear();
  void OnDistant();
  void OnResNear();
  void OnSwap();
  void OnFog();
  void TurnLightState(char state);
  void InstantChangeInput(LightTab tab, bool isOn);

  /// The lamps whose judged state is on.
  [[nodiscard]] std::vector<LightTab> JudgedOn() const;
  /// Whether question's expected lamps are exactly those on.
  [[nodiscard]] bool Judge(const LightData& question) const;
  /// The run stopped on a configuration error (no questions, a missing voice).
  [[nodiscard]] bool ConfigurationError() const { return configuration_error_; }
  /// The last exam run failed.
  [[nodiscard]] bool ExamFailed() const { return exam_failed_; }

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Started() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void ShowBackground(int index);
  /// The lamps-off picture while the view shows none yet (before the first run).
  void ShowLampsOffUntilARun();
  void SetViewShown(int index, bool shown);
  [[nodiscard]] bool ViewShown(int index) const;
  void AllLampsOffState();
  void StopArrow(engine::Image* arrow, float alpha);
  void BlinkArrow(engine::Image& arrow, float from_alpha, float to_alpha);
  void RotateKnob(float degrees, float duration_s);
  void ScaleKnob(float scale, float duration_s);
  void RotateStalk(float degrees, float duration_s);
  void ReportConfigurationError(const std::string& text);
  /// step, run only while the run it was made in is still the current one.
  std::function<void()> InRun(std::function<void()> step);

  bool configuration_error_ = false;
  /// The current run was started as an exam.
  bool run_is_exam_ = false;
  /// The last exam run ended in failure; only a new exam clears it.
  bool exam_failed_ = false;
  bool wired_ = false;
  /// Counts resets and terminations.
  int run_ = 0;
};
