#pragma once

#include <string>

/// Absolute paths of the application's folders under the persistent data folder, computed
/// once by CheckEstablish(), which also creates the missing folders. Owned by the data hub.
class PathIndicates {
 public:
  /// The downloaded school package, unpacked.
  std::string PkgN;
  /// Created, never used.
  std::string PkgO;
  /// The built-in package, unpacked at the first start.
  std::string PkgL;
  /// Created, never used.
  std::string Ass;
  /// The preference file.
  std::string Pref;
  /// Cached pictures.
  std::string Img;
  /// Downloaded lesson videos.
  std::string Vid;
  /// Pictures of the loading screen.
  std::string ImgAD;
  /// The school's cover picture.
  std::string ImgCover;

  /// Computes the nine paths (persistent data folder + "/" + folder name) and creates the
  /// folders that do not exist.
  void CheckEstablish();
};
