/*
 * Lays out the six Subject 2 cards, sets which are visible and maps entry ids to them; the base
 * class clears and fills them.
 */
#include "screens/Subject2.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "screens/SubjectCardTypeA.h"
#include "screens/SubjectCardTypeB.h"

// The clearing must come first, because the later fill only appends entries. The cards qxxs and
// zjzw are left out of the visibility calls, so a missing school package does not hide them.
void Subject2::FlushInstallCard() {
  DeleteCardInfo();
  const bool school = SchoolPackagePresent();
  // With the package present, gear type 0 hides this card and gear types 1 and 2 show it.
  SetShown(pdqb, school && GearType() != 0);
  SetShown(cftc, school);
  SetShown(dcrk, school);
  SetShown(mnks2, school);
  Refill(FlowDataManager::GetSubjectInformation2());
}

SubjectCard* Subject2::CardFor(int id) const {
  switch (id) {
    case 10:
      return cftc.Get();
    case 11:
      return dcrk.Get();
    case 12:
      return pdqb.Get();
    case 13:
      return qxxs.Get();
    case 14:
      return zjzw.Get();
    case 19:
      return mnks2.Get();
    default:
      return nullptr;
  }
}

void Subject2::RemapReferences(const engine::CloneMap& map) {
  map.Remap(mnks2);
  map.Remap(qxxs);
  map.Remap(zjzw);
  map.Remap(cftc);
  map.Remap(dcrk);
  map.Remap(pdqb);
}

// Columns are 450 units apart and cards 420 wide, which leaves a gap of 30.
Subject2& Subject2::Build(engine::RectTransform& parent) {
  auto& list = parent.Owner().AddComponent<Subject2>();
  list.mnks2 = MakeCard<SubjectCardTypeB>(parent, "Mnks2", "模拟考试", {-600.0f, 150.0f});
  list.qxxs = MakeCard<SubjectCardTypeA>(parent, "Qxxs", "曲线行驶", {-150.0f, 150.0f});
  list.zjzw = MakeCard<SubjectCardTypeA>(parent, "Zjzw", "直角转弯", {300.0f, 150.0f});
  list.cftc = MakeCard<SubjectCardTypeA>(parent, "Cftc", "侧方停车", {-600.0f, -150.0f});
  list.dcrk = MakeCard<SubjectCardTypeA>(parent, "Dcrk", "倒车入库", {-150.0f, -150.0f});
  list.pdqb = MakeCard<SubjectCardTypeA>(parent, "Pdqb", "坡道起步", {300.0f, -150.0f});
  return list;
}
