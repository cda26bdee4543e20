// Hands streams written by the C++ writer to the .NET reader (mono's BinaryFormatter) and
// compares its canonical dump with the dump of the fixture the records were read from.
// Skipped when mono is not installed.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "persistence/serialization/BinarySerializer.h"
#include "tests/csharp/FixtureFiles.h"
#include "tests/csharp/FixtureRecords.h"
#include "tests/support/TestTree.h"

namespace {

struct CommandOutput {
  // Stays -1 when the command could not be started at all, so callers that compare with 0 see a
  // failure.
  int status = -1;
  std::string text;
};

CommandOutput RunCommand(const std::string& command) {
  CommandOutput output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return output;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) output.text += buffer.data();
  // The pipe is released first so that pclose runs once, here, where its status can be kept; the
  // deleter covers the other ways out.
  output.status = pclose(pipe.release());
  return output;
}

std::string Quoted(const std::filesystem::path& path) {
  return "'" + path.string() + "'";
}

class CSharpInterop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Returning with tools_ empty is the signal for SetUp to skip. A failed tool build sets tools_
    // and leaves available_ false, which fails the tests instead.
    if (RunCommand("command -v mono >/dev/null 2>&1 && command -v mcs >/dev/null 2>&1").status != 0) return;
    // The process id keeps test processes running side by side out of each other's directory.
    tools_ = std::filesystem::temp_directory_path() / ("drivefield-nrbf-cs-" + std::to_string(getpid()));
    const auto built = RunCommand(Quoted(testtree::SourceDir() / "tools" / "nrbf-csharp.sh") + " " +
                                  Quoted(tools_) + " 2>&1");
    available_ = built.status == 0;
    if (!available_) build_log_ = built.text;
  }
  static void TearDownTestSuite() {
    if (!tools_.empty()) std::filesystem::remove_all(tools_);
  }
  void SetUp() override {
    if (tools_.empty()) GTEST_SKIP() << "mono or mcs not installed";
    ASSERT_TRUE(available_) << build_log_;
  }

  static std::string Dump(const std::filesystem::path& file) {
    const auto output = RunCommand("mono " + Quoted(tools_ / "NrbfDump.exe") + " " + Quoted(file) + " 2>&1");
    EXPECT_EQ(output.status, 0) << output.text;
    return output.text;
  }

  /// Reads a fixture into its C++ mirror, writes it again and has the .NET reader read both.
  template <class T>
  static void ExpectSameGraph(const std::string& name) {
    SCOPED_TRACE(name);
    auto read = BinarySerializer::DeserializeFromString<T>(fixture::FixtureText(name));
    ASSERT_TRUE(read.HasValue()) << read.ErrorMessage();
    const auto text = BinarySerializer::SerializeToString<T>(read.Get());
    ASSERT_TRUE(text);
    const auto written = tools_ / ("written-" + name);
    std::ofstream(written, std::ios::binary) << *text;
    const std::string original = Dump(fixture::FixturePath(name));
    // Two failed dumps could carry equal text, so the fixture's own dump is checked before the
    // comparison.
    EXPECT_FALSE(original.starts_with("ERROR"));
    EXPECT_EQ(Dump(written), original);
  }

  // Static because the tools are built once for the whole suite.
  static inline std::filesystem::path tools_;
  static inline bool available_ = false;
  static inline std::string build_log_;
};

TEST_F(CSharpInterop, TheDotNetReaderReadsWhatTheWriterWrites) {
  ExpectSameGraph<fixture::ValueSample>("values.txt");
  // Uses the consistent variant because the writer derives angles, centre and corners from one
  // value; a fixture whose parts disagree would come back with a different dump.
  ExpectSameGraph<fixture::EngineSample>("engine_consistent.txt");
  ExpectSameGraph<fixture::KindsSample>("kinds.txt");
  ExpectSameGraph<fixture::KindsSample>("kinds_untyped.txt");
}

}  // namespace
