/*
 * Builds a run's closing report as plain text by reading the world's clock, active scene and
 * panels, and checking the data folder on disk. It keeps no state, so the text describes the
 * moment of the call.
 */
#include "app_main/RunSummary.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/base/Folders.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "screens/HomePanel.h"

namespace {

namespace fs = std::filesystem;

std::string PackageLine() {
  const fs::path unpacked = engine::Folders::PersistentData() / "PKG_L";
  std::error_code error;
  // The order matters: when the folder cannot be read, is_empty returns false and sets the error,
  // so without the last test an unreadable folder would count as unpacked.
  const bool present = fs::is_directory(unpacked, error) && !fs::is_empty(unpacked, error) && !error;
  if (present) return "built-in school package: unpacked in " + unpacked.string();
  return "built-in school package: not unpacked yet (a first start unpacks it into " + unpacked.string() +
         "; let it run about 600 frames)";
}

bool HomeShown(const engine::World& world) {
  for (const HomePanel* home : world.FindObjectsOfType<HomePanel>(false)) {
    if (home->Owner().ActiveInHierarchy()) return true;
  }
  return false;
}

}  // namespace

std::string RunSummary::Lines(engine::World& world, bool windowed) {
  const auto& time = world.Times();
  const std::string& scene = world.Scenes().ActiveSceneName();
  // snprintf cuts the line at 159 characters plus the terminator, so a very long scene name is
  // shortened rather than overrunning the buffer.
  char ran[160];
  std::snprintf(ran, sizeof ran, "DriveField ran %lld frames in %.2f s %s; active scene: %s",
                static_cast<long long>(time.FrameCount()), time.RealtimeSinceStartup(),
                windowed ? "in a window" : "headless", scene.empty() ? "none" : scene.c_str());
  std::string lines = ran;
  lines += '\n' + PackageLine();
  lines += HomeShown(world) ? "\nhome menu: reached" : "\nhome menu: not reached (still starting up)";
  lines += "\nlearner data: " + engine::Folders::PersistentData().string() + "; log: standard error";
  return lines;
}
