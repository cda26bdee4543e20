#include "roads/model/PavioSection.h"

#include "roads/model/PavioSystem.h"
#include "roads/model/XPageManager.h"

void PavioSection::SetCurve(std::unique_ptr<RoadSpline> spline) {
  if (curve_spline) curve_spline->Release();
  curve_spline = std::move(spline);
}

void PavioSection::OnDestroy() {
  if (PavioSystem::page_manager) PavioSystem::page_manager->RemoveObject(this);
  SetCurve(nullptr);
}
