/*
 * Builds one exam record by reading four members through ReplyFields and rejects the whole record
 * if one misfits.
 */
#include "app/services/ReportUserDataToLocal.h"

#include "app/services/ReplyFields.h"

std::optional<ReportUserDataToLocal> ReportUserDataToLocal::FromJson(const engine::Json& value) {
  ReplyFields fields(value);
  ReportUserDataToLocal record{fields.Text("date"), fields.Int("score"), fields.Int("used_time"),
                               fields.Text("desc")};
  if (!fields.Fits()) return std::nullopt;
  return record;
}
