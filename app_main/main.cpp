// DriveField entry point: boots the engine and runs the frame loop.
#include <cstdio>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"

int main(int argc, char** argv) {
  const auto args = engine::Settings::LoadCommandLine(argc, argv);
  engine::Log::Info("DriveField starting");
  std::printf("DriveField: nothing to run yet\n");
  return 0;
}
