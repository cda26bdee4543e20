/*
 * Builds the light-exam panel's object tree in code and registers that builder as a template.
 * Build stretches the root, attaches the panel component and then adds the children; the lamp
 * views hang under the road picture, and the fog knob is restyled once the buttons exist. The
 * stalk and the hint line's parts are handed over as references, while the buttons and lamp views
 * are only given names. The lamp views, introduction, state picture and countdown start inactive,
 * so running code has to show them.
 */
#include "subject3/LightGroupPanelTemplate.h"

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "hud/HudWidgets.h"
#include "hud/UiArt.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "subject3/LightGroupPanel.h"
#include "subject3/LightHint.h"
#include "vehicle/controls/KeyboardControls.h"

namespace {

using engine::RectTransform;
using engine::Vector2;

const engine::Color kShade{0.0f, 0.0f, 0.0f, 0.85f};
// Opaque: the exam covers the menus it was opened from, whose cards would show between its
// controls.
const engine::Color kBackdrop{0.04f, 0.04f, 0.06f, 1.0f};
// The 0.6 alpha lets the road picture show through a lamp view laid over it.
const engine::Color kLamp{1.0f, 0.95f, 0.6f, 0.6f};

/// The fog button is also the light knob that turns: a round knob, its label under it and
/// not turning with it.
void DressFogKnob(RectTransform& panel) {
  // dynamic_cast of a null pointer gives null, so one check covers both a missing child and one of
  // another type. When the knob art cannot be applied, the function returns early and the control
  // stays an ordinary labelled button.
  auto* knob = dynamic_cast<RectTransform*>(panel.Find("PointerFog"));
  if (knob == nullptr || !UiArt::Apply(*knob->Owner().GetComponent<engine::Image>(), "knob")) return;
  knob->SetSizeDelta({100.0f, 100.0f});
  // The knob moves before the label is placed, because the label's position is taken from it: a
  // button at y -420 goes to -405, which puts the label at -475.
  knob->SetAnchoredPosition(knob->AnchoredPosition() + Vector2{0.0f, 15.0f});
  if (auto* label = dynamic_cast<RectTransform*>(knob->Find("Text"))) {
    // Once under the panel, the label no longer follows the knob, so its position, size and colour
    // are all set again here.
    label->SetParent(&panel, false);
    label->Owner().SetName("PointerFogText");
    label->SetAnchoredPosition(knob->AnchoredPosition() + Vector2{0.0f, -70.0f});
    label->SetSizeDelta({110.0f, 36.0f});
    label->Owner().GetComponent<engine::Text>()->SetColor(engine::Color::kWhite);
  }
}

}  // namespace

std::string LightGroupPanelTemplate::Key() {
  // Composed from the manager's folder constant and the panel's type name, so the key follows a
  // change to either.
  return std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<LightGroupPanel>();
}

void LightGroupPanelTemplate::Register() {
  engine::Templates::Register(Key(), Build);
}

void LightGroupPanelTemplate::Build(engine::SceneObject& root) {
  RectTransform& rect = HudWidgets::Stretch(RectTransform::Ensure(root));
  root.AddComponent<engine::Image>().SetColor(kBackdrop);
  auto& panel = root.AddComponent<LightGroupPanel>();

  // The lamp views below are children of this picture, so their positions are offsets within it
  // and they move with it.
  RectTransform& road =
      HudWidgets::Picture(rect, "LightingView", {0.0f, 140.0f}, {1280.0f, 640.0f}).GetRectTransform();
  const struct {
    const char* name;
    Vector2 at;
    Vector2 size;
  } views[] = {
      {"ViewTurnL", {-560.0f, 260.0f}, {80.0f, 80.0f}}, {"ViewTurnR", {560.0f, 260.0f}, {80.0f, 80.0f}},
      {"ViewRange", {0.0f, -200.0f}, {900.0f, 120.0f}}, {"ViewDistant", {0.0f, 80.0f}, {1100.0f, 400.0f}},
      {"ViewNear", {0.0f, -80.0f}, {1000.0f, 260.0f}},  {"ViewFog0", {-400.0f, -240.0f}, {240.0f, 120.0f}},
      {"ViewFog1", {400.0f, -240.0f}, {240.0f, 120.0f}}};
  for (const auto& view : views) {
    engine::Image& image = HudWidgets::Picture(road, view.name, view.at, view.size, kLamp);
    image.Owner().SetActive(false);
  }
  engine::Image& stalk =
      HudWidgets::Picture(rect, "Rocking", {620.0f, -300.0f}, {220.0f, 60.0f}, engine::Color::kGray);
  // At rest, pushed to high beam, pulled to flash.
  panel.rockingD = UiArt::Sprite("rocking_rest");
  // The three sprites are stored on the panel for later stalk positions; only the rest art is
  // applied now. Without it the stalk stays a plain gray bar.
  panel.rockingL = UiArt::Sprite("rocking_high");
  panel.rockingH = UiArt::Sprite("rocking_flash");
  if (panel.rockingD != nullptr) UiArt::Apply(stalk, "rocking_rest");
  panel.rocking = engine::Ref<engine::Image>(&stalk);

  const struct {
    const char* name;
    const char* label;
    Vector2 at;
  } buttons[] = {{"OffLighting", "OFF", {-840.0f, -300.0f}}, {"Range", "示宽", {-720.0f, -300.0f}},
                 {"Near", "近光", {-600.0f, -300.0f}},       {"Distant", "远光", {800.0f, -220.0f}},
                 {"PointerFog", "雾灯", {-720.0f, -420.0f}}, {"Swap", "闪灯", {800.0f, -380.0f}},
                 {"ResNear", "复位", {800.0f, -300.0f}},     {"LightWarn", "双闪", {0.0f, -440.0f}},
                 {"LightRight", "右转", {380.0f, -300.0f}},  {"LightLeft", "左转", {140.0f, -300.0f}},
                 {"LightRes", "回位", {260.0f, -300.0f}},    {"StartButton", "开始", {0.0f, 0.0f}},
                 {"Back", "返回", {-840.0f, 480.0f}},        {"Termination", "结束", {840.0f, 480.0f}},
                 {"Return", "菜单", {-720.0f, 480.0f}}};
  // Every control gets the same size, so a new row needs only a name, a label and a position. This
  // loop must run before DressFogKnob, which finds its button by name.
  for (const auto& button : buttons)
    HudWidgets::PushButton(rect, button.name, button.at, {110.0f, 70.0f}, button.label);
  DressFogKnob(rect);

  engine::Image& intro = HudWidgets::Picture(rect, "BeginIntroduce", {0.0f, 0.0f}, {900.0f, 300.0f}, kShade);
  HudWidgets::Label(intro.GetRectTransform(), "IntroText", "灯光考试即将开始，请根据语音指令操作灯光", {},
                    {860.0f, 120.0f});
  intro.Owner().SetActive(false);

  RectTransform& hint_rect = HudWidgets::Rect(rect, "LightHint", {0.0f, 420.0f}, {1200.0f, 90.0f});
  auto& hint = hint_rect.Owner().AddComponent<LightHint>();
  hint.hintTxt = engine::Ref<engine::Text>(
      &HudWidgets::Label(hint_rect, "HintText", "", {0.0f, 0.0f}, {1000.0f, 80.0f}));
  engine::Image& state = HudWidgets::Picture(hint_rect, "StateView", {-560.0f, 0.0f}, {64.0f, 64.0f});
  state.Owner().SetActive(false);
  hint.stateView = engine::Ref<engine::Image>(&state);
  engine::Image& box = HudWidgets::Picture(hint_rect, "Countdown", {560.0f, 0.0f}, {90.0f, 80.0f}, kShade);
  hint.countdownText = engine::Ref<engine::Text>(
      &HudWidgets::Label(box.GetRectTransform(), "CountdownText", "", {}, {90.0f, 80.0f}));
  // The reference is to the box's object, not the text. The number is a child of the box, so
  // switching the box hides both together.
  hint.countdown = engine::Ref<engine::SceneObject>(&box.Owner());
  box.Owner().SetActive(false);
  // The lamp and indicator keys press this panel's controls.
  root.AddComponent<KeyboardControls>();
}
