/*
 * Reads three named fields from a reply value and yields a record only when they fit.
 */
#include "app/services/UserDetail.h"

#include "app/services/ReplyFields.h"

std::optional<UserDetail> UserDetail::FromJson(const engine::Json& value) {
  ReplyFields fields(value);
  UserDetail record{fields.Int("school_id"), fields.Text("avatar"), fields.Text("mobile")};
  if (!fields.Fits()) return std::nullopt;
  return record;
}
