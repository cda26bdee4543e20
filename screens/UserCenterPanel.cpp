/*
 * Runs the signed-in learner's page from widgets to server and back. Enabling the panel requests
 * the profile, while the view and tab toggles lead through SetViewPanel and SelectTheRequestData
 * to the records and summary of a room, which PlayReportData and SubjectSummarize display. Replies
 * come through callbacks that hold a Ref to the panel and the serial of their request, and they
 * are dropped when the panel is gone or the serial has moved on. BuildTemplate creates the widgets
 * and fills the fields, and Started attaches the handlers to them.
 */
#include "screens/UserCenterPanel.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <utility>

#include "app/framework/HomeScreens.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/HostMessageChannel.h"
#include "app/services/StateController.h"
#include "app/services/SubjectReportData.h"
#include "hud/HudWidgets.h"
#include "hud/ResultView.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "screens/ScreenFiles.h"
#include "screens/ScreenWidgets.h"

namespace {

// A field without a label is skipped, so one absent widget does not stop the others from being
// filled.
void SetText(const engine::Ref<engine::Text>& field, std::string value) {
  if (engine::Text* label = field.Get()) label->SetText(std::move(value));
}

void SetShown(const engine::Ref<engine::RectTransform>& field, bool shown) {
  if (engine::RectTransform* rect = field.Get()) rect->Owner().SetActive(shown);
}

}  // namespace

// Pairs each tab with the room number sent to the server. The order follows the tab row in
// BuildTemplate, not the numbers. ZJZW carries kFirstRoom, so changing that constant also means
// changing the tab switched on in SetViewPanel and the one preselected in BuildTemplate.
std::array<std::pair<engine::Ref<engine::Toggle>*, int>, 8> UserCenterPanel::Tabs() {
  return {{{&QSXS, 5}, {&ZJZW, 6}, {&PDQB, 7}, {&DCRK, 3}, {&CFTC, 4}, {&MNKS2, 8}, {&ZTLX, 1}, {&MNKS3, 2}}};
}

void UserCenterPanel::OnEnable() {
  ConnectServerData();
}

void UserCenterPanel::Started() {
  if (engine::Button* button = backHome.Get()) button->OnClick().AddListener([this] { BackToHome(); });
  if (engine::Button* button = userQuit.Get()) button->OnClick().AddListener([this] { UserQuit(); });
  // Both toggles share one handler that receives only on or off, so SetViewPanel asks the toggles
  // themselves which view is wanted.
  for (engine::Toggle* view : {userPanel.Get(), reportPanel.Get()}) {
    if (view != nullptr) view->OnValueChanged().AddListener([this](bool on) { SetViewPanel(on); });
  }
  for (auto [tab, room] : Tabs()) {
    if (engine::Toggle* toggle = tab->Get()) {
      // The init-capture copies the room number: a structured binding cannot be captured by plain
      // name in C++17, and the pair it refers to is gone after the loop. The off call of the tab
      // being left is ignored, so a change of tab sends one pair of requests.
      toggle->OnValueChanged().AddListener([this, room = room](bool on) {
        if (on) SelectTheRequestData(room);
      });
    }
  }
}

void UserCenterPanel::ConnectServerData() {
  // Replies are compared with this serial for equality only, so the counter may wrap around.
  const std::uint32_t request = ++profile_request_;
  engine::Ref<UserCenterPanel> self(this);
  SubjectReportData::Instance().SetUserSelectInterface([self, request](const UserDetail& detail) {
    UserCenterPanel* panel = self.Get();
    if (panel == nullptr || request != panel->profile_request_) return;
    SetText(panel->userName, detail.mobile);
    FlowDataManager& data = FlowDataManager::Instance();
    // The name is already set at this point, so an avatar address that gives no cache path costs
    // the picture alone; the icon then keeps what it had.
    const std::optional<std::string> cache = ScreenFiles::CachePath(data.PathIndicate.Img, detail.avatar);
    if (!cache) return;
    data.CheckCachingFetchImages(*cache, detail.avatar,
                                 [self, request](std::shared_ptr<engine::Texture2D> picture) {
                                   UserCenterPanel* live = self.Get();
                                   // Checked a second time because the picture arrives later than
                                   // the profile: the panel may have gone or been enabled again in
                                   // between.
                                   if (live == nullptr || request != live->profile_request_ || !picture)
                                     return;
                                   if (engine::RawImage* icon = live->userIcon.Get())
                                     icon->SetTexture(std::move(picture));
                                 });
  });
}

void UserCenterPanel::AnimateFill(engine::Toggle& toggle) {
  // The check graphic need not be an Image; with another kind, or none, the tab simply switches
  // without animation.
  auto* image = dynamic_cast<engine::Image*>(toggle.CheckGraphic());
  if (image == nullptr) return;
  // A fill still running from an earlier switch would go on writing the amount, so it is stopped
  // before the reset to zero.
  engine::Tweens::Kill(*image);
  image->SetFillAmount(0.0f);
  engine::Tweens::FillAmount(*image, 1.0f, kFillSeconds);
}

void UserCenterPanel::SetViewPanel(bool isView) {
  if (!isView) return;
  engine::Toggle* profile = userPanel.Get();
  engine::Toggle* records = reportPanel.Get();
  // The profile toggle is asked first and wins if both are on; with neither on, the views stay as
  // they are.
  if (profile != nullptr && profile->IsOn()) {
    SetShown(reportView, false);
    SetShown(controlView, true);
    AnimateFill(*profile);
    return;
  }
  if (records == nullptr || !records->IsOn()) return;
  SetShown(controlView, false);
  SetShown(reportView, true);
  AnimateFill(*records);
  // If another tab was left on, switching ZJZW on below requests the same room again. The serial
  // then moves on, and only the second pair of replies is used.
  SelectTheRequestData(kFirstRoom);
  // Already on when the view was left on this tab: switching it on again requests nothing.
  if (engine::Toggle* tab = ZJZW.Get()) tab->SetIsOn(true);
}

void UserCenterPanel::SelectTheRequestData(int roomID) {
  // One serial covers both requests, so list and summary may arrive in either order and still
  // belong to the same room. If tab 5 is followed quickly by tab 3, the serials are, say, 1 and 2,
  // and both replies carrying 1 are dropped. Until a valid reply comes, the old rows and figures
  // stay visible.
  const std::uint32_t request = ++records_request_;
  engine::Ref<UserCenterPanel> self(this);
  SubjectReportData& server = SubjectReportData::Instance();
  server.GetSubjectPerformanceList(roomID, [self, request](const std::vector<ReportUserDataToLocal>& list) {
    UserCenterPanel* panel = self.Get();
    if (panel != nullptr && request == panel->records_request_) panel->PlayReportData(list);
  });
  server.GetSubjectSummarize(roomID, [self, request](const ::SubjectSummarize& summary) {
    UserCenterPanel* panel = self.Get();
    if (panel != nullptr && request == panel->records_request_) panel->SubjectSummarize(summary);
  });
}

void UserCenterPanel::PlayReportData(const std::vector<ReportUserDataToLocal>& list) {
  engine::RectTransform* rows = socRectTransform.Get();
  if (rows == nullptr) return;
  // The old rows are recycled before new ones are installed, so an empty list leaves no rows.
  RecycleElement(*rows);
  int index = 0;
  for (const ReportUserDataToLocal& record : list) {
    engine::SceneObject* row = InstallElement(*rows, kRowName);
    // Without a row element the fill ends here, keeping the rows already placed.
    if (row == nullptr) break;
    if (auto* rect = row->GetComponent<engine::RectTransform>()) HudWidgets::PlaceRow(*rect, index);
    ++index;
    if (ResultView* view = row->GetComponent<ResultView>()) {
      view->Show(record.date, record.score, record.used_time, record.desc);
    }
  }
}

std::string UserCenterPanel::FormatBestTime(int seconds) {
  // 125 seconds give 2 minutes and a rest of 5, shown as "02:05". There is no hour part: 3725
  // becomes "62:05".
  const int minutes = static_cast<int>(std::floor(static_cast<double>(seconds) / 60.0));
  const int rest = seconds - 60 * minutes;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, rest);
  return buffer;
}

std::string UserCenterPanel::FormatPassRate(float rate) {
  char buffer[64];
  // Without a precision argument to_chars writes the shortest text that reads back as the same
  // float: 66.5 gives "66.5%" and 50 gives "50%". The rate is not scaled, so it has to arrive as a
  // percentage.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rate);
  if (error != std::errc()) return "-";
  return std::string(buffer, end) + "%";
}

// The parameter type needs the leading :: because inside the class this method hides the type of
// the same name. Note that subjectCurrentNum shows the passed count, not a running number.
void UserCenterPanel::SubjectSummarize(const ::SubjectSummarize& summary) {
  for (const engine::Ref<engine::Text>* field :
       {&successRate, &speedDate, &scoreMax, &subjectCompleteNum, &subjectCurrentNum}) {
    SetText(*field, "-");
  }
  SetText(successRate, FormatPassRate(summary.passrate));
  SetText(speedDate, FormatBestTime(summary.toptime));
  SetText(scoreMax, std::to_string(summary.topscore));
  SetText(subjectCompleteNum, std::to_string(summary.completed));
  SetText(subjectCurrentNum, std::to_string(summary.passed));
}

void UserCenterPanel::UserQuit() {
  HostMessageChannel::Send("4,");
  if (StateController* state = StateController::Instance()) state->InitialConfigurationIsStarted();
  // The home panel is shown from the callback, so it waits until the erasure reports back. The
  // callback captures nothing and therefore does not depend on this panel still existing.
  FlowDataManager::Instance().ErasurePackageData(true, [] {
    HomeScreens::Current().ShowHomePanel();
    HomeScreens::Current().InstallSubjectInformation();
  });
}

void UserCenterPanel::BackToHome() {
  // Switching the toggle runs SetViewPanel through its listener, which swaps the views back to the
  // profile.
  if (engine::Toggle* profile = userPanel.Get()) profile->SetIsOn(true);
  HomeScreens::Current().ShowHomePanel();
  HomeScreens::Current().InstallSubjectInformation();
}

void UserCenterPanel::RegisterTemplate() {
  engine::Templates::Register(
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<UserCenterPanel>(),
      BuildTemplate);
}

void UserCenterPanel::BuildTemplate(engine::SceneObject& root) {
  using engine::Vector2;
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  root.AddComponent<engine::Image>().SetColor({0.08f, 0.09f, 0.12f, 1.0f});
  auto& panel = root.AddComponent<UserCenterPanel>();
  panel.backHome = &HudWidgets::PushButton(rect, "BackHome", {-860.0f, 480.0f}, {160.0f, 80.0f}, "返回");

  engine::ToggleGroup& views = ScreenWidgets::Group(rect, "Views");
  panel.userPanel =
      &ScreenWidgets::Switch(rect, "UserPanel", {-760.0f, 200.0f}, {300.0f, 90.0f}, "个人信息", &views, true);
  panel.reportPanel = &ScreenWidgets::Switch(rect, "ReportPanel", {-760.0f, 80.0f}, {300.0f, 90.0f},
                                             "练习记录", &views, false);

  engine::RectTransform& profile = HudWidgets::Rect(rect, "ControlView", {200.0f, 0.0f}, {1300.0f, 900.0f});
  panel.controlView = &profile;
  engine::RawImage& icon = HudWidgets::Rect(profile, "UserIcon", {0.0f, 220.0f}, {200.0f, 200.0f})
                               .Owner()
                               .AddComponent<engine::RawImage>();
  panel.userIcon = &icon;
  panel.userName = &HudWidgets::Label(profile, "UserName", "", {0.0f, 60.0f}, {600.0f, 60.0f}, 34);
  panel.userQuit = &HudWidgets::PushButton(profile, "UserQuit", {0.0f, -300.0f}, {320.0f, 90.0f}, "退出登录");

  engine::RectTransform& records = HudWidgets::Rect(rect, "ReportView", {200.0f, 0.0f}, {1300.0f, 900.0f});
  // Has to agree with the view toggles above, where the profile starts on: SetViewPanel runs only
  // on a toggle's change and would not correct a wrong start.
  records.Owner().SetActive(false);
  panel.reportView = &records;
  engine::ToggleGroup& tabs = ScreenWidgets::Group(records, "Tabs");
  const std::array<std::pair<engine::Ref<engine::Toggle>*, const char*>, 8> tab_fields{
      {{&panel.QSXS, "曲线行驶"},
       {&panel.ZJZW, "直角转弯"},
       {&panel.PDQB, "坡道起步"},
       {&panel.DCRK, "倒车入库"},
       {&panel.CFTC, "侧方停车"},
       {&panel.MNKS2, "科二模拟"},
       {&panel.ZTLX, "整体练习"},
       {&panel.MNKS3, "科三模拟"}}};
  // Matched with tab_fields by index, so a tab added or moved in one array must be changed in the
  // other and in Tabs as well.
  const std::array<const char*, 8> tab_names{"QSXS", "ZJZW",  "PDQB", "DCRK",
                                             "CFTC", "MNKS2", "ZTLX", "MNKS3"};
  for (std::size_t i = 0; i < tab_fields.size(); ++i) {
    // Centres run from -570 to 564; a pitch of 162 with a width of 156 leaves a gap of 6. Index 1,
    // ZJZW, starts switched on to match kFirstRoom.
    const float x = -570.0f + 162.0f * static_cast<float>(i);
    *tab_fields[i].first = &ScreenWidgets::Switch(records, tab_names[i], {x, 400.0f}, {156.0f, 70.0f},
                                                  tab_fields[i].second, &tabs, i == 1);
  }
  const std::array<std::pair<engine::Ref<engine::Text>*, const char*>, 5> summary{
      {{&panel.successRate, "SuccessRate"},
       {&panel.speedDate, "SpeedDate"},
       {&panel.scoreMax, "ScoreMax"},
       {&panel.subjectCompleteNum, "SubjectCompleteNum"},
       {&panel.subjectCurrentNum, "SubjectCurrentNum"}}};
  for (std::size_t i = 0; i < summary.size(); ++i) {
    // Five labels centred on 0, from -520 to 520, with a gap of 20 between them.
    const float x = -520.0f + 260.0f * static_cast<float>(i);
    *summary[i].first = &HudWidgets::Label(records, summary[i].second, "-", {x, 300.0f}, {240.0f, 60.0f}, 30);
  }
  panel.socRectTransform = &HudWidgets::Rect(records, "Content", {0.0f, -120.0f}, {1100.0f, 720.0f});
}

// A copied panel starts with the references of its source, so a reference field added to the class
// needs an entry here too, or the copy keeps pointing at the source's widget.
void UserCenterPanel::RemapReferences(const engine::CloneMap& map) {
  for (engine::Ref<engine::Button>* field : {&backHome, &userQuit}) map.Remap(*field);
  for (engine::Ref<engine::Toggle>* field :
       {&userPanel, &reportPanel, &QSXS, &ZJZW, &PDQB, &DCRK, &CFTC, &MNKS2, &ZTLX, &MNKS3}) {
    map.Remap(*field);
  }
  for (engine::Ref<engine::Text>* field :
       {&successRate, &speedDate, &scoreMax, &subjectCompleteNum, &subjectCurrentNum, &userName}) {
    map.Remap(*field);
  }
  map.Remap(userIcon);
  for (engine::Ref<engine::RectTransform>* field : {&socRectTransform, &controlView, &reportView})
    map.Remap(*field);
}
