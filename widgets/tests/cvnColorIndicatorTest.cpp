// Colour swatches, icons and the icon button, checked on the pixels they show.
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>

#include "CvnIcon.h"
#include "cvnColorIndicatorCtrl.h"
#include "cvnDecoratedColorIndicator.h"
#include "cvnIconButton.h"
#include "cvnScreenTest.h"
#include "cvnWidgetTesting.h"

namespace {

using cvnWidgetTesting::Render;
using cvnWidgetTesting::Solid;

constexpr uint kBlue = 0xFF3060C0u;

class Swatch : public cvnWidgetTesting::ScreenTest {};

// What the widget paints itself, on a transparent ground (grab() would show the screen behind).
QImage PaintedAlone(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

bool IsYellow(const QColor& c)
{
    return c.alpha() > 200 && c.red() > 200 && c.green() > 200 && c.blue() < 60;
}

TEST_F(Swatch, APlainSwatchFillsInsideItsMargin)
{
    auto* swatch = new cvnColorIndicatorCtrl(kBlue, &Screen());
    swatch->setGeometry(0, 0, 20, 10);
    swatch->setMargin(2);
    const QImage shown = Render(*swatch);
    // The filled rectangle is (2, 2, 15, 5): x 2..16, y 2..6.
    const struct {
        QPoint at;
        bool filled;
    } cases[] = {{{2, 2}, true},   {{16, 6}, true},  {{9, 4}, true},  {{1, 2}, false},
                 {{17, 6}, false}, {{16, 7}, false}, {{2, 1}, false}, {{19, 9}, false}};
    for (const auto& c : cases)
        EXPECT_EQ(shown.pixel(c.at) == kBlue, c.filled) << c.at.x() << ", " << c.at.y();
}

TEST_F(Swatch, TooSmallForATileASelectableSwatchIsAPlainFill)
{
    auto* swatch = new cvnActiveColorIndicatorCtrl(kBlue, &Screen());
    swatch->setGeometry(0, 0, 30, 30);
    swatch->setMargin(10);
    const QImage shown = Render(*swatch);
    for (const QPoint at : {QPoint(0, 0), QPoint(29, 29), QPoint(15, 15), QPoint(29, 0)})
        EXPECT_EQ(shown.pixel(at), kBlue) << at.x() << ", " << at.y();
}

TEST_F(Swatch, TileShadowAndSelectionFrameOfA61PixelSwatch)
{
    auto* swatch = new cvnActiveColorIndicatorCtrl(kBlue, &Screen());
    swatch->setMargin(10);
    swatch->setGeometry(0, 0, 61, 61);
    const QColor blue = QColor::fromRgba(kBlue);
    const QColor lower = blue.lighter(90);

    const QImage plain = PaintedAlone(*swatch);
    EXPECT_EQ(plain.pixel(30, 15), blue.rgba()) << "upper half of the tile";
    EXPECT_EQ(plain.pixel(30, 45), lower.rgba()) << "lower half, a shade darker";
    EXPECT_EQ(plain.pixelColor(5, 30).alpha(), 0) << "margin, no frame while unselected";
    EXPECT_EQ(plain.pixelColor(10, 10).alpha(), 0) << "rounded corner";
    // Radius 6 about (16, 16): (11, 12) is inside; a radius of 8 would leave it out.
    EXPECT_GT(plain.pixelColor(11, 12).alpha(), 128);
    const QColor shadow = plain.pixelColor(52, 30);
    EXPECT_GT(shadow.alpha(), 20);
    EXPECT_LT(shadow.alpha(), 230);
    EXPECT_LT(shadow.red() + shadow.green() + shadow.blue(), 60) << "shadow right of the tile";

    swatch->setSelected(true);
    const QImage selected = PaintedAlone(*swatch);
    cvnWidgetTesting::SaveScreenshot(*swatch, QStringLiteral("swatch_selected_61"));
    EXPECT_TRUE(IsYellow(selected.pixelColor(6, 30))) << "frame inside (3, 3, 54, 54)";
    EXPECT_TRUE(IsYellow(selected.pixelColor(30, 6)));
    EXPECT_EQ(selected.pixelColor(1, 30).alpha(), 0) << "left of the frame";
    // The frame's radius 8 about (11, 11): (4, 4) is cut off, (5, 6) is not; 10 would cut both.
    EXPECT_LT(selected.pixelColor(4, 4).alpha(), 128);
    EXPECT_GT(selected.pixelColor(5, 6).alpha(), 128);
    EXPECT_EQ(selected.pixel(30, 15), blue.rgba()) << "the tile over the frame";
}

// The tile drawn step by step as it is meant to be: shadow, face, and the darker lower part under
// a curve whose middle lies at the tile's true centre (a half pixel counts on an odd width).
QImage ReferenceTile(const QSize& size, int margin, const QColor& colour)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(255, 255, 255, 0));
    QPainter painter(&image);
    const QRect tile(margin, margin, size.width() - 2 * margin - 1, size.height() - 2 * margin - 1);
    const int h = tile.height();
    const int w = tile.width();
    const double u = h * 0.01;
    const int r = static_cast<int>(u * 15.0);
    CPaletteCache cache;
    painter.drawPixmap(0, 0, cache.GetIndicatorShadow(size, tile, 5, r, margin));
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath face;
    face.addRoundedRect(tile, r, r, Qt::AbsoluteSize);
    painter.fillPath(face, colour);
    const QColor darker = colour.lighter(90);
    const double y0 = margin + h / 2 - static_cast<int>(u * -3.0);
    const double y1 = y0 - static_cast<int>(u * 10.0);
    const double cx = margin + w / 2.0;
    const double k = static_cast<int>(w * 0.01 * 20.0);
    QPainterPath curve;
    curve.moveTo(margin, y0);
    curve.cubicTo(cx - k, y1, cx + k, y1, margin + w, y1);
    curve.moveTo(margin, y0);
    curve.lineTo(margin + w, y1);
    curve.lineTo(margin + w, y0 + r);
    curve.lineTo(margin, y0 + r);
    curve.lineTo(margin, y0);
    curve.setFillRule(Qt::WindingFill);
    painter.fillPath(curve, darker);
    QPainterPath lower;
    lower.addRoundedRect(QRectF(margin, y0, w, tile.bottom() - y0), r, r, Qt::AbsoluteSize);
    painter.fillPath(lower, darker);
    return image;
}

TEST_F(Swatch, TheShadingCurveIsCentredOnTheTileAlsoOnAnOddWidth)
{
    for (const QSize size : {QSize(61, 61), QSize(62, 61), QSize(74, 50)}) {
        auto* swatch = new cvnActiveColorIndicatorCtrl(kBlue, &Screen());
        swatch->setMargin(10);
        swatch->setGeometry(0, 0, size.width(), size.height());
        const QImage shown = PaintedAlone(*swatch).convertToFormat(QImage::Format_ARGB32);
        const QImage expected =
            ReferenceTile(size, 10, QColor::fromRgba(kBlue)).convertToFormat(QImage::Format_ARGB32);
        int differing = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                differing += shown.pixel(x, y) != expected.pixel(x, y);
        EXPECT_EQ(differing, 0) << size.width() << " x " << size.height();
        delete swatch;
    }
}

TEST_F(Swatch, SelectionFramesBelow30PixelsAreNullAndNotKept)
{
    CPaletteCache cache;
    EXPECT_TRUE(cache.GetSelectionPixmap(QSize(29, 40)).isNull());
    EXPECT_TRUE(cache.GetSelectionPixmap(QSize(29, 40)).isNull());
    const QPixmap frame = cache.GetSelectionPixmap(QSize(61, 61));
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(cache.GetSelectionPixmap(QSize(61, 61)).cacheKey(), frame.cacheKey()) << "kept for its size";
    EXPECT_TRUE(cache.GetSelectionPixmap(QSize(40, 29)).isNull());

    auto* swatch = new cvnActiveColorIndicatorCtrl(kBlue, &Screen(), &cache);
    swatch->setGeometry(0, 0, 29, 40);
    swatch->setSelected(true);
    const QImage shown = Render(*swatch);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            ASSERT_FALSE(IsYellow(shown.pixelColor(x, y))) << x << ", " << y;
}

TEST_F(Swatch, OneShadowServesEveryRadiusOfASizeWidthAndMargin)
{
    CPaletteCache cache;
    const QPixmap first = cache.GetIndicatorShadow(QSize(61, 61), QRect(10, 10, 40, 40), 5, 6, 10);
    EXPECT_EQ(cache.GetIndicatorShadow(QSize(61, 61), QRect(10, 10, 40, 40), 5, 9, 10).cacheKey(), first.cacheKey());
    EXPECT_NE(cache.GetIndicatorShadow(QSize(61, 61), QRect(8, 8, 44, 44), 5, 6, 8).cacheKey(), first.cacheKey());
}

TEST_F(Swatch, OnlyAReleaseOverTheSwatchSelectsIt)
{
    const struct {
        QPoint release;
        bool selects;
    } cases[] = {{{30, 30}, true}, {{59, 59}, true}, {{60, 30}, false}, {{30, 60}, false}, {{200, 200}, false}};
    for (const auto& c : cases) {
        auto* swatch = new cvnActiveColorIndicatorCtrl(kBlue, &Screen());
        swatch->setGeometry(0, 0, 61, 61);
        swatch->show();
        QSignalSpy begin(swatch, &cvnActiveColorIndicatorCtrl::sigBeginSelect);
        QSignalSpy end(swatch, &cvnActiveColorIndicatorCtrl::sigEndSelect);
        QSignalSpy selected(swatch, &cvnActiveColorIndicatorCtrl::sigSelected);
        QTest::mousePress(swatch, Qt::LeftButton, {}, QPoint(30, 30));
        QTest::mouseRelease(swatch, Qt::LeftButton, {}, c.release);
        const std::string where = std::to_string(c.release.x()) + ", " + std::to_string(c.release.y());
        EXPECT_EQ(begin.count(), 1) << where;
        ASSERT_EQ(end.count(), 1) << where;
        EXPECT_EQ(end.at(0).at(1).toBool(), c.selects) << where;
        EXPECT_EQ(selected.count(), c.selects ? 1 : 0) << where;
        EXPECT_EQ(swatch->selected(), c.selects) << where;
        delete swatch;
    }
}

TEST_F(Swatch, ADecoratedSwatchIsCutToItsAlphaPictureOnceSized)
{
    // Opaque left half, clear right half; a small white mark in the middle.
    QPixmap alpha(20, 20);
    alpha.fill(Qt::transparent);
    {
        QPainter half(&alpha);
        half.fillRect(0, 0, 10, 20, Qt::black);
    }
    auto* swatch = new cvnDecoratedColorIndicator(kBlue, &Screen());
    swatch->setBkgAlphaImage(alpha);
    swatch->setDecorateImage(Solid(QSize(2, 2), Qt::white));
    swatch->setColor(0xFFC03020u);  // before the first resize: no mask yet
    EXPECT_EQ(swatch->minimumSize(), QSize(20, 20));
    EXPECT_EQ(swatch->maximumSize(), QSize(20, 20));
    swatch->show();
    Settle();
    const QImage shown = PaintedAlone(*swatch);
    EXPECT_EQ(shown.pixel(3, 10), 0xFFC03020u);
    EXPECT_EQ(shown.pixelColor(15, 10).alpha(), 0) << "cut away by the alpha picture";
    EXPECT_EQ(shown.pixelColor(9, 9), QColor(Qt::white)) << "decoration centred";
    EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::white));
}

class Icon : public cvnWidgetTesting::ScreenTest {};

TEST_F(Icon, ResizeToImageAndTheCentredPicture)
{
    CvnIcon empty(&Screen());
    empty.resize(30, 30);
    empty.resizeToImage();
    EXPECT_EQ(empty.size(), QSize(0, 0));

    auto* icon = new CvnIcon(&Screen());
    icon->setImage(Solid(QSize(11, 7), Qt::red));
    icon->resize(20, 20);
    const QImage shown = Render(*icon);
    // (20 / 2) - (11 / 2) = 5 and 10 - 3 = 7.
    EXPECT_EQ(shown.pixelColor(5, 7), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(15, 13), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(4, 7), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(16, 13), QColor(Qt::red));
    icon->resizeToImage();
    EXPECT_EQ(icon->size(), QSize(11, 7));
}

TEST_F(Icon, RotatingGrowsTheIconToASquareAndKeepsThePictureInPlace)
{
    const QColor picture(200, 30, 30);
    const struct {
        float angle;
        QPoint inside[2];   // on the screen
        QPoint outside[2];
    } cases[] = {
        {0.0f, {{51, 61}, {68, 68}}, {{60, 57}, {48, 65}}},
        {90.0f, {{60, 57}, {60, 73}}, {{52, 65}, {68, 65}}},
    };
    for (const auto& c : cases) {
        auto* icon = new CvnIcon(&Screen());
        icon->setImage(Solid(QSize(20, 10), picture));
        icon->setGeometry(50, 60, 20, 10);
        icon->show();
        icon->rotate(c.angle);
        EXPECT_EQ(icon->geometry(), QRect(45, 50, 30, 30)) << c.angle;
        Settle();
        const QImage shown = Render(Screen());
        for (const QPoint at : c.inside)
            EXPECT_EQ(shown.pixelColor(at), picture) << c.angle << " at " << at.x() << ", " << at.y();
        for (const QPoint at : c.outside)
            EXPECT_NE(shown.pixelColor(at), picture) << c.angle << " at " << at.x() << ", " << at.y();
        cvnWidgetTesting::SaveScreenshot(Screen(), QStringLiteral("icon_rotated_%1").arg(int(c.angle)));
        delete icon;
    }
}

TEST_F(Icon, TheIconButtonShrinksItsCaptionToTheWidthAndShowsNormalAfterAClick)
{
    QFont twelve(QString::fromLatin1(cvnWidgetTesting::kLayoutFamily));
    twelve.setPointSize(12);
    const QString caption = QStringLiteral("Waypoints and tracks");
    const int captionWidth = QFontMetrics(twelve).horizontalAdvance(caption);
    const struct {
        int width;
        int points;
    } cases[] = {{(captionWidth + 1) / 2, 6}, {captionWidth, 12}, {captionWidth * 2, 12}, {captionWidth / 4 + 1, 3}};
    for (const auto& c : cases) {
        auto* button = new cvnIconButton(&Screen());
        button->setText(caption);
        button->resize(c.width, 60);
        button->setFont(twelve);
        EXPECT_EQ(button->captionFont().pointSize(), c.points) << "width " << c.width << " of " << captionWidth;
        delete button;
    }

    auto* button = new cvnIconButton(&Screen());
    button->setnormalBmp(Solid(QSize(40, 40), Qt::blue));
    button->setpressedBmp(Solid(QSize(40, 40), Qt::red));
    button->setGeometry(0, 0, 40, 60);
    button->show();
    Settle();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(Render(*button).pixelColor(20, 20), QColor(Qt::red));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(Render(*button).pixelColor(20, 20), QColor(Qt::blue));
}

}  // namespace
