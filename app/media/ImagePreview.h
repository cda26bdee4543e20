#pragma once

#include <string>

#include "app/services/SbjectImages.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"

/// One row of the lesson pictures: the picture's small thumbnail (kept by the server beside
/// the picture, cached in IMG); tapping it opens the full-screen viewer.
class ImagePreview final : public engine::Behaviour {
 public:
  static constexpr const char* kThumbnailMark = "_s";

  /// Shows the thumbnail.
  engine::Ref<engine::RawImage> _imageView;
  /// Opens the viewer.
  engine::Ref<engine::Button> _enterHImageBit;
  /// Loading indicator.
  engine::Ref<engine::SceneObject> _bufferEF;

  /// Fills the row for one picture.
  void Show(const SbjectImages& record);

  /// The thumbnail URL: every occurrence of the picture's file name replaced by its stem +
  /// "_s" + its extension (a/b/p12.jpg gives a/b/p12_s.jpg).
  [[nodiscard]] static std::string ThumbnailUrl(const std::string& url);

 protected:
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  std::string _shownUrl;
};
