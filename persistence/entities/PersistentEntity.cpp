/*
 * Moves one placed object between its fields and named members, one call per field in each
 * direction. Names and types must agree between the two methods and with the schema in the header,
 * or a written value is not found again on reading.
 */
#include "persistence/entities/PersistentEntity.h"

void PersistentEntity::ReadMembers(MemberReader& members) {
  // The result is dropped because an absent member is no error: the field stays 0 in a fresh
  // record.
  static_cast<void>(members.TryGet("instanceId", instanceId));
  static_cast<void>(members.TryGet("instanceTag", instanceTag));
  static_cast<void>(members.TryGet("parentId", parentId));
  static_cast<void>(members.TryGet("prefabId", prefabId));
  static_cast<void>(members.TryGet("visible", visible));
  static_cast<void>(members.TryGet("text_board", text_board));
  static_cast<void>(members.TryGet("heightoffset", heightoffset));
  static_cast<void>(members.TryGet("name", name));
  static_cast<void>(members.TryGet("bounds", bounds));
  static_cast<void>(members.TryGet("color", color));
  static_cast<void>(members.TryGet("uvs_prefer", uvs_prefer));
  static_cast<void>(members.TryGet("transform", transform));
}

void PersistentEntity::WriteMembers(MemberStore& store) const {
  store.Add("instanceId", instanceId);
  store.Add("instanceTag", instanceTag);
  store.Add("parentId", parentId);
  store.Add("prefabId", prefabId);
  store.Add("visible", visible);
  store.Add("text_board", text_board);
  store.Add("heightoffset", heightoffset);
  store.Add("name", name);
  store.Add("bounds", bounds);
  store.Add("color", color);
  store.Add("uvs_prefer", uvs_prefer);
  store.Add("transform", transform);
}
