/*
 * Sets up and runs the beginner lessons. Start maps the recorded error voices and then installs
 * lesson A, B or C according to the practice type; after that, each frame steps the installed
 * lesson. Installing moves this object to the lesson's start point, creates the cars as its
 * children and begins the lesson component found above that point. The move has to come first,
 * because the cars are placed in local coordinates. A restart takes the same path, but behind a
 * screen mask. Bundles, car template and voices are kept in GameContext, outside this object.
 */
#include "subject2/SubjectBasicsManager.h"

#include <nlohmann/json.hpp>
#include <string>

#include "app/framework/GameContext.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/StateController.h"
#include "hud/ActualCombatPanel.h"
#include "persistence/context/RuntimeContext.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "scene/GameManager.h"
#include "scene/ResetMsakS2.h"
#include "scene/SceneBundles.h"
#include "subject2/BasicsA.h"
#include "subject2/BasicsB.h"
#include "subject2/BasicsC.h"
#include "vehicle/CarCameras.h"
#include "vehicle/CarStateInfo.h"
#include "vehicle/Drivetrain.h"
#include "vehicle/InputMapping.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/Setup.h"
#include "vehicle/VehicleContext.h"
#include "vehicle/VehicleEnums.h"
#include "vehicle/controls/AICarControl.h"
#include "vehicle/controls/AIRaodTrigger.h"

namespace {

// Without a state controller the result is 1, which CreationCar treats as not automatic, since
// only 0 is.
std::uint8_t GearType() {
  const StateController* state = StateController::Instance();
  return state != nullptr ? state->CurrentStateGearType() : 1;
}

// The fallback '\0' matches no lesson, so StartLesson ends in its warning branch.
char PracticeType() {
  const StateController* state = StateController::Instance();
  return state != nullptr ? state->CurrentBasedOnPracticeType() : '\0';
}

// The check for an existing loader makes repeated calls harmless: the registration happens once,
// however often a lesson scene starts.
void EnsureClipLoader() {
  if (engine::Resources::HasLoader<engine::AudioClip>()) return;
  engine::Resources::RegisterLoader<engine::AudioClip>(
      {".wav", ".ogg"}, [](const engine::Resources::LoadContext& context) {
        return engine::AudioClip::Decode(context.bytes, context.name);
      });
}

}  // namespace

// A reference field added to this class needs its own line here, or this method leaves it as it
// was.
void SubjectBasicsManager::RemapReferences(const engine::CloneMap& map) {
  map.Remap(_myCar);
  map.Remap(_aiCar);
  map.Remap(myAICarControl);
  map.Remap(myCamera);
  map.Remap(basicsA);
  map.Remap(basicsB);
  map.Remap(basicsC);
  map.Remap(_basics);
}

void SubjectBasicsManager::Awake() {
  // The first manager keeps the slot; a second one does not replace it.
  if (!Instance) Instance = this;
  // A later scene of the process reuses the bundles; a session exit releases them.
  if (SceneBundles::IsLive(GameContext::global_ab) || SceneBundles::IsLive(GameContext::levels_ab)) return;
  // Reached only when neither bundle is live. An older entry under either name is replaced by the
  // handle just loaded, and a failed load records nothing.
  auto& loaded = RuntimeContext::loaded_abs();
  GameContext::global_ab = SceneBundles::Load(GameManager::kGlobalBundle);
  GameContext::levels_ab = SceneBundles::Load(GameManager::kLevelBundle);
  if (GameContext::global_ab)
    loaded.insert_or_assign(std::string(GameManager::kGlobalBundle), GameContext::global_ab);
  if (GameContext::levels_ab)
    loaded.insert_or_assign(std::string(GameManager::kLevelBundle), GameContext::levels_ab);
}

void SubjectBasicsManager::OnDestroy() {
  // The check keeps a manager that never held the slot from clearing another one's registration.
  if (Instance.Get() == this) Instance = nullptr;
}

void SubjectBasicsManager::Start() {
  // Comes first because the next call installs and begins the lesson at once, and its prompts may
  // need the clips.
  ReadSolidificationClip();
  ResumeBasicsTab(true);
}

void SubjectBasicsManager::Update() {
  // Empty until a lesson has been installed, and again when LessonAt finds no component; the frame
  // then does nothing.
  if (BasicsBase* lesson = _basics.Get()) lesson->RunStep();
}

void SubjectBasicsManager::ReadSolidificationClip() {
  const auto resource = engine::Resources::Load<engine::TextAsset>(GameManager::kErrorVoiceMap);
  if (resource == nullptr) return;
  // With exceptions switched off, malformed text gives a discarded value, which the next check
  // catches.
  const nlohmann::json map = nlohmann::json::parse(resource->Text(), nullptr, false);
  if (map.is_discarded() || !map.is_object()) {
    engine::Log::Warning(std::string(GameManager::kErrorVoiceMap) +
                         " is not a JSON object of texts; no recorded error voices");
    return;
  }
  EnsureClipLoader();
  // Each entry maps a spoken text to a file name: a value of "a1" looks up "ErrorVoice/a1" and
  // files the clip under the text. Values that are not strings and names without a file are
  // skipped silently.
  for (const auto& [text, value] : map.items()) {
    if (!value.is_string()) continue;
    // A text already present keeps its clip: the map is only emptied when a session is left.
    if (GameContext::teaching_audios.contains(text)) continue;
    // Decoded when first spoken: the load frame would otherwise decode every prompt at once.
    if (auto file = engine::Resources::Find<engine::AudioClip>("ErrorVoice/" + value.get<std::string>())) {
      GameContext::teaching_audios.emplace(text, engine::AudioClip::LoadFileWhenUsed(*file));
    }
  }
}

// ---- start and restart -------------------------------------------------------------------

void SubjectBasicsManager::ResumeBasicsTab(bool isMask) {
  // True installs straight away, inside this call. False goes through the mask and installs later.
  if (isMask) {
    StartLesson();
    return;
  }
  if (restart_pending_) {
    engine::Log::Info("beginner lesson: a restart is already under way");
    return;
  }
  // Stays set until reinstall runs, so further requests in the meantime are dropped instead of
  // installing the lesson twice.
  restart_pending_ = true;
  // The callback runs later, when this manager may already be destroyed. It therefore holds a
  // reference it can test instead of a bare this.
  const engine::Ref<SubjectBasicsManager> self(this);
  const auto reinstall = [self] {
    SubjectBasicsManager* manager = self.Get();
    if (manager == nullptr) return;
    // Cleared before the installation, so a restart requested while the lesson is being set up is
    // accepted.
    manager->restart_pending_ = false;
    manager->StartLesson();
  };
  ResetMsakS2* mask = UIPanelManager::Instance().ShowActivateAnnularViewUI<ResetMsakS2>();
  if (mask == nullptr) {
    // Without the mask the lesson still starts again, on the next frame rather than from
    // inside whatever asked for it.
    Invoke("ResumeBasicsTab", 0.0f, reinstall);
    return;
  }
  mask->StartEffect([] {}, reinstall, {});
}

void SubjectBasicsManager::StartLesson() {
  UIPanelManager::Instance().ShowActivateAnnularViewUI<ActualCombatPanel>();
  switch (PracticeType()) {
    case 'A':
      InstallBasicsA();
      break;
    case 'B':
      InstallBasicsB();
      break;
    case 'C':
      InstallBasicsC();
      break;
    default:
      engine::Log::Warning(std::string("beginner lesson: no lesson of practice type '") + PracticeType() +
                           "'");
      break;
  }
  // Comes after the switch, so these settings are applied on top of whatever the installation did
  // to the panel. It also runs when no lesson matched.
  if (ActualCombatPanel* panel = ActualCombatPanel::Instance.Get()) {
    panel->SetGearType(GearType());
    panel->ResetControl();
    panel->SetButton(false);
  }
}

// Moves the manager itself, not a car: the cars are its children and take their places relative to
// it. On false the caller stops before any existing car is destroyed.
bool SubjectBasicsManager::MoveTo(const engine::Ref<engine::Transform>& start) {
  const engine::Transform* point = start.Get();
  if (point == nullptr) {
    engine::Log::Error("beginner lesson: the lesson's start point is missing");
    return false;
  }
  GetTransform().SetPositionAndRotation(point->Position(), point->Rotation());
  return true;
}

// The lesson component sits on the parent of the start point. _basics is assigned even when
// nothing was found, so Update does not go on stepping the previous lesson. A null start ends in
// the same error.
template <class Lesson>
Lesson* SubjectBasicsManager::LessonAt(const engine::Ref<engine::Transform>& start) {
  const engine::Transform* parent = start ? start->Parent() : nullptr;
  Lesson* lesson = parent != nullptr ? parent->Owner().GetComponent<Lesson>() : nullptr;
  if (lesson == nullptr) engine::Log::Error("beginner lesson: no lesson component above the start point");
  _basics = lesson;
  return lesson;
}

// The car is installed before LifeBegan, so the lesson begins with its car in place. Lessons A, B
// and C follow the same order and ask for prompt panels 1, 2 and 3.
void SubjectBasicsManager::InstallBasicsA() {
  if (!MoveTo(basicsA)) return;
  InstallMyCar();
  if (BasicsA* lesson = LessonAt<BasicsA>(basicsA)) {
    lesson->GetPromptPanel(1);
    lesson->LifeBegan();
  }
}

void SubjectBasicsManager::InstallBasicsB() {
  if (!MoveTo(basicsB)) return;
  InstallMyCar();
  if (BasicsB* lesson = LessonAt<BasicsB>(basicsB)) {
    lesson->GetPromptPanel(2);
    lesson->LifeBegan();
  }
}

void SubjectBasicsManager::InstallBasicsC() {
  if (!MoveTo(basicsC)) return;
  InstallAICar();
  InstallMyCar();
  AICarControl* driver = myAICarControl.Get();
  // InstallConfig needs the transforms of both cars, so both are created before this point. If one
  // is absent, the lesson still begins, without a lead car being driven.
  if (driver != nullptr && _myCar && _aiCar) {
    driver->InstallConfig(&_myCar->GetTransform(), &_aiCar->GetTransform());
  } else {
    engine::Log::Warning("beginner lesson C: no lead-car driver or no lead car; the lesson runs alone");
  }
  if (BasicsC* lesson = LessonAt<BasicsC>(basicsC)) {
    lesson->GetPromptPanel(3);
    lesson->LifeBegan();
  }
}

// ---- cars --------------------------------------------------------------------------------

engine::SceneObject* SubjectBasicsManager::CreationCar() {
  const bool automatic = GearType() == 0;
  // The selection is cheap and follows a gearbox changed since the template was loaded.
  GameContext::SetSelectCar(kVehicle, automatic);
  // Read after SetSelectCar, so that the input mapping and the vehicle context follow the
  // selection just made.
  InputMapping::autoClutch = GameContext::Automatic;
  VehicleContext& vehicle = VehicleContext::Current();
  vehicle.vehicle_id = GameContext::VehicleID;
  vehicle.engine_cfg = GameContext::EngineCfg;
  // Skipped while a template is held: in lesson C the lead car loads it and the learner's car is
  // made from the same one.
  if (!GameContext::select_car) {
    const std::string& name = GameContext::VehicleID;
    if (!SceneBundles::IsLive(GameContext::selcar_ab)) GameContext::selcar_ab = SceneBundles::Load(name);
    if (GameContext::selcar_ab) {
      GameContext::select_car = SceneBundles::LoadTemplate(*GameContext::selcar_ab, name);
      RuntimeContext::loaded_abs().try_emplace(name, GameContext::selcar_ab);
    }
  }
  const engine::SceneObject* car_template = GameContext::select_car.Get();
  if (car_template == nullptr) {
    engine::Log::Error("beginner lesson: the car template " + GameContext::VehicleID +
                       " is not loaded; the lesson runs without a car");
    return nullptr;
  }
  engine::SceneObject& car = engine::SceneObject::Instantiate(*car_template, &GetTransform());
  // A template kept inactive (so that it takes no part in the scene) gives an active car.
  car.SetActive(true);
  return &car;
}

void SubjectBasicsManager::InstallMyCar() {
  // The reference is cleared along with the old car. If CreationCar then fails, _myCar stays null
  // and does not point at a car that is being destroyed.
  if (engine::SceneObject* old = _myCar.Get()) engine::Object::Destroy(old);
  _myCar = nullptr;
  engine::SceneObject* car = CreationCar();
  if (car == nullptr) return;
  _myCar = car;
  // Zero in local coordinates is the lesson's start point, where MoveTo has put the parent.
  car->GetTransform().SetLocalPositionAndRotation(engine::Vector3::kZero, engine::Quaternion::kIdentity);
  car->SetName(std::string(kLearnerCarName));
  // The facade is given the new car here, before StateCarUNLock is called on it below; the other
  // order would act on the previous car.
  CarStateInfo* facade = CarStateInfo::Instance.Get();
  if (facade != nullptr) facade->Init(car);
  if (engine::SceneObject* camera = myCamera.Get()) {
    if (CarCameras* cameras = camera->GetComponent<CarCameras>()) cameras->NotifyCarChanged(car);
  }
  if (facade != nullptr) facade->StateCarUNLock(false);
  // The learner's car starts with its engine off, unlike the lead car.
  if (Drivetrain* drivetrain = car->GetComponent<Drivetrain>()) drivetrain->SetupEngine(false);
}

void SubjectBasicsManager::InstallAICar() {
  if (engine::SceneObject* old = _aiCar.Get()) engine::Object::Destroy(old);
  _aiCar = nullptr;
  engine::SceneObject* car = CreationCar();
  if (car == nullptr) return;
  _aiCar = car;
  car->SetName(std::string(kLeadCarName));
  // Trigger regions ignore colliders named "human": the lead car never sets off the lesson.
  if (engine::Transform* colliders = car->GetTransform().Find("Collider")) {
    // Looks at direct children only, and only at the exact name "Object06"; other colliders keep
    // their names.
    for (engine::Transform* child : colliders->Children()) {
      if (child->Owner().Name() == "Object06") child->Owner().SetName("human");
    }
  }
  // The learner's car stands at local zero, so this offset along z puts the lead car in front of
  // it, facing the same way.
  car->GetTransform().SetLocalPositionAndRotation({0.0f, 0.0f, kLeadCarAhead}, engine::Quaternion::kIdentity);
  // Both cars come from the same template, so this one also carries the player's controller. It is
  // switched off before the code-driven control is added.
  if (PlayerCarController* player = car->GetComponent<PlayerCarController>()) player->SetEnabled(false);
  car->AddComponent<AICarControl>();
  car->AddComponent<AIRaodTrigger>();
  // Tagged as the code-driven car it is, its bridge wires it for code-fed input; not bound
  // to the car-state facade, it reads its parameter file here, and so set up it starts with
  // its engine powered.
  car->SetTag(kLeadCarTag);
  // Comes last, when the tag and the driving components are already in place for the set-up to
  // find.
  if (Setup* setup = car->GetComponent<Setup>()) setup->LoadSetup(false);
}
