#include "app/media/ImagePreviewControlPanel.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "app/framework/AssetLoadManager.h"
#include "app/framework/UIPanelManager.h"
#include "app/services/DownloadInfo.h"
#include "app/services/FileDisposeManager.h"
#include "app/services/FlowDataManager.h"
#include "platform/core/CloneMap.h"
#include "platform/core/SceneObject.h"

void ImagePreviewControlPanel::OnEnable() {
  GetTransform().SetAsLastSibling();
}

void ImagePreviewControlPanel::Started() {
  if (!closeBit) return;
  closeBit->OnClick().AddListener([self = engine::Ref<ImagePreviewControlPanel>(this)] {
    if (!self) return;
    UIPanelManager::Instance().HideViewUI<ImagePreviewControlPanel>();
    if (self->imagePreview) self->imagePreview->SetTexture(nullptr);
  });
}

void ImagePreviewControlPanel::OnDisable() {
  distance = 1.0f;
  if (myimagePreview) myimagePreview->SetLocalScale(engine::Vector3::kOne);
}

void ImagePreviewControlPanel::Show(std::shared_ptr<engine::Texture> thumbnail, const SbjectImages& record) {
  isControl = false;
  if (imagePreview) imagePreview->SetTexture(std::move(thumbnail));
  GetTexture2DPaht1(record.url);
}

void ImagePreviewControlPanel::GetTexture2DPaht1(const std::string& url) {
  path1 = url;
  ReadTexture2D();
  if (isImage) return;
  DownloadInfo info;
  info.getUrlPath = url;
  info.savePath = FlowDataManager::Instance().PathIndicate.Img;
  info.suffix = kPictureSuffix;
  // The viewer may be hidden (or gone) by the time the picture arrives.
  FileDisposeManager::Instance().DownloadFile(info, [self = engine::Ref<ImagePreviewControlPanel>(this)] {
    if (self) self->ReadTexture2D();
  });
}

std::string ImagePreviewControlPanel::StoredPicturePath(const std::string& url) {
  const std::string folder = FlowDataManager::Instance().PathIndicate.Img;
  const std::string name = FileDisposeManager::UrlFileName(url);
  if (name.empty()) return {};
  std::error_code error;
  const std::string own = folder + "/" + name;
  if (std::filesystem::is_regular_file(own, error)) return own;
  // Downloads are stored as stem + ".jpg" whatever the picture's extension: looking only
  // under the own name would download a ".png" picture again at every opening.
  const std::string stored = folder + "/" + std::filesystem::path(name).stem().string() + kPictureSuffix;
  if (std::filesystem::is_regular_file(stored, error)) return stored;
  return {};
}

void ImagePreviewControlPanel::ReadTexture2D() {
  const std::string local = StoredPicturePath(path1);
  if (local.empty()) {
    isImage = false;
    return;
  }
  isImage = true;
  AssetLoadManager::Instance().OuterTexture(
      "file://" + local,
      [self = engine::Ref<ImagePreviewControlPanel>(this)](std::shared_ptr<engine::Texture2D> picture) {
        if (!self || !picture) return;
        self->DefView(std::move(picture));
        self->isControl = true;
      },
      nullptr);
}

void ImagePreviewControlPanel::DefView(std::shared_ptr<engine::Texture2D> picture) {
  const engine::Vector2 size(static_cast<float>(picture->Width()), static_cast<float>(picture->Height()));
  if (imagePreview) imagePreview->SetTexture(std::move(picture));
  if (myimagePreview) {
    myimagePreview->SetAnchoredPosition(engine::Vector2::kZero);
    myimagePreview->SetSizeDelta(size);
  }
  tempImage = size;
  doubleClick = size;
  imageMaxs = size * 3.0f;
  imageMins = size;
  vector3s = {};
}

bool ImagePreviewControlPanel::isEnlargc(const engine::Vector2& old1, const engine::Vector2& old2,
                                         const engine::Vector2& new1, const engine::Vector2& new2) {
  return engine::Vector2::Distance(new1, new2) > engine::Vector2::Distance(old1, old2);
}

std::string ImagePreviewControlPanel::ScaleText(float scale) {
  const double percent = static_cast<double>(scale) * 100.0;
  // Rounded half away from zero, at least three digits, the sign in front.
  const long long rounded = std::isfinite(percent) ? std::llround(percent) : 0;
  char text[32];
  std::snprintf(text, sizeof(text), rounded < 0 ? "-%03lld %%" : "%03lld %%",
                rounded < 0 ? -rounded : rounded);
  return text;
}

void ImagePreviewControlPanel::LateUpdate() {
  if (multiple && myimagePreview) multiple->SetText(ScaleText(myimagePreview->LocalScale().x));
}

void ImagePreviewControlPanel::RemapReferences(const engine::CloneMap& map) {
  map.Remap(closeBit);
  map.Remap(multiple);
  map.Remap(imagePreview);
  map.Remap(myimagePreview);
}
