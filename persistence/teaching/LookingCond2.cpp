/*
 * Zero means no prompt, so calling this twice is harmless.
 */
#include "persistence/teaching/LookingCond2.h"

#include "persistence/teaching/SpeechUtility.h"

void LookingCond2::NotifyRemove() {
  if (speech_id == 0) return;
  SpeechUtility::RemoveSpeech(speech_id);
  speech_id = 0;
}
