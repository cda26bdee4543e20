/*
 * Fetches a picture through the hub's cache, filed under the url's file name, and puts it on the
 * view when it arrives.
 */
#include "screens/SubjectTextImage.h"

#include <memory>

#include "app/services/FileDisposeManager.h"
#include "app/services/FlowDataManager.h"
#include "platform/core/CloneMap.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"

void SubjectTextImage::Show(const std::string& url) {
  const std::string name = FileDisposeManager::UrlFileName(url);
  if (name.empty()) return;
  FlowDataManager& hub = FlowDataManager::Instance();
  // Set after the name check, so a url without a file name leaves the earlier request current.
  shown_url_ = url;
  hub.CheckCachingFetchImages(
      hub.PathIndicate.Img + "/" + name, url,
      [self = engine::Ref<SubjectTextImage>(this), url](std::shared_ptr<engine::Texture2D> picture) {
        // The component may be gone by the time the answer comes.
        if (!self || self->shown_url_ != url || !picture) return;
        if (engine::RawImage* view = self->texture2D.Get()) {
          view->SetTexture(picture);
          view->SetColor(engine::Color::kWhite);
        }
      });
}

void SubjectTextImage::RemapReferences(const engine::CloneMap& map) {
  map.Remap(texture2D);
}
