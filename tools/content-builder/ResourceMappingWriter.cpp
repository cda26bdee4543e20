/*
 * Builds the text resource map from its JSON source in one pass: a [NamesTable] section, an empty
 * [Repairing] section and a [Depending] section. Faulty entries are reported with Fail while the
 * walk goes on, so one run can report several. Finish decides at the end whether the collected
 * text is handed out.
 */
#include "tools/content-builder/ResourceMappingWriter.h"

#include <optional>
#include <vector>

#include "tools/content-builder/SourceObject.h"

namespace {

bool Plain(const std::string& text) {
  // Inner spaces pass: "a b" is plain, while " a" and "a=>b" are not.
  return !text.empty() && text.find_first_of(",#\r\n%[]") == std::string::npos &&
         text.find("=>") == std::string::npos && text.front() != ' ' && text.back() != ' ';
}

}  // namespace

std::optional<std::string> ResourceMappingWriter::Text(const std::filesystem::path& source_file) {
  SourceObject source = SourceObject::Load(source_file);
  std::string text =
      "# Our school's resource map: asset names and the bundles that hold them.\n[NamesTable]\n";
  for (SourceObject name : source.Objects("names")) {
    const std::string asset = name.String("asset");
    const std::string what = name.String("name");
    // A "-" is refused in the asset only, because " - " parts it from the name after it.
    if (!Plain(asset) || !Plain(what) || asset.find('-') != std::string::npos)
      name.Fail("asset or name is not plain");
    text += asset + " - " + what + "\n";
  }
  text += "[Repairing]\n[Depending]\n";
  for (SourceObject line : source.Objects("depending")) {
    const std::string bundle = line.String("bundle");
    if (!Plain(bundle)) line.Fail("bundle name is not plain");
    const std::vector<std::string> items = line.Strings("items");
    if (items.empty()) line.Fail("a bundle line needs items");
    std::string joined;
    for (const std::string& item : items) {
      if (!Plain(item)) line.Fail("item \"" + item + "\" is not plain");
      joined += (joined.empty() ? "" : ",") + item;
    }
    text += bundle + " => " + joined + "\n";
  }
  if (!source.Finish()) return std::nullopt;
  return text;
}
