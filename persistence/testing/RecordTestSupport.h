#pragma once

#include <unistd.h>

// Shared helpers of the record tests: fixture files and a clean process-wide state.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "persistence/context/RuntimeApplication.h"
#include "persistence/context/RuntimeContext.h"
#include "persistence/resources/CompatUtility.h"
#include "persistence/resources/RuntimeResourceMap.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/scene/RuntimeSaveLoadScene.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/ExamCondition.h"
#include "persistence/teaching/SpeechUtility.h"
#include "persistence/teaching/TeachingData.h"
#include "platform/base/Settings.h"
#include "tests/support/TestTree.h"

namespace recordtest {

inline std::filesystem::path FixturePath(const std::string& relative) {
  return testtree::Fixture(relative);
}

inline std::string FixtureText(const std::string& relative) {
  std::ifstream in(FixturePath(relative), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Puts every class-wide value the records touch back to its start.
inline void ResetRecordState() {
  SpeechUtility::ClearSpeeches(false);
  SpeechUtility::ResetSenerio();
  RuntimeSaveLoadData::TeachVersion = -1;
  RuntimeSaveLoadData::SceneVersion = -1;
  RuntimeContext::GetEntityByID = nullptr;
  RuntimeContext::selcar_id = 0;
  RuntimeContext::player_layer = 0;
  RuntimeContext::location_map().clear();
  RuntimeContext::depends_map().clear();
  RuntimeContext::shared_materials().clear();
  RuntimeApplication::IsPlaying = false;
  CompatUtility::ClearRepairs();
  RuntimeResourceMap::Instance().Init();
  PersistentScene::loading_entites().clear();
  PersistentScene::loaded_prefabs().clear();
  RuntimeSaveLoadScene::pending_parents().clear();
  RuntimeSaveLoadScene::scene_data = {};
  RuntimeSaveLoadScene::roads_data = {};
  TeachingData::SetInstance(nullptr);
  // Other tests of this executable replace the shared reader tables; put ours back.
  InstallTeachingDataReaders();
  InstallExamConditionReader();
  InstallSceneReaders();
}

/// A temporary folder removed on destruction.
class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("df-records-" + std::to_string(::getpid()) + "-" + std::to_string(++Counter()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out << text;
  }

 private:
  static int& Counter() {
    static int counter = 0;
    return counter;
  }
  std::filesystem::path path_;
};

}  // namespace recordtest
