// The list row filled from in-memory geocaches: the status badge and size pictures (also on a
// template reused after a row that hid its badge), marks and ribbon, the rating with terrain
// first, the distance and direction standing (compass text at each sector boundary ±0.1°,
// caches placed with `GeodSolve -e 6366707.02 0`, 1200 m from 47°N 8°E) and moving (arrow
// against the course), nothing computed while the list moves, Go hidden under keypad
// navigation.
#include "GeoCacheListItem.h"
#include "GeocacheScreenFixture.h"

#include "CvnIcon.h"
#include "CvnStatusIndicator.h"

#include <memory>

namespace geocachescreentest {
namespace {

using cvnLayoutHostTesting::Find;
using GeocacheTesting::FakeGeocache;
using GeocacheTesting::GeocacheFields;

class GeoCacheListItemTest : public GeocacheScreenTest {
protected:
    void SetUp() override
    {
        GeocacheScreenTest::SetUp();
        item_ = std::make_unique<GeoCacheListItem>();
    }
    void TearDown() override
    {
        item_.reset();
        GeocacheScreenTest::TearDown();
    }
    QSharedPointer<FakeGeocache> Cache(const GeocacheFields& fields)
    {
        return QSharedPointer<FakeGeocache>::create(fields, &position_);
    }
    void Fill(const GeocacheFields& fields, bool moving = false)
    {
        GeoCacheListItem::SetGeocache(item_.get(), Cache(fields), moving);
    }
    int Status(const char* name) const
    {
        const auto* indicator = Find<CvnStatusIndicator>(item_.get(), name);
        return indicator != nullptr ? indicator->getStatus() : -1;
    }
    bool Shown(const char* name) const { return GeocacheScreenTest::Shown(item_.get(), name); }
    QString Text(const char* name) const { return GeocacheScreenTest::Text(item_.get(), name); }

    std::unique_ptr<GeoCacheListItem> item_;
};

TEST_F(GeoCacheListItemTest, BadgeAndSizeShowTheirPicturesAndAReusedRowShowsItsBadgeAgain)
{
    ASSERT_NE(Find<CvnStatusIndicator>(item_.get(), "statGeocacheStatusMini"), nullptr);
    struct Badge {
        int status;
        int picture;  // 0: hidden
    };
    // The odd status first and between, as a row template meets them row after row.
    const Badge badges[] = {{3, 0}, {Geocaches::Found, 2}, {Geocaches::NotFound, 1}, {6, 0},
                            {Geocaches::NotAttempted, 4}, {Geocaches::NeedsMaintenance, 3}, {0, 0},
                            {Geocaches::Found, 2}};
    for (const Badge& b : badges) {
        GeocacheFields fields;
        fields.status = static_cast<Geocaches::GeocacheStatus>(b.status);
        Fill(fields);
        EXPECT_EQ(Shown("statGeocacheStatusMini"), b.picture != 0) << "status " << b.status;
        if (b.picture != 0) {
            EXPECT_EQ(Status("statGeocacheStatusMini"), b.picture) << "status " << b.status;
        }
    }
    struct Size {
        uint32_t bit;
        int picture;
    };
    // Micro ... Large in order, Virtual the not-chosen picture, Unknown and Other the other.
    const Size sizes[] = {{0x2, 1}, {0x4, 2}, {0x8, 3}, {0x10, 4}, {0x20, 6}, {0x1, 5}, {0x40, 5}};
    for (const Size& s : sizes) {
        GeocacheFields fields;
        fields.container = s.bit;
        Fill(fields);
        EXPECT_EQ(Status("CacheSize"), s.picture) << "size bit " << s.bit;
    }
}

TEST_F(GeoCacheListItemTest, MarksRibbonNameIconAndRatingWithTerrainFirst)
{
    struct Case {
        bool trackables, media;
        int favourites;
        uint32_t terrain, difficulty;
        const char* rating;
    };
    const Case cases[] = {
        {true, false, 3, 0x4, 0x20, "1.5/3.0"},
        {false, true, 0, 0x20, 0x4, "3.0/1.5"},
        {true, true, 1, 0x1, 0x200, "---/5.0"},
        {false, false, 0, 0x0, 0x2, "---/1.0"},  // no bit at all reads as unrated too
    };
    int n = 0;
    for (const Case& c : cases) {
        GeocacheFields fields;
        fields.name = QStringLiteral("Row %1").arg(n++);
        fields.trackables = c.trackables;
        fields.media = c.media;
        fields.favoritePoints = c.favourites;
        fields.terrain = c.terrain;
        fields.difficulty = c.difficulty;
        Fill(fields);
        EXPECT_EQ(Text("textRating").toStdString(), c.rating);
        EXPECT_EQ(Text("textName"), fields.name);
        EXPECT_EQ(Shown("ItemIcon_Bug"), c.trackables) << c.rating;
        EXPECT_EQ(Shown("ItemIcon_Picture"), c.media) << c.rating;
        EXPECT_EQ(Shown("iFavoriteRibbon"), c.favourites != 0) << c.rating;
        const auto* icon = Find<CvnIcon>(item_.get(), "ItemIcon_Type");
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->image().size(), QSize(38, 38));
    }
    // A null geocache leaves the row as it was.
    GeoCacheListItem::SetGeocache(item_.get(), Geocaches::IGeocacheInfoPtr(), false);
    EXPECT_EQ(Text("textName"), QStringLiteral("Row 3"));
    EXPECT_EQ(Text("textRating"), QStringLiteral("---/1.0"));
}

TEST_F(GeoCacheListItemTest, StandingTheDirectionIsTheCompassPointOnEachSideOfEverySectorLimit)
{
    struct Case {
        double bearing;  // degrees from 47°N 8°E
        double latitude, longitude;
        const char* point;
    };
    // echo "47 8 <bearing> 1200" | GeodSolve -e 6366707.02 0 -p 9
    const Case cases[] = {
        {22.4, 47.00998413989815, 8.00603520517984, "N"},  {22.6, 47.00996971153964, 8.00608627864925, "NE"},
        {67.4, 47.00414912719860, 8.01461975233332, "NE"},  {67.6, 47.00411429787133, 8.01464089648226, "E"},
        {112.4, 46.99588383636512, 8.01463864130904, "E"},  {112.6, 46.99584901242540, 8.01461748136081, "SE"},
        {157.4, 46.99002996610882, 8.00608400767654, "SE"},  {157.6, 46.99001554313785, 8.00603295000644, "S"},
        {202.4, 46.99001554313785, 7.99396704999356, "S"},  {202.6, 46.99002996610882, 7.99391599232346, "SW"},
        {247.4, 46.99584901242540, 7.98538251863919, "SW"},  {247.6, 46.99588383636512, 7.98536135869096, "W"},
        {292.4, 47.00411429787133, 7.98535910351774, "W"},  {292.6, 47.00414912719860, 7.98538024766667, "NW"},
        {337.4, 47.00996971153964, 7.99391372135076, "NW"},  {337.6, 47.00998413989814, 7.99396479482016, "N"},
    };
    position_.latitude = 47.0;
    position_.longitude = 8.0;
    for (const Case& c : cases) {
        GeocacheFields fields;
        fields.latitude = c.latitude;
        fields.longitude = c.longitude;
        Fill(fields);
        EXPECT_EQ(Text("txtDirection").toStdString(), c.point) << c.bearing;
        EXPECT_TRUE(Shown("txtDirection")) << c.bearing;
        EXPECT_FALSE(Shown("statDirection")) << c.bearing;
        // 1200 m in the default (metric) units.
        EXPECT_EQ(Text("textDistance").toStdString(), "1.20 km") << c.bearing;
    }
}

TEST_F(GeoCacheListItemTest, MovingTheArrowPointsAgainstTheCourseAndWhileTheListMovesNothingIsComputed)
{
    // A cache due north (bearing 0, 1200 m).
    GeocacheFields north;
    north.latitude = 47.01079913606825;
    north.longitude = 8.0;
    struct Case {
        int32_t course;
        int picture;  // sector + 1: 1 ahead (the north picture), 3 right, 5 behind, 7 left
    };
    const Case cases[] = {{0, 1}, {90, 7}, {180, 5}, {270, 3}, {300, 2}};
    position_.moving = true;
    for (const Case& c : cases) {
        position_.course = c.course;
        Fill(north);
        EXPECT_TRUE(Shown("statDirection")) << c.course;
        EXPECT_FALSE(Shown("txtDirection")) << c.course;
        EXPECT_EQ(Status("statDirection"), c.picture) << c.course;
    }

    // The list moving: no position work at all, and the elements go.
    const int before = position_.relations;
    auto cache = Cache(north);
    GeoCacheListItem::SetGeocache(item_.get(), cache, true);
    EXPECT_EQ(cache->positionRequests, 0);
    EXPECT_EQ(position_.relations, before);
    EXPECT_TRUE(Text("textDistance").isEmpty());
    EXPECT_FALSE(Shown("statDirection"));
    EXPECT_FALSE(Shown("txtDirection"));

    // Standing again: the compass text.
    position_.moving = false;
    GeoCacheListItem::SetGeocache(item_.get(), cache, false);
    EXPECT_EQ(Text("txtDirection"), QStringLiteral("N"));
    EXPECT_TRUE(Shown("txtDirection"));
    EXPECT_FALSE(Shown("statDirection"));
    EXPECT_EQ(Text("textDistance").toStdString(), "1.20 km");
}

TEST_F(GeoCacheListItemTest, GoIsHiddenUnderKeypadNavigationAndTheRowIs51PixelsHigh)
{
    EXPECT_TRUE(Shown("btnGo"));
    UseModel(1, true);
    GeoCacheListItem keypadRow;
    EXPECT_FALSE(GeocacheScreenTest::Shown(&keypadRow, "btnGo"));
    EXPECT_EQ(keypadRow.height(), GeoCacheListItem::kRowHeight);
    // A row without its button takes no state and does not fail.
    QWidget bare;
    GeoCacheListItem::SetState(&bare, QStyle::State_Selected);
    GeoCacheListItem::SetState(nullptr, QStyle::State_Selected);
}

}  // namespace
}  // namespace geocachescreentest
