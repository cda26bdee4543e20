/*
 * Checks resource lookup and loading against real files in a temporary folder. The fixture points
 * the folders.resources setting at that folder and resets the shared loader table before and after
 * each test, so neither files nor loaders carry over. Tests write files with Write, load them by
 * path without extension, and use LogCapture to tell a logged refusal from a resource that is
 * simply missing.
 */
#include "platform/resources/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/Base64.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/World.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/TextAsset.h"

namespace engine {
namespace {

/// Stands in for a type another module registers (the audio clip).
struct FakeClip {
  std::string name;
  std::size_t size = 0;
};

class ResourcesTest : public ::testing::Test {
 protected:
  // The folder name joins the run's random seed and the test's name, which keeps the tests of a
  // run apart. It is removed first in case an earlier run with the same seed left files there.
  ResourcesTest() {
    root_ = std::filesystem::temp_directory_path() /
            ("df-resources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    Settings::Set("folders.resources", root_.string());
    Resources::ResetLoaders();
  }
  ~ResourcesTest() override {
    Resources::ResetLoaders();
    Settings::Unset("folders.resources");
    // remove_all deletes a symbolic link itself and does not follow it, so a linked folder
    // elsewhere keeps its contents.
    std::filesystem::remove_all(root_);
  }

  void Write(const std::string& relative, std::string_view content) {
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a test loads it.
    std::ofstream(file, std::ios::binary) << content;
  }

  std::filesystem::path root_;
};

TEST_F(ResourcesTest, LoadsTextByPathWithoutExtension) {
  Write("Config/speech.txt", "请系好安全带");
  Write("Config/speech.json", "{}");  // .txt comes first among the text extensions
  Write("Config/map.json", "{\"a\":1}");
  const auto speech = Resources::Load<TextAsset>("Config/speech");
  ASSERT_NE(speech, nullptr);
  EXPECT_EQ(speech->Name(), "speech");
  EXPECT_EQ(speech->Text(), "请系好安全带");
  const auto map = Resources::Load<TextAsset>("Config/map");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Text(), "{\"a\":1}");

  LogCapture capture;
  EXPECT_EQ(Resources::Load<TextAsset>("Config/missing"), nullptr);
  EXPECT_TRUE(capture.Lines().empty());  // a missing resource is the caller's to report
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheResourceFolder) {
  // A sibling whose name begins with the resource folder's own name, so comparing the two paths as
  // plain text prefixes would wrongly count it as inside.
  const std::filesystem::path outside = root_.parent_path() / (root_.filename().string() + "-outside");
  std::filesystem::create_directories(outside);
  std::ofstream(outside / "secret.txt") << "secret";
  std::filesystem::create_directory_symlink(outside, root_ / "Linked");

  LogCapture capture;
  for (const char* path :
       {"../" /* then the sibling */, "/etc/hostname", "", "a//b", "a/./b", "a\\b", "Linked/../../x"}) {
    EXPECT_EQ(Resources::Load<TextAsset>(path), nullptr) << path;
  }
  const std::string sibling = "../" + outside.filename().string() + "/secret";
  EXPECT_EQ(Resources::Load<TextAsset>(sibling), nullptr);
  // This path has no forbidden part and the file exists, so only the link check can refuse it.
  EXPECT_EQ(Resources::Load<TextAsset>("Linked/secret"), nullptr);  // a link out of the folder
  EXPECT_TRUE(capture.Contains("outside the resource folder"));
  EXPECT_TRUE(capture.Contains("refused the path"));
  // Lies beside root_, so the fixture's destructor does not remove it.
  std::filesystem::remove_all(outside);
}

TEST_F(ResourcesTest, PicturesDecodeAndBadOnesAreRefused) {
  // A 1 x 1 opaque red PNG.
  const auto png = Base64::Decode(
      "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
  ASSERT_TRUE(png.has_value());
  Write("Icons/dot.png", std::string(png->begin(), png->end()));
  Write("Icons/broken.png", "not a picture");
  const auto dot = Resources::Load<Texture2D>("Icons/dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->Width(), 1);
  EXPECT_EQ(dot->Name(), "dot");
  LogCapture capture;
  EXPECT_EQ(Resources::Load<Texture2D>("Icons/broken"), nullptr);
  // The file name appears in the warning from the resource loader, which tells the reader of the
  // log which picture is bad.
  EXPECT_TRUE(capture.Contains("broken.png"));
}

TEST_F(ResourcesTest, OtherModulesRegisterLoadersByType) {
  LogCapture capture;
  EXPECT_FALSE(Resources::HasLoader<FakeClip>());
  EXPECT_EQ(Resources::Load<FakeClip>("AudioClips/ding"), nullptr);
  EXPECT_TRUE(capture.Contains("no loader"));

  Resources::RegisterLoader<FakeClip>({".wav", ".ogg"}, [](const Resources::LoadContext& context) {
    return std::make_shared<FakeClip>(FakeClip{context.name, context.bytes.size()});
  });
  Write("AudioClips/ding.ogg", "OggS....");
  Write("ErrorVoice/Error.wav", "RIFF");
  // No ding.wav exists, so the search moves on to the second extension, .ogg.
  const auto ding = Resources::Load<FakeClip>("AudioClips/ding");
  ASSERT_NE(ding, nullptr);
  EXPECT_EQ(ding->name, "ding");
  // The eight characters of "OggS....", showing that the loader received the whole file.
  EXPECT_EQ(ding->size, 8u);
  ASSERT_NE(Resources::Load<FakeClip>("ErrorVoice/Error"), nullptr);
  // The text loader does not see audio files.
  EXPECT_EQ(Resources::Load<TextAsset>("AudioClips/ding"), nullptr);
}

TEST_F(ResourcesTest, OversizedFilesAreRefused) {
  Write("Big/huge.bytes", "");
  // One byte over the limit, the smallest size that must be refused. The file is enlarged without
  // writing its content.
  std::filesystem::resize_file(root_ / "Big/huge.bytes", Resources::kMaxFileBytes + 1);  // sparse
  LogCapture capture;
  EXPECT_EQ(Resources::Load<TextAsset>("Big/huge"), nullptr);
  EXPECT_TRUE(capture.Contains("larger than"));
}

}  // namespace
}  // namespace engine
