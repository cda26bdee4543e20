// The assist view (step and scene-wide looks, the driver's eye), the top-view result and the
// subject's mirror placement.
#include <gtest/gtest.h>

#include <cmath>

#include "persistence/context/RuntimeApplication.h"
#include "persistence/entities/PrefabItem.h"
#include "persistence/entities/RuntimeEntity.h"
#include "persistence/teaching/SubjectData.h"
#include "platform/core/Routine.h"
#include "platform/core/Wait.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/RawImage.h"
#include "scene/TriggerCheck.h"
#include "subject2/testing/JudgingRig.h"
#include "vehicle/MirrorAlignTarget.h"

namespace {

using engine::Vector3;

// Test double for the mirror test: it keeps the last angle handed to it. The start value of -1
// differs from the 7 which that test expects, so a call that never came cannot pass.
class RecordingAlign : public engine::Component, public MirrorAlignTarget {
 public:
  void SetAlignAngle(float align_deg) override { angle = align_deg; }
  float angle = -1.0f;
};

// Every test starts with the eye, the picture and both marks inactive. Whatever is active after a
// call was therefore switched on by the runtime and not left on by the set-up.
class Views : public s2test::JudgingTest {
 protected:
  Views() {
    engine::SceneObject& eye_object = engine::SceneObject::Create("DriverEye");
    eye_object.GetTransform().SetParent(&car->GetTransform(), false);
    eye_object.GetTransform().SetLocalPosition({-0.35f, 1.2f, 0.3f});
    eye_camera = &eye_object.AddComponent<engine::Camera>();
    eye_object.SetActive(false);
    eye = &eye_object.GetTransform();
    // The eye is handed over through the car's set-up and the picture through the runtime; the
    // tests keep their own pointers to both only to check the outcome.
    setup->drive_look_point = eye;

    view = &engine::SceneObject::Create("GodLook");
    picture = &view->AddComponent<engine::RawImage>();
    view->SetActive(false);
    runtime->god_look_view = view;

    inner = &Mark(300, {-1.0f, 0.0f, 6.0f});
    outer = &Mark(301, {1.0f, 0.0f, 6.0f});
    PlaceCar(0.0f);
  }

  // The flag is static, so a value left at true would carry over into the next test of the
  // process.
  ~Views() override { RuntimeApplication::IsPlaying = false; }

  // A look names its marks by id, so each mark is entered in Id_To_Objs under the number that
  // Look() and the scene-wide looks use.
  engine::SceneObject& Mark(std::int32_t id, const Vector3& at) {
    engine::SceneObject& mark = engine::SceneObject::Create("mark" + std::to_string(id));
    mark.GetTransform().SetPosition(at);
    mark.AddComponent<RuntimeEntity>();
    mark.SetActive(false);
    resources->Id_To_Objs[id] = &mark;
    return mark;
  }

  // Writes the two mark ids and nothing else. Fields such as has_eye_setup keep what an earlier
  // call in the same test gave them, so a test that depends on one sets it itself.
  LookingCond& Look() {
    LookingCond& look = step->look_condition;
    look.inner_point_id = 300;
    look.outter_point_id = 301;
    return look;
  }

  engine::Transform* eye = nullptr;
  engine::Camera* eye_camera = nullptr;
  engine::SceneObject* view = nullptr;
  engine::RawImage* picture = nullptr;
  engine::SceneObject* inner = nullptr;
  engine::SceneObject* outer = nullptr;
};

// show_side decides only whether the picture, marks and eye come on: 0 and 1 show them, 3 does
// not. The look counts as shown and the steering check starts in all three cases.
TEST_F(Views, StepLookShowsTheEyesPictureAndStartsTheSteeringCheck) {
  struct Case {
    int show_side;
    bool shown;
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{3, false}}) {
    SCOPED_TRACE(c.show_side);
    // The cases share one fixture. Without this reset, case 3 would find the objects that case 1
    // had switched on.
    view->SetActive(false);
    inner->SetActive(false);
    outer->SetActive(false);
    eye->Owner().SetActive(false);
    LookingCond& look = Look();
    look.show_side = c.show_side;
    look.has_been_showed = false;
    look.has_eye_setup = true;
    // Differs from the fixture's eye position on each axis, so x = 0.4 afterwards can only come
    // from the step. The yaw of 90 degrees turns the eye to the car's right, which makes the dot
    // product below 1.
    step->look_position = {0.4f, 1.1f, 0.2f};
    step->look_rotation = {0.0f, 90.0f, 0.0f};
    step->steer_diretion = 1;
    runtime->steer_checking = false;

    // False takes the look from the current step; true, as in the scene-wide test, takes it from
    // curr_look_cond.
    runtime->ShowAssistLook(false);
    EXPECT_TRUE(look.has_been_showed) << "counts as shown with or without a picture";
    EXPECT_TRUE(runtime->steer_checking);
    EXPECT_EQ(view->ActiveSelf(), c.shown);
    EXPECT_EQ(inner->ActiveSelf(), c.shown);
    EXPECT_EQ(outer->ActiveSelf(), c.shown);
    EXPECT_EQ(eye->Owner().ActiveSelf(), c.shown);
    if (c.shown) {
      EXPECT_FLOAT_EQ(eye_camera->Depth(), -2.0f);
      EXPECT_NEAR(eye->LocalPosition().x, 0.4f, 1e-5f) << "the step's own eye pose";
      EXPECT_NEAR(Vector3::Dot(eye->Forward(), car->GetTransform().Right()), 1.0f, 1e-4f);
    }
  }
}

TEST_F(Views, ThePictureIsMirroredOnlyWhenTheEyeLooksBackwards) {
  struct Case {
    float yaw_deg;
    bool mirrored;
  };
  // The eye counts as backwards within about 53 degrees of straight back.
  for (const Case c : {Case{0.0f, false}, Case{90.0f, false}, Case{120.0f, false}, Case{135.0f, true},
                       Case{180.0f, true}, Case{-150.0f, true}}) {
    SCOPED_TRACE(c.yaw_deg);
    eye->SetLocalRotation(engine::Quaternion::Euler(0.0f, c.yaw_deg, 0.0f));
    // A yaw of 120 is 60 degrees off straight back and stays plain; 135 is 45 off and -150 is 30
    // off, so both are mirrored. The return value and the sign of the picture's x scale must
    // agree.
    EXPECT_EQ(runtime->CheckAssistLook(&car->GetTransform(), 0, true), c.mirrored);
    EXPECT_FLOAT_EQ(view->GetTransform().LocalScale().x, c.mirrored ? -1.0f : 1.0f);
    EXPECT_TRUE(view->ActiveSelf());
  }
  // The car turned round with its eye: still forwards.
  car->GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
  // The loop left the eye at -150 degrees, so it has to be straightened first. Its world heading
  // is now 180, the same as in a mirrored case above, and only measuring it against the car gives
  // false.
  eye->SetLocalRotation(engine::Quaternion::kIdentity);
  EXPECT_FALSE(runtime->CheckAssistLook(&car->GetTransform(), 0, true));
}

TEST_F(Views, InitTurnsTheEyeToTheInnerMarkUnlessTheStepPosesIt) {
  Look().has_eye_setup = false;
  runtime->InitAssistLook();
  // Worked out after the call, from where the eye stands then, so the check holds wherever the eye
  // was placed.
  const Vector3 to_mark = (inner->GetTransform().Position() - eye->Position()).Normalized();
  EXPECT_NEAR(Vector3::Dot(eye->Forward(), to_mark), 1.0f, 1e-4f);

  Look().has_eye_setup = true;
  step->look_position = {0.1f, 1.0f, -0.5f};
  step->look_rotation = {0.0f, 180.0f, 0.0f};
  runtime->InitAssistLook();
  EXPECT_NEAR(eye->LocalPosition().z, -0.5f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(eye->Forward(), car->GetTransform().Forward()), -1.0f, 1e-4f);

  step->look_condition.inner_point_id = 999;  // no such mark: the eye is left alone
  // has_eye_setup is still true here. If the step's pose were applied in spite of the unknown
  // mark, z would become 0, so a z still at -0.5 shows that nothing was written.
  step->look_position = {};
  runtime->InitAssistLook();
  EXPECT_NEAR(eye->LocalPosition().z, -0.5f, 1e-5f);
}

TEST_F(Views, SceneWideLookShowsWithItsEyeAndAnUnexpectedEndTriggerStillHidesIt) {
  auto& conditions = TeachingData::Instance()->look_conditions;
  // Two default entries, with the look at index 1: a write that always went to the first entry
  // would fail the check below. The marks and the eye pose exist only in curr_look_cond.
  conditions = RecordList<LookingCond2>{LookingCond2{}, LookingCond2{}};
  LookingCond2 look;
  look.inner_point_id = 300;
  look.outter_point_id = 301;
  look.has_eye_setup = true;
  look.eye_position = {0.0f, 1.5f, 0.0f};
  runtime->curr_look_cond = look;
  runtime->global_look_index = 1;
  runtime->steer_checking = true;
  runtime->ShowAssistLook(true);
  EXPECT_TRUE(view->ActiveSelf());
  EXPECT_NEAR(eye->LocalPosition().y, 1.5f, 1e-5f);
  EXPECT_TRUE((*conditions)[1].has_been_showed) << "written back at its index";

  TriggerCheck& spent = Region("spent", {50, 0, 50}, {1, 1, 1});
  spent.hasTriggered = true;
  // hasTriggered is tested before anything else changes: the view stays on and the look keeps its
  // index.
  runtime->OnHideLookView(spent);
  EXPECT_TRUE(view->ActiveSelf()) << "an end trigger already used leaves the view on";
  EXPECT_EQ(runtime->global_look_index, 1);

  TriggerCheck& expected = Region("expected", {60, 0, 50}, {1, 1, 1});
  TriggerCheck& other = Region("other", {70, 0, 50}, {1, 1, 1});
  runtime->look_end_trigger = &expected;
  // A region other than the armed one ends the look as well. Both are marked as used, so the armed
  // region cannot end a later look when the car reaches it.
  runtime->OnHideLookView(other);
  EXPECT_TRUE(expected.hasTriggered);
  EXPECT_TRUE(other.hasTriggered);
  EXPECT_EQ(runtime->look_end_trigger.Get(), nullptr);
  // -1 means that no scene-wide look is in progress.
  EXPECT_EQ(runtime->global_look_index, -1);
  EXPECT_FALSE(view->ActiveSelf());
  EXPECT_FALSE(eye->Owner().ActiveSelf());
  EXPECT_FALSE(inner->ActiveSelf());
  EXPECT_FALSE(runtime->steer_checking);
}

TEST_F(Views, ALookPointRegionShowsItsLookOnceAndArmsItsEndRegion) {
  RuntimeApplication::IsPlaying = true;
  engine::SceneObject& prefab = engine::SceneObject::Create("LookPrefab");
  auto& item = prefab.AddComponent<PrefabItem>();
  item.NamePrefix = "看点触发器";
  // Makes a region with an entity record whose InstanceId equals its key in Id_To_Objs. Only a
  // look point gets the prefab item with the prefix; the end region is tied to the look by its id
  // alone.
  const auto entity = [this, &item](std::int32_t id, const engine::Vector3& at,
                                    bool look_point) -> TriggerCheck& {
    TriggerCheck& region = Region("look" + std::to_string(id), at, {2, 2, 2});
    auto& record = region.Owner().AddComponent<RuntimeEntity>();
    record.InstanceId = id;
    if (look_point) record.prefabItem = &item;
    resources->Id_To_Objs[id] = &region.Owner();
    return region;
  };
  TriggerCheck& start = entity(400, {40, 0, 0}, true);
  TriggerCheck& end = entity(401, {40, 0, 20}, false);
  LookingCond2 look;
  look.start_trigger = 400;
  look.end_trigger = 401;
  look.inner_point_id = 300;
  look.outter_point_id = 301;
  // The matching look is second in the list, so index 1 shows that it was found by start_trigger
  // 400 and not taken as the first entry.
  TeachingData::Instance()->look_conditions = RecordList<LookingCond2>{LookingCond2{}, look};

  runtime->OnTriggerCheck(start);
  EXPECT_EQ(runtime->global_look_index, 1);
  // Id 401 has been resolved to the region's own component, ready for OnHideLookView.
  EXPECT_EQ(runtime->look_end_trigger.Get(), &end);
  EXPECT_TRUE(start.hasTriggered);
  EXPECT_TRUE(view->ActiveSelf());
  EXPECT_TRUE(inner->ActiveSelf());

  // 7 is a marker that no entry has. Taking the region a second time would set the index back to
  // 1.
  runtime->global_look_index = 7;
  runtime->OnTriggerCheck(start);
  EXPECT_EQ(runtime->global_look_index, 7) << "a fired region is not taken again";
  // The list has two entries, so the index must be valid again before the look is hidden.
  runtime->global_look_index = 1;

  runtime->OnHideLookView(end);
  EXPECT_EQ(runtime->global_look_index, -1);
  EXPECT_FALSE(view->ActiveSelf());
  EXPECT_TRUE(end.hasTriggered);
  RuntimeApplication::IsPlaying = false;
}

TEST_F(Views, TheBackKeyEndsTheTopViewResultAtOnce) {
  engine::SceneObject& top = engine::SceneObject::Create("Top");
  runtime->top_show_camera = &top.AddComponent<engine::Camera>();
  top.SetActive(false);
  // Long compared with the two world steps of this test, so that the key and not the elapsed time
  // ends the result.
  runtime->school_data.show_result_time = 10.0f;
  runtime->step_index = -1;
  // The handle is kept in the runtime because ending the result early must also stop this routine,
  // as the last check confirms.
  runtime->result_coroutine = runtime->StartRoutine(runtime->ShowResultParking());
  world_.Step();
  // Assertions, because the rest of the test means nothing unless the result is on screen.
  ASSERT_TRUE(runtime->result_top_showing);
  ASSERT_TRUE(top.ActiveSelf());
  EXPECT_TRUE(runtime->CheckTopView());
  EXPECT_TRUE(runtime->result_top_showing) << "without the key the result stays";

  engine::InputInjector(world_).KeyDown(engine::KeyCode::Escape);
  world_.Step();
  // The call that closes the result still returns true, just like the call that left it open.
  EXPECT_TRUE(runtime->CheckTopView());
  EXPECT_FALSE(runtime->result_top_showing);
  EXPECT_FALSE(top.ActiveSelf());
  EXPECT_FALSE(runtime->IsRoutineRunning(runtime->result_coroutine));
}

TEST_F(Views, MirrorsTakeTheSubjectsPlacementOrTheCarsOwn) {
  const auto mirror = [this](const char* name, const Vector3& at) {
    engine::SceneObject& object = engine::SceneObject::Create(name);
    object.GetTransform().SetParent(&car->GetTransform(), false);
    object.GetTransform().SetLocalPosition(at);
    return &object.GetTransform();
  };
  setup->leftMirror = mirror("LeftMirror", {-1.0f, 1.0f, 1.0f});
  setup->rightMirror = mirror("RightMirror", {1.0f, 1.0f, 1.0f});
  auto& align = setup->leftMirror->Owner().AddComponent<RecordingAlign>();
  setup->initLeftData.position = {-1.0f, 1.0f, 1.0f};
  setup->initRightData.position = {1.0f, 1.0f, 1.0f};
  setup->initLeftData.rotation = {};
  setup->initRightData.rotation = {};
  // Expected right height: 1.0 from the initial data plus 0.25 gives 1.25. The subject's own 3.0
  // would give 4.0, so the two sources cannot be confused.
  setup->rightMirrorData.position = {0.0f, 0.25f, 0.0f};  // the car's own set-up of the right side
  // Moves the car along z after the mirrors are attached. The left mirror is then expected at z =
  // 10 + 1 = 11 and y = 1.0 + 0.5 = 1.5, which shows that the placement follows the car.
  PlaceCar(10.0f);

  auto subject = std::make_shared<SubjectData>();
  subject->left_mirror_enable = true;
  subject->left_mirror.position = {0.0f, 0.5f, 0.0f};
  subject->left_mirror.align = 7.0f;
  subject->left_mirror.rotation = {0.0f, 20.0f, 0.0f};
  subject->right_mirror_enable = false;
  subject->right_mirror.position = {0.0f, 3.0f, 0.0f};
  runtime->active_subject = subject;
  runtime->UpdateMirrors();

  EXPECT_NEAR(setup->leftMirror->Position().y, 1.5f, 1e-4f) << "the subject's placement";
  EXPECT_NEAR(setup->leftMirror->Position().z, 11.0f, 1e-4f);
  EXPECT_FLOAT_EQ(align.angle, 7.0f);
  // The sign of the yaw is reversed: 20 degrees in the subject's data turns the mirror by -20.
  EXPECT_NEAR(Vector3::Dot(setup->leftMirror->Forward(),
                           engine::Quaternion::Euler(0.0f, -20.0f, 0.0f) * Vector3::kForward),
              1.0f, 1e-4f);
  EXPECT_NEAR(setup->rightMirror->Position().y, 1.25f, 1e-4f) << "a disabled side keeps the car's own";
}

}  // namespace
