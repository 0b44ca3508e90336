// The pop-up frame: where its panel and client area go for each set of pictures, what it
// paints, and the screenshot of the screen behind, dimmed by the brush and taken only once.
#include <QLabel>

#include "CvnPopup.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

const QColor kTop(200, 40, 40);
const QColor kFill(240, 240, 200);
const QColor kBottom(40, 40, 200);
const QColor kBehind(20, 160, 20);

class Popup : public cvnWidgetTesting::ScreenTest {};

TEST_F(Popup, PanelAndClientAreaFollowThePicturesMarginsAndHeight)
{
    const struct {
        int topHeight, bottomHeight;  // 0: no picture
        int margins, footerShift;
        int requested;
        int stored;
        QRect panel, client;
    } cases[] = {
        // Client height 100 of at most 320 - 30 + (12 - 40) - 24 = 238.
        {30, 40, 12, 12, 100, 100, {20, 69, 200, 182}, {20, 111, 200, 100}},
        {30, 40, 12, 12, 500, 238, {20, 0, 200, 320}, {20, 42, 200, 238}},
        {30, 40, 12, 12, 238, 238, {20, 0, 200, 320}, {20, 42, 200, 238}},
        {20, 20, 5, 0, 60, 60, {20, 105, 200, 110}, {20, 130, 200, 60}},
        // Without a top the client area starts at the panel's top, margin or not.
        {0, 0, 12, 12, 50, 50, {20, 123, 200, 74}, {20, 123, 200, 62}},
        {0, 0, 12, 12, 400, 296, {20, 0, 200, 320}, {20, 0, 200, 308}},
    };
    for (const auto& c : cases) {
        CvnPopup popup(&Screen());
        popup.setGeometry(0, 0, kScreenWidth, kScreenHeight);
        popup.setVerticalMargins(c.margins);
        popup.SetFooterShift(c.footerShift);
        if (c.topHeight)
            popup.setImageTop(Solid(QSize(200, c.topHeight), kTop));
        popup.setImageFill(Solid(QSize(200, 8), kFill));
        if (c.bottomHeight)
            popup.setImageBottom(Solid(QSize(200, c.bottomHeight), kBottom));
        popup.setClientAreaHeight(c.requested);
        EXPECT_EQ(popup.clientAreaHeight(), c.stored) << "requested " << c.requested;
        EXPECT_EQ(popup.clientRect(), c.client) << "requested " << c.requested;
        Render(popup);
        EXPECT_EQ(popup.popupRect(), c.panel) << "requested " << c.requested;
    }
}

TEST_F(Popup, TheFirstPictureSetGivesTheWidth)
{
    CvnPopup popup(&Screen());
    popup.setGeometry(0, 0, kScreenWidth, kScreenHeight);
    popup.setImageFill(Solid(QSize(220, 8), kFill));
    popup.setImageTop(Solid(QSize(180, 20), kTop));
    popup.setImageBottom(Solid(QSize(160, 20), kBottom));
    popup.setClientAreaHeight(100);
    EXPECT_EQ(popup.clientRect().width(), 220);
    EXPECT_EQ(popup.clientRect().left(), 10);
}

TEST_F(Popup, PaintsTopFillAndBottomAndLeavesTheRestAlone)
{
    auto* behind = new QWidget(&Screen());
    behind->setGeometry(0, 0, kScreenWidth, kScreenHeight);
    behind->setAutoFillBackground(true);
    QPalette palette = behind->palette();
    palette.setColor(QPalette::Window, kBehind);
    behind->setPalette(palette);
    auto* popup = new CvnPopup(behind);
    popup->setGeometry(0, 0, kScreenWidth, kScreenHeight);
    popup->setImageTop(Solid(QSize(200, 30), kTop));
    popup->setImageFill(Solid(QSize(200, 8), kFill));
    popup->setImageBottom(Solid(QSize(200, 40), kBottom));
    popup->setClientAreaHeight(100);
    behind->show();
    popup->show();

    // Panel (20, 69) 200 x 182: top to 98, fill 99 ... 99 + 24 + 100 - 12 = 211, bottom from 212.
    const QImage shown = Render(*behind);
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*behind, QStringLiteral("popup_frame")).isEmpty());
    EXPECT_EQ(shown.pixelColor(120, 69), kTop);
    EXPECT_EQ(shown.pixelColor(120, 98), kTop);
    EXPECT_EQ(shown.pixelColor(120, 99), kFill);
    EXPECT_EQ(shown.pixelColor(120, 211), kFill);
    EXPECT_EQ(shown.pixelColor(120, 212), kBottom);
    EXPECT_EQ(shown.pixelColor(120, 251), kBottom);
    EXPECT_EQ(shown.pixelColor(19, 150), kBehind);
    EXPECT_EQ(shown.pixelColor(220, 150), kBehind);
    EXPECT_EQ(shown.pixelColor(120, 68), kBehind);
    EXPECT_EQ(shown.pixelColor(120, 252), kBehind);
}

TEST_F(Popup, ScreenshotOfTheScreenBehindIsDimmedAndTakenOnce)
{
    auto* mapScreen = new QLabel(&Screen());
    mapScreen->setGeometry(0, 0, kScreenWidth, kScreenHeight);
    mapScreen->setAutoFillBackground(true);
    mapScreen->setAlignment(Qt::AlignCenter);
    mapScreen->setText(QStringLiteral("Map screen"));
    auto paint = [mapScreen](QColor color) {
        QPalette palette = mapScreen->palette();
        palette.setColor(QPalette::Window, color);
        mapScreen->setPalette(palette);
    };
    paint(QColor(240, 0, 0));
    mapScreen->show();

    auto* popup = new CvnPopup(&Screen());
    popup->setGeometry(0, 0, kScreenWidth, kScreenHeight);
    popup->setImageBkgndBrush(Solid(QSize(2, 2), QColor(0, 0, 0, 128)));
    popup->setImageTop(Solid(QSize(200, 30), kTop));
    popup->setImageFill(Solid(QSize(200, 8), kFill));
    popup->setImageBottom(Solid(QSize(200, 40), kBottom));
    popup->setClientAreaHeight(100);
    popup->UseScreenshotBkgd(mapScreen);
    popup->show();

    const QColor dimmed = Render(*popup).pixelColor(5, 5);
    EXPECT_NEAR(dimmed.red(), 120, 2);
    EXPECT_EQ(dimmed.green(), 0);
    EXPECT_EQ(dimmed.blue(), 0);
    EXPECT_EQ(Render(*popup).pixelColor(120, 150), kFill);
    EXPECT_FALSE(cvnWidgetTesting::SaveScreenshot(*popup, QStringLiteral("popup_over_screenshot")).isEmpty());

    paint(QColor(0, 0, 240));
    popup->UseScreenshotBkgd(mapScreen);
    EXPECT_EQ(Render(*popup).pixelColor(5, 5), dimmed) << "the first screenshot stays";
}

}  // namespace
