#include "app/framework/HomeScreens.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

/// The installed screens of one World.
struct InstalledScreens {
  std::unique_ptr<HomeScreens> screens;
};

/// Serves a World whose start-up installed no screens: each call is logged and dropped,
/// except that a cold boot still hands over so start-up never hangs.
class MissingScreens final : public HomeScreens {
 public:
  void ColdBootApplication(LoadCallBack callback) override {
    Report("ColdBootApplication");
    if (callback) callback({});
  }
  void ShowHomePanel() override { Report("ShowHomePanel"); }
  void InstallSubjectInformation() override { Report("InstallSubjectInformation"); }
  bool IsHomePanelCreated() override { return false; }
  void SetIsUserState(bool) override { Report("SetIsUserState"); }
  void ShowUserCenter() override { Report("ShowUserCenter"); }
  void ParsingError() override { Report("ParsingError"); }
  void ParsingSuccess(std::int32_t) override { Report("ParsingSuccess"); }
  void ShowHelp(std::string_view) override { Report("ShowHelp"); }

 private:
  static void Report(std::string_view call) {
    engine::Log::Warning("HomeScreens: " + std::string(call) +
                         " ignored; no home screens installed (the application start-up installs them)");
  }
};

}  // namespace

HomeScreens& HomeScreens::Current() {
  static MissingScreens missing;
  InstalledScreens& installed = engine::World::Current().Service<InstalledScreens>();
  return installed.screens ? *installed.screens : missing;
}

bool HomeScreens::Installed() {
  return engine::World::Current().Service<InstalledScreens>().screens != nullptr;
}

void HomeScreens::Install(std::unique_ptr<HomeScreens> screens) {
  engine::World::Current().Service<InstalledScreens>().screens = std::move(screens);
}
