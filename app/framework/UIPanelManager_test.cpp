/*
 * Drives the panel manager and the panel base class with small panels whose templates are
 * registered here. Noting panels write their set-up and hide calls to a shared journal, so the
 * tests can compare which hooks ran and in what order. The other cases cover failed creation, a
 * lost canvas or World, button taps, and row reuse. Set-up hooks need a World step after the show,
 * while hide hooks run during the manager call.
 */
#include "app/framework/UIPanelManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/framework/FrameworkTestScene.h"
#include "platform/base/Log.h"
#include "platform/resources/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputInjector.h"
#include "platform/ui/RectTransform.h"

namespace paneltest {

// Points at the running fixture's lines and is null outside it, so panels shown without the
// fixture note nothing.
std::vector<std::string>* journal = nullptr;

void Note(const std::string& line) {
  if (journal != nullptr) journal->push_back(line);
}

/// A panel that notes its set-up and hides.
template <UIPanelLayerRelevs kLayer>
class NotingPanel : public UIPanelBaseView {
 public:
  NotingPanel() { UILayer = kLayer; }
  NotingPanel(const NotingPanel&) = default;
  void HideView() override { Note(Owner().Name() + ".HideView"); }

 protected:
  void Started() override { Note(Owner().Name() + ".Started"); }
};

// Shares its layer with PopupB, so showing either one has to hide the other.
class PopupA : public NotingPanel<UIPanelLayerRelevs::PopupLayer> {};
class PopupB : public NotingPanel<UIPanelLayerRelevs::PopupLayer> {};
// Sits in a different layer from the popups and so stays visible beside them.
class Home : public NotingPanel<UIPanelLayerRelevs::DefaultLayer> {};
// No template is registered for it, so its creation fails at the load.
class Unbuilt : public NotingPanel<UIPanelLayerRelevs::DefaultLayer> {};
// Its template exists but lacks this component, so creation fails only after a copy has been made.
class WrongTemplate : public NotingPanel<UIPanelLayerRelevs::DefaultLayer> {};

/// A panel with an "Ok" button in its middle and a "List" of rows.
class ButtonPanel : public UIPanelBaseView {
 public:
  int clicks = 0;

 protected:
  void Started() override {
    // Every call adds another listener, so a second set-up would make one tap count twice.
    if (auto* ok = GetChildComponentByName<engine::Button>("Ok"))
      ok->OnClick().AddListener([this] { ++clicks; });
  }
};

}  // namespace paneltest

namespace {

using namespace paneltest;
using engine::SceneObject;

// Builds the template path from the same type name that a show uses as its key; the two have to
// agree for the load to succeed.
template <class Panel>
void RegisterPanel() {
  engine::Templates::Register(std::string("UIPrefab/") + ManagerTools::TypeFullName<Panel>(),
                              [](SceneObject& root) {
                                engine::RectTransform::Ensure(root).SetAnchors({0, 0}, {1, 1});
                                root.AddComponent<Panel>();
                              });
}

// The manager lives as long as the process while each test has its own scene. Entries from an
// earlier test can therefore still be in its list, but they are dead once their World has ended
// and the next show drops them.
class UIPanelManagerTest : public ::testing::Test {
 protected:
  UIPanelManagerTest() {
    journal = &lines;
    RegisterPanel<PopupA>();
    RegisterPanel<PopupB>();
    RegisterPanel<Home>();
    engine::Templates::Register("UIPrefab/paneltest.WrongTemplate", [](SceneObject& root) {
      engine::RectTransform::Ensure(root);  // no panel component on it
    });
    engine::Templates::Register("UIPrefab/paneltest.ButtonPanel", [](SceneObject& root) {
      engine::RectTransform::Ensure(root).SetAnchors({0, 0}, {1, 1});
      root.AddComponent<ButtonPanel>();
      SceneObject& ok = SceneObject::Create("Ok", root.GetTransform());
      engine::RectTransform::Ensure(ok).SetSizeDelta({200, 100});
      ok.AddComponent<engine::Image>();
      ok.AddComponent<engine::Button>();
      SceneObject& list = SceneObject::Create("List", root.GetTransform());
      engine::RectTransform::Ensure(list);
    });
    engine::Templates::Register("UIPrefab/Row", [](SceneObject& root) {
      // A scale other than one lets the row test see that a loaded row ends up at scale one.
      engine::RectTransform::Ensure(root).SetLocalScale({2, 2, 2});
    });
  }
  // Runs before the members are destroyed. The lines go before the scene, so a hook called while
  // the scene is torn down must not find the journal still set.
  ~UIPanelManagerTest() override { journal = nullptr; }

  static bool Visible(UIPanelBaseView* panel) { return panel != nullptr && panel->Owner().ActiveSelf(); }

  apptest::FrameworkScene scene;
  UIPanelManager& manager = UIPanelManager::Instance();
  std::vector<std::string> lines;
};

TEST_F(UIPanelManagerTest, ShowingHidesTheOtherPanelsOfItsLayerOnly) {
  Home* home = manager.ShowActivateAnnularViewUI<Home>();
  PopupA* a = manager.ShowActivateAnnularViewUI<PopupA>();
  ASSERT_NE(home, nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Owner().Name(), "paneltest.PopupA");
  EXPECT_EQ(a->thisUIPanel.Get(), &a->Owner());
  lines.clear();

  PopupB* b = manager.ShowActivateAnnularViewUI<PopupB>();
  EXPECT_TRUE(Visible(b));
  EXPECT_FALSE(Visible(a));
  EXPECT_TRUE(Visible(home));  // another layer
  // Home is absent because of its layer, and no Started appears because no frame has run since the
  // show.
  EXPECT_EQ(lines, std::vector<std::string>{"paneltest.PopupA.HideView"});

  // A second show creates nothing, yet hides the layer's others again (hidden or not).
  lines.clear();
  const int copies_before = static_cast<int>(scene.GetCanvas().GetTransform().ChildCount());
  EXPECT_EQ(manager.ShowActivateAnnularViewUI<PopupB>(), b);
  EXPECT_EQ(scene.GetCanvas().GetTransform().ChildCount(), copies_before);
  EXPECT_EQ(lines, std::vector<std::string>{"paneltest.PopupA.HideView"});

  manager.HideViewUI<PopupB>();
  EXPECT_FALSE(Visible(b));
  EXPECT_TRUE(manager.IsExistUIPanelPool<PopupB>());  // hidden panels stay cached
  manager.HideViewUI("never.shown");                  // ignored
}

TEST_F(UIPanelManagerTest, StartedRunsOnceAndDestroyDropsTheCache) {
  PopupA* first = manager.ShowActivateAnnularViewUI<PopupA>();
  // Started waits for a frame, so a show without a step would leave nothing to count.
  scene.GetWorld().Step();
  manager.HideViewUI<PopupA>();
  manager.ShowActivateAnnularViewUI<PopupA>();
  scene.GetWorld().Step();
  // Two shows with a frame after each still give one set-up, because the second show reuses the
  // cached panel.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "paneltest.PopupA.Started"), 1);

  const engine::Ref<PopupA> old(first);
  // Read while the panel is alive. Ids are compared below instead of pointers, since a new object
  // may be given the old address.
  const auto old_id = first->InstanceId();
  lines.clear();
  manager.DestoryAnnularViewUI<PopupA>();
  // The reference reads empty right after the call, with no step in between.
  EXPECT_FALSE(old);
  EXPECT_FALSE(manager.IsExistUIPanelPool<PopupA>());
  EXPECT_TRUE(lines.empty());  // no HideView on destruction

  PopupA* fresh = manager.ShowActivateAnnularViewUI<PopupA>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->InstanceId(), old_id);
  scene.GetWorld().Step();
  EXPECT_EQ(lines, std::vector<std::string>{"paneltest.PopupA.Started"});
}

TEST_F(UIPanelManagerTest, FailedCreationIsLoggedAndNotCached) {
  engine::LogCapture capture;
  EXPECT_EQ(manager.ShowActivateAnnularViewUI<Unbuilt>(), nullptr);
  EXPECT_TRUE(capture.Contains("loadErr"));
  // Here a copy is made, found to lack the component and destroyed again, so this failure gives
  // the same log and no cache entry.
  EXPECT_EQ(manager.ShowActivateAnnularViewUI<WrongTemplate>(), nullptr);
  EXPECT_FALSE(manager.IsExistUIPanelPool<Unbuilt>());
  EXPECT_FALSE(manager.IsExistUIPanelPool<WrongTemplate>());
  EXPECT_EQ(capture.Count("loadErr"), 2);

  // Without the tagged canvas nothing is made; once there is one again, the next show works.
  ASSERT_NE(manager.ShowActivateAnnularViewUI<PopupA>(), nullptr);
  // From here on the manager's stored canvas reference is dead, which forces a new search by tag.
  engine::Object::Destroy(&scene.GetCanvas().Owner());
  capture.Clear();
  EXPECT_EQ(manager.ShowActivateAnnularViewUI<Home>(), nullptr);
  EXPECT_TRUE(capture.Contains("NO Canvas"));
  EXPECT_FALSE(manager.IsExistUIPanelPool<Home>());
  EXPECT_FALSE(manager.IsExistUIPanelPool<PopupA>());  // went with its canvas
  SceneObject& canvas = SceneObject::Create("Canvas2");
  // The manager searches by tag alone, so the different object name does not matter.
  canvas.SetTag(UIPanelManager::kCanvasTag);
  canvas.AddComponent<engine::Canvas>();
  EXPECT_NE(manager.ShowActivateAnnularViewUI<Home>(), nullptr);
}

// Builds its scenes itself instead of using the fixture, because the manager has to outlive one
// World and then work in a second.
TEST(UIPanelManagerWorldTest, PanelsOfAnEndedWorldAreBuiltAnew) {
  RegisterPanel<Home>();
  UIPanelManager& manager = UIPanelManager::Instance();
  {
    apptest::FrameworkScene first;
    ASSERT_NE(manager.ShowActivateAnnularViewUI<Home>(), nullptr);
  }
  apptest::FrameworkScene second;  // the first panel ended with its World
  EXPECT_FALSE(manager.IsExistUIPanelPool<Home>());
  Home* home = manager.ShowActivateAnnularViewUI<Home>();
  ASSERT_NE(home, nullptr);
  // The parent shows that the canvas reference was renewed as well, not only the panel.
  EXPECT_EQ(home->Owner().GetTransform().Parent(), &second.GetCanvas().GetTransform());
}

TEST_F(UIPanelManagerTest, ButtonsRouteTapsOnlyWhileThePanelIsShown) {
  ButtonPanel* panel = manager.ShowActivateAnnularViewUI<ButtonPanel>();
  ASSERT_NE(panel, nullptr);
  engine::InputInjector input(scene.GetWorld());
  // Centre of a 1920 by 1080 screen, where the 200 by 100 Ok button lies.
  const engine::Vector2 middle(960.0f, 540.0f);
  // Press and release are each followed by a step, so they fall into separate frames.
  const auto tap = [&] {
    input.PointerDown(0, middle);
    scene.GetWorld().Step();
    input.PointerUp(0, middle);
    scene.GetWorld().Step();
  };
  scene.GetWorld().Step();  // Started wires the button
  tap();
  EXPECT_EQ(panel->clicks, 1);

  manager.HideViewUI<ButtonPanel>();
  // The same tap on the hidden panel must not reach the button, so the count stays at 1.
  tap();
  EXPECT_EQ(panel->clicks, 1);

  manager.ShowActivateAnnularViewUI<ButtonPanel>();
  tap();
  EXPECT_EQ(panel->clicks, 2);  // wired once: one click per tap
}

TEST_F(UIPanelManagerTest, InstallElementReusesTheFirstInactiveRow) {
  ButtonPanel* panel = manager.ShowActivateAnnularViewUI<ButtonPanel>();
  ASSERT_NE(panel, nullptr);
  SceneObject* list = panel->GetChildByName("List");
  ASSERT_NE(list, nullptr);
  engine::Transform& rows = list->GetTransform();
  std::vector<SceneObject*> made;
  // Gives indexes 0 to 3. Once the next lines have run, only index 0 is active, so a Row can be
  // reused from 1 and then 3, while 2 has the wrong name.
  for (const char* name : {"Row", "Row", "Other", "Row"}) made.push_back(&SceneObject::Create(name, rows));
  made[1]->SetActive(false);
  made[2]->SetActive(false);
  made[3]->SetActive(false);

  SceneObject* reused = panel->InstallElement(rows, "Row");
  EXPECT_EQ(reused, made[1]);
  EXPECT_TRUE(made[1]->ActiveSelf());
  // Index 1 was activated by the first call, so the lowest inactive Row is now index 3.
  EXPECT_EQ(panel->InstallElement(rows, "Row"), made[3]);

  // Only active rows of the name left: a new one from the template, named and scaled.
  SceneObject* created = panel->InstallElement(rows, "Row");
  ASSERT_NE(created, nullptr);
  // Four rows made by hand plus one from the template; the two reuses added none.
  EXPECT_EQ(rows.ChildCount(), 5);
  EXPECT_EQ(created->Name(), "Row");
  EXPECT_EQ(created->GetTransform().LocalScale(), engine::Vector3::kOne);

  panel->RecycleElement(rows);
  for (engine::Transform* child : rows.Children())
    EXPECT_FALSE(child->Owner().ActiveSelf()) << child->Owner().Name();

  engine::LogCapture capture;
  EXPECT_EQ(panel->GetChildByName("Nowhere"), nullptr);
  // The log gives the missing name first and then the name of the panel's root object.
  EXPECT_TRUE(capture.Contains("Nowhere>NO > paneltest.ButtonPanel"));
  EXPECT_EQ(panel->GetThisUICanvas(), &scene.GetCanvas());
}

}  // namespace
