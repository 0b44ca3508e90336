// The demo device's picture set against the list the tests' stand-ins are drawn from: every
// picture there, at its size and format, none equal to its stand-in, none carrying text, and
// the direction family pointing where its names say.
#include "DemoPictures.h"
#include "cvnKBContainer.h"
#include "cvnKeyButton.h"
#include "cvnKeyExtWidget.h"
#include "cvnMifFile.h"
#include "cvnMultiPageKeyboard.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QResource>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using cvnLayoutPictures::Picture;

const cvnDemoPictures::IconTheme& Theme()
{
    static const cvnDemoPictures::IconTheme theme(QStringLiteral(ICON_THEME_DIR));
    return theme;
}

// The picture of that path drawn at that size, as 32-bit ARGB.
QImage Drawn(const char* path, QSize size)
{
    Picture picture;
    picture.path = path;
    picture.size = size;
    return cvnDemoPictures::Draw(picture, Theme()).image.convertToFormat(QImage::Format_ARGB32);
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
        // A picture the code names as a PNG file is one; the rest are MIF pictures.
        if (path.endsWith(QLatin1String(".png")))
            EXPECT_EQ(demo.hasAlphaChannel(), !opaque);
        else
            EXPECT_EQ(demo.format(), opaque ? QImage::Format_RGB16 : QImage::Format_ARGB8565_Premultiplied);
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

// A picture path the program's code names, and where.
struct NamedPath {
    QString path;   // as written, ":/Icons/i_Folder.mif"
    QString where;  // "app/screens/routes/ImportListScreen.h"
};

// Every ":/Icons/...", ":/Buttons/...", ":/Bkgd/..." (and the shell's folders') path of the
// program's sources, sub-folders included, in the forms the code writes them (":Icons/...",
// ":\\Icons\\..." as the resource path helper turns them); tests and test writers left out. A
// path built at run time ("...%1.mif"), a folder alone or a name's first part is no picture's.
std::vector<NamedPath> PathsTheCodeNames()
{
    // A literal that starts with ':', up to its closing quote (an escaped one inside a text
    // that holds XML ends it too).
    static const QRegularExpression literal(QStringLiteral("\"(:[^\"%\\n]+?)\\\\?\""));
    static const QRegularExpression folder(QStringLiteral("^:/(Icons|Buttons|Bkgd|Shell|Backgrounds|Brushs|Animations)/."));
    std::vector<NamedPath> paths;
    const QString root = QStringLiteral(CVN_SOURCE_DIR);
    for (const char* top : {"app", "widgets", "keyboards", "shell", "layouts", "platform", "render", "components"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(top), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString where = file.mid(root.size() + 1);
            if (where.contains(QLatin1String("/tests/")) || where.contains(QLatin1String("/testing/")))
                continue;
            QFile source(file);
            if (!source.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(source.readAll());
            for (auto match = literal.globalMatch(text); match.hasNext();) {
                QString path = match.next().captured(1);
                path.replace(QLatin1String("\\\\"), QLatin1String("/"));
                path = QStringLiteral(":/") + path.mid(1).remove(QRegularExpression(QStringLiteral("^/+")));
                // A name's first part that a macro completes ("b_KB_" base ".mif") names none.
                if (folder.match(path).hasMatch() && !path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('_')))
                    paths.push_back({path, where});
            }
        }
    }
    return paths;
}

// The resource paths of a resource list ("<qresource prefix=...>" and its files' aliases).
std::set<QString> ListedPaths(const QString& qrc)
{
    std::set<QString> listed;
    QFile file(qrc);
    if (!file.open(QIODevice::ReadOnly))
        return listed;
    static const QRegularExpression entry(
        QStringLiteral("<qresource prefix=\"([^\"]*)\">|<file alias=\"([^\"]*)\">"));
    QString prefix;
    for (auto match = entry.globalMatch(QString::fromUtf8(file.readAll())); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (!m.captured(1).isEmpty())
            prefix = m.captured(1);
        else
            listed.insert(QLatin1Char(':') + prefix + (prefix.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) +
                m.captured(2));
    }
    return listed;
}

TEST_F(DemoPicturesTest, EveryPictureTheCodeNamesIsInItsSet)
{
    const std::vector<NamedPath> paths = PathsTheCodeNames();
    // The reader finds the code's paths: the keyboards' sub-folder, the ":Icons/" form, a name
    // without its extension.
    std::set<QString> seen;
    for (const NamedPath& named : paths)
        seen.insert(named.path);
    for (const char* known : {":/Buttons/Keyboard_Kestra0/CenterKey.mif", ":/Icons/i_PopUpWarning.mif",
             ":/Buttons/b_KB_MoveLeft", ":/Icons/i_Date & Time.mif", ":/Buttons/Images/Buttons/b_KB_OK_x.mif"})
        EXPECT_EQ(seen.count(QLatin1String(known)), 1u) << known;
    ASSERT_GT(seen.size(), 700u);

    // The shell's screens show the pictures compiled into it; the program's come from the set.
    const std::set<QString> shell = ListedPaths(QStringLiteral(SHELL_CONNECT_PICTURES));
    ASSERT_FALSE(shell.empty());
    std::set<QString> told;
    for (const NamedPath& named : paths) {
        if (!told.insert(named.path).second)
            continue;
        SCOPED_TRACE((named.where + QStringLiteral(": ") + named.path).toStdString());
        if (named.where.startsWith(QLatin1String("shell/")) && !named.path.startsWith(QLatin1String(":/Shell/"))) {
            EXPECT_EQ(shell.count(named.path), 1u);
            continue;
        }
        // Read as the program reads it: the image reader adds the extension a name lacks.
        const QImage picture(QStringLiteral(":/demo/") + named.path.mid(2));
        EXPECT_FALSE(picture.isNull());
    }
}

TEST_F(DemoPicturesTest, TheEnglishKeyboardShowsItsOwnKeyFacesFromTheSet)
{
    // The keyboard reads its faces at the resources' root, where the program registers the set.
    ASSERT_TRUE(QResource::registerResource(QStringLiteral(DEMO_PICTURES)));
    {
        cvnKBContainer container;
        container.resize(240, 234);
        container.loadKeyboard(QStringLiteral(KESTRA2_KEYBOARD), QString());
        ASSERT_NE(container.keyboard(), nullptr);
        container.show();
        const QList<cvnKeyButton*> keys = container.findChildren<cvnKeyButton*>();
        ASSERT_GT(keys.size(), 30);
        // No key falls back to its drawn gradient: each face is a picture of the set.
        for (const cvnKeyButton* key : keys) {
            SCOPED_TRACE(key->objectName().toStdString());
            EXPECT_FALSE(key->normalBmp().isNull());
            EXPECT_FALSE(key->focusedBmp().isNull());
            EXPECT_FALSE(key->pressedBmp().isNull());
        }
        EXPECT_TRUE(container.grab().save(QStringLiteral(DEMO_PICTURE_DIR "/demo_keyboard_en.png")));
    }
    QResource::unregisterResource(QStringLiteral(DEMO_PICTURES));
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

TEST_F(DemoPicturesTest, EachDirectionArrowLiesInsideItsPictureWithItsTipAtTheBearingOfItsName)
{
    struct Case {
        const char* name;
        double degrees;
    };
    const Case cases[] = {
        {"i_DNorth", 0}, {"i_DNorthEast", 45}, {"i_DEast", 90}, {"i_DSouthEast", 135}, {"i_DSouth", 180},
        {"i_DSouthWest", 225}, {"i_DWest", 270}, {"i_DNorthWest", 315}, {"i_PaneBtn_DEast", 90},
        {"i_PaneBtn_DSouthWest", 225}, {"i_Current_N", 0}, {"i_Current_ENE", 67.5}, {"i_Current_SSW", 202.5},
        {"i_Current_WNW", 292.5}, {"i_Current_NNW", 337.5}, {"i_Current_E", 90}, {"i_Current_S", 180},
        {"i_NorthArrow", 0},
    };
    // Square and oblong pictures: an oblong one must not skew the angle.
    for (const QSize size : {QSize(38, 38), QSize(60, 30), QSize(21, 45), QSize(30, 30)}) {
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
            // Whole inside its picture, its rim too: the outermost pixels carry no ink (the
            // widget showing it would cut the arrow there).
            int rimInk = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const bool edge = x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                    rimInk += edge && qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
                }
            }
            EXPECT_EQ(rimInk, 0) << "pixels of the arrow on the picture's edge";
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

// A picture drawn from a coloured face keeps its features: the dashboard's frog, in the place
// of the geocache panel, is a face with eyes and mouth, not a square of one colour.
TEST_F(DemoPicturesTest, AFacePictureKeepsItsFeatures)
{
    for (const char* path : {"Icons/i_frog.mif", "Icons/i_face_smile.mif"}) {
        SCOPED_TRACE(path);
        const QImage face = Drawn(path, QSize(71, 71));
        int lightest = 0;
        int darkest = 255;
        for (int y = 0; y < face.height(); ++y) {
            for (int x = 0; x < face.width(); ++x) {
                if (qAlpha(face.pixel(x, y)) < 255)
                    continue;
                lightest = std::max(lightest, qGray(face.pixel(x, y)));
                darkest = std::min(darkest, qGray(face.pixel(x, y)));
            }
        }
        EXPECT_GT(lightest - darkest, 80) << "lightest " << lightest << ", darkest " << darkest;
    }
}

// The face of the labelled buttons (a message box's Yes and No, Save, Next) and of the rows
// whose captions and values lie on it (a geocache's pages, the filter rows) is bare: each row of
// its middle, where the texts sit, has one colour.
TEST_F(DemoPicturesTest, TheLabelledButtonsFaceCarriesNoGlyphUnderItsText)
{
    for (const auto& [path, size] : {std::pair{"Buttons/b_Menu.mif", QSize(94, 51)},
                                     std::pair{"Buttons/b_Menu_h.mif", QSize(94, 51)},
                                     std::pair{"Buttons/b_Geocache_Details_PageClosed.mif", QSize(228, 49)},
                                     std::pair{"Buttons/b_Geocache_Details_PageClosed_h.mif", QSize(228, 49)},
                                     std::pair{"Buttons/b_Geocache_Details_PageClosed_f.mif", QSize(228, 49)}}) {
        SCOPED_TRACE(path);
        const QImage face = Drawn(path, size);
        ASSERT_EQ(face.size(), size);
        for (int y = 12; y < size.height() - 11; ++y) {
            for (int x = 15; x < size.width() - 14; ++x)
                ASSERT_EQ(face.pixel(x, y), face.pixel(15, y)) << x << "," << y;
        }
    }
}

// The keypad model's hints over the bottom bar's corners stand where the touch bar's buttons
// are hidden: each shows the sign of its key's action (the tool bar's preview and Go icons),
// never the back key's arrow or a bare key face a person would take for a button of its own.
TEST_F(DemoPicturesTest, TheKeyHintsShowTheirKeysActionsNotABackArrow)
{
    const auto draw = [](const char* path) { return Drawn(path, QSize(52, 26)); };
    const QImage preview = draw("Buttons/b_Indicator_PreviewRouteOnMap.mif");
    const QImage go = draw("Buttons/b_Indicator_Go.mif");
    ASSERT_EQ(preview.size(), QSize(52, 26));
    EXPECT_NE(preview, draw("Buttons/b_Prev.mif")) << "the preview hint is the back arrow";
    EXPECT_NE(go, draw("Buttons/b_Menu.mif")) << "the Go hint is a bare key face";
    EXPECT_NE(preview, go);
}

}  // namespace
