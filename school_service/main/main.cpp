// drivefield-school: our driving school's server, as a school runs it.
//   drivefield-school serve                 serve until SIGINT or SIGTERM
//   drivefield-school add-learner NAME      add a learner; the password comes from the setting
//                                           school.learner_password or the first line of stdin
//   drivefield-school add-learner NAME --generate-password
//                                           the same with a random password, printed once
// Settings (--set key=value, DRIVEFIELD_<KEY>, --config FILE): school.database, school.host
// (127.0.0.1), school.port (8090; 0 takes a free one), school.public_url,
// school.token_lifetime_s, school.bound_package, school.builtin_package.
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "school_service/SchoolService.h"
#include "school_service/Secrets.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: drivefield-school [--config FILE] [--set key=value ...] serve\n"
    "       drivefield-school [--config FILE] [--set key=value ...] add-learner NAME [--generate-password]\n";

fs::path DefaultDatabase() {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const fs::path root = data_home && *data_home ? fs::path(data_home)
                        : home && *home         ? fs::path(home) / ".local" / "share"
                                                : fs::path(".");
  return root / "drivefield-school" / "school.db";
}

std::unique_ptr<school::SchoolDatabase> OpenDatabase() {
  const fs::path path = engine::Settings::GetString("school.database", DefaultDatabase().string());
  std::error_code ignored;
  if (path.has_parent_path()) fs::create_directories(path.parent_path(), ignored);
  std::string error;
  auto database = school::SchoolDatabase::Open(path, error);
  if (!database) std::cerr << "drivefield-school: " << error << "\n";
  return database;
}

/// Our school and its bound copy, as the build made them; settings name other archives.
std::vector<school::SchoolEntry> Schools() {
  std::vector<school::SchoolEntry> schools;
#ifdef DF_SCHOOL_OUT
  schools.push_back({1, DF_BOUND_SCHOOL_NAME,
                     engine::Settings::GetString("school.bound_package", DF_SCHOOL_OUT "/bound/VKNQ.zip")});
  schools.push_back(
      {2, DF_BUILTIN_SCHOOL_NAME,
       engine::Settings::GetString("school.builtin_package", DF_SCHOOL_OUT "/StreamingAssets/VKNQ.zip")});
#endif
  for (const school::SchoolEntry& entry : schools) {
    std::error_code error;
    if (!fs::is_regular_file(entry.package, error))
      engine::Log::Warning("school " + std::to_string(entry.id) + ": no package at " +
                           entry.package.string() + " (build target school, or set its package setting)");
  }
  return schools;
}

std::string ReadPassword() {
  if (const auto set = engine::Settings::Find("school.learner_password")) return *set;
  // Typed at a terminal, the password is not echoed.
  termios saved{};
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    std::cerr << "password: " << std::flush;
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string line;
  std::getline(std::cin, line);
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << "\n";
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

int AddLearner(const std::string& name, bool generate) {
  auto database = OpenDatabase();
  if (!database) return 1;
  std::string password;
  if (generate) {
    const auto token = school::Secrets::NewToken();
    if (!token) return 1;
    password = token->substr(0, 16);
  } else {
    password = ReadPassword();
  }
  using Status = school::SchoolDatabase::AddStatus;
  switch (database->AddLearner(name, password)) {
    case Status::kAdded:
      std::cerr << "drivefield-school: learner " << name << " added\n";
      // Shown once: only its hash is kept.
      if (generate) std::cout << "password of " << name << ": " << password << std::endl;
      return 0;
    case Status::kExists:
      std::cerr << "drivefield-school: learner " << name << " exists already\n";
      return 3;
    case Status::kBadName:
      std::cerr << "drivefield-school: a learner's name is 1 to 64 letters, digits, '.', '_', '-' or '@'\n";
      return 2;
    case Status::kBadPassword:
      std::cerr << "drivefield-school: a password has 8 to 1024 bytes\n";
      return 2;
    case Status::kFailed:
      break;
  }
  std::cerr << "drivefield-school: cannot add " << name << "\n";
  return 1;
}

int Serve() {
  // Blocked before any thread starts, so every thread leaves them to sigwait below.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

  auto database = OpenDatabase();
  if (!database) return 1;
  school::SchoolServiceConfig config;
  config.host = engine::Settings::GetString("school.host", "127.0.0.1");
  config.port = engine::Settings::GetInt("school.port", 8090);
  config.public_url = engine::Settings::GetString("school.public_url");
  config.token_lifetime_s = engine::Settings::GetInt("school.token_lifetime_s", 12 * 3600);
  config.schools = Schools();
  if (config.port < 0 || config.port > 65535 || config.token_lifetime_s <= 0) {
    std::cerr << "drivefield-school: school.port must be 0 to 65535 and school.token_lifetime_s positive\n";
    return 2;
  }
  if (config.host != "127.0.0.1" && config.host != "::1" && config.host != "localhost")
    engine::Log::Warning("school service: listening on " + config.host + ", beyond this machine");
  school::SchoolService service(std::move(config), *database);
  std::string error;
  if (!service.Start(error)) {
    std::cerr << "drivefield-school: " << error << "\n";
    return 1;
  }
  // The one line on standard output: scripts read the address from it.
  std::cout << "drivefield-school: listening on " << service.BaseUrl() << std::endl;
  int received = 0;
  sigwait(&stop_signals, &received);
  service.Stop();
  std::cerr << "drivefield-school: stopped\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The database holds password hashes and learners' results: readable by its owner only.
  umask(077);
  std::vector<std::string> args = engine::Settings::LoadCommandLine(argc, argv);
  if (args.size() >= 2 && args[0] == "--config") {
    if (!engine::Settings::LoadFile(args[1])) {
      std::cerr << "drivefield-school: cannot read the config file " << args[1] << "\n";
      return 1;
    }
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 1 && args[0] == "serve") return Serve();
  if ((args.size() == 2 || (args.size() == 3 && args[2] == "--generate-password")) &&
      args[0] == "add-learner")
    return AddLearner(args[1], args.size() == 3);
  std::cerr << kUsage;
  return 2;
}
