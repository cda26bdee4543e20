/*
 * Fills one row with a name and shows either its correct mark or its error mark, skipping
 * whichever parts are not set.
 */
#include "hud/Element.h"

#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void Element::RemapReferences(const engine::CloneMap& map) {
  map.Remap(elName);
  map.Remap(correct);
  map.Remap(error);
}

void Element::Show(const std::string& name, bool isCorr) {
  if (elName) elName->SetText(name);
  if (correct) correct->Owner().SetActive(isCorr);
  if (error) error->Owner().SetActive(!isCorr);
}
