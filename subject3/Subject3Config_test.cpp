/*
 * Exercises the teaching record from raw stream to installed state. Some tests build serialized
 * streams by hand to control member names and types exactly, others write a file with a version
 * header or read stored fixtures, and the rest fill records directly. Reading and installing are
 * checked apart, because a read keeps the stored values while SetInstance normalises them. The
 * tests share process-wide state (the installed record, the speech registry and TeachVersion),
 * which the fixture class resets around each one.
 */
#include "subject3/Subject3Config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/framework/FrameworkTestScene.h"
#include "app/framework/StoredApplicationLibrary.h"
#include "persistence/serialization/BinarySerializer.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/serialization/StreamBuilder_test.h"
#include "persistence/teaching/SpeechUtility.h"
#include "platform/base/Base64.h"
#include "platform/base/Log.h"
#include "subject3/NormalConfig.h"
#include "subject3/RoadUnitSurrogate.h"
#include "tests/support/TestTree.h"

namespace {

using M = StreamBuilder::Member;

// Resets in both the constructor and the destructor, so a test neither inherits speeches, a record
// or a version from an earlier one nor leaves its own behind.
class Subject3ConfigTest : public ::testing::Test {
 protected:
  Subject3ConfigTest() { Reset(); }
  ~Subject3ConfigTest() override { Reset(); }
  static void Reset() {
    // Uninstalling makes the next Instance() call build a default record, so no test sees groups
    // installed by another.
    Subject3Config::SetInstance(nullptr);
    SpeechUtility::ClearSpeeches(false);
    SpeechUtility::ResetSenerio();
    RuntimeSaveLoadData::TeachVersion = -1;
  }

  /// A data file of the record with a version header.
  std::filesystem::path WriteFile(const Subject3Config& config, std::int64_t version) {
    // Serializes a copy, so the caller's record is untouched. The version in the header is what a
    // file read leaves in TeachVersion, from where SetInstance copies it into the record.
    const auto body =
        BinarySerializer::SerializeToString<Subject3Config>(std::make_shared<Subject3Config>(config));
    EXPECT_TRUE(body.has_value());
    const auto path = folder_.Path() / "teach.txt";
    std::ofstream(path, std::ios::binary) << "Version=" << version << ";1234567=" << body.value_or("");
    return path;
  }

  // WriteFile uses one fixed name inside this folder, so a second call in the same test overwrites
  // the first file.
  apptest::TempFolder folder_;
};

/// A stream whose root is one class of int (and at most one string) members.
std::vector<std::uint8_t> Stream(const char* type,
                                 const std::vector<std::pair<std::string, std::int32_t>>& ints,
                                 const std::pair<std::string, std::string>& text = {},
                                 std::string_view library = kSceneEditorLibrary) {
  std::vector<M> members;
  for (const auto& [name, value] : ints)
    members.push_back({name, NrbfBinaryType::kPrimitive, NrbfPrimitiveType::kInt32});
  if (!text.first.empty()) members.push_back({text.first, NrbfBinaryType::kString});
  StreamBuilder stream;
  // Object 1 is the root, 2 the library and 3 the optional string. The values carry no names, so
  // they have to follow in the order of the member list: the ints first, then the string.
  stream.Header().Library(2, library).Class(1, type, members, 2);
  for (const auto& [name, value] : ints) stream.I32(value);
  if (!text.first.empty()) stream.String(3, text.second);
  return stream.End().Bytes();
}

// A failed read is recorded as a test failure and gives null, so callers assert the pointer before
// they look at its fields.
std::shared_ptr<RoadEditUnitInfo> ReadRow(const std::vector<std::pair<std::string, std::int32_t>>& ints,
                                          const std::pair<std::string, std::string>& text = {}) {
  auto result = BinarySerializer::DeserializeFromBytes<RoadEditUnitInfo>(
      Stream("Plintor.RoadEditUnitInfo", ints, text), Subject3Config::Surrogates());
  EXPECT_TRUE(result.HasValue()) << result.ErrorMessage();
  return result.HasValue() ? result.Get() : nullptr;
}

TEST_F(Subject3ConfigTest, StoredRowsReadByBackingFieldKeys) {
  // The keys carry the backing-field form that the row reader matches. The last one, m_Unknown,
  // has no field to go to; as a plain int it is skipped without failing the read.
  const auto full = ReadRow({{"<m_ID>k__BackingField", 7},
                             {"<m_SubjectID>k__BackingField", 3},
                             {"<m_Number0>k__BackingField", 1},
                             {"<m_Number1>k__BackingField", 40},
                             {"<m_Number5>k__BackingField", 5},
                             {"<m_DeductMarks>k__BackingField", 10},
                             {"<m_TipSpeech>k__BackingField", 200005},
                             {"<m_ErrSpeech>k__BackingField", 200006},
                             {"<m_Unknown>k__BackingField", 99}});
  ASSERT_TRUE(full);
  EXPECT_EQ(full->m_ID, 7);
  EXPECT_EQ(full->m_SubjectID, 3);
  EXPECT_EQ(full->m_Number0, 1);
  EXPECT_EQ(full->m_Number1, 40);
  EXPECT_EQ(full->m_Number5, 5);
  EXPECT_EQ(full->m_DeductMarks, 10);
  EXPECT_EQ(full->m_TipSpeech, 200005);
  EXPECT_EQ(full->m_ErrSpeech, 200006);

  // Older rows keep their switch in m_Number3.
  const auto old = ReadRow({{"<m_Number3>k__BackingField", 1}});
  ASSERT_TRUE(old);
  EXPECT_EQ(old->m_Number0, 1);
  // A stored m_Number0 wins over m_Number3.
  const auto both = ReadRow({{"<m_Number3>k__BackingField", 1}, {"<m_Number0>k__BackingField", 0}});
  ASSERT_TRUE(both);
  EXPECT_EQ(both->m_Number0, 0);

  // The same fields under their bare names are not matched: the read succeeds, yet each value
  // stays at its default of 0.
  const auto plain = ReadRow({{"m_ID", 4}, {"m_Number0", 1}, {"m_Number1", 9}, {"m_DeductMarks", 10}});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->m_ID, 0);
  EXPECT_EQ(plain->m_Number0, 0);
  EXPECT_EQ(plain->m_Number1, 0);
  EXPECT_EQ(plain->m_DeductMarks, 0);
}

// A row member no reader knows is skipped, but the type it holds must still bind.
TEST_F(Subject3ConfigTest, AnUnknownRowKeyFailsTheReadWhenItsTypeCannotBeBound) {
  struct Case {
    const char* type;
    bool reads;
  };
  for (const Case& c : {Case{"Plintor.Mystery", false}, Case{"Plintor.RandomRoadSeg", true}}) {
    SCOPED_TRACE(c.type);
    const std::vector<M> members = {
        {"<m_ID>k__BackingField", NrbfBinaryType::kPrimitive, NrbfPrimitiveType::kInt32},
        {"<m_Extra>k__BackingField", NrbfBinaryType::kClass, NrbfPrimitiveType::kNone, c.type, 2}};
    StreamBuilder stream;
    stream.Header().Library(2, kSceneEditorLibrary).Class(1, "Plintor.RoadEditUnitInfo", members, 2).I32(7);
    // The held object has no members, so the outcome depends only on whether its type name can be
    // bound. The row's own id, 7, comes before it in the stream and is kept when the read
    // succeeds.
    stream.Class(3, c.type, {}, 2);
    // Has to exist before the read, since the failing case is recognised by the type name that the
    // read logs.
    engine::LogCapture log;
    const auto result = BinarySerializer::DeserializeFromBytes<RoadEditUnitInfo>(
        stream.End().Bytes(), Subject3Config::Surrogates());
    ASSERT_EQ(result.HasValue(), c.reads) << result.ErrorMessage();
    if (c.reads) {
      EXPECT_EQ(result.Get()->m_ID, 7);
    } else {
      EXPECT_TRUE(log.Contains("'Plintor.Mystery'"));
    }
  }
}

TEST_F(Subject3ConfigTest, OldRowTextsBecomeRegisteredSpeeches) {
  // Such a row holds the sentence itself instead of a speech id. Reading it records the sentence
  // in the registry and stores the new id in m_TipSpeech, with a description that tells tips from
  // errors.
  const auto tip = ReadRow({{"<m_Number0>k__BackingField", 1}}, {"<m_SoundText1>k__BackingField", "请起步"});
  ASSERT_TRUE(tip);
  ASSERT_NE(tip->m_TipSpeech, 0);
  EXPECT_EQ(SpeechUtility::GetSpeechById(tip->m_TipSpeech), "请起步");
  EXPECT_EQ(SpeechUtility::global_speeches().at(tip->m_TipSpeech).text2, RoadUnitSurrogate::kTipDescription);
  EXPECT_EQ(tip->m_ErrSpeech, 0);

  // The second text key fills the error side in the same way. Its id has to differ from the tip's,
  // as both speeches are in the registry at this point.
  const auto error = ReadRow({}, {"<m_SoundText2>k__BackingField", "未起步"});
  ASSERT_TRUE(error);
  EXPECT_NE(error->m_ErrSpeech, tip->m_TipSpeech);
  EXPECT_EQ(SpeechUtility::GetSpeechById(error->m_ErrSpeech), "未起步");
  EXPECT_EQ(SpeechUtility::global_speeches().at(error->m_ErrSpeech).text2,
            RoadUnitSurrogate::kErrDescription);

  // An empty text registers nothing and leaves the id at 0, the value that stands for no speech.
  const auto empty = ReadRow({}, {"<m_SoundText1>k__BackingField", ""});
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->m_TipSpeech, 0);
}

TEST_F(Subject3ConfigTest, ConfigKeysVersionAndIgnoredHornDistance) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::int32_t>> ints;
    std::int32_t brake;
    std::int32_t horn;
    std::int32_t version;
  };
  // In the first case horn_distance is 7 in the stream but 0 in the record, while brake_distance
  // keeps its 35, because the fixed 20 comes from SetInstance and not from the read. With neither
  // a version member nor speech texts, version becomes -1.
  const Case cases[] = {
      {"horn distance ignored",
       {{"brake_distance", 35}, {"horn_distance", 7}, {"extra_member", 1}},
       35,
       0,
       -1},
      {"stored version", {{"version", 5}}, 0, 0, 5},
  };
  // The application's own name and library, and the editor's.
  const std::pair<const char*, std::string_view> forms[] = {{"Subject3Config", kApplicationLibrary},
                                                            {"Plintor.Subject3Config", kSceneEditorLibrary}};
  // Two names times two cases gives four reads; each name is paired with the library it belongs
  // to.
  for (const auto& [type, library] : forms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(type) + ": " + c.name);
      auto result = BinarySerializer::DeserializeFromBytes<Subject3Config>(Stream(type, c.ints, {}, library),
                                                                           Subject3Config::Surrogates());
      ASSERT_TRUE(result.HasValue()) << result.ErrorMessage();
      const Subject3Config& config = *result.Get();
      EXPECT_EQ(config.brake_distance, c.brake);
      EXPECT_EQ(config.horn_distance, c.horn);
      EXPECT_EQ(config.version, c.version);
      // A stream without groups leaves the optional disengaged, which Subjects() later presents as
      // an empty list.
      EXPECT_FALSE(config.subjects.has_value());
    }
  }

  // A member of the wrong type fails the whole read.
  std::vector<M> members = {{"brake_distance", NrbfBinaryType::kString}};
  // Here the stream itself declares brake_distance as a string, so the mismatch with the int field
  // shows up while the record is being read.
  StreamBuilder stream;
  stream.Header()
      .Library(2, kSceneEditorLibrary)
      .Class(1, "Plintor.Subject3Config", members, 2)
      .String(3, "far");
  const auto bad = BinarySerializer::DeserializeFromBytes<Subject3Config>(stream.End().Bytes(),
                                                                          Subject3Config::Surrogates());
  EXPECT_FALSE(bad.HasValue());
}

TEST_F(Subject3ConfigTest, FileReadAndInstallNormalise) {
  Subject3Config stored;
  // 35 differs from the fixed distance, so finding 20 after the install proves that SetInstance
  // overwrote it.
  stored.brake_distance = 35;
  stored.horn_distance = 35;
  // This segment survives the read, where the count is 1, and is gone after the install, where the
  // list is empty.
  stored.road_segs.push_back(std::make_shared<RandomRoadSeg>(RandomRoadSeg{2, 11, 12}));
  auto group = std::make_shared<RoadEditSubject>();
  group->m_SubjectName = "车辆起步";
  group->m_SubjectTag = 1;
  auto row = std::make_shared<RoadEditUnitInfo>();
  row->m_Number0 = 1;
  row->m_DeductMarks = 100;
  group->m_UnitList.push_back(row);
  stored.subjects.emplace();
  stored.subjects->push_back(group);
  stored.text_speeches.emplace();
  stored.text_speeches->emplace_back(200010, "请起步", "起步");

  // Our writer stores the records under the application's own names; the editor's form is
  // read from the C# fixtures below.
  const auto bytes = engine::Base64::Decode(
      BinarySerializer::SerializeToString<Subject3Config>(std::make_shared<Subject3Config>(stored))
          .value_or(""));
  ASSERT_TRUE(bytes.has_value());
  const std::string stream(bytes->begin(), bytes->end());
  for (const char* record : {"Subject3Config", "RoadEditSubject", "RoadEditUnitInfo", "RandomRoadSeg"}) {
    // Both checks are needed: a prefixed name such as Plintor.Subject3Config also contains the
    // plain one, so finding the plain name alone would not rule out the prefixed form.
    EXPECT_NE(stream.find(record), std::string::npos) << record;
    EXPECT_EQ(stream.find(std::string("Plintor.") + record), std::string::npos) << record;
  }

  auto result = RuntimeSaveLoadData::LoadDataFromFile<Subject3Config>(WriteFile(stored, 20210413),
                                                                      Subject3Config::Surrogates());
  ASSERT_TRUE(result.HasValue()) << result.ErrorMessage();
  EXPECT_EQ(result.Get()->version, 0);  // no version member, but speech texts
  EXPECT_EQ(result.Get()->road_segs.size(), 1u);
  // Has to come before TeachVersion is changed below, because the record takes its version at this
  // moment.
  Subject3Config::SetInstance(result.Get());

  // The session's later reads (the light-exam file) do not change the records' version.
  RuntimeSaveLoadData::TeachVersion = 20990101;
  const Subject3Config& installed = *Subject3Config::Instance();
  EXPECT_EQ(installed.teach_version, 20210413);
  EXPECT_TRUE(installed.road_segs.empty());
  EXPECT_EQ(installed.brake_distance, 20);
  EXPECT_EQ(installed.horn_distance, 20);
  // The stored record had no viewpoint list; installing guarantees one, so readers need not test
  // for it.
  ASSERT_TRUE(installed.points_list.has_value());
  ASSERT_EQ(installed.Subjects().size(), 1u);
  const RoadEditSubject& read = *installed.Subjects()[0];
  EXPECT_EQ(read.m_SubjectName, "车辆起步");
  EXPECT_EQ(read.m_SubjectTag, 1);
  // The group holds a single row, so index 0 gives it and index 1, past the end, gives null
  // instead of failing.
  ASSERT_NE(read.Row(0), nullptr);
  EXPECT_EQ(read.Row(0)->m_DeductMarks, 100);
  EXPECT_EQ(read.Row(1), nullptr);
  EXPECT_EQ(SpeechUtility::GetSpeechById(200010), "请起步");
}

TEST_F(Subject3ConfigTest, SpeechTextsRegisterFromVersion20210319) {
  // The two versions lie on either side of kSpeechTextsVersion: the first must leave the registry
  // alone, the second must change it.
  for (const std::int64_t version : {20210318, 20210319}) {
    SCOPED_TRACE(version);
    // Needed on each pass, or speeches from the previous version would still be registered and
    // hide a difference.
    Reset();
    // Recording 200001 beforehand makes the install replace an existing text, while 200002 is new
    // and goes through the recording branch.
    SpeechUtility::RecordSpeech(200001, "旧文本", "");
    auto config = std::make_shared<Subject3Config>();
    config->text_speeches.emplace();
    config->text_speeches->emplace_back(200001, "新文本", "");
    config->text_speeches->emplace_back(200002, "请靠边停车", "");
    // Set before the install, since SetInstance copies this value and decides by it whether to
    // register the texts.
    RuntimeSaveLoadData::TeachVersion = version;
    Subject3Config::SetInstance(config);
    const bool registers = version >= 20210319;
    EXPECT_EQ(SpeechUtility::GetSpeechById(200001), registers ? "新文本" : "旧文本");
    // An id that was never registered reads back as an empty string.
    EXPECT_EQ(SpeechUtility::GetSpeechById(200002), registers ? "请靠边停车" : "");
    EXPECT_EQ(SpeechUtility::CurrentScenerio(), Scenerio::TeachNormal);
  }
}

TEST_F(Subject3ConfigTest, MissingPartsReadAsEmptyAndDefaultRecord) {
  // Nothing installed: a default record without groups.
  const auto& fallback = Subject3Config::Instance();
  // The reference is bound to the slot and not to this record, so after the SetInstance calls
  // below it would show the newly installed record. Its checks therefore have to stay above them.
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->brake_distance, 20);
  EXPECT_EQ(fallback->horn_distance, 20);
  EXPECT_TRUE(fallback->Subjects().empty());
  EXPECT_FALSE(fallback->text_speeches.has_value());

  // A file without its groups, or with null groups, gives no groups rather than a crash.
  auto config = std::make_shared<Subject3Config>();
  Subject3Config::SetInstance(config);
  EXPECT_TRUE(Subject3Config::Instance()->Subjects().empty());
  config = std::make_shared<Subject3Config>();
  config->subjects.emplace();
  config->subjects->push_back(nullptr);
  config->subjects->push_back(std::make_shared<RoadEditSubject>());
  Subject3Config::SetInstance(config);
  // Two entries went in and the null one was erased, so one real group is left and readers can
  // dereference each entry.
  EXPECT_EQ(Subject3Config::Instance()->Subjects().size(), 1u);
}

TEST_F(Subject3ConfigTest, GetPointByIdFindsTheFirstViewpoint) {
  Subject3Config config;
  TransformInfo out{true, 99, {1.0f, 1.0f, 1.0f}, {}};
  // With the list absent altogether the search ends at once with -1.
  EXPECT_EQ(config.GetPointByID(5, out), -1);
  config.points_list.emplace();
  config.points_list->push_back({true, 4, {0.0f, 1.0f, 0.0f}, {}});
  config.points_list->push_back({true, 5, {1.0f, 2.0f, 3.0f}, {0.0f, 90.0f, 0.0f}});
  config.points_list->push_back({false, 5, {9.0f, 9.0f, 9.0f}, {}});
  // Entries 1 and 2 both carry id 5. The scan runs from the front and stops at index 1, so the
  // copy holds position 1, 2, 3 and not 9, 9, 9.
  EXPECT_EQ(config.GetPointByID(5, out), 1);
  EXPECT_EQ(out, (*config.points_list)[1]);
  // The earlier hit is kept for comparison: a miss has to leave the caller's struct as it was.
  const TransformInfo before = out;
  EXPECT_EQ(config.GetPointByID(6, out), -1);
  EXPECT_EQ(out, before);
}

TEST_F(Subject3ConfigTest, ClearingReleasesTheRowsSpeeches) {
  RoadEditSubject group;
  auto row = std::make_shared<RoadEditUnitInfo>();
  row->m_SubjectID = 8;
  row->m_Number0 = 1;
  row->m_DeductMarks = 10;
  row->m_TipSpeech = SpeechUtility::RecordSpeech(200003, "提示", "");
  row->m_ErrSpeech = SpeechUtility::RecordSpeech(200004, "错误", "");
  group.m_SubjectName = "路口左转";
  group.m_SubjectTag = 2;
  group.m_UnitList.push_back(row);
  // Clearing works on the shared row as well as on the group. The local pointer keeps the row
  // alive after the group drops it, so its fields can still be checked.
  group.Clear();
  EXPECT_FALSE(SpeechUtility::ContainsSpeech(200003));
  EXPECT_FALSE(SpeechUtility::ContainsSpeech(200004));
  EXPECT_EQ(row->m_TipSpeech, 0);
  EXPECT_EQ(row->m_Number0, 0);
  EXPECT_EQ(row->m_DeductMarks, 0);
  // The row's subject id and the group's tag outlast the clear, whereas the name, the switch, the
  // marks and the speech ids do not.
  EXPECT_EQ(row->m_SubjectID, 8);
  EXPECT_TRUE(group.m_UnitList.empty());
  EXPECT_TRUE(group.m_SubjectName.empty());
  EXPECT_EQ(group.m_SubjectTag, 2);
}

std::filesystem::path Fixture(const char* name) {
  return testtree::Fixture("teaching") / name;
}

// Files written by the .NET formatter from the mirrors in tests/csharp/records/Subject3.cs.
TEST_F(Subject3ConfigTest, ReadsTheEditorsFiles) {
  auto result = RuntimeSaveLoadData::LoadDataFromFile<Subject3Config>(Fixture("subject3_config.txt"),
                                                                      Subject3Config::Surrogates());
  ASSERT_TRUE(result.HasValue()) << result.ErrorMessage();
  // The checks from here on see the normalised record, so the distance of 20 and the empty segment
  // list describe the installed state, not necessarily what the file holds.
  Subject3Config::SetInstance(result.Get());
  const Subject3Config& config = *Subject3Config::Instance();
  EXPECT_EQ(config.teach_version, 20210414);
  EXPECT_EQ(config.version, 0);
  EXPECT_TRUE(config.metting_brake);
  EXPECT_EQ(config.brake_distance, 20);
  EXPECT_TRUE(config.road_segs.empty());
  ASSERT_EQ(config.Subjects().size(), 2u);
  const RoadEditSubject& start = *config.Subjects()[0];
  EXPECT_EQ(start.m_SubjectName, "车辆起步");
  EXPECT_EQ(start.m_SubjectTag, 1);
  ASSERT_EQ(start.RowCount(), 2u);
  EXPECT_EQ(start.Row(0)->m_ID, 1);
  EXPECT_EQ(start.Row(0)->m_SubjectID, 3);
  EXPECT_EQ(start.Row(0)->m_Number0, 1);
  EXPECT_EQ(start.Row(0)->m_Number1, 30);
  EXPECT_EQ(start.Row(0)->m_DeductMarks, 100);
  EXPECT_EQ(SpeechUtility::GetSpeechById(start.Row(0)->m_TipSpeech), "请起步");
  EXPECT_EQ(SpeechUtility::GetSpeechById(start.Row(0)->m_ErrSpeech), "起步失败");
  EXPECT_EQ(start.Row(1)->m_Number0, 0);  // a stored switch is kept even with m_Number3 set
  TransformInfo point;
  // A hit returns the list index, here 0, and not the id; the position and angles arrive through
  // the output argument.
  EXPECT_EQ(config.GetPointByID(77, point), 0);
  EXPECT_EQ(point.local_pos, (engine::Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(point.local_euler, (engine::Vector3{0.0f, 90.0f, 0.0f}));

  RoadEditSubjectIndex groups;
  // Keyed by name, so two groups of the same name would leave only the later one.
  for (const auto& group : config.Subjects()) groups[group->m_SubjectName] = group;
  NormalConfig normal;
  // Rows are laid out by version, so the record's own 20210414 is passed on; it lies just past the
  // boundary named below and selects the newer layout.
  normal.CreateNormalFile(groups, config.teach_version, false);
  EXPECT_EQ(normal.m_FlameOutMarks, 10);  // row 7 in files after 20210413

  auto legacy = RuntimeSaveLoadData::LoadDataFromFile<Subject3Config>(Fixture("subject3_config_legacy.txt"),
                                                                      Subject3Config::Surrogates());
  ASSERT_TRUE(legacy.HasValue()) << legacy.ErrorMessage();
  // Replaces the first record in the slot, so the group and row below are fetched afresh through
  // Instance().
  Subject3Config::SetInstance(legacy.Get());
  ASSERT_EQ(Subject3Config::Instance()->Subjects().size(), 1u);
  const RoadEditUnitInfo& old_row = *Subject3Config::Instance()->Subjects()[0]->Row(0);
  EXPECT_EQ(old_row.m_Number0, 1);
  EXPECT_EQ(old_row.m_DeductMarks, 100);
  EXPECT_EQ(SpeechUtility::GetSpeechById(old_row.m_TipSpeech), "请起步");
  // The tip text was turned into a registered speech, while an id of 0 shows that no error speech
  // came with this row.
  EXPECT_EQ(old_row.m_ErrSpeech, 0);
}

}  // namespace
