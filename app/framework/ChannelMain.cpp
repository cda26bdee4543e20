/*
 * Starts the cold boot; its callback looks up HomeScreens again when run.
 */
#include "app/framework/ChannelMain.h"

#include "app/framework/HomeScreens.h"

void ChannelMain::Start() {
  HomeScreens::Current().ColdBootApplication(
      [](const std::vector<std::any>&) { HomeScreens::Current().ShowHomePanel(); });
}
