#pragma once
// Test support: the framework's test scene with the application state on top.

#include <string>

#include "app/framework/FrameworkTestScene.h"
#include "app/services/StateController.h"
#include "app/services/SubjectReportData.h"
#include "platform/base/Settings.h"
#include "platform/core/SceneObject.h"
#include "tests/support/TestHttpServer.h"

namespace apptest {

/// The framework scene with, on request, the application state.
class AppScene : public FrameworkScene {
 public:
  /// The application state, created on first use.
  StateController& State() {
    if (StateController* state = StateController::Instance()) return *state;
    return engine::SceneObject::Create("StateController").AddComponent<StateController>();
  }
};

/// The test server started and taking result uploads ("question/examresult2") as a school's
/// server answers them, the application pointed at it, and user signed in. False when the
/// server did not start.
[[nodiscard]] inline bool ServeResultUploads(engine::TestHttpServer& server, StateController& state,
                                             const std::string& user) {
  if (!server.Start()) return false;
  server.Route("POST", "/index/question/examresult2", [](const engine::RecordedRequest&) {
    return engine::TestHttpResponse{200, R"({"msg":{"code":0,"info":"ok"},"data":null})", "application/json"};
  });
  engine::Settings::Set("server.base_url", server.BaseUrl());
  SubjectReportData::Instance().SetSignificancecConfiguration();  // the client reads the address once
  state.SuccessfulUserLogin(user, "token-" + user);
  return true;
}

}  // namespace apptest
