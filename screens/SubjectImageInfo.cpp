/*
 * Rebuilds the guide's picture rows in a routine, replacing any earlier fill.
 */
#include "screens/SubjectImageInfo.h"

#include "app/media/ImagePreview.h"
#include "hud/HudWidgets.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Wait.h"
#include "platform/ui/RectTransform.h"

void SubjectImageInfo::InstallTheImageSource(std::vector<SbjectImages> images) {
  if (!_theImageSource.IsNone()) StopRoutine(_theImageSource);
  _theImageSource = StartRoutine(FillRows(std::move(images)));
}

// All rows are placed before the only wait, so a stop cannot interrupt the loop halfway. That
// co_await is also what makes this function a coroutine.
engine::Routine SubjectImageInfo::FillRows(std::vector<SbjectImages> images) {
  if (myRectTransform) {
    RecycleElement(myRectTransform->GetTransform());
    int index = 0;
    for (const SbjectImages& image : images) {
      engine::SceneObject* row = InstallElement(myRectTransform->GetTransform(), kRowName);
      if (row == nullptr) continue;
      if (auto* rect = row->GetComponent<engine::RectTransform>()) HudWidgets::PlaceRow(*rect, index);
      // Advances only for rows that were obtained, so a failed install leaves no gap in the list.
      ++index;
      if (auto* preview = row->GetComponent<ImagePreview>()) preview->Show(image);
    }
  }
  co_await engine::Wait::EndOfFrame();
}

// The routine handle needs no remapping, since the copy constructor leaves it empty.
void SubjectImageInfo::RemapReferences(const engine::CloneMap& map) {
  map.Remap(myRectTransform);
}
