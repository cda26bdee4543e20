#include "app/services/SubjectSummarize.h"

#include "app/services/ReplyFields.h"

std::optional<SubjectSummarize> SubjectSummarize::FromJson(const engine::Json& value) {
  ReplyFields fields(value);
  SubjectSummarize record{fields.Float("passrate"), fields.Int("toptime"), fields.Int("completed"),
                          fields.Int("passed"), fields.Int("topscore")};
  if (!fields.Fits()) return std::nullopt;
  return record;
}
