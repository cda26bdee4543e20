#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Descrs;

namespace engine {
class CloneMap;
class Text;
}  // namespace engine

/// A view of a configuration entry's description texts. The configuration stores line
/// breaks in these texts as the two characters backslash and n. Main thread only.
class SubjectTextInfo : public engine::Behaviour {
 public:
  SubjectTextInfo() = default;
  SubjectTextInfo(const SubjectTextInfo& other) = default;

  engine::Ref<engine::Text> subjectContent0;
  engine::Ref<engine::Text> subjectContent1;
  engine::Ref<engine::Text> subjectContent2;
  engine::Ref<engine::Text> subjectContent3;

  /// to, co, tt and ct into the four texts; backslash-n in co and ct becomes a line break,
  /// any other backslash in ct a blank. na is not shown.
  void Show(const Descrs& sd);
  /// Empties the four texts.
  void EliminateText();

  /// text with every backslash-n replaced by a line break.
  [[nodiscard]] static std::string LineBreaks(std::string text);

  void RemapReferences(const engine::CloneMap& map) override;
};
