/*
 * Checks how versioned save texts are split, read and logged, and which surrogate readers a read
 * or write picks. Small stub records are serialized, put behind a version header and loaded again;
 * a marking surrogate sets a flag on what it builds, so the flag shows whether that reader ran.
 * The version numbers and reader sets are process-wide, so the fixture resets the versions and
 * saves the legacy sets before each test, then puts them back. The fixed surrogate table is not
 * covered by this, and the test that changes it undoes the change itself.
 */
#include "persistence/serialization/RuntimeSaveLoadData.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/Log.h"
#include "tests/csharp/FixtureFiles.h"
#include "tests/csharp/FixtureRecords.h"

namespace {

/// A stand-in for the teaching file's records: the legacy readers replace `StubStep`'s reading.
struct StubStep {
  std::int32_t id = 0;
  // Left out of the record description below, so a plain read leaves it false and only
  // `MarkingReader` sets it.
  bool legacy = false;
};

struct StubTeaching {
  RecordList<StubStep> steps;
};

struct StubSchool {
  std::int32_t score = 0;
  bool legacy = false;
};

struct StubScene {
  StubSchool school;
  StubStep step;
};

}  // namespace

// The unnamed namespace is closed for these specializations because they must stand in a namespace
// that encloses the primary template. They must also come before the first use of `TypeOf` or the
// serializer with these types, or the primary template would be instantiated instead.
template <>
struct RecordType<StubStep> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<StubStep>& b) {
    b.Name("Test.StubStep", fixture::kLibrary).Member("id", &StubStep::id);
  }
};
template <>
struct RecordType<StubTeaching> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<StubTeaching>& b) {
    b.Name("Test.StubTeaching", fixture::kLibrary).Member("steps", &StubTeaching::steps);
  }
};
template <>
struct RecordType<StubSchool> {
  static constexpr RecordKind kKind = RecordKind::kValue;
  static void Describe(RecordBuilder<StubSchool>& b) {
    b.Name("Test.StubSchool", fixture::kLibrary).Member("score", &StubSchool::score);
  }
};
template <>
struct RecordType<StubScene> {
  static constexpr RecordKind kKind = RecordKind::kReference;
  static void Describe(RecordBuilder<StubScene>& b) {
    b.Name("Test.StubScene", fixture::kLibrary)
        .Member("school", &StubScene::school)
        .Member("step", &StubScene::step);
  }
};

namespace {

/// Reads the stored members and marks what it built, so a test can tell which reader ran.
template <class T>
class MarkingReader final : public RecordSurrogate<T> {
 public:
  // Keeps the pointer and not a copy of the text, so the name must outlive the reader; the string
  // literals passed in this file do.
  explicit MarkingReader(const char* member) : member_(member) {}
  void GetObjectData(const T& value, MemberStore& store) const override {
    // Reaches the record's first field through the record's own address, so T must be
    // standard-layout with a `std::int32_t` at offset zero, as `id` and `score` are. A field
    // placed in front of them would be read and written in their place.
    store.Add(member_, *reinterpret_cast<const std::int32_t*>(&value));
    // The additional member makes the stored bytes differ from a plain write, which the scene test
    // uses to tell that a write went through this surrogate.
    store.Add("written_by_legacy", true);
  }
  void SetObjectData(T& value, MemberReader& members) const override {
    *reinterpret_cast<std::int32_t*>(&value) = members.Get<std::int32_t>(member_);
    value.legacy = true;
  }

 private:
  const char* member_;
};

// Builds a set with one marking reader. Any other name gives an empty set, which still counts as
// readers passed by the caller once it sits in an optional.
SurrogateSet Readers(const char* name) {
  SurrogateSet set;
  if (std::string_view(name) == "step") set.Add<StubStep>(std::make_shared<MarkingReader<StubStep>>("id"));
  if (std::string_view(name) == "school")
    set.Add<StubSchool>(std::make_shared<MarkingReader<StubSchool>>("score"));
  return set;
}

class RuntimeSaveLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests install their own legacy sets in shared state, so the ones in place are kept here
    // for `TearDown`.
    saved_ = SerializationSurrogates::SaveLegacyReaders();
    RuntimeSaveLoadData::TeachVersion = -1;
    RuntimeSaveLoadData::SceneVersion = -1;
    // The test's name is part of the folder name, so tests that run side by side with the same
    // seed do not write into each other's files.
    folder_ = std::filesystem::temp_directory_path() /
              ("nrbf-envelope-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
  }
  // GoogleTest also runs this after a failed ASSERT in the test body, so an aborted test does not
  // leave its readers, versions or files to the next one.
  void TearDown() override {
    SerializationSurrogates::RestoreLegacyReaders(std::move(saved_));
    RuntimeSaveLoadData::TeachVersion = -1;
    RuntimeSaveLoadData::SceneVersion = -1;
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = folder_ / name;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a test reads it. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  std::filesystem::path folder_;
  SerializationSurrogates::LegacyState saved_;
};

std::string ValuesBody() {
  return fixture::FixtureText("values.txt");
}

TEST_F(RuntimeSaveLoadTest, HeaderFormsSetTheVersionAndFindTheBody) {
  const std::string body = ValuesBody();
  struct Case {
    const char* name;
    std::string text;
    std::int64_t version;
    const char* log;
  };
  // In the third case the ";" is at index 16 and the "=" at 24, a distance of exactly 8, the
  // smallest that is accepted. A header whose number cannot be read still has its body loaded,
  // with version -1.
  const Case cases[] = {
      {"no header", body, -1, "Last Saved Without Version"},
      {"producer header", fixture::FixtureText("values_header.txt"), 20210501,
       "Last Saved Teach Version = 20210501"},
      {"second '=' exactly 8 after ';'", "Version=20210403;1234567=" + body, 20210403,
       "Teach Version = 20210403"},
      {"blanks around the number and after '='", "Version =  42 ;Content  =   " + body, 42,
       "Teach Version = 42"},
      {"byte-order mark", "\xEF\xBB\xBFVersion = 7; SaveTime = " + body, 7, "Teach Version = 7"},
      {"version not a number", fixture::FixtureText("values_header_nan.txt"), -1, "Teach Version = -1"},
      {"negative version", "Version = -3;12345678=" + body, -3, "Teach Version = -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A value that no case expects, so a matching version proves that this load set it, also where
    // -1 is expected.
    RuntimeSaveLoadData::TeachVersion = 99;
    engine::LogCapture capture;
    auto result = RuntimeSaveLoadData::LoadDataFromFile<fixture::ValueSample>(Write("file.txt", c.text));
    ASSERT_TRUE(result.HasValue()) << result.ErrorMessage();
    EXPECT_EQ(result.Get()->pair, IntPair(7, -11));
    EXPECT_EQ(RuntimeSaveLoadData::TeachVersion, c.version);
    EXPECT_TRUE(capture.Contains(c.log));
  }
}

TEST_F(RuntimeSaveLoadTest, MalformedHeadersAreRaisedNotLogged) {
  const std::string padded = fixture::FixtureText("engine.txt");  // ends with "=" padding
  const std::string plain = ValuesBody();                         // no padding
  struct Case {
    const char* name;
    std::string text;
  };
  // The two "Abc=" cases differ in what follows: the "=" at distance 4 is too near to count, so
  // with a padded body the first "=" far enough away is the padding at the end, while a body
  // without padding offers none. Both must end in an error.
  const Case cases[] = {
      {"producer header with '=' 3 after ';'", fixture::FixtureText("values_header_tight.txt")},
      {"'=' 4 after ';', body without padding", "Version = 5;Abc=" + plain},
      {"'=' 4 after ';', body with padding", "Version = 5;Abc=" + padded},
      {"no ';'", "Version = 5 " + plain},
      {"';' before the first '='", "Version; Content = 5 " + plain},
      {"text ends within 7 characters after ';'", "Version = 5;Conte"},
      {"only blanks after the body '='", "Version = 5;Content =    "},
      {"body not Base64", "Version = 5;Content = not*base64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture capture;
    const auto result =
        RuntimeSaveLoadData::LoadDataFromFile<fixture::EngineSample>(Write("file.txt", c.text));
    // An error result is distinct from a none result: here the failure reaches the caller and the
    // log stays free of it, while an unreadable stream gives none and a logged line.
    EXPECT_TRUE(result.IsError());
    EXPECT_FALSE(capture.Contains("Deserialize Error"));
  }
  const auto stripped = RuntimeSaveLoadData::StripVersionHeader("Version = 5 no semicolon");
  EXPECT_TRUE(stripped.IsError());
}

TEST_F(RuntimeSaveLoadTest, TheEightCharacterRuleCountsCharactersNotBytes) {
  // Seven characters after the ";" (each two bytes in UTF-8), then the "=".
  const std::string text = "Version = 1;ÄÖÜäöüß=" + ValuesBody();
  const auto parts = VersionHeader::Split(text);
  ASSERT_TRUE(parts.HasValue());
  EXPECT_TRUE(parts.Get().body.starts_with("AAEAAAD"));
  // Four characters (eight bytes) before the "=": too close, so the header is not recognised
  // and the whole text stands as the body, as a byte count would not have it.
  const std::string close = "Version = 1;ÄÖÜä=" + ValuesBody();
  const auto whole = VersionHeader::Split(close);
  ASSERT_TRUE(whole.HasValue());
  EXPECT_EQ(whole.Get().body, close);
}

TEST_F(RuntimeSaveLoadTest, MissingFilesChangeNothingAndBadBodiesAreLoggedNone) {
  // A marker value: a missing file must return before the version is touched, so 77 has to
  // survive.
  RuntimeSaveLoadData::TeachVersion = 77;
  engine::LogCapture capture;
  EXPECT_TRUE(RuntimeSaveLoadData::LoadDataFromFile<fixture::ValueSample>(folder_ / "absent.txt").IsNone());
  EXPECT_EQ(RuntimeSaveLoadData::TeachVersion, 77);
  EXPECT_TRUE(capture.Lines().empty());

  // A file that exists but is empty gets further than a missing one: the version is set to -1
  // first, then the body fails and is logged.
  const auto empty = RuntimeSaveLoadData::LoadDataFromFile<fixture::ValueSample>(Write("empty.txt", ""));
  EXPECT_TRUE(empty.IsNone());
  EXPECT_EQ(RuntimeSaveLoadData::TeachVersion, -1);
  EXPECT_TRUE(capture.Contains("Deserialize Error : empty stream"));
}

TEST_F(RuntimeSaveLoadTest, StripVersionHeaderSetsTheSceneVersion) {
  const std::string body = ValuesBody();
  const auto stripped = RuntimeSaveLoadData::StripVersionHeader("Version = 20210427; Content = " + body);
  ASSERT_TRUE(stripped.HasValue());
  EXPECT_EQ(stripped.Get(), body);
  EXPECT_EQ(RuntimeSaveLoadData::SceneVersion, 20210427);
  // The two versions are separate: stripping a header sets the scene version, while
  // `LoadDataFromFile` sets the teaching version.
  EXPECT_EQ(RuntimeSaveLoadData::TeachVersion, -1);
  RuntimeSaveLoadData::SceneVersion = -1;
  const auto plain = RuntimeSaveLoadData::StripVersionHeader(body);
  ASSERT_TRUE(plain.HasValue());
  EXPECT_EQ(plain.Get(), body);
  EXPECT_EQ(RuntimeSaveLoadData::SceneVersion, -1);
}

// Takes freshly written text through both entries, from a file and from a string, and shows that
// the writer adds no header of its own.
TEST_F(RuntimeSaveLoadTest, WrittenTextHasNoHeaderAndReadsBackFromAFile) {
  auto node = std::make_shared<fixture::Node>();
  node->name = "pref";
  node->value = 3;
  const auto text = BinarySerializer::SerializeToString<fixture::Node>(node);
  ASSERT_TRUE(text);
  EXPECT_FALSE(text->starts_with("Version"));
  engine::LogCapture capture;
  const auto read =
      RuntimeSaveLoadData::LoadDataFromFile<fixture::Node>(Write("preferenceSetting.bs", *text));
  ASSERT_TRUE(read.HasValue());
  EXPECT_EQ(read.Get()->name, "pref");
  EXPECT_EQ(read.Get()->value, 3);
  EXPECT_TRUE(capture.Contains("Last Saved Without Version"));
  const auto from_text = RuntimeSaveLoadData::LoadDataFromText<fixture::Node>(*text);
  ASSERT_TRUE(from_text.HasValue());
  EXPECT_EQ(from_text.Get()->value, 3);
}

std::string TeachingBody() {
  auto teaching = std::make_shared<StubTeaching>();
  teaching->steps.push_back({5, false});
  return BinarySerializer::SerializeToString<StubTeaching>(teaching).value();
}

TEST_F(RuntimeSaveLoadTest, LegacyTeachingReadersApplyUpToTheirVersionWhenTheCallerPassesNone) {
  // The legacy set is tied to the registry entry of the root record, so it applies to reads whose
  // root is `StubTeaching` and not to other reads.
  SerializationSurrogates::SetLegacyTeachingReaders(TypeOf<StubTeaching>(), Readers("step"));
  const std::string body = TeachingBody();
  engine::LogCapture quiet;
  struct Case {
    const char* name;
    std::string header;
    std::optional<SurrogateSet> extra;
    bool legacy;
  };
  // The limit is inclusive: 20210403 still takes the legacy readers and 20210404 does not. A
  // missing or unreadable version is -1, which is below the limit and so counts as old. An empty
  // `SurrogateSet` differs from `std::nullopt`: it counts as passed, and turns the legacy readers
  // off.
  const Case cases[] = {
      {"no header", "", std::nullopt, true},
      {"20210403", "Version = 20210403; Content = ", std::nullopt, true},
      {"20210404", "Version = 20210404; Content = ", std::nullopt, false},
      {"20230101", "Version = 20230101; Content = ", std::nullopt, false},
      {"version not a number", "Version = new; Content = ", std::nullopt, true},
      {"caller passes an empty set", "", SurrogateSet{}, false},
      {"caller passes another set", "", Readers("school"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read =
        RuntimeSaveLoadData::LoadDataFromFile<StubTeaching>(Write("teach.txt", c.header + body), c.extra);
    ASSERT_TRUE(read.HasValue()) << read.ErrorMessage() << quiet.Lines().back().text;
    ASSERT_EQ(read.Get()->steps.size(), 1u);
    EXPECT_EQ(read.Get()->steps[0].id, 5);
    EXPECT_EQ(read.Get()->steps[0].legacy, c.legacy);
  }
}

TEST_F(RuntimeSaveLoadTest, LegacySceneReadersApplyUpToTheirVersionAndDropTheCallers) {
  SerializationSurrogates::SetLegacySceneReaders(TypeOf<StubScene>(), Readers("school"));
  auto scene = std::make_shared<StubScene>();
  scene->school.score = 10;
  scene->step.id = 4;
  // Above the write limit of 20210403, so this body is written without the legacy readers and is
  // the plain form that the last check compares with.
  RuntimeSaveLoadData::SceneVersion = 20230101;
  const std::string body = BinarySerializer::SerializeToString<StubScene>(scene).value();
  // Covers no version, the last version that is read with the legacy set and the first one after
  // it.
  for (const std::int64_t version : {std::int64_t{-1}, std::int64_t{20210427}, std::int64_t{20210428}}) {
    SCOPED_TRACE(version);
    RuntimeSaveLoadData::SceneVersion = version;
    const bool legacy = version <= 20210427;
    // The caller's set marks `step` and the legacy set marks `school`, so exactly one of the two
    // flags is set and it names the set in use.
    const auto read = BinarySerializer::DeserializeFromString<StubScene>(body, Readers("step"));
    ASSERT_TRUE(read.HasValue()) << read.ErrorMessage();
    EXPECT_EQ(read.Get()->school.score, 10);
    EXPECT_EQ(read.Get()->school.legacy, legacy);
    EXPECT_EQ(read.Get()->step.legacy, !legacy) << "the caller's readers apply only without the legacy pair";
  }
  // Writing a scene record of an old version would go through the legacy pair too.
  RuntimeSaveLoadData::SceneVersion = 20210403;
  // 20210403 is the last version at which a write takes the legacy set, so this text holds the
  // additional member and must differ from `body`.
  const auto old_body = BinarySerializer::SerializeToString<StubScene>(scene).value();
  EXPECT_NE(engine::Base64::Decode(old_body).value(), engine::Base64::Decode(body).value());
}

TEST_F(RuntimeSaveLoadTest, SelectorsHoldTheFixedTableThenTheExtraReaders) {
  // Sizes are compared with this starting value and not with a fixed count, since other code may
  // have added rows to the shared table.
  const std::size_t fixed = SerializationSurrogates::FixedTable().Size();
  SurrogateSet extra = Readers("step");
  const SurrogateSet selector = SerializationSurrogates::CreateSelector(extra);
  ASSERT_EQ(selector.Size(), fixed + 1);
  const char* fixed_order[] = {"Engine.Transform", "Engine.Color",   "Engine.Rect",
                               "Engine.Matrix4x4", "Engine.Vector3", "Engine.Bounds",
                               "Engine.Vector4",   "Engine.Vector2", "Engine.Quaternion"};
  // Only the first nine rows are compared, so rows appended after them do not matter.
  for (std::size_t i = 0; i < std::size(fixed_order); ++i) {
    EXPECT_EQ(selector.Entries()[i].stored->full_name, fixed_order[i]);
  }
  EXPECT_EQ(selector.Entries().back().stored, &TypeOf<StubStep>());

  // Rows added to the fixed table (the teaching readers) apply to every read.
  SerializationSurrogates::AddFixed(TypeOf<StubSchool>(),
                                    std::make_shared<MarkingReader<StubSchool>>("score"));
  auto scene = std::make_shared<StubScene>();
  const auto read = BinarySerializer::DeserializeFromString<StubScene>(
      BinarySerializer::SerializeToString<StubScene>(scene).value());
  // Runs before the assertions: a failed ASSERT leaves the test at once, and the row would stay in
  // the shared table for later tests.
  SerializationSurrogates::RemoveFixed(TypeOf<StubSchool>());
  ASSERT_TRUE(read.HasValue());
  EXPECT_TRUE(read.Get()->school.legacy);
  EXPECT_EQ(SerializationSurrogates::FixedTable().Size(), fixed);
}

}  // namespace
