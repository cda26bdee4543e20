/*
 * Runs the extractor on prepared fixture archives and on archives built here with libzip, then
 * compares the result code, the reason text and what is on disk. Each test has its own temporary
 * folder and extracts into a subfolder of it, so staging folders and entries that climb out of the
 * destination appear where the test can look for them. Tests of outcome call the static extraction
 * on their own thread; those of progress, logging and destruction use a worker, which has to be
 * joined before its final result is compared. The package tests start from a destination that
 * already holds files, to tell an untouched folder from a replaced one.
 */
#include "platform/archive/ZipExtractor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/Log.h"
#include "tests/support/TestTree.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = testtree::Fixture("zip");
constexpr const char* kFixturePassword = "fixture-pw1";  // see tools/make-zip-fixtures.sh
// Sizes of a.txt, sub/deeper/long.txt and sub/raw.bin in that order, 58119 bytes together. 54000
// is 2000 times the 27 bytes of long.txt's first line. Changing a fixture file means changing this
// sum too.
constexpr std::uint64_t kFixtureBytes = 23 + 54000 + 4096;

// One entry to be archived. The content has to stay alive and unchanged until MakeZip returns,
// because libzip is handed a pointer to it and not a copy.
struct EntrySpec {
  std::string name;
  std::string content;
  unsigned unix_mode = 0;  // 0: leave the archiver's default
};

// Builds an archive with libzip, so entry names and attributes can be anything at all.
void MakeZip(const fs::path& path, const std::vector<EntrySpec>& entries) {
  // The ASSERT macros return from this helper only, which is why it returns void; after a failure
  // here the calling test still runs on with whatever is on disk.
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const EntrySpec& entry : entries) {
    // The last argument, 0, leaves ownership of the buffer with the caller. libzip reads it only
    // in zip_close, so a temporary string here would dangle by then.
    zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
    ASSERT_NE(source, nullptr);
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << entry.name << ": " << zip_strerror(archive);
    if (entry.unix_mode != 0) {
      // For entries marked as Unix, the upper 16 bits of the external attributes hold the file
      // mode. S_IFLNK | 0777 is 0xA1FF and is stored as 0xA1FF0000, which makes the entry a
      // symbolic link whose content is the link's target.
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       static_cast<zip_uint32_t>(entry.unix_mode) << 16);
    }
  }
  ASSERT_EQ(zip_close(archive), 0);
}

// A file that is missing or cannot be opened reads as an empty string, so a comparison with
// non-empty content also proves that the file exists.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Counts folders and links as well as files, at every depth, so 0 means that the folder is
// completely empty. The iterator throws when the folder itself does not exist.
std::size_t CountFiles(const fs::path& folder) {
  std::size_t count = 0;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it)
    ++count;
  return count;
}

class ZipExtractorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run at the same time apart. An
    // earlier process with the same id may have left a folder behind, hence the removal before
    // creating.
    folder_ = fs::temp_directory_path() / ("df-zip-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "out");
  }
  void TearDown() override { fs::remove_all(folder_); }

  ZipResult Extract(const fs::path& archive, const std::string& password = {}, ZipLimits limits = {},
                    std::string* reason = nullptr) {
    // A new Progress for each call, so counters and the cancel flag never carry over. Tests that
    // look at the counters call ExtractAll themselves, since this one is gone on return.
    ZipExtractor::Progress progress;
    return ZipExtractor::ExtractAll(archive, folder_ / "out", password, progress, limits, reason);
  }

  fs::path folder_;
};

TEST_F(ZipExtractorTest, ExtractsPlainTraditionalAndAesArchives) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain.zip", ""}, {"pkware.zip", kFixturePassword}, {"aes.zip", kFixturePassword}};
  for (const auto& [name, password] : cases) {
    SCOPED_TRACE(name);
    // Without this the files of the previous archive would satisfy the comparisons below. It also
    // means that the extraction has to create the destination itself.
    fs::remove_all(folder_ / "out");
    ZipExtractor::Progress progress;
    std::string reason;
    const ZipResult result =
        ZipExtractor::ExtractAll(kFixtures / name, folder_ / "out", password, progress, ZipLimits{}, &reason);
    ASSERT_EQ(result, ZipResult::kSuccess) << reason;
    EXPECT_EQ(ReadFile(folder_ / "out/a.txt"), "hello from the archive\n");
    EXPECT_EQ(ReadFile(folder_ / "out/sub/raw.bin"), std::string(4096, 'x'));
    const std::string long_text = ReadFile(folder_ / "out/sub/deeper/long.txt");
    EXPECT_EQ(long_text.size(), 54000u);
    EXPECT_EQ(long_text.substr(0, 27), "line 0001 of the long text\n");
    EXPECT_EQ(progress.bytes_done.load(), kFixtureBytes);
    EXPECT_EQ(progress.bytes_total.load(), kFixtureBytes);
    // Compared with each other and not with 3, because the archive's folder entries may be counted
    // too.
    EXPECT_EQ(progress.entries_done.load(), progress.entries_total.load());
    EXPECT_EQ(ZipExtractor::TotalUncompressedSize(kFixtures / name), kFixtureBytes);
  }
}

// A wrong password and a missing one have to give different results under both encryption schemes.
// The traditional scheme stores so short a check that about one wrong password in 256 passes it;
// fixture and password are both fixed here, so the outcome is the same on each run.
TEST_F(ZipExtractorTest, PasswordProblemsFailWithoutLeavingFiles) {
  struct Case {
    std::string archive;
    std::string password;
    ZipResult result;
  };
  const std::vector<Case> cases = {
      {"pkware.zip", "wrong-pass", ZipResult::kWrongPassword},
      {"aes.zip", "wrong-pass", ZipResult::kWrongPassword},
      {"pkware.zip", "", ZipResult::kPasswordRequired},
      {"aes.zip", "", ZipResult::kPasswordRequired},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive + " / " + c.password);
    fs::remove_all(folder_ / "out");
    EXPECT_EQ(Extract(kFixtures / c.archive, c.password), c.result);
    EXPECT_FALSE(fs::exists(folder_ / "out/a.txt"));
  }
}

TEST_F(ZipExtractorTest, DamagedArchivesFail) {
  const std::string original = ReadFile(kFixtures / "plain.zip");
  // Inverting all bits guarantees that each of the 40 bytes really changes, whatever it held. The
  // directory at the end of the archive stays intact, so the archive still opens and the damage
  // appears only when the entry is read.
  std::string flipped = original;
  // Inside the deflated data of long.txt (after a.txt's header and data and two folder headers).
  for (std::size_t i = 400; i < 440; ++i) flipped[i] = static_cast<char>(~flipped[i]);
  std::ofstream(folder_ / "flipped.zip", std::ios::binary) << flipped;
  // A ZIP file keeps its directory at the end, so the first half alone has none and opening
  // already fails, unlike the flipped archive.
  std::ofstream(folder_ / "truncated.zip", std::ios::binary) << original.substr(0, original.size() / 2);
  std::ofstream(folder_ / "garbage.zip", std::ios::binary) << "this is not an archive";

  const std::vector<std::pair<std::string, ZipResult>> cases = {
      {"flipped.zip", ZipResult::kCorrupt},
      {"truncated.zip", ZipResult::kOpenFailed},
      {"garbage.zip", ZipResult::kOpenFailed},
      {"missing.zip", ZipResult::kOpenFailed},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    std::string reason;
    EXPECT_EQ(Extract(folder_ / name, "", {}, &reason), expected);
    // A readable reason is required for each kind of failure, including a file that does not
    // exist.
    EXPECT_FALSE(reason.empty());
  }
  // The entry that failed its checksum is not left behind half written.
  EXPECT_FALSE(fs::exists(folder_ / "out/sub/deeper/long.txt"));
  // An unreadable archive reports a size of 0 instead of throwing, so a caller cannot tell it from
  // an archive of empty entries by this number alone.
  EXPECT_EQ(ZipExtractor::TotalUncompressedSize(folder_ / "garbage.zip"), 0u);
}

// Archives as our content builder writes them (libzip, deflate, AES under each key size):
// entries spanning several read chunks, an empty one, a compressible one and one under 20 bytes
// (written as AE-2, without a CRC) come out whole, and a wrong password is refused.
TEST_F(ZipExtractorTest, AesEntriesOfEveryKeySizeAsLibzipWritesThem) {
  // 716805 bytes: the odd 5 leave a last piece that is not a whole kilobyte. The generator below
  // starts from a fixed state, so the content is the same on each run.
  std::string noise(700 * 1024 + 5, '\0');
  std::uint32_t state = 38;
  for (char& c : noise) {
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after very few steps,
    // and deflate would shrink them. Overflow of the unsigned state simply wraps.
    c = static_cast<char>(state >> 24);
  }
  std::string text;
  for (int i = 0; i < 30000; ++i) text += "line " + std::to_string(i) + " of the scene\n";
  // These strings are the buffers libzip reads in zip_close, so they live outside the loop over
  // the key sizes.
  const std::vector<std::pair<std::string, std::string>> contents = {
      {"noise.bin", noise}, {"sub/scene.txt", text}, {"empty.txt", ""}, {"subjects.bs", "config"}};
  for (const zip_uint16_t method : {ZIP_EM_AES_128, ZIP_EM_AES_192, ZIP_EM_AES_256}) {
    SCOPED_TRACE(method);
    const fs::path archive_path = folder_ / "libzip.zip";
    int error = 0;
    zip_t* archive = zip_open(archive_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [name, content] : contents) {
      zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
      const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
      ASSERT_GE(index, 0);
      const auto at = static_cast<zip_uint64_t>(index);
      // Compression and encryption are set for each entry separately and take effect when
      // zip_close writes the archive.
      ASSERT_EQ(zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 9), 0);
      ASSERT_EQ(zip_file_set_encryption(archive, at, method, "package-pw"), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);

    fs::remove_all(folder_ / "out");
    std::string reason;
    // The wrong password comes first, while the destination is empty; after the successful run the
    // file checked next would exist anyway.
    EXPECT_EQ(Extract(archive_path, "wrong-pw", {}, &reason), ZipResult::kWrongPassword) << reason;
    EXPECT_FALSE(fs::exists(folder_ / "out/noise.bin"));
    ZipExtractor::Progress progress;
    ASSERT_EQ(ZipExtractor::ExtractAll(archive_path, folder_ / "out", "package-pw", progress, {}, &reason),
              ZipResult::kSuccess)
        << reason;
    // Compares inside EXPECT_TRUE, so a mismatch prints the entry's name and not hundreds of
    // kilobytes of content.
    for (const auto& [name, content] : contents)
      EXPECT_TRUE(ReadFile(folder_ / "out" / name) == content) << name;
    // The text is 708890 bytes, empty.txt adds nothing and "config" adds 6, so the counter must
    // end at 716805 + 708890 + 6 = 1425701, the uncompressed and not the encrypted size.
    EXPECT_EQ(progress.bytes_done.load(), noise.size() + text.size() + 6);
  }
}

TEST_F(ZipExtractorTest, TamperedAesEntriesFailAsDamageAndWriteNothing) {
  // One changed byte each: in a stored entry's data, a deflated entry's data, and a code.
  for (const char* name : {"aes-tampered-stored.zip", "aes-tampered-deflated.zip", "aes-tampered-code.zip"}) {
    SCOPED_TRACE(name);
    fs::remove_all(folder_ / "out");
    std::string reason;
    // The password is correct, so the failure has to come from the authentication code and be
    // reported as damage, not as a wrong password. The reason text tells it apart from a plain
    // checksum error.
    EXPECT_EQ(Extract(kFixtures / name, kFixturePassword, {}, &reason), ZipResult::kCorrupt);
    EXPECT_NE(reason.find("authentication"), std::string::npos) << reason;
    // The count throws on a missing folder, so this also expects the destination, removed above,
    // to exist again after the failure, with nothing in it.
    EXPECT_EQ(CountFiles(folder_ / "out"), 0u);
  }
}

TEST_F(ZipExtractorTest, HostileEntriesFailBeforeAnythingIsWritten) {
  // Covers climbing out, absolute paths, and special file types. The backslash and drive letter
  // forms would be ordinary file names on a POSIX system but have to be refused as well. From the
  // destination, "sub/../../evil.txt" climbs one level more than it descends and would land in
  // folder_.
  const std::vector<EntrySpec> hostile = {
      {"../evil.txt", "x"},         {"/abs-evil.txt", "x"}, {"sub/../../evil.txt", "x"},
      {"..\\evil.txt", "x"},        {"C:/evil.txt", "x"},   {"link", "/etc/passwd", S_IFLNK | 0777},
      {"fifo", "", S_IFIFO | 0644},
  };
  for (const EntrySpec& entry : hostile) {
    SCOPED_TRACE(entry.name);
    fs::remove_all(folder_ / "out");
    const fs::path archive = folder_ / "hostile.zip";
    // The harmless entry stands first, so an extractor that checked names only while writing would
    // already have written it when it met the second one.
    MakeZip(archive, {{"good.txt", "fine"}, entry});
    std::string reason;
    EXPECT_EQ(Extract(archive, "", {}, &reason), ZipResult::kUnsafeEntry);
    EXPECT_NE(reason.find("entry"), std::string::npos) << reason;
    EXPECT_FALSE(fs::exists(folder_ / "evil.txt"));
    EXPECT_FALSE(fs::exists("/abs-evil.txt"));
    EXPECT_FALSE(fs::exists(folder_ / "out"));  // the directory pass refused it first
  }
}

TEST_F(ZipExtractorTest, LinkAlreadyInTheDestinationIsNotFollowed) {
  fs::create_directories(folder_ / "elsewhere");
  // A linked folder on the way to an entry: writing sub/x.txt through it would put x.txt into
  // elsewhere.
  fs::create_directory_symlink(folder_ / "elsewhere", folder_ / "out/sub");
  // The target does not exist, so opening top.txt for writing through the link would create
  // elsewhere/target.txt. The last check of this test, that elsewhere is still empty, would catch
  // that.
  fs::create_symlink(folder_ / "elsewhere/target.txt", folder_ / "out/top.txt");
  const fs::path archive = folder_ / "plain.zip";

  MakeZip(archive, {{"sub/x.txt", "x"}});
  EXPECT_EQ(Extract(archive), ZipResult::kUnsafeEntry);
  // A link where a file goes is replaced by the file itself, never written through.
  MakeZip(archive, {{"top.txt", "x"}});
  EXPECT_EQ(Extract(archive), ZipResult::kSuccess);
  EXPECT_FALSE(fs::is_symlink(folder_ / "out/top.txt"));
  EXPECT_EQ(ReadFile(folder_ / "out/top.txt"), "x");
  EXPECT_TRUE(fs::is_empty(folder_ / "elsewhere"));
}

TEST_F(ZipExtractorTest, LimitsStopBombsAndFloods) {
  const fs::path bomb = folder_ / "bomb.zip";
  MakeZip(bomb, {{"zeros.bin", std::string(20 << 20, '\0')}});
  // Confirms that the archive really is a bomb: 20 MiB from under 100 KiB is a ratio above 200.
  EXPECT_LT(fs::file_size(bomb), 100u * 1024u);
  EXPECT_EQ(Extract(bomb, "", {.max_total_bytes = 1 << 20}), ZipResult::kLimitExceeded);
  EXPECT_EQ(CountFiles(folder_ / "out"), 0u);

  const fs::path flood = folder_ / "flood.zip";
  MakeZip(flood, {{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}});
  // The limit is inclusive: four entries fail with a maximum of 3 and pass with a maximum of 4.
  EXPECT_EQ(Extract(flood, "", {.max_entries = 3}), ZipResult::kLimitExceeded);
  EXPECT_EQ(Extract(flood, "", {.max_entries = 4}), ZipResult::kSuccess);
}

TEST_F(ZipExtractorTest, RatioFreeSpaceAndDuplicateNamesAreRefused) {
  const fs::path archive = folder_ / "limits.zip";
  MakeZip(archive, {{"zeros.bin", std::string(2 << 20, '\0')}});
  std::string reason;
  EXPECT_EQ(Extract(archive, "", {}, &reason), ZipResult::kLimitExceeded);
  EXPECT_NE(reason.find("ratio"), std::string::npos) << reason;
  // The largest 64-bit value switches the ratio check off in effect, since no entry can expand
  // that far.
  EXPECT_EQ(Extract(archive, "", {.max_ratio = ~0ull}), ZipResult::kSuccess);
  // The exemption equals the entry's size exactly, so this fixes the boundary: an entry of just
  // the exempt size is still exempt.
  EXPECT_EQ(Extract(archive, "", {.ratio_exempt_bytes = 2 << 20}), ZipResult::kSuccess);
  // Asks for 2^63 - 1 bytes to stay free, more than a disk offers. The ratio check is lifted here
  // so that only the free space can cause the refusal.
  EXPECT_EQ(Extract(archive, "", {.max_ratio = ~0ull, .min_free_bytes = ~0ull >> 1}, &reason),
            ZipResult::kLimitExceeded);
  EXPECT_NE(reason.find("free"), std::string::npos) << reason;

  // libzip will not write one name twice; rename the second entry in the bytes.
  MakeZip(archive, {{"twin.txt", "first"}, {"twix.txt", "second"}});
  std::string bytes = ReadFile(archive);
  // The name is stored twice, in the entry's own header and in the directory at the end, and both
  // must change. Replacing one letter keeps the length, so all offsets in the archive stay valid,
  // and a changed name no longer matches, so the search moves on.
  for (std::size_t at = bytes.find("twix.txt"); at != std::string::npos; at = bytes.find("twix.txt", at))
    bytes[at + 3] = 'n';
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
  const ZipResult twice = Extract(archive, "", {}, &reason);
  // Refusal while opening and refusal by the extractor's own name check are both accepted; what
  // matters is that neither twin wins silently.
  EXPECT_TRUE(twice == ZipResult::kUnsafeEntry || twice == ZipResult::kOpenFailed) << ToString(twice);

  // The names differ as bytes but need the same place on disk: "./x.txt" and "x.txt" are one path,
  // a backslash counts as a separator, and "d" cannot be both a file and a folder. The file and
  // folder case appears in both orders, so the check must not depend on which comes first.
  const std::vector<std::vector<EntrySpec>> clashes = {
      {{"x.txt", "1"}, {"./x.txt", "2"}},
      {{"sub\\x.txt", "1"}, {"sub/x.txt", "2"}},
      {{"d", "file"}, {"d/e.txt", "below it"}},
      {{"d/e.txt", "below"}, {"d", "file"}},
      {{"d/", ""}, {"d", "file"}},
  };
  for (const auto& entries : clashes) {
    SCOPED_TRACE(entries[0].name + " / " + entries[1].name);
    fs::remove_all(folder_ / "out");
    MakeZip(archive, entries);
    EXPECT_EQ(Extract(archive, "", {}, &reason), ZipResult::kUnsafeEntry);
    EXPECT_NE(reason.find("clashes"), std::string::npos) << reason;
    EXPECT_FALSE(fs::exists(folder_ / "out"));
  }
  // The counterpart: a folder may be named by its own entry and again by the files below it
  // without counting as a clash.
  MakeZip(archive, {{"d/", ""}, {"d/e.txt", "fine"}, {"d/f.txt", "fine"}});
  EXPECT_EQ(Extract(archive), ZipResult::kSuccess);
}

TEST_F(ZipExtractorTest, ManySmallEntriesCannotAddUpToABomb) {
  // Each entry is small enough to pass its own ratio; together they expand about 1000 : 1.
  const fs::path bomb = folder_ / "many.zip";
  // 40 entries of 256 KiB make 10 MiB, well above the 1 MiB exemption of the strict limits below.
  std::vector<EntrySpec> zeros;
  for (int i = 0; i < 40; ++i) {
    // Appended, not concatenated: g++ 12 at -O2 misreads "z" + to_string(i) as an overlap.
    std::string name = std::to_string(i);
    name.insert(0, 1, 'z').append(".bin");
    zeros.push_back({name, std::string(256 << 10, '\0')});
  }
  MakeZip(bomb, zeros);
  const fs::path fair = folder_ / "fair.zip";
  std::string noise(3 << 20, '\0');
  std::uint32_t state = 11;
  for (char& c : noise) c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
  // At about 3.2 MiB this is also over the strict exemption, so its ratio is checked. The noise
  // hardly shrinks and keeps the overall ratio close to 1, although the readme alone compresses
  // very well.
  MakeZip(fair, {{"voice.ogg", noise}, {"readme.txt", std::string(200 << 10, 'r')}});

  const ZipLimits strict{.total_ratio_exempt_bytes = 1 << 20};
  struct Case {
    fs::path archive;
    ZipLimits limits;
    ZipResult result;
  };
  const Case cases[] = {
      {bomb, strict, ZipResult::kLimitExceeded},
      {bomb, {}, ZipResult::kSuccess},  // 10 MiB in all: below the size that is checked
      {fair, strict, ZipResult::kSuccess},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive.filename().string());
    fs::remove_all(folder_ / "out");
    std::string reason;
    EXPECT_EQ(Extract(c.archive, "", c.limits, &reason), c.result) << reason;
    if (c.result != ZipResult::kSuccess) {
      // The wording separates the check on the sum from the one on a single entry, which yields
      // the same result code.
      EXPECT_NE(reason.find("whole archive"), std::string::npos) << reason;
      EXPECT_FALSE(fs::exists(folder_ / "out"));
    }
  }
}

// Starts with a destination that is already filled: a.txt and sub/raw.bin have the names of
// fixture entries and would be replaced, while keep.txt is in no archive and has to survive a
// success too.
class ZipExtractorPackageTest : public ZipExtractorTest {
 protected:
  void SetUp() override {
    // Has to come first, because the base class wipes the whole folder.
    ZipExtractorTest::SetUp();
    Put("a.txt", "old a");
    Put("sub/raw.bin", "old raw");
    Put("keep.txt", "not in the archive");
  }
  void Put(const std::string& name, const std::string& content) {
    fs::create_directories((folder_ / "out" / name).parent_path());
    std::ofstream(folder_ / "out" / name, std::ios::binary | std::ios::trunc) << content;
  }
  void ExpectOldPackage() const {
    EXPECT_EQ(ReadFile(folder_ / "out/a.txt"), "old a");
    EXPECT_EQ(ReadFile(folder_ / "out/sub/raw.bin"), "old raw");
    EXPECT_EQ(ReadFile(folder_ / "out/keep.txt"), "not in the archive");
    // The fixtures bring a sub/deeper folder that the old package lacks, so finding it would
    // reveal a partly applied extraction.
    EXPECT_FALSE(fs::exists(folder_ / "out/sub/deeper"));
  }
  std::size_t StagingFolders() const {
    std::size_t count = 0;
    // Staging folders are created beside the destination, so the parent is searched. The prefix is
    // built from the destination's name, "out"; another destination name would need another
    // prefix.
    for (const auto& entry : fs::directory_iterator(folder_))
      count += entry.path().filename().string().starts_with(".out.staging-") ? 1 : 0;
    return count;
  }
};

TEST_F(ZipExtractorPackageTest, FailuresLeaveTheOldPackageWhole) {
  std::string flipped = ReadFile(kFixtures / "plain.zip");
  for (std::size_t i = 400; i < 440; ++i) flipped[i] = static_cast<char>(~flipped[i]);
  std::ofstream(folder_ / "flipped.zip", std::ios::binary) << flipped;
  // Fail at different stages: a checksum while inflating, an authentication code, and the
  // password.
  const std::vector<std::pair<fs::path, std::string>> failing = {
      {folder_ / "flipped.zip", ""},
      {kFixtures / "aes-tampered-deflated.zip", kFixturePassword},
      {kFixtures / "aes.zip", "wrong-pass"},
  };
  for (const auto& [archive, password] : failing) {
    SCOPED_TRACE(archive.filename().string());
    EXPECT_NE(Extract(archive, password), ZipResult::kSuccess);
    ExpectOldPackage();
    EXPECT_EQ(StagingFolders(), 0u);
  }
  // A folder where the archive has a file: refused before anything moves.
  fs::create_directories(folder_ / "out/sub/deeper/long.txt");
  EXPECT_EQ(Extract(kFixtures / "plain.zip"), ZipResult::kWriteFailed);
  // Checks a.txt directly, since ExpectOldPackage would now fail on the sub/deeper folder made
  // above.
  EXPECT_EQ(ReadFile(folder_ / "out/a.txt"), "old a");
  EXPECT_EQ(StagingFolders(), 0u);
}

TEST_F(ZipExtractorPackageTest, CancelMidWayLeavesTheOldPackageWhole) {
  // Incompressible enough to take a while, large enough to be caught part way.
  std::string noise(24 << 20, '\0');
  std::uint32_t state = 7;
  for (char& c : noise) c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
  const fs::path archive = folder_ / "noise.zip";
  // The small a.txt differs from the old one, so a cancel that let finished entries through would
  // show in ExpectOldPackage.
  MakeZip(archive, {{"a.txt", "new a"}, {"sub/raw.bin", noise}});
  ZipExtractor extractor;
  ASSERT_TRUE(extractor.Start(archive, folder_ / "out", "", ZipLimits{}));
  while (extractor.BytesDone() < 1 && extractor.Result() == ZipResult::kPending) std::this_thread::yield();
  extractor.Cancel();
  // Cancel only sets a flag; until the worker has ended, the result could still be pending and the
  // staging folder still there.
  extractor.Join();
  // Result logs a failure on the polling thread, so the capture has to exist before the call
  // below.
  LogCapture quiet;
  const ZipResult result = extractor.Result();
  // The worker may finish between the last poll and the cancel. That is a legitimate outcome, so
  // the test is skipped and not failed.
  if (result == ZipResult::kSuccess) GTEST_SKIP() << "finished before the cancel";
  EXPECT_EQ(result, ZipResult::kCancelled);
  ExpectOldPackage();
  EXPECT_EQ(StagingFolders(), 0u);
}

TEST_F(ZipExtractorPackageTest, SuccessReplacesTheEntriesAndKeepsOtherFiles) {
  // Left by an extraction whose process was killed: removed; a live one's is left alone.
  fs::create_directories(folder_ / ".out.staging-2147483000-abcdef/new");
  // The number in the name is the id of the owning process. This one is our own and therefore
  // alive, whereas 2147483000 lies above the largest id Linux hands out.
  fs::create_directories(folder_ / (".out.staging-" + std::to_string(::getpid()) + "-live"));
  ASSERT_EQ(Extract(kFixtures / "aes.zip", kFixturePassword), ZipResult::kSuccess);
  EXPECT_EQ(ReadFile(folder_ / "out/a.txt"), "hello from the archive\n");
  EXPECT_EQ(ReadFile(folder_ / "out/sub/raw.bin"), std::string(4096, 'x'));
  EXPECT_EQ(fs::file_size(folder_ / "out/sub/deeper/long.txt"), 54000u);
  EXPECT_EQ(ReadFile(folder_ / "out/keep.txt"), "not in the archive");
  EXPECT_FALSE(fs::exists(folder_ / ".out.staging-2147483000-abcdef"));
  // The one left is the "-live" folder; the folder this extraction used itself must be gone.
  EXPECT_EQ(StagingFolders(), 1u);
}

TEST_F(ZipExtractorTest, WorkerReportsProgressUpToTheTotal) {
  const fs::path archive = folder_ / "million.zip";
  std::vector<EntrySpec> entries;
  // Part i repeats the letter 'a' + i, so part3.bin holds only 'd'. Ten parts of 100000 bytes give
  // the million expected below.
  for (int i = 0; i < 10; ++i)
    entries.push_back({"part" + std::to_string(i) + ".bin", std::string(100000, 'a' + i)});
  MakeZip(archive, entries);
  EXPECT_EQ(ZipExtractor::TotalUncompressedSize(archive), 1000000u);

  ZipExtractor extractor;
  EXPECT_EQ(extractor.Result(), ZipResult::kPending);
  EXPECT_EQ(extractor.BytesDone(), 0u);
  // A trailing separator names the same folder.
  ASSERT_TRUE(extractor.Start(archive, (folder_ / "out").string() + "/"));
  std::uint64_t last = 0;
  // Gives up polling after 5000 rounds of at least 1 ms, so a stuck counter cannot spin here
  // forever; Join then waits for the real end.
  for (int i = 0; i < 5000 && extractor.Result() == ZipResult::kPending; ++i) {
    const std::uint64_t now = extractor.BytesDone();
    EXPECT_GE(now, last);
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  extractor.Join();
  EXPECT_EQ(extractor.Result(), ZipResult::kSuccess) << extractor.FailureReason();
  EXPECT_EQ(extractor.BytesDone(), 1000000u);
  EXPECT_EQ(extractor.EntriesDone(), 10u);
  EXPECT_EQ(ReadFile(folder_ / "out/part3.bin"), std::string(100000, 'd'));
  EXPECT_TRUE(extractor.FailureReason().empty());
}

TEST_F(ZipExtractorTest, FailureIsLoggedOnceOnThePollingThread) {
  ZipExtractor extractor;
  ASSERT_TRUE(extractor.Start(folder_ / "missing.zip", folder_ / "out"));
  extractor.Join();
  // Created after the worker has ended but before the first poll. A message logged by the worker
  // itself would be missed, so a count of 1 proves that the poll logs, and the second poll adds
  // nothing.
  LogCapture capture;
  EXPECT_EQ(extractor.Result(), ZipResult::kOpenFailed);
  EXPECT_EQ(extractor.Result(), ZipResult::kOpenFailed);
  EXPECT_EQ(capture.Count("Archive extraction failed"), 1);
  EXPECT_NE(extractor.FailureReason().find("missing.zip"), std::string::npos);
}

TEST_F(ZipExtractorTest, CancelStopsAndDestructionWaits) {
  const fs::path archive = folder_ / "big.zip";
  MakeZip(archive, {{"zeros.bin", std::string(30 << 20, '\0')}});
  // 30 MiB of zeros would otherwise be refused for their ratio, and the cancel would never be
  // reached.
  const ZipLimits any_ratio{.max_ratio = ~0ull};
  ZipExtractor::Progress cancelled;
  // Set before the call, so the extraction has to notice a cancel that was requested before it
  // began.
  cancelled.cancel = true;
  EXPECT_EQ(ZipExtractor::ExtractAll(archive, folder_ / "out", "", cancelled, any_ratio),
            ZipResult::kCancelled);
  EXPECT_FALSE(fs::exists(folder_ / "out/zeros.bin"));
  {
    ZipExtractor running;
    // The object goes out of scope while the worker may still be busy. Destroying a std::thread
    // that has not been joined ends the process, so reaching the end of the test shows that the
    // destructor waited.
    ASSERT_TRUE(running.Start(archive, folder_ / "out2", "", any_ratio));
  }  // must return promptly, with the worker joined
  SUCCEED();
}

}  // namespace
}  // namespace engine
