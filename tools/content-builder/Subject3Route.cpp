/*
 * Builds the road test's scene file and its teaching file from one route source and the teaching
 * source it names. Write makes the roads first, then has a RouteBuilder read the legs, because
 * items, signs and look points give their place as a leg index and a distance along it. Each
 * placed thing becomes an entity whose id is mostly a fixed base plus its item's type, and the ids
 * the teaching settings refer to are gathered in links_ along the way. Problems are collected in
 * the sources while reading goes on, and neither file is written until both sources have finished
 * without one.
 */
#include "tools/content-builder/Subject3Route.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "persistence/scene/PersistentScene.h"
#include "persistence/teaching/GlobalData.h"
#include "platform/base/Log.h"
#include "roads/records/RoadRecords.h"
#include "tools/content-builder/DataFileWriter.h"
#include "tools/content-builder/OutputFile.h"
#include "tools/content-builder/SceneSource.h"
#include "tools/content-builder/SourceObject.h"
#include "tools/content-builder/Subject3Roads.h"
#include "tools/content-builder/Subject3Teaching.h"

namespace {

using engine::Vector3;
using R = Subject3Route;

constexpr float kRadToDeg = 57.2957795f;
// Item types run from 0 to 17, so every id base that is added to a type needs 18 free ids after
// it.
constexpr int kLastItemType = 17;
// Level bundle templates, by asset number (template = number + 20000).
constexpr std::int64_t kRegionAsset = 512;
constexpr std::int64_t kStopLineAsset = 520;
constexpr std::int64_t kCrosswalkAsset = 521;
constexpr std::int64_t kLightAsset = 523;
constexpr std::int32_t kGroundId = 800;
constexpr std::int64_t kLookPointAsset = 528;
constexpr std::int64_t kMirrorPointAsset = 529;
// Each look point takes four ids: its trigger, the trigger closing it, the two points shown.
constexpr std::int32_t kLookBase = 850;
constexpr std::int32_t kLookIds = 4;
// Twelve look points of four ids each fill 850 to 897.
constexpr int kMaxLooks = 12;
constexpr int kLookPointType = 29;
// Tag of a region that carries no trigger type, such as the one closing a look.
constexpr int kUntyped = -1;
// Signs belonging to items take 750 to 767 by type, which stays below the separately listed signs
// from 770.
constexpr std::int32_t kItemSignBase = 750;
// Handed out in list order; the thirtieth sign gets 799, the last id before the ground's 800.
constexpr std::int32_t kSignBase = 770;
constexpr std::int32_t kStopMarkBase = 600;
constexpr std::int32_t kZebraMarkBase = 650;

/// A straight stretch of a road's centre line in the direction driven.
struct Leg {
  Vector3 from;
  Vector3 direction;
  Vector3 right;
  float length = 0.0f;
  float yaw = 0.0f;  // degrees about +y from +z

  // Negative across lies left of the centre line. On a leg from the origin toward +z, At(10, 3.5)
  // is x = 3.5, z = 10.
  [[nodiscard]] Vector3 At(float along, float across) const {
    return from + direction * along + right * across;
  }
};

/// Where a thing lies across a leg: its centre's distance right of the centre line and its
/// width, for a lane name.
struct Across {
  float offset = 0.0f;
  float width = 0.0f;
};

// The offsets are positive, so a lane name means the half of the road driven on. With 3.5 m lanes,
// outer is centred at 5.25, inner at 1.75, and both at 3.5 with a width of 7. Another name gives
// nothing and is left for the caller to report.
std::optional<Across> LaneOf(const std::string& lane, float lane_width) {
  if (lane == "outer") return Across{1.5f * lane_width, lane_width};
  if (lane == "inner") return Across{0.5f * lane_width, lane_width};
  if (lane == "both") return Across{lane_width, 2.0f * lane_width};
  return std::nullopt;
}

// Fills what all entities share. The caller still has to add the entity to entities_, and Region
// changes its tag, bounds and colour first.
std::shared_ptr<PersistentEntity> Placed(std::int32_t id, std::int64_t asset, std::string name,
                                         const Vector3& position, float yaw, const Vector3& scale) {
  auto entity = std::make_shared<PersistentEntity>();
  entity->instanceId = id;
  entity->prefabId = asset;
  entity->visible = true;
  entity->name = std::move(name);
  entity->transform = LocalTransform(position, {0.0f, yaw, 0.0f}, scale);
  entity->color = {1.0f, 1.0f, 1.0f, 1.0f};
  entity->uvs_prefer.scalings = std::vector<PersistentVector2>{};
  entity->uvs_prefer.offsets = std::vector<PersistentVector2>{};
  return entity;
}

/// Turn-start trigger type of the items that take a route through a crossing.
std::optional<int> TurnStartType(int item) {
  // The numbers do not run in step: item 8 goes with 21 and item 9 with 20. For other items the
  // empty result makes AddItem refuse a "route_start".
  switch (item) {
    case 6:
      return 18;  // U-turn
    case 7:
      return 19;  // left turn
    case 9:
      return 20;  // straight through
    case 8:
      return 21;  // right turn
    default:
      return std::nullopt;
  }
}

// Each Read call adds to entities_ and links_, which Write takes over at the end. The source is
// held by reference and must outlive the builder.
class RouteBuilder {
 public:
  RouteBuilder(SourceObject& source, const Subject3Roads& roads)
      : source_(source), lane_width_(roads.LaneWidth()) {}

  void ReadLegs() {
    for (SourceObject leg : source_.Objects("legs")) {
      static_cast<void>(leg.String("name"));
      const std::vector<Vector3> points = leg.Points("points");
      // The count is tested before the points are indexed, and the minimum length keeps the
      // division by length below away from zero.
      if (points.size() != 2 || (points[1] - points[0]).Magnitude() < 1.0f) {
        leg.Fail("a leg is two points at least 1 m apart");
        // Legs after a skipped one move down by one index, so later complaints about places can
        // follow from this one.
        continue;
      }
      Leg made;
      made.from = points[0];
      made.length = (points[1] - points[0]).Magnitude();
      made.direction = (points[1] - points[0]) / made.length;
      made.right = {made.direction.z, 0.0f, -made.direction.x};
      // Taking x before z measures the angle from +z: heading +z gives 0, +x gives 90 and -x gives
      // -90.
      made.yaw = std::atan2(made.direction.x, made.direction.z) * kRadToDeg;
      legs_.push_back(made);
    }
    if (legs_.empty()) source_.Fail("no legs");
  }

  void ReadItems() {
    std::set<int> types;
    // Leg -1 sorts before every real leg, so the first item passes the order check wherever it
    // stands.
    std::pair<int, float> last{-1, 0.0f};
    for (SourceObject item : source_.Objects("items")) {
      const int type = item.Int("type", -1);
      if (type < 0 || type > kLastItemType) {
        item.Fail("type must lie in 0..17");
        continue;
      }
      // Trigger ids are a base plus the type, so a second item of the same type would take the ids
      // of the first.
      if (!types.insert(type).second) item.Fail("item type " + std::to_string(type) + " twice");
      const int leg = LegIndex(item, "leg");
      const float at = item.Float("at");
      // LegIndex has already reported the bad leg.
      if (leg < 0) continue;
      // The items are listed in the order they are driven: the checklist follows the list.
      const std::pair<int, float> here{leg, at};
      // Pairs compare the leg first and the distance second: 300 m on leg 0 comes before 10 m on
      // leg 1. Two items at the same spot are refused too.
      if (here <= last) item.Fail("items must be listed in driving order");
      last = here;
      AddItem(item, type, leg, at);
    }
    // A start whose leg was wrong still counts here, so it is not reported as missing on top.
    if (!types.contains(0)) source_.Fail("the route needs its vehicle start (type 0)");
  }

  void ReadSigns() {
    std::int32_t id = kSignBase;
    for (SourceObject sign : source_.Objects("signs")) {
      const int leg = LegIndex(sign, "leg");
      const std::int64_t asset = sign.Int("asset");
      const float at = sign.Float("at");
      if (leg < 0) continue;
      // The id moves on only for a sign that is placed, so a skipped one leaves no hole.
      AddSign(id++, asset, legs_[static_cast<std::size_t>(leg)], at, sign);
    }
  }

  void ReadGround() {
    SourceObject ground = source_.Object("ground");
    const std::int64_t asset = ground.Int("asset");
    const std::vector<float> min = ground.Floats("min");
    const std::vector<float> max = ground.Floats("max");
    // The block's centre goes half the depth below zero, which puts its top at height 0: a depth
    // of 0.5 centres it at -0.25.
    const float depth = ground.Float("depth", 0.5f);
    if (asset <= 10 || min.size() != 2 || max.size() != 2 || max[0] <= min[0] || max[1] <= min[1] ||
        depth <= 0.0f) {
      ground.Fail("the ground needs asset, min [x, z], max [x, z] (larger) and depth > 0");
      return;
    }
    // A flat block (a unit box centred on its origin) whose top is the road surface, so the
    // car drives before the roads are baked.
    entities_.push_back(Placed(kGroundId, asset, "Ground",
                               {(min[0] + max[0]) / 2.0f, -depth / 2.0f, (min[1] + max[1]) / 2.0f}, 0.0f,
                               {max[0] - min[0], depth, max[1] - min[1]}));
  }

  void ReadLookPoints() {
    int index = 0;
    for (SourceObject look : source_.Objects("look_points")) {
      // Tested before any id is given out, so the ids stay inside the range set aside. The rest of
      // the list is not read.
      if (index == kMaxLooks) {
        look.Fail("at most " + std::to_string(kMaxLooks) + " look points");
        break;
      }
      const int leg_index = LegIndex(look, "leg");
      const std::optional<Across> across = Lane(look, "both");
      if (leg_index < 0 || !across) continue;
      const Leg& leg = legs_[static_cast<std::size_t>(leg_index)];
      Subject3Teaching::LookLinks links;
      // The first look takes 850 to 853, the second 854 to 857. The index advances here, after the
      // checks, so a skipped look uses up no ids.
      links.trigger = kLookBase + kLookIds * index++;
      links.end = links.trigger + 1;
      links.looked = links.trigger + 2;
      links.second = links.trigger + 3;
      links.shows_view = look.Bool("view_shown", true);
      links.tip = look.String("tip");
      const float at = look.Float("at");
      const float end = look.Float("end");
      if (end <= at) look.Fail("a look point's view ends after its trigger (end > at)");
      Region(links.trigger, kLookPointType, leg, at, *across, 2.0f, look);
      // The closing region spans both lanes whatever lane the trigger has, so a lane change in
      // between does not miss it.
      Region(links.end, kUntyped, leg, end, *LaneOf("both", lane_width_), 2.0f, look);
      // The point looked at and the second one, each placed along and across the leg.
      for (const auto& [key, name, id, asset] :
           {std::tuple{"looked", "LookPoint", links.looked, kLookPointAsset},
            std::tuple{"second", "LookSecond", links.second, kMirrorPointAsset}}) {
        // "side" is in metres right of the centre line, negative to the left, and unlike the
        // triggers these points are not held to the leg's length.
        SourceObject point = look.Object(key);
        entities_.push_back(Placed(id, asset, name + std::to_string(id),
                                   leg.At(point.Float("at"), point.Float("side")), leg.yaw,
                                   {1.0f, 1.0f, 1.0f}));
      }
      // The eye is optional; without it the link keeps its default view. With it, the view is
      // stored under the trigger's id.
      if (look.Has("eye")) {
        SourceObject eye = look.Object("eye");
        links.view = TransformInfo{true, links.trigger, eye.Vector("position"), eye.Vector("euler")};
      }
      links_.looks.push_back(std::move(links));
    }
  }

  // Public because Write reads links_ for the teaching settings and then moves entities_ into the
  // scene.
  std::vector<std::shared_ptr<PersistentEntity>> entities_;
  Subject3Teaching::Links links_;

 private:
  // Reports the problem itself and returns -1, so callers just skip the entry. A missing key ends
  // the same way, through the default.
  int LegIndex(SourceObject& source, const std::string& key) {
    const int leg = source.Int(key, -1);
    if (leg < 0 || leg >= static_cast<int>(legs_.size())) {
      source.Fail(key + " names no leg");
      return -1;
    }
    return leg;
  }

  /// A road region of the level bundle (a unit footprint, scaled) typed by its stored tag.
  void Region(std::int32_t id, int type, const Leg& leg, float at, const Across& across, float depth,
              SourceObject& where) {
    // The region is made even so, which lets one run report further problems.
    if (at < 0.0f || at > leg.length) where.Fail("trigger " + std::to_string(id) + " lies beyond its leg");
    auto entity = Placed(id, kRegionAsset, "S3Trigger" + std::to_string(id), leg.At(at, across.offset),
                         leg.yaw, {across.width, 1.0f, depth});
    // The trigger's type travels in the tag; the id only identifies it.
    entity->instanceTag = type;
    // The footprint is one unit each way, so the entity's scale sets the width across the lanes
    // and the depth along the leg.
    entity->bounds = engine::Bounds({0.0f, 0.75f, 0.0f}, {1.0f, 1.5f, 1.0f});
    entity->color = {0.0f, 1.0f, 0.0f, 1.0f};
    entities_.push_back(std::move(entity));
  }

  /// A sign or light beside the road, facing the traffic it is for.
  void AddSign(std::int32_t id, std::int64_t asset, const Leg& leg, float at, SourceObject& where) {
    if (asset <= 10) where.Fail("a sign needs its asset number");
    // By default two metres outside the side line: 9 m from the centre with 3.5 m lanes.
    const float side = where.Float("side", 2.0f * lane_width_ + 2.0f);
    entities_.push_back(Placed(id, asset, "Sign" + std::to_string(id), leg.At(at, side), leg.yaw + 180.0f,
                               {1.0f, 1.0f, 1.0f}));
  }

  std::optional<Across> Lane(SourceObject& item, const std::string& fallback) {
    const std::string name = item.String("lane", fallback);
    const std::optional<Across> across = LaneOf(name, lane_width_);
    if (!across) item.Fail("lane is outer, inner or both");
    return across;
  }

  // Places the item's own trigger, then whatever extra triggers, marks and signs its source asks
  // for, all numbered by the item's type. Apart from "route_start", these lie on the item's leg,
  // each at its own distance.
  void AddItem(SourceObject& item, int type, int leg_index, float at) {
    const Leg& leg = legs_[static_cast<std::size_t>(leg_index)];
    const Across both = *LaneOf("both", lane_width_);
    // The zeros stay where the item has no brake or speed trigger.
    Subject3Teaching::ItemLinks links{R::kItemBase + type, 0, 0};

    // The vehicle start defaults to the outer lane, the others to both lanes.
    const std::optional<Across> across = Lane(item, type == 0 ? "outer" : "both");
    std::vector<float> size = item.Floats("size");
    if (!size.empty() && size.size() != 2) item.Fail("size is [width, depth]");
    // After an unknown lane name, already reported, both lanes stand in so the remaining keys are
    // still checked.
    Across region = across.value_or(both);
    float depth = type == 0 ? 2.0f : 4.0f;
    // A size replaces width and depth but not the position: "outer" with [2, 6] stays centred on
    // the outer lane.
    if (size.size() == 2) {
      region.width = size[0];
      depth = size[1];
    }
    Region(R::kItemBase + type, type, leg, at, region, depth, item);

    if (item.Has("brake")) {
      links.brake = R::kBrakeBase + type;
      // Brake, speed and zebra triggers cover both lanes even when the item itself is tied to one.
      Region(links.brake, 27, leg, item.Float("brake"), both, 2.0f, item);
    }
    if (item.Has("speed")) {
      links.speed = R::kSpeedBase + type;
      Region(links.speed, 30, leg, item.Float("speed"), both, 2.0f, item);
    }
    if (item.Has("zebra")) {
      // The trigger covers the driven half, while the painted crosswalk is centred on the road and
      // spans all four lanes: 7 m against 14 m with 3.5 m lanes.
      const float zebra = item.Float("zebra");
      Region(R::kZebraBase + type, 25, leg, zebra, both, 4.0f, item);
      entities_.push_back(Placed(kZebraMarkBase + type, kCrosswalkAsset, "Crosswalk" + std::to_string(type),
                                 leg.At(zebra, 0.0f), leg.yaw, {4.0f * lane_width_, 1.0f, 4.0f}));
    }
    if (item.Has("stop_line")) AddStopLine(item.Object("stop_line"), type, leg);
    if (item.Has("route_start")) {
      SourceObject start = item.Object("route_start");
      const std::optional<int> start_type = TurnStartType(type);
      if (!start_type) start.Fail("only the U-turn and the crossing items have a turn-start trigger");
      // The turn may start on another leg than the item's own, so this leg is looked up
      // separately.
      const int start_leg = LegIndex(start, "leg");
      const float start_at = start.Float("at");
      const std::optional<Across> start_across = Lane(start, "both");
      // All three must hold before the values are used; a failure of one has been reported above.
      if (start_type && start_leg >= 0 && start_across) {
        Region(R::kTurnStartBase + type, *start_type, legs_[static_cast<std::size_t>(start_leg)], start_at,
               *start_across, 2.0f, start);
      }
    }
    if (item.Has("sign")) {
      SourceObject sign = item.Object("sign");
      AddSign(kItemSignBase + type, sign.Int("asset"), leg, sign.Float("at"), sign);
    }
    // Stored last, once the brake and speed ids are known.
    links_.items[type] = links;
  }

  void AddStopLine(SourceObject stop, int type, const Leg& leg) {
    const float at = stop.Float("at");
    const Across both = *LaneOf("both", lane_width_);
    // The trigger and the painted line share centre and width, so the car is judged where it sees
    // the line.
    Region(R::kStopLineBase + type, 22, leg, at, both, 1.0f, stop);
    entities_.push_back(Placed(kStopMarkBase + type, kStopLineAsset, "StopLine" + std::to_string(type),
                               leg.At(at, both.offset), leg.yaw, {both.width, 1.0f, 1.0f}));
    // A stop line without a light gets no row in the lights.
    if (!stop.Has("light")) return;
    SourceObject light = stop.Object("light");
    Subject3Teaching::LightLinks row;
    row.item = R::kItemBase + type;
    row.stop_line = R::kStopLineBase + type;
    row.light = R::kLightBase + type;
    row.start_light = light.Int("start");
    row.offset = light.Int("offset");
    // Phases left out keep the lengths set in LightLinks.
    row.green = light.Int("green", row.green);
    row.red = light.Int("red", row.red);
    row.yellow = light.Int("yellow", row.yellow);
    if (row.start_light < 0 || row.start_light > 2) light.Fail("start is 0 green, 1 red or 2 yellow");
    if (row.green < 1 || row.red < 1 || row.yellow < 1) light.Fail("every phase lasts at least 1 s");
    // Stands a metre past the stop line and 1.5 m outside the side line, turned back toward the
    // waiting car.
    entities_.push_back(Placed(row.light, kLightAsset, "TrafficLight" + std::to_string(type),
                               leg.At(at + 1.0f, 2.0f * lane_width_ + 1.5f), leg.yaw + 180.0f,
                               {1.0f, 1.0f, 1.0f}));
    links_.lights.push_back(row);
  }

  SourceObject& source_;
  float lane_width_;
  std::vector<Leg> legs_;
};

/// A plain file name beside the route source; anything that leaves the folder is refused.
std::optional<std::filesystem::path> Beside(const std::filesystem::path& route_json,
                                            const std::string& name) {
  // A name with any folder part, such as "a/b" or "../b", has a parent path. "." and ".." have
  // none and are therefore compared by name.
  const std::filesystem::path file(name);
  if (name.empty() || file.has_parent_path() || file.is_absolute() || name == "." || name == "..") {
    return std::nullopt;
  }
  return route_json.parent_path() / file;
}

}  // namespace

bool Subject3Route::Write(const std::filesystem::path& route_json, const std::filesystem::path& scene_out,
                          const std::filesystem::path& teaching_out, PackageSpeeches& speeches) {
  SourceObject source = SourceObject::Load(route_json);
  // Comes before the builder, which takes its lane width from the roads so that triggers and
  // painted lanes line up.
  const Subject3Roads roads(source);
  RouteBuilder route(source, roads);
  // Must be the first read: the calls after it look up legs by index.
  route.ReadLegs();
  route.ReadItems();
  route.ReadSigns();
  route.ReadGround();
  route.ReadLookPoints();

  RecordList<AnyObject> polylines;
  // The judged lines go into the scene's global data, not among the entities.
  for (std::shared_ptr<TriggerData>& line : roads.Polylines(kFirstPolyline)) {
    polylines.push_back(AnyObject::Share(std::move(line)));
  }
  // Read before Finish, so problems in the "global" part also stop the write.
  std::shared_ptr<GlobalData> global =
      SceneSource::Global(source.Object("global"), true, polylines, speeches, "subject3");

  const std::optional<std::filesystem::path> teaching_json = Beside(route_json, source.String("teaching"));
  if (!teaching_json) source.Fail("teaching names a file beside the route");
  // Also guards the use of teaching_json below: a refused name has been reported as a failure and
  // ends here.
  if (!source.Finish()) {
    engine::Log::Error(route_json.string() + ": the route was not written");
    return false;
  }

  SourceObject teaching_source = SourceObject::Load(*teaching_json);
  // Needs links_ complete, so it follows all the Read calls.
  const std::shared_ptr<Subject3Config> config =
      Subject3Teaching::Build(teaching_source, route.links_, speeches, "subject3");
  if (!teaching_source.Finish()) {
    engine::Log::Error(teaching_json->string() + ": the route's settings were not written");
    return false;
  }

  // Done ahead of writing the scene, which holds a RoadSystem among its data.
  RoadRecords::Register();
  auto scene = std::make_shared<PersistentScene>();
  scene->version = std::to_string(DataFileWriter::kVersion);
  scene->entities = std::move(route.entities_);
  scene->scene_data = AnyObject::Share(std::move(global));
  scene->roads_data = AnyObject::Share(std::make_shared<RoadSystem>(roads.Records()));
  // The scene goes first; if it cannot be written, the teaching file is left as it was.
  if (!DataFileWriter::Write<PersistentScene>(scene_out, scene)) return false;
  const std::string teaching_text = Subject3Teaching::Encode(config);
  // An empty text counts as a failed encoding and is not written, though the scene file is already
  // in place by then.
  return !teaching_text.empty() && OutputFile::WriteIfChanged(teaching_out, teaching_text);
}
