/*
 * Runs real extractions of fixture archives and of archives built on the spot into a temporary
 * folder, polling until the result code leaves 0. Besides the code, the tests check what is left
 * on disk: the extracted files after success, the previous files after a corrupt package, and the
 * marker that tells a finished extraction from one to be repeated.
 */
#include "app/services/DecompressZIP.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "app/services/AppTestScene.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "tests/support/TestTree.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = testtree::Fixture("zip");
constexpr const char* kFixturePassword = "fixture-pw1";

/// Polls like the loading screen does, once per "frame", until the code is not 0.
int PollUntilEnded(DecompressZIP& zip, std::vector<float>* percentages = nullptr) {
  int code = 0;
  const auto ended = [&] {
    const float percent = zip.GetProgressResult(code);
    if (percentages) percentages->push_back(percent);
    // 0 means still running; failures end the polling as well as success, and the caller compares
    // the code.
    return code != 0;
  };
  // The step function is empty because the extraction advances on its own thread and needs no
  // world to be stepped.
  EXPECT_TRUE(apptest::WaitUntil(
      ended, [] {}, "the unpacking to end"));
  return code;
}

class DecompressZIPTest : public ::testing::Test {
 protected:
  // Not created here: DecompressFile has to make the folder itself.
  fs::path Out() const { return folder_.Path() / "out"; }
  apptest::TempFolder folder_;
};

TEST_F(DecompressZIPTest, ExtractsEncryptedArchivesBelowTheDestination) {
  for (const char* archive : {"pkware.zip", "aes.zip"}) {
    SCOPED_TRACE(archive);
    fs::remove_all(Out());
    DecompressZIP zip;
    zip.DecompressFile(kFixtures / archive, Out().string() + "/", kFixturePassword);
    std::vector<float> percentages;
    EXPECT_EQ(PollUntilEnded(zip, &percentages), 1);
    EXPECT_EQ(percentages.back(), 100.0f);
    // The percentage may stand still between polls but must not go back.
    for (std::size_t i = 1; i < percentages.size(); ++i) EXPECT_LE(percentages[i - 1], percentages[i]);
    EXPECT_EQ(fs::file_size(Out() / "sub/deeper/long.txt"), 54000u);
    EXPECT_EQ(fs::file_size(Out() / "a.txt"), 23u);
    EXPECT_FALSE(DecompressZIP::IsExtractionPending(Out()));
  }
}

TEST_F(DecompressZIPTest, ADestinationWithOrWithoutTrailingSlashIsOneFolder) {
  DecompressZIP with_slash;
  with_slash.DecompressFile(kFixtures / "plain.zip", Out().string() + "/", "");
  ASSERT_EQ(PollUntilEnded(with_slash), 1);
  DecompressZIP without_slash;
  without_slash.DecompressFile(kFixtures / "plain.zip", Out().string(), "");
  ASSERT_EQ(PollUntilEnded(without_slash), 1);
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(Out())) files += entry.is_regular_file() ? 1 : 0;
  // Both runs must write the same three files; a marker left behind would be counted as a fourth.
  EXPECT_EQ(files, 3u);
}

TEST_F(DecompressZIPTest, FailuresEndWithTheirCodeAndLeaveTheFolderMarkedIncomplete) {
  // An archive whose second entry climbs out of the destination.
  const fs::path hostile = folder_.Path() / "hostile.zip";
  {
    int error = 0;
    zip_t* archive = zip_open(hostile.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const char* name : {"good.txt", "../evil.txt"}) {
      // The last argument 0 tells libzip not to free the buffer, which is a string literal.
      zip_source_t* source = zip_source_buffer(archive, "x", 1, 0);
      ASSERT_GE(zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8), 0);
    }
    // libzip writes the archive only on closing, so this must come before the extraction reads it.
    ASSERT_EQ(zip_close(archive), 0);
  }
  const fs::path damaged = folder_.Path() / "damaged.zip";
  // Begins with the signature of a ZIP entry but has no central directory, so it cannot be opened
  // as an archive.
  std::ofstream(damaged, std::ios::binary) << "PK\x03\x04 this is not an archive";

  struct Case {
    fs::path archive;
    const char* password;
    engine::ZipResult expected;
  };
  const std::vector<Case> cases = {
      {kFixtures / "pkware.zip", "wrong-pw99", engine::ZipResult::kWrongPassword},
      {damaged, "", engine::ZipResult::kOpenFailed},
      {folder_.Path() / "missing.zip", "", engine::ZipResult::kOpenFailed},
      {hostile, "", engine::ZipResult::kUnsafeEntry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive.filename().string());
    engine::LogCapture log;  // the extractor logs each failure once
    // Starts without a folder, so a marker found afterwards was written by this case.
    fs::remove_all(Out());
    DecompressZIP zip;
    zip.DecompressFile(c.archive, Out(), c.password);
    std::vector<float> percentages;
    EXPECT_EQ(PollUntilEnded(zip, &percentages), static_cast<int>(c.expected));
    // The damaged and missing archives have no known size; dividing by it would give a value that
    // is not finite.
    for (const float percent : percentages) EXPECT_TRUE(std::isfinite(percent));
    EXPECT_TRUE(DecompressZIP::IsExtractionPending(Out()));
  }
  // From out, the entry "../evil.txt" would land here, directly in the temporary folder.
  EXPECT_FALSE(fs::exists(folder_.Path() / "evil.txt"));
}

TEST_F(DecompressZIPTest, ATamperedPackageKeepsTheOldOneAndItsRetryMarker) {
  fs::create_directories(Out());
  std::ofstream(Out() / "a.txt") << "previous package";
  engine::LogCapture log;
  DecompressZIP zip;
  zip.DecompressFile(kFixtures / "aes-tampered-deflated.zip", Out(), kFixturePassword);
  EXPECT_EQ(PollUntilEnded(zip), static_cast<int>(engine::ZipResult::kCorrupt));
  std::ifstream in(Out() / "a.txt");
  std::string content;
  std::getline(in, content);
  EXPECT_EQ(content, "previous package");
  // The folder held only a.txt beforehand, so a sub folder could only come from the failed
  // extraction.
  EXPECT_FALSE(fs::exists(Out() / "sub"));
  EXPECT_TRUE(DecompressZIP::IsExtractionPending(Out()));

  // A new object is needed because DecompressFile refuses a second call on the same one.
  DecompressZIP retry;
  retry.DecompressFile(kFixtures / "aes.zip", Out(), kFixturePassword);
  EXPECT_EQ(PollUntilEnded(retry), 1);
  // The old text is 16 bytes long, so a size of 23 shows that the file was replaced.
  EXPECT_EQ(fs::file_size(Out() / "a.txt"), 23u);
  EXPECT_FALSE(DecompressZIP::IsExtractionPending(Out()));
}

TEST(DecompressZIPPassword, IsASettingWithTheSharedDefault) {
  // Removes any value set earlier, so that the default is what gets read.
  engine::Settings::Unset(DecompressZIP::kPasswordSetting);
  const std::string shared = DecompressZIP::PackagePassword();
  EXPECT_EQ(shared.size(), 10u);
  engine::Settings::Set(DecompressZIP::kPasswordSetting, "abcdef1234");
  EXPECT_EQ(DecompressZIP::PackagePassword(), "abcdef1234");
  // Shows that the default returns, and keeps the changed password from reaching later tests.
  engine::Settings::Unset(DecompressZIP::kPasswordSetting);
  EXPECT_EQ(DecompressZIP::PackagePassword(), shared);
}

}  // namespace
