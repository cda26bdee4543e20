/*
 * Holds the session state of the process and ties server answers about rights to the sign-in they
 * were asked for. A sign-in creates a new user object and clears the right; the rights request
 * carries a weak reference to that object, and its answer is recorded if the object is still the
 * current one. Host messages are split into fields and handed to FlowDataManager according to
 * command and field count.
 */
#include "app/services/StateController.h"

#include <utility>

#include "app/services/FlowDataManager.h"
#include "app/services/SubjectReportData.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace {

/// The fields of a host message: split at every comma, empty fields kept, nothing trimmed.
std::vector<std::string_view> SplitFields(std::string_view message) {
  // The views point into the message, so they must not outlive it. "2,a,,b" gives "2", "a", "" and
  // "b"; a message without a comma gives itself as one field, so fields[0] exists for the caller.
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = message.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(message.substr(start));
      return fields;
    }
    fields.push_back(message.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

StateController* StateController::Instance() {
  return _instance.Get();
}

void StateController::Awake() {
  if (!_instance) {
    _instance = engine::Ref<StateController>(this);
    Owner().MarkPersistent();
  } else {
    engine::Object::Destroy(&Owner());
  }
  engine::Time::SetTargetFrameRate(kTargetFrameRate);
  game_versions_ = kGameVersions;
}

void StateController::SetCurrentStateGamePause(bool paused) {
  game_pause_ = paused;
  engine::Time::SetTimeScale(paused ? 0.0f : 1.0f);
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetPaused(paused);
}

void StateController::SuccessfulUserLogin(std::string user_id, std::string token) {
  // A fresh object for each sign-in, even with the same id, makes answers still pending for the
  // earlier one fail the pointer comparison in PermissionAnswerForCurrentUser.
  auto user = std::make_shared<UserData>();
  user->ID = std::move(user_id);
  user->Token = std::move(token);
  _userData = std::move(user);
  login_status_ = true;
  // A right answered for the previous user must not carry over to this one.
  permission_status_ = false;
  engine::Log::Info("user signed in: " + _userData->ID);
}

void StateController::CheckingUserRights(std::int32_t school_id) {
  if (!_userData) return;
  _userData->SchoolID = school_id;
  SubjectReportData::Instance().IsPermissionUser(school_id, PermissionAnswerForCurrentUser());
}

void StateController::CheckingUserPermissions(bool granted, std::string_view info) {
  (void)info;
  permission_status_ = granted;
}

StateController::PermissionAnswer StateController::PermissionAnswerForCurrentUser() {
  return [self = engine::Ref<StateController>(this), asked_for = std::weak_ptr<UserData>(_userData)](
             bool granted, std::string info) {
    if (!self) return;
    const std::shared_ptr<UserData> user = asked_for.lock();
    // The null test is needed: after a sign-out both pointers are null and would compare equal.
    if (!user || user != self->_userData) {
      engine::Log::Info("a rights answer for a user who is no longer signed in was ignored");
      return;
    }
    self->CheckingUserPermissions(granted, info);
  };
}

void StateController::RefreshingUserDetails() {
  if (!login_status_ || !_userData) return;
  SubjectReportData::Instance().SetUserSelectInterface(
      [self = engine::Ref<StateController>(this),
       asked_for = std::weak_ptr<UserData>(_userData)](const UserDetail& detail) {
        if (!self || !asked_for.lock() || asked_for.lock() != self->_userData) return;
        self->_userData->SchoolID = detail.school_id;
        if (detail.school_id != 0) self->CheckingUserRights(detail.school_id);
      });
}

void StateController::InitialConfigurationIsStarted() {
  // Dropping the user also makes rights and detail answers still on their way be ignored; subject,
  // names and notices stay as they are.
  _userData.reset();
  login_status_ = false;
  permission_status_ = false;
}

void StateController::TakeFlutterMessage(std::string_view message) {
  if (message.empty()) return;
  const std::vector<std::string_view> fields = SplitFields(message);
  const std::string_view command = fields[0];
  // The count includes the command itself, so "3,ab,c" has three fields, matches no branch and is
  // dropped, while "1" accepts any count.
  if (command == "1") {
    engine::Log::Debug("1 =>未指定");
  } else if (command == "2" && fields.size() == 4) {
    engine::Log::Debug("2 =>每次启动刷新：" + std::string(fields[1]));
    FlowDataManager::Instance().LoginEntryAnalysis(std::string(fields[1]), std::string(fields[2]),
                                                   std::string(fields[3]), false);
  } else if (command == "3" && fields.size() == 2) {
    engine::Log::Debug("3 =>扫码");
    FlowDataManager::Instance().QrEntryAnalysis(fields[1]);
  } else if (command == "4" && fields.size() == 3) {
    engine::Log::Debug("4 =>回调 “个人中心” 页面：" + std::string(fields[1]));
    FlowDataManager::Instance().LoginEntryAnalysis(std::string(fields[1]), std::string(fields[2]), "0", true);
  }
}
