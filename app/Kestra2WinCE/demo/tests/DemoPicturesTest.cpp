// The demo device's picture set against the list the tests' stand-ins are drawn from: every
// picture there, at its size and format, none equal to its stand-in, none carrying text, and
// the direction family pointing where its names say.
#include "DemoPictures.h"
#include "cvnMifFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QResource>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using cvnLayoutPictures::Picture;

const cvnDemoPictures::IconTheme& Theme()
{
    static const cvnDemoPictures::IconTheme theme(QStringLiteral(ICON_THEME_DIR));
    return theme;
}

// A 16-bit picture file outside the resources, which the image plug-in does not read.
QImage MifFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray bytes = file.readAll();
    cvnMifPicture picture;
    if (!cvnMifOpen(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), &picture) ||
        picture.header.pixelCode != kMifCodeRgb16)
        return QImage();
    QImage image(picture.header.width, picture.header.height, QImage::Format_RGB16);
    if (size_t(image.bytesPerLine()) != picture.header.bytesPerLine ||
        !cvnMifDecode(picture, image.bits(), size_t(image.sizeInBytes())))
        return QImage();
    return image;
}

class DemoPicturesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
        ASSERT_TRUE(QResource::registerResource(QStringLiteral(DEMO_PICTURES), QStringLiteral("/demo")));
        ASSERT_TRUE(QResource::registerResource(QStringLiteral(STANDIN_PICTURES), QStringLiteral("/standin")));
    }
    static void TearDownTestSuite()
    {
        QResource::unregisterResource(QStringLiteral(DEMO_PICTURES), QStringLiteral("/demo"));
        QResource::unregisterResource(QStringLiteral(STANDIN_PICTURES), QStringLiteral("/standin"));
    }
};

TEST_F(DemoPicturesTest, TheSetHoldsEveryListedPictureAtItsSizeAndFormatAndNoneIsItsStandIn)
{
    const std::vector<Picture> pictures = cvnLayoutPictures::CollectPictures();
    ASSERT_GT(pictures.size(), 500u);
    // A sheet of the whole set, for a look.
    QImage sheet(40 * 24, 40 * int((pictures.size() + 23) / 24), QImage::Format_RGB32);
    sheet.fill(QColor(200, 200, 200));
    QPainter painter(&sheet);
    int n = 0;
    for (const Picture& picture : pictures) {
        const QString path = QString::fromStdString(picture.path);
        SCOPED_TRACE(picture.path);
        const QImage demo(QStringLiteral(":/demo/") + path);
        ASSERT_FALSE(demo.isNull());
        EXPECT_EQ(demo.size(), picture.size);
        const bool opaque = cvnLayoutPictures::Opaque(picture);
        // A PNG picture is read by Qt's own reader, in its formats.
        if (!path.endsWith(QLatin1String(".png"))) {
            EXPECT_EQ(demo.format(), opaque ? QImage::Format_RGB16 : QImage::Format_ARGB8565_Premultiplied);
        }
        const QImage standIn(QStringLiteral(":/standin/") + path);
        ASSERT_FALSE(standIn.isNull());
        EXPECT_NE(demo, standIn);
        if (!opaque) {
            // Never a blank: an icon shows something.
            bool shown = false;
            const QImage argb = demo.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < argb.height() && !shown; ++y) {
                for (int x = 0; x < argb.width() && !shown; ++x)
                    shown = qAlpha(argb.pixel(x, y)) > 0;
            }
            EXPECT_TRUE(shown);
        }
        painter.drawImage(QRect((n % 24) * 40 + 1, (n / 24) * 40 + 1, 38, 38), demo);
        ++n;
    }
    painter.end();
    sheet.save(QStringLiteral(DEMO_PICTURE_DIR "/demo_pictures_sheet.png"));
}

TEST_F(DemoPicturesTest, NoPictureButTheStartUpPictureDependsOnTheFont)
{
    // A picture with text on it changes with the font; the writer's are drawn without any.
    const std::vector<Picture> pictures = cvnLayoutPictures::CollectPictures();
    const QFont original = QGuiApplication::font();
    std::vector<QImage> first;
    for (const Picture& picture : pictures)
        first.push_back(cvnDemoPictures::Draw(picture, Theme()).image);
    QFont large(QStringLiteral("DejaVu Serif"));
    large.setPixelSize(31);
    large.setItalic(true);
    QGuiApplication::setFont(large);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        if (QFileInfo(QString::fromStdString(pictures[i].path)).completeBaseName() == QLatin1String("bkgd_Splash"))
            continue;
        EXPECT_EQ(cvnDemoPictures::Draw(pictures[i], Theme()).image, first[i]) << pictures[i].path;
    }
    QGuiApplication::setFont(original);
}

TEST_F(DemoPicturesTest, TheStartUpPictureIsTheShellsSplashPicture)
{
    // The program's start-up screen and the shell's splash before it show one picture.
    const QImage demo(QStringLiteral(":/demo/bkgd_Splash.mif"));
    const QImage shell = MifFile(QStringLiteral(SHELL_SPLASH_PICTURE));
    ASSERT_FALSE(demo.isNull());
    ASSERT_FALSE(shell.isNull());
    // The program keeps it with an alpha channel, the shell without: the same pixels.
    EXPECT_EQ(demo.convertToFormat(QImage::Format_RGB32), shell.convertToFormat(QImage::Format_RGB32));
    EXPECT_TRUE(demo.save(QStringLiteral(DEMO_PICTURE_DIR "/demo_startup_picture.png")));
}

TEST_F(DemoPicturesTest, EachDirectionArrowsTipLiesAtTheBearingOfItsName)
{
    struct Case {
        const char* name;
        double degrees;
    };
    const Case cases[] = {
        {"i_DNorth", 0}, {"i_DNorthEast", 45}, {"i_DEast", 90}, {"i_DSouthEast", 135}, {"i_DSouth", 180},
        {"i_DSouthWest", 225}, {"i_DWest", 270}, {"i_DNorthWest", 315}, {"i_PaneBtn_DEast", 90},
        {"i_PaneBtn_DSouthWest", 225}, {"i_Current_N", 0}, {"i_Current_ENE", 67.5}, {"i_Current_SSW", 202.5},
        {"i_Current_WNW", 292.5}, {"i_Current_NNW", 337.5}, {"i_NorthArrow", 0},
    };
    // Square and oblong pictures: an oblong one must not skew the angle.
    for (const QSize size : {QSize(38, 38), QSize(60, 30), QSize(21, 45)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
            const std::optional<double> bearing = cvnDemoPictures::BearingOf(QLatin1String(c.name));
            ASSERT_TRUE(bearing.has_value());
            EXPECT_DOUBLE_EQ(*bearing, c.degrees);
            Picture picture;
            picture.path = std::string("Icons/") + c.name + ".mif";
            picture.size = size;
            const cvnDemoPictures::DrawResult drawn = cvnDemoPictures::Draw(picture, Theme());
            ASSERT_TRUE(drawn.mapped);
            const QImage image = drawn.image.convertToFormat(QImage::Format_ARGB32);
            // The tip: the drawn pixel farthest from the centre.
            const QPointF centre(size.width() / 2.0, size.height() / 2.0);
            double best = -1;
            QPointF tip;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) < 128)
                        continue;
                    const QPointF d = QPointF(x + 0.5, y + 0.5) - centre;
                    const double r = std::hypot(d.x(), d.y());
                    if (r > best) {
                        best = r;
                        tip = d;
                    }
                }
            }
            ASSERT_GT(best, 0);
            double angle = std::atan2(tip.x(), -tip.y()) * 180 / M_PI;
            if (angle < 0)
                angle += 360;
            double off = std::fabs(angle - c.degrees);
            off = std::min(off, 360 - off);
            EXPECT_LE(off, 3.0) << "tip at " << angle;
        }
    }
    EXPECT_FALSE(cvnDemoPictures::BearingOf(QStringLiteral("i_DashMenu_Compass")).has_value());
    EXPECT_FALSE(cvnDemoPictures::BearingOf(QStringLiteral("i_Current_X")).has_value());
}

TEST_F(DemoPicturesTest, ANameTheTableDoesNotMapGetsANeutralGlyphAndIsReported)
{
    Picture picture;
    picture.path = "Icons/i_SomeNewLayoutsPicture.mif";
    picture.size = QSize(30, 30);
    const cvnDemoPictures::DrawResult drawn = cvnDemoPictures::Draw(picture, Theme());
    EXPECT_FALSE(drawn.mapped);
    EXPECT_EQ(drawn.image.size(), QSize(30, 30));
    EXPECT_GT(qAlpha(drawn.image.convertToFormat(QImage::Format_ARGB32).pixel(15, 15)), 0);
    // A mapped one is drawn from its theme icon.
    picture.path = "Icons/i_MainMenu_Maps.mif";
    EXPECT_TRUE(cvnDemoPictures::Draw(picture, Theme()).mapped);
}

}  // namespace
