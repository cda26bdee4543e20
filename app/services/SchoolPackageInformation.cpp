/*
 * Reads the package address through ReplyFields, where a number is kept as text and an object
 * gives none.
 */
#include "app/services/SchoolPackageInformation.h"

#include "app/services/ReplyFields.h"

std::optional<SchoolPackageInformation> SchoolPackageInformation::FromJson(const engine::Json& value) {
  ReplyFields fields(value);
  SchoolPackageInformation record{fields.Text("data")};
  if (!fields.Fits()) return std::nullopt;
  return record;
}
