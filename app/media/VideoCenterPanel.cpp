/*
 * Fills the video list row by row in a routine, with a short wait between rows. A fill first
 * recycles the rows of the previous one, then takes a row per video, joins it to the shared toggle
 * group and lets it show its address. With no videos it resets the player to its default cover
 * instead.
 */
#include "app/media/VideoCenterPanel.h"

#include <optional>
#include <string>
#include <vector>

#include "app/media/Snippet.h"
#include "app/media/VideoControl.h"
#include "app/services/StateController.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Wait.h"
#include "platform/ui/Toggle.h"

void VideoCenterPanel::InstallTheVideoSource() {
  // Two fills at once would each take rows from the other and show the list twice.
  if (IsRoutineRunning(_theVideoSource)) StopRoutine(_theVideoSource);
  _theVideoSource = StartRoutine(FillRows());
}

engine::Routine VideoCenterPanel::FillRows() {
  const StateController* state = StateController::Instance();
  // A copy of its own, since the routine sleeps between rows and the state's list may be replaced
  // meanwhile.
  const std::vector<SubjectVidoes> videos =
      state != nullptr ? state->VideoGroupAddressCache() : std::vector<SubjectVidoes>{};
  if (birthTransform) RecycleElement(*birthTransform);
  if (videos.empty()) {
    VideoControl::Instance().Show(std::nullopt, nullptr, false);
    co_await engine::Wait::EndOfFrame();
    co_return;
  }
  for (std::size_t index = 0; index < videos.size(); ++index) {
    if (index > 0) co_await engine::Wait::Seconds(_wfs);
    // The parent may have been destroyed during the wait, so it is tested again before each row.
    if (!birthTransform) co_return;
    engine::SceneObject* row = InstallElement(*birthTransform, kRowName);
    Snippet* snippet = row != nullptr ? row->GetComponent<Snippet>() : nullptr;
    if (snippet == nullptr) co_return;
    if (snippet->snippetTo && snippet->snippetTo->Group() == nullptr)
      snippet->snippetTo->SetGroup(snippetGroup.Get());
    snippet->Show(videos[index].url, static_cast<int>(index));
  }
  co_await engine::Wait::EndOfFrame();
}

void VideoCenterPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(birthTransform);
  map.Remap(snippetGroup);
}
