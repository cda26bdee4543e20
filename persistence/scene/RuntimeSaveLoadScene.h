#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persistence/context/Multicast.h"
#include "persistence/scene/LoadedAsset.h"
#include "persistence/serialization/AnyObject.h"
#include "platform/core/Ref.h"

class RuntimeEntity;

/// The scene half of the save-load statics: loads a scene file into placed objects through
/// asset requests, links them to their parents and tells the scene's services through events
/// when the scene is complete; also serves the material requests of the road network.
///
/// One load: `SceneLoading` -> decoding (nested road text to `RoadLoading`, scene texts
/// registered) -> one asset request per object to build -> per answer `EntityLoaded` ->
/// parents linked -> `SceneLoaded`. With a handler that answers inside the request the whole
/// load completes inside `LoadSceneFromFile`. Answers that never come do not stall it: after
/// "persistence.asset_answer_timeout_s" seconds (real time, default 10) of frames the missing
/// objects are skipped and logged, and the load completes. Main thread only; handlers may run
/// re-entrantly inside the load.
class RuntimeSaveLoadScene {
 public:
  /// Answer to one request: (request tag, asset or none).
  using AnswerCallback = std::function<void(std::int32_t tag, const LoadedAsset& asset)>;
  /// An asset request: (asset key, request tag, answer). Every call must be answered exactly
  /// once, inside the call or later on the main thread.
  using RequestHandler = std::function<void(std::int32_t asset_key, std::int32_t tag, AnswerCallback answer)>;

  /// Global data (a `GlobalData`) of the scene being or last loaded; null before a load and
  /// after a failed one.
  static inline AnyObject scene_data;
  /// Road network of the scene being or last loaded, or null.
  static inline AnyObject roads_data;

  /// The asset request handlers; the scene's start-up service adds its own.
  static inline Multicast<void(std::int32_t, std::int32_t, AnswerCallback)> RequestAssetEvent;
  /// Raised when a load starts, and for a missing file.
  static inline Multicast<void()> SceneLoading;
  /// Raised when a load has finished, successfully or not.
  static inline Multicast<void()> SceneLoaded;
  using RoadLoadEvent = Multicast<AnyObject(const std::string&)>;
  /// Turns the nested road text of an old scene file into the road network record (the
  /// last handler's answer counts).
  static inline RoadLoadEvent RoadLoading;

  /// Built objects waiting to be linked to their parent, with the stored parent id, in order.
  static std::vector<std::pair<engine::Ref<RuntimeEntity>, std::int32_t>>& pending_parents();
  /// Material keys answered in the current material batch.
  static std::set<std::int32_t>& answered_materials();
  static inline int requested_material_count = 0;
  static inline std::function<void()> materials_finished;

  /// Loads the scene file at path. A missing file raises `SceneLoading` and `SceneLoaded`
  /// and gives false.
  static bool LoadSceneFromFile(const std::filesystem::path& path, bool include_selcar);
  /// Loads a scene from its whole text (version header allowed). False, with `SceneLoaded`
  /// raised, for a malformed header or a body the decoder rejects.
  static bool LoadSceneFromText(std::string_view text, bool include_selcar);
  /// Asks `request` for every material of `ids` (key = asset number + 10000) and runs
  /// `finish` once all were answered (at once for an empty set). Found materials are
  /// registered under their number with the loader flag. Without a request handler the
  /// batch finishes at once with nothing registered (logged).
  static void RequestMaterials(const std::set<std::int64_t>& ids, const RequestHandler& request,
                               std::function<void()> finish);
  /// Links the built objects to their parents and raises `SceneLoaded`.
  static void CompleteSceneLoad();
  /// The road network of an old scene file's nested road text, from the `RoadLoading`
  /// handler; null without one.
  [[nodiscard]] static AnyObject LoadRoadsFromText(const std::string& text);

  /// Whether a material batch waits for answers.
  [[nodiscard]] static bool MaterialsPending();
  /// Gives up on the current material batch (logged) and runs its finish callback.
  static void AbandonPendingMaterials(std::string_view reason);

 private:
  static void OnMaterialAnswer(std::uint32_t batch, std::int32_t key, const LoadedAsset& asset);
};
