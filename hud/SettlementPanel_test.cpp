/*
 * Tests the result screen, its two views and the exam record row inside a HudScene, with lambdas
 * standing in for the session runtimes. A test builds the scene, opens the panel through Screen(),
 * fills it through the setters and then reads texts, rows and active flags. After a refill the
 * World is stepped before rows are counted again. Calls that leave the panels are compared, in
 * order, with the scene's hook_calls.
 */
#include "hud/SettlementPanel.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/framework/GameContext.h"
#include "app/services/FlowDataManager.h"
#include "hud/AccountsPanel.h"
#include "hud/Element.h"
#include "hud/ErrorScoreInfo.h"
#include "hud/ExamView.h"
#include "hud/HudTestScene.h"
#include "hud/ResultView.h"
#include "hud/SummaryPanel.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

namespace {

using hudtest::HudScene;

// The result is dereferenced unchecked, so the HudScene has to exist before this is called.
SettlementPanel& Screen() {
  return *UIPanelManager::Instance().ShowActivateAnnularViewUI<SettlementPanel>();
}

/// Live row components under a list container.
template <class Row>
std::vector<Row*> Rows(const engine::RectTransform& content) {
  std::vector<Row*> rows;
  for (engine::Transform* child : content.Children()) {
    // Destroyed children that still hang under the container are skipped. A live child without a
    // Row component would enter the list as null.
    if (child->Owner().IsAlive()) rows.push_back(child->Owner().GetComponent<Row>());
  }
  return rows;
}

// Fills the same view three times, with two mistakes, one and none, to show that a refill replaces
// the rows instead of adding to them.
TEST(SettlementPanel, Subject2ResultListsTheLastSessionsMistakes) {
  HudScene scene;
  SettlementPanel& screen = Screen();
  const std::vector<ErrorScore> first{{"车辆熄火", 10}, {"未打转向灯", 5}};
  screen.SetSettlemenSingle("侧方停车", &first);
  EXPECT_TRUE(screen.SettlemenSingle->ActiveSelf());
  AccountsPanel& view = *screen.ac;
  EXPECT_EQ(view.subjectName->GetText(), "侧方停车");
  auto rows = Rows<ErrorScoreInfo>(*view.content);
  ASSERT_EQ(rows.size(), 2u);
  // The second row holds the second mistake, so list order is kept.
  EXPECT_EQ(rows[1]->info->GetText(), "未打转向灯");
  EXPECT_EQ(rows[1]->score->GetText(), "扣 5分");

  const std::vector<ErrorScore> second{{"压线", 100}};
  screen.SetSettlemenSingle("倒车入库", &second);
  scene.GetWorld().Step();
  rows = Rows<ErrorScoreInfo>(*view.content);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->info->GetText(), "压线");

  // A null list still changes the subject name and still removes the row left by the previous
  // result.
  screen.SetSettlemenSingle("曲线行驶", nullptr);
  scene.GetWorld().Step();
  EXPECT_EQ(view.subjectName->GetText(), "曲线行驶");
  EXPECT_TRUE(Rows<ErrorScoreInfo>(*view.content).empty());
}

TEST(SettlementPanel, Subject3ResultShowsTheRunItEnded) {
  HudScene scene;
  scene.State().SetCurrentStateSchoolName("澜岳驾校");
  const auto preference = FlowDataManager::Instance().GetCurrentPreference();
  preference->userName = "王小明";
  std::vector<TaskGroupAll> run{{"上车准备", true}, {"起步", false}};
  // A negative remainder has to appear as "0", although the hook here hands out -5 unchanged.
  int residue = -5;
  // Both lambdas capture by reference, so assigning run and residue later changes what the next
  // SetSettlemenGroup call reads, with no need to set the hooks again.
  SessionHooks::Current().subject3_groups = [&run] { return run; };
  SessionHooks::Current().subject3_score_residue = [&residue] { return residue; };

  SettlementPanel& screen = Screen();
  screen.SetSettlemenGroup("起步未打灯 -- 扣 10 分  \n");
  ExamView& view = *screen.ex;
  EXPECT_EQ(view.titleText->GetText(), "科目三练习");
  EXPECT_EQ(view.viewport->GetText(), "起步未打灯 -- 扣 10 分  \n");
  EXPECT_EQ(view.scoreText->GetText(), "0");
  EXPECT_EQ(view.schoolName->GetText(), "澜岳驾校");
  EXPECT_EQ(view.userName->GetText(), "王小明");

  // The next run, now an exam: title, score and rows follow it.
  scene.State().SetCurrentStateIsExam(true);
  run = {{"直线行驶", false}, {"掉头", true}, {"靠边停车", true}};
  residue = 90;
  screen.SetSettlemenGroup("");
  scene.GetWorld().Step();
  EXPECT_EQ(view.titleText->GetText(), "科目三考试");
  EXPECT_EQ(view.scoreText->GetText(), "90");
  const auto rows = Rows<Element>(*view.content);
  ASSERT_EQ(rows.size(), 3u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->elName->GetText(), run[i].name);
    // Exactly one of the two marks is on in each row: the first item is incomplete, so its correct
    // mark is off and its error mark is on.
    EXPECT_EQ(rows[i]->correct->Owner().ActiveSelf(), run[i].isComplete);
    EXPECT_EQ(rows[i]->error->Owner().ActiveSelf(), !run[i].isComplete);
  }
}

/// Whether a row lies wholly inside the list's clipped view (corners 0 and 2: bottom left, top right).
bool InView(const engine::RectTransform& content, const engine::Transform& row) {
  // Only the vertical edges are compared, with half a unit of tolerance for rounding: with the
  // view's bottom at 0, a row bottom of -0.4 still counts as inside and -0.6 does not.
  const auto view = static_cast<const engine::RectTransform*>(content.Parent())->GetWorldCorners();
  const auto own = static_cast<const engine::RectTransform&>(row).GetWorldCorners();
  return own[0].y >= view[0].y - 0.5f && own[2].y <= view[2].y + 0.5f;
}

// A route has more items, and an exam more mistakes, than a view holds: the lists scroll,
// the first row shown at first and the last one reachable, and a short list that follows
// starts at its top again.
TEST(SettlementPanel, LongResultListsScrollInsideTheirViews) {
  HudScene scene;
  std::vector<TaskGroupAll> run;
  std::vector<ErrorScore> mistakes;
  for (int i = 0; i < 20; ++i) {
    run.push_back({"项目" + std::to_string(i), i % 2 == 0});
    mistakes.push_back({"错误" + std::to_string(i), 5});
  }
  SessionHooks::Current().subject3_groups = [&run] { return run; };
  SessionHooks::Current().subject3_score_residue = [] { return 0; };
  SettlementPanel& screen = Screen();
  // Neither setter hides the other view, so both lists are active together and one World step
  // serves both.
  screen.SetSettlemenGroup("");
  screen.SetSettlemenSingle("倒车入库", &mistakes);
  scene.GetWorld().Step();
  for (engine::RectTransform* content : {screen.ex->content.Get(), screen.ac->content.Get()}) {
    SCOPED_TRACE(content->Parent()->Owner().Name());
    ASSERT_EQ(content->Children().size(), 20u);
    EXPECT_TRUE(InView(*content, *content->Children().front()));
    // The last row lying outside proves that twenty rows overflow the view; without that the
    // scroll checks below would show nothing.
    EXPECT_FALSE(InView(*content, *content->Children().back()));
    auto* scroll = content->Parent()->Owner().GetComponent<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0.0f);  // scrolled to the bottom
    EXPECT_TRUE(InView(*content, *content->Children().back()));
    EXPECT_FALSE(InView(*content, *content->Children().front()));
  }

  // Both lists are still scrolled to the bottom here, so an anchored y of 0 afterwards proves that
  // the refill moved them back to the top.
  run.resize(2);
  mistakes.resize(2);
  screen.SetSettlemenGroup("");
  screen.SetSettlemenSingle("倒车入库", &mistakes);
  scene.GetWorld().Step();
  for (engine::RectTransform* content : {screen.ex->content.Get(), screen.ac->content.Get()}) {
    ASSERT_EQ(content->Children().size(), 2u);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f) << "the top shown";
    // Two rows are shorter than the view, and the content is then expected to take the view's
    // height, not the height of its rows.
    EXPECT_FLOAT_EQ(content->SizeDelta().y,
                    static_cast<const engine::RectTransform*>(content->Parent())->GetRect().height)
        << "as tall as its view";
  }
}

// The scene name alone picks the restart call, whichever view's button is used: the Subject 3 view
// in the Subject 2 scene still gives restart_subject2. The light and basics scenes give no call,
// yet the screen closes there too.
TEST(SettlementPanel, RestartResetsTheCockpitInBothSubjects) {
  struct Case {
    const char* scene;
    bool subject3_view;
    std::vector<std::string> calls;
  };
  for (const Case& c :
       {Case{"LocalSubject2", false, {"restart_subject2"}}, Case{"LocalSubject2", true, {"restart_subject2"}},
        Case{"LocalSubject3", false, {"restart_subject3"}}, Case{"LocalSubject3", true, {"restart_subject3"}},
        Case{"LocalSubjectLight", true, {}}, Case{"LocalSubjectBasics", false, {}}}) {
    SCOPED_TRACE(std::string(c.scene) + (c.subject3_view ? " / Subject 3 view" : " / Subject 2 view"));
    HudScene scene;
    ActualCombatPanel& panel = scene.Panel(1);
    scene.State().SetCurrentStateSceneName(c.scene);
    // Starts at a value other than 0, so the later check for 0 passes only if a restart hook
    // really ran and stored the count.
    std::size_t errors_at_restart = 99;
    const auto restart = [&](const char* name) {
      scene.Note(name);
      errors_at_restart = Common::SummaryPanel::Instance().GetErrorScore().size();
    };
    SessionHooks::Current().restart_subject2 = [&] { restart("restart_subject2"); };
    SessionHooks::Current().restart_subject3 = [&] { restart("restart_subject3"); };
    // One recorded mistake makes the order visible: the hook sees 0 errors only if the cockpit
    // reset emptied the list before the restart.
    Common::SummaryPanel::Instance().countLocalError("车辆熄火", 10, "");
    panel.SetButton(false);

    SettlementPanel& screen = Screen();
    if (c.subject3_view) {
      screen.SetSettlemenGroup("");
      screen.ex->Restart();
    } else {
      screen.SetSettlemenSingle("侧方停车", nullptr);
      screen.ac->Restart();
    }
    EXPECT_EQ(scene.hook_calls, c.calls);
    // Without a restart the cockpit is not reset, so the error count and the button are checked
    // only for the Subject 2 and Subject 3 scenes.
    if (!c.calls.empty()) {
      EXPECT_EQ(errors_at_restart, 0u);
      EXPECT_TRUE(panel.VideoButton->Owner().ActiveSelf());
    }
    EXPECT_FALSE(screen.thisUIPanel->ActiveSelf());
    EXPECT_FALSE((c.subject3_view ? screen.settlemenGroup : screen.SettlemenSingle)->ActiveSelf());
  }
}

// Follows SettlementViews::LeaveSession from the button to the subject menu and checks the order
// of its steps as well as their results.
TEST(SettlementPanel, BackToTheMenuLeavesTheSessionInOrder) {
  HudScene scene;
  scene.Panel(1);
  scene.State().SetCurrentStateSubjecType(2);
  // One entry is put in, so finding the map empty inside the unload hook shows that it was cleared
  // before the bundles went.
  GameContext::configVoice[200001] = "voice.mp3";
  bool voices_emptied_first = false;
  // This lambda replaces the slot's content, so it has to note its own name to appear in the list
  // compared below.
  SessionHooks::Current().unload_all_bundles = [&] {
    scene.Note("unload_all_bundles");
    voices_emptied_first = GameContext::configVoice.empty();
  };
  SettlementPanel& screen = Screen();
  screen.SetSettlemenSingle("侧方停车", nullptr);
  // Drops whatever was noted while the screen was being opened, leaving only the calls made by
  // BackToMenu.
  scene.hook_calls.clear();
  screen.ac->BackToMenu();
  EXPECT_EQ(scene.hook_calls,
            (std::vector<std::string>{"collect_garbage", "hide_load_async_scene ChannelMain",
                                      "unload_all_bundles", "show_subject_panel 2"}));
  EXPECT_TRUE(voices_emptied_first);
  EXPECT_FALSE(screen.thisUIPanel->ActiveSelf());
  EXPECT_FALSE(screen.SettlemenSingle->ActiveSelf());
  EXPECT_FALSE(UIPanelManager::Instance().IsExistUIPanelPool<ActualCombatPanel>());
}

TEST(ResultView, RecordRows) {
  HudScene scene;
  engine::SceneObject& row_object = scene.Place(ManagerTools::TypeFullName<ResultView>());
  ResultView& row = *row_object.GetComponent<ResultView>();
  struct Case {
    int score, when;
    const char* pass;
    const char* time;
  };
  // The scores sit on both sides of the pass mark: 79 fails and 80 passes. Times are seconds shown
  // as minutes and seconds: 125 is 2 * 60 + 5, so "02:05", and 3600 stays "60:00" because there is
  // no hours part.
  for (const Case& c :
       {Case{79, 125, "不通过", "02:05"}, Case{80, 59, "通过", "00:59"}, Case{100, 3600, "通过", "60:00"}}) {
    row.Show("2022-05-09 14:03:27", c.score, c.when, "detail");
    EXPECT_EQ(row.isPass->GetText(), c.pass) << c.score;
    EXPECT_EQ(row.when->GetText(), c.time) << c.when;
    EXPECT_EQ(row.score->GetText(), std::to_string(c.score));
  }
  struct DateCase {
    const char* text;
    const char* shown;
  };
  // Accepted dates are padded and lose their seconds, and a date without a time shows 00:00. 2021
  // is no leap year, so 29 February does not exist and the text is shown unchanged, just like
  // "yesterday".
  for (const DateCase& c :
       {DateCase{"2022-05-09 14:03:27", "2022年05月09日 14:03"},
        DateCase{"2022/5/9 8:07", "2022年05月09日 08:07"},
        DateCase{"2022-05-09T14:03:27.123", "2022年05月09日 14:03"},
        DateCase{"2022-05-09", "2022年05月09日 00:00"},
        DateCase{"2021-02-29 10:00:00", "2021-02-29 10:00:00"}, DateCase{"yesterday", "yesterday"}}) {
    row.Show(c.text, 90, 0, "");
    EXPECT_EQ(row.date->GetText(), c.shown) << c.text;
  }
  row.Show("2022-05-09", 90, 0, "科目二练习记录");
  // Taps the middle of the button instead of calling a method, so the hit test and the listener
  // are covered too. The text noted is the one from the latest Show.
  scene.Tap(scene.Centre(*dynamic_cast<const engine::RectTransform*>(&row.dec->GetTransform())));
  EXPECT_EQ(scene.hook_calls, (std::vector<std::string>{"show_dec_panel 科目二练习记录"}));
}

}  // namespace
