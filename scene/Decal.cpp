/*
 * Disables the component from inside its own enable callback while RuntimeApplication::IsPlaying
 * is set.
 */
#include "scene/Decal.h"

#include "persistence/context/RuntimeApplication.h"

void Decal::OnEnable() {
  if (RuntimeApplication::IsPlaying) SetEnabled(false);
}
