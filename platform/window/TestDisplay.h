#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace engine {

/// For tests that need a window: the display named in the environment, else a private
/// Xvfb server started for the test program and stopped with it. Available() is false
/// when neither exists, and such tests skip.
class TestDisplay {
 public:
  TestDisplay() {
    if (std::getenv("DISPLAY") != nullptr && std::getenv("DISPLAY")[0] != '\0') {
      available_ = true;
      return;
    }
    const char* server = "/usr/bin/Xvfb";
    if (!std::filesystem::exists(server)) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    const std::string fd_text = std::to_string(fds[1]);
    const char* argv[] = {server,        "-displayfd", fd_text.c_str(), "-screen", "0",
                          "1280x800x24", "-nolisten",  "tcp",           nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&server_, server, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      server_ = 0;
      return;
    }
    // The server writes its display number once it accepts clients.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    // Mesa's software rasteriser: the same pictures on every machine.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    available_ = true;
  }
  ~TestDisplay() {
    if (server_ == 0) return;
    kill(server_, SIGTERM);
    int status = 0;
    waitpid(server_, &status, 0);
    unsetenv("DISPLAY");
  }
  TestDisplay(const TestDisplay&) = delete;
  TestDisplay& operator=(const TestDisplay&) = delete;

  [[nodiscard]] bool Available() const { return available_; }

 private:
  pid_t server_ = 0;
  bool available_ = false;
};

}  // namespace engine
