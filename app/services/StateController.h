#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/services/SubjectVidoes.h"
#include "app/services/UserData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

/// The one application-state component of the process: the signed-in user and the user's
/// school right, the chosen subject and mode, scene and school names, tutorial flags, pause
/// state and version text. It is created with the home scene and survives every scene load;
/// a later copy (the home scene loaded again) removes its own object. It is also the entry
/// point of the host's text messages (TakeFlutterMessage). Main thread only.
class StateController : public engine::Behaviour {
 public:
  static constexpr const char* kGameVersions = "22.8.3_bata_26_f3";
  static constexpr int kTargetFrameRate = 50;

  /// Answer of a rights request: (granted, server info text).
  using PermissionAnswer = std::function<void(bool granted, std::string info)>;

  /// The registered instance; null before the home scene made one (or once it is gone).
  [[nodiscard]] static StateController* Instance();

  // Read access, one per field.
  /// The signed-in user; null when signed out.
  [[nodiscard]] const std::shared_ptr<UserData>& GetUserData() const { return _userData; }
  [[nodiscard]] bool CurrentUserLoginStatus() const { return login_status_; }
  [[nodiscard]] bool CurrentAdministratorPermissionStatus() const { return permission_status_; }
  [[nodiscard]] bool CurrentFileDefaultLocal() const { return file_default_local_; }
  [[nodiscard]] const std::string& GameVersions() const { return game_versions_; }
  /// 0 automatic, 1 and 2 manual (two lever layouts).
  [[nodiscard]] std::uint8_t CurrentStateGearType() const { return gear_type_; }
  [[nodiscard]] bool CurrentStateIsGamePause() const { return game_pause_; }
  [[nodiscard]] bool CurrentStateIsExam() const { return is_exam_; }
  /// 1 beginner lessons, 2 Subject 2, 3 Subject 3, 4 safe driving.
  [[nodiscard]] std::uint8_t CurrentStateSubjectType() const { return subject_type_; }
  [[nodiscard]] const std::string& CurrentStateSceneName() const { return scene_name_; }
  [[nodiscard]] const std::string& CurrentStateSchoolName() const { return school_name_; }
  [[nodiscard]] bool CurrentStateStudyHelp() const { return study_help_; }
  [[nodiscard]] int StudyStep() const { return study_step_; }
  [[nodiscard]] const std::string& CurrentSelectMapName() const { return select_map_name_; }
  [[nodiscard]] const std::vector<SubjectVidoes>& VideoGroupAddressCache() const { return video_group_; }
  /// 'A', 'B' or 'C'.
  [[nodiscard]] char CurrentBasedOnPracticeType() const { return practice_type_; }
  [[nodiscard]] bool WhetherItIsInTheLoadedState() const { return loaded_state_; }

  /// Set when the learner leaves the guided tutorial inside a session; the subject screen's
  /// beginner page shows its study hint once and clears it.
  bool isTest20220525 = false;

  // Setters: each stores its argument.
  void SetStudyStep(int step) { study_step_ = step; }
  void SetBasedOnPracticeType(char type) { practice_type_ = type; }
  void SetCurrentRecordVideoGroupAddress(std::vector<SubjectVidoes> videos) {
    video_group_ = std::move(videos);
  }
  void SettingStudyHelp(bool on) { study_help_ = on; }
  void SetCurrentStateSubjecType(std::uint8_t type) { subject_type_ = type; }
  void SetCurrentStateGearType(std::uint8_t type) { gear_type_ = type; }
  void SetCurrentStateSchoolName(std::string name) { school_name_ = std::move(name); }
  void SetCurrentDefaultLocal(bool is_default) { file_default_local_ = is_default; }
  void SetCurrentStateSceneName(std::string name) { scene_name_ = std::move(name); }
  void SetCurrentStateIsExam(bool is_exam) { is_exam_ = is_exam; }
  void SetRecordSelectMapName(std::string name) { select_map_name_ = std::move(name); }
  void SetInTheLoadedState(bool loading) { loaded_state_ = loading; }
  /// Pausing sets the time scale to exactly 0 and pauses all audio; resuming restores 1.
  void SetCurrentStateGamePause(bool paused);

  /// Signs a user in with the id and token exactly as the host sent them (school 0). The
  /// access right starts false for every sign-in: a right belongs to the user it was
  /// answered for.
  void SuccessfulUserLogin(std::string user_id, std::string token);
  /// Stores school_id in the signed-in user and asks the server for that school's right.
  void CheckingUserRights(std::int32_t school_id);
  /// Records the answer of a rights request.
  void CheckingUserPermissions(bool granted, std::string_view info);
  /// The answer callback for a rights request made now: it records the right only while the
  /// same user is still signed in, so a late answer never grants the next user anything.
  [[nodiscard]] PermissionAnswer PermissionAnswerForCurrentUser();
  /// Fetches the signed-in user's details; on the answer stores the user's school and, when
  /// it is not 0, asks for its right. Nothing when signed out.
  void RefreshingUserDetails();
  /// Signs out: no user, no right.
  void InitialConfigurationIsStarted();
  /// Collision notification from the vehicle; nothing to do.
  void CheckCollision(bool flag) { (void)flag; }

  /// Keeps a text the learner is to be told once on the home screen: what a start-up repair
  /// did or what a damaged file cost. Kept across scene loads.
  void AddLearnerNotice(std::string text) { learner_notices_.push_back(std::move(text)); }
  /// The notices kept so far, in the order they arose; none are kept afterwards.
  [[nodiscard]] std::vector<std::string> TakeLearnerNotices() { return std::exchange(learner_notices_, {}); }

  /// Takes one host message: comma-separated fields, the first one the command ("1" log,
  /// "2" sign-in at start, "3" scanned code, "4" sign-in for the user centre). A message
  /// whose field count does not match its command, or with another command, is ignored.
  void TakeFlutterMessage(std::string_view message);

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<StateController> _instance;

  std::shared_ptr<UserData> _userData;
  bool login_status_ = false;
  bool permission_status_ = false;
  bool file_default_local_ = false;
  std::string game_versions_;
  std::uint8_t gear_type_ = 0;
  bool game_pause_ = false;
  bool is_exam_ = false;
  std::uint8_t subject_type_ = 0;
  std::string scene_name_;
  std::string school_name_;
  bool study_help_ = false;
  int study_step_ = 0;
  std::string select_map_name_;
  std::vector<SubjectVidoes> video_group_;
  char practice_type_ = '\0';
  bool loaded_state_ = false;
  std::vector<std::string> learner_notices_;
};
