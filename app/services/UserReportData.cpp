/*
 * Turns a session's result into named upload fields, widening each 32-bit number to 64 bits on the
 * way.
 */
#include "app/services/UserReportData.h"

engine::WebForm UserReportData::GetUserReportData() const {
  engine::WebForm form;
  form.AddField("room_id", std::int64_t{roomID});
  form.AddField("start_time", std::int64_t{begDate});
  form.AddField("end_time", std::int64_t{enDate});
  form.AddField("score", std::int64_t{score});
  form.AddField("desc", explain);
  return form;
}
