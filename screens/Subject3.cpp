/*
 * Places the four Subject 3 cards in one row, sets which are visible and maps entry ids to them;
 * the base class does the filling.
 */
#include "screens/Subject3.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "screens/SubjectCardTypeB.h"

// Without a school package only ztlx is left untouched by a hiding call. The gearbox plays no part
// in visibility here, only in which entries the fill accepts.
void Subject3::FlushInstallCard() {
  DeleteCardInfo();
  const bool school = SchoolPackagePresent();
  SetShown(jclx, false);
  SetShown(mndg, school);
  SetShown(mnks3, school);
  Refill(FlowDataManager::GetSubjectInformation3());
}

SubjectCard* Subject3::CardFor(int id) const {
  switch (id) {
    case 15:
      return mndg.Get();
    // The hidden card still receives its entries, so showing it would need no change to the fill.
    case 16:
      return jclx.Get();
    case 17:
      return ztlx.Get();
    case 20:
      return mnks3.Get();
    default:
      return nullptr;
  }
}

void Subject3::RemapReferences(const engine::CloneMap& map) {
  map.Remap(mndg);
  map.Remap(jclx);
  map.Remap(ztlx);
  map.Remap(mnks3);
}

Subject3& Subject3::Build(engine::RectTransform& parent) {
  auto& list = parent.Owner().AddComponent<Subject3>();
  list.mndg = MakeCard<SubjectCardTypeB>(parent, "Mndg", "模拟灯光", {-600.0f, 0.0f});
  list.jclx = MakeCard<SubjectCardTypeB>(parent, "Jclx", "基础练习", {-200.0f, 0.0f});
  list.ztlx = MakeCard<SubjectCardTypeB>(parent, "Ztlx", "全程练习", {200.0f, 0.0f});
  list.mnks3 = MakeCard<SubjectCardTypeB>(parent, "Mnks3", "模拟考试", {600.0f, 0.0f});
  // Four cards 400 units apart: a little narrower than the others, so that they do not touch.
  for (SubjectCard* card : {list.mndg.Get(), list.jclx.Get(), list.ztlx.Get(), list.mnks3.Get()}) {
    // Neighbours end up 400 - 370 = 30 units apart; the height stays 240.
    SetCardWidth(*card, 370.0f);
  }
  return list;
}
