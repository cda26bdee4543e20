/*
 * Resets a settings row and gives up its registered speeches.
 */
#include "subject3/RoadEditUnitInfo.h"

#include "persistence/teaching/SpeechUtility.h"

RoadEditUnitInfo::RoadEditUnitInfo() {
  Clear();
}

void RoadEditUnitInfo::Clear() {
  // Zero means no speech; zeroing the id after removal keeps a second Clear from removing it
  // again.
  if (m_TipSpeech != 0) {
    SpeechUtility::RemoveSpeech(m_TipSpeech);
    m_TipSpeech = 0;
  }
  if (m_ErrSpeech != 0) {
    SpeechUtility::RemoveSpeech(m_ErrSpeech);
    m_ErrSpeech = 0;
  }
  m_ID = 0;
  m_Number0 = m_Number1 = m_Number2 = m_Number3 = m_Number4 = m_Number5 = 0;
  m_DeductMarks = 0;
}
