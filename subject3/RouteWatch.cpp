/*
 * Records route errors and walks the assist triggers for the items that watch the route.
 * ForEachCentreLine is a filter over ForEachAssist, so both skip the same dead or regionless
 * triggers.
 */
#include "subject3/RouteWatch.h"

#include "persistence/entities/RuntimeSelectable.h"
#include "platform/core/SceneObject.h"
#include "scene/TriggerCheck.h"
#include "subject3/ItemSession.h"
#include "subject3/NormalConfig.h"
#include "subject3/S3MissionNormal.h"

namespace {

constexpr int kCentreLineType = 23;

}  // namespace

bool RouteWatch::Record(const Subject3ActionNormal& item) {
  // Without a config, or with marks below 1, nothing is shown or counted.
  if (item.m_NormalConfig == nullptr || item.m_NormalConfig->m_RouteErrorMarks < 1) return false;
  ItemSession::ShowNormal(item.m_TipNormal.Get(), kRouteErrorKind);
  ItemSession::CountNormal(item.m_RuntimeLogic, kRouteErrorKind);
  return true;
}

void RouteWatch::ForEachAssist(const Subject3ActionNormal::TriggerMap& assist,
                               const std::function<bool(TriggerCheck& trigger, int type)>& visit) {
  for (const auto& [id, ref] : assist) {
    // The reference can outlive its object, so null entries are skipped and the walk goes on.
    RuntimeSelectable* selectable = ref.Get();
    if (selectable == nullptr) continue;
    TriggerCheck* trigger = selectable->Owner().GetComponent<TriggerCheck>();
    if (trigger == nullptr) continue;
    if (!visit(*trigger, selectable->InstanceTag)) return;
  }
}

void RouteWatch::ForEachCentreLine(const Subject3ActionNormal::TriggerMap& assist,
                                   const std::function<bool(TriggerCheck& line)>& visit) {
  ForEachAssist(assist, [&visit](TriggerCheck& trigger, int type) {
    // Other types answer true without calling visit; false would end the walk before later centre
    // lines.
    return type != kCentreLineType || visit(trigger);
  });
}
