/*
 * Loads a car's parameter text and writes its values into the live car. LoadSetup gets the text
 * from FindSetupText, ApplySetupText hands it to one reader per group of sections, and the bridge
 * sets up its engine last, once its records are filled. The readers share drivetrain as their main
 * target and mostly leave a value alone when the text gives nothing readable. Some keys only
 * switch on fixed numbers held here. Mirror poses are read into per-side data, then applied on top
 * of the constructor's defaults.
 */
#include "vehicle/Setup.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "vehicle/AerodynamicResistance.h"
#include "vehicle/CarControllerTransmit.h"
#include "vehicle/ComponentLink.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/MirrorAlignTarget.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/Wheel.h"
#include "vehicle/Wing.h"

namespace {

constexpr std::uintmax_t kMaxSetupFileBytes = 1u << 20;
constexpr int kMaxOtherAxles = 8;

// The position in this list is the number stored in tireType, so reordering or inserting entries
// changes what existing files select: "sport_rear" is stored as 5.
constexpr std::array<const char*, 12> kTireTypes = {
    "competition_front", "competition_rear", "supersport_front", "supersport_rear",
    "sport_front",       "sport_rear",       "touring_front",    "touring_rear",
    "offroad_front",     "offroad_rear",     "truck_front",      "truck_rear"};

// Indexed by the numeric value of surfaceType, so the order has to follow those values; 2 reads
// the section physicMaterials-sand.
constexpr std::array<const char*, 5> kSurfaceNames = {"track", "grass", "sand", "offroad", "oil"};

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool Present(const SetupText& text, std::string_view section, std::string_view key) {
  return !SetupText::Trim(text.Value(section, key)).empty();
}

// Writes only when there is a parsed value. A missing or unreadable entry therefore leaves what
// the car already has, which is how a partial file works.
template <class T>
void Take(std::optional<T> parsed, T& target) {
  if (parsed) target = *parsed;
}

// The model words of the vehicles in the school package's override file names.
std::string ModelWord(std::string_view vehicle_id) {
  // Settings can replace the word: id 20001 reads vehicle.model_word.20001 and falls back to
  // "trainer". An id outside the table gives an empty word, which makes FindSetupText skip the
  // override file.
  static constexpr std::array<std::pair<std::string_view, const char*>, 3> kDefaults = {
      {{"20001", "trainer"}, {"20002", "sedan"}, {"20003", "coach"}}};
  for (const auto& [id, word] : kDefaults) {
    if (id == vehicle_id) return engine::Settings::GetString("vehicle.model_word." + std::string(id), word);
  }
  return {};
}

// Gives nothing for a path that is not a regular file, is too large, or can't be sized or opened.
// The error_code overloads report failure without throwing, so a missing override file is an
// ordinary, silent case.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  if (size > kMaxSetupFileBytes) {
    engine::Log::Warning("Car setup: \"" + path.string() + "\" is too large for a parameter file; ignored");
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// These poses are the base for the file's mirror values: Awake copies their fov and align,
// ReadMirror falls back to their align, and UpdateMirror builds on their position and rotation.
Setup::Setup() {
  initLeftData = MirrorData{23.0f, -2.1f, {-0.8f, 1.08f, 0.8f}, {15.0f, -172.0f, 0.0f}};
  initRightData = MirrorData{23.0f, 2.1f, {0.9f, 1.05f, 0.86f}, {12.0f, 176.0f, 0.0f}};
}

// Passes the held references, wing list included, through the clone map. A reference member added
// to the class needs adding here as well, or it is left out of the remap.
void Setup::RemapReferences(const engine::CloneMap& map) {
  for (engine::Ref<engine::Transform>* node :
       {&DriveViewPoint, &FrontPos, &TailPos, &LeftPos, &RightPos, &FRWheelPos, &FLWheelPos, &RRWheelPos,
        &RLWheelPos, &drive_look_point, &god_look_point, &leftMirror, &midMirror, &rightMirror}) {
    map.Remap(*node);
  }
  map.Remap(top_show_camera);
  map.Remap(body_collider);
  map.Remap(drivetrain);
  map.Remap(aerodynamicResistance);
  map.Remap(userCarController);
  map.Remap(transmitController);
  for (auto& wing : wings) map.Remap(wing);
}

// The copy constructor copies has_init too, so a copy of an initialised Setup returns at once and
// keeps the copied load state and mirror data.
void Setup::Awake() {
  if (has_init) return;
  hasLoaded = false;
  LookUpComponents();
  has_init = true;
  loadingSetup = false;
  leftMirrorData.fov = initLeftData.fov;
  leftMirrorData.align = initLeftData.align;
  rightMirrorData.fov = initRightData.fov;
  rightMirrorData.align = initRightData.align;
}

// The wing list is rebuilt from empty, so a second call adds no duplicates. Its order decides
// which numbered wing section each wing reads in ReadWings.
void Setup::LookUpComponents() {
  drivetrain = GetComponent<Drivetrain>();
  aerodynamicResistance = GetComponent<AerodynamicResistance>();
  userCarController = GetComponent<PlayerCarController>();
  wings.clear();
  for (Wing* wing : Owner().GetComponentsInChildren<Wing>(true)) wings.emplace_back(wing);
  transmitController = GetComponent<CarControllerTransmit>();
}

bool Setup::IsAICar() const {
  return Owner().CompareTag("AICar");
}

// ---- loading --------------------------------------------------------------------------

void Setup::LoadSetup(bool force) {
  const VehicleContext& context = VehicleContext::Current();
  // force gets past hasLoaded but not past the bundle check. Returning early on a first call
  // leaves hasLoaded false, so a later call can still load.
  if ((hasLoaded && !force) || !context.vehicle_bundle_loaded) return;
  loadingSetup = true;
  message.clear();
  // With no text found the load still counts as done: hasLoaded becomes true and the bridge sets
  // up its engine regardless.
  if (auto text = FindSetupText()) ApplySetupText(*text);
  loadingSetup = false;
  hasLoaded = true;
  if (Drivetrain* bridge = drivetrain.Get()) bridge->SetupEngine(force);
}

// With vehicle 20001, config manual_gear and the default word, the override is
// InputTxt/trainer_manual/trainer_manual.txt under the downloaded package. The name of the text
// that was found stays in currentFilePath, which the readers quote in warnings.
std::optional<SetupText> Setup::FindSetupText() {
  const VehicleContext& context = VehicleContext::Current();
  const std::string& vehicle = context.vehicle_id;
  const std::string& config = context.engine_cfg;
  std::string suffix;
  // For these two ids any config but manual_gear means automatic. For 20003 an unlisted config
  // leaves suffix empty, so no override file is looked for.
  if (vehicle == "20001" || vehicle == "20002") {
    suffix = config == "manual_gear" ? "_manual" : "_autogear";
  } else if (vehicle == "20003") {
    if (config == "auto_gear") suffix = "_autogear";
    if (config == "manual_gear") suffix = "_manual";
    if (config == "manual_slow") suffix = "_manual_slow";
  }
  // Cleared first because the fallback below tests for emptiness; text from an earlier load would
  // otherwise hide the vehicle's own.
  setupFileText.clear();
  currentFilePath.clear();
  const std::string word = ModelWord(vehicle);
  if (!suffix.empty() && !word.empty() && !context.downloaded_package.empty()) {
    const std::string name = word + suffix;
    const auto path = context.downloaded_package / "InputTxt" / name / (name + ".txt");
    if (auto text = ReadSmallFile(path)) {
      setupFileText = std::move(*text);
      currentFilePath = path.string();
    }
  }
  // An override file that exists but is empty also ends up here and can't blank out the vehicle's
  // text.
  if (setupFileText.empty()) {
    currentFilePath = config + ".txt";
    if (auto text = context.VehicleText(currentFilePath)) setupFileText = std::move(*text);
  }
  if (setupFileText.empty()) {
    engine::Log::Warning("Car setup: no parameter file for vehicle \"" + vehicle + "\" (" + config +
                         "); the car keeps its template values");
    return std::nullopt;
  }
  return SetupText(setupFileText, currentFilePath);
}

void Setup::ApplySetupText(const SetupText& text) {
  // Text may be applied before Awake has run, so the components are looked up on demand. Without a
  // Drivetrain nothing is applied, and past this point the readers dereference drivetrain without
  // checking.
  if (!drivetrain) LookUpComponents();
  if (!drivetrain) return;
  currentFilePath = text.FileLabel();
  ReadBody(text);
  ReadEngine(text);
  // Has to follow ReadEngine, because an automatic gearbox replaces the maxRPM written there.
  ReadTransmission(text);
  ReadAxles(text);
  ReadWheels(text);
  ReadWings(text);
  ReadControllerType(text);
  if (!IsAICar()) {
    if (PlayerCarController* player = userCarController.Get())
      ReadHolder(text, "axisController", *player, true);
  } else if (CarControllerTransmit* fed = transmitController.Get()) {
    ReadHolder(text, "transmitController", *fed, false);
  }
  ReadSurfaces(text);
  // The plain header is required even when ReadMirror goes on to use the -s3 section.
  if (leftMirror && text.Contains("[left-mirror]")) {
    ReadMirror(text, true);
    UpdateMirror(true);
  }
  if (rightMirror && text.Contains("[right-mirror]")) {
    ReadMirror(text, false);
    UpdateMirror(false);
  }
}

// ---- sections -------------------------------------------------------------------------

void Setup::ReadBody(const SetupText& text) {
  Drivetrain& bridge = *drivetrain;
  if (auto weight = text.Float("body", "weight")) {
    if (*weight > 0.0f) {
      if (engine::Rigidbody* rigid = bridge.body ? bridge.body.Get() : GetComponent<engine::Rigidbody>()) {
        rigid->SetMass(*weight);
      }
    } else {
      engine::Log::Warning("Car setup: \"weight\" in setup file \"" + currentFilePath +
                           "\" must be positive");
    }
  }
  if (auto centre = text.Vector("body", "centerOfMass")) bridge.SetCenterOfMass(*centre);
  Take(text.Float("body", "inertiaFactor"), bridge.inertiaFactor);
}

// For maxRPM, stallRPM and revLimiterTime only the presence of a value counts: maxRPM=6000 stores
// 3200, and with no value the record stays as it is.
void Setup::ReadEngine(const SetupText& text) {
  driving::EngineParam& param = drivetrain->engine_param;
  Take(text.Float("engine", "minRPM"), param.minRPM);
  // The training cars are tuned to these; the file's own values are not used.
  if (Present(text, "engine", "maxRPM")) param.maxRPM = 3200.0f;
  if (Present(text, "engine", "stallRPM")) param.rpmThreshold = 120.0f;
  Take(text.Float("engine", "maxPower"), param.maxPower);
  Take(text.Float("engine", "maxPowerRPM"), param.maxPowerRPM);
  Take(text.Float("engine", "maxTorque"), param.maxTorque);
  Take(text.Float("engine", "maxTorqueRPM"), param.maxTorqueRPM);
  if (auto can_stall = text.Bool("engine", "canStall")) param.canStall = *can_stall ? 1 : 0;
  if (auto limiter = text.Bool("engine", "revLimiter")) param.revLimiter = *limiter ? 1 : 0;
  if (Present(text, "engine", "revLimiterTime")) param.revLimiterTime = 0.0f;
  Take(text.Float("engine", "engineInertia"), param.engineInertia);
  Take(text.Float("engine", "engineFrictionFactor"), param.engineFrictionFactor);
}

void Setup::ReadTransmission(const SetupText& text) {
  Drivetrain& bridge = *drivetrain;
  driving::EngineParam& param = bridge.engine_param;
  const std::string type = text.Value("transmission", "transmissionType");
  if (type == "RWD") bridge.transmission = Transmissions::RWD;
  if (type == "FWD") bridge.transmission = Transmissions::FWD;
  if (type == "AWD") bridge.transmission = Transmissions::AWD;

  if (auto gears = text.Int("transmission", "gears")) {
    int forward = *gears;
    if (forward < 0 || forward > kMaxForwardGears) {
      engine::Log::Warning("Car setup: \"gears\" = " + std::to_string(forward) + " in setup file \"" +
                           currentFilePath + "\" is outside 0.." + std::to_string(kMaxForwardGears) +
                           "; limited to that range");
      forward = std::clamp(forward, 0, kMaxForwardGears);
    }
    // Slot 0 is reverse and slot 1 neutral, so the count grows by two: gears=5 gives gear_count 7,
    // with first gear in slot 2 and fifth in slot 6.
    bridge.gear_count = forward + 2;
    // Old ratios are wiped, so a gear that gets no ratio below ends up at 0 instead of keeping an
    // earlier one.
    for (float& ratio : param.gearRatios) ratio = 0.0f;
  }
  // Drops ratios for slots past the gear count. With gear_count 7, gear-ratio-6 aims at slot 7 and
  // is ignored.
  const auto set_ratio = [&bridge, &param](int index, float ratio) {
    if (index < bridge.gear_count) param.gearRatios[index] = ratio;
  };
  // Pairs a key with its slot and the ratio stored there. The file's own number is not used, only
  // whether the key has a value. Neutral has no entry.
  static constexpr std::array<std::pair<const char*, std::pair<int, float>>, 7> kFixedRatios = {
      {{"gear-ratio-r", {0, -6.6f}},
       {"gear-ratio-1", {2, 6.6f}},
       {"gear-ratio-2", {3, 5.1f}},
       {"gear-ratio-3", {4, 4.1f}},
       {"gear-ratio-4", {5, 2.5f}},
       {"gear-ratio-5", {6, 1.9f}},
       {"gear-ratio-6", {7, 2.48f}}}};
  for (const auto& [key, entry] : kFixedRatios) {
    if (Present(text, "transmission", key)) set_ratio(entry.first, entry.second);
  }
  // The stored ratio is one less than the file's number: 4.5 becomes 3.5.
  if (auto final_drive = text.Float("transmission", "finalDriveRatio"))
    param.finalDriveRatio = *final_drive - 1.0f;
  Take(text.Float("transmission", "drivetrainInertia"), param.drivetrainInertia);
  Take(text.Float("transmission", "differentialLockCoefficient"), param.differentialLock);
  if (auto automatic = text.Bool("transmission", "automatic")) param.automatic = *automatic ? 1 : 0;

  // The flag may come from the file or have been set before. These numbers replace the maxRPM from
  // ReadEngine and slots 0, 2 and 3 from the table above, even when the file gives no ratios;
  // higher slots keep what they had.
  if (param.automatic != 0) {
    param.maxRPM = 5230.0f;
    set_ratio(0, -2.46f);
    set_ratio(2, 2.46f);
    set_ratio(3, 2.44f);
    if (VehicleContext::Current().subject_type == 1) {
      param.maxRPM = 2800.0f;
      set_ratio(0, -6.46f);
      set_ratio(2, 6.46f);
      set_ratio(3, 5.44f);
    }
  }
}

// suffix completes three section names: frontAxle reads suspensions-frontAxle, brakes-frontAxle
// and tires-frontAxle. Entries are taken one by one, so a bad one doesn't stop the rest.
void Setup::ReadAxle(const SetupText& text, const std::string& suffix, driving::AxleParam& axle) {
  const std::string suspensions = "suspensions-" + suffix;
  Take(text.Float(suspensions, "suspensionTravel"), axle.suspensionTravel);
  Take(text.Float(suspensions, "suspensionRate"), axle.suspensionRate);
  Take(text.Float(suspensions, "bumpRate"), axle.bumpRate);
  Take(text.Float(suspensions, "reboundRate"), axle.reboundRate);
  Take(text.Float(suspensions, "fastBumpFactor"), axle.fastBumpFactor);
  Take(text.Float(suspensions, "fastReboundFactor"), axle.fastReboundFactor);
  Take(text.Float(suspensions, "camber"), axle.camber);
  Take(text.Float(suspensions, "antiRollBarRate"), axle.antiRollBarRate);
  Take(text.Float(suspensions, "maxSteeringAngle"), axle.maxSteeringAngle);

  const std::string brakes = "brakes-" + suffix;
  Take(text.Float(brakes, "brakeFrictionTorque"), axle.brakeFrictionTorque);
  Take(text.Float(brakes, "handbrakeFrictionTorque"), axle.handbrakeFrictionTorque);

  const std::string tires = "tires-" + suffix;
  if (const std::string raw = text.Value(tires, "tireType"); !raw.empty()) {
    const std::string type = Lower(raw);
    const auto found = std::find(kTireTypes.begin(), kTireTypes.end(), type);
    if (found != kTireTypes.end()) {
      axle.tireType = static_cast<std::int32_t>(found - kTireTypes.begin());
    } else {
      engine::Log::Warning("Car: tire type \"" + type + "\" in setup file \"" + currentFilePath +
                           "\" doesn't exist");
    }
  }
  Take(text.Float(tires, "forwardGripFactor"), axle.forwardGripFactor);
  Take(text.Float(tires, "sidewaysGripFactor"), axle.sidewaysGripFactor);
  Take(text.Float(tires, "tiresPressure"), axle.tiresPressure);
  Take(text.Float(tires, "optimalTiresPressure"), axle.optimalTiresPressure);
}

void Setup::ReadAxles(const SetupText& text) {
  Drivetrain& bridge = *drivetrain;
  ReadAxle(text, "frontAxle", bridge.vehicle_axles.frontAxle.axleParam);
  ReadAxle(text, "rearAxle", bridge.vehicle_axles.rearAxle.axleParam);
  // Extra axles are numbered from 1 in list order. ReadWheels counts the same way, so both address
  // the same axle.
  int n = 1;
  for (Axle& axle : bridge.vehicle_axles.otherAxles) {
    if (n > kMaxOtherAxles) break;
    ReadAxle(text, "otherAxle" + std::to_string(n++), axle.axleParam);
  }
  Take(text.Float("brakes", "frontRearBrakeBalance"), bridge.engine_param.frontRearBrakeBalance);
  Take(text.Float("brakes", "frontRearHandBrakeBalance"), bridge.engine_param.frontRearHandBrakeBalance);
}

void Setup::ReadWheels(const SetupText& text) {
  const auto read_wheel = [&text](const std::string& section, Wheel* wheel) {
    if (wheel == nullptr) return;
    driving::WheelParam& param = wheel->wheel_param;
    Take(text.Float(section, "mass"), param.mass);
    Take(text.Float(section, "radius"), param.radius);
    Take(text.Float(section, "rimRadius"), param.rimRadius);
    Take(text.Float(section, "width"), param.width);
  };
  VehicleAxles& axles = drivetrain->vehicle_axles;
  read_wheel("wheels-frontAxle-left", axles.frontAxle.leftWheel.Get());
  read_wheel("wheels-frontAxle-right", axles.frontAxle.rightWheel.Get());
  read_wheel("wheels-rearAxle-left", axles.rearAxle.leftWheel.Get());
  read_wheel("wheels-rearAxle-right", axles.rearAxle.rightWheel.Get());
  int n = 1;
  for (Axle& axle : axles.otherAxles) {
    if (n > kMaxOtherAxles) break;
    const std::string base = "wheels-otherAxle" + std::to_string(n++);
    read_wheel(base + "-left", axle.leftWheel.Get());
    read_wheel(base + "-right", axle.rightWheel.Get());
  }
}

void Setup::ReadWings(const SetupText& text) {
  int n = 1;
  for (const auto& each : wings) {
    // The number advances before the null test, so an empty slot still uses up its number: with
    // the second wing gone, the third still reads wing3.
    const std::string section = "wing" + std::to_string(n++);
    Wing* wing = each.Get();
    if (wing == nullptr) continue;
    Take(text.Float(section, "dragCoefficient"), wing->dragCoefficient);
    Take(text.Int(section, "angleOfAttack"), wing->angleOfAttack);
    Take(text.Float(section, "area"), wing->area);
  }
}

void Setup::ReadControllerType(const SetupText& text) {
  const std::string type = Lower(text.Value("controllerType", "controller"));
  const bool ai = IsAICar();
  // An AI car whose file says axis gets the transmit controller instead. With external it keeps
  // the controller it has, and an unknown type changes nothing.
  if (type == "axis") drivetrain->SetController(ai ? Controller::transmit : Controller::axis, false);
  if (type == "external" && !ai) drivetrain->SetController(Controller::transmit, false);
}

void Setup::ReadHolder(const SetupText& text, const std::string& section, CarController& holder,
                       bool player) {
  if (auto smooth = text.Bool(section, "smoothInput")) holder.smoothInput = *smooth;
  Take(text.Float(section, "throttleTime"), holder.throttleTime);
  Take(text.Float(section, "throttleReleaseTime"), holder.throttleReleaseTime);
  Take(text.Float(section, "maxThrottleInReverse"), holder.maxThrottleInReverse);
  Take(text.Float(section, "brakesTime"), holder.brakesTime);
  Take(text.Float(section, "brakesReleaseTime"), holder.brakesReleaseTime);
  Take(text.Float(section, "steerTime"), holder.steerTime);
  Take(text.Float(section, "steerReleaseTime"), holder.steerReleaseTime);
  Take(text.Float(section, "veloSteerTime"), holder.veloSteerTime);
  Take(text.Float(section, "veloSteerReleaseTime"), holder.veloSteerReleaseTime);
  Take(text.Float(section, "steerCorrectionFactor"), holder.steerCorrectionFactor);
  if (auto assist = text.Bool(section, "steerAssistance")) holder.steerAssistance = *assist;
  Take(text.Float(section, "SteerAssistanceMinVelocity"), holder.SteerAssistanceMinVelocity);

  clutchPoint = initClutchPoint;
  // A non-player holder uses the default bite point and leaves initClutchPoint alone. For the
  // player a missing or unreadable ClutchPoint resets both to 0.675, without a warning because
  // ParseFloat is called directly; 1.4 is limited to 1.
  if (!player) {
    clutchPoint = kDefaultClutchPoint;
  } else if (auto point = SetupText::ParseFloat(text.Value(section, "ClutchPoint"))) {
    // A bite point is a share of the pedal travel.
    initClutchPoint = engine::Mathf::Clamp01(*point);
    clutchPoint = initClutchPoint;
  } else {
    initClutchPoint = kDefaultClutchPoint;
    clutchPoint = kDefaultClutchPoint;
  }
  drivetrain->engine_inout.clutchPoint = clutchPoint;

  if (auto count = text.Int(section, "ClutchCurveValueNumber")) {
    const int keys = *count;
    // The curve is replaced as a whole or not at all. The count must lie from 2 to kMaxKeys;
    // anything lower is passed over without a warning.
    if (keys > ClutchCurve::kMaxKeys) {
      engine::Log::Warning("Car setup: \"ClutchCurveValueNumber\" = " + std::to_string(keys) +
                           " in setup file \"" + currentFilePath + "\" exceeds " +
                           std::to_string(ClutchCurve::kMaxKeys) + "; the clutch curve is kept");
    } else if (keys > 1) {
      std::vector<engine::CurveKey> curve;
      curve.reserve(static_cast<std::size_t>(keys));
      for (int j = 0; j < keys; ++j) {
        const std::string index = std::to_string(j);
        auto time = text.Float(section, "ClutchCurve-time-" + index);
        auto key_value = text.Float(section, "ClutchCurve-value-" + index);
        auto in_tangent = text.Float(section, "ClutchCurve-itan-" + index);
        auto out_tangent = text.Float(section, "ClutchCurve-otan-" + index);
        // One unreadable number ends the loop early and the size check then rejects the curve:
        // with four keys declared and the third unreadable, curve holds two entries and the holder
        // keeps its old one.
        if (!time || !key_value || !in_tangent || !out_tangent) break;
        curve.push_back({*time, *key_value, *in_tangent, *out_tangent});
      }
      if (curve.size() == static_cast<std::size_t>(keys)) holder.clutchCurve.SetKeys(std::move(curve));
    }
  }
  // On a player car the transmit holder gets a copy, so both hold the same curve. On an AI car fed
  // is the holder itself and there is nothing to copy.
  if (CarControllerTransmit* fed = transmitController.Get(); fed != nullptr && fed != &holder) {
    fed->clutchCurve = holder.clutchCurve;
  }
}

void Setup::ReadSurfaces(const SetupText& text) {
  for (MyPhysicMaterial& entry : drivetrain->physicMaterials) {
    const auto index = static_cast<std::size_t>(entry.surfaceType);
    // A negative surface type becomes a huge unsigned number, so this one test covers both ends of
    // the range. Entries outside the table keep their values.
    if (index >= kSurfaceNames.size()) continue;
    const std::string section = std::string("physicMaterials-") + kSurfaceNames[index];
    Take(text.Float(section, "grip"), entry.grip);
    Take(text.Float(section, "rollingFriction"), entry.rollingFriction);
    Take(text.Float(section, "staticFriction"), entry.staticFriction);
    Take(text.Bool(section, "isSkidSmoke"), entry.isSkidSmoke);
    Take(text.Bool(section, "isSkidMark"), entry.isSkidMark);
  }
}

// ---- mirrors --------------------------------------------------------------------------

void Setup::ReadMirror(const SetupText& text, bool isLeft) {
  std::string section = isLeft ? "left-mirror" : "right-mirror";
  // In that scene the -s3 section is read in place of the plain one if the text has it:
  // left-mirror becomes left-mirror-s3.
  if (VehicleContext::Current().subject3_scene && text.Contains("[" + section + "-s3]")) section += "-s3";
  MirrorData& data = isLeft ? leftMirrorData : rightMirrorData;
  const MirrorData& defaults = isLeft ? initLeftData : initRightData;
  Take(text.Float(section, "Fov"), data.fov);
  // Align goes back to the default when no readable value is found, whereas the other three keep
  // their present value.
  data.align = text.Float(section, "Align").value_or(defaults.align);
  Take(text.Vector(section, "Position"), data.position);
  Take(text.Vector(section, "Rotation"), data.rotation);
}

void Setup::UpdateMirror(bool isLeft) {
  engine::Transform* mirror = (isLeft ? leftMirror : rightMirror).Get();
  if (mirror == nullptr) return;
  const MirrorData& current = isLeft ? leftMirrorData : rightMirrorData;
  const MirrorData& defaults = isLeft ? initLeftData : initRightData;
  if (auto* camera = mirror->Owner().GetComponent<engine::Camera>()) camera->SetFieldOfView(current.fov);
  const engine::Transform* parent = mirror->Parent();
  // The position starts from the default in the parent's space, not from where the mirror is now,
  // so offsets from earlier calls are not added up.
  const engine::Vector3 base =
      parent != nullptr ? parent->TransformPoint(defaults.position) : defaults.position;
  // The offset runs along the mirror's own axes, with x counted against Right. Those axes are the
  // ones it has on entry, because the new rotation is set further down.
  mirror->SetPosition(base - mirror->Right() * current.position.x + mirror->Up() * current.position.y +
                      mirror->Forward() * current.position.z);
  if (auto link = ComponentLink<MirrorAlignTarget>::FindOn(mirror->Owner()))
    link->SetAlignAngle(current.align);
  // The file's angles turn the mirror away from its default, with x and y negated: (5, 10, 2)
  // becomes Euler(-5, -10, 2). Zero angles give the default rotation.
  mirror->SetLocalRotation(
      engine::Quaternion::Euler(defaults.rotation) *
      engine::Quaternion::Euler(-current.rotation.x, -current.rotation.y, current.rotation.z));
}
