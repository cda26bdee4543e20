/*
 * Keeps an object's active state in step with its hiding and deletion marks, and brackets its
 * destruction with static events that silent mode mutes.
 */
#include "persistence/entities/RuntimeSelectable.h"

void RuntimeSelectable::SetMarkAsHidden(bool hidden) {
  m_markAsHidden = hidden;
  Owner().SetActive(!hidden);
}

void RuntimeSelectable::SetMarkAsDestroyed(bool destroyed) {
  // Repeating the current value neither touches the active state nor raises the event again.
  if (m_markAsDestroyed == destroyed) return;
  m_markAsDestroyed = destroyed;
  Owner().SetActive(!destroyed);
  if (!DontSave) MarkAsDestroyedChanged.Raise(*this);
}

void RuntimeSelectable::OnPreDestroy() {
  if (!m_SilentMode) Destroying.Raise(*this);
}

void RuntimeSelectable::OnPostDestroy() {
  if (!m_SilentMode) Destroyed.Raise(*this);
}

void RuntimeSelectable::OnDestroy() {
  if (!m_applicationQuit) OnPreDestroy();
  DestroyOverride();
  if (!m_applicationQuit) OnPostDestroy();
}
