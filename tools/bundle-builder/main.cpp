// bundle-builder: makes an asset bundle from a readable source folder, or checks one.
//   bundle-builder SOURCE_FOLDER OUTPUT_FILE
//   bundle-builder --check BUNDLE_FILE
// The format is described in platform/bundle/README.md. Exit status 0 on success, 1 when the
// folder or bundle is refused (the reasons go to standard error), 2 for a usage error.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/bundle/AssetBundle.h"
#include "platform/bundle/BundleAssetTypes.h"
#include "platform/bundle/BundleWriter.h"
#include "platform/core/World.h"

namespace {

int Usage() {
  std::cerr << "usage: bundle-builder SOURCE_FOLDER OUTPUT_FILE\n"
               "       bundle-builder --check BUNDLE_FILE\n";
  return 2;
}

int Check(const std::filesystem::path& file) {
  engine::World world;
  const auto bundle = engine::AssetBundle::LoadFromFile(file);
  if (!bundle) return 1;
  bool ok = true;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    const std::string type = bundle->AssetType(name);
    if (!engine::BundleAssetTypes::IsBuiltIn(type) && !engine::BundleAssetTypes::Find(type)) {
      // Another module's kind; that module checks it when the bundle is used.
      std::cerr << "bundle-builder: asset '" << name << "': the type '" << type
                << "' is not known to this tool\n";
      continue;
    }
    ok = bundle->LoadByManifestType(name) && ok;
  }
  std::cerr << file.string() << ": " << bundle->GetAllAssetNames().size() << " assets, "
            << (ok ? "all readable" : "some unreadable (see above)") << "\n";
  bundle->Unload(true);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Usage();
  const std::string_view first = argv[1];
  if (first == "--check") return Check(argv[2]);
  if (!first.empty() && first.front() == '-') return Usage();

  const engine::BundleWriter::Result result = engine::BundleWriter::Build(argv[1], argv[2]);
  for (const std::string& message : result.messages) std::cerr << "bundle-builder: " << message << "\n";
  if (!result.ok) {
    std::cerr << "bundle-builder: " << argv[1] << " was not packed\n";
    return 1;
  }
  std::cerr << "bundle-builder: wrote " << argv[2] << "\n";
  return 0;
}
