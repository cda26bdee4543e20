// Walks the school the build made (${DF_SCHOOL_OUT}): the package archive as the application
// unpacks it, every data file in it, the assets its scenes ask for, the clips of its speech
// ids and of the data texts spoken by their text, and every asset of the bundles.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/services/DecompressZIP.h"
#include "app/services/FlowDataManager.h"
#include "app/services/SubjectConfigData.h"
#include "persistence/scene/PersistentScene.h"
#include "persistence/serialization/RuntimeSaveLoadData.h"
#include "persistence/teaching/SubjectField.h"
#include "persistence/teaching/TeachingData.h"
#include "persistence/teaching/TeachingState.h"
#include "persistence/teaching/TeachingStep.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/bundle/AssetBundle.h"
#include "roads/RoadsModule.h"
#include "scene/GameManager.h"
#include "scene/RuntimeEditor.h"
#include "scene/RuntimeResources.h"
#include "scene/SceneBundles.h"
#include "scene/TeachingScenes.h"
#include "subject2/Subject2Runtime.h"
#include "subject2/Subject2Scene.h"
#include "subject2/Subject2TestScene.h"
#include "subject3/ApproachZone.h"
#include "subject3/GearZone.h"
#include "subject3/NormalConfig.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/RoadEditUnitInfo.h"
#include "subject3/Subject3ActionRegionLimit.h"
#include "subject3/Subject3Config.h"
#include "subject3/TrafficLightBundleFields.h"
#include "tests/support/TestTree.h"
#include "tools/content-builder/ArchiveTestSupport.h"
#include "tools/content-builder/SchoolConfigWriter.h"
#include "tools/content-builder/Subject3Route.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSchool = testtree::SchoolOut();
const fs::path kBundles = kSchool / "StreamingAssets" / "AssetBuddles";

/// The built archive unpacked once for all tests, with the application's extractor and the
/// package password setting's default.
class SchoolPackage : public ::testing::Test {
 protected:
  // Unpacking happens once per suite. The result is only stored here and asserted in SetUp, so a
  // failed extraction fails each test with a message instead of letting it run on an empty folder.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<recordtest::TempFolder>();
    result_ = schooltest::ExtractArchive(kSchool / "StreamingAssets" / "VKNQ.zip", Package(),
                                         DecompressZIP::PackagePassword());
  }
  static void TearDownTestSuite() { folder_.reset(); }
  void SetUp() override {
    ASSERT_EQ(result_, 1) << "the built VKNQ.zip did not extract";
    // The scene's content loader registers the trigger records when a scene starts.
    static_cast<void>(TypeOf<TriggerData>());
    // The road records must be known before a test reads a scene that carries a road network.
    // TearDown takes the registration back, so each test starts from the same state.
    RoadsModule::Register();
  }
  void TearDown() override { RoadsModule::ResetForTests(); }

  // Usable only between the suite's set-up and tear-down, because it dereferences folder_.
  static fs::path Package() { return folder_->Path() / "PKG_L"; }
  static std::shared_ptr<SubjectConfigData> Config() {
    auto config =
        RuntimeSaveLoadData::LoadDataFromFile<SubjectConfigData>(Package() / SchoolConfigWriter::kFileName);
    // A configuration that does not load becomes null, which the tests assert on before they use
    // it.
    return config.HasValue() ? config.Get() : nullptr;
  }
  static std::shared_ptr<PersistentScene> Scene(const std::string& path) {
    // The leading slash is cut off because joining an absolute path would drop the package folder:
    // "/subject2/scene.txt" is looked up as "subject2/scene.txt" below it. The path must not be
    // empty, as substr(1) throws on an empty string.
    auto scene = RuntimeSaveLoadData::LoadDataFromFile<PersistentScene>(Package() / path.substr(1));
    return scene.HasValue() ? scene.Get() : nullptr;
  }
  /// Speech id -> text, as the builder listed them for the voices.
  static std::map<std::int32_t, std::string> SpeechList() {
    std::map<std::int32_t, std::string> list;
    // The list lies beside the package, not in it. If it cannot be opened the loop does not run
    // and the map stays empty, so a caller has to check for that.
    std::ifstream in(kSchool / "speeches.tsv");
    std::string line;
    while (std::getline(in, line)) {
      // Only the first tab splits the line: in "400001<TAB>text" the number before it is the id
      // and everything after it the text. A line without a tab is skipped.
      const std::size_t tab = line.find('\t');
      if (tab != std::string::npos) list[std::stoi(line.substr(0, tab))] = line.substr(tab + 1);
    }
    return list;
  }

 private:
  static inline std::unique_ptr<recordtest::TempFolder> folder_;
  static inline int result_ = 0;
};

// Reads each card's files with the application's own loader, so a file that is present but cannot
// be parsed fails as well. Subject 2 cards are also compared by name and order, which means that
// adding, renaming or moving one in the source has to be followed here.
TEST_F(SchoolPackage, TheConfigurationListsOurCardsAndEveryCardsFilesRead) {
  const auto config = Config();
  ASSERT_NE(config, nullptr);
  EXPECT_EQ(config->drivingSchool, FlowDataManager::kBuiltinSchoolDefault);
  std::vector<std::string> subject2;
  std::set<std::string> scene_codes;
  for (const auto& card : config->subjectInformation) {
    ASSERT_NE(card, nullptr);
    // A scene entry is checked for its voices alone; the file checks below are for cards.
    if (card->IsSceneEntry()) {
      scene_codes.insert(card->sc);
      EXPECT_FALSE(card->sv.empty()) << card->sc;
      continue;
    }
    if (card->st == 2) subject2.push_back(card->sn);
    EXPECT_NE(Scene(card->sp), nullptr) << card->sn << ": " << card->sp;
    ASSERT_TRUE(fs::is_regular_file(Package() / card->tp.substr(1))) << card->sn << ": " << card->tp;
    if (card->st == 2) {
      const auto teaching =
          RuntimeSaveLoadData::LoadDataFromFile<TeachingData>(Package() / card->tp.substr(1));
      ASSERT_TRUE(teaching.HasValue()) << card->tp;
      ASSERT_TRUE(teaching.Get()->subjects.has_value());
      // The exam card (ie is 1) holds all five manoeuvres in one teaching file, a practice card
      // just its own.
      EXPECT_EQ(teaching.Get()->subjects->size(), card->ie == 1 ? 5u : 1u) << card->tp;
    }
  }
  EXPECT_EQ(subject2, (std::vector<std::string>{"倒车入库", "侧方停车", "坡道定点停车和起步", "直角转弯",
                                                "曲线行驶", "科目二模拟考试"}));
  EXPECT_TRUE(scene_codes.contains("subject2"));
  // The route's scene carries its saved road network.
  if (const auto route = Scene("/subject3/scene.txt")) {
    EXPECT_FALSE(route->roads_data.IsNull());
  }
}

// Follows the chain from both ends: each listed speech has a clip that decodes, and each voice in
// the configuration names a listed speech by the path the writer gives it. Together they show that
// a voice entry leads to a playable clip.
TEST_F(SchoolPackage, EverySpeechIdHasItsClipAndTheVoiceListsNameThem) {
  const auto speeches = SpeechList();
  ASSERT_FALSE(speeches.empty());
  for (const auto& [id, text] : speeches) {
    const fs::path clip = Package() / SchoolConfigWriter::VoicePath(id).substr(1);
    const auto decoded = engine::AudioClip::LoadFile(clip);
    ASSERT_NE(decoded, nullptr) << id << " " << text;
    // A file that decodes may still be next to silent in length, so a minimum length is asked for
    // too.
    EXPECT_GT(decoded->Length(), 0.2f) << id << " " << text;
  }
  // Every id the Subject 2 scene speaks is in a voice list of the configuration, so the
  // session's voice map finds its file.
  std::set<std::int32_t> listed;
  const auto config = Config();
  ASSERT_NE(config, nullptr);
  for (const auto& card : config->subjectInformation) {
    for (const auto& voice : card->sv) {
      listed.insert(voice->id);
      EXPECT_EQ(voice->vp, SchoolConfigWriter::VoicePath(voice->id));
      EXPECT_TRUE(speeches.contains(voice->id)) << voice->id;
    }
  }
  const auto scene = Scene("/subject2/scene.txt");
  ASSERT_NE(scene, nullptr);
  // The pointer refers to data held by the scene, so scene has to stay alive while it is used.
  const auto* data = scene->scene_data.As<GlobalData>();
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->school2_data.speech_ids.has_value());
  // The count is fixed on purpose of comparison: a prompt added to or taken from the scene source
  // has to be matched here.
  EXPECT_EQ(data->school2_data.speech_ids->size(), 22u);
  for (const TextIdPair& prompt : *data->school2_data.speech_ids)
    EXPECT_TRUE(listed.contains(prompt.id)) << prompt.id;
}

// Gathers the texts that are played by their wording and looks each one up in the error-voice map.
// They come from the rows of the Subject 3 route, from messages the judges build out of those
// rows' numbers, from the region speed limits and from the states of the Subject 2 files. The
// built messages are made with the judges' own functions, so a changed wording without a new clip
// shows up here.
TEST_F(SchoolPackage, EveryDataTextSpokenByItsTextHasAnErrorVoiceClip) {
  const fs::path voices = kSchool / "Resources" / "ErrorVoice";
  std::ifstream in(voices / "Error.json");
  // Parsing runs with exceptions off: a missing or broken file gives a discarded value, which the
  // next check turns into a failure.
  const nlohmann::json map = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(map.is_object());
  int checked = 0;
  // The map leads from the exact text to a clip's file name without its extension. The assertions
  // leave only this lambda, so one missing clip does not end the walk and the others are still
  // reported.
  const auto expect_text = [&](const std::string& text, const std::string& where) {
    const auto clip = map.find(text);
    ASSERT_TRUE(clip != map.end()) << where << ": no clip for \"" << text << "\"";
    const auto decoded = engine::AudioClip::LoadFile(voices / (clip->get<std::string>() + ".wav"));
    ASSERT_NE(decoded, nullptr) << text;
    EXPECT_GT(decoded->Length(), 0.2f) << text;
    ++checked;
  };
  const auto expect_clip = [&](const std::map<std::int32_t, std::string>& texts, std::int32_t id,
                               const std::string& where) {
    // Id 0 stands for no speech, so there is nothing to look up.
    if (id == 0) return;
    const auto text = texts.find(id);
    ASSERT_NE(text, texts.end()) << where << ": speech " << id << " has no text";
    expect_text(text->second, where);
  };

  // The route's items deduct with their rows' error texts and the gear change announces its
  // steps with its rows' tips, all played by the text.
  auto route = RuntimeSaveLoadData::LoadDataFromFile<Subject3Config>(Package() / "subject3" / "teaching.txt",
                                                                     Subject3Config::Surrogates());
  ASSERT_TRUE(route.HasValue());
  const std::shared_ptr<Subject3Config> config = route.Get();
  std::map<std::int32_t, std::string> texts;
  ASSERT_TRUE(config->text_speeches.has_value());
  // The rows hold only speech ids; this index turns them into the texts the clips are filed under.
  for (const TextSpeech& text : *config->text_speeches) texts[text.id] = text.speech;
  // These markers are checked after the loop: without them a route lacking such groups would pass
  // with nothing examined.
  bool gear_change = false;
  int gear_stretches = 0;
  int approaches = 0;
  RoadEditSubjectIndex by_name;
  for (const auto& group : config->Subjects()) {
    ASSERT_NE(group, nullptr);
    // The groups are also kept by name because the region limits further down are worked out from
    // that index.
    by_name[group->m_SubjectName] = group;
    gear_change |= group->m_SubjectName == "加减档";
    for (const auto& row : group->m_UnitList) {
      expect_clip(texts, row->m_ErrSpeech, group->m_SubjectName);
      // Tips are looked up for this one group only, while the error speech is looked up for every
      // group.
      if (group->m_SubjectName == "加减档") expect_clip(texts, row->m_TipSpeech, group->m_SubjectName);
    }
    const auto& rows = group->m_UnitList;
    // An item's approach rows (its first keyed to the brake trigger: slow down, horn, stop)
    // fail with its head word and a fixed ending; the meeting speaks texts of its own.
    if (group->m_SubjectName == ApproachZone::kGroupName) {
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string head = GearZone::ItemHead(rows[i]->m_SubjectID - Subject3Route::kItemBase);
        // A row with id 0 does not start an item, and a type without a head word has no approach
        // texts, so both are passed over.
        if (rows[i]->m_ID == 0 || head.empty()) continue;
        // Tells whether the row a given distance after the item's first exists and is switched on
        // by a positive number. With three rows and i at 0, on(2) looks at the last row; with i at
        // 2, on(1) is false because index 3 is past the end.
        const auto on = [&](std::size_t at) { return i + at < rows.size() && rows[i + at]->m_Number0 > 0; };
        if (on(0)) expect_text(ApproachZone::SlowError(head), "approach");
        if (on(1)) expect_text(ApproachZone::HornError(head), "approach");
        if (on(2)) expect_text(ApproachZone::StopError(head), "approach");
        ++approaches;
      }
    }
    // A gear stretch fails with texts its judge builds from the rows' numbers: an item's first
    // row (keyed to the speed trigger) is the gear limit, the next the minimum speed.
    if (group->m_SubjectName != GearZone::kGroupName) continue;
    // Starts from each row with an id of its own and looks one row ahead. The two rows are tested
    // separately, so an item may have a gear limit, a minimum speed, both or neither.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i]->m_ID == 0) continue;
      const int type = rows[i]->m_SubjectID - Subject3Route::kItemBase;
      if (rows[i]->m_Number0 > 0) {
        expect_text(GearZone::GearLimitError(GearZone::ItemHead(type), rows[i]->m_Number2), "gear limit");
        ++gear_stretches;
      }
      if (i + 1 < rows.size() && rows[i + 1]->m_Number0 > 0)
        expect_text(GearZone::SpeedLimitError(rows[i + 1]->m_Number1, rows[i + 1]->m_Number2),
                    "minimum speed");
    }
  }
  EXPECT_TRUE(gear_change);
  EXPECT_GT(gear_stretches, 0);
  EXPECT_GT(approaches, 0);
  // A region item over its region's limit, the limits read as the session reads them.
  NormalConfig normal;
  // Needs the complete name index, so it can run only after the loop over the groups.
  normal.CreateNormalFile(by_name, config->teach_version, false);
  int regions = 0;
  for (const auto& [type, entry] : Subject3ActionRegionLimit::RegionEntries()) {
    const auto at = static_cast<std::size_t>(entry);
    // The entry serves as an index into the limits. One past the end or switched off has no limit,
    // and so no text to expect.
    if (at >= normal.m_RegionSpeed.m_IsEnable.size() || !normal.m_RegionSpeed.m_IsEnable[at]) continue;
    // The limit is cut to a whole number before the text is made, since the clip is found only by
    // exactly the same wording.
    expect_text(Subject3ActionRegionLimit::OverSpeedError(
                    type, static_cast<int>(normal.m_RegionSpeed.m_RegionMaxSpeed.at(at))),
                "region speed");
    ++regions;
  }
  EXPECT_GT(regions, 0);
  // The Subject 2 files are walked after this, so the count covers the route's texts and region
  // limits alone.
  EXPECT_GT(checked, 100);

  // A Subject 2 state reminds and fails with its speech's text.
  for (const char* file : {"exam.txt", "reverse.txt", "side.txt", "hill.txt", "angle.txt", "curve.txt"}) {
    const auto teaching = RuntimeSaveLoadData::LoadDataFromFile<TeachingData>(Package() / "subject2" / file);
    ASSERT_TRUE(teaching.HasValue()) << file;
    // Filled anew for each file, so a state's speech id has to be found among the texts of its own
    // file.
    std::map<std::int32_t, std::string> subject2_texts;
    if (teaching.Get()->text_speeches) {
      for (const TextSpeech& text : *teaching.Get()->text_speeches) subject2_texts[text.id] = text.speech;
    }
    for (const auto& subject :
         teaching.Get()->subjects.value_or(RecordList<std::shared_ptr<SubjectData>>{})) {
      for (const auto& field : subject->subject_fields) {
        for (const AnyObject& item : field->steps) {
          // The steps are held as untyped objects; one of another type yields null and is skipped,
          // as are unknown states below.
          const auto step = item.Shared<TeachingStep>();
          if (!step) continue;
          for (const AnyObject& state : step->step_states) {
            if (const auto known = state.Shared<TeachingState>())
              expect_clip(subject2_texts, known->speech_id, file);
          }
        }
      }
    }
  }
}

// Resolves each entity's asset as a scene would: number to name, name to bundle through the built
// resource map, then a look into that bundle. It catches an asset missing from its bundle as well
// as a map line that names the wrong one.
TEST_F(SchoolPackage, EveryAssetAScenesAsksForIsInTheBundleTheMapNames) {
  // The location map is shared between tests, so it is cleared before this map is loaded and again
  // at the end.
  recordtest::ResetRecordState();
  recordtest::TempFolder persistent;
  fs::copy_file(kSchool / "StreamingAssets" / "ResourceMapping.txt",
                persistent.Path() / "ResourceMapping.txt");
  // The setting points to the temporary folder only while the map is loaded; the lookups
  // afterwards use the map in memory.
  engine::Settings::Set("folders.persistent_data", persistent.Path().string());
  PersistentScene::LoadResourceMapping(false);
  engine::Settings::Unset("folders.persistent_data");
  std::map<std::string, std::shared_ptr<engine::AssetBundle>> bundles;
  int checked = 0;
  const auto config = Config();
  ASSERT_NE(config, nullptr);
  for (const auto& card : config->subjectInformation) {
    if (card->IsSceneEntry()) continue;
    const auto scene = Scene(card->sp);
    ASSERT_NE(scene, nullptr) << card->sp;
    for (const auto& entity : scene->entities) {
      // Only the low 32 bits of the stored id are the asset number. A prefabId of 0x100000259
      // gives 601, which makes the asset name "20601".
      const auto number = static_cast<std::int32_t>(entity->prefabId & 0xffffffff);
      const std::string name = std::to_string(number + 20000);
      const auto located = RuntimeContext::location_map().find(name);
      // A name without a line in the map is looked for in "level_depends", so leaving it unmapped
      // is no fault in itself.
      const std::string bundle =
          located != RuntimeContext::location_map().end() ? located->second : "level_depends";
      // Held by reference so that the loaded bundle lands in the map; each bundle is opened on
      // first use and shared by the entities after it.
      auto& loaded = bundles[bundle];
      if (!loaded) loaded = engine::AssetBundle::LoadFromFile(kBundles / bundle);
      ASSERT_NE(loaded, nullptr) << bundle;
      EXPECT_TRUE(loaded->Contains(name))
          << card->sp << ": entity " << entity->instanceId << " asks for " << name << " in " << bundle;
      ++checked;
    }
  }
  EXPECT_GT(checked, 20);
  for (auto& [name, bundle] : bundles) bundle->Unload(true);
  recordtest::ResetRecordState();
}

// Goes through whatever files the bundle folder holds, so assets that no scene places are loaded
// too, and a new bundle is covered without a change here.
TEST(SchoolBundles, EveryAssetOfEveryBundleLoads) {
  // A world for the templates, with the component kinds the scenes register.
  startuptest::StartupScene world;
  // The component kinds are registered before the first bundle is opened, because the templates in
  // it are built from them.
  SceneBundles::RegisterKinds();
  TrafficLightBundleFields::Register();
  int bundles = 0;
  for (const auto& file : fs::directory_iterator(kBundles)) {
    // A fresh capture for each bundle ties a warning to the file that caused it.
    engine::LogCapture log;
    const auto bundle = engine::AssetBundle::LoadFromFile(file.path());
    ASSERT_NE(bundle, nullptr) << file.path();
    EXPECT_TRUE(bundle->LoadAllAssets()) << file.path();
    for (const auto& line : log.Lines()) {
      EXPECT_LT(line.level, engine::LogLevel::Warning) << file.path().filename() << ": " << line.text;
    }
    bundle->Unload(true);
    ++bundles;
  }
  EXPECT_GE(bundles, 3);
}

// The Subject 2 exam on our field, with our bundles, resource map and error voices.
TEST(SchoolField, TheExamSceneBuildsEveryObjectAndTriggerFromOurBundles) {
  s2test::SessionScene app;
  recordtest::TempFolder package;
  ASSERT_EQ(schooltest::ExtractArchive(kSchool / "StreamingAssets" / "VKNQ.zip", package.Path(),
                                       DecompressZIP::PackagePassword()),
            1);
  // Our bundles replace those of the same name in the test scene's folder, so the scene is built
  // from the school's own assets.
  for (const auto& file : fs::directory_iterator(kBundles))
    fs::copy_file(file.path(), app.BundleFile(file.path().filename().string()),
                  fs::copy_options::overwrite_existing);
  fs::create_directories(app.Persistent());
  fs::copy_file(kSchool / "StreamingAssets" / "ResourceMapping.txt",
                app.Persistent() / "ResourceMapping.txt");
  engine::Settings::Set("folders.resources", (kSchool / "Resources").string());

  // Started before the scene is loaded, so that faults which are only logged during the load can
  // be searched for at the end.
  engine::LogCapture log;
  // The session takes the exam flag and both file paths from this shared state, so they are set
  // before LoadScene.
  SubjectInfo::current.isExam = true;
  GameContext::SceneFile = (package.Path() / "subject2" / "scene.txt").string();
  GameContext::TeachFile = (package.Path() / "subject2" / "exam.txt").string();
  TeachingScenes::Register(app.GetWorld(), ::Subject2Scene::Factories());
  ASSERT_TRUE(app.GetWorld().Scenes().LoadScene(TeachingScenes::kSubject2));
  app.GetWorld().Step(5);

  // The scene file is read a second time as the reference: what it lists is compared with what the
  // running scene has built.
  const auto scene = RuntimeSaveLoadData::LoadDataFromFile<PersistentScene>(GameContext::SceneFile);
  ASSERT_TRUE(scene.HasValue());
  ASSERT_NE(RuntimeResources::Instance.Get(), nullptr);
  for (const auto& entity : scene.Get()->entities) {
    EXPECT_NE(RuntimeResources::Instance->GetEntityByID(entity->instanceId, false), nullptr)
        << "entity " << entity->instanceId << " (" << entity->name << ") was not built";
  }
  const auto* data = scene.Get()->scene_data.As<GlobalData>();
  ASSERT_NE(data, nullptr);
  // The builder writes a single design layer, the triggers, so the first one holds them all.
  for (const AnyObject& item : data->design_datas->front().datas) {
    const auto trigger = item.Shared<TriggerData>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_NE(RuntimeResources::Instance->GetTriggerByID(trigger->instance_id), nullptr)
        << trigger->instance_id;
  }
  ASSERT_NE(TeachingData::Instance(), nullptr);
  EXPECT_EQ(TeachingData::Instance()->subjects->size(), 5u);
  EXPECT_NE(app.Runtime(), nullptr);
  EXPECT_FALSE(GameContext::teaching_audios.empty()) << "the error voices of the built resources";
  // These messages are searched for in the log because a load can report one and still go on.
  for (const char* fault : {"result_asset is null", "Load Ab Failed", "NoAsset", "Deserialize Error"})
    EXPECT_FALSE(log.Contains(fault)) << fault;
}

}  // namespace
