#include "subject3/TurnLightConfig.h"

void TurnLightConfig::Clear() {
  m_MinTime = m_MaxDist = m_MaxTime = 0;
  m_MinTimeErrMarks = m_MaxDistErrMarks = m_MaxTimeErrMarks = 0;
  m_MinTimeErrText.clear();
  m_MaxDistErrText.clear();
  m_MaxTimeErrText.clear();
}
