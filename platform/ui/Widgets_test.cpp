/*
 * Drives the interactive widgets through a headless UiScene: input is injected, the world is
 * stepped, then widget state and listener calls are checked. Positions are mostly given relative
 * to the canvas centre and turned into screen points by UiScene::OnScreen. The slider and scroll
 * tests use fixtures that build the widget and offer a Drag helper, with sizes chosen so that
 * values follow by simple division. The last test copies a template and checks the copy's layout
 * and listeners.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiTestScene.h"

namespace engine {
namespace {

using testing::UiScene;

// Typing reaches the field a press gave the focus, as whole characters; a password shows
// stars; control characters and typing past the limit are dropped.
TEST(InputFieldTest, TakesTheTextTypedWhileFocused) {
  UiScene scene;
  auto add_field = [&](const char* name, float y) {
    Image& face = scene.AddImage(name, {0, y}, {200, 40});
    Text& shown =
        scene.AddRect("Text", {0, 0}, {200, 40}, &face.GetRectTransform()).Owner().AddComponent<Text>();
    // The label covers the face completely; without this it could catch the press in place of the
    // field's own image.
    shown.SetRaycastTarget(false);
    auto& field = face.Owner().AddComponent<InputField>();
    field.SetTextComponent(&shown);
    return std::pair<InputField*, Text*>(&field, &shown);
  };
  const auto [name, name_text] = add_field("Name", 100);
  const auto [secret, secret_text] = add_field("Secret", -100);
  secret->SetPassword(true);
  secret->SetMaxCharacters(4);
  auto tap = [&](float y) {
    scene.Input().PointerDown(0, UiScene::OnScreen({0, y}));
    scene.GetWorld().Step();
    scene.Input().PointerUp(0, UiScene::OnScreen({0, y}));
    scene.GetWorld().Step();
  };
  auto type = [&](std::string_view text) {
    scene.Input().Type(text);
    scene.GetWorld().Step();
  };
  type("lost");  // no field has the focus yet
  EXPECT_EQ(name->GetText(), "");
  tap(100);
  EXPECT_TRUE(name->IsFocused());
  type("学a\tb\x7f");
  EXPECT_EQ(name->GetText(), "学ab");
  // The key is held for one frame, which removes one character; the release is handled in the step
  // made by type.
  scene.Input().KeyDown(KeyCode::Backspace);
  scene.GetWorld().Step();
  scene.Input().KeyUp(KeyCode::Backspace);
  type("员");
  EXPECT_EQ(name->GetText(), "学a员");
  EXPECT_EQ(name_text->GetText(), "学a员");

  tap(-100);
  EXPECT_FALSE(name->IsFocused());
  // Seven characters are typed against a limit of four. Counting is by character, not byte: two
  // ideographs and two digits stay, though they take eight bytes.
  type("密码12345");
  EXPECT_EQ(secret->GetText(), "密码12");
  EXPECT_EQ(secret_text->GetText(), "****");
  EXPECT_EQ(name->GetText(), "学a员");
  // Six presses for four characters, so the last two act on empty text.
  for (int i = 0; i < 6; ++i) {
    scene.Input().KeyDown(KeyCode::Backspace);
    scene.GetWorld().Step();
    scene.Input().KeyUp(KeyCode::Backspace);
    scene.GetWorld().Step();
  }
  EXPECT_EQ(secret->GetText(), "");
}

// The slider is 200 units wide, so a press on the track x units from its left end asks for x / 200
// of the range.
class SliderTest : public ::testing::Test {
 protected:
  SliderTest() {
    Image& background = scene.AddImage("Slider", {0, 0}, {200, 20});
    slider = &background.Owner().AddComponent<Slider>();
    RectTransform& area = scene.AddRect("Handle Slide Area", {0, 0}, {0, 0}, &background.GetRectTransform());
    // Stretched anchors with a zero size delta make the area match the 200 x 20 background, so
    // handle positions map straight to values.
    area.SetAnchors({0, 0}, {1, 1});
    handle = &scene.AddImage("Handle", {0, 0}, {20, 0}, &area).GetRectTransform();
    slider->SetHandleRect(handle);
    slider->OnValueChanged().AddListener([this](float value) { changes.push_back(value); });
  }
  /// Screen point at x units from the slider's left end.
  static Vector2 Along(float x) { return UiScene::OnScreen({x - 100.0f, 0.0f}); }

  // Takes three frames: press, move, release. With equal points it amounts to a plain press.
  void Drag(const Vector2& from, const Vector2& to) {
    scene.Input().PointerDown(0, from);
    scene.GetWorld().Step();
    scene.Input().PointerMove(0, to);
    scene.GetWorld().Step();
    scene.Input().PointerUp(0, to);
    scene.GetWorld().Step();
  }

  UiScene scene;
  Slider* slider = nullptr;
  RectTransform* handle = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, PressAndDragSetTheValue) {
  scene.Input().PointerDown(0, Along(150));
  scene.GetWorld().Step();
  EXPECT_FLOAT_EQ(slider->Value(), 0.75f);  // a press off the handle jumps there
  // The handle is placed by its anchors, as a fraction of the slide area.
  EXPECT_EQ(handle->AnchorMin().x, 0.75f);
  // Sliders drag at once: no threshold to cross first.
  scene.Input().PointerMove(0, Along(50));
  scene.GetWorld().Step();
  EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
  scene.Input().PointerMove(0, Along(-400));  // past the end
  scene.GetWorld().Step();
  EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
  scene.Input().PointerUp(0, Along(-400));
  scene.GetWorld().Step();
  EXPECT_EQ(changes, (std::vector<float>{0.75f, 0.25f, 0.0f}));
}

TEST_F(SliderTest, GrabbingTheHandleKeepsTheGrabOffset) {
  slider->SetValue(0.25f);  // handle centre at 50 units
  // The 20-unit handle covers 40 to 60, so a press at 55 grabs it 5 units right of its centre.
  // Ending at 95 puts the centre at 90, and 90 / 200 is 0.45; jumping to the finger would give
  // 0.475.
  Drag(Along(55), Along(95));
  EXPECT_FLOAT_EQ(slider->Value(), 0.45f);  // moved by 40 of 200, not to the finger
}

TEST_F(SliderTest, WholeNumbersAndDirection) {
  slider->SetMaxValue(10.0f);
  slider->SetWholeNumbers(true);
  Drag(Along(133), Along(133));
  EXPECT_FLOAT_EQ(slider->Value(), 7.0f);  // 6.65 rounded
  slider->SetDirection(Slider::Direction::RightToLeft);
  // 20 units from the left end is 180 from the right, where this direction starts: 180 / 200 of 10
  // is 9.
  Drag(Along(20), Along(20));
  EXPECT_FLOAT_EQ(slider->Value(), 9.0f);
  slider->SetInteractable(false);
  Drag(Along(180), Along(180));
  EXPECT_FLOAT_EQ(slider->Value(), 9.0f);
}

TEST(ToggleGroupTest, TogglesOfAGroupExcludeEachOther) {
  UiScene scene;
  RectTransform& panel = scene.AddRect("Options", {0, 0}, {600, 100});
  auto& group = panel.Owner().AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    const std::string name = std::string(1, 'T') + char('0' + i);  // "T" + to_string trips a false -Wrestrict
    // Centres at -200, 0 and 200 with width 100 keep the toggles apart, so a tap at the canvas
    // centre hits toggle 1 alone.
    Image& image = scene.AddImage(name, {-200.0f + 200.0f * i, 0}, {100, 100}, &panel);
    Toggle& toggle = image.Owner().AddComponent<Toggle>();
    toggle.SetGroup(&group);
    toggle.OnValueChanged().AddListener(
        [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(&toggle);
  }
  scene.GetWorld().Step();  // the group's start switches its first toggle on
  auto states = [&] { return std::vector<bool>{toggles[0]->IsOn(), toggles[1]->IsOn(), toggles[2]->IsOn()}; };
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));

  const Vector2 second = UiScene::OnScreen({0, 0});
  // Drops the "0+" recorded when the group started.
  changes.clear();
  scene.Tap(0, second);
  EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
  // The group switches the old toggle off inside Set, before the tapped one calls its own
  // listeners, hence "0-" first.
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+"}));
  scene.Tap(0, second);  // the last one on stays on
  EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));

  group.SetAllowSwitchOff(true);
  scene.Tap(0, second);
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
  toggles[2]->SetIsOn(true);
  toggles[0]->SetIsOn(true);
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(group.ActiveToggles(), std::vector<Toggle*>{toggles[0]});
}

// A 200-unit viewport over 600-unit content leaves 400 units to scroll, the divisor behind the
// normalized positions below.
class ScrollRectTest : public ::testing::Test {
 protected:
  ScrollRectTest() {
    Image& viewport = scene.AddImage("Viewport", {0, 0}, {200, 200});
    viewport.Owner().AddComponent<Mask>();
    scroll = &viewport.Owner().AddComponent<ScrollRect>();
    content = &scene.AddRect("Content", {0, 0}, {0, 600}, &viewport.GetRectTransform());
    // With its anchors on the viewport's top edge and its pivot on its own top edge, the content's
    // anchored y equals the distance scrolled down.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1.0f});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->SetMovement(ScrollRect::MovementType::Clamped);
    // Without inertia the content rests where the drag left it, so exact positions can be checked.
    scroll->SetInertia(false);
    Image& row = scene.AddImage("Row", {0, -50}, {200, 100}, content);
    row.GetRectTransform().SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    // Set again because the position now counts from the content's top edge; the row fills the
    // first 100 units.
    row.GetRectTransform().SetAnchoredPosition({0, -50});
    button = &row.Owner().AddComponent<Button>();
    button->OnClick().AddListener([this] { ++clicks; });
  }

  /// Content follows the pointer from where the drag began, 10 px (the threshold) after the press.
  void Drag(float from_y, float to_y) {
    scene.Input().PointerDown(0, UiScene::OnScreen({0, from_y}));
    scene.GetWorld().Step();
    // Step 0 lands on the threshold and starts the drag; the content then travels to_y - begin_y.
    // A drag from 40 to 150 begins at 50 and scrolls 100, and 1 - 100 / 400 is the 0.75 expected
    // below.
    const float begin_y = from_y + (to_y > from_y ? 10.0f : -10.0f);
    for (int step = 0; step <= 4; ++step) {
      scene.Input().PointerMove(0, UiScene::OnScreen({0, begin_y + (to_y - begin_y) * step / 4.0f}));
      scene.GetWorld().Step();
    }
    scene.Input().PointerUp(0, UiScene::OnScreen({0, to_y}));
    scene.GetWorld().Step();
  }

  UiScene scene;
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ScrollRectTest, DraggingScrollsTheContentWithinItsEdges) {
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);  // top shown
  Drag(40, 150);  // starts on the row's button: the drag takes the press from it
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 100.0f);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.75f);
  Drag(-50, 900);  // far past the bottom edge: clamped
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 400.0f);
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0.0f);

  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_NEAR(content->AnchoredPosition().y, 200.0f, 1e-3f);
  // The row is scrolled out of the viewport now; the mask keeps taps off it.
  scene.Tap(0, UiScene::OnScreen({0, 150}));
  EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBack) {
  scroll->SetMovement(ScrollRect::MovementType::Elastic);
  // The drag covers 100 px after the threshold, so an unresisted pull would end at -100.
  Drag(0, -110);  // pull the top edge down, past its limit
  const float overshoot = content->AnchoredPosition().y;
  EXPECT_LT(overshoot, 0.0f);
  EXPECT_GT(overshoot, -100.0f);  // resisted
  // Springing back is spread over frames, so the test steps 50 of them before measuring.
  for (int frame = 0; frame < 50; ++frame) scene.GetWorld().Step();
  EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
}

TEST(UiTemplateTest, CopiesLayOutUnderTheirParentAndStartWithoutListeners) {
  UiScene scene;
  // A detached template, as a panel builder makes one: no hooks run on it.
  SceneObject& panel = SceneObject::CreateTemplate("Panel");
  RectTransform& panel_rect = RectTransform::Ensure(panel);
  panel_rect.SetAnchors({0, 0}, {1, 1});
  // A size delta of -40 on stretched anchors leaves a margin of 20 on each side: 1920 - 40 by 1080
  // - 40 is 1880 x 1040.
  panel_rect.SetSizeDelta({-40, -40});
  SceneObject& close = SceneObject::Create("Close", panel_rect);
  RectTransform& close_rect = RectTransform::Ensure(close);
  close_rect.SetAnchors({1, 1}, {1, 1});
  close_rect.SetSizeDelta({50, 50});
  close_rect.SetAnchoredPosition({-30, -30});
  close.AddComponent<Image>();
  int template_clicks = 0;
  close.AddComponent<Button>().OnClick().AddListener([&] { ++template_clicks; });

  SceneObject& copy = SceneObject::Instantiate(panel, &scene.CanvasRect());
  auto* copy_rect = dynamic_cast<RectTransform*>(&copy.GetTransform());
  ASSERT_NE(copy_rect, nullptr);
  EXPECT_EQ(copy_rect->GetRect().Size(), Vector2(1880, 1040));  // stretched over the canvas
  auto* copy_close = dynamic_cast<RectTransform*>(copy.GetTransform().Find("Close"));
  ASSERT_NE(copy_close, nullptr);
  EXPECT_EQ(copy_close->AnchoredPosition(), Vector2(-30, -30));
  // Corner 2 is the top right. The button's centre is 20 + 30 in from the screen edges and half
  // its size is 25, so the corner lies 25 in, written as 20 + 5.
  const Vector3 corner = copy_close->GetWorldCorners()[2];
  EXPECT_EQ(Vector2(corner.x, corner.y), Vector2(1920 - 20 - 5, 1080 - 20 - 5));

  Button* button = copy_close->Owner().GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  // Copying a UiEvent gives an empty list, so the template's lambda does not come along.
  EXPECT_EQ(button->OnClick().ListenerCount(), 0);
  int copy_clicks = 0;
  button->OnClick().AddListener([&] { ++copy_clicks; });
  scene.Tap(0, {1920 - 20 - 30, 1080 - 20 - 30});
  EXPECT_EQ(copy_clicks, 1);
  EXPECT_EQ(template_clicks, 0);
}

}  // namespace
}  // namespace engine
