#pragma once

#include <optional>
#include <string>

#include "app/services/DownloadInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

/// The download prompt inside the lesson player, shown when the selected video is not stored
/// in VID yet. It offers the download; on carrier data it first asks, showing the file size;
/// on a local network it downloads at once. Once the file is stored it plays it (autorun).
class VidoeDownPanel final : public engine::Behaviour {
 public:
  /// Offers the download.
  engine::Ref<engine::Button> selectDown;
  /// Confirm and cancel in the mobile-data prompt.
  engine::Ref<engine::Button> immediatelyDownButton;
  engine::Ref<engine::Button> quitDown;
  /// Progress in the prompt.
  engine::Ref<engine::Slider> DownSlider;
  engine::Ref<engine::Text> fileSize;
  /// Progress without the prompt.
  engine::Ref<engine::Slider> bufferSlider;
  /// The mobile-data prompt and the plain progress view.
  engine::Ref<engine::SceneObject> popupView;
  engine::Ref<engine::SceneObject> bufferView;

  /// Prepares the prompt for the video at url.
  void Show(const std::string& url);
  /// The offer was taken: what happens depends on the network (none, carrier data, LAN).
  void SelectDownFun();
  /// The size answer: "(文件大小" + size + ")", or "文件大小 --" for an empty text.
  void ViewFileSize(const std::string& size);
  /// Plays the stored file once it exists; tried again each frame until then.
  void Autoplay();

  [[nodiscard]] bool IsDownloading() const { return _isDown; }
  /// The local file the download is stored as.
  [[nodiscard]] const std::string& PlayPath() const { return _playPath; }

 protected:
  void Start() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void StartDownload();

  std::optional<DownloadInfo> _info;
  bool _isDown = false;
  /// The prompt's slider shows the progress (else bufferSlider).
  bool _isPopupPanel = false;
  std::string _playPath;
};
