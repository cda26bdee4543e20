#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/framework/Singleton.h"
#include "subject3/LightGroupData.h"

/// The light-exam questions of the school, read from GameContext::TeachFile; one per
/// process. Reloads when that file (its path, or its content on disk) has changed since the
/// last read.
class LightGroupDataManager : public ManagerTools::Singleton<LightGroupDataManager> {
 public:
  using QuestionList = std::shared_ptr<std::vector<LightData>>;

  LightGroupDataManager();

  std::vector<LightGroupData> lightGroupData;
  std::string voicePath;
  int randomMethod = 0;
  int randomNumber = 0;

  /// Reads the file and rebuilds the groups; no groups when it cannot be read.
  void LoadConfig();
  /// The questions of one exam; null when none can be drawn.
  [[nodiscard]] QuestionList GetLightGroup();
  /// One uniformly drawn group's list (the groups are shuffled first); null without groups.
  [[nodiscard]] QuestionList GetRandomGroup();
  /// The list of the group with that id (empty when none); shuffled with isRandom, where an
  /// empty list gives null. Null without groups.
  [[nodiscard]] QuestionList GetRandomMember(int id, bool isRandom);

  /// The file path the groups were read from.
  [[nodiscard]] const std::string& LoadedFile() const { return loaded_file_; }

 private:
  /// The file's modification time and size; none when it could not be read.
  struct Stamp {
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  [[nodiscard]] static std::optional<Stamp> StampOf(const std::string& path);

  std::string loaded_file_;
  std::optional<Stamp> loaded_stamp_;
};
