#include "app_main/testing/SessionPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "app/framework/ChannelMain.h"
#include "app/framework/FrameworkTestScene.h"
#include "hud/SettlementPanel.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "roads/RoadsModule.h"
#include "scene/StartupTestScene.h"
#include "scene/TeachingScenes.h"
#include "subject2/Subject2Scene.h"
#include "subject2/SubjectBasicsScene.h"
#include "subject3/Subject3Scene.h"

namespace scripttest {
namespace {

namespace fs = std::filesystem;

constexpr const char* kResultPath = "/index/question/examresult2";
constexpr const char* kBoundPackagePath = "/pkg/school1.zip";

constexpr const char* kBoundSchoolName = DF_BOUND_SCHOOL_NAME;

/// Script coordinates (top-left origin) to screen pixels (bottom-left origin).
engine::Vector2 ToScreen(float x, float y) {
  return {x, static_cast<float>(engine::Screen::Height()) - y};
}

void CollectTexts(const engine::Transform& node, std::vector<std::string>& out) {
  const engine::SceneObject& object = node.Owner();
  if (!object.ActiveInHierarchy()) return;
  if (const engine::Text* text = object.GetComponent<engine::Text>();
      text != nullptr && text->IsActiveAndEnabled() && !text->GetText().empty()) {
    out.push_back(text->GetText());
  }
  for (const engine::Transform* child : node.Children()) CollectTexts(*child, out);
}

}  // namespace

SessionPlayer::SessionPlayer(const fs::path& school_out) {
  startuptest::ResetSceneStatics();
  // Our school's package and built-in resources, with the package's own password.
  engine::Settings::Set("folders.streaming_assets", (school_out / "StreamingAssets").string());
  engine::Settings::Set("folders.resources", (school_out / "Resources").string());
  engine::Settings::Unset("archive.package_password");
  // The canvas as the application's home scene lays it out.
  auto& scaler = GetCanvas().Owner().AddComponent<engine::CanvasScaler>();
  scaler.SetMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1920.0f, 1080.0f});
  scaler.SetMatchWidthOrHeight(0.5f);
  // The real teaching scenes with their subject runtimes, as the executable registers them.
  TeachingScenes::RuntimeFactories runtimes = Subject2Scene::Factories();
  Subject3Scene::Register(runtimes);
  TeachingScenes::Register(GetWorld(), std::move(runtimes));
  SubjectBasicsScene::Register(GetWorld());
  RoadsModule::Register();

  engine::TestHttpServer& server = Server();
  server.Route("POST", "/index/user/user", [](const engine::RecordedRequest&) {
    return engine::TestHttpResponse{
        200, R"({"msg":{"code":0},"data":{"user":{"school_id":1,"mobile":"1","avatar":""}}})"};
  });
  server.Route("POST", "/index/user/getlimit", [](const engine::RecordedRequest&) {
    return engine::TestHttpResponse{200, R"({"msg":{"code":0,"info":"ok"}})", "application/json"};
  });
  server.Route("POST", kResultPath, [](const engine::RecordedRequest&) {
    return engine::TestHttpResponse{200, R"({"msg":{"code":0,"info":"ok"}})", "application/json"};
  });
  // Binding a school by its code: the school's name, the binding with its advert, the
  // package (our school under the bound school's name) and the cover.
  server.Route("GET", "/index/school/schoolname", [](const engine::RecordedRequest& request) {
    const std::string id = request.QueryValue("school_id").value_or("");
    return engine::TestHttpResponse::Json(R"({"msg":{"code":0},"data":")" +
                                          (id == "1" ? std::string(kBoundSchoolName) : "驾校" + id) + "\"}");
  });
  server.Route("POST", "/index/user/bindschool", [&server](const engine::RecordedRequest&) {
    return engine::TestHttpResponse::Json(R"({"msg":{"code":0},"data":[{"imgurl":")" +
                                          server.Url("/ad/school1.png") + "\"}]}");
  });
  server.Route("GET", "/index/school/data", [&server](const engine::RecordedRequest&) {
    return engine::TestHttpResponse::Json(R"({"msg":{"code":0,"info":"ok"},"data":{"data":")" +
                                          server.Url(kBoundPackagePath) + "\"}}");
  });
  server.Route("GET", "/index/school/get_start", [&server](const engine::RecordedRequest&) {
    return engine::TestHttpResponse::Json(R"({"msg":{"code":0},"data":")" + server.Url("/cover/school1.png") +
                                          "\"}");
  });
  // The school's teaching pictures and videos of a subject: none.
  server.Route("POST", "/index/school/getimgs", [](const engine::RecordedRequest&) {
    return engine::TestHttpResponse::Json(R"({"msg":{"code":0},"data":{"text":null,"list":[]}})");
  });
  server.Route("POST", "/index/school/getvideos", [](const engine::RecordedRequest&) {
    return engine::TestHttpResponse::Json(R"({"msg":{"code":0},"data":[]})");
  });
  server.ServeContent("/ad/school1.png", apptest::TinyPng(), "image/png");
  server.ServeContent("/cover/school1.png", apptest::TinyPng(), "image/png");
  server.ServeContent(kBoundPackagePath, apptest::ReadFile(BoundPackage(school_out)), "application/zip");
  (void)engine::InputInjector(GetWorld());
  GetWorld().Scenes().LoadScene(ChannelMain::kSceneName);
}

SessionPlayer::~SessionPlayer() {
  RoadsModule::ResetForTests();
  startuptest::ResetSceneStatics();
}

bool SessionPlayer::SchoolBuilt(const fs::path& school_out) {
  std::error_code ignored;
  return fs::exists(school_out / "StreamingAssets" / "VKNQ.zip", ignored) &&
         fs::exists(BoundPackage(school_out), ignored) &&
         fs::exists(school_out / "Resources" / "ErrorVoice" / "Error.json", ignored);
}

fs::path SessionPlayer::BoundPackage(const fs::path& school_out) {
  return school_out / "bound" / "VKNQ.zip";
}

void SessionPlayer::StepFrame() {
  GetWorld().Step();
  ++frame_;
}

void SessionPlayer::Inject(const ScriptLine& line) {
  engine::InputInjector input(GetWorld());
  engine::Vector2& last = last_position_[line.pointer];
  const int pointer = desk_ ? engine::Input::kMousePointerId : line.pointer;
  switch (line.kind) {
    case ScriptLine::Kind::Down:
      last = ToScreen(line.x, line.y);
      input.PointerDown(pointer, last);
      break;
    case ScriptLine::Kind::Move:
      last = ToScreen(line.x, line.y);
      input.PointerMove(pointer, last);
      break;
    case ScriptLine::Kind::Up:
      if (line.has_position) last = ToScreen(line.x, line.y);
      input.PointerUp(pointer, last);
      break;
    case ScriptLine::Kind::Key:
      if (const auto key = InputScript::KeyNamed(line.text)) {
        if (line.key_down) {
          input.KeyDown(*key);
        } else {
          input.KeyUp(*key);
        }
      }
      break;
    case ScriptLine::Kind::Host:
      Host().InjectLine(line.text);
      break;
    case ScriptLine::Kind::End:
    case ScriptLine::Kind::Wait:
      break;
  }
}

bool SessionPlayer::StepWait(const ScriptLine& line) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::milliseconds(static_cast<long long>(line.timeout_s * 1000.0));
  while (!Shows(line.text)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    StepFrame();
    // Web replies and the unpacking thread need real time between frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  anchor_ = frame_;
  return true;
}

bool SessionPlayer::Play(const InputScript& script, std::string& error) {
  anchor_ = frame_;
  desk_ = script.desk;
  for (const ScriptLine& line : script.lines) {
    if (line.kind == ScriptLine::Kind::Wait) {
      if (!StepWait(line)) {
        error = "timed out after " + std::to_string(line.timeout_s) + " s waiting for \"" + line.text + "\"";
        return false;
      }
      continue;
    }
    const long long due = anchor_ + std::llround(line.time_s / kFrameS);
    while (frame_ < due) StepFrame();
    Inject(line);
  }
  StepFrame();  // the last events take effect
  return true;
}

std::vector<std::string> SessionPlayer::VisibleTexts() {
  std::vector<std::string> texts;
  GetWorld().ForEachSceneObject(false, [&texts](engine::SceneObject& object) {
    if (object.GetTransform().Parent() == nullptr) CollectTexts(object.GetTransform(), texts);
    return true;
  });
  return texts;
}

bool SessionPlayer::Shows(std::string_view part) {
  const std::vector<std::string> texts = VisibleTexts();
  return std::any_of(texts.begin(), texts.end(),
                     [part](const std::string& text) { return text.find(part) != std::string::npos; });
}

std::vector<std::string> SessionPlayer::ResultTexts() {
  std::vector<std::string> texts;
  if (SettlementPanel* result = Panel<SettlementPanel>();
      result != nullptr && result->Owner().ActiveInHierarchy()) {
    CollectTexts(result->GetTransform(), texts);
  }
  return texts;
}

std::vector<engine::RecordedRequest> SessionPlayer::Uploads() {
  return Server().RequestsTo(kResultPath);
}

// ---- recording ----------------------------------------------------------------------------

void SessionPlayer::Record(ScriptLine line) {
  line.time_s = SinceAnchor();
  // The session sees the positions its script will give on replay: over a long drive even a
  // tenth of a pixel on the wheel adds up to metres.
  line.x = InputScript::AsWritten(line.x);
  line.y = InputScript::AsWritten(line.y);
  Inject(line);
  recorded_.lines.push_back(std::move(line));
}

void SessionPlayer::Down(const engine::Vector2& at, int pointer) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Down;
  line.pointer = pointer;
  line.x = at.x;
  line.y = at.y;
  Record(line);
}

void SessionPlayer::Move(const engine::Vector2& to, int pointer) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Move;
  line.pointer = pointer;
  line.x = to.x;
  line.y = to.y;
  Record(line);
}

void SessionPlayer::Up(int pointer) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Up;
  line.pointer = pointer;
  line.has_position = false;
  Record(line);
}

void SessionPlayer::Key(const std::string& name, bool down) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Key;
  line.text = name;
  line.key_down = down;
  Record(line);
}

void SessionPlayer::UseDesk() {
  desk_ = true;
  recorded_.desk = true;
}

void SessionPlayer::SendHost(const std::string& message) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Host;
  line.text = message;
  Record(line);
}

void SessionPlayer::Advance(double seconds) {
  const long long frames = std::max(1LL, std::llround(seconds / kFrameS));
  for (long long i = 0; i < frames; ++i) StepFrame();
}

bool SessionPlayer::WaitFor(const std::string& part, double timeout_s) {
  ScriptLine line;
  line.kind = ScriptLine::Kind::Wait;
  line.text = part;
  line.timeout_s = timeout_s;
  if (!StepWait(line)) return false;
  recorded_.lines.push_back(line);
  return true;
}

engine::Vector2 SessionPlayer::CentreOf(const engine::RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  const engine::Vector2 a = engine::RectTransformUtility::WorldToScreenPoint(corners[0]);
  const engine::Vector2 c = engine::RectTransformUtility::WorldToScreenPoint(corners[2]);
  const float height = static_cast<float>(engine::Screen::Height());
  return {(a.x + c.x) * 0.5f, height - (a.y + c.y) * 0.5f};
}

bool SessionPlayer::Tap(std::string_view label) {
  return TapWhere([label](const std::string& text) { return text.find(label) != std::string::npos; });
}

bool SessionPlayer::TapExactly(std::string_view label) {
  return TapWhere([label](const std::string& text) { return text == label; });
}

std::string SessionPlayer::BoundSchoolName() {
  return kBoundSchoolName;
}

bool SessionPlayer::TapWhere(const std::function<bool(const std::string&)>& matches) {
  const engine::RectTransform* found = nullptr;
  GetWorld().ForEachSceneObject(false, [&](engine::SceneObject& object) {
    const engine::Text* text = object.GetComponent<engine::Text>();
    if (text == nullptr || !object.ActiveInHierarchy() || !matches(text->GetText())) return true;
    found = object.GetComponent<engine::RectTransform>();
    return found == nullptr;
  });
  if (found == nullptr) return false;
  const engine::Vector2 at = CentreOf(*found);
  Down(at);
  Advance(0.1);
  Up();
  return true;
}

InputScript SessionPlayer::Recorded(bool with_end) const {
  InputScript script = recorded_;
  if (with_end) {
    ScriptLine end;
    end.kind = ScriptLine::Kind::End;
    end.time_s = SinceAnchor();
    script.lines.push_back(end);
  }
  return script;
}

}  // namespace scripttest
