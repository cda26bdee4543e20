#pragma once

#include <string>

#include "app/framework/UIPanelBaseView.h"

/// STAND-IN for the home panel: keeps its title and the user button's text and logs
/// changes; no subject menus.
class StandInHomePanel : public UIPanelBaseView {
 public:
  StandInHomePanel() = default;
  StandInHomePanel(const StandInHomePanel& other) = default;

  /// Re-reads the subject configuration, takes the school name as title and refreshes the
  /// sign-in state.
  void InstallSubjectInformation();
  /// The user button reads "个人" when signed in, "登录" otherwise.
  void SetIsUserState(bool signed_in);

  [[nodiscard]] const std::string& Title() const { return title_; }
  [[nodiscard]] const std::string& UserButtonText() const { return user_button_text_; }

 protected:
  void Started() override { InstallSubjectInformation(); }

 private:
  std::string title_;
  std::string user_button_text_ = "登录";
};
