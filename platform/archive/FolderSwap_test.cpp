#include "platform/archive/FolderSwap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void Put(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

class FolderSwapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("df-swap-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    root_ = folder_ / "pkg";
    Put(root_ / "a.txt", "old a");
    Put(root_ / "sub/raw.bin", "old raw");
    Put(root_ / ".extracting", "");
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path Stage() {
    std::string reason;
    const auto staged = FolderSwap::MakeStaging(root_, reason);
    EXPECT_TRUE(staged) << reason;
    Put(*staged / "a.txt", "new a");
    Put(*staged / "sub/deeper/long.txt", "new long");
    return *staged;
  }

  // "old" or "new" when the folder is wholly one package, otherwise what is wrong with it.
  std::string Contents() const {
    if (!fs::exists(root_)) return "missing";
    // Files the archive does not name are kept either way.
    if (ReadFile(root_ / "sub/raw.bin") != "old raw" || !fs::exists(root_ / ".extracting"))
      return "lost files";
    const std::string a = ReadFile(root_ / "a.txt");
    const bool deeper = fs::exists(root_ / "sub/deeper/long.txt");
    if (a == "old a" && !deeper) return "old";
    if (a == "new a" && deeper && ReadFile(root_ / "sub/deeper/long.txt") == "new long") return "new";
    return "mixed";
  }

  std::size_t Leftovers() const {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder_)) count += entry.path() != root_ ? 1 : 0;
    return count;
  }

  fs::path folder_;
  fs::path root_;
};

TEST_F(FolderSwapTest, ReplacesTheWholeFolderAndKeepsFilesTheNewOneLacks) {
  for (const bool exchange : {true, false}) {
    SCOPED_TRACE(exchange ? "exchange" : "two renames");
    SetUp();
    const fs::path staged = Stage();
    ASSERT_FALSE(FolderSwap::Replace(staged, root_, exchange));
    EXPECT_EQ(Contents(), "new");
    EXPECT_EQ(Leftovers(), 0u);
  }
}

// The process is ended (as a kill would) right after each step; what it leaves is wholly the
// old or the new package, and the next start's repair clears the rest.
TEST_F(FolderSwapTest, AnInterruptionAtAnyStepLeavesOnePackageWhole) {
  using Step = FolderSwap::Step;
  struct Case {
    bool exchange;
    Step step;
    const char* left;
    const char* repaired;
  };
  const Case cases[] = {
      {true, Step::kStaged, "old", "old"},           {true, Step::kExchanged, "new", "new"},
      {true, Step::kOldRemoved, "new", "new"},       {false, Step::kStaged, "old", "old"},
      {false, Step::kOldSetAside, "missing", "old"}, {false, Step::kNewInPlace, "new", "new"},
      {false, Step::kOldRemoved, "new", "new"},
  };
  ::testing::FLAGS_gtest_death_test_style = "fast";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.exchange ? "exchange" : "two renames") + ", step " +
                 std::to_string(static_cast<int>(c.step)));
    SetUp();
    const FolderSwap::StepHook kill_at = [&c](Step step) {
      if (step == c.step) ::_exit(0);
    };
    // Staged by the process that dies, as its folders name it.
    EXPECT_EXIT(static_cast<void>(FolderSwap::Replace(Stage(), root_, c.exchange, kill_at)),
                ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Contents(), c.left);
    FolderSwap::Repair(root_);
    EXPECT_EQ(Contents(), c.repaired);
    EXPECT_EQ(Leftovers(), 0u);
  }
}

TEST_F(FolderSwapTest, ClashesWithTheOldFolderFailBeforeItIsTouched) {
  fs::create_directories(folder_ / "elsewhere");
  struct Case {
    const char* name;
    void (*make_old)(const fs::path& root, const fs::path& outside);
    ZipResult code;
  };
  const Case cases[] = {
      {"file where a folder goes",
       [](const fs::path& root, const fs::path&) { Put(root / "sub/deeper", "f"); }, ZipResult::kWriteFailed},
      {"folder where a file goes",
       [](const fs::path& root, const fs::path&) {
         fs::remove(root / "a.txt");
         fs::create_directories(root / "a.txt");
       },
       ZipResult::kWriteFailed},
      {"link where a folder goes",
       [](const fs::path& root, const fs::path& outside) {
         fs::remove_all(root / "sub");
         fs::create_directory_symlink(outside, root / "sub");
       },
       ZipResult::kUnsafeEntry},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    fs::create_directories(folder_ / "elsewhere");
    c.make_old(root_, folder_ / "elsewhere");
    const fs::path staged = Stage();
    const auto failure = FolderSwap::Replace(staged, root_);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, c.code) << failure->reason;
    EXPECT_EQ(ReadFile(root_ / ".extracting"), "");
    EXPECT_TRUE(fs::is_empty(folder_ / "elsewhere"));
    fs::remove_all(staged);
  }
}

}  // namespace
}  // namespace engine
