#include "app/framework/HomeScreens.h"

#include "app/framework/standin/StandInHomeScreens.h"
#include "platform/core/World.h"

namespace {

/// The installed screens of one World.
struct InstalledScreens {
  std::unique_ptr<HomeScreens> screens;
};

}  // namespace

HomeScreens& HomeScreens::Current() {
  InstalledScreens& installed = engine::World::Current().Service<InstalledScreens>();
  if (!installed.screens) installed.screens = std::make_unique<StandInHomeScreens>();
  return *installed.screens;
}

void HomeScreens::Install(std::unique_ptr<HomeScreens> screens) {
  engine::World::Current().Service<InstalledScreens>().screens = std::move(screens);
}
