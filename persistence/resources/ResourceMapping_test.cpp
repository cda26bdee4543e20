/*
 * Checks the resource map at two levels: single lines handed straight to the parsers, and whole
 * files written to a temporary folder and read by PersistentScene::LoadResourceMapping. Repairs
 * are observed through GetRealAssetId, dependencies through the depends and location maps of
 * RuntimeContext. All of these are class-wide state, so the fixture resets the records before and
 * after each test.
 */
#include <gtest/gtest.h>

#include "persistence/context/RuntimeContext.h"
#include "persistence/resources/CompatUtility.h"
#include "persistence/resources/MappingBudget.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/testing/RecordTestSupport.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"

namespace {

using Section = PersistentScene::MappingSection;

constexpr std::int64_t kFlag2 = std::int64_t{2} << 32;
constexpr std::int64_t kFlag4 = std::int64_t{4} << 32;

class ResourceMappingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    recordtest::ResetRecordState();
    // Has to be set before a test loads the map, so that the file written by WriteMap is the one
    // read.
    engine::Settings::Set("folders.persistent_data", folder_.Path().string());
  }
  void TearDown() override {
    // Unset so that later tests in the same process do not read from this test's folder.
    engine::Settings::Unset("folders.persistent_data");
    recordtest::ResetRecordState();
  }

  void WriteMap(const std::string& text) const { folder_.Write("ResourceMapping.txt", text); }
  static std::vector<std::string> DependsOf(const std::string& name) {
    // Looked up with find because operator[] would add an empty entry to the map under test.
    const auto found = RuntimeContext::depends_map().find(name);
    return found == RuntimeContext::depends_map().end() ? std::vector<std::string>{} : found->second;
  }
  static std::string LocationOf(const std::string& name) {
    const auto found = RuntimeContext::location_map().find(name);
    // The marker keeps a missing entry apart from a location that is an empty string.
    return found == RuntimeContext::location_map().end() ? std::string("<none>") : found->second;
  }

  recordtest::TempFolder folder_;
};

TEST_F(ResourceMappingTest, RepairRules) {
  // One line of each form: a replacement, a removal, a range, a material key, and a line without
  // an arrow, which adds nothing.
  for (const char* line : {"20501 => 20601", "20502 =>   # withdrawn", "20700-20702 => 50 # moved",
                           "10900 => 10777", "no arrow here"}) {
    CompatUtility::ParseRepairLine(line);
  }
  struct Case {
    std::int64_t id;
    AssetType type;
    std::int64_t repaired;
  };
  // Traced for the range: template 702 has key 20702, its rule gives 20752, and taking off 20000
  // leaves 752.
  const Case cases[] = {
      {501, AssetType::Prefab, kFlag2 + 601},  // replaced, with the loader flag
      {501, AssetType::Material, 501},         // the material key 10501 has no rule
      {900, AssetType::Material, kFlag2 + 777},
      {900, AssetType::Prefab, 900},
      {501, AssetType::Material, 501},
      {kFlag4 + 501, AssetType::Prefab, kFlag2 + 601},  // flags do not select the rule
      {502, AssetType::Prefab, -1},                     // withdrawn
      {700, AssetType::Prefab, kFlag2 + 750},           // a range moves each key by the offset
      {702, AssetType::Prefab, kFlag2 + 752},
      {703, AssetType::Prefab, 703},                    // outside the range
      {kFlag4 + 999, AssetType::Prefab, kFlag4 + 999},  // no rule: unchanged, high word included
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompatUtility::GetRealAssetId(c.id, c.type), c.repaired) << c.id;
  }
  CompatUtility::ParseRepairLine("10900 => 10499");  // repeated key: the first rule stays
  EXPECT_EQ(CompatUtility::GetRealAssetId(900, AssetType::Material), kFlag2 + 777);
  CompatUtility::ClearRepairs();
  EXPECT_EQ(CompatUtility::GetRealAssetId(501, AssetType::Prefab), 501);
}

TEST_F(ResourceMappingTest, RepairToNegativeNumberLosesTheFlagInTheSignWord) {
  // The new number is 19990 - 20000 = -10. Widened to 64 bits, its high word is all ones already,
  // so setting the loader flag changes nothing.
  CompatUtility::ParseRepairLine("20005 => 19990");
  EXPECT_EQ(CompatUtility::GetRealAssetId(5, AssetType::Prefab), -10);
}

TEST_F(ResourceMappingTest, BadRepairLinesAreSkippedWithAWarning) {
  engine::LogCapture capture;
  struct Case {
    const char* line;
    bool added;
  };
  const Case cases[] = {
      {"20501 => twenty", false}, {"abc => 1", false},      {"20600-20500 => 1", false},
      {"1-9999999 => 1", false},  {"20501 => 20601", true}, {"20501 => 20602", false},
      {"20500-20502 => 5", true},  // 20501 keeps its rule; the others are added
  };
  for (const Case& c : cases) EXPECT_EQ(CompatUtility::ParseRepairLine(c.line), c.added) << c.line;
  EXPECT_EQ(CompatUtility::GetRealAssetId(501, AssetType::Prefab), kFlag2 + 601);
  // The range moves 20500 to 20505, which is template 505.
  EXPECT_EQ(CompatUtility::GetRealAssetId(500, AssetType::Prefab), kFlag2 + 505);
  // The five refused lines warn once each. The last range warns as well, because it passes over
  // 20501, although it counts as added.
  EXPECT_EQ(capture.Count("[Repairing] line"), 6);
}

TEST_F(ResourceMappingTest, BundleAndSelfLines) {
  PersistentScene::ParseMappingLine(Section::Depending, "B =>11, 12-14, x5 # comment", false);
  PersistentScene::ParseMappingLine(Section::Depending, "C => 11", false);
  PersistentScene::ParseMappingLine(Section::Depending, "%21-23%,%30-30% # own bundles", false);
  PersistentScene::ParseMappingLine(Section::Depending, "D => 40 # a single item's comment", false);
  for (const char* name : {"11", "12", "13", "14"}) EXPECT_EQ(LocationOf(name), "B") << name;
  // Both bundles that name 11 are listed, in line order, while its location stays with the first,
  // B.
  EXPECT_EQ(DependsOf("11"), (std::vector<std::string>{"B", "C"}));
  EXPECT_EQ(DependsOf("x5"), std::vector<std::string>{"B"});
  // x5 is not a number: it is listed as a dependency but gets no location.
  EXPECT_EQ(LocationOf("x5"), "<none>");
  // Between percent signs each number is its own bundle, so it is both its location and its only
  // dependency.
  for (const char* name : {"21", "22", "23", "30"}) {
    EXPECT_EQ(LocationOf(name), name);
    EXPECT_EQ(DependsOf(name), std::vector<std::string>{name});
  }
  EXPECT_EQ(LocationOf("40"), "D");
}

TEST_F(ResourceMappingTest, ADependencyIsListedOnce) {
  for (const char* line : {"B => 11, 11", "B => 11-12", "%11-11%", "%11-11%"}) {
    PersistentScene::ParseMappingLine(Section::Depending, line, false);
  }
  // B names 11 three times and 11 names itself twice, yet each is listed once, in order of first
  // mention.
  EXPECT_EQ(DependsOf("11"), (std::vector<std::string>{"B", "11"}));
  EXPECT_EQ(DependsOf("12"), std::vector<std::string>{"B"});
  EXPECT_EQ(LocationOf("11"), "B");
}

TEST_F(ResourceMappingTest, RangeLinesCannotAddUpBeyondTheFilesBudget) {
  // Each line stays within its own cap; together they would expand millions of keys.
  struct Case {
    const char* what;
    std::string line;
  };
  // Each range covers exactly 100000 keys, the most one line may have. Repeated repair keys are
  // charged again, so two repair lines take 200000 of the 250000 and the third is refused.
  for (const Case& c : {Case{"repairs", "[Repairing]\n20001-120000 => 1\n"},
                        Case{"dependencies", "[Depending]\n%1-100000%\n"}}) {
    SCOPED_TRACE(c.what);
    // Both cases fill the same class-wide maps, so the second must not start with what the first
    // left.
    recordtest::ResetRecordState();
    std::string text;
    for (int i = 0; i < 40; ++i) text += c.line;
    WriteMap(text + "[Depending]\nlate => x9\n");
    // Made anew for each case, so the warnings counted belong to this read alone.
    engine::LogCapture capture;
    PersistentScene::LoadResourceMapping(false);
    EXPECT_LE(CompatUtility::repair_map().size(), static_cast<std::size_t>(MappingBudget::kMaxFileWork));
    EXPECT_LE(RuntimeContext::depends_map().size(), std::size_t{100000});
    EXPECT_TRUE(DependsOf("x9").empty());                       // past the budget nothing more is read
    EXPECT_EQ(capture.Count("the file expands more than"), 1);  // once, not once per line
  }
  // Relies on the dependencies case being the last pass of the loop, since its maps are still in
  // place here.
  EXPECT_EQ(DependsOf("7"), std::vector<std::string>{"7"});  // not once per line

  // The next read has the whole budget again.
  WriteMap("[Depending]\n%1-100000%\nlate => x9\n");
  // One range leaves enough of the budget for the line after it, so x9 is reached this time.
  PersistentScene::LoadResourceMapping(false);
  EXPECT_EQ(DependsOf("x9"), std::vector<std::string>{"late"});
}

TEST_F(ResourceMappingTest, FileSectionsAndMobileCompat) {
  // Mixes in what the reader has to pass over: text before the first section, a comment, a blank
  // line, a carriage return and a section of another name.
  WriteMap(
      "\xEF\xBB\xBF"
      "501 - a name before any section\n"
      "# a comment\n"
      "\n"
      "[Repairing]\n"
      "20501 => 20601\r\n"
      "[Other]\n"
      "[Depending]\n"
      "level_a => 501, 600-601\n");
  PersistentScene::LoadResourceMapping(false);
  EXPECT_EQ(CompatUtility::GetRealAssetId(501, AssetType::Prefab), kFlag2 + 601);
  EXPECT_EQ(LocationOf("600"), "level_a");

  // With true the repair rule has no effect and 501 comes back unchanged, while the dependencies
  // are still read.
  PersistentScene::LoadResourceMapping(true);
  EXPECT_EQ(CompatUtility::GetRealAssetId(501, AssetType::Prefab), 501);
  EXPECT_EQ(DependsOf("501"), std::vector<std::string>{"level_a"});  // renewed, not doubled
}

TEST_F(ResourceMappingTest, LocationsSurviveLaterLoadsAndAMissingFile) {
  WriteMap("[Depending]\nfirst => 700\n");
  PersistentScene::LoadResourceMapping(false);
  WriteMap("[Depending]\nsecond => 700\n");
  PersistentScene::LoadResourceMapping(false);
  // The two maps age differently: a location keeps its first value through later reads, while the
  // dependencies are rebuilt, so only the second file's bundle is listed.
  EXPECT_EQ(LocationOf("700"), "first");
  EXPECT_EQ(DependsOf("700"), std::vector<std::string>{"second"});

  std::filesystem::remove(folder_.Path() / "ResourceMapping.txt");
  // Loading without a file still empties the dependencies but leaves the locations alone.
  PersistentScene::LoadResourceMapping(false);
  EXPECT_TRUE(RuntimeContext::depends_map().empty());
  EXPECT_EQ(LocationOf("700"), "first");
}

TEST_F(ResourceMappingTest, MalformedLinesDoNotStopTheReading) {
  engine::LogCapture capture;
  WriteMap(
      "[Repairing]\n"
      "20501 => oops\n"
      "20501 => 20601\n"
      "20501 => 20602\n"
      "[Depending]\n"
      "no separator here\n"
      "B => 9-3, 800\n"
      "%1-x%,%5-5%\n"
      "%2-2%, broken, %6-6%\n");
  PersistentScene::LoadResourceMapping(false);
  // The line with "oops" left no rule behind, so the next one could add its own; the third is then
  // a repeat and changes nothing.
  EXPECT_EQ(CompatUtility::GetRealAssetId(501, AssetType::Prefab), kFlag2 + 601);
  // In a bundle line the backward range 9-3 is passed over and the 800 after it still counts,
  // unlike in the percent lines checked next.
  EXPECT_EQ(LocationOf("800"), "B");
  EXPECT_EQ(LocationOf("5"), "<none>");  // the line stops at its bad token
  // 2 stands before the bad token and keeps its location, while 6 stands after it and is never
  // reached.
  EXPECT_EQ(LocationOf("2"), "2");
  EXPECT_EQ(LocationOf("6"), "<none>");
  EXPECT_GE(capture.Count("ResourceMapping.txt"), 5);
}

}  // namespace
