#include "screens/PasswordText.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

void PasswordText::Start() {
  text = Owner().GetComponent<engine::Text>();
  if (engine::Text* label = text.Get()) font_size = static_cast<float>(label->FontSize());
}

void PasswordText::ModifyMesh(std::vector<engine::Vector3>& positions) const {
  if (!IsActiveAndEnabled()) return;
  const float drop = kDrop * font_size;
  for (engine::Vector3& position : positions) position.y -= drop;
}

void PasswordText::RemapReferences(const engine::CloneMap& map) {
  map.Remap(text);
}
