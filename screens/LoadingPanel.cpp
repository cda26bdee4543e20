/*
 * Shows the loading screen and runs the work behind it: the first-run unpacking of the built-in
 * package, scene loads with or without a visible progress view, and package downloads. Each entry
 * point resets the shared state with LoadInitialized, then sets its own fields and mostly leaves
 * the work to a routine. Update moves the bar every frame, through DownloadView for a download and
 * SceneView for the rest, and the bar's position decides when the scene is activated, the callback
 * runs and the panel fades. Fail freezes both views and offers the way-out button, which retries a
 * cold boot or goes back with the reason.
 */
#include "screens/LoadingPanel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "app/framework/AssetLoadManager.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/BatchRequest.h"
#include "app/services/FileDisposeManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/ResourceTools.h"
#include "app/services/StateController.h"
#include "app/services/SubjectConfigData.h"
#include "hud/HudWidgets.h"
#include "hud/UiArt.h"
#include "platform/base/Folders.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Wait.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/Templates.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "scene/GameManager.h"
#include "screens/LoopImages.h"

namespace fs = std::filesystem;

namespace {

/// Regular files directly in folder, sorted by name so that picture order is stable.
std::vector<fs::path> FilesIn(const std::string& folder) {
  // A missing or unreadable folder gives an empty list, not an exception, so callers treat it like
  // a folder without files.
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file(error)) files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Without a trailing slash; callers add "/" and the file name.
std::string StreamingAssetsUrl() {
  return "file://" + engine::Folders::StreamingAssets().string();
}

void SetLabel(engine::Button& button, const char* label) {
  if (engine::Transform* child = button.GetTransform().Find("Text")) {
    if (auto* text = child->Owner().GetComponent<engine::Text>()) text->SetText(label);
  }
}

}  // namespace

LoadingPanel::LoadingPanel() {
  UILayer = UIPanelLayerRelevs::LoadingLayer;
}

// Only the layout is copied: a copy starts with no work of its own.
LoadingPanel::LoadingPanel(const LoadingPanel& other)
    : UIPanelBaseView(other),
      loadingBg(other.loadingBg),
      loadingInfo(other.loadingInfo),
      articleText(other.articleText),
      loadingDataView(other.loadingDataView),
      loadingSlider(other.loadingSlider),
      hideLoadingSlider(other.hideLoadingSlider),
      showLoading(other.showLoading),
      defaultCover(other.defaultCover),
      wayOutBit(other.wayOutBit) {}

// defaultCover is not remapped because it is a shared texture and no part of the cloned layout.
// The canvas group is not listed either: Awake looks it up on the panel's own object.
void LoadingPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(loadingBg);
  map.Remap(loadingInfo);
  map.Remap(articleText);
  map.Remap(loadingDataView);
  map.Remap(loadingSlider);
  map.Remap(hideLoadingSlider);
  map.Remap(showLoading);
  map.Remap(wayOutBit);
}

// Run per instance, since neither the canvas group nor the button's listener is carried over by
// the copy constructor. The button stays hidden until Fail shows it.
void LoadingPanel::Awake() {
  UILayer = UIPanelLayerRelevs::LoadingLayer;
  _myCanvasGroup = Owner().GetComponent<engine::CanvasGroup>();
  if (!_myCanvasGroup) _myCanvasGroup = &Owner().AddComponent<engine::CanvasGroup>();
  if (wayOutBit) {
    wayOutBit->OnClick().AddListener([this] { TakeWayOut(); });
    wayOutBit->Owner().SetActive(false);
  }
}

void LoadingPanel::OnEnable() {
  GetTransform().SetAsLastSibling();
  if (StateController* state = StateController::Instance()) state->SetInTheLoadedState(true);
}

void LoadingPanel::OnDisable() {
  // A teaching session begins only once the loading panel has gone.
  if (GameManager* manager = GameManager::Instance.Get()) manager->ImmediatelyPlay();
  if (StateController* state = StateController::Instance()) state->SetInTheLoadedState(false);
}

// Returns the reason when the subject list exists but cannot be used, and nothing when the package
// is good or has no list. A read that succeeds with a null object counts as damage too; the read's
// own error message is appended only if there is one.
std::optional<std::string> LoadingPanel::BuiltinPackageDamage(const std::string& pkg_l) {
  const std::optional<std::string> subjects = ResourceTools::IsDirectoryBsFile(pkg_l);
  if (!subjects) return std::nullopt;  // nothing to judge by: the package's own business
  DataResult<std::shared_ptr<SubjectConfigData>> read =
      ResourceTools::ReadSerializeData<SubjectConfigData>(*subjects);
  if (read.HasValue() && read.Get()) return std::nullopt;
  return "its subject list " + *subjects + " cannot be read" +
         (read.IsError() ? " (" + read.ErrorMessage() + ")" : std::string());
}

// Empties the folder but keeps the folder itself. Removal errors go to a separate variable, so one
// entry that cannot be deleted does not end the loop for the others.
void LoadingPanel::ClearUnpackedPackage(const std::string& pkg_l) {
  std::error_code error;
  for (fs::directory_iterator it(pkg_l, error), end; !error && it != end; it.increment(error)) {
    std::error_code ignored;
    fs::remove_all(it->path(), ignored);
  }
}

// The package counts as present only if no extraction is pending and at least one file directly in
// the folder is neither the archive nor the marker. A folder holding just a half-copied archive is
// therefore absent, and ColdBoot starts again from the copy.
bool LoadingPanel::BuiltinPackagePresent(const std::string& pkg_l) {
  if (DecompressZIP::IsExtractionPending(pkg_l)) return false;
  for (const fs::path& file : FilesIn(pkg_l)) {
    const std::string name = file.filename().string();
    if (name != kBuiltinArchive && name != DecompressZIP::kPendingMarker) return true;
  }
  return false;
}

// Puts the panel back to a fresh start; isActive chooses between the progress view and the hidden
// load's bar. It clears the callbacks, the routine handle and the kind of work, so callers set
// theirs afterwards and stop a running routine beforehand. boot_callback_ is deliberately not
// among the fields reset here, as a retry needs it.
void LoadingPanel::LoadInitialized(bool isActive) {
  GetTransform().SetAsLastSibling();
  if (showLoading) showLoading->SetActive(isActive);
  // One bar at a time: the hidden load's own bar only while the progress view is hidden.
  if (hideLoadingSlider) hideLoadingSlider->Owner().SetActive(!isActive);
  for (engine::Slider* bar : {loadingSlider.Get(), hideLoadingSlider.Get()}) {
    if (bar == nullptr) continue;
    bar->SetMinValue(0.0f);
    bar->SetMaxValue(100.0f);
    bar->SetWholeNumbers(true);
    bar->SetValueWithoutNotify(0.0f);
  }
  _temporaryMessage.clear();
  if (loadingDataView) loadingDataView->SetText("");
  if (articleText) articleText->SetText("");
  // The bar runs from 0 to 100. With these factors SceneView activates a held scene at 50 and runs
  // the callback at 70; at 0.7 a frame that is after about 72 and 100 frames.
  _loadProgress = 0.0f;
  _maxValue = 100.0f;
  _disableFuncRate = 0.7f;
  _percentageF = 0.5f;
  _percentageQ = 0.7f;
  _decompr.reset();
  _async.reset();
  _ieLoadAsync = {};
  _callBack = nullptr;
  // Both flags are one-shot latches: true means that the finish and the callback are still to
  // come.
  _isFinish = true;
  _isExecuteCallBack = true;
  _isActivePanel = false;
  _isPause = false;
  _isAsync = false;
  _isOpenDownload = false;
  work_ = Work::None;
  boot_pending_ = false;
  failed_ = false;
  failure_reason_.clear();
  on_failure_ = nullptr;
  // The stall clock starts now, and the -1 values match no real stage or progress, so the first
  // frame of a download counts as progress.
  last_progress_at_ = std::chrono::steady_clock::now();
  last_seen_progress_ = -1.0f;
  last_seen_stage_ = -1;
  if (wayOutBit) wayOutBit->Owner().SetActive(false);
  if (_myCanvasGroup) {
    // A fade left over from Finish would end by switching the panel off in the middle of the new
    // work.
    engine::Tweens::Kill(*_myCanvasGroup);
    _myCanvasGroup->SetAlpha(1.0f);
  }
}

void LoadingPanel::ColdBootApplication(LoadCallBack callBack) {
  // A retry replaces the earlier boot, whose routine must not go on writing PKG_L. The way
  // home's hidden load is left running: its end hides the panel before this boot hands over,
  // so a learner leaving a session stays on the subject menu the session showed.
  if (work_ == Work::ColdBoot && !_ieLoadAsync.IsNone()) StopRoutine(_ieLoadAsync);
  LoadInitialized(true);
  // Kept twice: _callBack is cleared by the next LoadInitialized, while boot_callback_ survives
  // for TakeWayOut to pass in again.
  _callBack = callBack;
  boot_callback_ = std::move(callBack);
  // Set before the routine starts, because ColdBoot clears boot_pending_ and Fail chooses the
  // button's label by work_.
  work_ = Work::ColdBoot;
  boot_pending_ = true;
  _ieLoadAsync = StartRoutine(ColdBoot());
}

void LoadingPanel::LoadAsyncScene(const std::string& nameScene, LoadCallBack callBack,
                                  const std::vector<std::any>& args) {
  (void)args;
  LoadInitialized(true);
  // LoadScene reads the name back from the StateController, so it has to be stored before the
  // routine starts.
  if (StateController* state = StateController::Instance()) state->SetCurrentStateSceneName(nameScene);
  ShowAD();
  _callBack = std::move(callBack);
  _ieLoadAsync = StartRoutine(LoadScene());
}

void LoadingPanel::HideLoadAsyncScene(const std::string& nameScene, LoadCallBack callBack,
                                      const std::vector<std::any>& args) {
  (void)args;
  LoadInitialized(false);
  // The callback travels in the routine's own frame and not in _callBack. SceneView therefore does
  // not run it at 70, and a later LoadInitialized does not lose it.
  _ieLoadAsync = StartRoutine(HideLoadScene(nameScene, std::move(callBack)));
}

void LoadingPanel::DownloadAsset(std::optional<DownloadInfo> downloadInfo, LoadCallBack callBack,
                                 const std::vector<std::any>& args, FailureCallback on_failure) {
  (void)args;
  Show();
  LoadInitialized(true);
  if (!downloadInfo) return;
  // Hands the bar over to DownloadView; SceneView stands still from here on. The callback waits
  // for the extracted package and on_failure for the learner's press on the way-out button.
  _isOpenDownload = true;
  work_ = Work::Download;
  _callBack = std::move(callBack);
  on_failure_ = std::move(on_failure);
  FileDisposeManager::Instance().DownloadFile(*downloadInfo);
}

// Lets the held scene in before the bar reaches 50; does nothing when no scene is being loaded.
void LoadingPanel::AllowSceneActivationTarget() {
  if (_async) _async->SetAllowSceneActivation(true);
}

void LoadingPanel::Update() {
  DownloadView();
  SceneView();
}

void LoadingPanel::ShowBar() {
  if (loadingSlider) {
    loadingSlider->SetValueWithoutNotify(_loadProgress);
    if (loadingDataView) {
      // The figure is read back from the slider, which has whole steps between 0 and 100, so the
      // text agrees with the bar.
      loadingDataView->SetText(std::to_string(static_cast<int>(std::lround(loadingSlider->Value()))) + " %");
    }
  }
  if (articleText) articleText->SetText(_temporaryMessage);
}

void LoadingPanel::SceneView() {
  // A download has its own view, and after a failure the bar stays where it stopped.
  if (_isOpenDownload || failed_) return;
  if (_loadProgress >= _percentageF * _maxValue) {
    // LoadScene holds the scene back until this point, so a quick load still shows the bar. From
    // 50 to 70 the scene has some 29 frames at the usual rate to come up before the callback runs.
    if (_isAsync) {
      _isAsync = false;
      if (_async) _async->SetAllowSceneActivation(true);
    }
    if (_loadProgress >= _percentageQ * _maxValue && _isExecuteCallBack && !boot_pending_) {
      // Cleared before the call: a callback that starts new work on this panel sets the latch
      // again through LoadInitialized, and clearing it afterwards would undo that.
      _isExecuteCallBack = false;
      if (_callBack) _callBack({});
    }
  }
  if (_loadProgress >= _maxValue) {
    _loadProgress = _maxValue;
    if (_isFinish) {
      _isFinish = false;
      Finish();
    }
  }
  GetTransform().SetAsLastSibling();
  ShowBar();
  _loadProgress += _disableFuncRate;
  // The hand-over at 70 waits for the first-run work: home without its package, or a
  // panel that fades out before its callback, would hide a failed unpacking.
  if (boot_pending_) _loadProgress = std::min(_loadProgress, _percentageQ * _maxValue - 1.0f);
}

// Reads the download's state from FileDisposeManager each frame and sorts it into three stages:
// waiting for the server (0), downloading (1) and extracting (2). A download that has ended
// without going on to be saved has failed.
void LoadingPanel::DownloadView() {
  if (!_isOpenDownload || failed_) return;
  int stage = 0;
  if (!FileDisposeManager::GetResult()) {
    _temporaryMessage = kWaitingServerText;
  } else if (!FileDisposeManager::GetisDownload()) {
    stage = 1;
    _temporaryMessage = std::string(kDownloadingText) + FileDisposeManager::GetCurrentSpeed();
    _loadProgress = FileDisposeManager::GetDownloadProgress();
  } else if (FileDisposeManager::GetisSave()) {
    stage = 2;
    _temporaryMessage = kUpdatingText;
    // 0 means still extracting, 1 done, and any other value is an error code.
    int result = 0;
    _loadProgress = FileDisposeManager::GetProgressResults(result);
    if (result == 1) {
      ShowBar();
      // The panel stays active while it fades, so this branch is reached again on the following
      // frames; the latch keeps the callback and the fade to one run.
      if (_isFinish) {
        _isFinish = false;
        Finish();
      }
      return;
    }
    if (result != 0) {
      engine::Log::Error("loading panel: the downloaded package could not be extracted (code " +
                         std::to_string(result) + ")");
      Fail(kExtractFailedText);
      return;
    }
  } else {
    _temporaryMessage = kDownloadFailedText;
    ShowBar();
    Fail(kDownloadFailedText);
    return;
  }
  // A server that accepts and then says nothing would hold the panel for ever.
  // Wall-clock time: the network does not wait for frames.
  const auto now = std::chrono::steady_clock::now();
  // Only a new stage or a changed progress value restarts the clock. The speed in the status text
  // does not count, and the limit covers the waiting and the extraction as well as the transfer.
  if (stage != last_seen_stage_ || _loadProgress != last_seen_progress_) {
    last_seen_stage_ = stage;
    last_seen_progress_ = _loadProgress;
    last_progress_at_ = now;
  } else {
    const float limit = engine::Settings::GetFloat(kDownloadTimeoutSetting, kDownloadTimeoutDefault);
    if (std::chrono::duration<float>(now - last_progress_at_).count() > limit) {
      engine::Log::Warning("loading panel: the download made no progress for " + std::to_string(limit) +
                           " s; stopped");
      FileDisposeManager& downloads = FileDisposeManager::Instance();
      // The transfer is stopped before the failure is shown, so it does not run on behind the
      // way-out button.
      if (!FileDisposeManager::download.IsNone()) downloads.StopIE(FileDisposeManager::download);
      Fail(kDownloadTimeoutText);
      return;
    }
  }
  ShowBar();
}

void LoadingPanel::Finish() {
  // Scene and boot work had its callback at 70; a download gets it only here, once the package is
  // extracted and before the fade begins.
  if (_isOpenDownload && _callBack) _callBack({});
  if (!_myCanvasGroup) {
    Owner().SetActive(false);
    return;
  }
  engine::Tweens::Fade(*_myCanvasGroup, 0.0f, kFadeSeconds)
      .OnComplete([self = engine::Ref<LoadingPanel>(this)] {
        if (!self) return;
        self->Owner().SetActive(false);
        // The panel is reused, so its alpha is restored once it is out of sight. The reference is
        // checked first because the panel may be destroyed during the fade.
        if (self->_myCanvasGroup) self->_myCanvasGroup->SetAlpha(1.0f);
      });
}

// Leaves the panel up with the reason on it. Both views return early while failed_ is set, so the
// learner's press on the button is what moves things on; a cold boot offers a retry, other work a
// way back.
void LoadingPanel::Fail(std::string reason) {
  failed_ = true;
  failure_reason_ = std::move(reason);
  _temporaryMessage = failure_reason_;
  if (articleText) articleText->SetText(failure_reason_);
  if (wayOutBit) {
    SetLabel(*wayOutBit, work_ == Work::ColdBoot ? kRetryLabel : kBackLabel);
    wayOutBit->Owner().SetActive(true);
  }
}

void LoadingPanel::TakeWayOut() {
  if (!failed_) return;
  if (work_ == Work::ColdBoot) {
    ColdBootApplication(boot_callback_);
    return;
  }
  // Both are taken out before LoadInitialized clears them. The callback runs last, with the panel
  // already hidden, so it may show another panel or start this one again.
  FailureCallback on_failure = std::move(on_failure_);
  const std::string reason = failure_reason_;
  LoadInitialized(true);
  Owner().SetActive(false);
  if (on_failure) on_failure(reason);
}

// Makes sure the built-in package is unpacked, then prepares the first run's resource map and lets
// the bar go on. On a failure it ends early with boot_pending_ still set, so the boot callback
// does not run; a retry goes through the whole sequence again.
engine::Routine LoadingPanel::ColdBoot() {
  FlowDataManager& hub = FlowDataManager::Instance();
  const std::string pkg_l = hub.PathIndicate.PkgL;
  const std::string resource_map = engine::Folders::PersistentData().string() + "/" + kResourceMapFile;
  if (BuiltinPackagePresent(pkg_l)) {
    // A damaged unpacked copy would open empty sessions or none: it is unpacked again.
    if (const std::optional<std::string> damage = BuiltinPackageDamage(pkg_l)) {
      engine::Log::Warning("loading panel: the unpacked built-in package in " + pkg_l +
                           " is damaged: " + *damage + "; it is unpacked again from the built-in copy");
      ClearUnpackedPackage(pkg_l);
      if (StateController* state = StateController::Instance())
        state->AddLearnerNotice(kBuiltinRepairedNotice);
    }
  }
  // Asked afresh and not as an else branch, because the repair above has just emptied the folder
  // and needs the same unpacking as a first run.
  if (!BuiltinPackagePresent(pkg_l)) {
    // First run, or a first run that was cut off or failed: done again from the copy on.
    _temporaryMessage = kUpdatingLocalText;
    const std::string archive = pkg_l + "/" + kBuiltinArchive;
    const fs::path source = engine::Folders::StreamingAssets() / kBuiltinArchive;
    std::error_code error;
    // Checked before the copy, so a missing archive is reported at once with its own hint and not
    // as a copy that ran out of time.
    if (!fs::is_regular_file(source, error)) {
      engine::Log::Error("loading panel: the built-in package " + source.string() +
                         " is missing; reinstall the application");
      Fail(std::string(kLocalFailedText) + kMissingArchiveHint);
      co_return;
    }
    // Shared: a retry may stop this routine while the copy still runs.
    auto copied = std::make_shared<bool>(false);
    FileDisposeManager::Instance().BatchDownloads(
        BatchRequest(StreamingAssetsUrl() + "/" + kBuiltinArchive, archive), [copied] { *copied = true; });
    const float copy_limit = engine::Settings::GetFloat(kCopyTimeoutSetting, kCopyTimeoutDefault);
    const auto copy_started = std::chrono::steady_clock::now();
    while (!*copied) {
      // The length of this work is unknown, so the bar only creeps: 100 frames add 2 instead of
      // 70.
      _disableFuncRate = 0.02f;
      co_await engine::Wait::NextFrame();
      if (std::chrono::duration<float>(std::chrono::steady_clock::now() - copy_started).count() >
          copy_limit) {
        engine::Log::Error("loading panel: copying the built-in package did not finish within " +
                           std::to_string(copy_limit) + " s");
        Fail(std::string(kLocalFailedText) + kUnpackFailedHint);
        co_return;
      }
    }
    co_await engine::Wait::Seconds(0.1f);
    _decompr = std::make_unique<DecompressZIP>();
    _decompr->DecompressFile(archive, pkg_l + "/", DecompressZIP::PackagePassword());
    int result = 0;
    while (true) {
      // The slow rate is kept up while the archive is unpacked; GetProgressResult is called here
      // for its result code, 0 while it is still working.
      _disableFuncRate = 0.02f;
      static_cast<void>(_decompr->GetProgressResult(result));
      if (result != 0) break;
      co_await engine::Wait::NextFrame();
    }
    // Removed after success and failure alike, since a retry copies it again.
    fs::remove(archive, error);
    if (result != 1) {
      // The extraction marker stays, so the next start unpacks again.
      engine::Log::Error("loading panel: unpacking the built-in package failed (code " +
                         std::to_string(result) + ")");
      Fail(std::string(kLocalFailedText) + kUnpackFailedHint);
      co_return;
    }
    co_await engine::Wait::Seconds(0.1f);
    _disableFuncRate = 0.7f;
  }
  std::error_code error;
  // The missing map marks a first run, which switches the tutorial on. This happens before
  // boot_pending_ is cleared, so the callback at 70 already finds the tutorial set. The copy of
  // the map is started but not waited for.
  if (!fs::exists(resource_map, error)) {
    if (StateController* state = StateController::Instance()) state->SettingStudyHelp(true);
    FileDisposeManager::Instance().BatchDownloads(
        BatchRequest(StreamingAssetsUrl() + "/" + kResourceMapFile, resource_map));
  }
  // Releases the bar, which was held at 69. At 0.7 a frame it passes 70 within two frames and the
  // boot callback runs.
  boot_pending_ = false;
  co_await engine::Wait::EndOfFrame();
}

engine::Routine LoadingPanel::LoadScene() {
  _isAsync = true;
  _temporaryMessage = kLoadingText;
  const StateController* state = StateController::Instance();
  const std::string scene = state != nullptr ? state->CurrentStateSceneName() : std::string();
  _async = engine::SceneManager::Current().LoadSceneAsync(scene);
  if (!_async) co_return;
  // A second owner: LoadInitialized may drop _async while this routine is still waiting on the
  // operation.
  std::shared_ptr<engine::SceneLoadOperation> load = _async;
  load->SetAllowSceneActivation(false);
  _loadProgress = load->Progress() * 100.0f;
  // With activation held back the load counts as ready at 0.9. Until then 1 a frame is added here
  // on top of SceneView's own step.
  while (load->Progress() < 0.9f && !load->IsDone()) {
    co_await engine::Wait::EndOfFrame();
    _loadProgress += 1.0f;
  }
  // The frame keeps the operation alive; the condition only looks at it.
  const engine::SceneLoadOperation* operation = load.get();
  co_await engine::Wait::Until([operation] { return operation->IsDone(); });
}

// Loads a scene behind the small bar and activates it as soon as it is ready, without waiting for
// the bar to reach 50. The panel is then switched off directly, with no fade. Both arguments are
// taken by value because they must outlive the caller.
engine::Routine LoadingPanel::HideLoadScene(std::string nameScene, LoadCallBack callBack) {
  std::shared_ptr<engine::SceneLoadOperation> load =
      engine::SceneManager::Current().LoadSceneAsync(nameScene);
  if (!load) co_return;
  load->SetAllowSceneActivation(false);
  _loadProgress = load->Progress() * 100.0f;
  while (load->Progress() < 0.9f && !load->IsDone()) {
    co_await engine::Wait::EndOfFrame();
    _loadProgress += 1.0f;
    if (hideLoadingSlider) hideLoadingSlider->SetValueWithoutNotify(_loadProgress);
  }
  load->SetAllowSceneActivation(true);
  if (callBack) callBack({});
  co_await engine::Wait::EndOfFrame();
  Owner().SetActive(false);
}

void LoadingPanel::Show() {
  max = 0;
  current = 0;
  failed_pictures_ = 0;
  // Pictures still on their way from an earlier Show carry the old number and are dropped when
  // they arrive.
  ++picture_generation_;
  if (loadingBg) loadingBg->Clear();
  const std::vector<fs::path> files = FilesIn(FlowDataManager::Instance().PathIndicate.ImgAD);
  if (files.empty()) {
    engine::Log::Info("无图片");
    SetSinglePicture(defaultCover);
    return;
  }
  if (files.size() == 1) {
    LoadPicture(files.front().string(), picture_generation_, true);
    return;
  }
  // The carousel shows through the single view only while that holds no picture.
  SetSinglePicture(nullptr);
  // Set before the loads begin, as the waiting routine compares the answers with it.
  max = static_cast<int>(files.size());
  for (const fs::path& file : files) LoadPicture(file.string(), picture_generation_, false);
  static_cast<void>(StartRoutine(StartCarouselWhenLoaded(picture_generation_)));
}

void LoadingPanel::SetSinglePicture(const std::shared_ptr<engine::Texture>& picture) {
  engine::RawImage* single = loadingInfo.Get();
  if (single == nullptr) return;
  single->SetTexture(picture);
  // Without a picture the view would be a white sheet over the carousel.
  single->SetColor(engine::Color{1.0f, 1.0f, 1.0f, picture != nullptr ? 1.0f : 0.0f});
}

void LoadingPanel::LoadPicture(const std::string& path, int generation, bool alone) {
  engine::Ref<LoadingPanel> self(this);
  AssetLoadManager::Instance().OuterTexture(
      "file://" + path,
      [self, generation, alone](std::shared_ptr<engine::Texture2D> picture) {
        // The panel may be gone or showing a newer set by the time the picture arrives.
        if (!self || self->picture_generation_ != generation || !picture) return;
        if (alone) {
          self->SetSinglePicture(picture);
          return;
        }
        if (self->loadingBg) self->loadingBg->Show(picture);
        ++self->current;
      },
      [self, generation, alone, path] {
        engine::Log::Warning("loading panel: the picture " + path + " could not be loaded");
        if (self && self->picture_generation_ == generation && !alone) ++self->failed_pictures_;
      });
}

engine::Routine LoadingPanel::StartCarouselWhenLoaded(int generation) {
  co_await engine::Wait::NextFrame();
  // A picture that fails counts as answered, so one bad file does not stop the carousel.
  co_await engine::Wait::Until(
      [this, generation] { return picture_generation_ != generation || current + failed_pictures_ >= max; });
  // After a newer Show this routine ends quietly; the newer set has its own. With three files and
  // one that fails, the wait ends at 2 + 1 = 3.
  if (picture_generation_ != generation || !loadingBg) co_return;
  loadingBg->StartTheAnimation();
}

// Uses the cover folder, not the folder Show reads, and acts only when it holds exactly one file.
// With none or several, or when the load fails, the pictures stay as they are.
void LoadingPanel::ShowAD() {
  const std::vector<fs::path> files = FilesIn(FlowDataManager::Instance().PathIndicate.ImgCover);
  if (files.size() != 1) return;
  engine::Ref<LoadingPanel> self(this);
  AssetLoadManager::Instance().OuterTexture("file://" + files.front().string(),
                                            [self](std::shared_ptr<engine::Texture2D> picture) {
                                              if (self && self->loadingBg && picture)
                                                self->loadingBg->ShowEverywhere(picture);
                                            },
                                            {});
}

// The path is built from the class's full name, so renaming the class also changes the template's
// path.
void LoadingPanel::RegisterTemplate() {
  engine::Templates::Register(
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<LoadingPanel>(),
      BuildTemplate);
}

// Builds the layout that later panels are cloned from. The carousel comes first, then the single
// picture that lies over it, then the progress view, the hidden load's bar and the way-out button.
void LoadingPanel::BuildTemplate(engine::SceneObject& root) {
  using engine::RectTransform;
  RectTransform& rect = HudWidgets::Stretch(RectTransform::Ensure(root));
  root.AddComponent<engine::Image>().SetColor(engine::Color{0.05f, 0.06f, 0.08f, 1.0f});
  root.AddComponent<engine::CanvasGroup>();
  auto& panel = root.AddComponent<LoadingPanel>();

  panel.defaultCover = UiArt::Texture("cover");
  RectTransform& pictures = HudWidgets::Rect(rect, "LoadingBg", {}, {1920.0f, 1080.0f});
  // The slots waiting beside the shown one stay out of sight in a window wider than 16:9.
  pictures.Owner().AddComponent<engine::Mask>();
  auto& carousel = pictures.Owner().AddComponent<LoopImages>();
  // The transparent anchors and the picture slots use the same three positions, one picture width
  // of 1920 apart: left, shown and right.
  auto anchor = [&pictures](const char* name, float x) {
    RectTransform& at = HudWidgets::Rect(pictures, name, {x, 0.0f}, {1920.0f, 1080.0f});
    return &at.Owner().AddComponent<engine::RawImage>();
  };
  carousel.elementA = anchor("ElementA", -1920.0f);
  carousel.elementB = anchor("ElementB", 0.0f);
  carousel.elementC = anchor("ElementC", 1920.0f);
  for (engine::RawImage* image :
       {carousel.elementA.Get(), carousel.elementB.Get(), carousel.elementC.Get()}) {
    image->SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
  }
  // Every slot starts on the cover, so a start with no school pictures shows it.
  auto slot = [&pictures, &panel](const char* name, float x) {
    RectTransform& at = HudWidgets::Rect(pictures, name, {x, 0.0f}, {1920.0f, 1080.0f});
    auto& image = at.Owner().AddComponent<engine::RawImage>();
    image.SetTexture(panel.defaultCover);
    if (panel.defaultCover == nullptr) image.SetColor(engine::Color{1.0f, 1.0f, 1.0f, 0.0f});
    return &at.Owner();
  };
  carousel.tempObj0 = slot("TempObj0", 0.0f);
  carousel.tempObj1 = slot("TempObj1", 1920.0f);
  carousel.tempObj2 = slot("TempObj2", -1920.0f);
  panel.loadingBg = &carousel;
  RectTransform& single = HudWidgets::Rect(rect, "LoadingInfo", {}, {1920.0f, 1080.0f});
  panel.loadingInfo = &single.Owner().AddComponent<engine::RawImage>();
  // Starts the single view without a picture and fully transparent, so the carousel beneath it is
  // visible.
  panel.SetSinglePicture(nullptr);

  auto bar = [](RectTransform& parent, const char* name, const engine::Vector2& at) {
    RectTransform& area = HudWidgets::Rect(parent, name, at, {1200.0f, 24.0f});
    area.Owner().AddComponent<engine::Image>().SetColor(engine::Color{0.32f, 0.35f, 0.4f, 1.0f});
    RectTransform& fill = HudWidgets::Stretch(HudWidgets::Rect(area, "Fill", {}, {}));
    fill.Owner().AddComponent<engine::Image>().SetColor(engine::Color{0.2f, 0.6f, 1.0f, 1.0f});
    auto& slider = area.Owner().AddComponent<engine::Slider>();
    slider.SetFillRect(&fill);
    // The bar only displays progress; the learner cannot drag it.
    slider.SetInteractable(false);
    return &slider;
  };
  // The progress view on a dark band, so its status and figure read over any picture.
  RectTransform& view = HudWidgets::Rect(rect, "ShowLoading", {0.0f, -420.0f}, {1560.0f, 170.0f});
  view.Owner().AddComponent<engine::Image>().SetColor(engine::Color{0.05f, 0.06f, 0.08f, 0.8f});
  panel.showLoading = &view.Owner();
  panel.loadingSlider = bar(view, "LoadingSlider", {-60.0f, -20.0f});
  panel.loadingDataView =
      &HudWidgets::Label(view, "LoadingDataView", "", {640.0f, -20.0f}, {160.0f, 50.0f}, 30);
  panel.articleText = &HudWidgets::Label(view, "ArticleText", "", {0.0f, 40.0f}, {1400.0f, 50.0f}, 30);
  panel.hideLoadingSlider = bar(rect, "HideLoadingSlider", {0.0f, -500.0f});
  panel.wayOutBit = &HudWidgets::PushButton(rect, "WayOutBit", {0.0f, -300.0f}, {300.0f, 90.0f}, kRetryLabel);
  panel.wayOutBit->Owner().SetActive(false);
}
