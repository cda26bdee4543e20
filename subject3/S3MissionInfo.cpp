/*
 * Fills and empties the six lists in step, because the checklist finds a row's text, flag, marks,
 * error and prompt by one shared index.
 */
#include "subject3/S3MissionInfo.h"

#include <utility>

void S3MissionInfo::Add(std::string text, bool active, std::int32_t marks, std::string error,
                        std::int32_t tip_speech, std::int32_t err_speech) {
  m_TextList.push_back(std::move(text));
  m_ActiveList.push_back(active);
  m_DeductMarks.push_back(marks);
  m_ErrorList.push_back(std::move(error));
  speechIDC.push_back(tip_speech);
  speechIDE.push_back(err_speech);
}

void S3MissionInfo::Clear() {
  m_TextList.clear();
  m_ActiveList.clear();
  m_DeductMarks.clear();
  m_ErrorList.clear();
  speechIDC.clear();
  speechIDE.clear();
}
