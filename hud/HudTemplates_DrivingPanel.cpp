// The driving panel's layout on the 1920 x 1080 reference canvas: steering side on the
// left, pedals, clutch, handbrake and gear levers on the right, status and buttons along
// the top. The control objects carry the names the named input table looks up.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "hud/ActualCombatPanel.h"
#include "hud/CountDownTimerManager.h"
#include "hud/HudTemplates.h"
#include "hud/HudWidgets.h"
#include "hud/SafetyButton.h"
#include "hud/UiArt.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "vehicle/InputMapping.h"
#include "vehicle/controls/GearsControl.h"
#include "vehicle/controls/InputControl.h"
#include "vehicle/controls/KeyboardControls.h"
#include "vehicle/controls/LightHandle.h"
#include "vehicle/controls/PedalControl.h"
#include "vehicle/controls/SliderControl.h"
#include "vehicle/controls/SteerControl.h"
#include "vehicle/controls/ToggleControl.h"
#include "vehicle/controls/UIButton.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// Plain colours for controls that have no picture or whose picture cannot be loaded.
const Color kControl{0.85f, 0.88f, 0.92f, 0.85f};
const Color kHandle{0.25f, 0.6f, 0.95f, 1.0f};
const Color kSlot{0.16f, 0.18f, 0.21f, 1.0f};

/// The panel's pictures, each decoded once however many widgets show it (the gear slots and
/// the small buttons share theirs).
class PanelArt {
 public:
  // Loads a texture at its first request and keeps it under its name. A failed load is kept as
  // null too, so a missing picture is tried once per build and gives null on later requests. The
  // texture is shared, while the sprite is made anew for each call.
  std::shared_ptr<engine::Sprite> Sprite(std::string_view name) {
    auto found = textures_.find(name);
    if (found == textures_.end()) found = textures_.emplace(std::string(name), UiArt::Texture(name)).first;
    return found->second != nullptr ? engine::Sprite::Create(found->second) : nullptr;
  }

  /// As UiArt::Apply.
  void Apply(engine::Image& image, std::string_view name) {
    std::shared_ptr<engine::Sprite> sprite = Sprite(name);
    // Without a picture the image keeps the plain colour it was built with, so the control stays
    // visible and usable.
    if (sprite == nullptr) return;
    image.SetSprite(std::move(sprite));
    // White replaces the plain tint, which would otherwise colour the picture; a gear slot's
    // near-black would make it almost invisible.
    image.SetColor(Color::kWhite);
  }

 private:
  // The transparent comparator lets find take a string_view without building a string first.
  std::map<std::string, std::shared_ptr<engine::Texture2D>, std::less<>> textures_;
};

/// A control component on a new image rectangle, showing picture art when it is given.
template <class T>
T& AddControl(PanelArt& art, RectTransform& parent, const std::string& name, const Vector2& at,
              const Vector2& size, const Color& color = kControl, std::string_view picture = {}) {
  engine::Image& image = HudWidgets::Picture(parent, name, at, size, color);
  if (!picture.empty()) art.Apply(image, picture);
  // The component goes on last, when its object already has the image and rectangle.
  return image.Owner().AddComponent<T>();
}

/// A button on the light button face, its label in dark ink.
UIButton& AddSmallButton(PanelArt& art, RectTransform& parent, const std::string& name, const Vector2& at,
                         const Vector2& size, const std::string& label = {}) {
  UIButton& button = AddControl<UIButton>(art, parent, name, at, size, kControl, "button");
  // The wheel's marks pass no label, because they add a smaller one of their own.
  if (!label.empty()) {
    HudWidgets::Label(engine::RectTransform::Ensure(button.Owner()), "Text", label, {}, size, 30)
        .SetColor(HudWidgets::kButtonInk);
  }
  return button;
}

/// A gear slot: a dark socket with its white letter, which the lever colours when chosen.
UIButton& AddGearSlot(PanelArt& art, RectTransform& parent, const std::string& name, const Vector2& at,
                      const Vector2& size, const std::string& label) {
  UIButton& slot = AddControl<UIButton>(art, parent, name, at, size, kSlot, "slot");
  // The label is added even when its text is empty, as for neutral, so each slot has a Text child.
  HudWidgets::Label(engine::RectTransform::Ensure(slot.Owner()), "Text", label, {}, size, 30);
  return slot;
}

/// A manual H-pattern stick; slots by index from R (0), neutral (1), first (2) upward.
GearsControl& AddManualStick(PanelArt& art, RectTransform& parent, const std::string& name,
                             const std::array<Vector2, 7>& slots) {
  // Both manual sticks and the automatic lever are built at this same place in the power group, so
  // they cover one another when shown together.
  GearsControl& stick = AddControl<GearsControl>(art, parent, name, {620.0f, 110.0f}, {340.0f, 300.0f},
                                                 {0.2f, 0.22f, 0.26f, 0.8f}, "gear_gate");
  RectTransform& rect = engine::RectTransform::Ensure(stick.Owner());
  static constexpr std::array<const char*, 7> kNames{"R", "N", "1", "2", "3", "4", "5"};
  // Names and positions are both seven long and share the index. The buttons must be added in this
  // order, because a slot's place in m_GearButtons is its gear index: R is 0 and fifth gear is 6.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // Neutral is the gate's crossbar, where the knob rests: no letter of its own.
    stick.m_GearButtons.emplace_back(&AddGearSlot(art, rect, std::string("Gear") + kNames[i], slots[i],
                                                  {70.0f, 70.0f}, i == 1 ? "" : kNames[i]));
  }
  // The knob is created after the slots so it draws over them. It starts on slot 1, the neutral
  // place, which agrees with its label and with m_InitValue below.
  engine::Image& handle = HudWidgets::Picture(rect, "Handle", slots[1], {64.0f, 64.0f}, kHandle);
  art.Apply(handle, "gear_knob");
  // The knob covers the slot beneath it, so it must let touches through.
  handle.SetRaycastTarget(false);
  HudWidgets::Label(handle.GetRectTransform(), "Label", "空", {}, {60.0f, 60.0f}, 30);
  stick.m_GearHandle = &handle.GetRectTransform();
  stick.m_AutoGear = false;
  stick.m_InitValue = GearsControl::kManualNeutral;
  return stick;
}

GearsControl& AddAutomaticLever(PanelArt& art, RectTransform& parent) {
  GearsControl& lever =
      AddControl<GearsControl>(art, parent, InputMapping::AGearKey, {620.0f, 110.0f}, {160.0f, 360.0f},
                               {0.2f, 0.22f, 0.26f, 0.8f}, "gear_gate_auto");
  RectTransform& rect = engine::RectTransform::Ensure(lever.Owner());
  static constexpr std::array<const char*, 4> kLetters{"P", "R", "N", "D"};
  for (std::size_t i = 0; i < kLetters.size(); ++i) {
    // From the top, P, R, N and D lie at 135, 45, -45 and -135. With slots 60 high, 30 units stay
    // free between neighbours.
    const Vector2 at{0.0f, 135.0f - 90.0f * static_cast<float>(i)};
    lever.m_GearButtons.emplace_back(
        &AddGearSlot(art, rect, std::string("Gear") + kLetters[i], at, {120.0f, 60.0f}, kLetters[i]));
  }
  // The bar starts under N: 135 - 180 is that slot's centre at -45, and 31 lower gives -76. Being
  // 16 high, it covers -84 to -68, along the slot's lower edge at -75 and clear of the letter's
  // middle.
  engine::Image& handle =
      HudWidgets::Picture(rect, "Handle", {0.0f, 135.0f - 180.0f - 31.0f}, {120.0f, 16.0f}, kHandle);
  handle.SetRaycastTarget(false);
  lever.m_GearHandle = &handle.GetRectTransform();
  lever.m_AutoGear = true;
  return lever;
}

SliderControl& AddClutch(PanelArt& art, RectTransform& parent) {
  // The handle travels 100..266 units above the track's bottom edge; the pedals' automatic
  // motion runs between the same two heights, so it presses and releases fully.
  SliderControl& clutch = AddControl<SliderControl>(art, parent, InputMapping::ClutchKey, {260.0f, -250.0f},
                                                    {130.0f, 380.0f}, {0.2f, 0.22f, 0.26f, 0.8f}, "track");
  RectTransform& track = engine::RectTransform::Ensure(clutch.Owner());
  engine::Image& pad = HudWidgets::Picture(track, "Handle", {0.0f, 266.0f}, {120.0f, 70.0f}, kHandle);
  art.Apply(pad, "pedal_clutch");
  RectTransform& handle = pad.GetRectTransform();
  // Anchored to the middle of the track's bottom edge, so the handle's y is its height above that
  // edge, the measure the travel limits use.
  handle.SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  // Set again because the anchors change what the position is measured from. In a track 380 high,
  // 266 above the bottom is 76 above the middle, where the same number would have meant 266 above
  // the middle before.
  handle.SetAnchoredPosition({0.0f, 266.0f});
  clutch.m_SliderBar = &track;
  clutch.m_SliderHandle = &handle;
  clutch.m_MinHeight = SliderControl::kReleaseLimit;
  clutch.m_MaxHeight = SliderControl::kPressLimit;
  return clutch;
}

PedalControl& AddPedal(PanelArt& art, RectTransform& parent, const char* name, const Vector2& at,
                       const Vector2& size, std::string_view picture) {
  // Pressed, the pedal shrinks toward its lower edge.
  PedalControl& pedal = AddControl<PedalControl>(art, parent, name, at, size, kControl, picture);
  // Losing 20 in height while the centre drops by 10 keeps the lower edge still. The brake is 260
  // high at -330, so its edges are -200 and -460; pressed, it is 240 high at -340, with edges -220
  // and -460. The two numbers must change together.
  pedal.m_PositionY = at.y - 10.0f;
  pedal.m_ShrinkSize = size.y - 20.0f;
  return pedal;
}

SteerControl& AddSteeringWheel(PanelArt& art, RectTransform& parent) {
  const Vector2 centre{-620.0f, -230.0f};
  SteerControl& wheel = AddControl<SteerControl>(art, parent, InputMapping::SteerKey, centre,
                                                 {380.0f, 380.0f}, kControl, "wheel");
  // The normal picture is the face AddSmallButton gives the marks, so a mark returning to normal
  // looks as it was built. Either sprite is null when its picture is missing.
  wheel.m_NormalSprite = art.Sprite("button");
  wheel.m_HoverSprite = art.Sprite("button_on");
  // The scale plate lies on an arc above the wheel, -540 on the left to 540 on the right,
  // narrow enough to keep clear of the indicator buttons beside it.
  const Vector2 mark_size{60.0f, 40.0f};
  // The x offsets run -225, -150, -75, 0, 75, 150, 225 and the y offsets 195, 220, 235, 235, 235,
  // 220, 195, which bends the row into an arc. The last mark ends at -620 + 225 + 30 = -365, just
  // where the reset button of the light stalk begins, so the row has no room to widen on that
  // side.
  for (std::size_t i = 0; i < SteerControl::kMarks.size(); ++i) {
    const float x = -225.0f + 75.0f * static_cast<float>(i);
    const float y = 235.0f - (i == 0 || i == 6 ? 40.0f : i == 1 || i == 5 ? 15.0f : 0.0f);
    // The marks are children of the group, not of the wheel, so they do not follow the wheel's
    // rectangle. That is why the wheel's centre is added to each offset.
    UIButton& mark =
        AddSmallButton(art, parent, "Mark" + std::to_string(i), {centre.x + x, centre.y + y}, mark_size);
    // The cast drops the decimals std::to_string gives a floating value, so the mark reads -540
    // and not -540.000000.
    HudWidgets::Label(engine::RectTransform::Ensure(mark.Owner()), "Text",
                      std::to_string(static_cast<int>(SteerControl::kMarks[i])), {}, mark_size, 22)
        .SetColor(HudWidgets::kButtonInk);
    // Added in the order of kMarks, so a button's index is also the index of its angle.
    wheel.m_SteerButtons.emplace_back(&mark);
  }
  return wheel;
}

LightHandle& AddLightStalk(PanelArt& art, RectTransform& parent) {
  RectTransform& stalk =
      HudWidgets::Picture(parent, "LightHandle", {-320.0f, 60.0f}, {60.0f, 160.0f}, kControl)
          .GetRectTransform();
  // The stalk is a picture only; the three buttons around it take the touches.
  stalk.Owner().GetComponent<engine::Image>()->SetRaycastTarget(false);
  art.Apply(*stalk.Owner().GetComponent<engine::Image>(), "stalk");
  LightHandle& handle = stalk.Owner().AddComponent<LightHandle>();
  handle.m_LeftLightBtn =
      &AddSmallButton(art, parent, InputMapping::TurnLeftKey, {-430.0f, 60.0f}, {90.0f, 90.0f}, "←");
  handle.m_RightLightBtn =
      &AddSmallButton(art, parent, InputMapping::TurnRightKey, {-210.0f, 60.0f}, {90.0f, 90.0f}, "→");
  handle.m_ResetLightBtn = &AddSmallButton(art, parent, "TurnReset", {-320.0f, -60.0f}, {90.0f, 70.0f}, "关");
  // Each tuple gives a field's address, an object name, an x and a picture. The x values repeat
  // those of the two turn buttons, so each arrow stands above its button: its lower edge is at 125
  // and the button's upper edge at 105.
  for (auto [field, name, x, picture] : {std::tuple{&handle.lightL, "LightL", -430.0f, "arrow_left"},
                                         std::tuple{&handle.lightR, "LightR", -210.0f, "arrow_right"}}) {
    engine::Image& arrow =
        HudWidgets::Picture(parent, name, {x, 150.0f}, {70.0f, 50.0f}, {0.2f, 0.9f, 0.3f, 1.0f});
    art.Apply(arrow, picture);
    arrow.SetRaycastTarget(false);
    // A canvas group of its own lets each arrow's alpha be changed apart from the other's.
    arrow.Owner().AddComponent<engine::CanvasGroup>();
    *field = &arrow;
  }
  return handle;
}

SafetyButton& AddBeltButton(PanelArt& art, RectTransform& root, ActualCombatPanel& panel) {
  const Vector2 home{-860.0f, 440.0f};
  // This rectangle and the next have no image; they only mark the two ends of the belt button's
  // way. The button is built at home with the same size as both.
  RectTransform& target = HudWidgets::Rect(root, "SafetyTarget", {0.0f, 150.0f}, {110.0f, 110.0f});
  RectTransform& old = HudWidgets::Rect(root, "SafetyHome", home, {110.0f, 110.0f});
  InputControl& control = AddControl<InputControl>(art, root, InputMapping::SafetyBeltKey, home,
                                                   {110.0f, 110.0f}, {0.95f, 0.75f, 0.2f, 1.0f}, "belt");
  RectTransform& button = engine::RectTransform::Ensure(control.Owner());
  engine::Image& glow = HudWidgets::Picture(button, "Glow", {}, {140.0f, 140.0f}, {1.0f, 0.9f, 0.4f, 1.0f});
  art.Apply(glow, "glow");
  // The glow is 140 wide around a button of 110, so as a touch target it would enlarge the button.
  glow.SetRaycastTarget(false);
  auto& group = glow.Owner().AddComponent<engine::CanvasGroup>();
  // The glow stays active but unseen until its group's alpha is raised.
  group.SetAlpha(0.0f);
  SafetyButton& belt = control.Owner().AddComponent<SafetyButton>();
  belt.target = &target;
  belt.old = &old;
  belt.group1 = &group;
  // The frame stands above the belt's target: its lower edge is at 235 and the target's upper edge
  // at 205.
  panel.s1 = &HudWidgets::Rect(root, "Frame1", {0.0f, 290.0f}, {360.0f, 110.0f});
  return belt;
}

}  // namespace

// Creates the widgets in drawing order, so a later one covers an earlier one where they overlap,
// and stores those the panel works with in its fields. Moving a block can therefore change both
// what is drawn on top and what a later block can refer to.
void HudTemplates::BuildDrivingPanel(engine::SceneObject& root) {
  RectTransform& rect = HudWidgets::Stretch(RectTransform::Ensure(root));
  // The picture cache lasts for one build; a further build starts with an empty one.
  PanelArt art;
  // The panel first: it wakes before the input table and hands it this copy's groups.
  ActualCombatPanel& panel = root.AddComponent<ActualCombatPanel>();

  // Both layers are stretched over the panel, so positions inside them are measured from the
  // screen's middle just as on the root. Each layer lets its whole side be handled as one group.
  RectTransform& direction = HudWidgets::Stretch(HudWidgets::Rect(rect, "Direction", {}, {}));
  RectTransform& power = HudWidgets::Stretch(HudWidgets::Rect(rect, "Power", {}, {}));
  panel.directionGroup = &direction;
  panel.powerGroup = &power;

  // The horn first: the wheel's -540 mark overlaps its corner and draws over it.
  AddControl<InputControl>(art, direction, InputMapping::HornKey, {-880.0f, -60.0f}, {100.0f, 100.0f},
                           kControl, "horn");
  panel.steerControl = &AddSteeringWheel(art, direction);
  panel.lightHandle = &AddLightStalk(art, direction);

  panel.clutch = &AddClutch(art, power);
  panel.brake =
      &AddPedal(art, power, InputMapping::BrakeKey, {560.0f, -330.0f}, {170.0f, 260.0f}, "pedal_brake");
  // The throttle has no panel field; it is found by its object name, so the name passed here must
  // stay the input key.
  AddPedal(art, power, InputMapping::ThrottleKey, {790.0f, -310.0f}, {140.0f, 300.0f}, "pedal_throttle");
  panel.handbrake =
      &AddControl<ToggleControl>(art, power, InputMapping::HandbrakeKey, {400.0f, 0.0f}, {120.0f, 170.0f});
  // Pulled or released, the lever shows which; it starts pulled.
  panel.handbrake->m_OnSprite = art.Sprite("handbrake_on");
  panel.handbrake->m_OffSprite = art.Sprite("handbrake_off");
  // The toggle was built without a picture, so its first one is set here by hand. If it is
  // missing, the lever keeps the plain control colour.
  if (panel.handbrake->m_OnSprite != nullptr) {
    engine::Image& lever = *panel.handbrake->Owner().GetComponent<engine::Image>();
    lever.SetSprite(panel.handbrake->m_OnSprite);
    lever.SetColor(Color::kWhite);
  }
  // In index order R is at the lower right, neutral in the middle, first and second in the left
  // column, third and fourth in the middle column and fifth at the upper right.
  panel.MTx = &AddManualStick(art, power, InputMapping::MGearxKey,
                              {Vector2{110.0f, -100.0f},
                               {0.0f, 0.0f},
                               {-110.0f, 100.0f},
                               {-110.0f, -100.0f},
                               {0.0f, 100.0f},
                               {0.0f, -100.0f},
                               {110.0f, 100.0f}});
  panel.MTw = &AddManualStick(art, power, InputMapping::MGearwKey,
                              {Vector2{-110.0f, 100.0f},
                               {0.0f, 0.0f},
                               {-110.0f, -100.0f},
                               {110.0f, 100.0f},
                               {0.0f, 100.0f},
                               {0.0f, -100.0f},
                               {110.0f, -100.0f}});
  panel.AT = &AddAutomaticLever(art, power);

  panel.safetyButton = &AddBeltButton(art, rect, panel);
  InputControl& key = AddControl<InputControl>(art, rect, InputMapping::StartEngineKey, {-60.0f, -430.0f},
                                               {130.0f, 130.0f}, {0.8f, 0.25f, 0.2f, 1.0f}, "key");
  panel.engineTran0 = &engine::RectTransform::Ensure(key.Owner());
  // The picture stands just above the key, whose upper edge is at -365, and is built hidden.
  panel.engineOff =
      &HudWidgets::Picture(rect, "EngineOn", {-60.0f, -320.0f}, {60.0f, 60.0f}, {0.2f, 0.9f, 0.3f, 1.0f});
  art.Apply(*panel.engineOff, "engine_on");
  panel.engineOff->SetRaycastTarget(false);
  panel.engineOff->Owner().SetActive(false);

  engine::Image& warning =
      HudWidgets::Picture(rect, "WarningHint", {0.0f, 330.0f}, {420.0f, 60.0f}, {0.9f, 0.2f, 0.2f, 0.9f});
  art.Apply(warning, "warning_handbrake");
  warning.SetRaycastTarget(false);
  warning.Owner().SetActive(false);
  panel.warningHint = &warning.Owner();

  RectTransform& score_group = HudWidgets::Rect(rect, "ScoreGroup", {780.0f, 490.0f}, {300.0f, 60.0f});
  // A full score is shown until the first update replaces the text.
  panel.dynamicScore =
      &HudWidgets::Label(score_group, "DynamicScore", std::string(ActualCombatPanel::kScorePrefix) + "100",
                         {}, {300.0f, 60.0f}, 34);
  // An empty rectangle 150 above the score group. The canvas ends at 540 and this begins at 610,
  // so whatever is moved here is wholly out of view.
  panel.dynamicScoreConceal = &HudWidgets::Rect(rect, "ScoreConceal", {780.0f, 640.0f}, {300.0f, 60.0f});
  panel.schoolName = &HudWidgets::Label(rect, "SchoolName", "", {-640.0f, 500.0f}, {500.0f, 50.0f});
  engine::Text& count_down = HudWidgets::Label(rect, "CountDown", "", {0.0f, 500.0f}, {300.0f, 50.0f}, 32);
  // The timer lives on its own label's object, so hiding one hides the other.
  auto& timer = count_down.Owner().AddComponent<CountDownTimerManager>();
  timer.m_TimerText = &count_down;
  panel.timeNed = &timer;

  // This button and the two below it are 70 high and 90 apart, leaving gaps of 20 down the right
  // edge.
  panel.PauseButton = &HudWidgets::PushButton(rect, "PauseButton", {880.0f, 390.0f}, {110.0f, 70.0f}, "暂停");
  panel.CameraModeButton =
      &HudWidgets::PushButton(rect, "CameraModeButton", {880.0f, 300.0f}, {110.0f, 70.0f}, "视角");
  panel.VideoButton = &HudWidgets::PushButton(rect, "VideoButton", {880.0f, 210.0f}, {110.0f, 70.0f}, "视频");

  for (auto [field, name, x] :
       {std::tuple{&panel.mirrorL, "MirrorL", -560.0f}, std::tuple{&panel.mirrorR, "MirrorR", 560.0f}}) {
    RectTransform& mirror = HudWidgets::Rect(rect, name, {x, 390.0f}, {320.0f, 140.0f});
    auto& view = mirror.Owner().AddComponent<engine::RawImage>();
    view.SetRaycastTarget(false);
    // Clear until the car's mirror camera gives its picture.
    view.SetColor(Color{1.0f, 1.0f, 1.0f, 0.0f});
    *field = &mirror.Owner();
  }
  RectTransform& top_view = HudWidgets::Rect(rect, "GodLook", {0.0f, 200.0f}, {420.0f, 250.0f});
  // The picture takes no touches, so it does not block the controls when it is shown.
  top_view.Owner().AddComponent<engine::RawImage>().SetRaycastTarget(false);
  top_view.Owner().SetActive(false);
  panel.godLook = &top_view.Owner();
  // The sessions' look views draw into it; one and a half times the view's size.
  panel.godLookRT = std::make_shared<engine::RenderTexture>(630, 375);

  // Text-box frames of the tutorial hooks, beside the controls they explain.
  panel.s2 = &HudWidgets::Rect(rect, "Frame2", {-60.0f, -260.0f}, {360.0f, 110.0f});
  // Frames 3, 4 and 6 stand above their controls: their lower edges at 275, 105 and -175 clear the
  // manual sticks' top at 260, the handbrake's at 85 and the brake's at -200.
  panel.s3 = &HudWidgets::Rect(rect, "Frame3", {620.0f, 330.0f}, {360.0f, 110.0f});
  panel.s4 = &HudWidgets::Rect(rect, "Frame4", {400.0f, 160.0f}, {360.0f, 110.0f});
  // Same centre and size as the clutch track, so this frame covers it exactly and must follow when
  // the track is moved.
  panel.s5 = &HudWidgets::Rect(rect, "Frame5", {260.0f, -250.0f}, {130.0f, 380.0f});
  panel.S6 = &HudWidgets::Rect(rect, "Frame6", {560.0f, -120.0f}, {360.0f, 110.0f});
  // Likewise the centre and size of the steering wheel.
  panel.S7 = &HudWidgets::Rect(rect, "Frame7", {-620.0f, -230.0f}, {380.0f, 380.0f});

  // Added once the controls exist, because the input table finds them by object name.
  root.AddComponent<InputMapping>();
  root.AddComponent<KeyboardControls>();
}
