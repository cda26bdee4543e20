/*
 * Builds the scene's message outputs in code and registers each builder under a key made from its
 * component's full type name. A builder receives an empty root, makes it a stretched rect, adds
 * the component and wires up its widgets. Register has to run before a template is requested by
 * key.
 */
#include "scene/MessageTemplates.h"

#include "app/framework/TypeFullName.h"
#include "app/framework/UIPanelManager.h"
#include "hud/HudWidgets.h"
#include "platform/core/SceneObject.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/RemindManager.h"
#include "scene/ResetMsakS2.h"
#include "scene/RuntimeMessage.h"
#include "scene/TextAnimation.h"

using ManagerTools::TypeFullName;

std::string MessageTemplates::Key(const std::string& name) {
  return std::string(UIPanelManager::kTemplateFolder) + "/" + name;
}

void MessageTemplates::Register() {
  engine::Templates::Register(Key(TypeFullName<RuntimeMessage>()), BuildRuntimeMessage);
  engine::Templates::Register(Key(TypeFullName<RemindManager>()), BuildRemindManager);
  engine::Templates::Register(Key(TypeFullName<ResetMsakS2>()), BuildResetMask);
}

void MessageTemplates::BuildRuntimeMessage(engine::SceneObject& root) {
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  auto& line = root.AddComponent<RuntimeMessage>();
  line.message = &HudWidgets::Label(rect, "Message", "", {0.0f, 160.0f}, {1200.0f, 40.0f}, 28);
  // The label starts with empty text, so nothing shows until a message is set.
  line.message->SetColor({1.0f, 0.85f, 0.2f, 1.0f});
}

void MessageTemplates::BuildRemindManager(engine::SceneObject& root) {
  engine::RectTransform& rect = HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  auto& remind = root.AddComponent<RemindManager>();
  engine::Text& text = HudWidgets::Label(rect, "RemindText", "", {0.0f, 60.0f}, {1200.0f, 60.0f}, 36);
  text.SetColor({1.0f, 0.3f, 0.2f, 0.0f});
  text.Owner().AddComponent<TextAnimation>();
  // Only the text object is switched off, also fully transparent; the root with RemindManager
  // stays active and reaches the text through _Text.
  text.Owner().SetActive(false);
  remind._Text = &text;
}

void MessageTemplates::BuildResetMask(engine::SceneObject& root) {
  HudWidgets::Stretch(engine::RectTransform::Ensure(root));
  // Alpha 0 makes the full-size image invisible at first.
  root.AddComponent<engine::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.0f});
  root.AddComponent<ResetMsakS2>();
}
