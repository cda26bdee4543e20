#pragma once

#include <vector>

#include "app/framework/UIPanelBaseView.h"
#include "app/services/SbjectImages.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineHandle.h"

namespace engine {
class CloneMap;
class RectTransform;
}  // namespace engine

/// The guide's list of lesson pictures, one "ImagePreview" row per picture (thumbnail and
/// full picture cached in IMG). A view inside the guide, not a managed panel.
class SubjectImageInfo : public UIPanelBaseView {
 public:
  static constexpr const char* kRowName = "ImagePreview";

  SubjectImageInfo() = default;
  SubjectImageInfo(const SubjectImageInfo& other)
      : UIPanelBaseView(other), myRectTransform(other.myRectTransform) {}

  /// Replaces the rows by one per picture, in order; a fill still running is replaced.
  void InstallTheImageSource(std::vector<SbjectImages> images);

  void RemapReferences(const engine::CloneMap& map) override;

  engine::Ref<engine::RectTransform> myRectTransform;
  engine::RoutineHandle _theImageSource;

 protected:
  void Started() override {}

 private:
  engine::Routine FillRows(std::vector<SbjectImages> images);
};
