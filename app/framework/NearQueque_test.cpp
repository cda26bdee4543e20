#include "app/framework/NearQueque.h"

#include <gtest/gtest.h>

#include "platform/base/Log.h"

namespace {

TEST(NearQuequeTest, FullBufferDropsTheOldestOnEnqueue) {
  NearQueque<float> buffer(5);
  for (float value : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}) buffer.Enqueue(value);
  EXPECT_TRUE(buffer.IsFull());
  ASSERT_EQ(buffer.Length(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(buffer[i], static_cast<float>(i + 2)) << i;
  // Wrapping keeps going: two more leave 4..8 with the newest at Length() - 1.
  buffer.Enqueue(7.0f);
  buffer.Enqueue(8.0f);
  EXPECT_EQ(buffer[0], 4.0f);
  EXPECT_EQ(buffer[buffer.Length() - 1], 8.0f);
}

TEST(NearQuequeTest, DequeueAndClear) {
  NearQueque<int> buffer(3);
  buffer.Dequeue();  // empty: nothing happens
  EXPECT_TRUE(buffer.IsEmpty());
  buffer.Enqueue(10);
  buffer.Dequeue();
  buffer.Enqueue(20);
  buffer.Enqueue(30);
  EXPECT_EQ(buffer.Length(), 2);
  EXPECT_EQ(buffer[0], 20);

  // After Clear slot and position coincide again, so the write indexer pre-fills slots.
  buffer.Clear();
  EXPECT_TRUE(buffer.IsEmpty());
  for (int slot = 0; slot < 3; ++slot) buffer.Set(slot, 0);
  buffer.Enqueue(5);
  EXPECT_EQ(buffer[0], 5);
}

TEST(NearQuequeTest, OutOfRangeAccessIsRefusedWithTheError) {
  engine::LogCapture capture;
  NearQueque<int> buffer(5);
  buffer.Enqueue(7);
  buffer.Clear();
  EXPECT_EQ(buffer[0], 0);  // cleared: index 0 is beyond Length()
  EXPECT_EQ(buffer[-1], 0);
  buffer.Set(5, 9);  // beyond capacity
  EXPECT_EQ(capture.Count("NearQueque Index Access Out Range !"), 3);

  buffer.Dispose();
  buffer.Enqueue(1);  // a disposed buffer stays empty instead of writing freed storage
  EXPECT_TRUE(buffer.IsEmpty());
}

}  // namespace
