/*
 * Writes a configuration entry's description to four labels, turning stored escapes into line
 * breaks; a field without a label is skipped.
 */
#include "screens/SubjectTextInfo.h"

#include <algorithm>

#include "app/services/Descrs.h"
#include "platform/core/CloneMap.h"
#include "platform/ui/Text.h"

namespace {

void SetText(const engine::Ref<engine::Text>& field, std::string value) {
  if (engine::Text* label = field.Get()) label->SetText(std::move(value));
}

}  // namespace

std::string SubjectTextInfo::LineBreaks(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bounds check keeps a lone backslash at the very end as it is.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

void SubjectTextInfo::Show(const Descrs& sd) {
  std::string last = LineBreaks(sd.ct);
  // Must follow LineBreaks: blanking first would leave the n of each pair as a letter. The stored
  // text a\nb\c ends up as a, a line break, then "b c".
  std::replace(last.begin(), last.end(), '\\', ' ');
  SetText(subjectContent0, sd.to);
  SetText(subjectContent1, LineBreaks(sd.co));
  SetText(subjectContent2, sd.tt);
  SetText(subjectContent3, std::move(last));
}

void SubjectTextInfo::EliminateText() {
  for (const engine::Ref<engine::Text>* field :
       {&subjectContent0, &subjectContent1, &subjectContent2, &subjectContent3}) {
    SetText(*field, "");
  }
}

void SubjectTextInfo::RemapReferences(const engine::CloneMap& map) {
  map.Remap(subjectContent0);
  map.Remap(subjectContent1);
  map.Remap(subjectContent2);
  map.Remap(subjectContent3);
}
