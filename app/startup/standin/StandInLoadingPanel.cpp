/*
 * Ends the cold boot at once, hiding the panel before a non-empty callback gets its empty result.
 */
#include "app/startup/standin/StandInLoadingPanel.h"

#include "app/framework/UIPanelManager.h"
#include "platform/base/Log.h"

void StandInLoadingPanel::ColdBootApplication(LoadCallBack callback) {
  engine::Log::Info("loading panel (stand-in): the cold boot hands over at once");
  UIPanelManager::Instance().HideViewUI<StandInLoadingPanel>();
  if (callback) callback({});
}
