#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/framework/LoadCallBack.h"
#include "app/framework/UIPanelBaseView.h"
#include "app/services/DecompressZIP.h"
#include "app/services/DownloadInfo.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineHandle.h"
#include "platform/core/SceneLoadOperation.h"
#include "platform/core/SceneObject.h"

namespace engine {
class Button;
class CanvasGroup;
class CloneMap;
class RawImage;
class Slider;
class Text;
class Texture;
}  // namespace engine
class LoopImages;

/// The full-screen loading panel in front of every other panel: the cold boot (with the
/// first run's unpacking of the built-in package), scene loads, the way home and school
/// package downloads. Its bar grows by frames; its thresholds decide when a held scene may
/// activate (50), when the caller's callback runs (70) and when it fades out (100). A cold
/// boot holds the bar below 70 until its first-run work has ended; work that fails shows
/// its reason and a way out instead of handing over. Main thread only.
class LoadingPanel : public UIPanelBaseView {
 public:
  /// The built-in package archive, in the streaming assets and, while unpacking, in PKG_L.
  static constexpr const char* kBuiltinArchive = "VKNQ.zip";
  static constexpr const char* kResourceMapFile = "ResourceMapping.txt";
  static constexpr const char* kUpdatingLocalText = "更新本地资源";
  static constexpr const char* kLoadingText = "加载中";
  static constexpr const char* kWaitingServerText = "等待服务器响应..";
  static constexpr const char* kDownloadingText = "下载资源：";
  static constexpr const char* kUpdatingText = "正在更新资源...";
  static constexpr const char* kDownloadFailedText = "下载失败";
  static constexpr const char* kDownloadTimeoutText = "下载超时，请检查网络";
  static constexpr const char* kExtractFailedText = "资源解压失败";
  static constexpr const char* kLocalFailedText = "本地资源更新失败";
  /// Told once on the home screen after a damaged unpacked built-in package was unpacked again.
  static constexpr const char* kBuiltinRepairedNotice = "内置驾校数据已损坏，已从安装包重新解压。";
  /// What follows it: why, and the way to repair.
  static constexpr const char* kUnpackFailedHint = "：内置资源包无法解压，请点击重试；仍然失败请重新安装程序";
  static constexpr const char* kMissingArchiveHint = "：内置资源包缺失，请重新安装程序";
  static constexpr const char* kRetryLabel = "重试";
  static constexpr const char* kBackLabel = "返回";
  /// Seconds a download may go without any sign of progress (setting).
  static constexpr const char* kDownloadTimeoutSetting = "screens.download_timeout_s";
  static constexpr float kDownloadTimeoutDefault = 30.0f;
  /// Seconds the first run's copy of the built-in archive may take (setting).
  static constexpr const char* kCopyTimeoutSetting = "screens.builtin_copy_timeout_s";
  static constexpr float kCopyTimeoutDefault = 120.0f;
  static constexpr float kFadeSeconds = 0.2f;

  /// Called when a download fails and the learner takes the way out (reason text).
  using FailureCallback = std::function<void(const std::string& reason)>;

  LoadingPanel();
  LoadingPanel(const LoadingPanel& other);

  /// Cold boot: the first run unpacks the built-in package; callBack (the home panel) runs
  /// at 70 once that work has ended.
  void ColdBootApplication(LoadCallBack callBack);
  /// Loads nameScene behind the bar (recorded as the state's scene name), with the school
  /// cover; callBack runs at 70.
  void LoadAsyncScene(const std::string& nameScene, LoadCallBack callBack,
                      const std::vector<std::any>& args = {});
  /// Loads nameScene without the progress view; callBack runs when the scene may activate.
  void HideLoadAsyncScene(const std::string& nameScene, LoadCallBack callBack,
                          const std::vector<std::any>& args = {});
  /// Shows the school pictures; with a description downloads (and extracts) it, showing
  /// the download's progress; callBack runs once it is in place. on_failure runs when a
  /// failed or stalled download is left through the way out.
  void DownloadAsset(std::optional<DownloadInfo> downloadInfo, LoadCallBack callBack,
                     const std::vector<std::any>& args = {}, FailureCallback on_failure = {});
  /// Lets a held scene load activate now.
  void AllowSceneActivationTarget();
  /// Loads the school pictures of IMG_AD (one picture, the default cover, or the carousel).
  void Show();
  /// Shows the school cover of IMG_CO in every carousel slot when there is exactly one.
  void ShowAD();

  /// True when PKG_L holds an unpacked built-in package: a file of its own (the archive
  /// and the extraction marker do not count) and no extraction left unfinished.
  [[nodiscard]] static bool BuiltinPackagePresent(const std::string& pkg_l);
  /// What is wrong with the unpacked built-in package in pkg_l: its subject list does not
  /// read. Nothing when it reads or there is none.
  [[nodiscard]] static std::optional<std::string> BuiltinPackageDamage(const std::string& pkg_l);

  [[nodiscard]] float Progress() const { return _loadProgress; }
  /// The text of the status line as it will be shown next.
  [[nodiscard]] const std::string& StatusText() const { return _temporaryMessage; }
  [[nodiscard]] bool Failed() const { return failed_; }

  /// Registers the template "UIPrefab/LoadingPanel".
  static void RegisterTemplate();
  static void BuildTemplate(engine::SceneObject& root);

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<LoopImages> loadingBg;
  engine::Ref<engine::RawImage> loadingInfo;
  engine::Ref<engine::Text> articleText;
  engine::Ref<engine::Text> loadingDataView;
  engine::Ref<engine::Slider> loadingSlider;
  engine::Ref<engine::Slider> hideLoadingSlider;
  engine::Ref<engine::SceneObject> showLoading;
  std::shared_ptr<engine::Texture> defaultCover;
  /// The way out shown when the work failed: retry a cold boot, leave a download.
  engine::Ref<engine::Button> wayOutBit;

 protected:
  void Awake() override;
  void Started() override {}
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  enum class Work { None, ColdBoot, Download };

  void LoadInitialized(bool isActive);
  void SceneView();
  void DownloadView();
  void ShowBar();
  void Finish();
  void Fail(std::string reason);
  void TakeWayOut();
  engine::Routine ColdBoot();
  /// Empties pkg_l, so that the cold boot unpacks the built-in package afresh.
  static void ClearUnpackedPackage(const std::string& pkg_l);
  engine::Routine LoadScene();
  engine::Routine HideLoadScene(std::string nameScene, LoadCallBack callBack);
  engine::Routine StartCarouselWhenLoaded(int generation);
  void LoadPicture(const std::string& path, int generation, bool alone);
  /// The single picture view shows picture, or nothing when it is null.
  void SetSinglePicture(const std::shared_ptr<engine::Texture>& picture);

  float _loadProgress = 0.0f;
  float _maxValue = 100.0f;
  float _disableFuncRate = 0.7f;
  float _percentageF = 0.5f;
  float _percentageQ = 0.7f;
  bool _isExecuteCallBack = true;
  bool _isOpenDownload = false;
  bool _isFinish = true;
  bool _isPause = false;
  bool _isAsync = false;
  bool _isActivePanel = false;
  std::string _temporaryMessage;
  std::unique_ptr<DecompressZIP> _decompr;
  std::shared_ptr<engine::SceneLoadOperation> _async;
  engine::RoutineHandle _ieLoadAsync;
  LoadCallBack _callBack;
  engine::Ref<engine::CanvasGroup> _myCanvasGroup;
  int max = 0;
  int current = 0;

  /// What the current request is; a cold boot holds the bar below 70 while boot_pending_.
  Work work_ = Work::None;
  bool boot_pending_ = false;
  bool failed_ = false;
  LoadCallBack boot_callback_;
  FailureCallback on_failure_;
  std::string failure_reason_;
  /// When the running download last showed progress, and what was seen then.
  std::chrono::steady_clock::time_point last_progress_at_;
  float last_seen_progress_ = -1.0f;
  int last_seen_stage_ = -1;
  /// Answers of picture loads from an earlier Show are ignored.
  int picture_generation_ = 0;
  int failed_pictures_ = 0;
};
