#include "app/media/ImagePreview.h"

#include <filesystem>
#include <memory>

#include "app/framework/UIPanelManager.h"
#include "app/media/ImagePreviewControlPanel.h"
#include "app/media/VideoControl.h"
#include "app/services/FileDisposeManager.h"
#include "app/services/FlowDataManager.h"
#include "platform/core/CloneMap.h"

std::string ImagePreview::ThumbnailUrl(const std::string& url) {
  const std::string name = FileDisposeManager::UrlFileName(url);
  if (name.empty()) return url;
  const std::filesystem::path file(name);
  const std::string thumbnail = file.stem().string() + kThumbnailMark + file.extension().string();
  std::string result = url;
  for (std::size_t at = result.find(name); at != std::string::npos;
       at = result.find(name, at + thumbnail.size())) {
    result.replace(at, name.size(), thumbnail);
  }
  return result;
}

void ImagePreview::Show(const SbjectImages& record) {
  const std::string thumbnail_url = ThumbnailUrl(record.url);
  FlowDataManager& hub = FlowDataManager::Instance();
  const std::string cache = hub.PathIndicate.Img + "/" + FileDisposeManager::UrlFileName(thumbnail_url);
  if (_enterHImageBit) _enterHImageBit->OnClick().RemoveAllListeners();
  if (_bufferEF) _bufferEF->SetActive(true);
  _shownUrl = record.url;
  hub.CheckCachingFetchImages(
      cache, thumbnail_url,
      [self = engine::Ref<ImagePreview>(this), record](std::shared_ptr<engine::Texture2D> picture) {
        // A reused row may show another picture by the time an old thumbnail arrives.
        if (!self || self->_shownUrl != record.url) return;
        if (self->_imageView) self->_imageView->SetTexture(picture);
        if (self->_bufferEF) self->_bufferEF->SetActive(false);
        if (!self->_enterHImageBit) return;
        self->_enterHImageBit->OnClick().AddListener([picture, record] {
          if (VideoControl* player = VideoControl::Existing()) player->StopTheVideo();
          if (auto* viewer =
                  UIPanelManager::Instance().ShowActivateAnnularViewUI<ImagePreviewControlPanel>()) {
            viewer->Show(picture, record);
          }
        });
      });
}

void ImagePreview::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_imageView);
  map.Remap(_enterHImageBit);
  map.Remap(_bufferEF);
}
