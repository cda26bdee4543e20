#include "app/services/SubjectVidoes.h"

#include "app/services/ReplyFields.h"

std::optional<SubjectVidoes> SubjectVidoes::FromJson(const engine::Json& value) {
  ReplyFields fields(value);
  SubjectVidoes record{fields.Text("url"), fields.Text("desc"), fields.Text("create_time")};
  if (!fields.Fits()) return std::nullopt;
  return record;
}
