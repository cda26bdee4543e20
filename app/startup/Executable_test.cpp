// Runs the built application headless, as the host would start it, and checks what it says.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/services/AppTestScene.h"
#include "tests/support/TestTree.h"

namespace {

namespace fs = std::filesystem;

/// The application executable, built beside this test executable.
fs::path ApplicationExecutable() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : self.parent_path() / "drivefield";
}

TEST(ExecutableTest, AHostSignInOnStandardInputSignsTheUserIn) {
  const fs::path executable = ApplicationExecutable();
  if (!fs::exists(executable)) GTEST_SKIP() << "drivefield is not built beside the tests: " << executable;
  apptest::TempFolder folder;
  const fs::path input = folder.Path() / "host-in.txt";
  const fs::path output = folder.Path() / "host-out.txt";
  const fs::path log = folder.Path() / "log.txt";
  apptest::WriteFile(input, "2,user,token,0\n");
  // A first start unpacks the shipped package before home opens; ship a fixture one.
  const fs::path streaming = folder.Path() / "streaming";
  fs::create_directories(streaming);
  fs::copy_file(testtree::Fixture("zip/pkware.zip"), streaming / "VKNQ.zip");
  const std::string command = "DRIVEFIELD_FOLDERS_PERSISTENT_DATA='" + (folder.Path() / "data").string() +
                              "' DRIVEFIELD_FOLDERS_STREAMING_ASSETS='" + streaming.string() +
                              "' DRIVEFIELD_ARCHIVE_PACKAGE_PASSWORD=fixture-pw1 '" + executable.string() +
                              "' --headless --frames 250 <'" + input.string() + "' >'" + output.string() +
                              "' 2>'" + log.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << apptest::ReadFile(log);

  const std::string said = apptest::ReadFile(log);
  EXPECT_NE(said.find("user signed in: user"), std::string::npos) << said;
  EXPECT_NE(said.find("the user button reads 个人"), std::string::npos) << said;
  EXPECT_EQ(said.find("token"), std::string::npos) << "the token reached the log";
  EXPECT_EQ(apptest::ReadFile(output), "");  // nothing was sent to the host
  EXPECT_TRUE(fs::is_directory(folder.Path() / "data" / "PREF"));
}

}  // namespace
