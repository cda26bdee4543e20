#pragma once

#include "app/framework/LoadCallBack.h"
#include "app/framework/UIPanelBaseView.h"

/// STAND-IN for the loading panel of the home screens: its cold boot hands over at once
/// (no first-run copy, no progress display) and the panel hides itself.
class StandInLoadingPanel : public UIPanelBaseView {
 public:
  StandInLoadingPanel() { UILayer = UIPanelLayerRelevs::LoadingLayer; }
  StandInLoadingPanel(const StandInLoadingPanel& other) = default;

  /// Calls callback once with an empty array, then hides the panel.
  void ColdBootApplication(LoadCallBack callback);

 protected:
  void Started() override {}
};
