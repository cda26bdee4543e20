/*
 * Checks asset bundles from end to end: a folder or a list of in-memory members is packed into an
 * archive, loaded as a bundle, and its assets are asked for by name and type. The fixture class
 * registers a test component and a test asset kind before each test and resets both registries
 * afterwards, because they are reached through static calls and would otherwise carry over. Tests
 * on good input compare the loaded objects with known values, while tests on damaged input pair it
 * with a fragment of the log line it must cause. Damage to the archive or its manifest is expected
 * to fail the whole load; damage inside a member shows only when its asset is asked for.
 */
#include "platform/bundle/AssetBundle.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/bundle/BundleArchive.h"
#include "platform/bundle/BundleAssetTypes.h"
#include "platform/bundle/BundleComponentRegistry.h"
#include "platform/bundle/BundleLimits.h"
#include "platform/bundle/BundleWriter.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture2D.h"
#include "platform/resources/TextAsset.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestTree.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A registered asset kind, as the scene module registers its decal atlas.
struct TestAtlas {
  // Non-null in every atlas the registered reader hands out, since the reader gives up when the
  // material does not load.
  std::shared_ptr<Material> material;
  std::vector<std::string> sprites;
};

// A component of another module, with references into its template and its bundle.
class TestPointer : public Component {
 public:
  TestPointer() = default;
  TestPointer(const TestPointer&) = default;
  void SetTarget(SceneObject* target) { target_ = target; }
  void SetLabel(std::string label) { label_ = std::move(label); }
  void SetMarks(std::shared_ptr<TestAtlas> marks) { marks_ = std::move(marks); }
  // A Ref does not keep its object alive: it tests false once the object is destroyed, which the
  // caching and unloading tests rely on.
  Ref<SceneObject> target_;
  Ref<SceneObject> prefab_;
  std::string label_;
  std::shared_ptr<TestAtlas> marks_;
};

// Runs from SetUp, so each test starts with both registrations in place. The component covers the
// ways a field can be declared here: custom functions that judge the value themselves, a plain
// value passed to a setter, and a shared asset passed to a setter.
void RegisterTestTypes() {
  BundleComponentRegistry::Register(
      ComponentFields::Of<TestPointer>("TestPointer")
          .Custom<TestPointer>("target",
                               [](TestPointer& pointer, const Json& value, const FieldContext& context) {
                                 SceneObject* target = context.Object(value);
                                 // The pointer is set before the result is judged, so a failed
                                 // lookup stores null and then reports failure through the return
                                 // value. The "wrong reference" case expects that to fail the
                                 // whole template with a line naming field 'target'.
                                 pointer.SetTarget(target);
                                 return target != nullptr;
                               })
          .Custom<TestPointer>("prefab",
                               [](TestPointer& pointer, const Json& value, const FieldContext& context) {
                                 // Loading an asset from inside a field makes one template depend
                                 // on another. This is how the "loop" template comes to ask for
                                 // itself while it is still being read.
                                 pointer.prefab_ = context.Asset<SceneObject>(value);
                                 return static_cast<bool>(pointer.prefab_);
                               })
          // Uses the JSON API as a careless module might: it throws on a value of another type.
          .Custom<TestPointer>("count", [](TestPointer&, const Json& value,
                                           const FieldContext&) { return value.get<int>() >= 0; })
          .Value("label", &TestPointer::SetLabel)
          .Asset("marks", &TestPointer::SetMarks));
  // The reader may report failure in two ways: by returning an empty pointer, or by letting a JSON
  // exception out when "sprites" is missing or holds something other than strings.
  BundleAssetTypes::Register<TestAtlas>("TestAtlas", [](const BundleAssetTypes::ReadContext& context) {
    auto atlas = std::make_shared<TestAtlas>();
    // Goes through the same bundle instead of reading the file itself, so the atlas shares the
    // material object that a direct LoadAsset call returns.
    atlas->material = context.bundle.LoadAsset<Material>(context.data.value("material", std::string()));
    // The empty pointer is spelled with its full type because both return statements of the lambda
    // must deduce the same type; a bare nullptr would not compile next to the shared_ptr below.
    if (!atlas->material) return std::shared_ptr<TestAtlas>();
    atlas->sprites = context.data.at("sprites").get<std::vector<std::string>>();
    return atlas;
  });
}

// Copies the characters without a terminating zero, so the member is exactly as long as the text.
// A literal passed directly ends at its first zero byte.
std::vector<std::uint8_t> Bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// The assets text is pasted between the brackets unchecked, so a test can pass broken JSON on
// purpose. Manifest("", 2) gives a well-formed manifest of version 2 with an empty asset list.
std::string Manifest(const std::string& assets, int version = 1) {
  return R"({"format": "df-asset-bundle", "version": )" + std::to_string(version) + R"(, "assets": [)" +
         assets + "]}";
}

class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    // The process id and the test name together keep test processes that run at the same time out
    // of each other's files.
    folder_ = fs::temp_directory_path() / ("df-bundle-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run that ended before TearDown may have left under the same name,
    // since process ids are reused.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Resetting drops only what was registered from outside; a later test shows that BoxCollider
    // can still be found after a reset.
    BundleComponentRegistry::Reset();
    BundleAssetTypes::Reset();
    fs::remove_all(folder_);
  }

  // The fixture folder, built as the builder tool builds it.
  std::shared_ptr<AssetBundle> BuildFixture() {
    // The output path matters beyond this method: two tests call BuildFixture and then read the
    // file "basic" back as a raw archive.
    const fs::path output = folder_ / "basic";
    const BundleWriter::Result result = BundleWriter::Build(testtree::Fixture("bundles/basic"), output);
    // An EXPECT lets the method go on after a failed build, because ASSERT cannot be used in a
    // function that returns a value. The callers therefore assert that the returned bundle is not
    // null.
    EXPECT_TRUE(result.ok) << (result.messages.empty() ? "" : result.messages.front());
    return AssetBundle::LoadFromFile(output);
  }

  // Goes through a real file, so the tests see the bytes that the archive writer puts on disk. The
  // path is the same on every call, but the bytes are returned by value, so a table can hold the
  // results of many calls.
  std::vector<std::uint8_t> Archive(const BundleArchive::Members& members) {
    const fs::path path = folder_ / "archive.zip";
    std::string reason;
    EXPECT_TRUE(BundleArchive::Write(path, members, &reason)) << reason;
    return *BundleArchive::ReadFile(path, &reason);
  }

  // A bundle of one template made from description.
  std::shared_ptr<AssetBundle> TemplateBundle(const std::string& description) {
    // The description becomes a member of its own and not part of the manifest, so even malformed
    // text gives a bundle that loads; the error comes when "t" is asked for. The second template,
    // "loop", names itself as its prefab and is there for the test on circular references.
    return AssetBundle::LoadFromMemory(
        "t",
        Archive(
            {{"manifest.json", Bytes(Manifest(R"({"name": "t", "type": "template", "file": "t.json"},
                                          {"name": "loop", "type": "template", "file": "loop.json"})"))},
             {"t.json", Bytes(description)},
             {"loop.json",
              Bytes(
                  R"({"name": "L", "components": [{"type": "TestPointer", "prefab": {"asset": "loop"}}]})")}}));
  }

  // The loading calls take no world, yet the tests expect loaded text to use this world's glyph
  // atlas and count this world's objects after a failed load. As a fixture member it outlives the
  // bundles and refs that are local to a test body.
  World world_;
  fs::path folder_;
};

// Walks one template from its root to its children and checks values that differ from one another,
// so a swapped or skipped field shows up.
TEST_F(AssetBundleTest, TemplateReadsBackWithItsComponentsFieldsAndReferences) {
  const auto bundle = BuildFixture();
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->Name(), "basic");
  // The comparison is between vectors, so the order of the names is checked as well as the set.
  EXPECT_EQ(bundle->GetAllAssetNames(),
            (std::vector<std::string>{"1001", "sign", "grass", "red", "notes", "ding", "marks"}));
  EXPECT_TRUE(bundle->Contains("1001"));
  EXPECT_FALSE(bundle->Contains("1002"));

  const Ref<SceneObject> barrier = bundle->LoadAsset<SceneObject>("1001");
  ASSERT_TRUE(barrier);
  EXPECT_TRUE(barrier->IsTemplate());
  EXPECT_EQ(barrier->Name(), "Barrier");
  EXPECT_EQ(barrier->Tag(), "Obstacle");
  EXPECT_EQ(barrier->Layer(), 8);
  const Transform& pose = barrier->GetTransform();
  EXPECT_EQ(pose.LocalPosition(), Vector3(1, 2, 3));
  // Compared with a tolerance, unlike the position and scale, because the angle is worked out from
  // the stored rotation and need not come back as exactly 90.
  EXPECT_NEAR(pose.LocalEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(pose.LocalScale(), Vector3(2, 2, 2));

  const auto* box = barrier->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_EQ(box->Center(), Vector3(0, 0.5f, 0));
  EXPECT_EQ(box->Size(), Vector3(4, 1, 0.5f));
  const auto* body = barrier->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->Mass(), 250.0f);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());

  Transform* board = pose.Find("Board");
  ASSERT_NE(board, nullptr);
  const auto* filter = board->Owner().GetComponent<MeshFilter>();
  ASSERT_NE(filter, nullptr);
  // Compares pointers: the mesh in the template must be the very object that a direct load
  // returns, not an equal copy.
  EXPECT_EQ(filter->SharedMesh(), bundle->LoadAsset<Mesh>("sign"));
  const auto* renderer = board->Owner().GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // Asserted before the slots are indexed. The second slot is empty but still counts, so the
  // materials after an empty slot would keep their positions.
  ASSERT_EQ(renderer->MaterialCount(), 2);
  EXPECT_EQ(renderer->SharedMaterials()[0], bundle->LoadAsset<Material>("red"));
  EXPECT_EQ(renderer->SharedMaterials()[1], nullptr);
  EXPECT_EQ(renderer->ShadowCasting(), ShadowCastingMode::Off);

  Transform* lamp = pose.Find("Lamp");
  ASSERT_NE(lamp, nullptr);
  // The child is switched off in the description, and Find must still return it.
  EXPECT_FALSE(lamp->Owner().ActiveSelf());
  EXPECT_EQ(lamp->LocalPosition(), Vector3(0, 3, 0));
  const auto* light = lamp->Owner().GetComponent<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->Type(), LightType::Spot);
  EXPECT_NEAR(light->GetColor().g, 0.8f, 1e-6f);
  EXPECT_FLOAT_EQ(light->Intensity(), 2.5f);

  const auto* pointer = barrier->GetComponent<TestPointer>();
  ASSERT_NE(pointer, nullptr);
  // The reference was written as an object of the same template, so it has to resolve to this
  // template's own Board child.
  EXPECT_EQ(pointer->target_, Ref<SceneObject>(&board->Owner()));
  EXPECT_EQ(pointer->label_, "north");
  EXPECT_EQ(pointer->marks_, bundle->LoadAsset<TestAtlas>("marks"));

  // A template serves Instantiate; the copy lives in the scene.
  SceneObject& copy = SceneObject::Instantiate(*barrier);
  // The template flag must not travel with the copy, while the components and children must.
  EXPECT_FALSE(copy.IsTemplate());
  ASSERT_NE(copy.GetComponent<BoxCollider>(), nullptr);
  EXPECT_EQ(copy.GetComponent<BoxCollider>()->Size(), Vector3(4, 1, 0.5f));
  EXPECT_NE(copy.GetTransform().Find("Board"), nullptr);
}

// Converting from glTF mirrors one axis. A mirror turns every triangle inside out, so the winding
// has to be reversed with it or the faces would point away from their normals.
TEST_F(AssetBundleTest, GltfMeshFacesTheSameWayInOurSpace) {
  const auto bundle = BuildFixture();
  ASSERT_NE(bundle, nullptr);
  const std::shared_ptr<Mesh> mesh = bundle->LoadAsset<Mesh>("sign");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->Name(), "sign");
  // Four vertices belong to the first submesh and three to the second; both index into one shared
  // vertex list, which is why the second submesh starts at index 4.
  ASSERT_EQ(mesh->VertexCount(), 7);
  ASSERT_EQ(mesh->SubMeshCount(), 2);
  // x mirrored, winding reversed, v flipped.
  EXPECT_EQ(mesh->Vertices()[1], Vector3(-0.5f, -0.5f, 0));
  // Undoing the swap of the last two indices of each triangle gives 0, 1, 2 and 0, 2, 3, the two
  // halves of a quad around vertex 0.
  EXPECT_EQ(mesh->GetTriangles(0), (std::vector<std::int32_t>{0, 2, 1, 0, 3, 2}));
  EXPECT_EQ(mesh->GetTriangles(1), (std::vector<std::int32_t>{4, 6, 5}));
  EXPECT_EQ(mesh->Uv()[0], Vector2(0, 0));
  EXPECT_EQ(mesh->Uv()[3], Vector2(0, 1));
  // The stored normals agree with the ones the triangles give in our winding.
  Mesh recalculated(*mesh);
  // Works on a copy so that the normals stored in the file remain available for comparison.
  recalculated.RecalculateNormals();
  for (int i = 0; i < mesh->VertexCount(); ++i) {
    EXPECT_EQ(mesh->Normals()[static_cast<std::size_t>(i)], Vector3(0, 0, 1));
    // The dot product of two unit vectors is 1 when they agree and -1 when they are opposite, so a
    // forgotten winding reversal fails here even though the stored normals look right.
    EXPECT_NEAR(Vector3::Dot(recalculated.Normals()[static_cast<std::size_t>(i)],
                             mesh->Normals()[static_cast<std::size_t>(i)]),
                1.0f, 1e-5f);
  }
  // The bounds are checked after the mirroring; leaving x unmirrored would give a range from -0.5
  // to 1 instead of -1 to 0.5.
  EXPECT_EQ(mesh->GetBounds().Max(), Vector3(0.5f, 1, 1));
  EXPECT_EQ(mesh->GetBounds().Min(), Vector3(-1, -0.5f, 0));
}

TEST_F(AssetBundleTest, TextureMaterialTextAudioAndRegisteredTypeReadBack) {
  const auto bundle = BuildFixture();
  ASSERT_NE(bundle, nullptr);
  const auto texture = bundle->LoadAsset<Texture2D>("grass");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Name(), "grass");
  EXPECT_EQ(texture->Width(), 2);
  EXPECT_EQ(texture->GetPixelRgba(0, 0), 0x0000FFFFu);  // bottom left: the picture's lower row
  EXPECT_EQ(texture->GetPixelRgba(0, 1), 0xFF0000FFu);

  const auto material = bundle->LoadAsset<Material>("red");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->ShaderName(), "Standard");
  EXPECT_EQ(material->MainColor(), Color(1, 0, 0, 1));
  // The channel is an eighth-bit step value, 32 of 255 or about 0.1255, which a float cannot hold
  // exactly, hence the tolerance.
  EXPECT_NEAR(material->GetColor("_EmissionColor").r, 32.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Glossiness"), 0.25f);
  EXPECT_EQ(material->GetVector("_Wind"), Vector4(1, 0, 0.5f, 2));
  // Pointer equality with the texture loaded above shows that the material took its texture from
  // the bundle's already loaded asset.
  EXPECT_EQ(material->MainTexture(), texture);
  EXPECT_EQ(material->MainTextureScale(), Vector2(4, 2));
  EXPECT_EQ(material->MainTextureOffset(), Vector2(0.5f, 0));
  EXPECT_EQ(material->RenderQueue(), 2450);

  const auto text = bundle->LoadAsset<TextAsset>("notes");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "Keep to the right.\n");
  const auto clip = bundle->LoadAsset<AudioClip>("ding");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "ding");
  EXPECT_NEAR(clip->Length(), 0.1f, 1e-4f);

  const auto atlas = bundle->LoadAsset<TestAtlas>("marks");
  ASSERT_NE(atlas, nullptr);
  // The registered reader asked the bundle for "red", so it must have been given the same object
  // as the direct load above.
  EXPECT_EQ(atlas->material, material);
  EXPECT_EQ(atlas->sprites, (std::vector<std::string>{"arrow", "stop"}));
}

// Covers what the bundle remembers between loads, and that asking for an asset as another type
// yields nothing instead of a wrongly typed object.
TEST_F(AssetBundleTest, SameAssetTwiceIsTheSameObjectAndAnotherTypeIsNone) {
  const auto bundle = BuildFixture();
  ASSERT_NE(bundle, nullptr);
  const Ref<SceneObject> first = bundle->LoadAsset<SceneObject>("1001");
  ASSERT_TRUE(first);
  EXPECT_EQ(bundle->LoadAsset<SceneObject>("1001"), first);
  // Both results are held at once while they are compared, so equal pointers really mean one
  // object and not memory that was freed and used again.
  EXPECT_EQ(bundle->LoadAsset<Mesh>("sign"), bundle->LoadAsset<Mesh>("sign"));
  EXPECT_EQ(bundle->LoadAsset<TestAtlas>("marks"), bundle->LoadAsset<TestAtlas>("marks"));

  // Starts capturing only now, so lines from building and loading the fixture cannot satisfy the
  // check below.
  LogCapture log;
  EXPECT_EQ(bundle->LoadAsset<Mesh>("grass"), nullptr);
  EXPECT_FALSE(bundle->LoadAsset<SceneObject>("sign"));
  EXPECT_EQ(bundle->LoadAsset<Texture2D>("missing"), nullptr);
  EXPECT_TRUE(log.Contains("no asset 'missing'"));
  // A template destroyed by its holder is read again on the next load.
  Object::DestroyImmediate(first.Get());
  const Ref<SceneObject> again = bundle->LoadAsset<SceneObject>("1001");
  ASSERT_TRUE(again);
  // The new template must not bring the old reference back to life: a Ref follows one particular
  // object, not the name it was loaded under.
  EXPECT_FALSE(first);
}

// Runs the same steps for both values of the flag. Only the fate of the templates may differ;
// after either call the bundle itself must answer as empty.
TEST_F(AssetBundleTest, UnloadReleasesTheBundleAndOptionallyWhatItHandedOut) {
  for (const bool unload_loaded_objects : {false, true}) {
    SCOPED_TRACE(unload_loaded_objects);
    // Each round builds and loads a new bundle, because an unloaded one gives out nothing more.
    const auto bundle = BuildFixture();
    ASSERT_NE(bundle, nullptr);
    const Ref<SceneObject> barrier = bundle->LoadAsset<SceneObject>("1001");
    // A second reference to a child shows whether destroying the template reaches down its
    // hierarchy.
    const Ref<SceneObject> board(&barrier->GetTransform().Find("Board")->Owner());
    const std::shared_ptr<Mesh> mesh = bundle->LoadAsset<Mesh>("sign");
    bundle->Unload(unload_loaded_objects);

    EXPECT_FALSE(bundle->IsLoaded());
    EXPECT_FALSE(bundle->Contains("1001"));
    EXPECT_TRUE(bundle->GetAllAssetNames().empty());
    EXPECT_FALSE(bundle->LoadAsset<SceneObject>("1001"));
    EXPECT_EQ(bundle->LoadAsset<Mesh>("sign"), nullptr);
    // With false the template survives and the reference stays true; with true it is destroyed and
    // the reference turns false.
    EXPECT_EQ(static_cast<bool>(barrier), !unload_loaded_objects);
    EXPECT_EQ(static_cast<bool>(board), !unload_loaded_objects);
    // Shared assets stay with their holders either way.
    EXPECT_EQ(mesh->VertexCount(), 7);
    bundle->Unload(true);  // a second release changes nothing
  }
}

TEST_F(AssetBundleTest, DamagedBundlesFailCleanlyWithALogLine) {
  const BundleArchive::Members good = {
      {"manifest.json", Bytes(Manifest(R"({"name": "n", "type": "text", "file": "n.txt"})"))},
      {"n.txt", Bytes("text")}};
  const std::vector<std::uint8_t> good_bytes = Archive(good);
  // Proves that the undamaged bytes load, so the truncated variants made from them can fail only
  // because of the cut.
  ASSERT_NE(AssetBundle::LoadFromMemory("good", good_bytes), nullptr);

  std::string many_assets;
  // The bound is inclusive, which gives one asset more than the limit: 8193 entries for a limit of
  // 8192. Each name is different, so the check for duplicate names cannot be what refuses the
  // list.
  for (std::size_t i = 0; i <= BundleLimits::kMaxAssets; ++i) {
    // Appended piece by piece: a chain of + here trips a false -Wrestrict in g++ 12.
    if (i > 0) many_assets += ',';
    many_assets += R"({"name": "a)";
    many_assets += std::to_string(i);
    many_assets += R"(", "type": "text", "file": "n.txt"})";
  }
  // One hundred arrays inside each other form valid JSON, so only the depth check can reject the
  // text.
  const std::string deep = std::string(100, '[') + std::string(100, ']');
  // Letters that deflate no better than about 2 : 1, so only the manifest's own cap stops it.
  std::string huge = R"({"format": "df-asset-bundle", "version": 1, "assets": [], "pad": ")";
  // A fixed start value makes the generated letters the same on every run.
  std::uint32_t state = 7;
  // Stops at the first length above the cap. The state wraps modulo 2 to the 32nd, which is well
  // defined for unsigned values, and the letter comes from the top eight bits, which vary better
  // than the low bits of such a generator.
  while (huge.size() <= BundleLimits::kMaxJsonBytes)
    huge += static_cast<char>('a' + ((state = state * 1664525u + 1013904223u) >> 24) % 26);
  huge += "\"}";
  // The last field is only a fragment of the expected line, so the test does not depend on its
  // full wording.
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* logged;
  };
  // A zip archive ends with the record that locates its directory, so cutting even the last byte
  // damages the part a reader needs first. The cases for the manifest each keep the rest of the
  // archive valid, so that one check alone is responsible for the refusal.
  const std::vector<Case> cases = {
      {"empty", {}, "cannot load 'x'"},
      {"not an archive", Bytes("plain text, not a bundle"), "not a readable archive"},
      {"truncated", std::vector<std::uint8_t>(good_bytes.begin(), good_bytes.begin() + good_bytes.size() / 2),
       "cannot load 'x'"},
      {"last byte cut", std::vector<std::uint8_t>(good_bytes.begin(), good_bytes.end() - 1),
       "cannot load 'x'"},
      {"no manifest", Archive({{"n.txt", Bytes("text")}}), "no manifest.json"},
      {"bad manifest JSON", Archive({{"manifest.json", Bytes("{\"format\": ")}}), "malformed JSON"},
      {"manifest too deep", Archive({{"manifest.json", Bytes(deep)}}), "nests too deep"},
      {"manifest too large", Archive({{"manifest.json", Bytes(huge)}}),
       "manifest.json: the JSON is over the size"},
      {"other format",
       Archive({{"manifest.json", Bytes(R"({"format": "zip", "version": 1, "assets": []})")}}),
       "not a bundle manifest"},
      {"newer version", Archive({{"manifest.json", Bytes(Manifest("", 2))}}), "unsupported version 2"},
      {"missing member file",
       Archive({{"manifest.json", Bytes(Manifest(R"({"name": "n", "type": "text", "file": "gone.txt"})"))}}),
       "does not hold"},
      {"asset without a type",
       Archive(
           {{"manifest.json", Bytes(Manifest(R"({"name": "n", "file": "n.txt"})"))}, {"n.txt", Bytes("t")}}),
       "needs a \"name\", a \"type\""},
      {"too many assets", Archive({{"manifest.json", Bytes(Manifest(many_assets))}, {"n.txt", Bytes("t")}}),
       "over the limit"},
      // Read no further than the first asset over the cap: the broken rest is never seen.
      {"too many assets, then anything",
       Archive({{"manifest.json", Bytes(Manifest(many_assets + R"(, {"name": )"))}, {"n.txt", Bytes("t")}}),
       "\"assets\" is over the limit of 8192"},
      {"asset named twice",
       Archive({{"manifest.json", Bytes(Manifest(R"({"name": "n", "type": "text", "file": "n.txt"},
                                                    {"name": "n", "type": "text", "file": "n.txt"})"))},
                {"n.txt", Bytes("t")}}),
       "twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case keeps an earlier case's line from matching this one's fragment.
    LogCapture log;
    EXPECT_EQ(AssetBundle::LoadFromMemory("x", c.bytes), nullptr);
    EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "no log line" : log.Lines().back().text);
  }

  LogCapture log;
  // Also checks that the path is named in the log, since no bundle name is given for a file that
  // cannot be opened.
  EXPECT_EQ(AssetBundle::LoadFromFile(folder_ / "absent"), nullptr);
  EXPECT_TRUE(log.Contains("absent"));
}

// One bundle holds several damaged members next to a good one. Loading the bundle must succeed,
// each damaged asset must fail with its own reason, and the good mesh must still load at the end.
TEST_F(AssetBundleTest, DamagedAssetsFailAloneAndTheBundleStaysUsable) {
  // A valid binary glTF from the fixture, to damage.
  const auto fixture = BuildFixture();
  ASSERT_NE(fixture, nullptr);
  std::string reason;
  const auto archive = BundleArchive::Read(*BundleArchive::ReadFile(folder_ / "basic", &reason), &reason);
  ASSERT_TRUE(archive) << reason;
  const std::vector<std::uint8_t> glb = archive->at("meshes/sign.glb");
  std::vector<std::uint8_t> bad_index = glb;
  // The first accessor's JSON says "count":4; claim more than the buffer holds.
  const std::string json(glb.begin() + 20, glb.begin() + 20 + (glb[12] | glb[13] << 8));
  // The position is counted from the start of the JSON text, which begins 20 bytes into the file
  // after the 12-byte file header and the 8-byte chunk header. That is why 20 is added again when
  // the byte is patched.
  const std::size_t count_at = json.find("\"count\":4");
  ASSERT_NE(count_at, std::string::npos);
  // The quoted key and its colon take 8 characters, so offset 8 is the digit. Replacing one digit
  // with another keeps all lengths in the file right, and only the accessor's range is wrong.
  bad_index[20 + count_at + 8] = '9';
  std::vector<std::uint8_t> bad_length = glb;
  // Byte 8 is the lowest byte of the total length in the file header. Flipping this bit changes
  // the stated length by 16 while the data stays as it was.
  bad_length[8] ^= 0x10;

  // Several names share a member on purpose: garbage.glb is tried as a mesh, a picture and a
  // sound, and good.glb is also asked for a mesh name it does not contain.
  const BundleArchive::Members members = {
      {"manifest.json", Bytes(Manifest(R"({"name": "garbage", "type": "mesh", "file": "garbage.glb"},
                                          {"name": "overrun", "type": "mesh", "file": "overrun.glb"},
                                          {"name": "length", "type": "mesh", "file": "length.glb"},
                                          {"name": "good", "type": "mesh", "file": "good.glb"},
                                          {"name": "other", "type": "mesh", "file": "good.glb", "mesh": "Other"},
                                          {"name": "picture", "type": "texture", "file": "garbage.glb"},
                                          {"name": "sound", "type": "audio", "file": "garbage.glb"},
                                          {"name": "material", "type": "material", "file": "material.json"},
                                          {"name": "unknown", "type": "Unregistered", "file": "material.json"})"))},
      {"garbage.glb", Bytes("glTF but not really")},
      {"overrun.glb", bad_index},
      {"length.glb", bad_length},
      {"good.glb", glb},
      {"material.json", Bytes(R"({"textures": {"_MainTex": {"asset": "missing"}}})")}};
  // This succeeds because the manifest is sound and every file it lists is present; the contents
  // of the members are not judged yet.
  const auto bundle = AssetBundle::LoadFromMemory("damaged", Archive(members));
  ASSERT_NE(bundle, nullptr);
  const struct {
    const char* name;
    const char* logged;
  } cases[] = {{"garbage", "not a binary glTF"},    {"overrun", "runs past its buffer view"},
               {"length", "length does not match"}, {"other", "no mesh 'Other'"},
               {"picture", "not a readable PNG"},   {"sound", "not a readable sound"},
               {"material", "property '_MainTex'"}, {"unknown", "no module registered"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // Lets the manifest's type choose the loader, so one loop can cover meshes, pictures, sounds,
    // materials and a type that nobody registered.
    EXPECT_FALSE(bundle->LoadByManifestType(c.name));
    EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "no log line" : log.Lines().back().text);
  }
  // The failed request for "Other" in the same file must not have spoiled this one.
  EXPECT_NE(bundle->LoadAsset<Mesh>("good"), nullptr);
}

// A side x side PNG of one colour: a few KiB that decode to side * side * 4 bytes.
std::vector<std::uint8_t> FlatPng(int side) {
  // The structure starts zeroed and the version is filled in before libpng is called, as its
  // simplified interface requires.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(side);
  image.height = static_cast<png_uint_32>(side);
  image.format = PNG_FORMAT_RGBA;
  // The cast comes first so that the whole product is computed in size_t and not in int.
  const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4, 0x7f);
  png_alloc_size_t size = 0;
  // With no target buffer, the call only reports how much memory the encoded picture needs. A row
  // stride of 0 means rows packed without gaps.
  EXPECT_NE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr), 0);
  std::vector<std::uint8_t> png(size);
  EXPECT_NE(png_image_write_to_memory(&image, png.data(), &size, 0, pixels.data(), 0, nullptr), 0);
  // The second call writes the number of bytes it really used back into size, so the buffer is
  // trimmed to that.
  png.resize(size);
  return png;
}

// Many assets naming one small picture: each decodes anew, and together they stop at the
// bundle's budget instead of taking whatever memory they name. Once it is spent, every kind
// of asset is refused by it.
TEST_F(AssetBundleTest, DecodedAssetsStopAtTheBundlesBudget) {
  constexpr int kSide = 2048;
  // One picture decodes to 2048 * 2048 * 4 = 16777216 bytes, 16 MiB. Widening the first factor
  // makes the multiplication 64-bit.
  constexpr std::uint64_t kPerPicture = std::uint64_t{kSide} * kSide * 4;
  // Integer division leaves the number of whole pictures that fit, so picture number fit, counting
  // from 0, is the first that must be refused.
  const std::size_t fit = BundleLimits::kMaxDecodedBytes / kPerPicture;
  // Called for the file it writes, which is read as a raw archive below; the bundle itself is
  // dropped at once.
  ASSERT_NE(BuildFixture(), nullptr);
  std::string reason;
  auto members = BundleArchive::Read(*BundleArchive::ReadFile(folder_ / "basic", &reason), &reason);
  ASSERT_TRUE(members) << reason;
  const std::vector<std::uint8_t>& fixture_manifest = members->at("manifest.json");
  // The manifest bytes are copied into a string and parsed before the member is replaced, because
  // the name above is only a reference into the member map.
  Json manifest = Json::parse(std::string(fixture_manifest.begin(), fixture_manifest.end()));
  // Two pictures too many, so that the refusal is seen to repeat and to be logged for each refused
  // asset.
  for (std::size_t i = 0; i < fit + 2; ++i)
    manifest["assets"].push_back(
        {{"name", "p" + std::to_string(i)}, {"type", "texture"}, {"file", "flat.png"}});
  (*members)["manifest.json"] = Bytes(manifest.dump());
  (*members)["flat.png"] = FlatPng(kSide);
  // Shows that the archive's own size gives no hint of the cost: less than 200 KiB stored against
  // 16 MiB decoded for each name.
  ASSERT_LT(members->at("flat.png").size(), 200u * 1024u);
  const auto bundle = AssetBundle::LoadFromMemory("flat", Archive(*members));
  ASSERT_NE(bundle, nullptr);

  std::size_t loaded = 0;
  LogCapture log;
  for (std::size_t i = 0; i < fit + 2; ++i)
    loaded += bundle->LoadAsset<Texture2D>("p" + std::to_string(i)) != nullptr;
  // Must match exactly: a lower count would mean that something is charged twice, a higher one
  // that the budget is not kept.
  EXPECT_EQ(loaded, fit);
  EXPECT_EQ(log.Count("budget"), 2);
  // What was loaded stays loaded; a later asking of a refused one adds no line.
  EXPECT_EQ(bundle->LoadAsset<Texture2D>("p0")->Width(), kSide);
  // The refusal is remembered by name, so asking again returns null without a third line.
  EXPECT_EQ(bundle->LoadAsset<Texture2D>("p" + std::to_string(fit)), nullptr);
  EXPECT_EQ(log.Count("budget"), 2);

  // These assets are asked for here for the first time, so a remembered failure cannot explain the
  // nulls. Even the notes, 19 bytes of text, are refused.
  EXPECT_FALSE(bundle->LoadAsset<SceneObject>("1001"));
  EXPECT_EQ(bundle->LoadAsset<Mesh>("sign"), nullptr);
  EXPECT_EQ(bundle->LoadAsset<Material>("red"), nullptr);
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("notes"), nullptr);
  EXPECT_EQ(bundle->LoadAsset<AudioClip>("ding"), nullptr);
  EXPECT_EQ(bundle->LoadAsset<TestAtlas>("marks"), nullptr);
  for (const std::string name : {"1001", "sign", "red", "notes", "ding", "marks"}) {
    SCOPED_TRACE(name);
    // Takes the first line that contains the name in quotes; the quotes keep a name from matching
    // inside a longer word. Finding "budget" on that same line ties the refusal to this asset and
    // not to another.
    const auto line =
        std::find_if(log.Lines().begin(), log.Lines().end(), [&name](const LogCapture::Line& entry) {
          return entry.text.find("'" + name + "'") != std::string::npos;
        });
    ASSERT_NE(line, log.Lines().end());
    EXPECT_NE(line->text.find("budget"), std::string::npos) << line->text;
  }
}

// Members are read when an asset asks for them: a damaged one fails its asset alone.
TEST_F(AssetBundleTest, MembersAreReadWhenAskedFor) {
  std::vector<std::uint8_t> bytes =
      Archive({{"manifest.json", Bytes(Manifest(R"({"name": "good", "type": "text", "file": "good.txt"},
                                                 {"name": "bad", "type": "text", "file": "bad.txt"})"))},
               {"good.txt", Bytes("fine")},
               {"bad.txt", Bytes("stored as it is, with a checksum of its own")}});
  // Stored (too short to deflate): its text stands in the archive as written.
  const std::string text = "with a checksum";
  // Finds the member's text inside the finished archive. This works only while the member is
  // stored without compression, and the assertion below stops the test before an end iterator is
  // dereferenced if that ever changes.
  const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
  ASSERT_NE(at, bytes.end());
  *at ^= 0x20;
  // The flipped bit turned 'w' into 'W', so the sizes still fit and only the member's checksum
  // disagrees. The bundle loads because that checksum is not compared until the member is read.
  const auto bundle = AssetBundle::LoadFromMemory("lazy", bytes);
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("good")->Text(), "fine");
  LogCapture log;
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("bad"), nullptr);
  EXPECT_TRUE(log.Contains("damaged")) << (log.Lines().empty() ? "no log line" : log.Lines().back().text);
}

// Rewrites the uncompressed size that member's local header and directory record give.
void ClaimSize(std::vector<std::uint8_t>& archive, std::string_view member, std::uint32_t size) {
  // Reads a little-endian number by starting at its last byte: the bytes 50 4b 03 04 become
  // 0x04034b50.
  const auto field = [&archive](std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | archive[at + static_cast<std::size_t>(i)];
    return value;
  };
  // Offsets in a record of its signature, uncompressed size, name length and name.
  const auto patch = [&](std::uint32_t signature, std::size_t size_at, std::size_t length_at,
                         std::size_t name_at) {
    int patched = 0;
    // Tries every offset instead of following the archive's structure. The name is the last thing
    // looked at in a record, so a bound that keeps the name inside the archive keeps the other
    // fields inside too.
    for (std::size_t at = 0; at + name_at + member.size() <= archive.size(); ++at) {
      // The signature alone could occur by chance in packed data, so the name length and the name
      // itself must match as well.
      if (field(at, 4) != signature || field(at + length_at, 2) != member.size() ||
          std::string_view(reinterpret_cast<const char*>(&archive[at + name_at]), member.size()) != member)
        continue;
      // Writes the lowest byte first, the byte order in which zip stores its numbers.
      for (std::size_t i = 0; i < 4; ++i) archive[at + size_at + i] = (size >> (8 * i)) & 0xffu;
      ++patched;
    }
    // Zero would mean that the member was not found, and more than one that unrelated bytes were
    // changed.
    EXPECT_EQ(patched, 1) << std::hex << signature;
  };
  // The size stands in both records, and both are changed so that they still agree with each
  // other.
  patch(0x04034b50u, 22, 26, 30);  // local header
  patch(0x02014b50u, 24, 28, 46);  // directory record
}

// Assets that share a member read it anew each, and what all reads may decompress together
// is capped. A member that claims more than it holds is charged its claim when its read is
// tried (the read then fails), so the cap is reached without decompressing gigabytes. The
// claim is the largest that needs no ratio to its stored size, so the archive stays tiny.
TEST_F(AssetBundleTest, ReadsOfAllMembersTogetherStopAtTheirCap) {
  constexpr std::uint64_t kClaim = BundleLimits::kRatioExemptBytes;
  // The number of whole claims the cap has room for. The loops use it as the last attempt that
  // must not hit the cap and the first one that must.
  constexpr std::uint64_t kTries = BundleLimits::kMaxMemberReadBytes / kClaim;
  std::string assets = R"({"name": "fine", "type": "text", "file": "fine.txt"})";
  // The inclusive bound makes one asset more than the cap has room for, t0 up to and including t
  // followed by kTries.
  for (std::uint64_t i = 0; i <= kTries; ++i)
    assets += R"(, {"name": "t)" + std::to_string(i) + R"(", "type": "text", "file": "short.txt"})";
  std::vector<std::uint8_t> bytes = Archive({{"manifest.json", Bytes(Manifest(assets))},
                                             {"fine.txt", Bytes("ok")},
                                             {"short.txt", Bytes("a few bytes")}});
  // Patches the finished bytes, since the writer records the true size of 11 bytes.
  ClaimSize(bytes, "short.txt", static_cast<std::uint32_t>(kClaim));
  const auto bundle = AssetBundle::LoadFromMemory("claims", bytes);
  ASSERT_NE(bundle, nullptr);
  LogCapture log;
  for (std::uint64_t i = 0; i < kTries; ++i)
    ASSERT_EQ(bundle->LoadAsset<TextAsset>("t" + std::to_string(i)), nullptr);
  // All these loads failed, but because of the false size; the cap must not have been mentioned
  // yet.
  EXPECT_EQ(log.Count("bundle's reads over"), 0);
  // The same member and the same claim as before, so the different log line can come only from the
  // sum of the reads.
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("t" + std::to_string(kTries)), nullptr);
  EXPECT_EQ(log.Count("bundle's reads over"), 1);
  // The allowance is spent: even a sound member is no longer read.
  EXPECT_EQ(bundle->LoadAsset<TextAsset>("fine"), nullptr);
  EXPECT_EQ(log.Count("bundle's reads over"), 2);
}

// One failed asset says so once, however often and as whatever type it is asked for; the
// asset that needs it names it.
TEST_F(AssetBundleTest, AFailedAssetIsLoggedOnce) {
  // The buffer names a separate file by its uri, which a mesh inside a bundle cannot use. The
  // container built around this text is valid, so the reader gets as far as that reason.
  const std::string external_gltf =
      R"({"asset": {"version": "2.0"}, "buffers": [{"uri": "sign.bin", "byteLength": 12}], "meshes": []})";
  // Room for the 12-byte file header and the 8-byte header of the one JSON chunk, filled in below.
  std::vector<std::uint8_t> glb(20, 0);
  std::vector<std::uint8_t> json = Bytes(external_gltf);
  while (json.size() % 4 != 0) json.push_back(' ');
  // Stores the lowest byte first, as binary glTF requires, whatever the byte order of the machine.
  const auto put32 = [&glb](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) glb[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  // In that byte order the value spells the letters glTF, and the one at offset 16 spells JSON.
  put32(0, 0x46546C67);
  put32(4, 2);
  // Both lengths are taken after the JSON was padded with spaces to a multiple of four, so they
  // describe the bytes actually appended.
  put32(8, static_cast<std::uint32_t>(20 + json.size()));
  put32(12, static_cast<std::uint32_t>(json.size()));
  put32(16, 0x4E4F534A);
  glb.insert(glb.end(), json.begin(), json.end());
  const auto bundle = AssetBundle::LoadFromMemory(
      "once",
      Archive({{"manifest.json", Bytes(Manifest(R"({"name": "pic", "type": "texture", "file": "pic.png"},
                                                        {"name": "paint", "type": "material", "file": "paint.json"},
                                                        {"name": "sign", "type": "mesh", "file": "sign.glb"},
                                                        {"name": "noise", "type": "audio", "file": "noise.wav"})"))},
               {"noise.wav", Bytes("RIFF and nothing more")},
               {"pic.png", Bytes("\x89PNG but not really")},
               {"paint.json", Bytes(R"({"textures": {"_MainTex": {"asset": "pic"}}})")},
               {"sign.glb", glb}}));
  ASSERT_NE(bundle, nullptr);
  LogCapture log;
  // Repeating the requests shows that a failure is remembered. "pic" is also asked for as a
  // material, which must not add a line for the other type.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bundle->LoadAsset<Texture2D>("pic"), nullptr);
    EXPECT_EQ(bundle->LoadAsset<Material>("pic"), nullptr);
    EXPECT_EQ(bundle->LoadAsset<Mesh>("sign"), nullptr);
    EXPECT_EQ(bundle->LoadAsset<AudioClip>("noise"), nullptr);
  }
  // Asked for only after "pic" has failed, so the material meets a remembered failure and must
  // still explain itself by naming the texture.
  EXPECT_EQ(bundle->LoadAsset<Material>("paint"), nullptr);
  EXPECT_EQ(log.Count("'pic'"), 2) << "its own line and the material's";
  EXPECT_EQ(log.Count("its texture 'pic' cannot be loaded"), 1);
  EXPECT_EQ(log.Count("'sign'"), 1);
  EXPECT_EQ(log.Count("external glTF buffers are not supported: the file must embed its buffers"), 1);
  EXPECT_FALSE(log.Contains("callback"));
  // The decoder's words come inside the asset's own line.
  EXPECT_EQ(log.Count("'noise'"), 1);
  EXPECT_EQ(log.Count("Cannot decode audio"), 1);
}

// Each description must fail with its own reason and leave the world as it was, including objects
// made before the faulty part was reached.
TEST_F(AssetBundleTest, BadTemplatesFailWithoutLeavingObjectsBehind) {
  std::string too_deep = R"({"name": "r"})";
  // Wraps the innermost object kMaxTemplateDepth + 1 times. Counting the root as level 0, the
  // innermost lies at level kMaxTemplateDepth + 1, just over the limit.
  for (std::size_t i = 0; i < BundleLimits::kMaxTemplateDepth + 1; ++i) {
    too_deep = R"({"name": "n", "children": [)" + too_deep + "]}";
  }
  // Some cases pass one check in order to fail a later one. The mass -1e39 is a valid JSON number
  // but lies beyond the range of a float, about 3.4e38, so it stops being finite once narrowed.
  // The case with the throwing setter puts the fault in a child, when its parent is already under
  // way.
  const struct {
    const char* what;
    std::string description;
    const char* logged;
  } cases[] = {
      {"bad value", R"({"components": [{"type": "BoxCollider", "size": "big"}]})",
       "field 'size' cannot take \"big\""},
      {"non-finite", R"({"components": [{"type": "Rigidbody", "mass": -1e39}]})", "field 'mass'"},
      {"missing asset", R"({"components": [{"type": "MeshFilter", "mesh": {"asset": "none"}}]})",
       "no asset 'none'"},
      {"wrong reference", R"({"components": [{"type": "TestPointer", "target": {"object": "Nowhere"}}]})",
       "field 'target'"},
      {"refers back to itself", R"({"components": [{"type": "TestPointer", "prefab": {"asset": "loop"}}]})",
       "refers back to itself"},
      {"setter throws", R"({"children": [{"components": [{"type": "TestPointer", "count": "many"}]}]})",
       "a field setter failed"},
      {"render texture too small",
       R"({"components": [{"type": "Camera", "targetTexture": {"width": 8, "height": 64}}]})",
       "width 8 is outside 16..4096"},
      {"render texture too large",
       R"({"components": [{"type": "Camera", "targetTexture": {"width": 64, "height": 5000}}]})",
       "height 5000 is outside 16..4096"},
      {"render texture without a height",
       R"({"components": [{"type": "Camera", "targetTexture": {"width": 64}}]})", "needs an integer height"},
      {"render texture of fractional size",
       R"({"components": [{"type": "Camera", "targetTexture": {"width": 64.5, "height": 64}}]})",
       "needs an integer width"},
      {"render texture depth",
       R"({"components": [{"type": "Camera", "targetTexture": {"width": 64, "height": 64, "depth": 7}}]})",
       "depth must be 0, 16 or 24"},
      {"render texture not an object", R"({"components": [{"type": "Camera", "targetTexture": 512}]})",
       "field 'targetTexture' cannot take 512"},
      {"bad layer", R"({"layer": 40})", "bad layer"},
      {"name with a slash", R"({"children": [{"name": "a/b"}]})", "bad name"},
      {"component without type", R"({"components": [{"size": [1, 1, 1]}]})", "has no type"},
      {"too deep", too_deep, "deeper than the limit"},
      {"not an object", "[1, 2]", "not an object"},
      {"bad JSON", R"({"name": "cut)", "malformed JSON"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto bundle = TemplateBundle(c.description);
    ASSERT_NE(bundle, nullptr);
    // Counted after the bundle is loaded and before the template is read, so the comparison below
    // covers the failed template alone.
    const std::size_t objects = world_.ObjectCount();
    LogCapture log;
    EXPECT_FALSE(bundle->LoadAsset<SceneObject>("t"));
    EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "no log line" : log.Lines().back().text);
    EXPECT_EQ(world_.ObjectCount(), objects);
  }
}

// Two copies of one car must not draw their mirrors into one picture.
TEST_F(AssetBundleTest, CameraTargetTextureIsEachCopysOwn) {
  // One camera describes its target by size, and the other gives null, which is accepted and means
  // no target texture.
  const auto bundle = TemplateBundle(R"({"name": "Car", "children": [
      {"name": "Mirror", "components": [{"type": "Camera", "fieldOfView": 23,
                                         "targetTexture": {"width": 512, "height": 224, "depth": 16}}]},
      {"name": "Screen", "components": [{"type": "Camera", "targetTexture": null}]}]})");
  ASSERT_NE(bundle, nullptr);
  const Ref<SceneObject> car = bundle->LoadAsset<SceneObject>("t");
  ASSERT_TRUE(car);
  // Returns a reference to the camera below the given root, so the root must stay alive while the
  // result is used.
  const auto mirror_of = [](const SceneObject& root) -> Camera& {
    return *root.GetTransform().Find("Mirror")->Owner().GetComponent<Camera>();
  };
  const Camera& original = mirror_of(*car);
  ASSERT_NE(original.TargetTexture(), nullptr);
  EXPECT_TRUE(original.OwnsTargetTexture());
  EXPECT_EQ(original.TargetTexture()->Width(), 512);
  EXPECT_EQ(original.TargetTexture()->Height(), 224);
  EXPECT_EQ(original.TargetTexture()->Depth(), 16);
  // The aspect follows the target texture, 512 / 224 or about 2.29, without being given in the
  // description.
  EXPECT_FLOAT_EQ(original.Aspect(), 512.0f / 224.0f);
  EXPECT_EQ(car->GetTransform().Find("Screen")->Owner().GetComponent<Camera>()->TargetTexture(), nullptr);

  Camera& first = mirror_of(SceneObject::Instantiate(*car));
  const Camera& second = mirror_of(SceneObject::Instantiate(*car));
  // The cast gives both elements of the braced list the same pointer type, since one camera is
  // const and the other is not; without it the list's type could not be deduced.
  for (const Camera* copy : {static_cast<const Camera*>(&first), &second}) {
    ASSERT_NE(copy->TargetTexture(), nullptr);
    EXPECT_NE(copy->TargetTexture(), original.TargetTexture());
    EXPECT_EQ(copy->TargetTexture()->Width(), 512);
    EXPECT_EQ(copy->TargetTexture()->Height(), 224);
    EXPECT_EQ(copy->TargetTexture()->Depth(), 16);
  }
  // Being different from the original is not enough: both copies could still share one new texture
  // between them.
  EXPECT_NE(first.TargetTexture(), second.TargetTexture());

  // A texture handed to a camera from outside stays shared with its copies.
  const auto shared = std::make_shared<RenderTexture>(64, 32);
  first.SetTargetTexture(shared);
  EXPECT_FALSE(first.OwnsTargetTexture());
  // The camera sits on the Mirror child, so the copy is made from its parent, the root of the car;
  // mirror_of then finds the new Mirror below the new root.
  EXPECT_EQ(
      mirror_of(SceneObject::Instantiate(first.Owner().GetTransform().Parent()->Owner())).TargetTexture(),
      shared);
}

// A plain Transform entry sets the position first and a RectTransform entry follows. The
// replacement has to take over what was already set instead of starting from defaults.
TEST_F(AssetBundleTest, TransformFieldsFollowARectTransformThatReplacesIt) {
  const auto bundle = TemplateBundle(R"({"name": "Panel", "components": [
      {"type": "Transform", "localPosition": [1, 2, 3]},
      {"type": "RectTransform", "sizeDelta": [200, 50]}]})");
  ASSERT_NE(bundle, nullptr);
  const Ref<SceneObject> panel = bundle->LoadAsset<SceneObject>("t");
  ASSERT_TRUE(panel);
  // The cast gives null if the object still has a plain transform, so the assertion below checks
  // that the replacement took place.
  const auto* rect = dynamic_cast<RectTransform*>(&panel->GetTransform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->LocalPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(rect->SizeDelta(), Vector2(200, 50));
}

// The text mixes Chinese and Latin characters, which shows that UTF-8 passes through the archive,
// the JSON and the component unchanged.
TEST_F(AssetBundleTest, TextBoardGetsItsFieldsAndTheGlyphAtlasFont) {
  const auto bundle = TemplateBundle(R"({"name": "Board", "components": [{"type": "TextMesh",
      "text": "科目三 A", "color": [1, 0, 0, 1], "fontSize": 40, "characterSize": 0.5, "lineSpacing": 1.5,
      "anchor": "MiddleCenter", "alignment": "Right"}]})");
  ASSERT_NE(bundle, nullptr);
  const Ref<SceneObject> board = bundle->LoadAsset<SceneObject>("t");
  ASSERT_TRUE(board);
  const auto* text = board->GetComponent<TextMesh>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Text(), "科目三 A");
  EXPECT_EQ(text->GetColor(), Color(1, 0, 0, 1));
  EXPECT_EQ(text->FontSize(), 40);
  EXPECT_FLOAT_EQ(text->CharacterSize(), 0.5f);
  EXPECT_FLOAT_EQ(text->LineSpacing(), 1.5f);
  EXPECT_EQ(text->Anchor(), TextMesh::TextAnchor::MiddleCenter);
  EXPECT_EQ(text->Alignment(), TextMesh::TextAlignment::Right);
  ASSERT_NE(text->FontMaterial(), nullptr);
  // The description names no font material; the text is expected to get the one of this world's
  // glyph atlas.
  EXPECT_EQ(text->FontMaterial(), GlyphAtlas::Of(world_).FontMaterial());
  EXPECT_EQ(text->FontMaterial()->MainTexture(), GlyphAtlas::Of(world_).Texture());

  // A placed copy draws with the same font.
  const SceneObject& copy = SceneObject::Instantiate(*board);
  ASSERT_NE(copy.GetComponent<TextMesh>(), nullptr);
  EXPECT_EQ(copy.GetComponent<TextMesh>()->FontMaterial(), GlyphAtlas::Of(world_).FontMaterial());

  // "Top" is not an accepted anchor. The load must fail instead of quietly using a default, in
  // contrast to unknown field names, which are merely skipped.
  const auto bad =
      TemplateBundle(R"({"name": "Board", "components": [{"type": "TextMesh", "anchor": "Top"}]})");
  ASSERT_NE(bad, nullptr);
  LogCapture log;
  EXPECT_FALSE(bad->LoadAsset<SceneObject>("t"));
}

// Draws the line between unknown and wrong: a type or field that is not known costs a warning and
// the rest still loads, whereas a bad value in a known field fails the template.
TEST_F(AssetBundleTest, UnknownComponentTypesAndFieldsAreSkippedWithAWarning) {
  const auto bundle = TemplateBundle(
      R"({"name": "R", "components": [{"type": "FromTheFuture", "x": 1}, {"type": "BoxCollider", "glow": true}]})");
  ASSERT_NE(bundle, nullptr);
  LogCapture log;
  const Ref<SceneObject> root = bundle->LoadAsset<SceneObject>("t");
  ASSERT_TRUE(root);
  // The known component must be there even though an unknown one came before it and one of its own
  // fields was not recognised.
  EXPECT_NE(root->GetComponent<BoxCollider>(), nullptr);
  EXPECT_TRUE(log.Contains("unknown component type 'FromTheFuture'"));
  EXPECT_TRUE(log.Contains("unknown field 'glow'"));

  // Without the other module's registration its components are skipped too.
  BundleComponentRegistry::Reset();
  // The lookup answers null for a type that is no longer registered, while the built-in one below
  // must survive the reset.
  EXPECT_EQ(BundleComponentRegistry::Find("TestPointer"), nullptr);
  EXPECT_NE(BundleComponentRegistry::Find("BoxCollider"), nullptr);
}

TEST_F(AssetBundleTest, BuilderRefusesFoldersTheReaderWouldRefuse) {
  // Creates the folders on the way to the file first. The stream is a temporary that closes at the
  // end of its statement, so the text is on disk before the builder runs.
  const auto write = [&](const std::string& path, const std::string& text) {
    fs::create_directories((folder_ / "src" / path).parent_path());
    std::ofstream(folder_ / "src" / path) << text;
  };
  // An empty member means that the case needs no file besides the manifest.
  const struct {
    const char* what;
    std::string manifest;
    std::string member;
    const char* message;
  } cases[] = {
      {"missing file", Manifest(R"({"name": "a", "type": "text", "file": "gone.txt"})"), "",
       "missing or outside"},
      {"outside the folder", Manifest(R"({"name": "a", "type": "text", "file": "../secret.txt"})"), "",
       "missing or outside"},
      {"bad template", Manifest(R"({"name": "a", "type": "template", "file": "a.json"})"),
       R"({"components": [{"type": "BoxCollider", "size": 3}]})", "does not read back"},
      {"bad glTF", Manifest(R"({"name": "a", "type": "mesh", "file": "a.gltf"})"), "{\"asset\": 1}",
       "cannot read"},
  };
  // This file really exists next to the source folder, so the entry "../secret.txt" must be
  // refused for leaving the folder and not because nothing is there.
  std::ofstream(folder_ / "secret.txt") << "not for packing";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the previous case's files, which could otherwise stand in for a member that this
    // case expects to be missing.
    fs::remove_all(folder_ / "src");
    write("manifest.json", c.manifest);
    // The file name depends on the exact label of the case, so renaming "bad glTF" in the table
    // would write its member as a.json and the manifest's a.gltf would be missing. Wrapping the
    // literal in std::string compares the text and not the pointers.
    if (!c.member.empty()) write(c.what == std::string("bad glTF") ? "a.gltf" : "a.json", c.member);
    const BundleWriter::Result result = BundleWriter::Build(folder_ / "src", folder_ / "out");
    EXPECT_FALSE(result.ok);
    std::string all;
    // Joins the messages because the expected one need not come first.
    for (const std::string& message : result.messages) all += message + "\n";
    EXPECT_NE(all.find(c.message), std::string::npos) << all;
    // A refused build must leave neither a finished file nor the partial one, so a later step
    // cannot pick up a half-written bundle.
    EXPECT_FALSE(fs::exists(folder_ / "out"));
    EXPECT_FALSE(fs::exists(folder_ / "out.partial"));
  }
}

}  // namespace
}  // namespace engine
