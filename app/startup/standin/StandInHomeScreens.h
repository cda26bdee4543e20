#pragma once

#include "app/framework/HomeScreens.h"

/// STAND-IN home screens: a loading panel that hands over at once and a home panel with a
/// title and a user button; the other screens only log that they were asked for.
class StandInHomeScreens final : public HomeScreens {
 public:
  /// Registers the templates "UIPrefab/StandInLoadingPanel" and "UIPrefab/StandInHomePanel".
  static void RegisterTemplates();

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
