#include "screens/ProfileUpdatesPanel.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "app/framework/HomeScreens.h"
#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/BatchRequest.h"
#include "app/services/FileDisposeManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/HostMessageChannel.h"
#include "app/services/StateController.h"
#include "app/services/SubjectReportData.h"
#include "hud/HudWidgets.h"
#include "hud/SessionHooks.h"
#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Wait.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/LoadingPanel.h"
#include "screens/ScreenFiles.h"
#include "vehicle/controls/QiCheAround.h"

namespace fs = std::filesystem;

namespace {

/// pattern with "{0}" and "{1}" replaced by the arguments.
std::string Format(std::string pattern, const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string marker = "{";
    marker += std::to_string(i);
    marker += '}';
    for (std::size_t at = pattern.find(marker); at != std::string::npos;
         at = pattern.find(marker, at + args[i].size())) {
      pattern.replace(at, marker.size(), args[i]);
    }
  }
  return pattern;
}

std::int32_t CurrentSchoolId() {
  StateController* state = StateController::Instance();
  if (state == nullptr || !state->GetUserData()) return 0;
  return state->GetUserData()->SchoolID;
}

/// Empties a staging folder except a partial download (".temp" and its ".temp.info"), so a
/// cut download resumes while nothing of an earlier package is swapped in with the new one.
void PrepareStaging(const std::string& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    const bool partial = name.ends_with(".temp") || name.ends_with(".temp.info");
    if (partial && entry.is_regular_file(error)) continue;
    std::error_code remove_error;
    fs::remove_all(entry.path(), remove_error);
    if (remove_error)
      engine::Log::Warning("cannot clear " + entry.path().string() + ": " + remove_error.message());
  }
}

}  // namespace

template <class... Args, class F>
auto ProfileUpdatesPanel::Guard(std::uint32_t request, F handler) {
  return
      [self = engine::Ref<ProfileUpdatesPanel>(this), request, handler = std::move(handler)](Args... args) {
        ProfileUpdatesPanel* panel = self.Get();
        if (panel == nullptr || request != panel->request_) {
          engine::Log::Info("school binding: a reply for an earlier step was dropped");
          return;
        }
        handler(*panel, args...);
      };
}

void ProfileUpdatesPanel::Started() {
  if (engine::Button* back = backBit.Get()) back->OnClick().AddListener([this] { BackHome(); });
}

void ProfileUpdatesPanel::OnEnable() {
  if (QiCheAround* viewer = QiCheAround::instance.Get()) viewer->isLock = true;
}

void ProfileUpdatesPanel::OnDisable() {
  if (QiCheAround* viewer = QiCheAround::instance.Get()) viewer->isLock = false;
  SetAffirm(nullptr);
  Prompt("");
  // Whatever was under way stops here (the message box replaced the panel, or it was left).
  NewRequest();
}

void ProfileUpdatesPanel::Prompt(const std::string& text) {
  if (engine::Text* label = hideText.Get()) label->SetText(text);
}

void ProfileUpdatesPanel::SetAffirm(std::function<void()> action) {
  engine::Button* affirm = affirmBit.Get();
  if (affirm == nullptr) return;
  affirm->OnClick().RemoveAllListeners();
  if (action) affirm->OnClick().AddListener(std::move(action));
}

void ProfileUpdatesPanel::ParsingError() {
  NewRequest();
  // A new scan also ends a download countdown of the previous one.
  StopAllRoutines();
  _isAnewLoad = false;
  Prompt(kScanErrorText);
  SetAffirm([] { HostMessageChannel::Send("2"); });
}

void ProfileUpdatesPanel::ParsingSuccess(int newSchoolID) {
  const std::uint32_t request = NewRequest();
  StopAllRoutines();
  _isAnewLoad = true;
  // Until the question is up, confirm must not act on an earlier scan.
  SetAffirm(nullptr);
  SubjectReportData& server = SubjectReportData::Instance();
  server.GetSchoolName(
      newSchoolID, Guard<const std::string&>(request, [newSchoolID, request](ProfileUpdatesPanel& panel,
                                                                             const std::string& name) {
        const std::int32_t current = CurrentSchoolId();
        auto ask = [newSchoolID](ProfileUpdatesPanel& live, const std::string& question) {
          live.Prompt(question);
          // Works once: a second press must not bind (and erase and download) twice.
          live.SetAffirm([&live, newSchoolID] {
            live.SetAffirm(nullptr);
            live.BindingNewSchool(newSchoolID);
          });
        };
        if (current == 0) {
          ask(panel, Format(kBindNewText, {name}));
        } else if (current == newSchoolID) {
          ask(panel, Format(kBoundAlreadyText, {name}));
        } else {
          SubjectReportData::Instance().GetSchoolName(
              current, panel.Guard<const std::string&>(
                           request, [ask, name](ProfileUpdatesPanel& live, const std::string& current_name) {
                             ask(live, Format(kReplaceText, {current_name, name}));
                           }));
        }
      }));
}

void ProfileUpdatesPanel::BindingNewSchool(int schoolID) {
  const std::uint32_t request = NewRequest();
  SubjectReportData::Instance().UploadingUserSchool(
      schoolID, Guard<std::int32_t, std::int32_t, const std::vector<Imgurl>&>(
                    request, [](ProfileUpdatesPanel& panel, std::int32_t code, std::int32_t school,
                                const std::vector<Imgurl>& pictures) {
                      panel.DownloadDrivingSchoolResources(code, school, pictures);
                    }));
}

void ProfileUpdatesPanel::DownloadDrivingSchoolResources(int code, int schoolID,
                                                         const std::vector<Imgurl>& pictures) {
  if (code != 0) {
    Prompt(kNotSignedInText);
    return;
  }
  Prompt(kRequestingText);
  if (StateController* state = StateController::Instance()) state->CheckingUserRights(schoolID);
  const std::uint32_t request = request_;
  engine::Ref<ProfileUpdatesPanel> self(this);
  FlowDataManager::Instance().ErasurePackageData(false, [self, request, pictures] {
    ProfileUpdatesPanel* panel = self.Get();
    if (panel == nullptr || request != panel->request_) return;
    DownImage(pictures);
    SubjectReportData::Instance().GetDownloadDrivingSchoolResourcesInfo(
        panel->Guard<const Msg&, const SchoolPackageInformation&>(
            request, [](ProfileUpdatesPanel& live, const Msg& msg, const SchoolPackageInformation& info) {
              live.GetSchoolResourcesInfo(msg, info);
            }));
  });
}

void ProfileUpdatesPanel::DownImage(const std::vector<Imgurl>& pictures) {
  const std::string& folder = FlowDataManager::Instance().PathIndicate.ImgAD;
  for (const Imgurl& picture : pictures) {
    const std::optional<std::string> path = ScreenFiles::CachePath(folder, picture.imgurl);
    if (path) FileDisposeManager::Instance().BatchDownloads(BatchRequest(picture.imgurl, *path));
  }
}

void ProfileUpdatesPanel::GetSchoolResourcesInfo(const Msg& msg, const SchoolPackageInformation& info) {
  if (msg.code != 0) {
    Prompt(msg.info);
    return;
  }
  if (info.data.empty()) {
    Prompt(kNoResourceText);
    return;
  }
  const std::string url = info.data;
  FileDisposeManager::Instance().GetServerFileSizes(
      url, Guard<const std::string&>(request_, [](ProfileUpdatesPanel& panel, const std::string& size) {
        panel.ViewFileSize(size);
      }));
  SetAffirm([this, url] {
    SetAffirm(nullptr);
    StartRoutine(ReadyToDownload(url));
  });
}

void ProfileUpdatesPanel::ViewFileSize(const std::string& size) {
  Prompt(size.empty() ? std::string(kUnknownSizeText) : Format(kSizeText, {size}));
}

engine::Routine ProfileUpdatesPanel::ReadyToDownload(std::string url) {
  // A size reply still on its way must not overwrite the prompts from here on.
  NewRequest();
  Prompt(kCheckingText);
  co_await engine::Wait::Seconds(kPromptSeconds);
  Prompt(kCheckedText);
  co_await engine::Wait::Seconds(kPromptSeconds);
  DownPackage(url);
}

std::string ProfileUpdatesPanel::StagingFolder() {
  return FlowDataManager::Instance().PathIndicate.PkgN + kStagingSuffix;
}

DownloadInfo ProfileUpdatesPanel::PackageDownload(const std::string& url, const std::string& folder) {
  DownloadInfo info;
  info.getUrlPath = url;
  info.suffix = ".zip";
  info.savePath = folder;
  info.isDecompressions = true;
  info.isVerifyMD5 = false;
  info.targetZip = folder;
  return info;
}

void ProfileUpdatesPanel::DownPackage(const std::string& url) {
  SessionHooks::Current().CollectGarbage();
  const std::string staging = StagingFolder();
  PrepareStaging(staging);
  LoadingPanel* loading = UIPanelManager::Instance().ShowActivateAnnularViewUI<LoadingPanel>();
  if (loading == nullptr) {
    engine::Log::Error("the loading panel cannot be shown; the school package is not downloaded");
    return;
  }
  engine::Ref<ProfileUpdatesPanel> self(this);
  loading->DownloadAsset(
      PackageDownload(url, staging),
      [self](const std::vector<std::any>&) {
        // The package is installed even when the panel is gone by now.
        if (ProfileUpdatesPanel* panel = self.Get()) {
          panel->CallBack();
        } else {
          InstallDownloadedPackage();
        }
      },
      {},
      [self](const std::string& reason) {
        engine::Log::Warning("the school package was not installed: " + reason);
        // The old package is gone already: home falls back to the built-in one.
        if (self) UIPanelManager::Instance().HideViewUI<ProfileUpdatesPanel>();
        HomeScreens::Current().ShowHomePanel();
        HomeScreens::Current().InstallSubjectInformation();
      });
}

void ProfileUpdatesPanel::CallBack() {
  UIPanelManager::Instance().HideViewUI<ProfileUpdatesPanel>();
  InstallDownloadedPackage();
}

void ProfileUpdatesPanel::InstallDownloadedPackage() {
  const FlowDataManager& data = FlowDataManager::Instance();
  if (!ScreenFiles::SwapInStaged(StagingFolder(), data.PathIndicate.PkgN)) {
    engine::Log::Error("the downloaded school package could not be put in place");
  }
  HomeScreens::Current().ShowHomePanel();
  HomeScreens::Current().InstallSubjectInformation();
  const std::string cover_folder = data.PathIndicate.ImgCover;
  SubjectReportData::Instance().GetSchoolCover(CurrentSchoolId(), [cover_folder](const std::string& url) {
    // The previous school's cover must never be shown for this one, even when the new
    // cover does not arrive.
    ScreenFiles::ClearFolder(cover_folder);
    if (const std::optional<std::string> path = ScreenFiles::CachePath(cover_folder, url)) {
      FileDisposeManager::Instance().BatchDownloads(BatchRequest(url, *path));
    }
  });
}

void ProfileUpdatesPanel::BackHome() {
  HomeScreens::Current().ShowHomePanel();
  if (_isAnewLoad) HomeScreens::Current().InstallSubjectInformation();
  UIPanelManager::Instance().DestoryAnnularViewUI<ProfileUpdatesPanel>();
}

void ProfileUpdatesPanel::ShowParsingError() {
  if (auto* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<ProfileUpdatesPanel>())
    panel->ParsingError();
}

void ProfileUpdatesPanel::ShowParsingSuccess(int newSchoolID) {
  if (auto* panel = UIPanelManager::Instance().ShowActivateAnnularViewUI<ProfileUpdatesPanel>()) {
    panel->ParsingSuccess(newSchoolID);
  }
}

void ProfileUpdatesPanel::RegisterTemplate() {
  engine::Templates::Register(
      std::string(UIPanelManager::kTemplateFolder) + "/" + ManagerTools::TypeFullName<ProfileUpdatesPanel>(),
      BuildTemplate);
}

void ProfileUpdatesPanel::BuildTemplate(engine::SceneObject& root) {
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  root.AddComponent<engine::Image>().SetColor(HudWidgets::kDialogShade);
  auto& panel = root.AddComponent<ProfileUpdatesPanel>();
  engine::RectTransform& window =
      HudWidgets::Picture(rect, "Window", {}, {900.0f, 480.0f}, HudWidgets::kDialogFace).GetRectTransform();
  panel.hideText = &HudWidgets::Label(window, "HideText", "", {0.0f, 80.0f}, {820.0f, 220.0f}, 30);
  panel.affirmBit = &HudWidgets::PushButton(window, "AffirmBit", {-160.0f, -150.0f}, {260.0f, 80.0f}, "确认");
  panel.backBit = &HudWidgets::PushButton(window, "BackBit", {160.0f, -150.0f}, {260.0f, 80.0f}, "返回");
}

void ProfileUpdatesPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(affirmBit);
  map.Remap(backBit);
  map.Remap(hideText);
}
