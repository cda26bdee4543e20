/*
 * Runs the download prompt from offer to playback. Show records the request and the expected local
 * file and must come before a download, since StartDownload does nothing without that record.
 * SelectDownFun then chooses by network mode between a message, a prompt that waits for
 * confirmation, and an immediate start. While _isDown is set, Update polls the progress each
 * frame, and Autoplay hands the finished file to VideoControl.
 */
#include "app/media/VidoeDownPanel.h"

#include <filesystem>

#include "app/framework/HomeScreens.h"
#include "app/media/VideoControl.h"
#include "app/services/FileDisposeManager.h"
#include "app/services/FlowDataManager.h"
#include "app/services/NetworkTools.h"
#include "platform/core/CloneMap.h"

namespace {

constexpr const char* kVideoSuffix = ".mp4";
constexpr int kNoNetwork = 0;
// Any mode other than these two is treated as a local network and downloads without asking.
constexpr int kCarrierData = 1;

void SetShown(const engine::Ref<engine::SceneObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}

void SetShown(const engine::Ref<engine::Button>& part, bool shown) {
  if (part) part->Owner().SetActive(shown);
}

void PercentSlider(const engine::Ref<engine::Slider>& slider) {
  if (!slider) return;
  slider->SetMinValue(0.0f);
  slider->SetMaxValue(100.0f);
  slider->SetWholeNumbers(true);
}

}  // namespace

void VidoeDownPanel::Show(const std::string& url) {
  SetShown(selectDown, true);
  const std::string folder = FlowDataManager::Instance().PathIndicate.Vid;
  // The name the download service stores the video under (stem + suffix), so that the file
  // that arrives is the one played.
  _playPath = folder + "/" + std::filesystem::path(FileDisposeManager::UrlFileName(url)).stem().string() +
              kVideoSuffix;
  DownloadInfo info;
  info.getUrlPath = url;
  info.savePath = folder;
  info.suffix = kVideoSuffix;
  _info = std::move(info);
  SetShown(popupView, false);
  SetShown(bufferView, false);
}

void VidoeDownPanel::Start() {
  // The listeners keep a Ref and test it before use, because a click could reach them after the
  // panel is gone.
  const engine::Ref<VidoeDownPanel> self(this);
  if (quitDown) {
    quitDown->OnClick().AddListener([self] {
      if (!self) return;
      SetShown(self->popupView, false);
      SetShown(self->selectDown, true);
    });
  }
  if (immediatelyDownButton) {
    immediatelyDownButton->OnClick().AddListener([self] {
      if (self) self->StartDownload();
    });
  }
  if (selectDown) {
    selectDown->OnClick().AddListener([self] {
      if (self) self->SelectDownFun();
    });
  }
}

void VidoeDownPanel::SelectDownFun() {
  const int mode = NetworkTools::Instance().CheckingNetworkMode();
  if (mode == kNoNetwork) {
    HomeScreens::Current().ShowHelp("请检查网络");
  } else if (mode == kCarrierData) {
    SetShown(popupView, true);
    _isPopupPanel = true;
    PercentSlider(DownSlider);
    if (_info) {
      const engine::Ref<VidoeDownPanel> self(this);
      // The size arrives through a callback, so the prompt is already open by then. The download
      // itself waits for immediatelyDownButton.
      FileDisposeManager::Instance().GetServerFileSizes(_info->getUrlPath, [self](const std::string& size) {
        if (self) self->ViewFileSize(size);
      });
    }
  } else {
    SetShown(bufferView, true);
    _isPopupPanel = false;
    PercentSlider(bufferSlider);
    StartDownload();
  }
  SetShown(selectDown, false);
}

void VidoeDownPanel::StartDownload() {
  if (!_info) return;
  FileDisposeManager::Instance().DownloadFile(*_info);
  _isDown = true;
}

void VidoeDownPanel::ViewFileSize(const std::string& size) {
  if (fileSize) fileSize->SetText(size.empty() ? "文件大小 --" : "(文件大小" + size + ")");
}

void VidoeDownPanel::Update() {
  if (!_isDown) return;
  const engine::Ref<engine::Slider>& slider = _isPopupPanel ? DownSlider : bufferSlider;
  float shown = FileDisposeManager::GetDownloadProgress();
  if (slider) {
    slider->SetValue(shown);
    // Reading the value back makes the test below use what the slider holds after its range and
    // whole-number setting; with no slider the raw progress is tested.
    shown = slider->Value();
  }
  if (shown >= 100.0f) Autoplay();
}

void VidoeDownPanel::Autoplay() {
  std::error_code error;
  // Full progress does not prove that the file is in place. Returning with _isDown still set makes
  // Update try again next frame, and the error_code form reports a failed lookup without throwing.
  if (!std::filesystem::is_regular_file(_playPath, error)) return;
  // Cleared before the handover so that Update does not start the video a second time.
  _isDown = false;
  VideoControl::Instance().Show(_playPath, nullptr, true);
  Owner().SetActive(false);
}

// Lists each Ref field of the panel, so that a clone points at its own parts; a new Ref field
// needs a line here too.
void VidoeDownPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(selectDown);
  map.Remap(immediatelyDownButton);
  map.Remap(quitDown);
  map.Remap(DownSlider);
  map.Remap(fileSize);
  map.Remap(bufferSlider);
  map.Remap(popupView);
  map.Remap(bufferView);
}
