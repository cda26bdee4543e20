/*
 * Reads the url through ReplyFields; an absent one gives a record with empty text, a misfit gives
 * none.
 */
#include "app/services/SbjectImages.h"

#include "app/services/ReplyFields.h"

std::optional<SbjectImages> SbjectImages::FromJson(const engine::Json& value) {
  ReplyFields fields(value);
  SbjectImages record{fields.Text("url")};
  if (!fields.Fits()) return std::nullopt;
  return record;
}
