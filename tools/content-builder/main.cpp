// The content builder: our school's data files from their readable sources, and the
// package archive made of them.
//   content-builder build <sources> <out>   content/school -> <out>/package, <out>/speeches.tsv,
//                                           <out>/clip_texts.tsv,
//                                           <out>/StreamingAssets/ResourceMapping.txt
//   content-builder pack <archive> <summary> <folder>[=<prefix>]...
//   content-builder rename-school <subjects.bs> <out.bs> <name>   the configuration under
//                                           another school's name (a bound school's package)
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/services/DecompressZIP.h"
#include "app/services/ResourceTools.h"
#include "app/services/SubjectConfigData.h"
#include "platform/base/Log.h"
#include "tools/content-builder/DataFileWriter.h"
#include "tools/content-builder/OutputFile.h"
#include "tools/content-builder/PackageArchive.h"
#include "tools/content-builder/PackageSpeeches.h"
#include "tools/content-builder/ResourceMappingWriter.h"
#include "tools/content-builder/SchoolConfigWriter.h"
#include "tools/content-builder/Subject2Writer.h"
#if __has_include("tools/content-builder/Subject3Route.h")
#include "tools/content-builder/Subject3Route.h"
#define DF_CONTENT_SUBJECT3 1
#endif
#if __has_include("tools/content-builder/LightExamConfig.h")
#include "tools/content-builder/LightExamConfig.h"
#define DF_CONTENT_LIGHT 1
#endif

namespace fs = std::filesystem;

namespace {

int Build(const fs::path& sources, const fs::path& out) {
  const fs::path package = out / "package";
  std::error_code error;
  // Written whole every time, so a file renamed in the sources leaves no stale copy behind.
  fs::remove_all(package, error);
  PackageSpeeches speeches;
  bool ok = Subject2Writer::Write(sources, package, speeches);
#ifdef DF_CONTENT_SUBJECT3
  ok = ok && Subject3Route::Write(sources / "subject3" / "route.json", package / "subject3" / "scene.txt",
                                  package / "subject3" / "teaching.txt", speeches);
#endif
#ifdef DF_CONTENT_LIGHT
  ok = ok && LightExamConfig::Write(sources / "subject3" / "light.json", package / "subject3" / "light.txt",
                                    speeches);
#endif
  ok = ok && SchoolConfigWriter::Write(sources, package, speeches);
  ok = ok && speeches.WriteList(out / "speeches.tsv");
  ok = ok && speeches.WriteClipTexts(out / "clip_texts.tsv");
  const std::optional<std::string> mapping = ResourceMappingWriter::Text(sources / "resource_mapping.json");
  ok = ok && mapping && OutputFile::WriteIfChanged(out / "StreamingAssets" / "ResourceMapping.txt", *mapping);
  if (!ok) {
    std::cerr << "content-builder: the school was not built (see the lines above)\n";
    return 1;
  }
  std::cout << "content-builder: " << speeches.All().size() << " speeches, package in " << package.string()
            << "\n";
  return 0;
}

int Pack(const fs::path& archive, const fs::path& summary, const std::vector<std::string>& arguments) {
  std::vector<PackageArchive::Folder> folders;
  for (const std::string& argument : arguments) {
    const std::size_t equals = argument.find('=');
    if (equals == std::string::npos) {
      folders.push_back({argument, ""});
    } else {
      folders.push_back({argument.substr(0, equals), argument.substr(equals + 1)});
    }
  }
  if (!PackageArchive::Write(archive, summary, folders, DecompressZIP::PackagePassword())) {
    std::cerr << "content-builder: " << archive.string() << " was not written\n";
    return 1;
  }
  return 0;
}

/// Our configuration named after another school: a package the application takes for a
/// bound school's (its files then come from the download folder, its own cards are offered).
int RenameSchool(const fs::path& from, const fs::path& to, const std::string& name) {
  DataResult<std::shared_ptr<SubjectConfigData>> read =
      ResourceTools::ReadSerializeData<SubjectConfigData>(from.string());
  if (!read.HasValue() || !read.Get() || name.empty()) {
    std::cerr << "content-builder: " << from.string() << " does not read (or no name given)\n";
    return 1;
  }
  std::shared_ptr<SubjectConfigData> config = std::move(read).Take();
  config->drivingSchool = name;
  std::error_code error;
  fs::create_directories(to.parent_path(), error);
  return DataFileWriter::Write<SubjectConfigData>(to, config) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "build") return Build(args[1], args[2]);
  if (args.size() >= 4 && args[0] == "pack") return Pack(args[1], args[2], {args.begin() + 3, args.end()});
  if (args.size() == 4 && args[0] == "rename-school") return RenameSchool(args[1], args[2], args[3]);
  std::cerr << "usage: content-builder build <sources> <out>\n"
               "       content-builder pack <archive> <summary> <folder>[=<prefix>]...\n"
               "       content-builder rename-school <subjects.bs> <out.bs> <name>\n";
  return 2;
}
