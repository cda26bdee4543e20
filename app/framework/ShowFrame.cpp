/*
 * Each frame adds to a count and a time sum, which yield a rate once the sum passes one second.
 */
#include "app/framework/ShowFrame.h"

#include "platform/core/Time.h"

void ShowFrame::Update() {
  ++frameNumber;
  timer += engine::Time::DeltaTime();
  if (timer > 1.0f) {
    m_FPS = static_cast<float>(frameNumber) / timer;
    frameNumber = 0;
    // Keeps the excess for the next window: a sum of 1.02 leaves 0.02.
    timer -= 1.0f;
  }
}
