#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/RawImage.h"

namespace engine {
class CloneMap;
}

/// The guide's single large lesson picture, loaded through the picture cache (IMG).
class SubjectTextImage : public engine::Behaviour {
 public:
  SubjectTextImage() = default;
  SubjectTextImage(const SubjectTextImage& other) = default;

  /// Shows the picture at url; an answer for an earlier url is ignored, and a picture that
  /// cannot be had leaves the view unchanged.
  void Show(const std::string& url);

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::RawImage> texture2D;

 private:
  std::string shown_url_;
};
