#include "app/services/Msg.h"

#include "app/services/ReplyFields.h"

std::optional<Msg> Msg::FromJson(const engine::Json& value) {
  // A head without a code cannot say the request succeeded.
  if (!value.is_object() || !value.contains("code") || value["code"].is_null()) return std::nullopt;
  ReplyFields fields(value);
  Msg record{fields.Int("code"), fields.Text("info")};
  if (!fields.Fits()) return std::nullopt;
  return record;
}
