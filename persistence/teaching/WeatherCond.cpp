#include "persistence/teaching/WeatherCond.h"

#include "persistence/teaching/SpeechUtility.h"

void WeatherCond::NotifyRemove() {
  if (speech_id == 0) return;
  SpeechUtility::RemoveSpeech(speech_id);
  speech_id = 0;
}
