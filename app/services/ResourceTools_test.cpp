/*
 * Exercises ResourceTools against real files below the test scene's persistent folder: finding the
 * configuration file, emptying folders, the timed erasing routine, and writing records and reading
 * them back. Static calls run directly, while the erasing test has to step the scene's world
 * because the routine advances only with frames. Log output is captured to check failures that
 * WriteSerializeData does not return.
 */
#include "app/services/ResourceTools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/services/AppTestScene.h"
#include "app/services/PreferenceSetting.h"
#include "platform/base/Log.h"

namespace {

namespace fs = std::filesystem;
using apptest::WriteFile;

class ResourceToolsTest : public ::testing::Test {
 protected:
  apptest::AppScene scene;
  // Initialised from `scene`, so it must stay declared after it. Only the path is built here; the
  // folder itself is left to the tests.
  fs::path folder = scene.Persistent() / "work";
};

TEST_F(ResourceToolsTest, ConfigurationFileIsTheLastListedLowerCaseBsFile) {
  WriteFile(folder / "a.bs", "1");
  WriteFile(folder / "b.bs", "2");
  WriteFile(folder / "notes.txt", "3");
  WriteFile(folder / "sub" / "deep.bs", "4");  // not directly in the folder
  fs::create_directories(folder / "dir.bs");   // a folder, not a file
  std::string expected;
  // Listing order is unspecified, so the expected file is found by the same walk rather than
  // named: it may be a.bs or b.bs.
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".bs") expected = entry.path().string();
  }
  EXPECT_EQ(ResourceTools::IsDirectoryBsFile(folder.string()), expected);

  const fs::path upper = scene.Persistent() / "upper";
  WriteFile(upper / "CONFIG.BS", "1");
  EXPECT_EQ(ResourceTools::IsDirectoryBsFile(upper.string()), std::nullopt);
  EXPECT_EQ(ResourceTools::IsDirectoryBsFile((scene.Persistent() / "missing").string()), std::nullopt);
}

TEST_F(ResourceToolsTest, DeleteDirEmptiesNestedFoldersAndNeverFollowsLinks) {
  const fs::path outside = scene.Persistent() / "outside";
  WriteFile(outside / "keep.txt", "keep");
  WriteFile(folder / "top.txt", "x");
  WriteFile(folder / "a" / "b" / "deep.txt", "x");
  fs::create_directories(folder / "empty");
  // If the link were followed, keep.txt would be deleted and the check on it below would fail.
  fs::create_directory_symlink(outside, folder / "link");

  EXPECT_TRUE(ResourceTools::DeleteDir(folder.string()));
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_FALSE(ResourceTools::DeleteDir((scene.Persistent() / "missing").string()));
}

TEST_F(ResourceToolsTest, ErasingRunsOverFramesAndCallsBackAtTheEnd) {
  WriteFile(folder / "one" / "file", "x");
  WriteFile(folder / "two" / "file", "x");
  int called = 0;
  ResourceTools& tools = ResourceTools::Instance();
  tools.ErasurePackageData(ResourceTools::FolderList{(folder / "one").string(), (folder / "two").string()},
                           [&called] { ++called; });
  EXPECT_TRUE(fs::exists(folder / "one" / "file"));  // nothing before the frame ends
  // One step reaches the end of the frame and empties the first folder; the routine then waits
  // before the second.
  scene.GetWorld().Step();
  EXPECT_FALSE(fs::exists(folder / "one" / "file"));
  EXPECT_TRUE(fs::exists(folder / "two" / "file"));  // 0.2 s of game time between folders
  EXPECT_EQ(called, 0);
  ASSERT_TRUE(scene.StepUntil([&] { return called == 1; }, 40));
  EXPECT_FALSE(fs::exists(folder / "two" / "file"));

  int empty_called = 0;
  // With no folders there is no pause, so one step is enough to reach the callback.
  tools.ErasurePackageData(ResourceTools::FolderList{}, [&empty_called] { ++empty_called; });
  EXPECT_EQ(empty_called, 0);
  scene.GetWorld().Step();
  EXPECT_EQ(empty_called, 1);

  int none_called = 0;
  tools.ErasurePackageData(std::nullopt, [&none_called] { ++none_called; });
  for (int frame = 0; frame < 30; ++frame) scene.GetWorld().Step();
  EXPECT_EQ(none_called, 0);
}

TEST_F(ResourceToolsTest, WrittenRecordsHaveNoHeaderAndReadBackEqual) {
  fs::create_directories(folder);
  const std::string path = (folder / "preferenceSetting.bs").string();
  auto record = std::make_shared<PreferenceSetting>();
  // gearsType 2 and study 4 differ from both the fresh defaults (1 and 0) and the zeros a read
  // record starts with, so equality shows they were really stored.
  record->gearsType = 2;
  record->turnAngleL = {1.5f, -2.0f};
  record->steering = {0.0f, 3.0f, 4.0f};
  record->userName = "张三";
  record->study = 4;
  ResourceTools::WriteSerializeData<PreferenceSetting>(path, record);

  const std::string text = apptest::ReadFile(path);
  ASSERT_FALSE(text.empty());
  // rfind with position 0 can match only at the start, so a result of 0 would mean a "Version"
  // prefix.
  EXPECT_NE(text.rfind("Version", 0), 0u);
  EXPECT_TRUE(engine::Base64::Decode(text).has_value());
  auto read = ResourceTools::ReadSerializeData<PreferenceSetting>(path);
  ASSERT_TRUE(read.HasValue());
  EXPECT_EQ(*read.Get(), *record);
  EXPECT_FALSE(read.Get()->userIconPath.has_value());  // none stays none

  EXPECT_TRUE(ResourceTools::ReadSerializeData<PreferenceSetting>((folder / "absent.bs").string()).IsNone());
}

TEST_F(ResourceToolsTest, AFailedWriteIsLoggedAndLeavesNoFile) {
  engine::LogCapture capture;
  const std::string missing = (folder / "no-such-folder" / "preferenceSetting.bs").string();
  // Opening the temporary file fails because its parent is missing; the function returns nothing,
  // so the log is the evidence.
  ResourceTools::WriteSerializeData<PreferenceSetting>(missing, std::make_shared<PreferenceSetting>());
  EXPECT_TRUE(capture.Contains("Save File = " + missing + " Failed。Error = "));
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_FALSE(fs::exists(missing + ".tmp"));

  // A target that cannot be replaced keeps what it had.
  const fs::path occupied = folder / "occupied.bs";
  // The file inside makes occupied.bs a folder, so the temporary file is written but the rename
  // over it fails.
  WriteFile(occupied / "inside", "kept");
  capture.Clear();
  EXPECT_FALSE(ResourceTools::WriteFileAtomically(occupied.string(), "new"));
  EXPECT_TRUE(capture.Contains("Save File = " + occupied.string() + " Failed。Error = "));
  EXPECT_EQ(apptest::ReadFile(occupied / "inside"), "kept");
  EXPECT_FALSE(fs::exists(occupied.string() + ".tmp"));
}

}  // namespace
