#pragma once

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Toggle.h"

/// One row of the lesson-video list: the video's thumbnail and a toggle that selects it.
/// Selecting a row prepares its video in the player (VideoControl) without starting it.
class Snippet final : public engine::Behaviour {
 public:
  engine::Ref<engine::Toggle> snippetTo;
  /// Shows the thumbnail.
  engine::Ref<engine::RawImage> myTexture;
  /// Overlay shown while the row is not selected.
  engine::Ref<engine::SceneObject> myMask;

  /// Fills the row for the video at url, the index-th of the list (index 0 selects itself).
  /// The thumbnail (url + ".jpg") comes through the picture cache IMG.
  void Show(const std::string& url, int index);
  /// The toggle's handler: the overlay follows the state; on prepares the video.
  void SurveillanceResults(bool on);

  [[nodiscard]] const std::string& VideoUrl() const { return _videoUrl; }

 protected:
  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  std::string _videoUrl;
};
