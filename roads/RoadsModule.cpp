/*
 * Joins the road library to the content loader and the mesh baker by filling static callback
 * slots. Registration makes the road records known at once, while setting up, loading, baking and
 * teardown wait until a slot is called. The callbacks capture nothing, so they depend on no object
 * that must be kept alive.
 */
#include "roads/RoadsModule.h"

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "roads/baking/PavioMeshBaker.h"
#include "roads/model/EditorState.h"
#include "roads/model/PavioCommand.h"
#include "roads/model/PavioConfig.h"
#include "roads/model/PavioContext.h"
#include "roads/model/PavioSaveLoad.h"
#include "roads/model/PavioSystem.h"
#include "roads/model/RoadMaterials.h"
#include "roads/model/TerrainRegistry.h"
#include "roads/native/PavioLibrary.h"
#include "roads/records/RoadRecords.h"
#include "scene/ModManager.h"

void RoadsModule::Register() {
  RoadRecords::Register();
  ModManager::road_hooks.setup = [](ModManager& loader) {
    PavioSystem::Setup(RoadMaterials::FromList(loader.road_materials));
    // Bound with the library's start, unless a baker was bound beforehand.
    if (!PavioMeshBaker::IsBound()) PavioMeshBaker::BindNativeLibrary(PavioLibrary::Invoker());
  };
  ModManager::road_hooks.load = [](ModManager& loader) {
    (void)loader;
    PavioSaveLoad::RunLoadRoads();
  };
  PavioSystem::bake_all_of_type = [](RouteType type, int flags) {
    PavioMeshBaker::BakeAllOfType(type, flags);
  };
  PavioSystem::bake_select_route = [](PavioRoute& route, int flags) {
    PavioMeshBaker::BakeSelectRoute(&route, flags);
  };
  ModManager::road_hooks.teardown = [] {
    // After a player's load only the objects and baked meshes are left, under the same name.
    if (PavioSystem* root = PavioSystem::Instance()) {
      // Destroys the owning object, not just the component. If neither the instance nor the named
      // object exists, teardown does nothing.
      engine::Object::Destroy(&root->Owner());
    } else if (engine::SceneObject* left = engine::SceneObject::Find("RoadSystem")) {
      engine::Object::Destroy(left);
    }
  };
}

void RoadsModule::ResetForTests() {
  // Clears setup, load and teardown together; they stay empty until Register runs again.
  ModManager::road_hooks = {};
  PavioSystem::ResetStatics();
  PavioMeshBaker::ResetStatics();
  PavioConfig::Reset();
  PavioContext::ClearColorMaterials();
  EditorState::Reset();
  PavioCommand::Reset();
  TerrainRegistry::cache_table.clear();
}
