// Bounding boxes, icon references and their text form, elevations across map reloads, segment
// stepping, the compass timer, and the coordinate conversions with the point record.
#include "CCompassTimerProvider.h"
#include "CElevationRetriever.h"
#include "IElevationSource.h"
#include "CoordinateConversions.h"
#include "GeoBoundingBox.h"
#include "MapServiceLinks.h"
#include "ObjectIconRef.h"
#include "PointInfo.h"
#include "SegmentStepper.h"
#include "UgdsApi.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPixmap>

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

TEST(GeoBoundingBox, EmptyBoxesExtendToAPointAndMeetOnlyEachOther)
{
    GeoBoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    box.Extend(47.5, 8.25);
    EXPECT_FALSE(box.IsEmpty());
    EXPECT_EQ(std::make_tuple(box.west, box.north, box.east, box.south), std::make_tuple(8.25, 47.5, 8.25, 47.5));
    box.Extend(46.0, 9.0);
    box.Extend(48.0, 7.0);
    EXPECT_EQ(std::make_tuple(box.west, box.north, box.east, box.south), std::make_tuple(7.0, 48.0, 9.0, 46.0));
    box.Reset();
    EXPECT_TRUE(box.IsEmpty());

    // The constructor normalises: (w, n, e, s) given crosswise.
    const GeoBoundingBox crossed(10.0, 40.0, 5.0, 45.0);
    EXPECT_EQ(std::make_tuple(crossed.west, crossed.north, crossed.east, crossed.south),
              std::make_tuple(5.0, 45.0, 10.0, 40.0));

    struct Case {
        const char* name;
        GeoBoundingBox a;
        GeoBoundingBox b;
        bool meet;
    };
    const Case cases[] = {
        {"empty and finite", GeoBoundingBox(), GeoBoundingBox(0, 10, 10, 0), false},
        {"finite and empty", GeoBoundingBox(0, 10, 10, 0), GeoBoundingBox(), false},
        {"two empty", GeoBoundingBox(), GeoBoundingBox(), true},
        {"overlapping", GeoBoundingBox(0, 10, 10, 0), GeoBoundingBox(5, 15, 15, 5), true},
        {"touching at an edge", GeoBoundingBox(0, 10, 10, 0), GeoBoundingBox(10, 10, 20, 0), true},
        {"touching at a corner", GeoBoundingBox(0, 10, 10, 0), GeoBoundingBox(10, 20, 20, 10), true},
        {"east of it", GeoBoundingBox(0, 10, 10, 0), GeoBoundingBox(10.5, 10, 20, 0), false},
        {"north of it", GeoBoundingBox(0, 10, 10, 0), GeoBoundingBox(0, 20, 10, 10.5), false},
        {"inside", GeoBoundingBox(0, 10, 10, 0), GeoBoundingBox(2, 8, 8, 2), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.Intersects(c.b), c.meet) << c.name;
}

// Icon set names and pictures of two drawing-resource tables.
class FakeIconResources : public IIconResourcesLink, public IUserDataStoreLink {
public:
    FakeIconResources()
    {
        SetIconResourcesLink(this);
        SetUserDataStoreLink(this);
    }
    ~FakeIconResources() override
    {
        SetIconResourcesLink(nullptr);
        SetUserDataStoreLink(nullptr);
    }
    QByteArray SetName(bool userData, int nameTable, int set) override
    {
        const auto found = names.find({userData, nameTable, set});
        return found == names.end() ? QByteArray() : found->second;
    }
    int SetOfName(bool userData, int nameTable, const QByteArray& name) override
    {
        for (const auto& [key, value] : names) {
            if (std::get<0>(key) == userData && std::get<1>(key) == nameTable && value == name)
                return std::get<2>(key);
        }
        return 0;
    }
    QPixmap SymbolIcon(int table, int identifier, int width, int height) override
    {
        calls.push_back("symbol " + std::to_string(table) + " " + std::to_string(identifier));
        if (icons.count({table, identifier}) == 0)
            return QPixmap();
        QPixmap pixmap(width, height);
        pixmap.fill(icons[{table, identifier}]);
        return pixmap;
    }
    int DeleteObjects(uint32_t, const uint32_t*, uint32_t) override { return 0; }
    QPixmap GetSymbolPixmap(uint32_t kind, int set, int width, int height) override
    {
        calls.push_back("store " + std::to_string(kind) + " " + std::to_string(set));
        QPixmap pixmap(width, height);
        pixmap.fill(Qt::blue);
        return pixmap;
    }

    std::map<std::tuple<bool, int, int>, QByteArray> names = {
        {{false, 5, 3}, "Hotels"}, {{false, 0, 3}, "Dots"}, {{true, 0, 2}, "Flag"}, {{false, 1, 4}, "Roads"},
        {{false, 2, 6}, "50%3"}};
    std::map<std::pair<int, int>, QColor> icons = {{{6, 7}, Qt::red}, {{5, 3}, Qt::green}};
    std::vector<std::string> calls;
};

TEST(ObjectIconRef, TextFormAndItsStrictReading)
{
    FakeIconResources resources;
    const ObjectIconRef none;
    EXPECT_EQ(std::make_tuple(none.id, none.set, none.kind), std::make_tuple(int16_t(-1), uint16_t(0), 0u));

    struct Case {
        ObjectIconRef ref;
        const char* text;
        bool readsBack;
    };
    const Case cases[] = {
        {ObjectIconRef(2, 3, 7), "POI|Hotels|7", true},
        {ObjectIconRef(8, 2, -1), "WAYPOINT|Flag|65535", true},
        {ObjectIconRef(1, 3, 12), "POINT|Dots|12", true},
        {ObjectIconRef(3, 4, 0), "LINE|Roads|0", true},
        {ObjectIconRef(4, 6, 2), "AREA|50%3|2", true},  // a set name is taken as it is
        {ObjectIconRef(5, 4, 9), "||9", false},          // a kind outside the table
        {ObjectIconRef(2, 9, 1), "POI||1", false},       // a set without a name
        {ObjectIconRef(2, 0, 7), "", false},             // no icon
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ref.ToText(), QString::fromLatin1(c.text)) << c.text;
        ObjectIconRef read(4, 1, 1);
        EXPECT_EQ(read.FromText(c.ref.ToText()), c.readsBack) << c.text;
        if (c.readsBack) {
            EXPECT_EQ(std::make_tuple(read.id, read.set, read.kind), std::make_tuple(c.ref.id, c.ref.set, c.ref.kind));
        }
    }

    const char* const refused[] = {"WAYPOINT|x", "WAYPOINT|Flag|1|", "poi|Hotels|7", "POI|Nope|7", "POI|Hotels|x",
                                   "POI|Hotels|65536", "POI|Hotels|-1", "POI|Hotels|+7", "POI|Hotels| 7", "POI|Hotels|", "|Hotels|7", ""};
    for (const char* text : refused) {
        ObjectIconRef kept(4, 1, 1);
        EXPECT_FALSE(kept.FromText(QString::fromLatin1(text))) << text;
        EXPECT_EQ(std::make_tuple(kept.id, kept.set, kept.kind), std::make_tuple(int16_t(1), uint16_t(1), 4u)) << text;
    }
}

TEST(ObjectIconRef, TablesAndPictures)
{
    bool found = true;
    EXPECT_EQ(ObjectIconRef::PixmapTableOfKind(5, &found), 7);
    EXPECT_FALSE(found);
    EXPECT_EQ(ObjectIconRef::PixmapTableOfKind(2, &found), 5);
    EXPECT_TRUE(found);
    EXPECT_EQ(ObjectIconRef::PixmapTableOfKind(4), 0);
    EXPECT_EQ(ObjectIconRef::KindOfPixmapTable(4, &found), 0u);
    EXPECT_TRUE(found);
    EXPECT_EQ(ObjectIconRef::KindOfPixmapTable(1), 3u);
    EXPECT_EQ(ObjectIconRef::KindOfPixmapTable(6, &found), 0u);
    EXPECT_FALSE(found);
    uint32_t kind = 99;
    EXPECT_TRUE(ObjectIconRef::KindFromName(QStringLiteral("MEDIAPOINT"), kind));
    EXPECT_EQ(kind, 10u);
    EXPECT_FALSE(ObjectIconRef::KindFromName(QString(), kind));

    FakeIconResources resources;
    struct Case {
        const char* name;
        ObjectIconRef ref;
        std::vector<std::string> calls;
        QColor colour;  // invalid: no picture
    };
    const Case cases[] = {
        {"no set", ObjectIconRef(2, 0, 7), {}, QColor()},
        {"geocache from the store", ObjectIconRef(9, 5, 7), {"store 2 5"}, QColor(Qt::blue)},
        {"icon of the id", ObjectIconRef(2, 3, 7), {"symbol 6 7"}, QColor(Qt::red)},
        {"id without icon, kind's table", ObjectIconRef(2, 3, 8), {"symbol 6 8", "symbol 5 3"}, QColor(Qt::green)},
        {"no id, kind's table", ObjectIconRef(2, 3, -1), {"symbol 5 3"}, QColor(Qt::green)},
        {"kind outside the table", ObjectIconRef(5, 3, 7), {}, QColor()},
        {"user-data bit without a store kind", ObjectIconRef(11, 3, 7), {}, QColor()},
    };
    for (const Case& c : cases) {
        resources.calls.clear();
        const QPixmap pixmap = c.ref.GetPixmap(12, 10);
        EXPECT_EQ(resources.calls, c.calls) << c.name;
        EXPECT_EQ(pixmap.isNull(), !c.colour.isValid()) << c.name;
        if (!pixmap.isNull()) {
            EXPECT_EQ(pixmap.size(), QSize(12, 10)) << c.name;
            EXPECT_EQ(pixmap.toImage().pixelColor(0, 0), c.colour) << c.name;
        }
    }
}

class FakeElevationSource : public IElevationSource {
public:
    explicit FakeElevationSource(std::vector<double>* seen, int16_t height, uint32_t answer = kElevationsFilled)
        : m_seen(seen), m_height(height), m_answer(answer)
    {
    }
    uint32_t GetElevations(const double* points, int32_t count, int16_t* elevations) override
    {
        for (int32_t i = 0; i < count; ++i) {
            m_seen->push_back(points[2 * i]);
            m_seen->push_back(points[2 * i + 1]);
            elevations[i] = static_cast<int16_t>(m_height + i);
        }
        return m_answer;
    }
    uint16_t GetLevelCount() override { return 0; }
    int GetLevelInfo(int32_t, CElevationLevelInfo*) override { return 0; }
    double GetElevationValue(const double*) override { return 0.0; }
    IElevationProfile* CreateProfile() override { return nullptr; }

private:
    std::vector<double>* m_seen;
    int16_t m_height;
    uint32_t m_answer;
};

class FakeMapManager : public QObject {
    Q_OBJECT
signals:
    void MapsReloading();
    void MapsReloaded();
};

TEST(ElevationRetriever, NoElevationUntilMapsAreLoadedAndWhileTheyReload)
{
    FakeMapManager manager;
    std::vector<double> seen;
    bool mapsOpen = false;
    int16_t height = 432;
    uint32_t answer = IElevationSource::kElevationsFilled;
    CElevationRetriever retriever(&manager, [&]() -> std::unique_ptr<IElevationSource> {
        if (!mapsOpen)
            return nullptr;
        return std::make_unique<FakeElevationSource>(&seen, height, answer);
    });

    struct Step {
        const char* name;
        void (FakeMapManager::*signal)();
        bool open;
        int16_t height;
        uint32_t answer;
        double expected;
    };
    const Step steps[] = {
        {"before the maps are loaded", nullptr, false, 0, 0, -9999.0},
        {"reloading", &FakeMapManager::MapsReloading, false, 0, 0, -9999.0},
        {"reloaded", &FakeMapManager::MapsReloaded, true, 432, 0, 432.0},
        {"reloading again", &FakeMapManager::MapsReloading, true, 0, 0, -9999.0},
        {"deep below the floor", &FakeMapManager::MapsReloaded, true, -32000, 0, -9999.0},
        {"a source without data", &FakeMapManager::MapsReloaded, true, 100, IElevationSource::kNoElevationData, -9999.0},
        {"maps gone", &FakeMapManager::MapsReloaded, false, 0, 0, -9999.0},
    };
    for (const Step& s : steps) {
        mapsOpen = s.open;
        height = s.height;
        answer = s.answer;
        if (s.signal != nullptr)
            emit(manager.*s.signal)();
        EXPECT_EQ(retriever.GetElevation(46.5, 7.25), s.expected) << s.name;
    }

    mapsOpen = true;
    height = 10;
    answer = IElevationSource::kElevationsFilled;
    emit manager.MapsReloaded();
    ASSERT_TRUE(retriever.IsReady());
    seen.clear();
    EXPECT_EQ(retriever.GetElevation(46.5, 7.25), 10.0);
    // The source takes the point as (longitude, negated latitude).
    EXPECT_EQ(seen, (std::vector<double>{7.25, -46.5}));
    const double points[] = {1.0, -2.0, 3.0, -4.0};
    int16_t heights[2] = {};
    EXPECT_FALSE(retriever.GetElevations(points, 0, heights));
    EXPECT_TRUE(retriever.GetElevations(points, 2, heights));
    EXPECT_EQ(heights[1], 11);
    emit manager.MapsReloading();
    EXPECT_FALSE(retriever.IsReady());
    EXPECT_FALSE(retriever.GetElevations(points, 2, heights));
}

struct Walk {
    std::vector<std::pair<double, double>> points;
    std::vector<double> values;
};

Walk WalkAll(SegmentStepper& stepper)
{
    Walk walk;
    for (int guard = 0; guard < 100000 && stepper.Next(); ++guard) {
        walk.points.emplace_back(stepper.Point().x, stepper.Point().y);
        walk.values.push_back(stepper.Value());
    }
    return walk;
}

TEST(SegmentStepper, WalksInEqualStepsWithOrWithoutTheEnds)
{
    const double metre = 1.0 / SegmentStepper::kMetresPerDegree;
    struct Case {
        const char* name;
        int32_t maxPoints;
        double spacingMetres;
        double lengthMetres;
        bool ends;
        size_t expectedPoints;
    };
    const Case cases[] = {
        {"ten spacings", 50, 100.0, 1000.0, true, 10},
        {"ten spacings, inner points", 50, 100.0, 1000.0, false, 8},
        {"shorter than two spacings", 50, 100.0, 150.0, true, 2},
        {"shorter than two spacings, inner points", 50, 100.0, 150.0, false, 0},
        {"held at the maximum", 50, 100.0, 10000.0, true, 50},
        {"no spacing set: the ends", 50, 0.0, 1000.0, true, 2},
        {"no spacing set: no inner points", 50, 0.0, 1000.0, false, 0},
        {"a maximum below two", 1, 100.0, 1000.0, true, 2},
        {"far more points than 16 bits hold", 40000, 0.001, 1.0e9, true, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SegmentStepper stepper;
        stepper.SetSpacing(c.maxPoints, c.spacingMetres);
        const StepPoint from{8.0, 47.0};
        const StepPoint to{8.0 + c.lengthMetres * metre * 0.6, 47.0 + c.lengthMetres * metre * 0.8};
        stepper.Begin(from, to, 10.0, 20.0, c.ends);
        const Walk walk = WalkAll(stepper);
        ASSERT_EQ(walk.points.size(), c.expectedPoints);
        EXPECT_FALSE(stepper.Next());
        if (walk.points.empty())
            continue;
        if (c.ends) {
            EXPECT_EQ(walk.points.front(), std::make_pair(from.x, from.y));
            EXPECT_EQ(walk.points.back(), std::make_pair(to.x, to.y));
            EXPECT_EQ(walk.values.front(), 10.0);
            EXPECT_EQ(walk.values.back(), 20.0);
        } else {
            EXPECT_GT(walk.values.front(), 10.0);
            EXPECT_LT(walk.values.back(), 20.0);
        }
        // Equal steps, in position and in value.
        const size_t n = static_cast<size_t>(stepper.PointCount());
        const double stepMetres = c.lengthMetres / static_cast<double>(n - 1);
        for (size_t i = 1; i < walk.points.size(); ++i) {
            const StepPoint p{walk.points[i - 1].first, walk.points[i - 1].second};
            const StepPoint q{walk.points[i].first, walk.points[i].second};
            EXPECT_NEAR(PlanarDistance(p, q), stepMetres, 1e-6 * stepMetres + 1e-6);
            EXPECT_NEAR(walk.values[i] - walk.values[i - 1], 10.0 / static_cast<double>(n - 1), 1e-9);
        }
    }
}

TEST(SegmentStepper, GivenLengthAndFractions)
{
    SegmentStepper stepper;
    stepper.SetSpacing(100, 1000.0);
    // A given length decides the count, whatever the ends say: 5 km of spacing 1 km.
    stepper.BeginFraction({0.0, 0.0}, {1.0, 0.0}, true, 5000.0 / SegmentStepper::kMetresPerDegree);
    const Walk walk = WalkAll(stepper);
    EXPECT_EQ(walk.values, (std::vector<double>{0.0, 0.25, 0.5, 0.75, 1.0}));
    EXPECT_DOUBLE_EQ(PlanarDistance({0.0, 0.0}, {3.0, 4.0}), 5.0 * 111120.0);
}

class Receiver : public QObject {
    Q_OBJECT
public slots:
    void OnUpdate() { ++updates; }

public:
    int updates = 0;
};

class FastCompass : public IFastCompassQuery {
public:
    FastCompass() { SetFastCompassQuery(this); }
    ~FastCompass() override { SetFastCompassQuery(nullptr); }
    bool WantsFastCompassUpdates() override { return fast; }
    bool fast = false;
};

TEST(CompassTimer, OneConnectionPerReceiverAndSlowTicksOnlyWhenAlwaysEmitting)
{
    Receiver receiver;
    CCompassTimerProvider always(true, 200);
    EXPECT_FALSE(always.IsRunning());
    EXPECT_TRUE(always.Connect(&receiver, SLOT(OnUpdate())));
    EXPECT_TRUE(always.Connect(&receiver, SLOT(OnUpdate())));
    EXPECT_TRUE(always.IsRunning());
    EXPECT_EQ(always.Interval(), 1000);
    always.Tick();
    EXPECT_EQ(receiver.updates, 1);

    Receiver quiet;
    FastCompass compass;
    CCompassTimerProvider onlyFast(false, 200);
    onlyFast.Connect(&quiet, SLOT(OnUpdate()));
    onlyFast.Tick();
    EXPECT_EQ(quiet.updates, 0);
    compass.fast = true;
    onlyFast.Tick();
    EXPECT_EQ(onlyFast.Interval(), 200);
    EXPECT_EQ(quiet.updates, 1);
    compass.fast = false;
    onlyFast.Tick();
    EXPECT_EQ(onlyFast.Interval(), 1000);
    EXPECT_EQ(quiet.updates, 1);
}

TEST(CoordinateConversions, MicrodegreesAndRawWords)
{
    EXPECT_EQ(DegreesToMicrodegrees(1.0000005), 1000001);
    EXPECT_EQ(DegreesToMicrodegrees(-1.0000005), -1000001);
    EXPECT_EQ(DegreesToMicrodegrees(0.0), 0);

    UgdsStorePoint_t raw;
    EXPECT_EQ(RawLatitudeToDegrees(raw), 90.0);
    EXPECT_EQ(RawLongitudeToDegrees(raw), -180.0);
    raw.lat = raw.lon = 1u << 31;
    // The store's factors, not 360 / 2^32 and 360 / 2^31: half the range is not quite the
    // opposite end.
    EXPECT_NEAR(RawLatitudeToDegrees(raw), -90.0000000168, 1e-10);
    EXPECT_NE(RawLatitudeToDegrees(raw), -90.0);
    EXPECT_NEAR(RawLongitudeToDegrees(raw), 180.0000000335, 1e-10);
    EXPECT_NE(RawLongitudeToDegrees(raw), 180.0);

    const double latitudeUnit = 180.0 / 2147483648.0;
    const double longitudeUnit = 360.0 / 2147483648.0;
    for (double degrees : {-90.0, -45.123456, -0.000001, 0.0, 12.5, 47.376887, 89.999999, 90.0}) {
        UgdsStorePoint_t point;
        UgdsApi::LatToStoreUnits(point, degrees);
        EXPECT_NEAR(RawLatitudeToDegrees(point), degrees, latitudeUnit) << degrees;
    }
    for (double degrees : {-180.0, -122.419416, -0.000001, 0.0, 8.541694, 179.999999}) {
        UgdsStorePoint_t point;
        UgdsApi::LonToStoreUnits(point, degrees);
        EXPECT_NEAR(RawLongitudeToDegrees(point), degrees, longitudeUnit) << degrees;
    }
}

TEST(PointInfo, TheEmptyPoint)
{
    const PointInfo point;
    EXPECT_EQ(std::make_tuple(point.latitude, point.longitude, point.altitude), std::make_tuple(0.0, 0.0, 0.0));
    EXPECT_TRUE(point.name.isEmpty());
    EXPECT_TRUE(point.secondText.isEmpty());
    EXPECT_EQ(point.object, nullptr);
    EXPECT_EQ(std::make_tuple(point.icon.id, point.icon.set, point.icon.kind),
              std::make_tuple(int16_t(-1), uint16_t(0), 0u));
    EXPECT_EQ(point.kind, 1);
}

}  // namespace

#include "MapHelpersTest.moc"
