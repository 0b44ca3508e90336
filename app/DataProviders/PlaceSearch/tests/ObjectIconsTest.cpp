// Object icons: the specific symbol, then the plain one, then the coordinates icon, asked of
// the icon link the way the skin's symbol cache is; with the stand-in pictures and the image
// plug-in for the default icon.
#include "ObjectIcons.h"

#include "MapServiceLinks.h"
#include "ProductConfig.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QMap>
#include <QPixmapCache>
#include <QResource>

#include <gtest/gtest.h>

#include <vector>

using namespace ns_PlaceSearch;

namespace {

struct Ask {
    int table;
    int id;
    int width;
    int height;
    bool operator==(const Ask&) const = default;
};

// The skin's symbol cache in small: known symbols are one colour each, decoded once per size
// into the pixmap cache; every request and every decode counted.
class CountingIconLink final : public IIconResourcesLink {
public:
    QByteArray SetName(bool, int, int) override { return {}; }
    int SetOfName(bool, int, const QByteArray&) override { return 0; }
    QPixmap SymbolIcon(int table, int identifier, int width, int height) override
    {
        asks.push_back({table, identifier, width, height});
        const auto colour = colours.constFind({table, identifier});
        if (colour == colours.constEnd())
            return QPixmap();
        const QString key = QString::asprintf("objecticons_%i_%i_%ix%i", table, identifier, width, height);
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        ++decodes;
        pixmap = QPixmap(width, height);
        pixmap.fill(*colour);
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

    QMap<QPair<int, int>, QColor> colours;
    std::vector<Ask> asks;
    int decodes = 0;
};

class ObjectIconsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QCoreApplication::addLibraryPath(QStringLiteral(OBJECT_ICONS_PLUGIN_DIR));
    }
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        ASSERT_TRUE(QResource::registerResource(QStringLiteral(OBJECT_ICONS_PICTURES)));
        QPixmapCache::clear();
        link_.colours[{kSpecificSymbolKind, 900}] = Qt::red;
        link_.colours[{5, 12}] = Qt::blue;
        link_.colours[{7, 12}] = Qt::green;  // never asked for after a specific code
    }
    void TearDown() override
    {
        SetIconResourcesLink(nullptr);
        QPixmapCache::clear();
        QResource::unregisterResource(QStringLiteral(OBJECT_ICONS_PICTURES));
        ProductConfig::ResetForTest();
    }

    static QImage DefaultImage() { return QImage(QString::fromLatin1(kDefaultObjectIconPath)); }

    CountingIconLink link_;
};

TEST_F(ObjectIconsTest, DefaultIconIsTheCoordinatesPicture)
{
    const QImage picture = DefaultImage();
    ASSERT_FALSE(picture.isNull()) << "stand-in picture through the image plug-in";
    const QPixmap icon = GetDefaultObjectIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.toImage().convertToFormat(picture.format()), picture);
}

TEST_F(ObjectIconsTest, SpecificThenPlainSymbolThenDefault)
{
    SetIconResourcesLink(&link_);
    struct Case {
        const char* what;
        int kind;
        int code;
        int specific;
        std::vector<Ask> asks;
        QColor colour;  // invalid: the default icon
    };
    const Case cases[] = {
        {"plain symbol", 5, 12, -1, {{5, 12, 24, 20}}, Qt::blue},
        {"specific symbol", 5, 12, 900, {{6, 900, 24, 20}}, Qt::red},
        {"unknown specific code", 5, 12, 901, {{6, 901, 24, 20}, {5, 12, 24, 20}}, Qt::blue},
        {"neither known", 5, 13, 901, {{6, 901, 24, 20}, {5, 13, 24, 20}}, QColor()},
        {"no plain symbol", 5, 13, -1, {{5, 13, 24, 20}}, QColor()},
        {"kind 7 with -1", 7, 40, -1, {{7, 40, 24, 20}}, QColor()},
        {"kind 7 after a specific code", 7, 12, 901, {{6, 901, 24, 20}}, QColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        link_.asks.clear();
        const QPixmap icon = GetSymbolIcon(c.kind, c.code, c.specific, 24, 20);
        EXPECT_EQ(link_.asks, c.asks);
        ASSERT_FALSE(icon.isNull());
        if (c.colour.isValid()) {
            EXPECT_EQ(icon.size(), QSize(24, 20));
            EXPECT_EQ(icon.toImage().pixelColor(0, 0), c.colour);
        } else {
            EXPECT_EQ(icon.toImage().convertToFormat(DefaultImage().format()), DefaultImage());
        }
    }
}

TEST_F(ObjectIconsTest, WithoutALinkEveryIconIsTheDefault)
{
    EXPECT_EQ(GetSymbolIcon(5, 12, 900, 24, 24).toImage().convertToFormat(DefaultImage().format()), DefaultImage());
}

TEST_F(ObjectIconsTest, EachSizeIsItsOwnCacheEntry)
{
    SetIconResourcesLink(&link_);
    EXPECT_EQ(GetSymbolIcon(5, 12, -1, 24, 24).size(), QSize(24, 24));
    EXPECT_EQ(GetSymbolIcon(5, 12, -1, 38, 38).size(), QSize(38, 38));
    EXPECT_EQ(link_.decodes, 2);
    EXPECT_EQ(GetSymbolIcon(5, 12, -1, 24, 24).size(), QSize(24, 24));
    EXPECT_EQ(GetSymbolIcon(5, 12, -1, 38, 38).size(), QSize(38, 38));
    EXPECT_EQ(link_.decodes, 2) << "repeated sizes come from the cache";
}

TEST_F(ObjectIconsTest, NeverNullWithoutThePictures)
{
    QResource::unregisterResource(QStringLiteral(OBJECT_ICONS_PICTURES));
    QPixmapCache::clear();
    ASSERT_TRUE(GetDefaultObjectIcon().isNull());
    const QPixmap icon = GetSymbolIcon(7, 1, -1, 30, 0);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(30, 1));
    EXPECT_FALSE(GetSymbolIcon(7, 1, -1, 100000, 100000).isNull());
    ASSERT_TRUE(QResource::registerResource(QStringLiteral(OBJECT_ICONS_PICTURES)));
}

}  // namespace
