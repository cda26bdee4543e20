#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/framework/SingletonMono.h"
#include "persistence/scene/RuntimeSaveLoad.h"
#include "persistence/serialization/BinarySerializer.h"
#include "platform/core/Routine.h"

/// The local-files service: folders on demand, the subject configuration file of a package
/// folder, emptying folders, and reading and writing records in the data-file envelope. It
/// lives on its own scene object (not kept across scene loads), which hosts its routines.
/// Main thread only.
class ResourceTools : public ManagerTools::SingletonMono<ResourceTools> {
 public:
  using FolderList = std::vector<std::string>;

  /// Sets out to path and creates the folder (with its parents) when it does not exist; a
  /// folder that cannot be created is logged.
  void IsCheckEstablish(const std::string& path, std::string& out);

  /// Full path of the last file directly in folder (listing order) whose extension is
  /// exactly ".bs"; none when there is none or the folder cannot be listed.
  [[nodiscard]] static std::optional<std::string> IsDirectoryBsFile(const std::string& folder);

  /// Starts emptying the folders on this object's routine and returns at once; callback
  /// (may be empty) runs after the last folder. Without a list nothing happens at all.
  void ErasurePackageData(std::optional<FolderList> folders, std::function<void()> callback);
  /// The erasing routine: waits for the end of the frame, then empties each folder in order
  /// with 0.2 s of game time between folders, then calls callback.
  engine::Routine ErasurePackage(std::optional<FolderList> folders, std::function<void()> callback);

  /// Deletes everything inside folder and keeps the folder. Links are removed, never
  /// followed. False at the first failure (what was deleted stays deleted).
  static bool DeleteDir(const std::string& folder);

  /// Reads a record from a data file: none when the file does not exist; otherwise as the
  /// data-file reader gives it (value, none after a logged stream failure, or error).
  template <class T>
  [[nodiscard]] static DataResult<Held<T>> ReadSerializeData(const std::string& path) {
    return RuntimeSaveLoad::LoadDataFromFile<T>(path);
  }

  /// Writes a record as the whole content of save_path (Base64 of the object stream, no
  /// version header). The file is replaced atomically: a failed write logs one line and
  /// leaves the previous file as it was. When the record cannot be encoded nothing is written.
  template <class T>
  static void WriteSerializeData(const std::string& save_path, const Held<T>& record) {
    const std::optional<std::string> text = BinarySerializer::SerializeToString<T>(record);
    if (!text) return;
    static_cast<void>(WriteFileAtomically(save_path, *text));
  }

  /// Replaces the file's content with text through a temporary file in the same folder and
  /// a rename; on failure logs "Save File = <path> Failed。Error = <reason>", removes the
  /// temporary file and returns false.
  static bool WriteFileAtomically(const std::string& save_path, std::string_view text);

 protected:
  void Awaken() override {}
};
