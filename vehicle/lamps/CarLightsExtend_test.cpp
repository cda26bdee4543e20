/*
 * Feeds the component a peak wheel angle and then a resting one, with one world step after each,
 * and checks which indicator inputs were written and whether it is still armed. Both angles go in
 * through the holder's steering, the value WheelAngle reads.
 */
#include "vehicle/lamps/CarLightsExtend.h"

#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "vehicle/PlayerCarController.h"
#include "vehicle/controls/SteeringWheel.h"
#include "vehicle/lamps/LightsController.h"

namespace {

// Angles are in degrees, negative to the left. They are chosen around the component's default
// limits of 35 for arming and 1 for centre, so changing those defaults can change the outcomes.
struct WheelReturnCase {
  const char* name;
  bool left_lit;
  bool right_lit;
  float peak_deg;   // wheel angle reached before returning
  float rest_deg;   // wheel angle it returns to
  bool left_input;  // expected indicator inputs afterwards
  bool right_input;
  bool still_armed;
};

// The holder and lamp controller stay disabled so that only the component under test moves
// the steering and indicator state.
TEST(CarLightsExtendTest, ATurnTowardsTheLitSideArmsAndTheReturnWritesItsInput) {
  const WheelReturnCase cases[] = {
      {"left turn and back", true, false, -40.0f, 0.0f, true, false, false},
      {"right turn back within the threshold", false, true, 40.0f, 0.5f, false, true, false},
      {"left lit, turned right", true, false, 40.0f, 0.0f, false, false, false},
      {"turn not past the angle", true, false, -30.0f, 0.0f, false, false, false},
      {"not back within the threshold", true, false, -40.0f, -5.0f, false, false, true},
      {"no indicator lit", false, false, -40.0f, 0.0f, false, false, false},
  };
  for (const WheelReturnCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world and car per case, so no armed state or written input carries over.
    engine::World world;
    engine::SceneObject& car = engine::SceneObject::Create("Car");
    auto& holder = car.AddComponent<PlayerCarController>();
    holder.SetEnabled(false);
    auto& wheel = car.AddComponent<SteeringWheel>();
    wheel.SetEnabled(false);
    wheel.maxSteeringAngle = 400.0f;
    wheel.carController = &holder;
    auto& lamps = car.AddComponent<LightsController>();
    lamps.SetEnabled(false);
    lamps.carController = &holder;
    lamps.turnLeftLightsOn = c.left_lit;
    lamps.turnRightLightsOn = c.right_lit;
    auto& extend = car.AddComponent<CarLightsExtend>();
    extend.steeringWheel = &wheel;
    extend.lightsController = &lamps;

    // Steering is a fraction of the wheel's maximum: -40 / 400 gives -0.1, which WheelAngle turns
    // back into -40.
    holder.steering = c.peak_deg / wheel.maxSteeringAngle;
    world.Step();
    EXPECT_FLOAT_EQ(extend.WheelAngle(), c.peak_deg);
    holder.steering = c.rest_deg / wheel.maxSteeringAngle;
    // The first step could only arm; this one sees the returned wheel. Resting at -5 is outside
    // the threshold of 1, so that case stays armed and writes nothing.
    world.Step();
    EXPECT_EQ(holder.lightsInput.turnLeftLightsInput, c.left_input);
    EXPECT_EQ(holder.lightsInput.turnRightLightsInput, c.right_input);
    EXPECT_EQ(extend.invertTriger, c.still_armed);
  }
}

}  // namespace
