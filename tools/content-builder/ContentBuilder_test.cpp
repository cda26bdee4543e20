/*
 * Checks the content builder from its JSON sources to the files it leaves behind: defaults and
 * strictness of source reading, the speech registry, the encrypted archive and the subject 2
 * build. Tests that need files build them in a temporary folder through Write and look at the
 * results through Read, so they touch nothing in the source tree. The archive test goes full
 * circle by unpacking with the application's extractor what PackageArchive packed. The subject 2
 * test starts from the real content files and damages one reference at a time, so edits to that
 * content can require edits here.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/services/DecompressZIP.h"
#include "persistence/serialization/BinarySerializer.h"
#include "persistence/testing/RecordTestSupport.h"
#include "platform/base/Log.h"
#include "tests/support/TestTree.h"
#include "tools/content-builder/ArchiveTestSupport.h"
#include "tools/content-builder/PackageArchive.h"
#include "tools/content-builder/PackageSpeeches.h"
#include "tools/content-builder/SourceObject.h"
#include "tools/content-builder/Subject2Writer.h"
#include "tools/content-builder/TeachingSource.h"

namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, as an output stream does not make them, and replaces a file
// that is already there. The stream is a temporary that closes at the end of the statement, so the
// bytes are on disk when the function returns.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Binary mode keeps line endings as they are, which the byte-for-byte comparisons need. A file
// that cannot be opened reads as an empty string.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Extracts with the application's own extractor; its result code (1 done).
int Extract(const fs::path& archive, const fs::path& into, const std::string& password) {
  return schooltest::ExtractArchive(archive, into, password);
}

/// The stored form of a record: equal texts, equal members.
template <class T>
std::string Stored(const std::shared_ptr<T>& record) {
  return BinarySerializer::SerializeToString<T>(record).value_or("(not encoded)");
}

// What the editor writes for a new record is what a source that leaves a member out means.
TEST(TeachingSource, OmittedMembersKeepTheDefaultsOfANewRecord) {
  // The source names a few members at three levels (step, condition, state), so that defaults are
  // checked in nested records as well as at the top.
  SourceObject step_source(engine::Json::parse(R"({"step_type": "LinePark", "name": "坡道起步",
      "when_condition": {"trigger_func": "Near"}, "step_states": [{"trigger_id": 9}]})"),
                           "step");
  const std::shared_ptr<TeachingStep> step = TeachingSource::Step(step_source);
  // Finish comes after the reading, because it judges the members by what has been asked for.
  ASSERT_TRUE(step_source.Finish());
  EXPECT_EQ(step->when_condition->error_action, 1) << "a failed stop resets";
  EXPECT_EQ(step->when_condition->reset_pos, 1);
  EXPECT_EQ(step->when_reset, 1);

  // Sets just the members the JSON names and leaves the rest to the constructors. A default added
  // to the source reader that differs from the record's own then shows up as a difference in the
  // stored form.
  auto expected = std::make_shared<TeachingStep>();
  expected->step_type = StepType::LinePark;
  expected->name = "坡道起步";
  expected->when_condition->trigger_func = TriggerFunc::Near;
  auto state = std::make_shared<TeachingState>();
  state->trigger_id = 9;
  expected->step_states.push_back(AnyObject::Share(state));
  EXPECT_EQ(Stored(step), Stored(expected)) << "every member, the nested conditions and states too";
}

TEST(SourceObject, AnUnknownOrWronglyTypedMemberFailsTheFileAndNotesAreAllowed) {
  engine::LogCapture log;
  struct Case {
    const char* json;
    bool ok;
  };
  // Apart from the accepted note, the cases are a misspelt name, a string and a fraction where an
  // integer belongs, a child object nobody reads, and a document that is an array instead of an
  // object.
  for (const Case& c :
       {Case{R"({"id": 3, "name": "a", "_about": "a note"})", true},
        Case{R"({"id": 3, "name": "a", "nmae": "typo"})", false}, Case{R"({"id": "3", "name": "a"})", false},
        Case{R"({"id": 3.5, "name": "a"})", false},
        Case{R"({"id": 3, "name": "a", "child": {"x": 1}})", false}, Case{R"([1, 2])", false}}) {
    SourceObject source(engine::Json::parse(c.json), "case");
    // The values do not matter here. Asking for a member is what makes it known, so both reads
    // must come before Finish, and "nmae" fails because nothing asks for it.
    static_cast<void>(source.Int("id"));
    static_cast<void>(source.String("name"));
    EXPECT_EQ(source.Finish(), c.ok) << c.json;
  }
  // A nested object's unknown member is found too, and points take [x, z] or [x, y, z].
  SourceObject nested(engine::Json::parse(R"({"child": {"x": 1, "y": 2}, "points": [[1, 2], [1, 2, 3]]})"),
                      "nested");
  // Leaves "y" of the child unread on purpose. The parent's Finish has to report it, with the path
  // of names leading to it.
  static_cast<void>(nested.Object("child").Int("x"));
  const auto points = nested.Points("points");
  ASSERT_EQ(points.size(), 2u);
  // Two numbers are x and z, so [1, 2] gives z = 2, while in [1, 2, 3] the 2 is the height y.
  EXPECT_EQ(points[0].z, 2.0f);
  EXPECT_EQ(points[1].y, 2.0f);
  EXPECT_FALSE(nested.Finish());
  EXPECT_TRUE(log.Contains("nested: child: unknown member \"y\""));
}

TEST(PackageSpeeches, AnIdKeepsOneTextAndTheListIsSortedById) {
  engine::LogCapture log;
  PackageSpeeches speeches;
  // The higher id goes in first, so the sorted results below cannot come from insertion order.
  EXPECT_TRUE(speeches.Add(400002, "第二", "subject2"));
  EXPECT_TRUE(speeches.Add(200001, "第一", "subject2"));
  // Repeating an id with the same text and the same scene code is accepted. A different text, or
  // the same text under another scene code, is refused.
  EXPECT_TRUE(speeches.Add(200001, "第一", "subject2"));
  EXPECT_FALSE(speeches.Add(200001, "别的", "subject2"));
  EXPECT_FALSE(speeches.Add(200001, "第一", "subject3"));
  // The last three are refused for the entry itself: an id below 200001, a tab that would split a
  // column of the list, and an empty text.
  EXPECT_FALSE(speeches.Add(1999, "太小", "subject2"));
  EXPECT_FALSE(speeches.Add(200003, "有\t制表符", "subject2"));
  EXPECT_FALSE(speeches.Add(200004, "", "subject2"));
  // The refused entries must leave no trace, neither here nor in the written list.
  EXPECT_EQ(speeches.IdsOf("subject2"), (std::vector<std::int32_t>{200001, 400002}));

  recordtest::TempFolder folder;
  ASSERT_TRUE(speeches.WriteList(folder.Path() / "speeches.tsv"));
  EXPECT_EQ(Read(folder.Path() / "speeches.tsv"), "200001\t第一\n400002\t第二\n");
}

TEST(PackageArchive, TheApplicationExtractsItWithThePackagePasswordAndOnlyAChangeRemakesIt) {
  recordtest::TempFolder folder;
  const fs::path data = folder.Path() / "package";
  const fs::path voice = folder.Path() / "voice";
  Write(data / "subjects.bs", "config");
  // 70000 equal bytes shrink greatly when deflated, so the size check after extraction shows that
  // the entry was inflated in full.
  Write(data / "subject2" / "scene.txt", std::string(70000, 's'));
  Write(data / "subject2" / "scene.txt.part", "a half-written file");
  Write(voice / "400001.wav", "RIFF");
  const fs::path archive = folder.Path() / "out" / "VKNQ.zip";
  const std::string password = DecompressZIP::PackagePassword();
  ASSERT_TRUE(
      PackageArchive::Write(archive, folder.Path() / "inputs", {{data, ""}, {voice, "voice"}}, password));

  const fs::path into = folder.Path() / "PKG_L";
  ASSERT_EQ(Extract(archive, into, password), 1);
  EXPECT_EQ(Read(into / "subjects.bs"), "config");
  EXPECT_EQ(fs::file_size(into / "subject2" / "scene.txt"), 70000u);
  EXPECT_EQ(Read(into / "voice" / "400001.wav"), "RIFF");
  EXPECT_FALSE(fs::exists(into / "subject2" / "scene.txt.part"));
  {
    // The failed extraction is expected, so its log output is captured within this block instead
    // of mixing with the test's own.
    engine::LogCapture quiet;
    EXPECT_NE(Extract(archive, folder.Path() / "wrong", "wrongpw0000"), 1);
  }

  // Every archive is encrypted with a new salt: equal bytes mean it was not made again.
  const std::string first = Read(archive);
  // Same folders and contents, so the digest matches the stored summary and Write returns before
  // it creates a new archive.
  ASSERT_TRUE(
      PackageArchive::Write(archive, folder.Path() / "inputs", {{data, ""}, {voice, "voice"}}, password));
  EXPECT_EQ(Read(archive), first);
  // One more byte in one file changes its size and content, and with them the digest, so the next
  // Write has to remake the archive.
  Write(voice / "400001.wav", "RIFF2");
  ASSERT_TRUE(
      PackageArchive::Write(archive, folder.Path() / "inputs", {{data, ""}, {voice, "voice"}}, password));
  EXPECT_NE(Read(archive), first);
  ASSERT_EQ(Extract(archive, folder.Path() / "again", password), 1);
  EXPECT_EQ(Read(folder.Path() / "again" / "voice" / "400001.wav"), "RIFF2");

  engine::LogCapture log;
  // A missing folder fails while the files are being collected, before anything is written.
  EXPECT_FALSE(
      PackageArchive::Write(archive, folder.Path() / "inputs", {{folder.Path() / "missing", ""}}, password));
}

TEST(Subject2Writer, ATeachingFileNamingWhatTheFieldLacksFailsTheBuild) {
  const fs::path ours = testtree::SourceDir() / "content/school/subject2";
  const std::string teaching = Read(ours / "teaching.json");
  struct Case {
    std::string from, to;
    bool ok;
  };
  // The first case replaces nothing and proves that the content builds as it stands; without it
  // the failures below could have another cause. The others break one reference each, for example
  // trigger 910 becomes 9100, which the field does not have.
  for (const Case& c : {Case{"", "", true}, Case{"\"trigger_id\": 910", "\"trigger_id\": 9100", false},
                        Case{"\"position_mark\": 203", "\"position_mark\": 299", false},
                        Case{"\"enter_trigger\": 912", "\"enter_trigger\": 9120", false},
                        Case{"\"subject_type\": \"坡道起步\"", "\"subject_type\": \"坡道\"", false}}) {
    recordtest::TempFolder folder;
    fs::create_directories(folder.Path() / "subject2");
    // The writer reads both files from one source folder, so the field is copied unchanged beside
    // the altered teaching file.
    fs::copy_file(ours / "field.json", folder.Path() / "subject2" / "field.json");
    std::string changed = teaching;
    if (!c.from.empty()) {
      const std::size_t at = changed.find(c.from);
      // Stops the test when the content no longer holds the text to be replaced. Otherwise the
      // case would run on unchanged content. Just the first occurrence is replaced.
      ASSERT_NE(at, std::string::npos) << c.from;
      changed.replace(at, c.from.size(), c.to);
    }
    Write(folder.Path() / "subject2" / "teaching.json", changed);
    engine::LogCapture log;
    // A new registry for each case, so the count below is not mixed with speeches from an earlier
    // build.
    PackageSpeeches speeches;
    EXPECT_EQ(Subject2Writer::Write(folder.Path(), folder.Path() / "package", speeches), c.ok) << c.to;
    // A refused source must also leave no exam file behind, not merely return false.
    EXPECT_EQ(fs::exists(folder.Path() / "package" / "subject2" / "exam.txt"), c.ok) << c.to;
    if (c.ok) {
      // The number follows from the real content: adding or removing a subject 2 speech there
      // changes it.
      EXPECT_EQ(speeches.IdsOf(Subject2Writer::kSceneCode).size(), 22u);
    }
  }
}

}  // namespace
