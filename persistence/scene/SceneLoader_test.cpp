/*
 * Runs whole scene loads from fixture files or texts and checks what comes out: the requests made,
 * the objects built, their parents, the registries, the events raised and the log. The fixture
 * answers asset requests from its templates and materials, inside the request by default, or from
 * a queue the test runs itself once defer_answers_ is set. The loader keeps its results in
 * statics, so tests that load several times reset counters and containers between rounds. A log
 * capture has to exist before the step whose messages it checks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "persistence/resources/AssetId.h"
#include "persistence/teaching/GlobalData.h"
#include "persistence/testing/SceneFixture.h"
#include "platform/base/Log.h"

namespace {

using recordtest::FixturePath;
using recordtest::FixtureText;

// Flags sit above the low 32 bits, so adding one leaves the asset number readable: kFlag2 + 300 is
// 0x20000012C, whose low half is still 300. The operand is made 64 bits wide before the shift,
// because shifting a 32-bit int by 32 is undefined.
constexpr std::int64_t kFlag2 = std::int64_t{2} << 32;
constexpr std::int64_t kFlag4 = std::int64_t{4} << 32;

class SceneLoaderTest : public recordtest::SceneFixture {
 protected:
  // Leaves out 599 on purpose: the basic scene asks for it, and the missing template exercises the
  // path for an answer without an asset. 601 is used by no record of that scene and only matters
  // once a repair rule points to it. 504 gets its own kind because object 104 is checked for a
  // text component.
  void AddBasicTemplates() {
    for (int number : {501, 502, 503, 505, 506, 507, 601}) AddTemplate(number);
    AddTemplate(504, "Text");
  }
  // True means the scene text was read, not that the load is finished: with deferred answers it
  // returns true while objects are still outstanding.
  bool LoadBasic(bool include_selcar = false) {
    return RuntimeSaveLoadScene::LoadSceneFromFile(FixturePath("scene/basic.txt"), include_selcar);
  }
  // Null for missing scene data and also for a boxed value of another type, so tests assert on it
  // before they dereference it.
  static const GlobalData* SceneData() { return RuntimeSaveLoadScene::scene_data.As<GlobalData>(); }
};

TEST_F(SceneLoaderTest, BuildsRequestsAndLinksTheObjectsOfAScene) {
  AddBasicTemplates();
  engine::LogCapture capture;
  ASSERT_TRUE(LoadBasic());
  EXPECT_EQ(scene_loading_, 1);
  EXPECT_EQ(scene_loaded_, 1);

  // The cars (asset number at most 10 and equal to the id) and asset 11 on id 11 are not
  // requested; every other record is, in file order, by asset number + 20000.
  const std::vector<std::pair<std::int32_t, std::int32_t>> expected_requests = {
      {20501, 100}, {20501, 101}, {20502, 102}, {20503, 103}, {20504, 104},
      {20599, 105}, {20505, 106}, {20506, 107}, {20507, 108}};
  // Each pair is (asset key, tag), and the tag is the object's id. Requests are made per object,
  // not per asset, so asset 501 appears twice, for objects 100 and 101. Comparing whole vectors
  // also fixes the order and rules out extra requests.
  EXPECT_EQ(requests_, expected_requests);
  // Object 105 is absent because its asset 599 was answered with none; the objects after it are
  // still built.
  EXPECT_EQ(entity_order_, (std::vector<std::int32_t>{100, 101, 102, 103, 104, 106, 107, 108}));
  EXPECT_TRUE(capture.Contains("Last Saved Scene Version = 20220101"));
  EXPECT_TRUE(capture.Contains("Result Prefab is Null Id = 599"));
  EXPECT_TRUE(capture.Contains("Orphan ,没有找到父物体 999"));

  // The record's values are on the built object.
  RuntimeEntity* tree = Entity(100);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->Owner().Name(), "TreeA");
  EXPECT_EQ(tree->InstanceTag, 100 % 7);
  EXPECT_EQ(tree->PrefabId, 501);
  EXPECT_EQ(tree->height_offset, 0.25f);
  EXPECT_EQ(tree->CustomBounds.center, engine::Vector3(0, 1, 0));
  EXPECT_EQ(tree->CustomBounds.extents, engine::Vector3(1, 1, 1));
  EXPECT_FALSE(tree->uvPrefers.scalings.has_value());  // an empty array becomes null
  EXPECT_EQ(tree->GetTransform().LocalPosition(), engine::Vector3(100, 0, 200));
  // The request for this object used key 20502, that is 502 + 20000 without the flag, yet the
  // built object keeps the full 64-bit id from the record.
  EXPECT_EQ(Entity(102)->PrefabId, kFlag4 + 502);  // flags kept
  EXPECT_EQ(Built(104)->GetComponent<engine::TextMesh>()->Text(), "ABC");
  EXPECT_FALSE(Built(107)->ActiveSelf());

  // A child whose parent came later in the file is linked, its placement taken relative to
  // the parent; the logical hierarchy follows.
  engine::SceneObject* child = Built(101);
  ASSERT_NE(child->GetTransform().Parent(), nullptr);
  EXPECT_EQ(&child->GetTransform().Parent()->Owner(), Built(102));
  EXPECT_EQ(child->GetTransform().LocalPosition(), engine::Vector3(101, 0, 202));
  EXPECT_EQ(Entity(101)->Parent(), Entity(102));
  EXPECT_EQ(Entity(102)->ChildCount(), 1);
  EXPECT_EQ(Built(106)->GetTransform().Parent(), nullptr);

  // One asset, two copies: registered once, under the first record's id.
  EXPECT_NE(Built(100), Built(101));
  EXPECT_EQ(RuntimeResourceMap::Instance().GetPrefabById(501), templates_["20501"]);
  // Nine requests, less the second one for 501 and the unanswered 599, leave seven distinct
  // assets. Template 601 does not count, since only requested assets are registered.
  EXPECT_EQ(RuntimeResourceMap::Instance().PrefabCount(), 7u);

  // The scene's texts are registered in the scene range.
  ASSERT_NE(SceneData(), nullptr);
  EXPECT_EQ(SpeechUtility::GetSpeechById(400001), "场景欢迎");
  EXPECT_EQ(SpeechUtility::CurrentScenerio(), Scenerio::TeachNormal);
  EXPECT_EQ(SceneData()->school2_data.hidden_fields, (RecordList<std::int32_t>{107}));
}

TEST_F(SceneLoaderTest, ObjectsFixedToOtherCarsAreHidden) {
  struct Case {
    std::int32_t selected_car;
    bool active;
  };
  // Car 3 is the one the object is fixed to, so it stays active there and is hidden for car 2. Car
  // 0 hides nothing, which makes it the case to keep apart from a plain "not equal" test.
  for (const Case c : {Case{0, true}, Case{2, false}, Case{3, true}}) {
    registry_.clear();
    AddBasicTemplates();
    // Has to be set before the load: answers come inside the request, so the objects are already
    // built and shown or hidden when LoadBasic returns.
    RuntimeContext::selcar_id = c.selected_car;
    engine::LogCapture capture;
    ASSERT_TRUE(LoadBasic());
    // Fixed to a car index, never found as a parent among the placed objects.
    EXPECT_TRUE(capture.Contains("CarSign ,没有找到父物体 3"));
    EXPECT_FALSE(capture.Contains("TreeB ,没有找到父物体"));
    ASSERT_NE(Built(103), nullptr);
    EXPECT_EQ(Built(103)->ActiveSelf(), c.active) << "car " << c.selected_car;
  }
}

TEST_F(SceneLoaderTest, ScenesWithNothingToBuildCompleteAtOnce) {
  // The rule serves as a marker: "900" can only reach location_map when a load has read this file,
  // and the last check of the loop relies on that.
  folder_.Write("ResourceMapping.txt", "[Depending]\nlevel => 900\n");
  struct Case {
    const char* file;
    bool include_selcar;
    std::size_t built;
  };
  const Case cases[] = {
      {"scene/empty.txt", false, 0},      // no entities: the resource map is not even read
      {"scene/cars_only.txt", false, 0},  // only objects the scene provides
      {"scene/cars_only.txt", true, 3},   // unless they are asked for, when visible
  };
  for (const Case& c : cases) {
    scene_loaded_ = 0;
    requests_.clear();
    // Without this, the marker from an earlier round would still be there and the check could pass
    // without the file being read again.
    RuntimeContext::location_map().clear();
    for (int number : {1, 2, 11}) AddTemplate(number);
    ASSERT_TRUE(RuntimeSaveLoadScene::LoadSceneFromFile(FixturePath(c.file), c.include_selcar)) << c.file;
    EXPECT_EQ(scene_loaded_, 1) << c.file;
    EXPECT_EQ(requests_.size(), c.built) << c.file;
    // Expected for both cars_only rounds, also the one that requests nothing: having records in
    // the scene is enough for the resource map to be read.
    EXPECT_EQ(RuntimeContext::location_map().contains("900"), std::string(c.file) != "scene/empty.txt")
        << c.file;
  }
}

TEST_F(SceneLoaderTest, LaterAnswersCompleteTheLoadOnTheLastOne) {
  AddBasicTemplates();
  defer_answers_ = true;
  ASSERT_TRUE(LoadBasic());
  // The load returned true with nine answers open, so completion must not be reported yet.
  EXPECT_EQ(scene_loaded_, 0);
  ASSERT_EQ(deferred_.size(), 9u);
  // The last answer is taken out of the queue so that AnswerDeferred delivers exactly eight of
  // nine. Keeping a copy also lets the test call the same answer twice.
  auto last = deferred_.back();
  deferred_.pop_back();
  AnswerDeferred();
  EXPECT_EQ(scene_loaded_, 0);
  last();
  EXPECT_EQ(scene_loaded_, 1);
  EXPECT_EQ(&Built(101)->GetTransform().Parent()->Owner(), Built(102));

  // A second answer for the same request changes nothing.
  engine::LogCapture capture;
  // The object left the request queue with its first answer, so this one finds no entry, is logged
  // and cannot complete the load a second time.
  last();
  EXPECT_TRUE(capture.Contains("[OnEntityLoaded] : entity not in request queue!"));
  EXPECT_EQ(scene_loaded_, 1);
}

TEST_F(SceneLoaderTest, WithoutARequestHandlerTheLoadCompletesWithEveryObjectSkipped) {
  RuntimeSaveLoadScene::RequestAssetEvent.Clear();
  engine::LogCapture capture;
  ASSERT_TRUE(LoadBasic());
  EXPECT_EQ(scene_loaded_, 1);
  EXPECT_TRUE(entity_order_.empty());
  // Logged per object, one for each of the nine requests. The load does not wait for the timeout
  // here, because each object is skipped as soon as it cannot be requested.
  EXPECT_EQ(capture.Count("no asset request handler is set"), 9);
  EXPECT_TRUE(PersistentScene::loading_entites().empty());
}

TEST_F(SceneLoaderTest, AnswersThatNeverComeAreGivenUpAfterTheTimeout) {
  AddBasicTemplates();
  engine::Settings::Set("persistence.asset_answer_timeout_s", "0.1");
  defer_answers_ = true;
  ASSERT_TRUE(LoadBasic());
  // The front entry belongs to object 100, the first one requested. It stays in the queue after
  // the call, but only the back entry is used again.
  deferred_.front()();  // one answer arrives in time
  // Three frames have to stay under the 0.1 s limit and the five that follow have to pass it;
  // changing the limit or the fixture's frame length means adjusting both counts.
  world_.Step(3);
  EXPECT_EQ(scene_loaded_, 0);
  engine::LogCapture capture;
  world_.Step(5);
  EXPECT_EQ(scene_loaded_, 1);
  // Nine requests less the one answered in time.
  EXPECT_EQ(capture.Count("skipped: no answer within"), 8);
  EXPECT_EQ(entity_order_, std::vector<std::int32_t>{100});

  // A late answer builds nothing.
  deferred_.back()();
  EXPECT_TRUE(capture.Contains("[OnEntityLoaded] : entity not in request queue!"));
  EXPECT_EQ(entity_order_.size(), 1u);
}

TEST_F(SceneLoaderTest, FailedReadsReportFailureAndStillRaiseSceneLoaded) {
  // Cuts the header off the fixture text, so that a case can put a malformed header before a valid
  // body and fail for the header alone.
  const std::string body =
      FixtureText("scene/basic.txt").substr(FixtureText("scene/basic.txt").find("AAEAAAD"));
  struct Case {
    const char* what;
    std::string text;
    const char* log;
  };
  // The log prefix tells the stages apart. The first text is valid Base64, so the serializer
  // itself logs the rejected stream; text that is not Base64 comes back as an error it does not
  // log, and the scene loader reports it.
  const Case cases[] = {
      {"a body the decoder rejects", "AAAAAAAA", "Deserialize Error : "},
      {"text that is not Base64", "not base64 !", "Error in DeserializeScene : "},
      {"a header without ';'", "Version = 20220101 " + body, "Error in DeserializeScene : "},
      {"scene data that is not global data", FixtureText("scene/wrong_scene_data.txt"),
       "not a Plintor.GlobalData"},
  };
  for (const Case& c : cases) {
    scene_loaded_ = 0;
    engine::LogCapture capture;
    // Starts from a value that is not null, so the null check below proves that the failed load
    // cleared it.
    RuntimeSaveLoadScene::scene_data = AnyObject::Box(1);
    EXPECT_FALSE(RuntimeSaveLoadScene::LoadSceneFromText(c.text, false)) << c.what;
    EXPECT_EQ(scene_loaded_, 1) << c.what;
    EXPECT_TRUE(capture.Contains(c.log)) << c.what;
    EXPECT_TRUE(RuntimeSaveLoadScene::scene_data.IsNull()) << c.what;
  }
  scene_loading_ = scene_loaded_ = 0;
  EXPECT_FALSE(RuntimeSaveLoadScene::LoadSceneFromFile(folder_.Path() / "missing.txt", false));
  EXPECT_EQ(scene_loading_, 1);
  EXPECT_EQ(scene_loaded_, 1);
}

TEST_F(SceneLoaderTest, EachLoadRegistersItsOwnAssets) {
  AddBasicTemplates();
  ASSERT_TRUE(LoadBasic());
  ASSERT_TRUE(LoadBasic());
  // The registry was emptied for the second load; assets met before are registered again.
  EXPECT_EQ(RuntimeResourceMap::Instance().GetPrefabById(501), templates_["20501"]);
  // Skipping assets met in the first load would leave the registry at 0 here.
  EXPECT_EQ(RuntimeResourceMap::Instance().PrefabCount(), 7u);
}

TEST_F(SceneLoaderTest, RepairRulesChangeWhatIsRequested) {
  AddBasicTemplates();
  // Rules work on asset keys, the number plus 20000. The first sends asset 501 to 601; the second
  // has nothing on its right side, which drops asset 503 altogether.
  folder_.Write("ResourceMapping.txt",
                "[Repairing]\n"
                "20501 => 20601\n"
                "20503 =>\n");
  ASSERT_TRUE(LoadBasic());
  EXPECT_EQ(std::count(requests_.begin(), requests_.end(), std::make_pair(20601, 100)), 1);
  EXPECT_EQ(std::count_if(requests_.begin(), requests_.end(), [](const auto& r) { return r.first == 20503; }),
            0);
  // The object takes the id of the replacing asset: key 20601 gives number 601, now with kFlag2,
  // although its record asked for 501. The registry must use the same flagged id, or a lookup by
  // PrefabId would miss.
  EXPECT_EQ(Entity(100)->PrefabId, kFlag2 + 601);
  EXPECT_EQ(RuntimeResourceMap::Instance().GetPrefabById(kFlag2 + 601), templates_["20601"]);
  EXPECT_EQ(Built(103), nullptr);
}

TEST_F(SceneLoaderTest, ColouredAssetsShareTheirVariantAcrossObjects) {
  AddBasicTemplates();
  // The template itself is changed, and before the load, because the objects are copied from it
  // inside LoadBasic.
  engine::SceneObject& asset = *templates_["20501"];
  auto& item = *asset.GetComponent<PrefabItem>();
  item.CanEditColor = true;
  item.custom_renderer = asset.GetComponent<engine::MeshRenderer>();
  item.ColorMaterial = item.custom_renderer->SharedMaterial();
  ASSERT_TRUE(LoadBasic());
  RuntimeEntity* a = Entity(100);
  RuntimeEntity* b = Entity(101);
  // Both records store red: one copy of the asset's colour material serves both objects.
  ASSERT_NE(a->myMaterial, nullptr);
  EXPECT_EQ(a->myMaterial, b->myMaterial);
  EXPECT_NE(a->myMaterial, item.ColorMaterial);
  EXPECT_EQ(a->myMaterial->MainColor(), engine::Color(1, 0, 0, 1));
  // The asset's own material must stay white: colouring it in place would tint each object that
  // uses the asset.
  EXPECT_EQ(item.ColorMaterial->MainColor(), engine::Color(1, 1, 1, 1));
  EXPECT_EQ(a->Owner().GetComponent<engine::MeshRenderer>()->SharedMaterial(), a->myMaterial);
  // Works once: the load sets it after preparing the materials, and the first start step clears it
  // instead of preparing them again. Losing it would give each object a new material and break the
  // sharing.
  EXPECT_TRUE(a->materials_inited);
  world_.Step();  // the start step does not prepare them again
  EXPECT_FALSE(a->materials_inited);
  EXPECT_EQ(a->myMaterial, b->myMaterial);
}

TEST_F(SceneLoaderTest, OldScenesNestTheirDataAsText) {
  AddTemplate(501);
  std::string road_text;
  // The lambda writes to a local by reference, so the subscription is removed by its id before the
  // test ends, and before the second load that needs no handler.
  const SubscriptionId road = RuntimeSaveLoadScene::RoadLoading.Add([&road_text](const std::string& text) {
    road_text = text;
    return AnyObject::Box(std::string("roads"));
  });
  engine::LogCapture capture;
  ASSERT_TRUE(RuntimeSaveLoadScene::LoadSceneFromFile(FixturePath("scene/nested_20210400.txt"), false));
  RuntimeSaveLoadScene::RoadLoading.Remove(road);
  EXPECT_EQ(road_text, "OLD-ROAD-TEXT");
  EXPECT_TRUE(capture.Contains("Road System Loading!"));
  // roads_data keeps what the handler returned without checking its type, so a boxed string is
  // enough to follow the path.
  ASSERT_NE(RuntimeSaveLoadScene::roads_data.As<std::string>(), nullptr);
  const GlobalData* data = SceneData();
  ASSERT_NE(data, nullptr);
  // School data through the old readers: no hidden fields or prompt ids yet, and the old
  // Subject 3 prompt list moved into the scene range.
  EXPECT_EQ(data->school2_data.stall_score, 7);
  EXPECT_FALSE(data->school2_data.hidden_fields.has_value());
  EXPECT_FALSE(data->school2_data.speech_ids.has_value());
  EXPECT_TRUE(data->school2_data.exam_condition.dont_score_fail);
  ASSERT_TRUE(data->school3_data.speech_ids.has_value());
  ASSERT_EQ(data->school3_data.speech_ids->size(), 2u);
  const TextIdPair first = (*data->school3_data.speech_ids)[0];
  EXPECT_EQ(first.text, "起步标签");
  // The new id is assigned during the load, so only its range and the text behind it are checked,
  // not a number. The second entry shows that id 0 is left at 0.
  EXPECT_TRUE(SpeechUtility::MatchScenerio(first.id, Scenerio::SceneShared));
  EXPECT_EQ(SpeechUtility::GetSpeechById(first.id), "请起步");
  EXPECT_EQ((*data->school3_data.speech_ids)[1].id, 0);
  EXPECT_EQ(SpeechUtility::GetSpeechById(400010), "旧场景文本");
  EXPECT_EQ(Entity(100)->Owner().Name(), "TreeA");

  // Without a road handler the nested road text gives no network.
  ASSERT_TRUE(RuntimeSaveLoadScene::LoadSceneFromFile(FixturePath("scene/nested_20210400.txt"), false));
  EXPECT_TRUE(RuntimeSaveLoadScene::roads_data.IsNull());
}

TEST_F(SceneLoaderTest, SceneWithoutHeaderOrNumericVersionReadsAsOldFormat) {
  AddTemplate(501);
  ASSERT_TRUE(RuntimeSaveLoadScene::LoadSceneFromFile(FixturePath("scene/nested_noversion.txt"), false));
  // Version 0 is lower than any version the readers compare with, so the oldest format is chosen.
  EXPECT_EQ(RuntimeSaveLoadData::SceneVersion, 0);
  ASSERT_NE(SceneData(), nullptr);
  EXPECT_EQ(SceneData()->school3_data.follow_speed, 30.0f);
  EXPECT_TRUE(RuntimeSaveLoadScene::roads_data.IsNull());  // empty road text
}

TEST_F(SceneLoaderTest, SchoolDataVersionBoundaries) {
  struct Case {
    const char* file;
    bool hidden_fields;
    bool speech_ids;
    bool delay_start_exam;
  };
  // The files lie on both sides of each change: the first two around hidden_fields, the last two
  // around delay_start_exam. The middle pair also switches from the old reader to the member-wise
  // one with the same expected values.
  const Case cases[] = {
      {"scene/school_20210425.txt", false, true, false},  // old reader, before hidden fields
      {"scene/school_20210427.txt", true, true, false},   // old reader, after them
      {"scene/school_20210428.txt", true, true, false},   // member-wise
      {"scene/school_20210702.txt", true, true, true},    // the exam delay is read from here on
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(RuntimeSaveLoadScene::LoadSceneFromFile(FixturePath(c.file), false)) << c.file;
    const GlobalData* data = SceneData();
    ASSERT_NE(data, nullptr) << c.file;
    EXPECT_EQ(data->school2_data.hidden_fields.has_value(), c.hidden_fields) << c.file;
    EXPECT_EQ(data->school2_data.speech_ids.has_value(), c.speech_ids) << c.file;
    EXPECT_EQ(data->school2_data.exam_condition.delay_start_exam, c.delay_start_exam) << c.file;
    // This member and the next are stored in each of the four files, so both readers have to give
    // the same values for them.
    EXPECT_TRUE(data->school2_data.exam_condition.dont_score_fail) << c.file;
    EXPECT_EQ(data->school2_data.exam_condition.exam_end_trigger, 77) << c.file;
  }
}

TEST_F(SceneLoaderTest, MissingMembersStayZero) {
  AddTemplate(501);
  ASSERT_TRUE(RuntimeSaveLoadScene::LoadSceneFromFile(FixturePath("scene/sparse_entities.txt"), false));
  RuntimeEntity* entity = Entity(100);
  ASSERT_NE(entity, nullptr);
  EXPECT_EQ(entity->Owner().Name(), "Sparse");
  EXPECT_FALSE(entity->Owner().ActiveSelf());  // "visible" missing reads as false
  EXPECT_EQ(entity->InstanceTag, 0);
  // A missing scale reads as zero, not as one, so the object exists but has no size.
  EXPECT_EQ(entity->GetTransform().LocalScale(), engine::Vector3::kZero);
  // The load succeeded all the same: null scene data alone does not mean a failed load.
  EXPECT_TRUE(RuntimeSaveLoadScene::scene_data.IsNull());
}

TEST_F(SceneLoaderTest, UnregisteredRoadNetworkIsLeftOut) {
  AddTemplate(501);
  engine::LogCapture capture;
  ASSERT_TRUE(RuntimeSaveLoadScene::LoadSceneFromFile(FixturePath("scene/roads_unregistered.txt"), false));
  // StoredRoadNetwork keeps the unknown type's name and leaves its record null, so the rest of the
  // stream can still be read.
  EXPECT_TRUE(capture.Contains("Pavio.DataType.RoadSystem is not registered"));
  EXPECT_TRUE(RuntimeSaveLoadScene::roads_data.IsNull());
  EXPECT_NE(SceneData(), nullptr);
  EXPECT_NE(Built(100), nullptr);
}

TEST_F(SceneLoaderTest, MaterialBatches) {
  auto red = std::make_shared<engine::Material>();
  // Material keys are the number plus 10000, so this serves number 300. Number 301 has no
  // material; its empty answer must still count, or the batch would not finish.
  materials_[10300] = red;
  struct Case {
    const char* what;
    std::set<std::int64_t> ids;
    bool defer;
    int finished_at_once;
  };
  // In the third case the set holds two ids that both become key 10300. A batch that waited for
  // two different keys would stay open, so it has to count distinct keys.
  const Case cases[] = {
      {"empty set", {}, false, 1},
      {"answered inside", {300, 301}, false, 1},
      {"the same number twice", {300, kFlag4 + 300}, false, 1},
      {"answered later", {300, 301}, true, 0},
  };
  for (const Case& c : cases) {
    // Keeps a material registered in an earlier round from satisfying the checks of this one.
    RuntimeResourceMap::Instance().Init();
    requests_.clear();
    defer_answers_ = c.defer;
    int finished = 0;
    const RuntimeSaveLoadScene::RequestHandler handler = [](std::int32_t key, std::int32_t tag,
                                                            RuntimeSaveLoadScene::AnswerCallback answer) {
      RuntimeSaveLoadScene::RequestAssetEvent.Raise(key, tag, std::move(answer));
    };
    RuntimeSaveLoadScene::RequestMaterials(c.ids, handler, [&finished] { ++finished; });
    EXPECT_EQ(finished, c.finished_at_once) << c.what;
    AnswerDeferred();
    // Holds for each case: the deferred batch goes from 0 to 1 here, and the others must not
    // finish a second time.
    EXPECT_EQ(finished, 1) << c.what;
    if (!c.ids.empty()) {
      // The found material is registered under number plus kFlag2, whether the id asked for was
      // plain or carried kFlag4.
      EXPECT_EQ(RuntimeResourceMap::Instance().GetMaterialById(kFlag2 + 300), red) << c.what;
      EXPECT_EQ(RuntimeResourceMap::Instance().GetMaterialById(kFlag2 + 301), nullptr) << c.what;
    }
  }
  // Without a handler the batch finishes at once.
  int finished = 0;
  engine::LogCapture capture;
  RuntimeSaveLoadScene::RequestMaterials({300}, nullptr, [&finished] { ++finished; });
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(capture.Contains("no request handler is set"));
}

TEST_F(SceneLoaderTest, MaterialAnswersThatNeverComeFinishTheBatchAfterTheTimeout) {
  engine::Settings::Set("persistence.asset_answer_timeout_s", "0.1");
  int finished = 0;
  // The handler drops the answer callback, so only the timeout, counted while the world steps, can
  // finish this batch.
  RuntimeSaveLoadScene::RequestMaterials(
      {300, 301}, [](std::int32_t, std::int32_t, auto) {}, [&finished] { ++finished; });
  world_.Step(2);
  EXPECT_EQ(finished, 0);
  world_.Step(6);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(RuntimeSaveLoadScene::MaterialsPending());
}

}  // namespace
