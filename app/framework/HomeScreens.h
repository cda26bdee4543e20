#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "app/framework/LoadCallBack.h"

/// The operations of the home, menu and account screens that this layer calls. Those
/// screens are built above this layer, so the application's start-up installs them per
/// World; until then every call is logged and ignored. Main thread only.
class HomeScreens {
 public:
  virtual ~HomeScreens() = default;

  /// The current World's screens: the installed ones, else ones that log and ignore calls.
  [[nodiscard]] static HomeScreens& Current();
  /// Installs the screens of the current World (null removes them).
  static void Install(std::unique_ptr<HomeScreens> screens);
  /// True when the current World has screens installed.
  [[nodiscard]] static bool Installed();

  /// Shows the loading panel and starts its cold boot; callback runs once, with an empty
  /// array, when the boot hands over.
  virtual void ColdBootApplication(LoadCallBack callback) = 0;
  /// Shows the home panel.
  virtual void ShowHomePanel() = 0;
  /// The home panel re-reads the subject configuration, title and sign-in state.
  virtual void InstallSubjectInformation() = 0;
  /// True once the home panel has been created (and not destroyed).
  [[nodiscard]] virtual bool IsHomePanelCreated() = 0;
  /// The home panel's user button and package hints for the sign-in state.
  virtual void SetIsUserState(bool signed_in) = 0;
  /// Shows the user centre.
  virtual void ShowUserCenter() = 0;
  /// Shows the school-binding panel with its scan-error question.
  virtual void ParsingError() = 0;
  /// Shows the school-binding panel for the scanned school id.
  virtual void ParsingSuccess(std::int32_t school_id) = 0;
  /// Shows a text on the help panel.
  virtual void ShowHelp(std::string_view text) = 0;
};
