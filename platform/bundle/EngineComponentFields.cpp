/*
 * Builds the tables that tie the JSON field names of a bundle template to setters of the engine's
 * scene, physics, render and UI components. All makes one ComponentFields per component type and
 * returns them as a list, with small helpers adding the fields that related types share. A plain
 * row binds a setter directly; where a value needs a range check, an asset or several parts, a
 * function of its own stands in. Those functions finish their checks before they change the
 * component, and answer false for a value they refuse.
 */
#include "platform/bundle/EngineComponentFields.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/bundle/BundleLimits.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// Starts a table with the "enabled" field already in it. The setter belongs to Behaviour, and
// ComponentFields::Custom casts the component to that class at run time, so the one row serves
// each type built through here.
template <class C>
ComponentFields BehaviourFields(std::string type_name) {
  ComponentFields fields = ComponentFields::Of<C>(std::move(type_name));
  fields.Value("enabled", &Behaviour::SetEnabled);
  return fields;
}

// Binds Transform's own setters, which lets the Transform and RectTransform tables share these
// four rows.
template <class C>
void AddTransformFields(ComponentFields& fields) {
  fields.Value("localPosition", &Transform::SetLocalPosition)
      .Value("localRotation", &Transform::SetLocalRotation)
      .Value("localEulerAngles", &Transform::SetLocalEulerAngles)
      .Value("localScale", &Transform::SetLocalScale);
}

// Binds the setter of the Collider base, so the box, sphere, capsule and mesh tables read
// "isTrigger" alike.
template <class C>
void AddColliderFields(ComponentFields& fields) {
  fields.Value("isTrigger", &Collider::SetIsTrigger);
}

// {"width": w, "height": h, "depth": d}: a texture of the camera's own (each copy of the
// template gets its own); null draws to the screen.
bool SetCameraTarget(Camera& camera, const Json& value, const FieldContext&) {
  if (value.is_null()) {
    camera.SetTargetTexture(nullptr);
    return true;
  }
  if (!value.is_object()) return false;
  // Index 0 is the width and 1 the height, in step with sides below and with the argument order of
  // SetOwnTargetTexture.
  int size[2] = {0, 0};
  const char* const sides[2] = {"width", "height"};
  for (int i = 0; i < 2; ++i) {
    const auto found = value.find(sides[i]);
    // A side that is absent and one that is not an integer end in the same warning; neither has a
    // default.
    if (found == value.end() || !BundleJson::Read(*found, size[i])) {
      Log::Warning(std::string("AssetBundle: Camera targetTexture needs an integer ") + sides[i]);
      return false;
    }
    // Both limits are themselves allowed sizes.
    if (size[i] < BundleLimits::kMinRenderTextureSide || size[i] > BundleLimits::kMaxRenderTextureSide) {
      Log::Warning(std::string("AssetBundle: Camera targetTexture ") + sides[i] + " " +
                   std::to_string(size[i]) + " is outside " +
                   std::to_string(BundleLimits::kMinRenderTextureSide) + ".." +
                   std::to_string(BundleLimits::kMaxRenderTextureSide));
      return false;
    }
  }
  // Optional, unlike the sides: {"width": 256, "height": 128} asks for a 256 by 128 target with
  // depth 24, provided both sides are within the limits. A depth that is given must be exactly 0,
  // 16 or 24; 32 is refused, not rounded.
  int depth = 24;
  if (const auto found = value.find("depth"); found != value.end()) {
    if (!BundleJson::Read(*found, depth) || (depth != 0 && depth != 16 && depth != 24)) {
      Log::Warning("AssetBundle: Camera targetTexture depth must be 0, 16 or 24");
      return false;
    }
  }
  // Reached only when all parts have passed, so a refused value leaves the camera's target as it
  // was.
  camera.SetOwnTargetTexture(size[0], size[1], depth);
  return true;
}

// Reads a list of asset references into the renderer's material slots. The length is checked
// before any material is loaded, and an empty list is accepted and sets no materials.
bool SetMaterials(Renderer& renderer, const Json& value, const FieldContext& context) {
  if (!value.is_array() || value.size() > BundleLimits::kMaxSubMeshes) return false;
  std::vector<std::shared_ptr<Material>> materials;
  for (const Json& slot : value) {
    if (slot.is_null()) {
      // A null slot keeps its place so that later materials stay at their index: in [{"asset":
      // "a"}, null, {"asset": "b"}] the material b must land in slot 2.
      materials.push_back(nullptr);
      continue;
    }
    std::shared_ptr<Material> material = context.Asset<Material>(slot);
    // One material that cannot be had refuses the whole list, before the renderer is touched.
    if (!material) return false;
    materials.push_back(std::move(material));
  }
  renderer.SetSharedMaterials(std::move(materials));
  return true;
}

// Built once, on the first call. Enum takes its names by value, so each table that uses the list
// holds its own copy.
const std::vector<std::pair<std::string, TextAnchor>>& TextAnchors() {
  static const std::vector<std::pair<std::string, TextAnchor>> anchors = {
      {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
      {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
      {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
      {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
      {"LowerRight", TextAnchor::LowerRight}};
  return anchors;
}

// The same nine names as TextAnchors, but for the separate enumeration nested in TextMesh; Enum
// needs the names and the setter to use one and the same type.
const std::vector<std::pair<std::string, TextMesh::TextAnchor>>& TextMeshAnchors() {
  using Anchor = TextMesh::TextAnchor;
  static const std::vector<std::pair<std::string, Anchor>> anchors = {
      {"UpperLeft", Anchor::UpperLeft},       {"UpperCenter", Anchor::UpperCenter},
      {"UpperRight", Anchor::UpperRight},     {"MiddleLeft", Anchor::MiddleLeft},
      {"MiddleCenter", Anchor::MiddleCenter}, {"MiddleRight", Anchor::MiddleRight},
      {"LowerLeft", Anchor::LowerLeft},       {"LowerCenter", Anchor::LowerCenter},
      {"LowerRight", Anchor::LowerRight}};
  return anchors;
}

}  // namespace

// Makes new tables on each call. The strings are the names that templates are written with, so
// renaming one here means that templates using the old name no longer find it.
std::vector<ComponentFields> EngineComponentFields::All() {
  std::vector<ComponentFields> all;

  // Of treats exactly this type differently: its adder returns the transform the object already
  // has and adds nothing.
  ComponentFields transform = ComponentFields::Of<Transform>("Transform");
  AddTransformFields<Transform>(transform);
  all.push_back(std::move(transform));

  // Replaces the object's transform, keeping its placement.
  ComponentFields rect = ComponentFields::Of<RectTransform>("RectTransform");
  // RectTransform is not the exact type that Of singles out, so it is added with AddComponent and
  // then takes the common transform fields as well as its own.
  AddTransformFields<RectTransform>(rect);
  rect.Value("anchorMin", &RectTransform::SetAnchorMin)
      .Value("anchorMax", &RectTransform::SetAnchorMax)
      .Value("pivot", &RectTransform::SetPivot)
      .Value("anchoredPosition", &RectTransform::SetAnchoredPosition)
      .Value("sizeDelta", &RectTransform::SetSizeDelta);
  all.push_back(std::move(rect));

  ComponentFields box = BehaviourFields<BoxCollider>("BoxCollider");
  AddColliderFields<BoxCollider>(box);
  box.Value("center", &BoxCollider::SetCenter).Value("size", &BoxCollider::SetSize);
  all.push_back(std::move(box));

  ComponentFields sphere = BehaviourFields<SphereCollider>("SphereCollider");
  AddColliderFields<SphereCollider>(sphere);
  sphere.Value("center", &SphereCollider::SetCenter).Value("radius", &SphereCollider::SetRadius);
  all.push_back(std::move(sphere));

  ComponentFields capsule = BehaviourFields<CapsuleCollider>("CapsuleCollider");
  AddColliderFields<CapsuleCollider>(capsule);
  capsule.Value("center", &CapsuleCollider::SetCenter)
      .Value("radius", &CapsuleCollider::SetRadius)
      .Value("height", &CapsuleCollider::SetHeight)
      .Custom<CapsuleCollider>("direction",
                               [](CapsuleCollider& collider, const Json& value, const FieldContext&) {
                                 // A plain Value row would pass on any integer; here only 0, 1 and
                                 // 2 get through, and -1 or 3 makes the field fail.
                                 int axis = 0;
                                 if (!BundleJson::Read(value, axis) || axis < 0 || axis > 2) return false;
                                 collider.SetDirection(axis);
                                 return true;
                               });
  all.push_back(std::move(capsule));

  ComponentFields mesh_collider = BehaviourFields<MeshCollider>("MeshCollider");
  AddColliderFields<MeshCollider>(mesh_collider);
  mesh_collider.Value("convex", &MeshCollider::SetConvex)
      .Custom<MeshCollider>(
          "mesh", [](MeshCollider& collider, const Json& value, const FieldContext& context) {
            // The value must name a mesh that loads; unlike an Asset row, this one has no branch
            // that takes null to clear the field.
            const std::shared_ptr<Mesh> mesh = context.Asset<Mesh>(value);
            if (!mesh) return false;
            // Kept in a named vector because the span below only points into it, and the indices
            // must stay alive until SetMesh returns.
            const std::vector<std::int32_t> triangles = mesh->Triangles();
            collider.SetMesh(mesh->Vertices(), std::span<const int>(triangles.data(), triangles.size()));
            return true;
          });
  all.push_back(std::move(mesh_collider));

  ComponentFields body = BehaviourFields<Rigidbody>("Rigidbody");
  // Value takes the type to decode from the setter's parameter, so changing a setter's signature
  // also changes which JSON its field accepts. Numbers are not range-checked in these rows; they
  // reach the setter as decoded.
  body.Value("mass", &Rigidbody::SetMass)
      .Value("drag", &Rigidbody::SetDrag)
      .Value("angularDrag", &Rigidbody::SetAngularDrag)
      .Value("useGravity", &Rigidbody::SetUseGravity)
      .Value("isKinematic", &Rigidbody::SetIsKinematic)
      .Value("constraints", &Rigidbody::SetConstraints)
      .Value("centerOfMass", &Rigidbody::SetCenterOfMass)
      .Value("maxAngularVelocity", &Rigidbody::SetMaxAngularVelocity)
      .Value("sleepingAllowed", &Rigidbody::SetSleepingAllowed);
  all.push_back(std::move(body));

  // Made with Of and given no "enabled" row, so Find returns null for that name. The mesh row
  // takes null to clear the mesh.
  ComponentFields filter = ComponentFields::Of<MeshFilter>("MeshFilter");
  filter.Asset("mesh", &MeshFilter::SetSharedMesh);
  all.push_back(std::move(filter));

  ComponentFields renderer = ComponentFields::Of<MeshRenderer>("MeshRenderer");
  // "enabled" is bound to Renderer's setter here, not Behaviour's, which is why this table does
  // not start from BehaviourFields.
  renderer.Value("enabled", &Renderer::SetEnabled)
      .Value("receiveShadows", &Renderer::SetReceiveShadows)
      .Enum("shadowCasting", &Renderer::SetShadowCasting,
            std::vector<std::pair<std::string, ShadowCastingMode>>{
                {"Off", ShadowCastingMode::Off},
                {"On", ShadowCastingMode::On},
                {"TwoSided", ShadowCastingMode::TwoSided},
                {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}})
      .Custom<Renderer>("materials", SetMaterials);
  all.push_back(std::move(renderer));

  ComponentFields camera = BehaviourFields<Camera>("Camera");
  // The "depth" in this table is a field of the camera itself, apart from the "depth" inside the
  // targetTexture object that SetCameraTarget reads.
  camera.Value("fieldOfView", &Camera::SetFieldOfView)
      .Value("nearClipPlane", &Camera::SetNearClipPlane)
      .Value("farClipPlane", &Camera::SetFarClipPlane)
      .Value("depth", &Camera::SetDepth)
      .Value("orthographic", &Camera::SetOrthographic)
      .Value("orthographicSize", &Camera::SetOrthographicSize)
      .Value("cullingMask", &Camera::SetCullingMask)
      .Value("backgroundColor", &Camera::SetBackgroundColor)
      .Custom<Camera>("targetTexture", SetCameraTarget);
  all.push_back(std::move(camera));

  ComponentFields light = BehaviourFields<Light>("Light");
  // The JSON key is "lightType" although the setter is SetType. Names match exactly, so "spot" is
  // refused where "Spot" is taken.
  light
      .Enum("lightType", &Light::SetType,
            std::vector<std::pair<std::string, LightType>>{{"Spot", LightType::Spot},
                                                           {"Directional", LightType::Directional},
                                                           {"Point", LightType::Point},
                                                           {"Area", LightType::Area}})
      .Value("color", &Light::SetColor)
      .Value("intensity", &Light::SetIntensity)
      .Value("range", &Light::SetRange)
      .Value("spotAngle", &Light::SetSpotAngle);
  all.push_back(std::move(light));

  // A text board draws its glyphs from the world's glyph atlas, as the UI's labels do.
  ComponentFields text_mesh("TextMesh", [](SceneObject& object) -> Component* {
    // The adder of Of only adds the component; this one also gives it the font material, before
    // any field of the template can be set on it.
    auto& mesh = object.AddComponent<TextMesh>();
    mesh.SetFontMaterial(GlyphAtlas::Of(object.GetWorld()).FontMaterial());
    return &mesh;
  });
  text_mesh.Value("text", &TextMesh::SetText)
      .Value("color", &TextMesh::SetColor)
      .Value("fontSize", &TextMesh::SetFontSize)
      .Value("characterSize", &TextMesh::SetCharacterSize)
      .Value("lineSpacing", &TextMesh::SetLineSpacing)
      .Enum("anchor", &TextMesh::SetAnchor, TextMeshAnchors())
      .Enum("alignment", &TextMesh::SetAlignment,
            std::vector<std::pair<std::string, TextMesh::TextAlignment>>{
                {"Left", TextMesh::TextAlignment::Left},
                {"Center", TextMesh::TextAlignment::Center},
                {"Right", TextMesh::TextAlignment::Right}});
  all.push_back(std::move(text_mesh));

  ComponentFields group = ComponentFields::Of<CanvasGroup>("CanvasGroup");
  group.Value("alpha", &CanvasGroup::SetAlpha)
      .Value("interactable", &CanvasGroup::SetInteractable)
      .Value("blocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
  all.push_back(std::move(group));

  ComponentFields text = BehaviourFields<Text>("Text");
  // Colour and raycast target go through the Graphic base, as they do for Image below, so both
  // tables use the same two setters.
  text.Value("text", &Text::SetText)
      .Value("fontSize", &Text::SetFontSize)
      .Value("lineSpacing", &Text::SetLineSpacing)
      .Value("supportRichText", &Text::SetSupportRichText)
      .Value("color", &Graphic::SetColor)
      .Value("raycastTarget", &Graphic::SetRaycastTarget)
      .Enum("alignment", &Text::SetAlignment, TextAnchors());
  all.push_back(std::move(text));

  ComponentFields image = BehaviourFields<Image>("Image");
  image.Value("color", &Graphic::SetColor)
      .Value("raycastTarget", &Graphic::SetRaycastTarget)
      .Value("fillAmount", &Image::SetFillAmount)
      .Value("preserveAspect", &Image::SetPreserveAspect)
      .Enum("imageType", &Image::SetType,
            std::vector<std::pair<std::string, Image::Type>>{{"Simple", Image::Type::Simple},
                                                             {"Sliced", Image::Type::Sliced},
                                                             {"Tiled", Image::Type::Tiled},
                                                             {"Filled", Image::Type::Filled}})
      // A texture of the bundle shown whole.
      .Custom<Image>("sprite", [](Image& shown, const Json& value, const FieldContext& context) {
        // The template names a texture, not a sprite. Loading it comes first, so a missing texture
        // fails the field and leaves the current sprite in place.
        std::shared_ptr<Texture2D> texture = context.Asset<Texture2D>(value);
        if (!texture) return false;
        // A new sprite is made each time the field is set; it takes the texture's name, so it can
        // be recognised by the asset it came from.
        std::shared_ptr<Sprite> sprite = Sprite::Create(texture);
        sprite->SetName(texture->Name());
        shown.SetSprite(std::move(sprite));
        return true;
      });
  all.push_back(std::move(image));

  return all;
}

}  // namespace engine
