#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/framework/UIPanelBaseView.h"
#include "app/services/ReportUserDataToLocal.h"
#include "app/services/SubjectSummarize.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class CloneMap;
class RawImage;
class RectTransform;
class SceneObject;
class Text;
class Toggle;
}  // namespace engine

/// The signed-in learner's page: the profile view (mobile number, avatar, sign-out) and the
/// records view, whose eight tabs list the learner's results of one mode with its summary.
/// Everything comes from the server; a reply answers only the latest request of its kind,
/// so a late reply for an earlier tab or opening is dropped. A default-layer panel. Main
/// thread only.
class UserCenterPanel : public UIPanelBaseView {
 public:
  static constexpr const char* kRowName = "ResultView";
  /// Seconds of a view tab's fill animation.
  static constexpr float kFillSeconds = 0.3f;
  /// Room the records view opens on (the right-angle turn).
  static constexpr int kFirstRoom = 6;

  UserCenterPanel() = default;
  UserCenterPanel(const UserCenterPanel& other) = default;

  engine::Ref<engine::Button> backHome;
  engine::Ref<engine::Button> userQuit;
  engine::Ref<engine::Toggle> userPanel;
  engine::Ref<engine::Toggle> reportPanel;
  engine::Ref<engine::Text> successRate;
  engine::Ref<engine::Text> speedDate;
  engine::Ref<engine::Text> scoreMax;
  engine::Ref<engine::Text> subjectCompleteNum;
  engine::Ref<engine::Text> subjectCurrentNum;
  engine::Ref<engine::Text> userName;
  engine::Ref<engine::RawImage> userIcon;
  engine::Ref<engine::RectTransform> socRectTransform;
  engine::Ref<engine::RectTransform> controlView;
  engine::Ref<engine::RectTransform> reportView;
  engine::Ref<engine::Toggle> QSXS;
  engine::Ref<engine::Toggle> ZJZW;
  engine::Ref<engine::Toggle> PDQB;
  engine::Ref<engine::Toggle> DCRK;
  engine::Ref<engine::Toggle> CFTC;
  engine::Ref<engine::Toggle> MNKS2;
  engine::Ref<engine::Toggle> ZTLX;
  engine::Ref<engine::Toggle> MNKS3;

  /// Requests the profile (name and avatar).
  void ConnectServerData();
  /// Handler of both view toggles; a call with false changes nothing.
  void SetViewPanel(bool isView);
  /// Requests the records and the summary of a room.
  void SelectTheRequestData(int roomID);
  /// Fills the rows from a records reply.
  void PlayReportData(const std::vector<ReportUserDataToLocal>& list);
  /// Fills the five summary texts.
  void SubjectSummarize(const ::SubjectSummarize& summary);
  /// Signs out: tells the host, forgets the user, erases the package data and preferences,
  /// then the home panel.
  void UserQuit();
  /// Back to the home panel (next opening on the profile view).
  void BackToHome();

  /// "MM:SS" of a best time in seconds.
  [[nodiscard]] static std::string FormatBestTime(int seconds);
  /// The pass rate as "<number>%", the number in its shortest decimal text.
  [[nodiscard]] static std::string FormatPassRate(float rate);

  /// Registers the template "UIPrefab/UserCenterPanel".
  static void RegisterTemplate();
  static void BuildTemplate(engine::SceneObject& root);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Started() override;
  void OnEnable() override;

 private:
  [[nodiscard]] std::array<std::pair<engine::Ref<engine::Toggle>*, int>, 8> Tabs();
  static void AnimateFill(engine::Toggle& toggle);

  /// Serials of the latest requests; replies carrying older ones are dropped.
  std::uint32_t profile_request_ = 0;
  std::uint32_t records_request_ = 0;
};
