// bench-links: subject3 vehicle
// bench-links: bench_heap
// One Subject 3 frame on a route of 500 triggers: 200 item triggers still to be reached, 280
// assist triggers (crossing starts, crosswalks, closures), brake and speed triggers, with a
// left turn past its stop line as the current item: the whole-course checks, the checklist,
// the detector, the check for the next item's trigger and the turn's judging (region rules,
// indicator judge, own-route watch over every assist trigger). The car drives at 20 km/h in
// second gear with its left indicator on. Target: under 100 microseconds.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/support/HeapCounter.h"
#include "persistence/context/RuntimeApplication.h"
#include "persistence/entities/PrefabItem.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/teaching/GlobalData.h"
#include "platform/base/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/resources/Templates.h"
#include "scene/RuntimeEditor.h"
#include "scene/TriggerCheck.h"
#include "subject3/NormalConfig.h"
#include "subject3/RoadEditSubject.h"
#include "subject3/RoadEditUnitInfo.h"
#include "subject3/Subject3ActionCrossTurn.h"
#include "subject3/Subject3Config.h"
#include "subject3/Subject3RTLogic.h"
#include "subject3/Subject3Runtime.h"
#include "subject3/TaskListS3.h"
#include "vehicle/CarLamps.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/Setup.h"

namespace {

using engine::Vector3;

// Counts the turn itself, so the constructor places only 199 further items.
constexpr int kItemTriggers = 200;
constexpr int kAssistTriggers = 280;
// The fixed ids stay clear of the numbered runs below (3000 to 3198, 5000 to 5279, 8000 to 8016),
// so each trigger's id is unique on the route.
constexpr int kTurnId = 1000;
constexpr int kBrakeId = 2000;
constexpr int kSpeedId = 2001;

class BenchLamps : public engine::Component, public CarLamps {
 public:
  // Hands out the field itself, so the belt and indicator values the route writes into states are
  // what a caller reads here.
  LampStates& States() override { return states; }
  void CopyStateFrom(CarLamps&) override {}
  void NotifyAxisReset() override {}
  void SetMuteAudios(bool) override {}
  LampStates states;
};

// Leaves m_SubjectID and m_ID at their defaults; the route sets them afterwards on the rows that
// name a trigger or an item.
std::shared_ptr<RoadEditUnitInfo> Row(int on, int n1, int n2, int marks) {
  auto row = std::make_shared<RoadEditUnitInfo>();
  row->m_Number0 = on;
  row->m_Number1 = n1;
  row->m_Number2 = n2;
  row->m_DeductMarks = marks;
  return row;
}

// world is declared first and therefore destroyed last: the destructor's body runs while the scene
// objects behind the raw pointers still exist.
struct Route {
  engine::World world;
  engine::SceneObject* car = nullptr;
  Subject3Runtime* runtime = nullptr;
  Subject3ActionCrossTurn* turn = nullptr;

  /// A placed trigger entity typed by its name prefix, as the scene loader hands it over.
  void Trigger(std::int32_t id, const std::string& prefix, const Vector3& at) {
    // Needs runtime to be set. The id also ends the object's name, so the turn becomes 路口左转1000.
    engine::SceneObject& object = engine::SceneObject::Create(prefix + std::to_string(id));
    object.GetTransform().SetPosition(at);
    object.GetTransform().SetLocalScale({6, 2, 2});
    object.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    object.AddComponent<TriggerCheck>();
    auto& item = object.AddComponent<PrefabItem>();
    item.prefabType = PrefabType::感应;
    item.NamePrefix = prefix;
    auto& entity = object.AddComponent<RuntimeEntity>();
    entity.prefabItem = &item;
    entity.InstanceId = id;
    // Comes last, since the runtime is handed the entity with its prefab, prefix and id already
    // filled in.
    runtime->OnEntityLoaded(entity);
  }

  // The map and the caller share one group, so rows added through the returned pointer are seen by
  // the runtime. A second call with the same name would replace the first group.
  std::shared_ptr<RoadEditSubject> Settings(const std::string& name) {
    auto group = std::make_shared<RoadEditSubject>();
    group->m_SubjectName = name;
    runtime->m_FileConfigList[name] = group;
    return group;
  }

  Route() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    (void)engine::PhysicsWorld::Of(world);
    InputMapping::autoClutch = false;
    RuntimeEditor::scene_data = std::make_shared<GlobalData>(true);

    car = &engine::SceneObject::Create("Car");
    car->SetActive(false);
    auto& drivetrain = car->AddComponent<Drivetrain>();
    auto& holder = car->AddComponent<PlayerCarController>();
    auto& lamps = car->AddComponent<BenchLamps>();
    lamps.states.belt_safety = true;
    lamps.states.turnLeftLightsOn = true;
    auto& facade = engine::SceneObject::Create("CarStateInfo").AddComponent<CarStateInfo>();
    facade.Init(car);
    auto& setup = car->AddComponent<::Setup>();
    facade.car_setup = &setup;
    // Hangs a marker on the car and stores it in the given slot. The offsets are local to the car,
    // so the markers follow when it is placed afterwards: with the car at z = 35 the front point
    // lies at 37 and the tail at 33.
    const auto point = [this](engine::Ref<engine::Transform>& slot, const Vector3& at) {
      engine::SceneObject& node = engine::SceneObject::Create("point");
      node.GetTransform().SetParent(&car->GetTransform(), false);
      node.GetTransform().SetLocalPosition(at);
      slot = &node.GetTransform();
    };
    point(setup.FrontPos, {0, 0.5f, 2});
    point(setup.TailPos, {0, 0.5f, -2});
    point(setup.LeftPos, {-0.9f, 0.5f, 0});
    point(setup.RightPos, {0.9f, 0.5f, 0});
    point(setup.FLWheelPos, {-0.8f, 0, 1.3f});
    point(setup.FRWheelPos, {0.8f, 0, 1.3f});
    point(setup.RLWheelPos, {-0.8f, 0, -1.3f});
    point(setup.RRWheelPos, {0.8f, 0, -1.3f});
    // Beyond the turn at 0, the speed trigger at 20 and the brake trigger at 30, but short of the
    // first assist trigger at 60 and the first item at 100.
    car->GetTransform().SetPosition({0, 0, 35});
    drivetrain.engine_inout.enginePowerOn = 1;
    drivetrain.engine_inout.gear = 3;
    // Converts 20 km/h to metres per second, about 5.56.
    drivetrain.engine_inout.velo = 20.0f / 3.6f;
    holder.gearInput = 3;
    holder.clutchInput = 0.0f;

    engine::SceneObject& host = engine::SceneObject::Create("Host");
    runtime = &host.AddComponent<Subject3Runtime>();
    host.AddComponent<RuntimeEditor>();
    // The template has to be registered before it is fetched by its key, because the result of Get
    // is dereferenced at once.
    TaskListS3::RegisterTemplates();
    engine::SceneObject& panel_object =
        engine::SceneObject::Instantiate(*engine::Templates::Get(TaskListS3::TemplateKey()));
    auto* panel = panel_object.GetComponent<TaskListS3>();
    world.Step();
    runtime->m_PracticeUI = panel->m_PracticeUI;
    runtime->normal = panel->normal;

    // The route: the start, the turn at the origin with its stop line and speed trigger, the
    // items still ahead and the assist triggers along the road.
    Trigger(1, "车辆起步", {0, 0, -20});
    Trigger(kTurnId, "路口左转", {0, 0, 0});
    Trigger(kBrakeId, "刹车触发器", {0, 0, 30});
    Trigger(kSpeedId, "车速触发器", {0, 0, 20});
    const char* const items[] = {"人行横道", "通过公共汽车站", "通过学校区域", "路口直行", "会车项目"};
    // Items repeat in five kinds every 40 m, from z = 100 to 100 + 40 * 198 = 8020.
    for (int i = 0; i < kItemTriggers - 1; ++i)
      Trigger(3000 + i, items[i % 5], {0, 0, 100.0f + 40.0f * static_cast<float>(i)});
    const char* const assists[] = {"路口左转开始", "路口直行开始", "路口右转开始",
                                   "掉头左转开始", "斑马线触发器", "道路封口触发器"};
    // Assist triggers alternate between the two sides of the road, 30 m apart. With six kinds and
    // two sides, a kind keeps its side: even indices lie at x = -8, odd ones at 8.
    for (int i = 0; i < kAssistTriggers; ++i)
      Trigger(5000 + i, assists[i % 6],
              {(i % 2 == 0 ? -8.0f : 8.0f), 0, 60.0f + 30.0f * static_cast<float>(i)});
    // Fills the route up to 500: 500 - 200 - 280 - 3 = 17, where the 3 are the start, brake and
    // speed triggers. They stand at x = 20, off the car's line.
    for (int i = 0; i < 500 - kItemTriggers - kAssistTriggers - 3; ++i)
      Trigger(8000 + i, "刹车触发器", {20, 0, 100.0f + 40.0f * static_cast<float>(i)});

    auto brake = Settings("刹车触发器");
    brake->m_UnitList = {Row(1, 30, 0, 10), Row(1, 0, 0, 5), Row(0, 0, 0, 0)};
    // Ties the first row to both the turn and the placed brake trigger; the speed settings below
    // do the same with their own trigger.
    brake->m_UnitList[0]->m_SubjectID = kTurnId;
    brake->m_UnitList[0]->m_ID = kBrakeId;
    auto speed = Settings("车速触发器");
    speed->m_UnitList = {Row(1, 5, 3, 10), Row(1, 2, 10, 10)};
    speed->m_UnitList[0]->m_SubjectID = kTurnId;
    speed->m_UnitList[0]->m_ID = kSpeedId;
    auto turn_rows = Settings("路口左转");
    turn_rows->m_UnitList = {Row(1, 0, 0, 10), Row(1, 0, 0, 10), Row(1, 0, 0, 10), Row(1, 60, 0, 0)};
    turn_rows->m_UnitList[0]->m_ID = kTurnId;

    // Process-wide, so the destructor switches it back.
    RuntimeApplication::IsPlaying = true;
    runtime->Restart();
    // The restart of the first played frame is the one just run.
    runtime->waiting_restart = false;
    Subject3RTLogic& logic = *runtime->Logic();
    NormalConfig& course = *logic.m_NormalConfig;
    course.m_NeedCarHorn.assign(7, true);
    course.m_RegionSpeed.m_IsEnable.assign(7, true);
    course.m_RegionSpeed.m_RegionMaxSpeed.assign(7, 40);
    course.m_RouteErrorMarks = 100;
    course.m_TurnLight.m_MinTime = 3;
    // The turn is made the current item by hand, as the car never drives through its trigger. The
    // cast gives null if AddAction returns nothing or another kind of action, which the benchmark
    // reports before timing.
    turn = dynamic_cast<Subject3ActionCrossTurn*>(logic.AddAction(kTurnId, false));
    logic.m_CurAct = turn;
    // Called directly because the car already stands past the brake trigger and will not cross it.
    if (turn != nullptr) turn->HitBrakeTrigger();
    world.Step();
  }
  // The library may call the benchmark function several times while it settles on an iteration
  // count, and each call builds a new Route, so the process-wide state is cleared here.
  ~Route() {
    RuntimeApplication::IsPlaying = false;
    Subject3Runtime::ResetStatics();
    Subject3Config::SetInstance(nullptr);
    RuntimeEditor::scene_data.reset();
  }
};

void BM_Subject3Frame(benchmark::State& state) {
  Route route;
  if (route.turn == nullptr) {
    state.SkipWithError("the turn was not built");
    return;
  }
  route.runtime->RunUpdate();  // settles the first-frame work
  // Read after the settling update, so only allocations of the timed frames count: 3000 over 1000
  // iterations would show as 3.
  const long long before = bench_heap::Allocations();
  // Only the session's update is timed. The world is not stepped, so no physics step is included
  // in the figure.
  for (auto _ : state) route.runtime->RunUpdate();
  state.counters["allocs/frame"] =
      static_cast<double>(bench_heap::Allocations() - before) / static_cast<double>(state.iterations());
  const Subject3RTLogic* logic = route.runtime->Logic();
  // Checked after the loop, so a run in which the turn ended or was replaced is reported as an
  // error instead of as a quick frame. The null test stands first and guards the reads after it.
  if (logic == nullptr || logic->m_CurAct != route.turn || route.turn->m_Completed ||
      !route.turn->stopline_passed) {
    state.SkipWithError("the turn stopped being judged");
  }
  // 199 items were placed ahead of the car; a checklist of 198 or fewer means the frames had less
  // to check than intended.
  if (logic != nullptr && logic->m_CheckList.size() < kItemTriggers - 1)
    state.SkipWithError("items were reached");
}
BENCHMARK(BM_Subject3Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
