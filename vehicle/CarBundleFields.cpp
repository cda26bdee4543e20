/*
 * Builds one table of named JSON fields per car component and registers the tables, so that
 * loading a template can fill the components in. Each table pairs a field name with a reader that
 * gets the component, the JSON value and a context for finding other objects and assets. A reader
 * returns true when the value was taken and false when it does not fit, which fails the whole
 * template. Small factories make the readers that differ only in the member they write, while the
 * engine, axle and gear records have readers of their own. Register is the single way in and
 * checks the shared registry first.
 */
#include "vehicle/CarBundleFields.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/bundle/BundleJson.h"
#include "platform/bundle/ComponentFields.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "vehicle/BrakeCarController.h"
#include "vehicle/DashBoard.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/Setup.h"
#include "vehicle/SoundController.h"
#include "vehicle/Wheel.h"

namespace {

using engine::ComponentFields;
using engine::FieldContext;
using engine::Json;

/// The engine record's values a car template may give, by their record names.
const std::array<std::pair<const char*, float driving::EngineParam::*>, 16>& EngineFloats() {
  // Built on the first call and kept for the whole run, so the entry pointers that FindFloat
  // returns stay valid. The number of entries is part of the type: adding a field means raising it
  // here and in the return type.
  static const std::array<std::pair<const char*, float driving::EngineParam::*>, 16> fields = {{
      {"maxPower", &driving::EngineParam::maxPower},
      {"maxPowerRPM", &driving::EngineParam::maxPowerRPM},
      {"maxTorque", &driving::EngineParam::maxTorque},
      {"maxTorqueRPM", &driving::EngineParam::maxTorqueRPM},
      {"minRPM", &driving::EngineParam::minRPM},
      {"maxRPM", &driving::EngineParam::maxRPM},
      {"rpmThreshold", &driving::EngineParam::rpmThreshold},
      {"engineInertia", &driving::EngineParam::engineInertia},
      {"engineFrictionFactor", &driving::EngineParam::engineFrictionFactor},
      {"drivetrainInertia", &driving::EngineParam::drivetrainInertia},
      {"differentialLock", &driving::EngineParam::differentialLock},
      {"frontRearBrakeBalance", &driving::EngineParam::frontRearBrakeBalance},
      {"fixedDeltaTime", &driving::EngineParam::fixedDeltaTime},
      {"finalDriveRatio", &driving::EngineParam::finalDriveRatio},
      {"airDensity", &driving::EngineParam::airDensity},
      {"minClutchPos", &driving::EngineParam::minClutchPos},
  }};
  return fields;
}

// The float values of an axle record. Its powered flag and tireType are not floats, so ReadAxle
// handles them before it searches this table.
const std::array<std::pair<const char*, float driving::AxleParam::*>, 14>& AxleFloats() {
  static const std::array<std::pair<const char*, float driving::AxleParam::*>, 14> fields = {{
      {"maxSteeringAngle", &driving::AxleParam::maxSteeringAngle},
      {"antiRollBarRate", &driving::AxleParam::antiRollBarRate},
      {"suspensionTravel", &driving::AxleParam::suspensionTravel},
      {"suspensionRate", &driving::AxleParam::suspensionRate},
      {"bumpRate", &driving::AxleParam::bumpRate},
      {"reboundRate", &driving::AxleParam::reboundRate},
      {"fastBumpFactor", &driving::AxleParam::fastBumpFactor},
      {"fastReboundFactor", &driving::AxleParam::fastReboundFactor},
      {"brakeFrictionTorque", &driving::AxleParam::brakeFrictionTorque},
      {"handbrakeFrictionTorque", &driving::AxleParam::handbrakeFrictionTorque},
      {"forwardGripFactor", &driving::AxleParam::forwardGripFactor},
      {"sidewaysGripFactor", &driving::AxleParam::sidewaysGripFactor},
      {"tiresPressure", &driving::AxleParam::tiresPressure},
      {"optimalTiresPressure", &driving::AxleParam::optimalTiresPressure},
  }};
  return fields;
}

// Searches a name table from the front and returns the matching entry, or null for an unknown
// name. Callers use null to tell a key to skip from a known key with a bad value. The comparison
// is by text, not by pointer, because key is a string_view.
template <class Record, std::size_t N>
const std::pair<const char*, float Record::*>* FindFloat(
    const std::array<std::pair<const char*, float Record::*>, N>& table, std::string_view key) {
  for (const auto& entry : table) {
    if (key == entry.first) return &entry;
  }
  return nullptr;
}

// Reads a JSON boolean into a record flag that holds 1 or 0. The value goes through a local bool,
// so out keeps its old value when reading fails.
template <class Flag>
bool ReadFlag(const Json& value, Flag& out) {
  bool flag = false;
  if (!engine::BundleJson::Read(value, flag)) return false;
  out = flag ? 1 : 0;
  return true;
}

/// {"maxPower": 80, "canStall": true, ...}: the keys given replace the record's values; an
/// unknown key is skipped with a warning (content made for a newer build still loads).
bool ReadEngine(Drivetrain& bridge, const Json& value, const FieldContext&) {
  if (!value.is_object()) return false;
  // Values go straight into the component's record as they are read. Keys that are not given keep
  // what the record held before, and a failure part-way leaves the earlier keys written.
  driving::EngineParam& param = bridge.engine_param;
  for (const auto& [key, item] : value.items()) {
    if (key == "canStall") {
      if (!ReadFlag(item, param.canStall)) return false;
    } else if (key == "revLimiter") {
      if (!ReadFlag(item, param.revLimiter)) return false;
    } else if (const auto* entry = FindFloat(EngineFloats(), key)) {
      if (!engine::BundleJson::Read(item, param.*(entry->second))) return false;
    } else {
      engine::Log::Warning("car template: the engine has no value \"" + key + "\"; skipped");
    }
  }
  return true;
}

// Follows the same rules as ReadEngine, but takes the axle record itself, so that the front and
// rear axle fields can share it.
bool ReadAxle(driving::AxleParam& param, const Json& value) {
  if (!value.is_object()) return false;
  for (const auto& [key, item] : value.items()) {
    if (key == "powered") {
      if (!ReadFlag(item, param.powered)) return false;
    } else if (key == "tireType") {
      int type = 0;
      // The type must lie between 0 and DRIVING_TIRE_TRUCK_REAR, both included, and reaches the
      // record only after this check. The upper bound relies on that constant being the highest
      // tyre type, so it has to move if a higher one is added.
      if (!engine::BundleJson::Read(item, type) || type < 0 || type > driving::DRIVING_TIRE_TRUCK_REAR)
        return false;
      param.tireType = type;
    } else if (const auto* entry = FindFloat(AxleFloats(), key)) {
      if (!engine::BundleJson::Read(item, param.*(entry->second))) return false;
    } else {
      engine::Log::Warning("car template: an axle has no value \"" + key + "\"; skipped");
    }
  }
  return true;
}

/// [reverse, neutral, first, ...]: the gearbox's ratios; their count is the gear count.
bool ReadGearRatios(Drivetrain& bridge, const Json& value, const FieldContext&) {
  // Two entries are the least, since reverse and neutral come first; the upper limit is the fixed
  // size of the record's ratio array, which the loops below index.
  if (!value.is_array() || value.size() < 2 || value.size() > driving::DRIVING_GEAR_COUNT) return false;
  // The ratios are collected here first, so one unreadable entry leaves the drivetrain's gearbox
  // as it was. The array starts out as zeros, which become the ratios of the unused slots.
  std::array<float, driving::DRIVING_GEAR_COUNT> ratios{};
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (!engine::BundleJson::Read(value[i], ratios[i])) return false;
  }
  // Copies all slots, not just the given ones, so a shorter list also clears gears set earlier.
  // For [-3, 0, 3, 2], slots 0 to 3 take these values, any later slots become 0 and gear_count is
  // 4.
  for (int i = 0; i < driving::DRIVING_GEAR_COUNT; ++i)
    bridge.engine_param.gearRatios[i] = ratios[static_cast<std::size_t>(i)];
  bridge.gear_count = static_cast<int>(value.size());
  return true;
}

// Resolves a JSON link to an object and looks for a C on it. The result is empty both when the
// object is not found and when it has no such component, so callers need one check only.
template <class C>
engine::Ref<C> ComponentAt(const Json& value, const FieldContext& context) {
  engine::SceneObject* object = context.Object(value);
  if (object == nullptr) return {};
  return object->GetComponent<C>();
}

/// A link to a component on another object of the template: {"object": path}, null clears.
template <class Owner, class C>
auto Link(engine::Ref<C> Owner::*member) {
  // The member pointer is captured by value because the returned reader is kept in a field table
  // and runs long after this call has ended.
  return [member](Owner& owner, const Json& value, const FieldContext& context) {
    if (value.is_null()) {
      owner.*member = {};
      return true;
    }
    // The link is assigned only once a component has been found, so a failed lookup leaves the old
    // one in place.
    engine::Ref<C> found = ComponentAt<C>(value, context);
    if (!found) return false;
    owner.*member = found;
    return true;
  };
}

/// A link to another object of the template ({"object": path}, null clears), kept as what
/// `as` makes of the object.
template <class Owner, class Target, class As>
auto LinkTo(Target Owner::*member, As as) {
  // Works like the reader from Link, except that the object itself is enough and no component is
  // searched for. The conversion runs only on an object that was found, so it can take a
  // reference.
  return [member, as](Owner& owner, const Json& value, const FieldContext& context) {
    if (value.is_null()) {
      owner.*member = {};
      return true;
    }
    engine::SceneObject* object = context.Object(value);
    if (object == nullptr) return false;
    owner.*member = as(*object);
    return true;
  };
}

// Keeps the transform of the linked object.
template <class Owner>
auto TransformLink(engine::Ref<engine::Transform> Owner::*member) {
  return LinkTo(member, [](engine::SceneObject& object) { return &object.GetTransform(); });
}

// Keeps the linked object itself.
template <class Owner>
auto ObjectLink(engine::Ref<engine::SceneObject> Owner::*member) {
  return LinkTo(member, [](engine::SceneObject& object) { return &object; });
}

// The fields of the drivetrain. The engine and axle readers change single values of existing
// records, while gearRatios replaces the whole gearbox.
ComponentFields DrivetrainFields() {
  ComponentFields fields = ComponentFields::Of<Drivetrain>("Drivetrain");
  fields.Custom<Drivetrain>("engine", ReadEngine);
  fields.Custom<Drivetrain>("gearRatios", ReadGearRatios);
  fields.Custom<Drivetrain>("transmission", [](Drivetrain& bridge, const Json& value, const FieldContext&) {
    static const std::array<std::pair<const char*, Transmissions>, 3> kNames = {
        {{"RWD", Transmissions::RWD}, {"FWD", Transmissions::FWD}, {"AWD", Transmissions::AWD}}};
    if (!value.is_string()) return false;
    for (const auto& [name, type] : kNames) {
      // Names must match exactly, including case; any other text, such as "4WD", falls out of the
      // loop and is refused.
      if (value.get_ref<const std::string&>() == name) {
        bridge.transmission = type;
        return true;
      }
    }
    return false;
  });
  fields.Custom<Drivetrain>("frontAxle", [](Drivetrain& bridge, const Json& value, const FieldContext&) {
    return ReadAxle(bridge.vehicle_axles.frontAxle.axleParam, value);
  });
  fields.Custom<Drivetrain>("rearAxle", [](Drivetrain& bridge, const Json& value, const FieldContext&) {
    return ReadAxle(bridge.vehicle_axles.rearAxle.axleParam, value);
  });
  // Makes the readers for the four wheel links: side picks the left or right slot and front picks
  // the axle. The axle is chosen inside the reader, because the drivetrain it belongs to is known
  // only when a template is loaded.
  const auto wheel = [](engine::Ref<Wheel> Axle::*side, bool front) {
    return [side, front](Drivetrain& bridge, const Json& value, const FieldContext& context) {
      Axle& axle = front ? bridge.vehicle_axles.frontAxle : bridge.vehicle_axles.rearAxle;
      // Unlike the readers from Link, this one has no branch that clears the slot: a link has to
      // lead to an object with a Wheel, or the template fails.
      engine::Ref<Wheel> found = ComponentAt<Wheel>(value, context);
      if (!found) return false;
      axle.*side = found;
      return true;
    };
  };
  fields.Custom<Drivetrain>("frontLeftWheel", wheel(&Axle::leftWheel, true));
  fields.Custom<Drivetrain>("frontRightWheel", wheel(&Axle::rightWheel, true));
  fields.Custom<Drivetrain>("rearLeftWheel", wheel(&Axle::leftWheel, false));
  fields.Custom<Drivetrain>("rearRightWheel", wheel(&Axle::rightWheel, false));
  return fields;
}

// The fields of a wheel: the object that shows it, which null clears, and its measures, which must
// all be above zero.
ComponentFields WheelFields() {
  ComponentFields fields = ComponentFields::Of<Wheel>("Wheel");
  fields.Custom<Wheel>("model", [](Wheel& wheel, const Json& value, const FieldContext& context) {
    if (value.is_null()) {
      wheel.model = {};
      return true;
    }
    engine::SceneObject* object = context.Object(value);
    if (object == nullptr) return false;
    wheel.model = object;
    return true;
  });
  const auto positive = [](float driving::WheelParam::*member) {
    return [member](Wheel& wheel, const Json& value, const FieldContext&) {
      float read = 0.0f;
      // Written as a negated comparison so that NaN is refused along with 0 and negative numbers.
      // A mass of -18 or a radius of 0 fails, and the wheel keeps its former value because only
      // read was filled.
      if (!engine::BundleJson::Read(value, read) || !(read > 0.0f)) return false;
      wheel.wheel_param.*member = read;
      return true;
    };
  };
  fields.Custom<Wheel>("mass", positive(&driving::WheelParam::mass));
  fields.Custom<Wheel>("width", positive(&driving::WheelParam::width));
  fields.Custom<Wheel>("radius", positive(&driving::WheelParam::radius));
  fields.Custom<Wheel>("rimRadius", positive(&driving::WheelParam::rimRadius));
  fields.Custom<Wheel>("localScale", positive(&driving::WheelParam::localScale));
  return fields;
}

// The set-up's fields are all links: fourteen to transforms, which share one loop, and two to
// components on other objects.
ComponentFields SetupFields() {
  using CarSetup = ::Setup;
  using Node = engine::Ref<engine::Transform> CarSetup::*;
  ComponentFields fields = ComponentFields::Of<::Setup>("Setup");
  for (const auto& field : std::array<std::pair<const char*, Node>, 14>{{
           {"DriveViewPoint", &::Setup::DriveViewPoint},
           {"FrontPos", &::Setup::FrontPos},
           {"TailPos", &::Setup::TailPos},
           {"LeftPos", &::Setup::LeftPos},
           {"RightPos", &::Setup::RightPos},
           {"FLWheelPos", &::Setup::FLWheelPos},
           {"FRWheelPos", &::Setup::FRWheelPos},
           {"RLWheelPos", &::Setup::RLWheelPos},
           {"RRWheelPos", &::Setup::RRWheelPos},
           {"drive_look_point", &::Setup::drive_look_point},
           {"god_look_point", &::Setup::god_look_point},
           {"leftMirror", &::Setup::leftMirror},
           {"midMirror", &::Setup::midMirror},
           {"rightMirror", &::Setup::rightMirror},
       }}) {
    // The table is a temporary that ends with the loop, so the reader has to hold a copy of the
    // member pointer and not a reference into the table.
    const char* const name = field.first;
    const auto member = field.second;
    fields.Custom<::Setup>(name, TransformLink<::Setup>(member));
  }
  // Searches by the base type, so a derived collider such as a BoxCollider satisfies the link.
  fields.Custom<::Setup>("body_collider", Link<::Setup, engine::Collider>(&::Setup::body_collider));
  fields.Custom<::Setup>("top_show_camera", Link<::Setup, engine::Camera>(&::Setup::top_show_camera));
  return fields;
}

// A table with just the enabled switch, set through the setter that the component inherits from
// Behaviour. It is complete for the two input controllers and the starting point for the sound and
// dashboard tables.
template <class C>
ComponentFields EnabledOnly(std::string name) {
  ComponentFields fields = ComponentFields::Of<C>(std::move(name));
  fields.Value("enabled", &engine::Behaviour::SetEnabled);
  return fields;
}

// The sound fields: the enabled switch, five clips that share one reader, and the transform for
// enginePosition.
ComponentFields SoundFields() {
  ComponentFields fields = EnabledOnly<SoundController>("SoundController");
  using Clip = SoundController::Clip;
  for (const auto& field : std::array<std::pair<const char*, Clip SoundController::*>, 5>{{
           {"engineThrottle", &SoundController::engineThrottle},
           {"engineNoThrottle", &SoundController::engineNoThrottle},
           {"startEngine", &SoundController::startEngine},
           {"stallCar", &SoundController::stallCar},
           {"hornClip", &SoundController::hornClip},
       }}) {
    const char* const name = field.first;
    const auto member = field.second;
    fields.Custom<SoundController>(
        name, [member](SoundController& sound, const Json& value, const FieldContext& context) {
          // An explicit null removes the clip and succeeds, whereas a reference that yields no
          // clip fails below. This keeps a deliberate silence apart from a broken asset name.
          if (value.is_null()) {
            sound.*member = nullptr;
            return true;
          }
          Clip clip = context.Asset<engine::AudioClip>(value);
          if (!clip) return false;
          // Moved in only after the check, so a failed lookup does not replace the clip already
          // set.
          sound.*member = std::move(clip);
          return true;
        });
  }
  fields.Custom<SoundController>("enginePosition",
                                 TransformLink<SoundController>(&SoundController::enginePosition));
  return fields;
}

// Reads a value straight into a member, whose type decides what kind of JSON is accepted. It
// checks no range, so a member with limits needs a reader of its own, as the wheel measures have.
template <class Owner, class V>
auto Plain(V Owner::*member) {
  return [member](Owner& owner, const Json& value, const FieldContext&) {
    return engine::BundleJson::Read(value, owner.*member);
  };
}

// The dashboard fields: needle angles and factors, display switches, two choices given by name,
// and links to the objects on the board.
ComponentFields DashBoardFields() {
  ComponentFields fields = EnabledOnly<DashBoard>("DashBoard");
  for (const auto& [name, member] : std::array<std::pair<const char*, float DashBoard::*>, 4>{{
           {"speedoMeterNeedleAngle", &DashBoard::speedoMeterNeedleAngle},
           {"speedoMeterFactor", &DashBoard::speedoMeterFactor},
           {"tachoMeterNeedleAngle", &DashBoard::tachoMeterNeedleAngle},
           {"RPMFactor", &DashBoard::RPMFactor},
       }}) {
    fields.Custom<DashBoard>(name, Plain(member));
  }
  fields.Custom<DashBoard>("showSpeedGUI", Plain(&DashBoard::showSpeedGUI));
  fields.Custom<DashBoard>("adjustDigitalSpeedoVelo", Plain(&DashBoard::adjustDigitalSpeedoVelo));
  fields.Custom<DashBoard>("digitalSpeedoUnit", [](DashBoard& board, const Json& value, const FieldContext&) {
    // A value of another kind, such as a number, equals neither name and is refused. The test has
    // to come first, because the choice below treats everything that is not "Kmh" as Mph.
    if (value == "Kmh" || value == "Mph") {
      board.digitalSpeedoUnit = value == "Kmh" ? DashBoard::Unit::Kmh : DashBoard::Unit::Mph;
      return true;
    }
    return false;
  });
  fields.Custom<DashBoard>("speedoMeterType", [](DashBoard& board, const Json& value, const FieldContext&) {
    // Same pattern as the unit: only the two known names get as far as the choice, where RigidBody
    // is the fallback.
    if (value == "RigidBody" || value == "Wheel") {
      board.speedoMeterType =
          value == "Wheel" ? DashBoard::SpeedoMeterType::Wheel : DashBoard::SpeedoMeterType::RigidBody;
      return true;
    }
    return false;
  });
  for (const auto& [name, member] :
       std::array<std::pair<const char*, engine::Ref<engine::SceneObject> DashBoard::*>, 4>{{
           {"digitalSpeedoOnBoard", &DashBoard::digitalSpeedoOnBoard},
           {"digitalGearOnBoard", &DashBoard::digitalGearOnBoard},
           {"tachoMeterNeedleOnBoard", &DashBoard::tachoMeterNeedleOnBoard},
           {"speedoMeterNeedleOnBoard", &DashBoard::speedoMeterNeedleOnBoard},
       }}) {
    fields.Custom<DashBoard>(name, ObjectLink(member));
  }
  return fields;
}

}  // namespace

void CarBundleFields::Register() {
  // Wheel stands for the group of three: if it is already registered, the drivetrain and set-up
  // tables are left alone too. A new table added to this group is therefore registered only
  // together with Wheel.
  if (engine::BundleComponentRegistry::Find("Wheel") == nullptr) {
    engine::BundleComponentRegistry::Register(WheelFields());
    // Also replaces field-less tables of the bridge and set-up registered elsewhere.
    engine::BundleComponentRegistry::Register(DrivetrainFields());
    engine::BundleComponentRegistry::Register(SetupFields());
  }
  // From here on each type is checked by its own name, so a table registered earlier under that
  // name stays in force and the others are still added.
  if (engine::BundleComponentRegistry::Find("PlayerCarController") == nullptr)
    engine::BundleComponentRegistry::Register(EnabledOnly<PlayerCarController>("PlayerCarController"));
  if (engine::BundleComponentRegistry::Find("BrakeCarController") == nullptr)
    engine::BundleComponentRegistry::Register(EnabledOnly<BrakeCarController>("BrakeCarController"));
  if (engine::BundleComponentRegistry::Find("SoundController") == nullptr)
    engine::BundleComponentRegistry::Register(SoundFields());
  if (engine::BundleComponentRegistry::Find("DashBoard") == nullptr)
    engine::BundleComponentRegistry::Register(DashBoardFields());
}
