// Course-wide checks of the Subject 2 session: contacts with the field's parked AI cars.
#include <gtest/gtest.h>

#include "subject2/testing/JudgingRig.h"

namespace {

class Checks : public s2test::JudgingTest {};

TEST_F(Checks, OnlyAContactWithAnAICarResetsThePracticeStep) {
  struct Case {
    const char* tag;
    int layer;
    bool remembered;
    bool reset;
  };
  // Layer 5 is the UI's: never a contact of the car.
  for (const Case c :
       {Case{"AICar", 0, true, true}, Case{"AICar", 5, false, false}, Case{"Untagged", 0, true, false}}) {
    SCOPED_TRACE(c.tag + std::to_string(c.layer));
    runtime->step_error_reset = false;
    runtime->error_step_index = -1;
    runtime->last_collide_with = nullptr;
    engine::SceneObject& other = engine::SceneObject::Create("other");
    other.SetTag(c.tag);
    other.SetLayer(c.layer);

    runtime->OnCollisionCheck(other, true);
    EXPECT_EQ(runtime->last_collide_with.Get() == &other, c.remembered);
    EXPECT_EQ(runtime->step_error_reset, c.reset);
    EXPECT_EQ(runtime->error_step_index, c.reset ? 0 : -1);

    runtime->OnCollisionCheck(other, false);
    EXPECT_EQ(runtime->last_collide_with.Get(), nullptr) << "the contact has ended";
  }
}

}  // namespace
