#include "cvnScreenService.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

QRgb At(const cvnShotPixels& pixels, int x, int y)
{
    const uint8_t* p = &pixels.bgr[(std::size_t(y) * pixels.width + x) * 3];
    return qRgb(p[2], p[1], p[0]);
}

TEST(ScreenService, CaptureIsTheComposedScreenAndPicturesStayOnTop)
{
    ASSERT_TRUE(cvnScreenService::Open());
    const cvnScreenService::ScreenSize size = cvnScreenService::Size();
    ASSERT_GT(size.width, 20);
    ASSERT_GT(size.height, 20);

    cvnShotPixels red {10, 10, {}};
    for (int i = 0; i < 100; ++i)
        red.bgr.insert(red.bgr.end(), {0, 0, 255});
    const cvnScreenService::WindowId picture = cvnScreenService::ShowPicture(5, 7, red);
    ASSERT_NE(picture, 0u);
    const cvnScreenService::WindowId text = cvnScreenService::ShowText(0, 40, 200, 60, u"CreateDump: Fail.");
    ASSERT_NE(text, 0u);

    const cvnShotPixels shot = cvnScreenService::Capture(size.width + 3, size.height);
    ASSERT_EQ(shot.width, size.width + 3);
    ASSERT_EQ(shot.bgr.size(), std::size_t(shot.width) * shot.height * 3);
    EXPECT_EQ(At(shot, 5, 7), qRgb(255, 0, 0));
    EXPECT_EQ(At(shot, 14, 16), qRgb(255, 0, 0));
    EXPECT_EQ(At(shot, size.width + 1, 3), qRgb(0, 0, 0));  // beyond the screen
    // The same as the screen's own grab, where windows cover it (the offscreen screen leaves the
    // rest undefined).
    const QImage grab = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    EXPECT_EQ(At(shot, 6, 8), grab.pixel(6, 8) | 0xFF000000u);
    for (int y : {41, 45, 50, 58})
        for (int x : {0, 6, 100, 190, 199})
            EXPECT_EQ(At(shot, x, y), grab.pixel(x, y) | 0xFF000000u) << x << "," << y;
    // The text window is drawn: its band is not all white.
    bool ink = false;
    for (int x = 0; x < 200 && !ink; ++x)
        ink = At(shot, x, 50) != qRgb(255, 255, 255);
    EXPECT_TRUE(ink);

    cvnScreenService::Close(picture);
    cvnScreenService::Close(text);
    const cvnShotPixels after = cvnScreenService::Capture(20, 20);
    EXPECT_NE(At(after, 5, 7), qRgb(255, 0, 0));  // undefined, but not the closed picture's
    cvnScreenService::Shutdown();
}

TEST(ScreenService, NoCaptureForAnEmptySize)
{
    ASSERT_TRUE(cvnScreenService::Open());
    EXPECT_EQ(cvnScreenService::Capture(0, 10).bgr.size(), 0u);
    EXPECT_EQ(cvnScreenService::ShowText(10, 10, 10, 20, u"x"), 0u);
    cvnScreenService::Shutdown();
    EXPECT_EQ(cvnScreenService::Size().width, 0);  // no application, no screen
}

}  // namespace
