#include "roads/RoadsModule.h"

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioContext.h"
#include "roads/model/PavioSaveLoad.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/RoadMaterials.h"
#include "roads/model/TerrainRegistry.h"
#include "roads/records/RoadRecords.h"
#include "scene/ModManager.h"

void RoadsModule::Register() {
  RoadRecords::Register();
  ModManager::road_hooks.setup = [](ModManager& loader) {
    PavioSystem::Setup(RoadMaterials::FromList(loader.road_materials));
  };
  ModManager::road_hooks.load = [](ModManager& loader) {
    (void)loader;
    PavioSaveLoad::RunLoadRoads();
  };
  ModManager::road_hooks.teardown = [] {
    if (PavioSystem* root = PavioSystem::Instance()) engine::Object::Destroy(&root->Owner());
  };
}

void RoadsModule::ResetForTests() {
  ModManager::road_hooks = {};
  PavioSystem::ResetStatics();
  PavioConfig::Reset();
  PavioContext::ClearColorMaterials();
  EditorState::Reset();
  PavioCommand::Reset();
  TerrainRegistry::cache_table.clear();
}
