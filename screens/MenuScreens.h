#pragma once

#include <cstdint>
#include <string_view>

#include "app/framework/HomeScreens.h"

/// The home, menu and account screens behind the framework's HomeScreens seam: each call
/// reaches the panel it names through the panel manager.
class MenuScreens final : public HomeScreens {
 public:
  void ColdBootApplication(LoadCallBack callback) override;
  void ShowHomePanel() override;
  void InstallSubjectInformation() override;
  [[nodiscard]] bool IsHomePanelCreated() override;
  void SetIsUserState(bool signed_in) override;
  void ShowUserCenter() override;
  void ParsingError() override;
  void ParsingSuccess(std::int32_t school_id) override;
  void ShowHelp(std::string_view text) override;
};
