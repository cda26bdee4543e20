#include "app/media/ImagePreview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/framework/UIPanelManager.h"
#include "app/media/ImagePreviewControlPanel.h"
#include "app/media/MediaTestScene.h"
#include "app/media/MouseEventPovt.h"
#include "app/media/VideoControl.h"
#include "platform/render/Texture2D.h"

namespace {

using mediatest::MediaScene;

/// A PNG of width x height (a decodable picture whose native size is known).
std::string PngOf(int width, int height) {
  // Built by hand with one stored (uncompressed) deflate block: no encoder needed.
  auto crc = [](const std::string& bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    return be32(static_cast<std::uint32_t>(data.size())) + type + data + be32(crc(type + data));
  };
  std::string raw;
  for (int y = 0; y < height; ++y)
    raw += std::string(1, '\0') + std::string(static_cast<std::size_t>(width) * 3, '\x7f');
  // zlib stream of one stored block (raw is small), with its Adler-32.
  std::uint32_t a = 1, b = 0;
  for (unsigned char ch : raw) {
    a = (a + ch) % 65521;
    b = (b + a) % 65521;
  }
  const auto len = static_cast<std::uint16_t>(raw.size());
  std::string zlib = "\x78\x01";
  zlib += '\x01';
  zlib += static_cast<char>(len & 0xFF);
  zlib += static_cast<char>(len >> 8);
  zlib += static_cast<char>(~len & 0xFF);
  zlib += static_cast<char>((~len >> 8) & 0xFF);
  zlib += raw + be32((b << 16) | a);
  const std::string header = be32(width) + be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", zlib) +
         chunk("IEND", "");
}

TEST(ImagePreviewNamesTest, ThumbnailAndScaleTexts) {
  EXPECT_EQ(ImagePreview::ThumbnailUrl("https://h/a/b/p12.jpg"), "https://h/a/b/p12_s.jpg");
  EXPECT_EQ(ImagePreview::ThumbnailUrl("https://h/p12.jpg/x/p12.jpg"), "https://h/p12_s.jpg/x/p12_s.jpg");
  EXPECT_EQ(ImagePreview::ThumbnailUrl("https://h/a/pic.png?v=2"), "https://h/a/pic_s.png?v=2");
  EXPECT_EQ(ImagePreviewControlPanel::ScaleText(1.0f), "100 %");
  EXPECT_EQ(ImagePreviewControlPanel::ScaleText(0.5f), "050 %");
  EXPECT_EQ(ImagePreviewControlPanel::ScaleText(2.505f), "251 %");
  EXPECT_EQ(ImagePreviewControlPanel::ScaleText(0.0f), "000 %");
  EXPECT_TRUE(ImagePreviewControlPanel::isEnlargc({0, 0}, {10, 0}, {0, 0}, {20, 0}));
  EXPECT_FALSE(ImagePreviewControlPanel::isEnlargc({0, 0}, {10, 0}, {0, 0}, {5, 0}));
}

class ImagePreviewTest : public ::testing::Test {
 protected:
  ImagePreviewTest()
      : row_object_(scene_.Place("ImagePreview")), row_(*row_object_.GetComponent<ImagePreview>()) {
    scene_.GetWorld().Step();
  }

  /// Serves a picture and its thumbnail under /imgs/.
  SbjectImages Publish(const std::string& name, const std::string& thumbnail_name) {
    scene_.Server().ServeContent("/imgs/" + name, PngOf(40, 30), "image/png");
    scene_.Server().ServeContent("/imgs/" + thumbnail_name, PngOf(4, 3), "image/png");
    return {scene_.Server().Url("/imgs/" + name)};
  }
  int Requests(const std::string& name) {
    return static_cast<int>(scene_.Server().RequestsTo("/imgs/" + name).size());
  }
  ImagePreviewControlPanel* Viewer() {
    return dynamic_cast<ImagePreviewControlPanel*>(
        UIPanelManager::Instance().Find(ManagerTools::TypeFullName<ImagePreviewControlPanel>()));
  }
  /// Opens the row's picture and waits for the full picture.
  ImagePreviewControlPanel& OpenAndWait() {
    scene_.Tap(row_object_);
    ImagePreviewControlPanel* viewer = Viewer();
    EXPECT_NE(viewer, nullptr);
    EXPECT_TRUE(scene_.StepUntil([&] { return viewer->isControl; }));
    scene_.GetWorld().Step();
    return *viewer;
  }

  MediaScene scene_;
  engine::SceneObject& row_object_;
  ImagePreview& row_;
};

TEST_F(ImagePreviewTest, RowShowsTheThumbnailAndTheViewerTheDownloadedPicture) {
  const SbjectImages record = Publish("p12.jpg", "p12_s.jpg");
  row_.Show(record);
  EXPECT_TRUE(row_._bufferEF->ActiveSelf());
  ASSERT_TRUE(scene_.StepUntil([&] { return row_._imageView->GetTexture() != nullptr; }));
  EXPECT_FALSE(row_._bufferEF->ActiveSelf());
  EXPECT_TRUE(std::filesystem::is_regular_file(scene_.Paths().Img + "/p12_s.jpg"));

  ImagePreviewControlPanel& viewer = OpenAndWait();
  EXPECT_TRUE(std::filesystem::is_regular_file(scene_.Paths().Img + "/p12.jpg"));
  EXPECT_EQ(viewer.imagePreview->GetTexture()->Width(), 40);
  EXPECT_EQ(viewer.myimagePreview->SizeDelta(), engine::Vector2(40, 30));
  EXPECT_EQ(viewer.myimagePreview->AnchoredPosition(), engine::Vector2(0, 0));
  EXPECT_EQ(viewer.imageMaxs, engine::Vector2(120, 90));
  EXPECT_EQ(viewer.multiple->GetText(), "100 %");
  const int downloads = Requests("p12.jpg");

  scene_.Tap(viewer.closeBit->Owner());
  EXPECT_FALSE(viewer.Owner().ActiveSelf());
  EXPECT_EQ(viewer.imagePreview->GetTexture(), nullptr);
  // Opened again: shown from IMG without asking the server.
  OpenAndWait();
  EXPECT_EQ(Requests("p12.jpg"), downloads);
}

TEST_F(ImagePreviewTest, APictureThatIsNotAJpegIsNotDownloadedAgainAtEveryOpening) {
  // Stored as "p13.jpg": looked for only under "p13.png", it would come down again at every
  // opening, as p13(1).jpg, p13(2).jpg, ...
  row_.Show(Publish("p13.png", "p13_s.png"));
  ASSERT_TRUE(scene_.StepUntil([&] { return row_._imageView->GetTexture() != nullptr; }));
  OpenAndWait();
  EXPECT_TRUE(std::filesystem::is_regular_file(scene_.Paths().Img + "/p13.jpg"));
  const int downloads = Requests("p13.png");
  scene_.Tap(Viewer()->closeBit->Owner());
  OpenAndWait();
  EXPECT_EQ(Requests("p13.png"), downloads);
  EXPECT_FALSE(std::filesystem::exists(scene_.Paths().Img + "/p13(1).jpg"));
}

TEST_F(ImagePreviewTest, OpeningAPictureStopsThePlayingLessonVideo) {
  engine::SceneObject& videos = scene_.Place("VideoCenterPanel");
  scene_.GetWorld().Step();
  VideoControl& player = *videos.GetComponentInChildren<VideoControl>();
  scene_.StoreVideo("lesson.mp4");
  player.Show("lesson.mp4", nullptr, true);
  scene_.GetWorld().Step();
  ASSERT_TRUE(player.PlayingPlayer->IsPlaying());

  row_.Show(Publish("p14.jpg", "p14_s.jpg"));
  ASSERT_TRUE(scene_.StepUntil([&] { return row_._imageView->GetTexture() != nullptr; }));
  row_._enterHImageBit->OnClick().Invoke();
  EXPECT_FALSE(player.PlayingPlayer->IsOpen());
  ASSERT_NE(Viewer(), nullptr);
  EXPECT_TRUE(Viewer()->Owner().ActiveSelf());
}

TEST_F(ImagePreviewTest, AMissingThumbnailKeepsTheIndicatorAndTheButtonDoesNothing) {
  row_.Show({scene_.Server().Url("/imgs/absent.jpg")});
  scene_.GetWorld().Step(30);
  EXPECT_TRUE(row_._bufferEF->ActiveSelf());
  EXPECT_EQ(row_._enterHImageBit->OnClick().ListenerCount(), 0);
}

TEST_F(ImagePreviewTest, ADraggedPictureThatNoLongerCoversTheScreenIsCentredAgain) {
  ImagePreviewControlPanel* viewer =
      UIPanelManager::Instance().ShowActivateAnnularViewUI<ImagePreviewControlPanel>();
  ASSERT_NE(viewer, nullptr);
  scene_.GetWorld().Step();
  engine::RectTransform& picture = *viewer->myimagePreview;
  picture.SetSizeDelta({3000, 2000});
  const engine::Vector2 centre = MediaScene::CentreOf(picture.Owner());
  const auto drag = [&](const engine::Vector2& to) {
    scene_.Input().PointerDown(0, centre);
    scene_.GetWorld().Step();
    scene_.Input().PointerMove(0, to);
    scene_.GetWorld().Step();
    scene_.Input().PointerUp(0, to);
    scene_.GetWorld().Step();
  };
  drag(centre + engine::Vector2(200, 0));  // still covers the screen: stays moved
  EXPECT_GT(picture.AnchoredPosition().x, 1.0f);
  picture.SetSizeDelta({1000, 800});
  drag(centre + engine::Vector2(300, 0));
  EXPECT_EQ(picture.AnchoredPosition(), engine::Vector2(0, 0));
}

}  // namespace
