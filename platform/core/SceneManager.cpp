/*
 * Switches a World between scenes built by registered functions. Requests end in Switch, which
 * destroys the old scene, runs the builder and calls the listeners. LoadScene gets there directly
 * or through a pending name; an asynchronous load is advanced by AdvanceLoads and handed over by
 * ActivatePending. Supersede runs before a new request is stored, so at most one is outstanding.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace engine {

SceneManager::SceneManager(World& world) : world_(world) {}

SceneManager& SceneManager::Current() {
  return World::Current().Scenes();
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::HasScene(std::string_view name) const {
  return builders_.find(name) != builders_.end();
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("LoadScene: no scene named '" + std::string(name) +
               "' is registered; register its builder with SceneManager::RegisterScene");
    return false;
  }
  Supersede();
  // A load asked for by a builder, hook or listener during a switch is queued too, so that Switch
  // does not nest.
  if (!world_.InFrame() && !switching_) {
    Switch(std::string(name));
    return true;
  }
  pending_scene_.assign(name);
  has_pending_ = true;
  return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("LoadSceneAsync: no scene named '" + std::string(name) +
               "' is registered; register its builder with SceneManager::RegisterScene");
    return nullptr;
  }
  Supersede();
  has_pending_ = false;
  async_ = std::make_shared<SceneLoadOperation>(std::string(name));
  return async_;
}

// Marks the dropped operation done so that a caller polling IsDone() stops waiting.
void SceneManager::Supersede() {
  if (async_) {
    Log::Warning("Scene load of '" + async_->SceneName() + "' superseded by a newer load");
    async_->superseded_ = true;
    async_->done_ = true;
    async_.reset();
  }
  has_pending_ = false;
}

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
  const int id = next_listener_id_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void SceneManager::AdvanceLoads() {
  if (!async_ || async_->done_) return;
  SceneLoadOperation& load = *async_;
  // The clamp keeps a held-back load at its last step. With 3 frames, progress goes 0.3, 0.6, 0.9.
  load.frames_loading_ = std::min(load.frames_loading_ + 1, async_load_frames_);
  load.progress_ = 0.9f * static_cast<float>(load.frames_loading_) / static_cast<float>(async_load_frames_);
  // Set exactly, so that rounding cannot keep ReadyToActivate()'s test against 0.9f from passing.
  if (load.frames_loading_ == async_load_frames_) load.progress_ = 0.9f;
}

void SceneManager::ActivatePending() {
  if (async_ && async_->ReadyToActivate()) {
    // Taken out of async_ first: a load requested during Switch would otherwise supersede the one
    // being activated.
    const std::shared_ptr<SceneLoadOperation> load = std::move(async_);
    async_.reset();
    Switch(load->SceneName());
    load->progress_ = 1.0f;
    load->done_ = true;
    return;
  }
  if (has_pending_) {
    has_pending_ = false;
    Switch(pending_scene_);
  }
}

void SceneManager::Switch(const std::string& name) {
  const auto found = builders_.find(name);
  if (found == builders_.end()) return;
  switching_ = true;
  world_.DestroyAllScene(true);
  active_scene_ = name;
  {
    // This scope must close before the listeners run, because its end triggers the new objects'
    // Awake and OnEnable.
    World::DeferActivation defer(world_);
    // A copy: the builder may register scenes (and so replace this very function).
    const Builder builder = found->second;
    if (builder) builder();
  }
  // Listeners may add or remove listeners; walk a copy.
  const auto listeners = listeners_;
  for (const auto& [id, listener] : listeners) {
    if (listener) listener(name);
  }
  switching_ = false;
}

}  // namespace engine
