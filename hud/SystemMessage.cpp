/*
 * Closes the message box by deactivating its object, without destroying it.
 */
#include "hud/SystemMessage.h"

#include "platform/core/SceneObject.h"

void SystemMessage::OffObj() {
  Owner().SetActive(false);
}
