/*
 * Checks FlowDataManager through its effects: files under the scene's persistent folder, values
 * pushed into StateController, the static GameContext fields, and log lines. Subject tests build
 * cards with MakeCard, store them with WriteConfig and call PreheatSubjectsInfo before they look
 * at the two subject lists, because that call is what reads the files. Tests with network traffic
 * point the code at a local HTTP server and step the scene until a reply shows. Tests that
 * override a setting unset it again at their end, so that later tests start from the default.
 */
#include "app/services/FlowDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/framework/GameContext.h"
#include "app/services/AppTestScene.h"
#include "app/services/ResourceTools.h"
#include "app/services/SubjectReportData.h"
#include "app/services/UserAndSubjectID.h"
#include "platform/base/Log.h"
#include "tests/support/TestHttpServer.h"

namespace {

namespace fs = std::filesystem;
using Card = std::shared_ptr<SubjectInformation>;

// Voices come as a list of pairs, not a map, so a test can give the same voice id twice and check
// which entry wins. sd gets an empty Descrs, so the card holds no null pointer there when it is
// serialized.
Card MakeCard(std::int16_t id, std::uint8_t st, std::string sc, std::string sn, std::string tp,
              std::string sp, std::vector<std::pair<int, std::string>> voices = {}) {
  auto card = std::make_shared<SubjectInformation>();
  card->id = id;
  card->st = st;
  card->sc = std::move(sc);
  card->sn = std::move(sn);
  card->tp = std::move(tp);
  card->sp = std::move(sp);
  card->sd = std::make_shared<Descrs>();
  for (auto& [voice_id, vp] : voices) {
    auto voice = std::make_shared<VoiceInfo>();
    voice->id = voice_id;
    voice->vp = std::move(vp);
    card->sv.push_back(voice);
  }
  return card;
}

// The vector is taken by value, so moving out of it empties only the local copy; the cards
// themselves stay shared with the caller. A test that later removes or overwrites the list relies
// on the default file name.
void WriteConfig(const std::string& folder, const std::string& school, std::vector<Card> cards,
                 const std::string& name = "subjects.bs") {
  auto config = std::make_shared<SubjectConfigData>();
  config->drivingSchool = school;
  for (Card& card : cards) config->subjectInformation.push_back(std::move(card));
  ResourceTools::WriteSerializeData<SubjectConfigData>(folder + "/" + name, config);
}

// Keeps the list order, so comparing the result checks the order of the cards as well as which
// ones are present.
std::vector<std::int16_t> Ids(const FlowDataManager::CardList& cards) {
  std::vector<std::int16_t> ids;
  for (const Card& card : cards) ids.push_back(card->id);
  return ids;
}

// The members are initialised in declaration order: the scene must exist before its state, and
// both before the hub, whose folder paths the last member refers to. hub stays bound to the first
// scene's instance, so a test that loads another scene calls Instance() again.
class FlowDataManagerTest : public ::testing::Test {
 protected:
  FlowDataManagerTest() { scene.RecordScreens(); }

  apptest::AppScene scene;
  StateController& state = scene.State();
  FlowDataManager& hub = FlowDataManager::Instance();
  const PathIndicates& paths = hub.PathIndicate;
};

TEST_F(FlowDataManagerTest, FoldersAreCreatedUnderThePersistentDataFolder) {
  EXPECT_EQ(hub.Owner().Name(), "FlowDataManager(S)");
  const std::string root = scene.Persistent().string();
  const std::vector<std::pair<std::string, std::string>> expected = {
      {paths.PkgN, "PKG_N"}, {paths.PkgO, "PKG_O"},   {paths.PkgL, "PKG_L"},
      {paths.Ass, "ASS"},    {paths.Pref, "PREF"},    {paths.Img, "IMG"},
      {paths.Vid, "VID"},    {paths.ImgAD, "IMG_AD"}, {paths.ImgCover, "IMG_CO"}};
  for (const auto& [path, name] : expected) {
    EXPECT_EQ(path, root + "/" + name);
    EXPECT_TRUE(fs::is_directory(path)) << name;
  }
}

TEST_F(FlowDataManagerTest, FirstStartWritesTheDefaultPreferences) {
  // Both values differ from the defaults on purpose. When they read 0 and 1 further down, that
  // proves the first preference read also copies study and gearsType into the state.
  state.SetStudyStep(9);
  state.SetCurrentStateGearType(0);
  const auto preference = hub.GetCurrentPreference();
  ASSERT_NE(preference, nullptr);
  EXPECT_EQ(preference->gearsType, 1);
  EXPECT_TRUE(preference->isRulerSteering);
  EXPECT_TRUE(preference->isAutoSteering);
  EXPECT_FALSE(preference->isAutoTurnSignal);
  EXPECT_EQ(preference->schoolID, -1);
  EXPECT_EQ(preference->study, 0);
  EXPECT_EQ(state.StudyStep(), 0);
  EXPECT_EQ(state.CurrentStateGearType(), 1);

  const std::string file = paths.Pref + "/preferenceSetting.bs";
  // Read through ResourceTools instead of the hub, so the check sees the file and not the cached
  // object.
  auto stored = ResourceTools::ReadSerializeData<PreferenceSetting>(file);
  ASSERT_TRUE(stored.HasValue());
  EXPECT_EQ(*stored.Get(), PreferenceSetting());
  EXPECT_EQ(hub.GetCurrentPreference(), preference);  // cached
}

TEST_F(FlowDataManagerTest, SavedPreferencesAreReadBackByTheNextScene) {
  auto preference = hub.GetCurrentPreference();
  preference->gearsType = 0;
  preference->study = 3;
  preference->userName = "李四";
  preference->turn = {1.0f, 2.0f, 3.0f};
  hub.SaveCurrentPreference(preference);
  // A copy of the values, not of the pointer: the expectation stays fixed whatever happens to the
  // shared object afterwards.
  const PreferenceSetting saved = *preference;

  const auto first_hub = hub.InstanceId();
  scene.GetWorld().Scenes().RegisterScene("Next", [] {});
  scene.GetWorld().Scenes().LoadScene("Next");  // the hub is a scene singleton: a fresh one reads the file
  FlowDataManager& next = FlowDataManager::Instance();
  ASSERT_NE(next.InstanceId(), first_hub);
  const auto read = next.GetCurrentPreference();
  // A different object with equal values shows that the new hub loaded the file and did not reuse
  // the old hub's cached pointer.
  EXPECT_NE(read, preference);
  EXPECT_EQ(*read, saved);
  EXPECT_EQ(scene.State().StudyStep(), 3);
  EXPECT_EQ(scene.State().CurrentStateGearType(), 0);
}

TEST(FlowDataManagerPreferenceTest, AnUnreadablePreferenceFileFallsBackToTheDefaultsAndIsRewritten) {
  // Three ways to fail: text that is not base64, valid base64 whose three bytes are no preference
  // record, and a plain text line.
  const std::string contents[] = {
      "not base64 at all !!", engine::Base64::Encode(std::vector<std::uint8_t>{1, 2, 3}), "Version = x\n"};
  for (const std::string& content : contents) {
    SCOPED_TRACE(content);
    // Each round needs its own scene, and so its own hub, because a hub keeps the preference it
    // has read and would not open the next damaged file.
    apptest::AppScene scene;
    scene.State();
    FlowDataManager& hub = FlowDataManager::Instance();
    const std::string file = hub.PathIndicate.Pref + "/preferenceSetting.bs";
    // Must come before the first GetCurrentPreference call, which reads the file once and caches
    // the result.
    apptest::WriteFile(file, content);
    engine::LogCapture capture;
    const auto preference = hub.GetCurrentPreference();
    ASSERT_NE(preference, nullptr);
    EXPECT_EQ(*preference, PreferenceSetting());
    EXPECT_TRUE(capture.Contains("replaced by the defaults"));
    EXPECT_TRUE(ResourceTools::ReadSerializeData<PreferenceSetting>(file).HasValue());
  }
}

// A preference file cut short (written by hand, a damaged disk) loses nothing the last save
// kept: its copy is read, and the warning says which.
TEST_F(FlowDataManagerTest, ATruncatedPreferenceFileKeepsTheLastSavedChoices) {
  auto preference = hub.GetCurrentPreference();
  // Gear 0 and step 4 both differ from the defaults 1 and 0, so falling back to the defaults could
  // not pass for a recovery.
  preference->gearsType = 0;
  preference->study = 4;
  hub.SaveCurrentPreference(preference);
  const PreferenceSetting saved = *preference;
  // Copied into a string before the scene changes, since paths belongs to the first scene's hub.
  const std::string file = paths.Pref + "/preferenceSetting.bs";
  fs::resize_file(file, fs::file_size(file) / 2);

  scene.GetWorld().Scenes().RegisterScene("Next", [] {});
  scene.GetWorld().Scenes().LoadScene("Next");
  engine::LogCapture capture;
  const auto read = FlowDataManager::Instance().GetCurrentPreference();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(*read, saved);
  EXPECT_TRUE(capture.Contains("cannot be read")) << "said";
  EXPECT_TRUE(capture.Contains("the copy of the last save is kept (gearbox 0, tutorial step 4)"));
  EXPECT_EQ(*ResourceTools::ReadSerializeData<PreferenceSetting>(file).Get(), saved) << "repaired";
}

TEST_F(FlowDataManagerTest, ErasingEmptiesTheListedFoldersOnly) {
  // The file sits one level down, so a folder only counts as empty once its subfolders are removed
  // too.
  const auto fill = [](const std::string& folder) { apptest::WriteFile(folder + "/sub/file.bin", "x"); };
  for (const std::string* folder : {&paths.PkgN, &paths.PkgL, &paths.PkgO, &paths.Ass, &paths.Img, &paths.Vid,
                                    &paths.ImgAD, &paths.ImgCover}) {
    fill(*folder);
  }
  apptest::WriteFile(scene.Persistent() / "ResourceMapping.txt", "map");
  auto preference = hub.GetCurrentPreference();
  preference->study = 5;
  hub.SaveCurrentPreference(preference);

  bool done = false;
  hub.ErasurePackageData(false, [&done] { done = true; });
  // The erasure reports its end through the callback, so the folders are examined only after the
  // scene has been stepped until done is set.
  ASSERT_TRUE(scene.StepUntil([&] { return done; }));
  for (const std::string* erased : {&paths.PkgN, &paths.Img, &paths.ImgAD, &paths.Vid}) {
    EXPECT_TRUE(fs::is_directory(*erased));
    EXPECT_TRUE(fs::is_empty(*erased)) << *erased;
  }
  for (const std::string* kept : {&paths.PkgL, &paths.PkgO, &paths.Ass, &paths.ImgCover}) {
    EXPECT_TRUE(fs::exists(*kept + "/sub/file.bin")) << *kept;
  }
  EXPECT_TRUE(fs::exists(scene.Persistent() / "ResourceMapping.txt"));
  EXPECT_EQ(hub.GetCurrentPreference()->study, 5);

  // Without this reset StepUntil would see the old true and return before the second erasure had
  // finished. That erasure must also drop the cached preference, or the read below would still
  // give 5.
  done = false;
  hub.ErasurePackageData(true, [&done] { done = true; });
  ASSERT_TRUE(scene.StepUntil([&] { return done; }));
  // The preferences went too: the next read writes a fresh default file.
  EXPECT_EQ(hub.GetCurrentPreference()->study, 0);
  EXPECT_TRUE(fs::exists(paths.Pref + "/preferenceSetting.bs"));
}

TEST_F(FlowDataManagerTest, SubjectListsComeFromTheDownloadedPackageBeforeTheBuiltInOne) {
  WriteConfig(paths.PkgL, "澜岳驾校", {MakeCard(1, 2, "L", "builtin", "/t", "/s")});
  WriteConfig(paths.PkgN, "Downloaded School",
              {MakeCard(11, 1, "A", "basics", "/t", "/s"), MakeCard(12, 2, "A", "s2", "/t", "/s"),
               MakeCard(13, 3, "B", "s3", "/t", "/s"), MakeCard(14, 4, "B", "light", "/t", "/s"),
               MakeCard(0, 3, "B", "scene entry", "/t", "")});
  hub.PreheatSubjectsInfo();
  // The st value picks the list: 2 goes to the first list, 3 and 4 to the second in file order,
  // and 1 to neither, so card 11 is absent. Card 0 stays in the second list, which matters to code
  // that indexes it.
  EXPECT_EQ(Ids(FlowDataManager::GetSubjectInformation2()), std::vector<std::int16_t>{12});
  EXPECT_EQ(Ids(FlowDataManager::GetSubjectInformation3()), (std::vector<std::int16_t>{13, 14, 0}));
  EXPECT_EQ(state.CurrentStateSchoolName(), "Downloaded School");
  EXPECT_FALSE(state.CurrentFileDefaultLocal());

  // With no list left in PKG_N the hub turns to PKG_L. The new result replaces the earlier lists,
  // so the second one becomes empty and does not keep 13, 14 and 0.
  fs::remove(paths.PkgN + "/subjects.bs");
  hub.PreheatSubjectsInfo();
  EXPECT_EQ(Ids(FlowDataManager::GetSubjectInformation2()), std::vector<std::int16_t>{1});
  EXPECT_TRUE(FlowDataManager::GetSubjectInformation3().empty());
  EXPECT_EQ(state.CurrentStateSchoolName(), "澜岳驾校");
  EXPECT_TRUE(state.CurrentFileDefaultLocal());

  // The built-in school's name is a setting.
  engine::Settings::Set(FlowDataManager::kBuiltinSchoolSetting, "Other Brand");
  hub.PreheatSubjectsInfo();
  EXPECT_FALSE(state.CurrentFileDefaultLocal());
  engine::Settings::Unset(FlowDataManager::kBuiltinSchoolSetting);
}

// A downloaded package whose subject list does not read, or that a session marked damaged, is
// removed: the built-in school is offered, the learner is told once, and binding the school
// again downloads it anew. An unreadable built-in list means no subjects.
TEST_F(FlowDataManagerTest, ADamagedDownloadedPackageIsRemovedAndTheBuiltInOneOffered) {
  WriteConfig(paths.PkgL, "Some School", {MakeCard(1, 2, "L", "card", "/t", "/s")});
  // The file is not called subjects.bs and still makes the package count as damaged, so the list
  // is not looked up by that one name.
  const auto damage_by_list = [&] { apptest::WriteFile(paths.PkgN + "/broken.bs", "@@@ not a data file"); };
  // Here the list itself reads well; the package is condemned only by the mark, which is set by
  // naming a path inside PKG_N.
  const auto damage_by_session = [&] {
    WriteConfig(paths.PkgN, "远航驾校", {MakeCard(2, 2, "N", "card", "/t", "/s")});
    hub.MarkDownloadDamaged(paths.PkgN + "/s");
  };
  // The two lambdas have different types, so std::function gives the loop one common type. The
  // second round starts clean because the first has checked that PKG_N was emptied.
  for (const auto& damage :
       {std::function<void()>(damage_by_list), std::function<void()>(damage_by_session)}) {
    damage();
    // A file beside the list shows that the whole package is removed, not just the part that
    // failed to read.
    apptest::WriteFile(paths.PkgN + "/subject2/scene.txt", "scene");
    engine::LogCapture capture;
    hub.PreheatSubjectsInfo();
    EXPECT_EQ(Ids(FlowDataManager::GetSubjectInformation2()), std::vector<std::int16_t>{1});
    EXPECT_EQ(state.CurrentStateSchoolName(), "Some School");
    EXPECT_TRUE(fs::is_empty(paths.PkgN));
    EXPECT_TRUE(capture.Contains("is damaged"));
    // Taking the notices also clears them, so the empty result after the next preheat means that
    // no second notice was raised.
    EXPECT_EQ(state.TakeLearnerNotices(), std::vector<std::string>{FlowDataManager::kDownloadDamagedNotice});
    hub.PreheatSubjectsInfo();
    EXPECT_TRUE(state.TakeLearnerNotices().empty()) << "told once";
  }
  // A file elsewhere marks nothing.
  hub.MarkDownloadDamaged(paths.PkgL + "/s");
  EXPECT_FALSE(fs::exists(paths.PkgN + "/" + FlowDataManager::kDamagedMarker));

  apptest::WriteFile(paths.PkgL + "/subjects.bs", "@@@ not a data file");
  engine::LogCapture capture;
  hub.PreheatSubjectsInfo();
  EXPECT_TRUE(FlowDataManager::GetSubjectInformation2().empty());
  EXPECT_TRUE(capture.Contains("no subjects are offered"));
}

TEST_F(FlowDataManagerTest, ACardFillsTheSessionPathsAndVoices) {
  WriteConfig(paths.PkgN, "澜岳驾校",
              {MakeCard(13, 3, "S1", "card", "/t/teach.bs", "/s/scene.bs",
                        {{1, "/v/a.mp3"}, {2, "/v/b.mp3"}, {1, "/v/later.mp3"}}),
               MakeCard(0, 3, "S1", "entry", "", "", {{9, "/v/shared.mp3"}}),
               MakeCard(0, 3, "S1", "second entry", "", "", {{8, "/v/ignored.mp3"}}),
               MakeCard(15, 3, "S2", "alone", "/t2.bs", "/s2.bs", {{5, "/v/e.mp3"}})});
  hub.PreheatSubjectsInfo();  // the built-in school, read from PKG_N
  ASSERT_TRUE(state.CurrentFileDefaultLocal());
  const auto& cards = FlowDataManager::GetSubjectInformation3();
  state.SetCurrentStateSubjecType(3);

  // Voice 1 is listed twice and the first path, a.mp3, wins. The first card with id 0 and the same
  // sc, "S1", then adds voice 9; the second such card is ignored, so voice 8 does not appear.
  hub.AddTeachingAndSceneAndConfigPath2Dic(*cards[0]);
  EXPECT_EQ(GameContext::SceneFile, paths.PkgL + "/s/scene.bs");  // still under PKG_L
  EXPECT_EQ(GameContext::TeachFile, paths.PkgL + "/t/teach.bs");
  EXPECT_EQ(GameContext::configVoice, (std::map<int, std::string>{{1, paths.PkgL + "/v/a.mp3"},
                                                                  {2, paths.PkgL + "/v/b.mp3"},
                                                                  {9, paths.PkgL + "/v/shared.mp3"}}));

  // Index 3 is card 15, because the two id 0 entries occupy places 1 and 2. The voice map is
  // rebuilt for each card, so voices 1, 2 and 9 are gone.
  hub.AddTeachingAndSceneAndConfigPath2Dic(*cards[3]);  // no scene entry for its scene code
  EXPECT_EQ(GameContext::configVoice, (std::map<int, std::string>{{5, paths.PkgL + "/v/e.mp3"}}));

  state.SetCurrentStateSubjecType(1);  // beginner lessons: no scene entry lookup
  hub.AddTeachingAndSceneAndConfigPath2Dic(*cards[0]);
  EXPECT_EQ(GameContext::configVoice.count(9), 0u);

  // Changing the flag alone moves the base folder from PKG_L to PKG_N; the lists need not be read
  // again.
  state.SetCurrentDefaultLocal(false);
  hub.AddTeachingAndSceneAndConfigPath2Dic(*cards[3]);
  EXPECT_EQ(GameContext::SceneFile, paths.PkgN + "/s2.bs");
}

TEST_F(FlowDataManagerTest, PackagePathsThatLeaveThePackageFolderAreRefused) {
  // Three of the four paths must be refused: the teaching file lacks the leading slash, and the
  // scene file and voice 2 climb out with "..". Voice 1 shows that one bad entry does not discard
  // the rest.
  const Card card = MakeCard(13, 3, "S", "card", "evil.bs", "/../../outside/scene.bs",
                             {{1, "/v/ok.mp3"}, {2, "/../../../etc/passwd"}});
  engine::LogCapture capture;
  hub.AddTeachingAndSceneAndConfigPath2Dic(*card);
  // A refused file path ends up as an empty string, whereas a refused voice is simply left out of
  // the map.
  EXPECT_EQ(GameContext::SceneFile, "");
  EXPECT_EQ(GameContext::TeachFile, "");  // "PKG_Nevil.bs" would be a sibling of the folder
  EXPECT_EQ(GameContext::configVoice, (std::map<int, std::string>{{1, paths.PkgN + "/v/ok.mp3"}}));
  EXPECT_EQ(capture.Count("lies outside the package folder; refused"), 3);
}

TEST_F(FlowDataManagerTest, TheLightPracticeNearestTheStartIsTakenFromTheSchoolsPackageFolder) {
  WriteConfig(paths.PkgN, "澜岳驾校",
              {MakeCard(13, 3, "", "other", "/o.bs", "/s.bs"),
               MakeCard(14, 4, "", "灯光练习", "/light1.bs", "/s.bs", {{300001, "/v/l1.mp3"}}),
               MakeCard(16, 4, "", "灯光练习", "/light2.bs", "/s.bs", {{300002, "/v/l2.mp3"}}),
               MakeCard(17, 4, "X", "灯光练习", "/mapped.bs", "/s.bs")});
  hub.PreheatSubjectsInfo();
  // Seeded to show that the light practice adds its voices to the map, unlike
  // AddTeachingAndSceneAndConfigPath2Dic, which starts the map afresh.
  GameContext::configVoice = {{7, "kept"}};
  hub.AddLightTeaching2Dic();
  ASSERT_TRUE(state.CurrentFileDefaultLocal());
  // Cards 14 and 16 both match the empty map name, and the earlier one is used, so light2.bs and
  // voice 300002 are not taken.
  EXPECT_EQ(GameContext::TeachFile, paths.PkgL + "/light1.bs");  // the built-in school's own folder
  EXPECT_EQ(GameContext::configVoice,
            (std::map<int, std::string>{{7, "kept"}, {300001, paths.PkgL + "/v/l1.mp3"}}));

  state.SetRecordSelectMapName("X");
  hub.AddLightTeaching2Dic();
  EXPECT_EQ(GameContext::TeachFile, paths.PkgL + "/mapped.bs");
  // Without a matching card the teaching file is reduced to the bare package folder, not left at
  // the previous file.
  state.SetRecordSelectMapName("nothing matches");
  hub.AddLightTeaching2Dic();
  EXPECT_EQ(GameContext::TeachFile, paths.PkgL);

  // A downloaded school's questions come from the download folder.
  engine::Settings::Set(FlowDataManager::kBuiltinSchoolSetting, "Other Brand");
  hub.PreheatSubjectsInfo();
  ASSERT_FALSE(state.CurrentFileDefaultLocal());
  // The name that matches nothing is still selected from above; clearing it lets card 14 match
  // again.
  state.SetRecordSelectMapName("");
  hub.AddLightTeaching2Dic();
  EXPECT_EQ(GameContext::TeachFile, paths.PkgN + "/light1.bs");
  engine::Settings::Unset(FlowDataManager::kBuiltinSchoolSetting);
}

// The text is split at "?id=", empty parts are dropped and the second remaining part must be a
// whole 32-bit number. "x?id=?id=5" leaves "x" and "5", giving 5, while "?id=42" leaves only "42",
// so there is no second part. Surrounding spaces and a sign are accepted, trailing letters are
// not.
TEST(FlowDataManagerQrTest, SchoolIdIsTheSecondPartOfTheScannedText) {
  struct Case {
    const char* scanned;
    std::optional<std::int32_t> id;
  };
  const Case cases[] = {
      {"https://school.example/bind?id=42", 42},
      {"https://school.example/bind?id=", std::nullopt},  // one part
      {"?id=", std::nullopt},                             // no parts
      {"?id=42", std::nullopt},                           // the id is the only part
      {"https://school.example/bind?id=a", std::nullopt},
      {"x?id=1?id=2", 1},
      {"x?id=?id=5", 5},  // empty parts are dropped
      {"x?id=2147483647", 2147483647},
      {"x?id=2147483648", std::nullopt},  // beyond 32 bits
      {"x?id=12abc", std::nullopt},
      {"x?id= 7 ", 7},
      {"x?id=+8", 8},
      {"x?id=-3", -3},
      {"no marker", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FlowDataManager::ParseSchoolId(c.scanned), c.id) << c.scanned;
}

TEST_F(FlowDataManagerTest, AScannedSchoolOpensTheBindingAfterTheUserDetails) {
  engine::TestHttpServer server;
  ASSERT_TRUE(server.Start());
  server.Route("POST", "/index/user/user", [](const engine::RecordedRequest&) {
    return engine::TestHttpResponse{
        200, R"({"msg":{"code":0,"info":""},"data":{"user":{"school_id":7,"avatar":"","mobile":""}}})",
        "application/json"};
  });
  server.Route("POST", "/index/user/getlimit", [](const engine::RecordedRequest&) {
    return engine::TestHttpResponse{200, R"({"msg":{"code":0,"info":"ok"}})", "application/json"};
  });
  // The address is known only once the server has started, and SetSignificancecConfiguration has
  // to run after the setting changes for it to take effect. The same pair at the end restores the
  // default.
  engine::Settings::Set("server.base_url", server.BaseUrl());
  SubjectReportData::Instance().SetSignificancecConfiguration();

  hub.QrEntryAnalysis("");
  hub.QrEntryAnalysis("not a school code");
  // Two scans but a single ParsingError: empty text is passed over without a call.
  EXPECT_EQ(scene.Calls(), std::vector<std::string>{"ParsingError"});

  scene.Calls().clear();
  state.SuccessfulUserLogin("learner", "tok");
  hub.QrEntryAnalysis("https://school.example/bind?id=42");
  ASSERT_TRUE(scene.StepUntilRealtime([&] { return state.CurrentAdministratorPermissionStatus(); }));
  EXPECT_EQ(scene.Calls(), std::vector<std::string>{"ParsingSuccess 42"});
  // Two school ids are in play: the scanned 42 goes to the binding screen, while the 7 from the
  // user reply stays the user's school.
  EXPECT_EQ(state.GetUserData()->SchoolID, 7);  // the user's current school, asked for its right
  ASSERT_EQ(server.RequestsTo("/index/user/getlimit").size(), 1u);

  // A rights answer that arrives after another user signed in grants that user nothing.
  engine::LogCapture capture;
  // No frame is stepped between the request and the new sign-in, so the answer is bound to find
  // another user. The wait is on the log line, because a status that should stay false gives
  // nothing to wait for. It was true before, so false also shows that signing in cleared it.
  state.CheckingUserRights(7);
  state.SuccessfulUserLogin("next", "tok2");
  ASSERT_TRUE(scene.StepUntilRealtime([&] { return capture.Contains("no longer signed in was ignored"); }));
  EXPECT_FALSE(state.CurrentAdministratorPermissionStatus());

  engine::Settings::Unset("server.base_url");
  SubjectReportData::Instance().SetSignificancecConfiguration();
}

TEST_F(FlowDataManagerTest, PicturesComeThroughTheCacheFile) {
  engine::TestHttpServer server;
  ASSERT_TRUE(server.Start());
  server.ServeContent("/pics/avatar.png", apptest::TinyPng(), "image/png");
  std::vector<std::string> names;
  const auto collect = [&names](std::shared_ptr<engine::Texture2D> picture) {
    names.push_back(picture->Name());
  };

  const std::string cached = paths.Img + "/avatar.png";
  hub.CheckCachingFetchImages(cached, server.Url("/pics/avatar.png"), collect);
  // The reply crosses a real socket, so the wait runs on real time and not on a number of frames.
  ASSERT_TRUE(scene.StepUntilRealtime([&] { return names.size() == 1; }));
  // The texture takes its name from the file name without the extension.
  EXPECT_EQ(names[0], "avatar");
  EXPECT_EQ(apptest::ReadFile(cached), apptest::TinyPng());

  // Cached now: served from the file, without asking the server again.
  server.ClearRequests();
  hub.CheckCachingFetchImages(cached, server.Url("/pics/avatar.png"), collect);
  ASSERT_TRUE(scene.StepUntilRealtime([&] { return names.size() == 2; }));
  EXPECT_TRUE(server.Requests().empty());

  engine::LogCapture capture;
  hub.CheckCachingFetchImages(paths.Img + "/missing.png", "", collect);  // no URL: nothing
  // From IMG the first ".." reaches the persistent folder and the second its parent, which is
  // where the last check looks for a stray file.
  hub.CheckCachingFetchImages(paths.Img + "/../../escape.png", server.Url("/pics/avatar.png"), collect);
  // Neither call should deliver a picture, so there is no event to wait for; a fixed number of
  // frames gives a wrong delivery time to show.
  for (int frame = 0; frame < 20; ++frame) scene.GetWorld().Step();
  EXPECT_EQ(names.size(), 2u);
  EXPECT_TRUE(capture.Contains("lies outside the persistent data folder; refused"));
  EXPECT_FALSE(fs::exists(scene.Persistent().parent_path() / "escape.png"));
}

TEST(UserAndSubjectIDTest, CardIdsMapToServerSubjects) {
  const std::map<int, int> table = {{10, 5}, {11, 4}, {12, 3}, {13, 1},  {14, 2}, {15, 7},
                                    {16, 6}, {17, 8}, {18, 0}, {19, 11}, {20, 10}};
  // The range runs past both ends of the table, since unknown cards must give 0. Card 18 maps to 0
  // as well, so a result of 0 does not tell the two cases apart.
  for (int card = -1; card <= 22; ++card) {
    const auto it = table.find(card);
    EXPECT_EQ(UserAndSubjectID::Instance().FromPCSbjectTryMedia(card), it == table.end() ? 0 : it->second)
        << card;
  }
}

}  // namespace
