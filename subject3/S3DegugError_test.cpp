/*
 * Drives the overlay through hidden, initialised, updated, failed and succeeded states and
 * compares the exact texts and colours. One overlay serves the whole test, so each step builds on
 * the texts left by the one before. The failed whole-course rows come from the rig's real
 * S3MissionNormal, not from a stub.
 */
#include "subject3/S3DegugError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Text.h"
#include "subject3/testing/ChecklistRig.h"

namespace {

class S3DegugErrorTest : public checklisttest::ChecklistRig {
 protected:
  /// The overlay with its five texts found by name on creation.
  S3DegugError& Overlay() {
    engine::SceneObject& root = engine::SceneObject::Create("DebugOverlay");
    // The children must exist before the component is added, because Awake looks them up by name.
    // The "old" text makes an untouched field distinguishable from a cleared one.
    for (const char* name : {"MissionTitle", "RunDistance", "ErrorText1", "ErrorText2", "DebugMessage"}) {
      engine::SceneObject::Create(name, root.GetTransform()).AddComponent<engine::Text>().SetText("old");
    }
    return root.AddComponent<S3DegugError>();
  }
  static const std::string& TextOf(const engine::Ref<engine::Text>& text) { return text->GetText(); }
};

TEST_F(S3DegugErrorTest, ShowsTheItemsDistanceAndItsFailedRowsOnlyOnceInitialised) {
  Open();
  S3DegugError& overlay = Overlay();
  ASSERT_TRUE(overlay.m_MissionTitle && overlay.m_DebugMessage && overlay.m_ErrorText2);
  EXPECT_EQ(TextOf(overlay.m_DebugMessage), "");

  // Hidden: the updates change nothing.
  overlay.Owner().SetActive(false);
  overlay.OnUpdate(12.5f);
  overlay.MissionFailed("", {9999.0f, -1.0f}, normal);
  EXPECT_EQ(TextOf(overlay.m_RunDistance), "old");
  EXPECT_EQ(TextOf(overlay.m_ErrorText1), "old");

  NormalConfig config;
  overlay.Init("直线行驶", 30.0f, config);
  EXPECT_TRUE(overlay.Owner().ActiveSelf());
  EXPECT_EQ(TextOf(overlay.m_MissionTitle), "直线行驶：项目距离 30 米");
  EXPECT_EQ(TextOf(overlay.m_RunDistance), "");
  EXPECT_EQ(overlay.m_MissionTitle->GetColor(), engine::Color::kWhite);

  overlay.OnUpdate(12.5f);
  EXPECT_EQ(TextOf(overlay.m_RunDistance), "当前距离：12.5 米");
  // rfind with position 0 tests for a prefix, so the check does not depend on the engine speed
  // that follows.
  EXPECT_EQ(TextOf(overlay.m_DebugMessage).rfind("发动机转速 =  ", 0), 0u);
  overlay.ShowMessage("debug");
  EXPECT_EQ(TextOf(overlay.m_DebugMessage), "debug");

  // Sub-checks not passed (open or failed) and whole-course rows shown failed, by index.
  normal->Init(config, 0);
  // Two different kinds fill rows 0 and 1 in order of report, which is why ids 0 and 1 are
  // expected below and not 19 and 14.
  normal->MissionFailed(19);
  normal->MissionFailed(14);
  overlay.MissionFailed("unused", {9999.0f, -1.0f, 0.0f, 9999.0f}, normal);
  EXPECT_EQ(TextOf(overlay.m_ErrorText1), "常规失败项： id=1 id=2");
  EXPECT_EQ(TextOf(overlay.m_ErrorText2), "通用失败项： id=0 id=1");
  EXPECT_EQ(overlay.m_RunDistance->GetColor(), engine::Color::kRed);
  // With no sub-checks and no row list, just the labels remain.
  overlay.MissionFailed("", {}, nullptr);
  EXPECT_EQ(TextOf(overlay.m_ErrorText2), "通用失败项：");

  overlay.MissionSuccess("");
  EXPECT_EQ(TextOf(overlay.m_ErrorText1), "常规失败项：无");
  EXPECT_EQ(TextOf(overlay.m_ErrorText2), "通用失败项：无");
  EXPECT_EQ(overlay.m_ErrorText2->GetColor(), engine::Color::kGreen);
  // The result calls leave the debug line alone, so the text from ShowMessage is still there.
  EXPECT_EQ(TextOf(overlay.m_DebugMessage), "debug");
}

}  // namespace
