/*
 * Reads one text field and asks Fits() only afterwards, so a mismatch yields no record.
 */
#include "app/services/Imgurl.h"

#include "app/services/ReplyFields.h"

std::optional<Imgurl> Imgurl::FromJson(const engine::Json& value) {
  ReplyFields fields(value);
  Imgurl record{fields.Text("imgurl")};
  if (!fields.Fits()) return std::nullopt;
  return record;
}
