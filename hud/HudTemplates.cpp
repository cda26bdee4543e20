/*
 * Builds the in-session panels and their rows in code and registers each builder under its
 * template key. A builder receives a root object, gives it a rectangle, adds the panel or row
 * component and stores the widgets it creates in that component's reference fields. Panels stretch
 * over the whole screen, while rows have a fixed size that the lists use to place them. Texts that
 * depend on a session start empty, and pages or hints that appear later are built inactive.
 */
#include "hud/HudTemplates.h"

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "hud/AccountsPanel.h"
#include "hud/ActualCombatPanel.h"
#include "hud/Element.h"
#include "hud/ErrorScoreInfo.h"
#include "hud/ExamView.h"
#include "hud/HintAnimation.h"
#include "hud/HudWidgets.h"
#include "hud/MessageNotify.h"
#include "hud/PopupPanel.h"
#include "hud/ResultView.h"
#include "hud/ScrollMessage.h"
#include "hud/SettlementPanel.h"
#include "hud/StudyHelpPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

// Black at 60 percent, which dims what lies behind a panel.
const Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
const Color kWindow{0.12f, 0.14f, 0.18f, 0.95f};
// Zero alpha, for images that must exist without being seen.
const Color kClear{1.0f, 1.0f, 1.0f, 0.0f};

RectTransform& FullScreen(engine::SceneObject& root) {
  return HudWidgets::Stretch(RectTransform::Ensure(root));
}

}  // namespace

std::string HudTemplates::Key(const std::string& name) {
  return std::string(UIPanelManager::kTemplateFolder) + "/" + name;
}

void HudTemplates::Register() {
  using ManagerTools::TypeFullName;
  engine::Templates::Register(Key(TypeFullName<ActualCombatPanel>()), BuildDrivingPanel);
  engine::Templates::Register(Key(TypeFullName<PopupPanel>()), BuildPopupPanel);
  engine::Templates::Register(Key(TypeFullName<SettlementPanel>()), BuildSettlementPanel);
  engine::Templates::Register(Key(TypeFullName<StudyHelpPanel>()), BuildStudyHelpPanel);
  // The next two rows are keyed by the constant their view loads them with, not by type name.
  // ExamView::Show asks for kRowTemplate in the template folder, so changing the key on one side
  // alone leaves the list without rows.
  engine::Templates::Register(Key(AccountsPanel::kRowTemplate), BuildErrorScoreInfo);
  engine::Templates::Register(Key(ExamView::kRowTemplate), BuildElement);
  engine::Templates::Register(Key(TypeFullName<ResultView>()), BuildResultView);
  engine::Templates::Register(Key(TypeFullName<ScrollMessage>()), BuildScrollMessage);
  engine::Templates::Register(Key(TypeFullName<MessageNotify>()), BuildMessageNotify);
}

void HudTemplates::BuildPopupPanel(engine::SceneObject& root) {
  RectTransform& rect = FullScreen(root);
  root.AddComponent<engine::Image>().SetColor(kShade);
  auto& panel = root.AddComponent<PopupPanel>();
  // The group sits on the root, so it takes in the shade, the window and the buttons together.
  panel.BG = &root.AddComponent<engine::CanvasGroup>();
  panel.canvas = &rect;
  RectTransform& window =
      HudWidgets::Picture(rect, "Window", {0.0f, 0.0f}, {640.0f, 420.0f}, kWindow).GetRectTransform();
  // The three buttons are 90 high and 110 apart, which leaves gaps of 20. The outer edges lie 155
  // from the middle, inside the window's half height of 210.
  panel.repeat =
      &HudWidgets::PushButton(window, "Repeat", {0.0f, 110.0f}, {360.0f, 90.0f}, PopupPanel::kRestartLabel);
  panel.quit = &HudWidgets::PushButton(window, "Quit", {0.0f, 0.0f}, {360.0f, 90.0f}, "返回菜单");
  panel.cancel = &HudWidgets::PushButton(window, "Cancel", {0.0f, -110.0f}, {360.0f, 90.0f}, "关闭");
}

void HudTemplates::BuildSettlementPanel(engine::SceneObject& root) {
  RectTransform& rect = FullScreen(root);
  root.AddComponent<engine::Image>().SetColor(kShade);
  auto& panel = root.AddComponent<SettlementPanel>();

  RectTransform& single =
      HudWidgets::Picture(rect, "SettlemenSingle", {}, {900.0f, 760.0f}, kWindow).GetRectTransform();
  // Both pages share the panel and start inactive, so neither shows until one is chosen. The
  // references are still filled in below while the page is hidden.
  single.Owner().SetActive(false);
  auto& accounts = single.Owner().AddComponent<AccountsPanel>();
  accounts.subjectName = &HudWidgets::Label(single, "SubjectName", "", {0.0f, 330.0f}, {800.0f, 60.0f}, 36);
  // Views of nine and ten rows and a half: the cut row shows that the list scrolls.
  accounts.content = &HudWidgets::ScrollList(single, "Rows", {0.0f, 33.0f}, {800.0f, 494.0f});
  accounts.res = &HudWidgets::PushButton(single, "Res", {-200.0f, -320.0f}, {300.0f, 80.0f}, "再来一次");
  accounts.quit = &HudWidgets::PushButton(single, "Quit", {200.0f, -320.0f}, {300.0f, 80.0f}, "返回菜单");
  panel.SettlemenSingle = &single.Owner();
  panel.ac = &accounts;

  RectTransform& group =
      HudWidgets::Picture(rect, "SettlemenGroup", {}, {1400.0f, 860.0f}, kWindow).GetRectTransform();
  group.Owner().SetActive(false);
  auto& exam = group.Owner().AddComponent<ExamView>();
  exam.titleText = &HudWidgets::Label(group, "TitleText", "", {0.0f, 380.0f}, {800.0f, 60.0f}, 40);
  exam.scoreText = &HudWidgets::Label(group, "ScoreText", "", {500.0f, 380.0f}, {200.0f, 60.0f}, 40);
  exam.userName = &HudWidgets::Label(group, "UserName", "", {-500.0f, 300.0f}, {300.0f, 50.0f});
  exam.schoolName = &HudWidgets::Label(group, "SchoolName", "", {-150.0f, 300.0f}, {400.0f, 50.0f});
  exam.viewport = &HudWidgets::Label(group, "Viewport", "", {-330.0f, -20.0f}, {640.0f, 560.0f}, 24);
  // The error document is a block of text in a box 560 high, so it starts at the upper left corner
  // and a short one does not float in the middle.
  exam.viewport->SetAlignment(engine::TextAnchor::UpperLeft);
  // Rows are 52 high, so 546 shows 10.5 of them, as 494 shows 9.5 in the single page. The centre
  // at -13 puts the list's top at 260, level with the document's top at -20 + 280. A new row
  // height needs both list heights worked out again.
  exam.content = &HudWidgets::ScrollList(group, "Rows", {350.0f, -13.0f}, {560.0f, 546.0f});
  exam.res = &HudWidgets::PushButton(group, "Res", {-200.0f, -370.0f}, {300.0f, 80.0f}, "再来一次");
  exam.quit = &HudWidgets::PushButton(group, "Quit", {200.0f, -370.0f}, {300.0f, 80.0f}, "返回菜单");
  // This is the whole panel's rectangle, not the 1400 by 860 window that holds the view.
  exam.canvas = &rect;
  panel.settlemenGroup = &group.Owner();
  panel.ex = &exam;
}

void HudTemplates::BuildErrorScoreInfo(engine::SceneObject& root) {
  RectTransform& rect = RectTransform::Ensure(root);
  // The width equals that of the single page's list. Inside it the mistake covers -400 to 200 and
  // the points 240 to 400, leaving 40 between them.
  rect.SetSizeDelta({800.0f, 52.0f});
  auto& row = root.AddComponent<ErrorScoreInfo>();
  row.info = &HudWidgets::Label(rect, "Info", "", {-100.0f, 0.0f}, {600.0f, 52.0f}, 26);
  row.info->SetAlignment(engine::TextAnchor::MiddleLeft);
  row.score = &HudWidgets::Label(rect, "Score", "", {320.0f, 0.0f}, {160.0f, 52.0f}, 26);
}

void HudTemplates::BuildElement(engine::SceneObject& root) {
  RectTransform& rect = RectTransform::Ensure(root);
  // As wide as the list in the group page. The name ends at 150 and the mark begins at 210, so a
  // long name has 60 units before it reaches the mark.
  rect.SetSizeDelta({560.0f, 52.0f});
  auto& row = root.AddComponent<Element>();
  row.elName = &HudWidgets::Label(rect, "ElName", "", {-60.0f, 0.0f}, {420.0f, 52.0f}, 26);
  row.correct =
      &HudWidgets::Picture(rect, "Correct", {230.0f, 0.0f}, {40.0f, 40.0f}, {0.2f, 0.8f, 0.3f, 1.0f});
  // The cross lies exactly on the tick's place, because a row shows one or the other.
  row.error = &HudWidgets::Picture(rect, "Error", {230.0f, 0.0f}, {40.0f, 40.0f}, {0.9f, 0.2f, 0.2f, 1.0f});
  row.correct->SetRaycastTarget(false);
  row.error->SetRaycastTarget(false);
}

void HudTemplates::BuildResultView(engine::SceneObject& root) {
  RectTransform& rect = RectTransform::Ensure(root);
  // The columns cover -500 to -160, -140 to -20, -10 to 150 and 160 to 300, and the button 340 to
  // 480. None overlap, so widening one means moving its neighbours.
  rect.SetSizeDelta({1000.0f, 60.0f});
  auto& row = root.AddComponent<ResultView>();
  row.date = &HudWidgets::Label(rect, "Date", "", {-330.0f, 0.0f}, {340.0f, 60.0f}, 24);
  row.score = &HudWidgets::Label(rect, "Score", "", {-80.0f, 0.0f}, {120.0f, 60.0f}, 24);
  row.when = &HudWidgets::Label(rect, "When", "", {70.0f, 0.0f}, {160.0f, 60.0f}, 24);
  row.isPass = &HudWidgets::Label(rect, "IsPass", "", {230.0f, 0.0f}, {140.0f, 60.0f}, 24);
  row.dec = &HudWidgets::PushButton(rect, "Dec", {410.0f, 0.0f}, {140.0f, 50.0f}, "详情");
}

void HudTemplates::BuildStudyHelpPanel(engine::SceneObject& root) {
  RectTransform& rect = FullScreen(root);
  // Transparent but hit: together with the overlay's filter it blocks every touch outside
  // the highlighted control.
  root.AddComponent<engine::Image>().SetColor(kClear);
  auto& panel = root.AddComponent<StudyHelpPanel>();
  panel.iVEf = &HudWidgets::Picture(rect, "Spotlight", {}, {200.0f, 200.0f}, {1.0f, 1.0f, 0.6f, 0.35f})
                    .GetRectTransform();
  // The highlight takes no hits itself; a touch inside it is left to the root image and the
  // overlay's filter.
  panel.iVEf->Owner().GetComponent<engine::Image>()->SetRaycastTarget(false);
  panel.iVEf->Owner().SetActive(false);
  panel.ViewImage = &HudWidgets::Picture(rect, "ViewImage", {}, {200.0f, 200.0f}, kClear);
  panel.ViewImage->SetRaycastTarget(false);
  panel.ViewImage->Owner().SetActive(false);
  panel._image = &HudWidgets::Picture(rect, "TextBox", {}, {360.0f, 120.0f}, kWindow);
  panel._image->SetRaycastTarget(false);
  panel._image->Owner().SetActive(false);
  panel.myText = &HudWidgets::Label(panel._image->GetRectTransform(), "MyText", "", {}, {340.0f, 100.0f});
  // Each pair holds the address of a panel field and an object name, so both hints are built alike
  // and stored through the pointer at the end of the loop.
  for (auto [field, name] : {std::pair{&panel.ctc, "ClutchHint"}, std::pair{&panel.ste, "SteerHint"}}) {
    RectTransform& hint = HudWidgets::Rect(rect, name, {}, {200.0f, 200.0f});
    hint.Owner().AddComponent<HintAnimation>();
    hint.Owner().SetActive(false);
    *field = &hint;
  }
  panel.quit = &HudWidgets::PushButton(rect, "Quit", {860.0f, 470.0f}, {160.0f, 80.0f}, "退出");
  // Created after the highlight, text box and hints, so the closing page draws over them.
  RectTransform& page = HudWidgets::Picture(rect, "Pat", {}, {900.0f, 520.0f}, kWindow).GetRectTransform();
  page.Owner().SetActive(false);
  panel.pat = &page;
  panel.fTxt = &HudWidgets::Label(page, "FTxt", "", {0.0f, 80.0f}, {800.0f, 200.0f}, 36);
  panel.res = &HudWidgets::PushButton(page, "Res", {-200.0f, -170.0f}, {300.0f, 90.0f}, "再练一次");
  panel.Tquit = &HudWidgets::PushButton(page, "TQuit", {200.0f, -170.0f}, {300.0f, 90.0f}, "返回菜单");
}

void HudTemplates::BuildScrollMessage(engine::SceneObject& root) {
  RectTransform& rect = FullScreen(root);
  auto& scroll = root.AddComponent<ScrollMessage>();
  // Lines 30 units high keep the rising line's gap rule clear of its full rise.
  for (auto [field, name] :
       {std::pair{&scroll.main_msg, "MainMsg"}, std::pair{&scroll.second_msg, "SecondMsg"}}) {
    // The backing first, so the line's text draws over it.
    RectTransform& at = HudWidgets::Rect(rect, name, {}, {1200.0f, 30.0f});
    // Backing and text share one object, so they move, show and hide together. The backing starts
    // with zero alpha and is unseen until it is given a colour.
    auto& backing = at.Owner().AddComponent<engine::Image>();
    backing.SetColor(engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    backing.SetRaycastTarget(false);
    engine::Text& line = at.Owner().AddComponent<engine::Text>();
    line.SetFontSize(28);
    line.SetAlignment(engine::TextAnchor::MiddleCenter);
    line.SetRaycastTarget(false);
    line.Owner().SetActive(false);
    *field = &line;
  }
}

void HudTemplates::BuildMessageNotify(engine::SceneObject& root) {
  // The root gets no image, unlike the pause menu, so the notice neither dims the screen nor
  // catches touches across it.
  RectTransform& rect = FullScreen(root);
  auto& notify = root.AddComponent<MessageNotify>();
  notify.message = &HudWidgets::Label(rect, "Message", "", {0.0f, -133.0f}, {1000.0f, 40.0f}, 20);
  // The colour comes from the component's own field, so the built label and the component agree
  // from the start.
  notify.message->SetColor(notify.yellow);
}
