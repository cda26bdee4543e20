/*
 * Fills nine path members through ResourceTools, which also creates the folders that are missing.
 */
#include "app/services/PathIndicates.h"

#include "app/services/ResourceTools.h"
#include "platform/base/Folders.h"

void PathIndicates::CheckEstablish() {
  const std::string root = engine::Folders::PersistentData().string();
  // The member is set even when the folder cannot be created, since IsCheckEstablish assigns it
  // first.
  const auto establish = [&root](const char* folder, std::string& out) {
    ResourceTools::Instance().IsCheckEstablish(root + "/" + folder, out);
  };
  establish("PKG_N", PkgN);
  establish("PKG_O", PkgO);
  establish("PKG_L", PkgL);
  establish("ASS", Ass);
  establish("PREF", Pref);
  establish("IMG", Img);
  establish("VID", Vid);
  establish("IMG_AD", ImgAD);
  establish("IMG_CO", ImgCover);
}
