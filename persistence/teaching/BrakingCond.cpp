/*
 * Zero marks an unset prompt, and each id is zeroed after its removal, so a repeated call removes
 * nothing.
 */
#include "persistence/teaching/BrakingCond.h"

#include "persistence/teaching/SpeechUtility.h"

void BrakingCond::NotifyRemove() {
  if (notify_speech != 0) {
    SpeechUtility::RemoveSpeech(notify_speech);
    notify_speech = 0;
  }
  if (failed_speech != 0) {
    SpeechUtility::RemoveSpeech(failed_speech);
    failed_speech = 0;
  }
}
