/*
 * Checks how speech ids are handed out, recorded, replaced, matched and cleared. The functions
 * under test are static and share one registry that lives as long as the process, so the fixture
 * resets the record state before and after each test. The expected ids count on an empty registry
 * with its cursors at the range starts.
 */
#include "persistence/teaching/SpeechUtility.h"

#include <gtest/gtest.h>

#include "persistence/testing/RecordTestSupport.h"

namespace {

class SpeechUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override { recordtest::ResetRecordState(); }
  void TearDown() override { recordtest::ResetRecordState(); }
};

TEST_F(SpeechUtilityTest, CursorsHandOutIdsPerRange) {
  EXPECT_EQ(SpeechUtility::NextSpeechID(), 200001);
  EXPECT_EQ(SpeechUtility::RecordSpeech(200001, "a", "d"), 200001);
  EXPECT_EQ(SpeechUtility::NextSpeechID(), 200002);

  // A record in the middle of the range moves the cursor past it, leaving lower ids unused.
  SpeechUtility::RecordSpeech(250000, "b", "d");
  EXPECT_EQ(SpeechUtility::NextSpeechID(), 250001);

  // A freed id is handed out again next.
  SpeechUtility::RemoveSpeech(200001);
  EXPECT_EQ(SpeechUtility::NextSpeechID(), 200001);

  // Each scenario has its own cursor.
  SpeechUtility::MarkSenerio(Scenerio::SceneShared);
  // The records above were made under TeachNormal and moved only that cursor, so the other two
  // still stand at the start of their ranges.
  EXPECT_EQ(SpeechUtility::NextSpeechID(), 400001);
  SpeechUtility::MarkSenerio(Scenerio::TeachExtra);
  EXPECT_EQ(SpeechUtility::NextSpeechID(), 300001);
}

TEST_F(SpeechUtilityTest, NextIdSkipsTakenIdsWithoutMovingTheCursor) {
  SpeechUtility::RecordSpeech(200001, "a", "d");
  SpeechUtility::RecordSpeech(200003, "c", "d");  // cursor now 200004
  SpeechUtility::RemoveSpeech(200001);            // cursor back to 200001
  // Recording sets the cursor to id + 1 without checking whether that id is free; the search past
  // taken ids happens in NextSpeechID.
  SpeechUtility::RecordSpeech(200002, "b", "d");  // cursor 200003, which is taken
  EXPECT_EQ(SpeechUtility::NextSpeechID(), 200004);
  EXPECT_EQ(SpeechUtility::Cursor(Scenerio::TeachNormal), 200003);
}

// The cursor to move is picked by the current scenario and not by the id. Removing 400001 under
// TeachNormal puts the teaching cursor at 400001, while the scene cursor keeps the 400002 it got
// from the record.
TEST_F(SpeechUtilityTest, RemovingAnIdOfAnotherRangeMovesTheCurrentCursor) {
  SpeechUtility::MarkSenerio(Scenerio::SceneShared);
  SpeechUtility::RecordSpeech(400001, "scene", "d");
  SpeechUtility::ResetSenerio();
  SpeechUtility::RemoveSpeech(400001);
  EXPECT_EQ(SpeechUtility::Cursor(Scenerio::TeachNormal), 400001);
  EXPECT_EQ(SpeechUtility::Cursor(Scenerio::SceneShared), 400002);
}

TEST_F(SpeechUtilityTest, RecordKeepsTheFirstTextOfATakenId) {
  SpeechUtility::RecordSpeech(200005, "first", "d1");
  // The return value is the same as for a new record, so a caller can't tell from it whether its
  // text was stored.
  EXPECT_EQ(SpeechUtility::RecordSpeech(200005, "second", "d2"), 200005);
  EXPECT_EQ(SpeechUtility::GetSpeechById(200005), "first");
  EXPECT_EQ(SpeechUtility::GetSpeechById(0), "");
  EXPECT_EQ(SpeechUtility::GetSpeechById(200006), "");
  // RecordSpeech accepts id 0 and puts the text in the map, but GetSpeechById answers 0 with an
  // empty text before it looks there.
  SpeechUtility::RecordSpeech(0, "zero", "d");
  EXPECT_EQ(SpeechUtility::GetSpeechById(0), "");
}

TEST_F(SpeechUtilityTest, ModifySpeechCases) {
  SpeechUtility::RecordSpeech(200001, "old", "desc");
  // Taken id with text: replaced in place; taken id with empty text: removed; id 0 and empty
  // text: nothing; an id not taken: the text gets a fresh id from the cursor.
  EXPECT_EQ(SpeechUtility::ModifySpeech(200001, "new", "other"), 200001);
  EXPECT_EQ(SpeechUtility::GetSpeechById(200001), "new");
  // Replacing writes text1 only, so the description passed along, "other", is dropped.
  EXPECT_EQ(SpeechUtility::global_speeches().at(200001).text2, "desc");
  EXPECT_EQ(SpeechUtility::ModifySpeech(0, "", "d"), 0);
  EXPECT_EQ(SpeechUtility::global_speeches().size(), 1u);
  // The cursor has stood at 200002 since the first record, because replacing a text does not move
  // it.
  EXPECT_EQ(SpeechUtility::ModifySpeech(299000, "fresh", "d"), 200002);
  EXPECT_EQ(SpeechUtility::ModifySpeech(200001, "", "d"), 0);
  EXPECT_FALSE(SpeechUtility::ContainsSpeech(200001));
}

// Tries the ranges at their edges. 300000 and 400000 lie in the gaps between ranges, SceneShared
// has no upper end, and 7 matches no case of the switch, so it ends in the final false.
TEST_F(SpeechUtilityTest, MatchScenerioBoundaries) {
  struct Case {
    std::int32_t id;
    Scenerio usage;
    bool match;
  };
  const Case cases[] = {
      {200000, Scenerio::TeachNormal, false},    {200001, Scenerio::TeachNormal, true},
      {299999, Scenerio::TeachNormal, true},     {300000, Scenerio::TeachNormal, false},
      {300000, Scenerio::TeachExtra, false},     {300001, Scenerio::TeachExtra, true},
      {399999, Scenerio::TeachExtra, true},      {400000, Scenerio::SceneShared, false},
      {400001, Scenerio::SceneShared, true},     {2000000000, Scenerio::SceneShared, true},
      {250000, static_cast<Scenerio>(7), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SpeechUtility::MatchScenerio(c.id, c.usage), c.match)
        << c.id << " " << static_cast<int>(c.usage);
  }
}

// The limit is the scene cursor, not the start of the scene range. Two scene records have moved it
// to 400003, so all four texts lie below it and go.
TEST_F(SpeechUtilityTest, ClearTeachingSpeechesRemovesEverythingBelowTheSceneCursor) {
  SpeechUtility::RecordSpeech(200001, "teach", "d");
  SpeechUtility::MarkSenerio(Scenerio::TeachExtra);
  SpeechUtility::RecordSpeech(300001, "extra", "d");
  SpeechUtility::MarkSenerio(Scenerio::SceneShared);
  SpeechUtility::RecordSpeech(400001, "scene", "d");
  SpeechUtility::RecordSpeech(400002, "scene", "d");
  SpeechUtility::ClearSpeeches(true);
  EXPECT_TRUE(SpeechUtility::global_speeches().empty());
  EXPECT_EQ(SpeechUtility::CurrentScenerio(), Scenerio::SceneShared);
  EXPECT_EQ(SpeechUtility::Cursor(Scenerio::SceneShared), 400003);

  // Moves the scene cursor to 400010, so the full clear has a cursor to bring back in each range:
  // the other two still stand at 200002 and 300002.
  SpeechUtility::RecordSpeech(400009, "later", "d");
  SpeechUtility::ClearSpeeches(false);
  EXPECT_TRUE(SpeechUtility::global_speeches().empty());
  EXPECT_EQ(SpeechUtility::Cursor(Scenerio::TeachNormal), 200001);
  EXPECT_EQ(SpeechUtility::Cursor(Scenerio::TeachExtra), 300001);
  EXPECT_EQ(SpeechUtility::Cursor(Scenerio::SceneShared), 400001);
  EXPECT_EQ(SpeechUtility::CurrentScenerio(), Scenerio::SceneShared);
}

}  // namespace
