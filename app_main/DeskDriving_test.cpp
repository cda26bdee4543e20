// The car driven as at a desktop: one mouse pointer and the keyboard, through the window's
// input translation (SdlInput) as the executable gets them, from the first start on.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app_main/testing/ScriptDriver.h"
#include "app_main/testing/SessionPlayer.h"
#include "hud/ActualCombatPanel.h"
#include "hud/SafetyButton.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/input/SdlInput.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestTree.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/InputMapping.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/PedalControl.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/SteerControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/controls/UIButton.h"

namespace {

namespace fs = std::filesystem;
using scripttest::ScriptDriver;
using scripttest::SessionPlayer;

const fs::path kSchool = testtree::SchoolOut();

/// The desktop's mouse and keyboard as the window reports them (window pixels from the top
/// left, the window as large as the screen).
class Desk {
 public:
  explicit Desk(SessionPlayer& player) : player_(player), sdl_(player.GetWorld()) {}

  void Down(const engine::Vector2& at) {
    Move(at);
    Button(SDL_MOUSEBUTTONDOWN);
  }
  void Move(const engine::Vector2& at) {
    at_ = at;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = static_cast<int>(at.x);
    event.motion.y = static_cast<int>(at.y);
    sdl_.Handle(event);
  }
  void Up() { Button(SDL_MOUSEBUTTONUP); }
  void Click(const engine::Vector2& at, double hold_s = 0.1) {
    Down(at);
    player_.Advance(hold_s);
    Up();
    player_.Advance(0.3);
  }
  void Click(const engine::Component& control) { Click(CentreOf(control)); }
  /// The clutch handle dragged from where it rests to the bottom of its track over seconds.
  void LiftClutch(double seconds) {
    const SliderControl& clutch = *ScriptDriver::Panel().clutch;
    const engine::Vector2 from = SessionPlayer::CentreOf(*clutch.m_SliderHandle);
    const float travel = clutch.m_MaxHeight - clutch.m_MinHeight;
    const int steps = static_cast<int>(seconds / SessionPlayer::kFrameS);
    Down(from);
    for (int step = 1; step <= steps; ++step) {
      Move(from + engine::Vector2(0.0f, travel * static_cast<float>(step) / static_cast<float>(steps)));
      player_.Advance(SessionPlayer::kFrameS);
    }
    Up();
  }
  void Key(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.keysym.sym = key;
    sdl_.Handle(event);
  }
  void Hold(SDL_Keycode key, double seconds) {
    Key(key, true);
    player_.Advance(seconds);
    Key(key, false);
    player_.Advance(0.1);
  }

  static engine::Vector2 CentreOf(const engine::Component& control) {
    return SessionPlayer::CentreOf(engine::RectTransform::Ensure(control.Owner()));
  }

 private:
  void Button(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = static_cast<int>(at_.x);
    event.button.y = static_cast<int>(at_.y);
    sdl_.Handle(event);
  }

  SessionPlayer& player_;
  engine::SdlInput sdl_;
  engine::Vector2 at_;
};

class DeskDriving : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SessionPlayer::SchoolBuilt(kSchool)) GTEST_SKIP() << "our school is not built";
    player_ = std::make_unique<SessionPlayer>(kSchool);
    ASSERT_TRUE(player_->WaitFor("欢迎使用", 60));
    player_->Advance(2.5);
    player_->SendHost("2,learner,token,0");
    player_->Advance(0.5);
    desk_ = std::make_unique<Desk>(*player_);
  }

  /// Home (tutorial skipped), optionally the automatic gearbox chosen, into the right-angle
  /// turn's practice.
  void EnterRightAngle(bool automatic) {
    ASSERT_TRUE(player_->Tap("跳过引导"));
    player_->Advance(0.5);
    if (automatic) {
      ASSERT_TRUE(player_->TapExactly("设置"));
      ASSERT_TRUE(player_->WaitFor("自动挡"));
      EXPECT_TRUE(player_->Shows("K  点火 / 熄火（按住1秒）")) << "the keys are listed";
      player_->Advance(1.0);
      ASSERT_TRUE(player_->TapExactly("自动挡"));
      player_->Advance(0.5);
      ASSERT_TRUE(player_->TapExactly("返回"));
      player_->Advance(1.0);
    }
    Open("科目二", "直角转弯", "开始练习", "计分：100");
  }

  void Open(const char* first, const char* second, const char* third, const char* ready) {
    ASSERT_TRUE(player_->Tap(first));
    for (const char* next : {second, third}) {
      if (next == nullptr) continue;
      ASSERT_TRUE(player_->WaitFor(next));
      player_->Advance(1.0);
      ASSERT_TRUE(player_->Tap(next));
    }
    ASSERT_TRUE(player_->WaitFor(ready, 30));
    player_->Advance(10.0);
  }

  void FastenTheBelt() {
    // The belt button's attention spot meets the prompt box's top edge: its upper part.
    engine::Vector2 belt = Desk::CentreOf(*ScriptDriver::Panel().safetyButton);
    belt.y -= 40.0f;
    desk_->Click(belt);
    player_->Advance(2.0);
  }

  /// Whether the car moves off: over 1 km/h and a metre on within seconds.
  bool MovesOff(double seconds) {
    const float z = CarStateInfo::Instance->FrontPoint().z;
    ScriptDriver driver(*player_);
    return driver.Until(seconds, [z] {
      return ScriptDriver::Kmh() > 1.0f && std::abs(CarStateInfo::Instance->FrontPoint().z - z) > 1.0f;
    });
  }

  std::unique_ptr<SessionPlayer> player_;
  std::unique_ptr<Desk> desk_;
};

// The manual start-up with a mouse alone: the clutch stays where the handle is let go.
TEST_F(DeskDriving, OneMousePointerDrivesTheManualCar) {
  ASSERT_NO_FATAL_FAILURE(EnterRightAngle(false));
  ActualCombatPanel& panel = ScriptDriver::Panel();
  FastenTheBelt();
  desk_->Click(Desk::CentreOf(*panel.engineTran0), 1.2);
  ASSERT_TRUE(CarStateInfo::Instance->StateEngine());
  const engine::Vector2 handle = SessionPlayer::CentreOf(*panel.clutch->m_SliderHandle);
  desk_->Down(handle);
  player_->Advance(SessionPlayer::kFrameS);
  desk_->Move(handle - engine::Vector2(0.0f, 400.0f));  // up the track: the pedal to the floor
  player_->Advance(SessionPlayer::kFrameS);
  desk_->Up();
  player_->Advance(0.3);
  desk_->Click(*ScriptDriver::Stick().GetButton()[GearsControl::kManualFirst]);
  desk_->Click(*panel.handbrake);
  EXPECT_EQ(CarStateInfo::Instance->StateGear(), 2);
  EXPECT_FALSE(panel.handbrake->GetIsState());
  desk_->LiftClutch(2.0);
  EXPECT_TRUE(MovesOff(5.0));
  EXPECT_TRUE(CarStateInfo::Instance->StateEngine());
}

// The automatic car with a mouse: D, handbrake off, the throttle held.
TEST_F(DeskDriving, OneMousePointerDrivesTheAutomaticCar) {
  ASSERT_NO_FATAL_FAILURE(EnterRightAngle(true));
  ActualCombatPanel& panel = ScriptDriver::Panel();
  ASSERT_TRUE(InputMapping::autoClutch);
  FastenTheBelt();
  desk_->Click(Desk::CentreOf(*panel.engineTran0), 1.2);
  desk_->Click(*panel.AT->GetButton()[GearsControl::kAutoD]);
  desk_->Click(*panel.handbrake);
  desk_->Down(Desk::CentreOf(*InputMapping::Instance->GetControl(InputMapping::ThrottleKey)));
  EXPECT_TRUE(MovesOff(5.0));
  desk_->Up();
}

// A new learner's first lesson with one mouse pointer, the first start's tutorial on: each
// step as its prompt asks, one control at a time, and the car moves off.
TEST_F(DeskDriving, OneMousePointerDrivesLessonAThroughTheTutorial) {
  ASSERT_TRUE(player_->Tap("基础练习"));
  ASSERT_TRUE(player_->WaitFor("基础练习A"));
  player_->Advance(1.0);
  ASSERT_TRUE(player_->Tap("基础练习A"));
  ASSERT_TRUE(player_->WaitFor("系安全带", 30));
  player_->Advance(10.0);
  ActualCombatPanel& panel = ScriptDriver::Panel();
  FastenTheBelt();
  ASSERT_TRUE(player_->WaitFor("启动发动机"));
  desk_->Click(Desk::CentreOf(*panel.engineTran0), 1.2);  // as the key's hint says
  ASSERT_TRUE(CarStateInfo::Instance->StateEngine());
  ASSERT_TRUE(player_->WaitFor("挂一档"));
  desk_->Click(*ScriptDriver::Stick().GetButton()[GearsControl::kManualFirst]);
  ASSERT_TRUE(player_->WaitFor("松手刹"));
  desk_->Click(*panel.handbrake);
  ASSERT_TRUE(player_->WaitFor("慢抬离合"));
  desk_->LiftClutch(2.0);
  EXPECT_TRUE(MovesOff(8.0));
  EXPECT_TRUE(CarStateInfo::Instance->StateEngine());
}

// The keyboard as the second hand: the brake key held while the mouse starts the engine,
// then keys alone: clutch down, first gear, handbrake, clutch eased up on release; the
// steering key turns the wheel while held and lets it return.
TEST_F(DeskDriving, KeysWorkTheControlsBesideTheMouse) {
  ASSERT_NO_FATAL_FAILURE(EnterRightAngle(false));
  ActualCombatPanel& panel = ScriptDriver::Panel();
  FastenTheBelt();
  desk_->Key(SDLK_s, true);
  player_->Advance(0.5);
  EXPECT_TRUE(panel.brake->pressing);
  desk_->Click(Desk::CentreOf(*panel.engineTran0), 1.2);  // the mouse, the brake key still held
  EXPECT_TRUE(panel.brake->pressing);
  desk_->Key(SDLK_s, false);
  player_->Advance(0.2);
  EXPECT_FALSE(panel.brake->pressing);
  ASSERT_TRUE(CarStateInfo::Instance->StateEngine());

  desk_->Key(SDLK_c, true);
  player_->Advance(0.5);
  EXPECT_FLOAT_EQ(panel.clutch->value, 1.0f);
  desk_->Hold(SDLK_r, 0.1);  // gear up: neutral to first
  player_->Advance(0.5);
  EXPECT_EQ(CarStateInfo::Instance->StateGear(), 2);
  desk_->Hold(SDLK_SPACE, 0.1);
  EXPECT_FALSE(panel.handbrake->GetIsState());
  desk_->Key(SDLK_x, true);  // to the bite point, held there
  desk_->Key(SDLK_c, false);
  player_->Advance(1.0);
  EXPECT_FLOAT_EQ(panel.clutch->value, SliderControl::kBandLow);
  desk_->Key(SDLK_x, false);  // eased up as a foot would
  EXPECT_TRUE(MovesOff(5.0));
  EXPECT_TRUE(CarStateInfo::Instance->StateEngine());
  EXPECT_NEAR(panel.clutch->value, 0.0f, 0.01f);

  const SteerControl& wheel = *panel.steerControl;
  desk_->Key(SDLK_LEFT, true);
  player_->Advance(1.0);
  EXPECT_LT(wheel.input_angle, -150.0f);
  desk_->Key(SDLK_LEFT, false);
  ScriptDriver driver(*player_);
  EXPECT_TRUE(driver.Until(10.0, [&wheel] { return wheel.input_angle == 0.0f; }))
      << "the wheel returning, at " << wheel.input_angle;
}

// The brake key let go in the frame the throttle key goes down: the throttle's automatic
// clutch release runs on (the brake's own let-go must not stop it halfway).
TEST_F(DeskDriving, TheThrottleKeyReleasesTheClutchAsTheBrakeKeyIsLetGo) {
  ASSERT_NO_FATAL_FAILURE(EnterRightAngle(false));
  ActualCombatPanel& panel = ScriptDriver::Panel();
  FastenTheBelt();
  desk_->Click(Desk::CentreOf(*panel.engineTran0), 1.2);
  desk_->Key(SDLK_c, true);
  player_->Advance(0.5);
  desk_->Hold(SDLK_r, 0.1);  // first gear
  desk_->Hold(SDLK_SPACE, 0.1);
  desk_->Key(SDLK_c, false);
  ASSERT_TRUE(MovesOff(8.0));
  ASSERT_LT(panel.clutch->value, 0.01f);
  desk_->Key(SDLK_s, true);  // the brake presses the clutch by itself
  player_->Advance(0.1);
  ASSERT_GT(panel.clutch->value, 0.0f);
  desk_->Key(SDLK_s, false);
  desk_->Key(SDLK_w, true);
  ScriptDriver driver(*player_);
  EXPECT_TRUE(driver.Until(3.0, [&panel] { return panel.clutch->value < 0.01f; }))
      << "the clutch stopped at " << panel.clutch->value;
  desk_->Key(SDLK_w, false);
}

}  // namespace
