#include "app/media/Snippet.h"

#include "app/media/VideoControl.h"
#include "app/services/FileDisposeManager.h"
#include "app/services/FlowDataManager.h"
#include "platform/core/CloneMap.h"

void Snippet::Awake() {
  if (!snippetTo) return;
  snippetTo->OnValueChanged().AddListener([self = engine::Ref<Snippet>(this)](bool on) {
    if (self) self->SurveillanceResults(on);
  });
}

void Snippet::Show(const std::string& url, int index) {
  _videoUrl = url;
  if (index == 0 && snippetTo) snippetTo->SetIsOn(true);
  const std::string thumbnail_url = url + ".jpg";
  FlowDataManager& hub = FlowDataManager::Instance();
  const std::string cache = hub.PathIndicate.Img + "/" + FileDisposeManager::UrlFileName(thumbnail_url);
  hub.CheckCachingFetchImages(
      cache, thumbnail_url,
      [self = engine::Ref<Snippet>(this), url, index](std::shared_ptr<engine::Texture2D> picture) {
        // A reused row may show another video by the time an old thumbnail arrives.
        if (!self || self->_videoUrl != url) return;
        if (self->myTexture) self->myTexture->SetTexture(std::move(picture));
        // The first row is prepared when its thumbnail arrives, unless the learner has picked
        // another row meanwhile.
        if (index == 0 && self->snippetTo && self->snippetTo->IsOn()) self->SurveillanceResults(true);
      });
}

void Snippet::SurveillanceResults(bool on) {
  if (myMask) myMask->SetActive(!on);
  if (!on) return;
  std::shared_ptr<engine::Texture> thumbnail = myTexture ? myTexture->GetTexture() : nullptr;
  VideoControl::Instance().Show(_videoUrl, std::move(thumbnail), false);
}

void Snippet::RemapReferences(const engine::CloneMap& map) {
  map.Remap(snippetTo);
  map.Remap(myTexture);
  map.Remap(myMask);
}
