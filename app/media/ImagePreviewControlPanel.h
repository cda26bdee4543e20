#pragma once

#include <array>
#include <memory>
#include <string>

#include "app/framework/UIPanelBaseView.h"
#include "app/services/SbjectImages.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Texture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

/// The full-screen lesson-picture viewer (mask layer): shows the thumbnail at once and the
/// full picture, at its native size and centred, as soon as it is stored in IMG, downloading
/// it there first when needed. Its label shows the picture's scale in percent.
class ImagePreviewControlPanel final : public UIPanelBaseView {
 public:
  static constexpr const char* kPictureSuffix = ".jpg";

  engine::Ref<engine::Button> closeBit;
  /// The picture's scale in percent.
  engine::Ref<engine::Text> multiple;
  engine::Ref<engine::RawImage> imagePreview;
  float imageMax = 0.0f;
  float imageMin = 0.0f;
  float distance = 1.0f;
  float x = 0.0f;
  float y = 0.0f;
  float oldData = 0.0f;
  bool isDoubleClick = false;
  /// False while only the thumbnail is shown, true once the full picture is.
  bool isControl = false;
  /// The full picture was found locally at the last look.
  bool isImage = false;
  float minWidth = 0.0f;
  float maxWidth = 0.0f;
  float minHeight = 0.0f;
  float maxHeight = 0.0f;
  /// URL of the full picture.
  std::string path1;
  engine::Vector3 imageZoom;
  engine::Vector2 oldops1;
  engine::Vector2 oldops2;
  /// The full picture's native size.
  engine::Vector2 doubleClick;
  engine::Vector2 tempImage;
  /// Three times and once the native size.
  engine::Vector2 imageMaxs;
  engine::Vector2 imageMins;
  std::array<engine::Vector3, 4> vector3s{};
  engine::Vector2 offPos;
  /// The shown picture's rectangle.
  engine::Ref<engine::RectTransform> myimagePreview;

  ImagePreviewControlPanel() { UILayer = UIPanelLayerRelevs::MaskLayer; }
  ImagePreviewControlPanel(const ImagePreviewControlPanel& other) = default;

  /// Shows the thumbnail, then looks for (or downloads) the full picture of record.
  void Show(std::shared_ptr<engine::Texture> thumbnail, const SbjectImages& record);
  /// Remembers url and shows the stored picture, downloading it into IMG when missing.
  void GetTexture2DPaht1(const std::string& url);
  /// Loads the stored full picture of path1, if there is one (sets isImage).
  void ReadTexture2D();
  /// Shows picture at its native size, centred, and records its size limits.
  void DefView(std::shared_ptr<engine::Texture2D> picture);
  /// True when the two new points are farther apart than the two old ones.
  [[nodiscard]] static bool isEnlargc(const engine::Vector2& old1, const engine::Vector2& old2,
                                      const engine::Vector2& new1, const engine::Vector2& new2);

  /// The stored file of a picture URL: IMG + "/" + its file name, or the name its download
  /// is stored under (stem + ".jpg") when only that exists; none when neither exists.
  [[nodiscard]] static std::string StoredPicturePath(const std::string& url);
  /// "{0:000} %" of a scale factor times 100 ("100 %", "050 %").
  [[nodiscard]] static std::string ScaleText(float scale);

  /// Registers the templates "UIPrefab/ImagePreviewControlPanel" and "UIPrefab/ImagePreview".
  static void RegisterTemplates();

 protected:
  void Started() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
