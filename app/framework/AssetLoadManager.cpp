/*
 * Turns a folder and a name into a key, loads the resource through ResourcesManager and, for
 * LoadCard, makes a configured copy of the template. Pictures outside the resources take another
 * path: OuterTexture hands a FetchPicture routine to RoutineHost, which waits for the web request
 * and then calls one of the two callbacks. Resource loads answer within the call, while
 * OuterTexture answers only through its callbacks.
 */
#include "app/framework/AssetLoadManager.h"

#include <utility>

#include "app/framework/RoutineHost.h"
#include "platform/core/Routine.h"
#include "platform/core/Wait.h"
#include "platform/math/Vector3.h"
#include "platform/web/WebRequest.h"

namespace {

/// The last path segment of a URL or path, without query, fragment or extension.
std::string PictureName(std::string_view location) {
  // The query goes first because it may itself hold slashes or dots: IMG/cover.png?v=a/b.c becomes
  // IMG/cover.png, then cover.png, then cover.
  const std::size_t cut = location.find_first_of("?#");
  if (cut != std::string_view::npos) location = location.substr(0, cut);
  const std::size_t slash = location.find_last_of('/');
  if (slash != std::string_view::npos) location = location.substr(slash + 1);
  const std::size_t dot = location.rfind('.');
  // A leading dot is no extension, so .png stays whole instead of giving an empty name.
  if (dot != std::string_view::npos && dot > 0) location = location.substr(0, dot);
  return std::string(location);
}

// The parameters are taken by value so that the coroutine frame owns them; references to the
// caller's arguments could dangle once the routine suspends.
engine::Routine FetchPicture(std::string location, AssetLoadManager::TextureCallback on_success,
                             std::function<void()> on_failure) {
  auto picture = std::make_shared<engine::Texture2D>();
  // The handler shares ownership of the texture and returns whether it decoded, so a file that
  // arrives but is no picture also counts as failed.
  engine::WebRequest request = engine::WebRequest::GetTexture(
      location, [picture](std::span<const std::uint8_t> body) { return picture->LoadImage(body); });
  request.Send();
  co_await engine::Wait::Until([&request] { return request.IsDone(); });
  if (request.Succeeded()) {
    picture->SetName(PictureName(location));
    if (on_success) on_success(std::move(picture));
  } else if (on_failure) {
    on_failure();
  }
}

}  // namespace

std::string AssetLoadManager::ResourcesManager::Key(std::string_view name, std::string_view folder) {
  if (folder.empty()) return std::string(name);
  std::string key(folder);
  key += '/';
  key += name;
  return key;
}

engine::SceneObject* AssetLoadManager::LoadCard(std::string_view name, std::string_view folder,
                                                engine::Transform* parent, bool asynchronous) {
  const engine::Ref<engine::SceneObject> card = asynchronous
                                                    ? LoadAsyncAsset<engine::SceneObject>(name, folder)
                                                    : LoadAsset<engine::SceneObject>(name, folder);
  if (!card) return nullptr;
  // The template itself stays unchanged for later copies; name, active state and scale are set on
  // the copy alone.
  engine::SceneObject& copy = engine::SceneObject::Instantiate(*card, parent);
  copy.SetName(std::string(name));
  copy.SetActive(true);
  copy.GetTransform().SetLocalScale(engine::Vector3::kOne);
  return &copy;
}

std::shared_ptr<engine::Texture2D> AssetLoadManager::LoadTexture2D(std::string_view name,
                                                                   std::string_view folder,
                                                                   bool asynchronous) {
  return asynchronous ? LoadAsyncAsset<engine::Texture2D>(name, folder)
                      : LoadAsset<engine::Texture2D>(name, folder);
}

std::shared_ptr<engine::AudioClip> AssetLoadManager::LoadAudioClip(std::string_view name,
                                                                   std::string_view folder,
                                                                   bool asynchronous) {
  return asynchronous ? LoadAsyncAsset<engine::AudioClip>(name, folder)
                      : LoadAsset<engine::AudioClip>(name, folder);
}

void AssetLoadManager::OuterTexture(std::string location, TextureCallback on_success,
                                    std::function<void()> on_failure) {
  // Hosted by a scene object of this layer rather than the download service above it: the
  // routine outlives an inactive caller either way.
  static_cast<void>(RoutineHost::Instance().Run(
      FetchPicture(std::move(location), std::move(on_success), std::move(on_failure))));
}
