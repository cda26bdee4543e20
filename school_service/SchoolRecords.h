#pragma once

#include <cstdint>
#include <string>

namespace school {

/// A learner as the database keeps it (the password hash stays inside the database).
struct Learner {
  std::int64_t id = 0;
  std::string name;            ///< Also the user id the application sends back.
  std::int32_t school_id = 0;  ///< The school bound last; 0 before any binding.
};

/// One uploaded session result ("question/examresult2").
struct ExamResult {
  std::int32_t room_id = 0;
  std::int32_t start_time = 0;  ///< Unix seconds, as the application sent them.
  std::int32_t end_time = 0;
  std::int32_t score = 0;
  std::string desc;              ///< The session's error list as text.
  std::int64_t received_at = 0;  ///< Unix seconds when the service stored it.
};

/// A learner's results of one room ("question/examgather").
struct ExamSummary {
  double passrate = 0.0;     ///< Percent of results with a passing score.
  std::int32_t toptime = 0;  ///< Shortest passed session in seconds; 0 when none passed.
  std::int32_t completed = 0;
  std::int32_t passed = 0;
  std::int32_t topscore = 0;
};

}  // namespace school
