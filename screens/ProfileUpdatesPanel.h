#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/framework/UIPanelBaseView.h"
#include "app/services/DownloadInfo.h"
#include "app/services/Imgurl.h"
#include "app/services/Msg.h"
#include "app/services/SchoolPackageInformation.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {
class Button;
class CloneMap;
class SceneObject;
class Text;
}  // namespace engine

/// Binds the signed-in learner to the driving school of a scanned code and installs its
/// package: one question, the binding on the server, the erase of the old package data,
/// the package's size, then a second confirmation that downloads and extracts it behind the
/// loading panel. The package lands in a staging folder and replaces PKG_N only once it has
/// been extracted. The confirm button carries exactly the action of the current step, and a
/// server reply counts only for the step that asked for it: a reply arriving after a new
/// scan, or after the panel was hidden, is dropped. A popup-layer panel. Main thread only.
class ProfileUpdatesPanel : public UIPanelBaseView {
 public:
  static constexpr const char* kScanErrorText = "识别错误，是否重新扫描 ？";
  static constexpr const char* kBindNewText = "点击确认绑定 {0}  ？";
  static constexpr const char* kBoundAlreadyText = "已绑定{0} ，点击重新下载 ?";
  static constexpr const char* kReplaceText = "你要删除{0} 资源,然后绑定 {1}  ?";
  static constexpr const char* kNotSignedInText = "用户未登录";
  static constexpr const char* kRequestingText = "向服务器发送请求...";
  static constexpr const char* kNoResourceText = "服务器没有资源 !";
  static constexpr const char* kUnknownSizeText = "文件大小： --";
  static constexpr const char* kSizeText = "绑定成功。驾校资源文件：{0} ，点击确认下载。";
  static constexpr const char* kCheckingText = "正在检查本地配置，，，";
  static constexpr const char* kCheckedText = "本地配置完成,立刻启动下载。";
  /// Seconds each of the two pre-download prompts stays.
  static constexpr float kPromptSeconds = 2.2f;
  /// Folder name (beside PKG_N) where a package is downloaded and extracted.
  static constexpr const char* kStagingSuffix = ".staging";

  ProfileUpdatesPanel() { UILayer = UIPanelLayerRelevs::PopupLayer; }
  ProfileUpdatesPanel(const ProfileUpdatesPanel& other) = default;

  /// Confirm; its action is replaced at each step.
  engine::Ref<engine::Button> affirmBit;
  engine::Ref<engine::Button> backBit;
  /// The prompt.
  engine::Ref<engine::Text> hideText;
  /// A valid code was read: the home panel is refreshed on the way back.
  bool _isAnewLoad = false;

  /// The scanned text held no school id: ask to scan again (confirm sends "2").
  void ParsingError();
  /// Starts binding school newSchoolID: the question depends on the learner's school.
  void ParsingSuccess(int newSchoolID);
  void BindingNewSchool(int schoolID);
  void DownloadDrivingSchoolResources(int code, int schoolID, const std::vector<Imgurl>& pictures);
  void GetSchoolResourcesInfo(const Msg& msg, const SchoolPackageInformation& info);
  void ViewFileSize(const std::string& size);
  engine::Routine ReadyToDownload(std::string url);
  void DownPackage(const std::string& url);
  /// Starts plain downloads of the loading-screen pictures into IMG_AD (not awaited).
  static void DownImage(const std::vector<Imgurl>& pictures);
  /// The package is extracted: hide, then InstallDownloadedPackage.
  void CallBack();
  /// Swaps the staged package into PKG_N, shows and refreshes home, and replaces the
  /// school cover in IMG_CO with the one the server names.
  static void InstallDownloadedPackage();
  /// Home (refreshed after a valid code), then this panel is destroyed.
  void BackHome();

  /// The download description of a package URL, into folder.
  [[nodiscard]] static DownloadInfo PackageDownload(const std::string& url, const std::string& folder);
  /// PKG_N + kStagingSuffix.
  [[nodiscard]] static std::string StagingFolder();
  /// Shows the panel and runs ParsingError / ParsingSuccess on it (the home screens' entry).
  static void ShowParsingError();
  static void ShowParsingSuccess(int newSchoolID);

  /// Registers the template "UIPrefab/ProfileUpdatesPanel".
  static void RegisterTemplate();
  static void BuildTemplate(engine::SceneObject& root);

  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  void Started() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Prompt(const std::string& text);
  /// Makes action the confirm button's only one.
  void SetAffirm(std::function<void()> action);
  /// Starts a new step chain: replies of older ones are dropped from now on.
  std::uint32_t NewRequest() { return ++request_; }
  /// A guard for a reply: calls through only while the panel lives and request is current.
  template <class... Args, class F>
  auto Guard(std::uint32_t request, F handler);

  std::uint32_t request_ = 0;
};
