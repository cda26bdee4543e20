/*
 * Runs the desktop bridge inside a small UI scene: messages go in with Send, pointer and key
 * events work the form it opens, and the tests compare what reached the application's handler with
 * what reached the wrapped host. The fixture keeps a plain pointer to the in-memory host after
 * handing its ownership to the bridge, so a test can inject lines and read what was passed on. A
 * frame polls the bridge before it steps the world, and the input helpers run frames after each
 * event. The sign-in tests add a local HTTP server and the shared base URL setting.
 */
#include "platform/desktop/DesktopHostBridge.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Settings.h"
#include "platform/core/Transform.h"
#include "platform/host/MemoryHostBridge.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"
#include "tests/support/TestHttpServer.h"

namespace engine {
namespace {

/// The bridge over an in-memory host, in a UI scene, with what the application received.
class DesktopHostBridgeTest : public ::testing::Test {
 protected:
  DesktopHostBridgeTest() {
    auto host = std::make_unique<MemoryHostBridge>();
    // The pointer has to be taken before the move on the next line, which leaves the local host
    // empty.
    host_ = host.get();
    bridge_ = std::make_unique<DesktopHostBridge>(std::move(host));
    // The message arrives as a view, so it is copied into a string that outlives the call.
    bridge_->SetHandler([this](std::string_view message) { received_.emplace_back(message); });
  }
  // The setting outlives a fixture; left in place, one test's server address would reach the next
  // test.
  ~DesktopHostBridgeTest() override { Settings::Unset("server.base_url"); }

  /// One frame: the application's poll of its host, then the scene.
  void Frame() {
    bridge_->Poll();
    scene_.GetWorld().Step();
  }
  // Looks the form up anew at each call and gives null at the first level that is missing: the
  // form, its panel or the part.
  [[nodiscard]] Transform* FormPart(std::string_view part) const {
    const SceneObject* form = SceneObject::Find("DesktopForm");
    const Transform* panel = form != nullptr ? form->GetTransform().Find(DesktopForm::kPanelPath) : nullptr;
    return panel != nullptr ? panel->Find(part) : nullptr;
  }
  // Clicks the middle of a part: the screen points of corners 0 and 2 are averaged, so (10, 20)
  // and (110, 60) give (60, 40). A missing part fails the test but returns only from this helper.
  void Press(std::string_view part) {
    const Transform* found = FormPart(part);
    ASSERT_NE(found, nullptr) << part;
    const auto corners = found->Owner().GetComponent<RectTransform>()->GetWorldCorners();
    const Vector2 at = (RectTransformUtility::WorldToScreenPoint(corners[0]) +
                        RectTransformUtility::WorldToScreenPoint(corners[2])) *
                       0.5f;
    scene_.Input().PointerDown(0, at);
    Frame();
    // The release comes a frame after the press, so the scene sees them as two separate steps.
    scene_.Input().PointerUp(0, at);
    Frame();
    Frame();
  }
  void Key(KeyCode key) {
    scene_.Input().KeyDown(key);
    Frame();
    scene_.Input().KeyUp(key);
    Frame();
  }
  void Type(std::string_view text) {
    scene_.Input().Type(text);
    Frame();
  }
  // An empty text stands both for no form and for a form without a reason; a test that must tell
  // them apart asks FormOpen as well.
  [[nodiscard]] std::string Reason() const {
    const Transform* reason = FormPart("Reason");
    return reason != nullptr ? reason->Owner().GetComponent<Text>()->GetText() : std::string();
  }
  /// Frames in real time until the form shows a reason or the application got a message.
  bool WaitForAnswer() {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < limit) {
      Frame();
      // The signing-in text is a reason too, shown while the request is pending. Without leaving
      // it out, the wait would end before the service answered.
      if (!received_.empty() || (!Reason().empty() && Reason() != DesktopHostBridge::kSigningInText))
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Declared before the bridge, so the scene is destroyed after it.
  testing::UiScene scene_;
  // Not owned here: the host belongs to the bridge and must not be used once that is gone.
  MemoryHostBridge* host_ = nullptr;
  std::unique_ptr<DesktopHostBridge> bridge_;
  std::vector<std::string> received_;
};

// "4," goes to the host and opens nothing, while "3,", "2," and a bare "2" open a form and are
// passed on as well. After three cancels the handler still holds just the one injected line.
TEST_F(DesktopHostBridgeTest, MessagesPassBothWaysAndCancelAnswersNothing) {
  host_->InjectLine("2,user,token,0");
  bridge_->Send("4,");
  Frame();
  EXPECT_EQ(received_, std::vector<std::string>{"2,user,token,0"});
  EXPECT_FALSE(bridge_->FormOpen());
  for (const char* ask : {"3,", "2,", "2"}) {
    SCOPED_TRACE(ask);
    bridge_->Send(ask);
    EXPECT_TRUE(bridge_->FormOpen());
    Frame();
    Press("Cancel");
    EXPECT_FALSE(bridge_->FormOpen());
  }
  EXPECT_EQ(host_->Sent(), (std::vector<std::string>{"4,", "3,", "2,", "2"}));
  EXPECT_EQ(received_.size(), 1u);
}

// What only a phone's host serves opens a notice at the desk, closed by its button, with no
// answer; the message still goes on to the wrapped host.
TEST_F(DesktopHostBridgeTest, EntriesOnlyAPhoneServesOpenANotice) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"0,澜岳驾校", DesktopHostBridge::kTheoryNotice},
      {"1,", DesktopHostBridge::kSubscribeNotice},
      {"5,", DesktopHostBridge::kAgreementNotice},
      {"6,", DesktopHostBridge::kPrivacyNotice}};
  for (const auto& [message, notice] : cases) {
    SCOPED_TRACE(message);
    bridge_->Send(message);
    ASSERT_TRUE(bridge_->FormOpen());
    Frame();
    const Transform* title = FormPart("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Owner().GetComponent<Text>()->GetText(), notice);
    Press("Confirm");
    EXPECT_FALSE(bridge_->FormOpen());
  }
  EXPECT_TRUE(received_.empty());
  EXPECT_EQ(host_->Sent().size(), cases.size());
  // A bare "0" has no notice, although "0," followed by a name opened one above.
  EXPECT_EQ(DesktopHostBridge::NoticeFor("0"), nullptr);
}

// The typed "id=1,2" is refused for its comma and the form stays open. Two backspaces take off "2"
// and ",", and the remaining "id=1" goes out behind the prefix "3,".
TEST_F(DesktopHostBridgeTest, TheTypedCodeComesBackAsTheScanResult) {
  bridge_->Send("2,");
  Frame();
  Type("https://school.example/bind?id=1,2");
  Press("Confirm");
  EXPECT_TRUE(bridge_->FormOpen());
  EXPECT_FALSE(Reason().empty());
  EXPECT_TRUE(received_.empty());
  // The refused code's field has the typing again.
  for (int i = 0; i < 2; ++i) Key(KeyCode::Backspace);
  Press("Confirm");
  EXPECT_EQ(received_, std::vector<std::string>{"3,https://school.example/bind?id=1"});
  EXPECT_FALSE(bridge_->FormOpen());
}

// The service's token becomes the host's sign-in message; whatever the service refuses or
// answers unusably keeps the form open with a reason and answers nothing.
TEST_F(DesktopHostBridgeTest, SignsInWithTheServicesTokenAndShowsItsRefusal) {
  TestHttpServer server;
  ASSERT_TRUE(server.Start());
  struct Case {
    const char* reply;
    const char* reason;
    const char* message;
  };
  // One usable answer, one refusal with the service's own text, then three unusable answers that
  // show the fixed text: a token with a comma, another user's id and a body that is not JSON.
  const Case cases[] = {
      {R"({"msg":{"code":0,"info":"ok"},"data":{"user_id":"learner","token":"t0k"}})", "", "2,learner,t0k,0"},
      {R"({"msg":{"code":1001,"info":"用户名或密码错误"}})", "用户名或密码错误", nullptr},
      {R"({"msg":{"code":0,"info":"ok"},"data":{"user_id":"learner","token":"a,b"}})", SchoolLogin::kNoAnswer,
       nullptr},
      {R"({"msg":{"code":0,"info":"ok"},"data":{"user_id":"other","token":"t0k"}})", SchoolLogin::kNoAnswer,
       nullptr},
      {"not json", SchoolLogin::kNoAnswer, nullptr},
  };
  Settings::Set("server.base_url", server.BaseUrl());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    // The route's handler captures its own copy of the reply and so does not depend on this
    // round's locals.
    const std::string reply = c.reply;
    server.Route("POST", "/index/user/login",
                 [reply](const RecordedRequest&) { return TestHttpResponse::Json(reply); });
    // WaitForAnswer returns as soon as a message is held, so one left from the case before would
    // end the wait at once.
    received_.clear();
    bridge_->Send("3,");
    Frame();
    // Return moves on from the name and confirms from the password, as the button does.
    Type("learner");
    Key(KeyCode::Return);
    Type("secret");
    EXPECT_EQ(FormPart("Field1/Text")->Owner().GetComponent<Text>()->GetText(), "******");
    Key(KeyCode::Return);
    ASSERT_TRUE(WaitForAnswer()) << "waited for the service's answer";
    if (c.message != nullptr) {
      EXPECT_EQ(received_, std::vector<std::string>{c.message});
      EXPECT_FALSE(bridge_->FormOpen());
    } else {
      EXPECT_TRUE(received_.empty());
      EXPECT_EQ(Reason(), c.reason);
      EXPECT_TRUE(bridge_->FormOpen());
      // A refusal leaves the form open; cancelling it lets the next case start from a newly opened
      // one.
      Press("Cancel");
    }
  }
}

// Gets two different refusals from one form: first no server is set, then the name reads
// "learner,x". Keeping the first text lets the test show that the second refusal has another
// cause.
TEST_F(DesktopHostBridgeTest, ANameWithACommaOrNoServerIsRefusedInTheForm) {
  Settings::Unset("server.base_url");
  bridge_->Send("3,");
  Frame();
  Type("learner");
  Press("Confirm");
  EXPECT_FALSE(Reason().empty());
  const std::string no_server = Reason();
  Type(",x");
  // With an address set, the missing server can no longer be the reason for the refusal.
  Settings::Set("server.base_url", "http://127.0.0.1:1");
  Press("Confirm");
  EXPECT_FALSE(Reason().empty());
  EXPECT_NE(Reason(), no_server);
  EXPECT_NE(Reason(), DesktopHostBridge::kSigningInText) << "the service was asked for a name with a comma";
  EXPECT_TRUE(received_.empty());
}

}  // namespace
}  // namespace engine
