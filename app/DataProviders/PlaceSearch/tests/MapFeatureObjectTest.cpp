// A picked map feature as a result, over a feature reader double: its type, codes, symbol and
// address data, the text and picture files it keeps and the description they end, what it
// answers without its feature, and its clone; the snap of the picked point onto points, lines
// and areas through the engine's own hit tests; the renderer's drawn objects as results; and
// features of a written map set read through the place search's map view, with the files of a
// written media file as attachments.
// The map engine's headers come first: some have members named "slots".
#include "MapFeatureObjectEngine.h"

#include "CCellIndexWriter.h"
#include "CImageList.h"
#include "CIniFile.h"
#include "CIniTextWriter.h"
#include "CItemBlockWriter.h"
#include "CLayerFileWriter.h"
#include "CLentMapSessionSet.h"
#include "CMapEngine.h"
#include "CMapSetListWriter.h"
#include "CMapSetWriter.h"
#include "CMapView.h"
#include "CMediaFileWriter.h"
#include "CRecordPayloadWriter.h"
#include "KindDecoder.h"
#include "MapDbSetTest.h"

#include "CDisplayMapManagerProvider.h"
#include "CategoryNames.h"
#include "CategoryTestSupport.h"
#include "DisplayMapView.h"
#include "MapFeatureObject.h"
#include "ObjectIcons.h"
#include "PickedMapObject.h"
#include "PlaceSearchFakes.h"
#include "ProductConfig.h"
#include "cvnCManager.h"
#include "cvnDrawResourceWriter.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QTranslator>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace ns_PlaceSearch;

namespace {

// ---- Doubles ----

class FakeMediaItem final : public IMapMediaItem {
public:
    FakeMediaItem(QString type, QByteArray bytes, int* opens = nullptr, bool opensFine = true)
        : m_type(std::move(type)), m_bytes(std::move(bytes)), m_opens(opens), m_opensFine(opensFine)
    {
    }
    QString GetTypeText() override { return m_type; }
    int GetSize() override { return sizeOverride.has_value() ? *sizeOverride : static_cast<int>(m_bytes.size()); }
    bool Open() override
    {
        if (m_opens != nullptr)
            ++*m_opens;
        m_position = 0;
        return m_opensFine;
    }
    // A few bytes a call, as a file read may give.
    int Read(void* buffer, int count) override
    {
        const int n = std::min({count, 3, static_cast<int>(m_bytes.size()) - m_position});
        if (n <= 0)
            return 0;
        std::memcpy(buffer, m_bytes.constData() + m_position, static_cast<size_t>(n));
        m_position += n;
        return n;
    }
    void Close() override {}

    std::optional<int> sizeOverride;

private:
    QString m_type;
    QByteArray m_bytes;
    int* m_opens;
    bool m_opensFine;
    int m_position = 0;
};

struct MediaFile {
    QString type;
    QByteArray bytes;
};

// What the double's feature reads as.
struct FakeFeature {
    int category = 16;
    uint8_t nameKind = 3;
    uint8_t nameFlags = 9;
    uint16_t typeCode = 0x2A05;
    uint16_t specificCode = 7;
    QString name = QStringLiteral("Harbour Cafe");
    // Where the feature's geometry puts the pick; none: the pick stays.
    std::optional<std::pair<double, double>> snapTo;
    std::vector<MediaFile> media;
    QString details = QStringLiteral("<b>Name:</b> Harbour Cafe");
};

class FeatureReaderDouble {
public:
    FeatureReaderDouble()
    {
        SetMapFeatureReader([this](const MapPickRecord& pick, bool withDetails, AddressDetails& details,
                                   MapFeatureFacts& out) {
            picks.push_back(pick);
            asks.push_back(withDetails);
            if (!present)
                return false;
            out.category = feature.category;
            out.nameKind = feature.nameKind;
            out.nameFlags = feature.nameFlags;
            out.typeCode = feature.typeCode;
            out.specificCode = feature.specificCode;
            out.name = feature.name;
            if (feature.snapTo) {
                out.longitude = feature.snapTo->first;
                out.latitude = feature.snapTo->second;
            }
            if (withDetails) {
                for (const MediaFile& m : feature.media)
                    out.media.push_back(std::make_unique<FakeMediaItem>(m.type, m.bytes));
                details.name = feature.name;
                out.description = feature.details;
            }
            return true;
        });
    }
    ~FeatureReaderDouble() { SetMapFeatureReader({}); }

    bool present = true;
    FakeFeature feature;
    std::vector<MapPickRecord> picks;
    std::vector<bool> asks;
};

struct AddressDataCall {
    QString name;
    GeoPosition3D position;
    int kind = -1;
    int type = -1;
    int specific = -1;
};

class RecordedAddressData final : public IPOIAddressData {
public:
    explicit RecordedAddressData(AddressDataCall call) : m_call(std::move(call)) {}
    QString GetName() const override { return m_call.name; }
    GeoPosition3D GetPosition() const override { return m_call.position; }
    int GetSymbolKind() const override { return m_call.kind; }
    int GetTypeCode() const override { return m_call.type; }
    int GetSpecificCode() const override { return m_call.specific; }
    void AddAttribute(const QString&, const QString&) override {}

private:
    AddressDataCall m_call;
};

// Installs a maker of recorded address data.
struct AddressDataMaker {
    AddressDataMaker()
    {
        SetPOIAddressDataMaker([this](const QString& n, const GeoPosition3D& p, int k, int t, int s) {
            calls.push_back(AddressDataCall{n, p, k, t, s});
            return IPOIAddressData_Ptr(new RecordedAddressData(calls.back()));
        });
    }
    ~AddressDataMaker() { SetPOIAddressDataMaker({}); }
    std::vector<AddressDataCall> calls;
};

constexpr uint8_t kFeatureId[kPickFeatureIdSize] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr double kPickLatitude = 47.002;
constexpr double kPickLongitude = 8.004;

MapPickRecord Pick()
{
    MapPickRecord pick = MakePickRecord(kFeatureId, kPickLatitude, kPickLongitude);
    // The bytes this object does not read travel with the record all the same.
    pick[0] = 0xA1;
    pick[13] = 0xB2;
    return pick;
}

QString NameOf(ISearchableObject& object)
{
    QString name;
    return object.GetName(name);
}

QString DescriptionOf(ISearchableMapObject& object)
{
    QString text;
    object.GetDescription(text);
    return text;
}

class MapFeatureObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ProductConfig::ResetForTest(); }
    void TearDown() override
    {
        SetDisplayMapViewMaker({});
        ProductConfig::ResetForTest();
    }

    placesearchtest::PositionBus bus_;
    FeatureReaderDouble reader_;
    AddressDataMaker addresses_;
};

// ---- The feature object ----

TEST_F(MapFeatureObjectTest, TheTypeFollowsTheFeatureCategory)
{
    const struct {
        int category;
        int type;
    } cases[] = {{0, 12}, {10, 12}, {11, 7}, {12, 7}, {13, 7}, {14, 12}, {15, 12}, {16, 4}, {17, 12}, {255, 12}};
    for (const auto& c : cases) {
        reader_.feature.category = c.category;
        EXPECT_EQ(CreateMapFeatureObject(Pick())->GetType(), c.type) << "category " << c.category;
    }
}

TEST_F(MapFeatureObjectTest, TheFeaturesSymbolCodesAndSnappedPositionMakeItsAnswers)
{
    reader_.feature.snapTo = std::make_pair(8.005, 47.001);
    CMapFeatureObject object(Pick());
    ASSERT_TRUE(object.IsRead());
    ASSERT_EQ(reader_.asks, (std::vector<bool>{true}));
    EXPECT_EQ(std::memcmp(reader_.picks[0].data(), Pick().data(), kPickRecordSize), 0);

    EXPECT_EQ(NameOf(object), "Harbour Cafe");
    EXPECT_EQ(object.GetLongitude(), 8.005);
    EXPECT_EQ(object.GetLatitude(), 47.001);
    EXPECT_EQ(object.GetAltitude(), GeoPosition3D::kNoAltitude);   // no elevation data
    EXPECT_EQ(object.GetDistance(), -1.0);

    ASSERT_EQ(addresses_.calls.size(), 1u);
    const AddressDataCall& made = addresses_.calls[0];
    EXPECT_EQ(made.name, "Harbour Cafe");
    EXPECT_EQ(made.position.longitude, 8.005);
    EXPECT_EQ(made.position.latitude, 47.001);
    EXPECT_EQ(made.position.altitude, GeoPosition3D::kNoAltitude);
    EXPECT_EQ(made.kind, FeatureCategoryToSymbolKind(16));
    EXPECT_EQ(made.type, 0x2A05);
    EXPECT_EQ(made.specific, 7);
    IPOIAddressData_Ptr data;
    object.GetAddressData(data);
    ASSERT_FALSE(data.isNull());
    EXPECT_EQ(data->GetName(), "Harbour Cafe");

    ObjectIconRef icon;
    object.GetIconRef(icon);
    EXPECT_EQ(icon.kind, static_cast<uint32_t>(FeatureCategoryToSymbolKind(16)));
    EXPECT_EQ(icon.set, 0x2A05);
    EXPECT_EQ(icon.id, 7);
    QList<uint32_t> codes;
    object.GetCategoryCodes(codes);
    EXPECT_EQ(codes, (QList<uint32_t>{CategoryCode(3, 9)}));
    EXPECT_EQ(object.GetCategories(), static_cast<IObjectCategories*>(&object));
    EXPECT_EQ(object.AsMapObject(), &object);
}

TEST_F(MapFeatureObjectTest, TextAndPictureFilesAreKeptAndTheTextEndsTheDescription)
{
    const QByteArray picture("\xFF\xD8\xFF\xE0 picture bytes", 18);
    reader_.feature.media = {{"TXT", "Opening hours 9-5"}, {"jpg", picture}, {"PNG", "other picture"},
                             {"JPG", "second"}};
    auto object = CreateMapFeatureObject(Pick());

    EXPECT_EQ(DescriptionOf(*object), "<b>Name:</b> Harbour Cafe<br><br>Opening hours 9-5");
    EXPECT_EQ(object->GetAttachmentCount(kTextAttachment), 1);
    EXPECT_EQ(object->GetAttachmentCount(kPictureAttachment), 2);
    for (int kind : {2, 3, 4, 5, -1})
        EXPECT_EQ(object->GetAttachmentCount(kind), 0) << "kind " << kind;

    IAttachment_Ptr first;
    object->GetAttachment(first, kPictureAttachment, 0);
    ASSERT_FALSE(first.isNull());
    QString type;
    first->GetTypeText(type);
    EXPECT_EQ(type, "jpg");
    EXPECT_EQ(first->GetKind(), kPictureAttachment);
    ASSERT_EQ(first->GetSize(), picture.size());
    const char* bytes = static_cast<const char*>(first->GetData());
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(QByteArray(bytes, picture.size()), picture);
    EXPECT_EQ(bytes[picture.size()], '\0');

    IAttachment_Ptr text;
    object->GetAttachment(text, kTextAttachment, 0);
    ASSERT_FALSE(text.isNull());
    EXPECT_STREQ(static_cast<const char*>(text->GetData()), "Opening hours 9-5");

    // Outside the lists: null.
    const struct {
        int kind;
        int index;
    } outside[] = {{kPictureAttachment, 2}, {kPictureAttachment, -1}, {4, 0}, {5, 0}, {-1, 0}, {2, 0}};
    for (const auto& c : outside) {
        IAttachment_Ptr none(first);
        object->GetAttachment(none, c.kind, c.index);
        EXPECT_TRUE(none.isNull()) << c.kind << ", " << c.index;
    }
}

// Counts the resources a document asks for while laying out its text.
class ResourceCountingDocument final : public QTextDocument {
public:
    int asked = 0;

protected:
    QVariant loadResource(int type, const QUrl& name) override
    {
        ++asked;
        return QTextDocument::loadResource(type, name);
    }
};

TEST_F(MapFeatureObjectTest, AnAttachedTextReadsAsWrittenAndLoadsNothing)
{
    const QByteArray written = "<img src=\"file:///etc/hostname\"> & co <b>not bold</b>";
    reader_.feature.media = {{"TXT", written}};
    auto object = CreateMapFeatureObject(Pick());
    const QString description = DescriptionOf(*object);
    EXPECT_FALSE(description.contains("<img")) << description.toStdString();
    EXPECT_TRUE(description.startsWith(reader_.feature.details + "<br><br>"));

    ResourceCountingDocument document;
    document.setHtml(description);
    EXPECT_TRUE(document.toPlainText().endsWith(QString::fromLatin1(written))) << document.toPlainText().toStdString();
    EXPECT_EQ(document.asked, 0);
}

TEST_F(MapFeatureObjectTest, WithoutItsFeatureTheObjectAnswersFromThePick)
{
    reader_.present = false;
    reader_.feature.media = {{"JPG", "x"}};
    CMapFeatureObject object(Pick());
    EXPECT_FALSE(object.IsRead());
    EXPECT_EQ(NameOf(object), "");
    EXPECT_EQ(object.GetLatitude(), kPickLatitude);
    EXPECT_EQ(object.GetLongitude(), kPickLongitude);
    EXPECT_EQ(object.GetAltitude(), GeoPosition3D::kNoAltitude);
    EXPECT_EQ(DescriptionOf(object), "");
    EXPECT_EQ(object.GetAttachmentCount(kPictureAttachment), 0);
    IPOIAddressData_Ptr data;
    object.GetAddressData(data);
    EXPECT_TRUE(data.isNull());
    EXPECT_TRUE(addresses_.calls.empty());
    ObjectIconRef icon(5, 9, 9);
    object.GetIconRef(icon);
    EXPECT_EQ(icon.set, ObjectIconRef::kNoSet);
    QList<uint32_t> codes{1};
    object.GetCategoryCodes(codes);
    EXPECT_TRUE(codes.isEmpty());
    QPixmap pixmap;
    object.GetIcon(pixmap, 38, 38);
    EXPECT_EQ(pixmap.toImage(), GetDefaultObjectIcon().toImage());
}

TEST_F(MapFeatureObjectTest, WithoutTheDisplayMapTheMapEngineReadsNoFeature)
{
    SetMapFeatureReader({});
    SetDisplayMapViewMaker({});
    CDisplayMapManagerProvider::Instance()->DestroyInstance();
    auto object = CreateMapFeatureObject(Pick());
    EXPECT_TRUE(reader_.picks.empty());
    EXPECT_EQ(NameOf(*object), "");
    EXPECT_EQ(object->GetLatitude(), kPickLatitude);
    EXPECT_EQ(object->GetLongitude(), kPickLongitude);
    EXPECT_EQ(object->GetAltitude(), GeoPosition3D::kNoAltitude);
    EXPECT_EQ(DescriptionOf(*object), "");
    EXPECT_EQ(object->GetAttachmentCount(kTextAttachment), 0);
    EXPECT_EQ(object->GetAttachmentCount(kPictureAttachment), 0);
}

TEST_F(MapFeatureObjectTest, ACloneReadsTheKeptPickAgainAndStandsAlone)
{
    reader_.feature.snapTo = std::make_pair(8.005, 47.001);
    reader_.feature.media = {{"TXT", "Opening hours 9-5"}, {"JPG", "picture"}};
    auto object = CreateMapFeatureObject(Pick());
    ISearchableMapObject_Ptr clone;
    object->Clone(clone);
    ASSERT_FALSE(clone.isNull());
    ASSERT_NE(clone.data(), object.data());
    ASSERT_EQ(reader_.picks.size(), 2u);
    EXPECT_EQ(std::memcmp(reader_.picks[1].data(), Pick().data(), kPickRecordSize), 0);
    EXPECT_EQ(reader_.asks, (std::vector<bool>{true, true}));

    IAttachment_Ptr original, cloned;
    object->GetAttachment(original, kPictureAttachment, 0);
    clone->GetAttachment(cloned, kPictureAttachment, 0);
    ASSERT_FALSE(cloned.isNull());
    EXPECT_NE(original.data(), cloned.data());
    const QString description = DescriptionOf(*object);
    object.reset();
    original.reset();

    EXPECT_EQ(NameOf(*clone), "Harbour Cafe");
    EXPECT_EQ(clone->GetLongitude(), 8.005);
    EXPECT_EQ(clone->GetLatitude(), 47.001);
    EXPECT_EQ(DescriptionOf(*clone), description);
    EXPECT_EQ(QByteArray(static_cast<const char*>(cloned->GetData())), "picture");
}

TEST_F(MapFeatureObjectTest, WithoutDescriptionNeitherFilesNorDetailsAreRead)
{
    reader_.feature.media = {{"TXT", "Opening hours 9-5"}, {"JPG", "picture"}};
    CMapFeatureObject object(Pick(), true);
    EXPECT_EQ(reader_.asks, (std::vector<bool>{false}));
    EXPECT_EQ(NameOf(object), "Harbour Cafe");
    EXPECT_EQ(DescriptionOf(object), "");
    EXPECT_EQ(object.GetAttachmentCount(kTextAttachment), 0);
    EXPECT_EQ(object.GetAttachmentCount(kPictureAttachment), 0);
}

TEST(MapMediaAttachmentTest, TheDataIsReadOnceAndOnlyWhenThereIsSome)
{
    int opens = 0;
    CMapMediaAttachment picture(std::make_unique<FakeMediaItem>("JPG", "0123456789", &opens));
    const void* first = picture.GetData();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(picture.GetData(), first);
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(QByteArray(static_cast<const char*>(first)), "0123456789");

    const struct {
        const char* name;
        std::optional<int> size;
        bool opens;
    } cases[] = {
        {"empty", 0, true},
        {"negative size", -5, true},
        {"larger than the limit", CMapMediaAttachment::kMaxDataBytes + 1, true},
        {"does not open", std::nullopt, false},
    };
    for (const auto& c : cases) {
        int tries = 0;
        auto item = std::make_unique<FakeMediaItem>("TXT", "abc", &tries, c.opens);
        item->sizeOverride = c.size;
        CMapMediaAttachment attachment(std::move(item));
        EXPECT_EQ(attachment.GetData(), nullptr) << c.name;
        if (c.size.has_value()) {
            EXPECT_EQ(attachment.GetSize(), 0) << c.name;
            EXPECT_EQ(tries, 0) << c.name;
        }
    }

    CMapMediaAttachment other(std::make_unique<FakeMediaItem>("BMP", "x"));
    EXPECT_EQ(other.GetKind(), kOtherAttachment);
    CMapMediaAttachment none(nullptr);
    EXPECT_EQ(none.GetKind(), kOtherAttachment);
    EXPECT_EQ(none.GetData(), nullptr);
}

// ---- The snap onto the feature's geometry ----

constexpr double kUnit = 1e-5;   // degrees per map unit, from (8 E, 47 N)
const MapUnitParams kParams{kUnit, kUnit, 8.0, 47.0};

FeatureGeometry PointAt(int32_t x, int32_t y)
{
    FeatureGeometry g;
    g.shape = FeatureGeometry::kPoint;
    g.points = {{x, y}};
    g.params = kParams;
    return g;
}

FeatureGeometry LineThrough(std::vector<GeoMapPoint> points)
{
    FeatureGeometry g;
    g.shape = FeatureGeometry::kLine;
    g.points = std::move(points);
    g.params = kParams;
    return g;
}

// A square from (100, 100) to (400, 400), stored closed.
FeatureGeometry Square()
{
    FeatureGeometry g;
    g.shape = FeatureGeometry::kArea;
    g.points = {{100, 100}, {400, 100}, {400, 400}, {100, 400}, {100, 100}};
    g.flags = {1, 1, 1, 1, 0};
    g.partStarts = {0, 5};
    g.params = kParams;
    return g;
}

TEST(FeatureSnapTest, PointsAndLinesSnapAreasOnlyFromOutsideOtherCategoriesNever)
{
    const struct {
        const char* name;
        int category;
        FeatureGeometry geometry;
        double longitude, latitude;   // the pick, in map units
        bool moves;
        double x, y;                  // where it goes
    } cases[] = {
        {"point beside its symbol", 11, PointAt(200, 300), 205, 296, true, 200, 300},
        {"point of interest", 16, PointAt(200, 300), 190, 310, true, 200, 300},
        {"line", 13, LineThrough({{0, 0}, {1000, 0}}), 500, 40, true, 500, 0},
        {"line's end", 13, LineThrough({{0, 0}, {100, 0}, {100, 100}}), 150, 150, true, 100, 100},
        {"area picked outside", 12, Square(), 250, 450, true, 250, 400},
        {"area picked inside", 12, Square(), 250, 250, false, 250, 250},
        {"category 15", 15, PointAt(200, 300), 205, 296, false, 205, 296},
        {"unknown category", 255, Square(), 250, 450, false, 250, 450},
        {"point without a point shape", 11, Square(), 250, 450, false, 250, 450},
        {"area without an area shape", 12, LineThrough({{0, 0}, {1000, 0}}), 500, 40, false, 500, 40},
        {"no shape", 13, FeatureGeometry{}, 500, 40, false, 500, 40},
    };
    CGeoSelection selection;
    ASSERT_TRUE(selection.IsUsable());
    for (const auto& c : cases) {
        double longitude = 8.0 + c.longitude * kUnit;
        double latitude = 47.0 + c.latitude * kUnit;
        EXPECT_EQ(SnapToFeature(selection, c.category, c.geometry, longitude, latitude), c.moves) << c.name;
        EXPECT_NEAR(longitude, 8.0 + c.x * kUnit, 1e-9) << c.name;
        EXPECT_NEAR(latitude, 47.0 + c.y * kUnit, 1e-9) << c.name;
    }
}

// ---- Drawn objects ----

namespace Writer = cvnDrawResourceWriter;

class FakeDrawnObject final : public IDrawnMapObject {
public:
    FakeDrawnObject(QString name, uint16_t type, int shape, double longitude = 10.0, double latitude = 50.01)
        : name(std::move(name)), type(type), shape(shape), longitude(longitude), latitude(latitude)
    {
    }
    QString GetName() override { return name; }
    double GetLongitude() override { return longitude; }
    double GetLatitude() override { return latitude; }
    uint16_t GetTypeCode() override { return type; }
    int GetShapeClass() override { return shape; }

    QString name;
    uint16_t type;
    int shape;
    double longitude;
    double latitude;
};

constexpr uint16_t kParkCode = 40;
constexpr uint16_t kPierCode = 12;

class PickedMapObjectTest : public placesearchtest::DrawResourcesTest {
protected:
    void SetUp() override
    {
        DrawResourcesTest::SetUp();
        // Code 40 names a trail in table 1, a park in table 2 and a beach in table 5.
        std::vector<Writer::Entry> tables[6];
        tables[1] = {{"Trail", "", "", kParkCode}};
        tables[2] = {{"Park", "", "", kParkCode}};
        tables[5] = {{"Beach", "", "", kParkCode}, {"Pier", "", "", kPierCode}};
        ASSERT_NO_FATAL_FAILURE(UseDrawResources(Writer::Bytes(Writer::Lay(tables))));
    }
    void TearDown() override
    {
        ClearFixedSearchLocation();
        DrawResourcesTest::TearDown();
    }

    placesearchtest::PositionBus bus_;
};

TEST_F(PickedMapObjectTest, ItsOwnNameElseItsCategoryOfTheShapesTable)
{
    const struct {
        const char* name;
        uint16_t type;
        int shape;
        const char* shown;
        uint32_t symbolKind;
    } cases[] = {
        {"Pier 5", kPierCode, 0, "Pier 5", 5},
        {"", kParkCode, 2, "[ <Park> ]", 0},
        {"", kParkCode, 7, "[ <Park> ]", 0},   // any other shape is an area
        {"", kParkCode, -1, "[ <Park> ]", 0},
        {"", kParkCode, 1, "[ <Trail> ]", 1},
        {"", kParkCode, 0, "[ <Beach> ]", 5},
        {"", 99, 2, "", 0},
        {"", kPierCode, 2, "", 0},   // a point's code, not an area's
    };
    for (const auto& c : cases) {
        FakeDrawnObject drawn(c.name, c.type, c.shape);
        auto object = CreatePickedMapObject(&drawn);
        EXPECT_EQ(NameOf(*object), c.shown) << c.shown << " " << c.shape;
        ObjectIconRef icon;
        object->GetCategories()->GetIconRef(icon);
        EXPECT_EQ(icon.kind, c.symbolKind) << c.shown << " " << c.shape;
        EXPECT_EQ(icon.set, c.type);
        EXPECT_EQ(icon.id, 0);
        QList<uint32_t> codes{1};
        object->GetCategories()->GetCategoryCodes(codes);
        EXPECT_TRUE(codes.isEmpty());
    }
}

TEST_F(PickedMapObjectTest, ItAnswersFromTheDrawnObjectWithoutTextsOfItsOwn)
{
    FakeDrawnObject drawn("Pier 5", kPierCode, 0, 10.25, 50.5);
    auto object = CreatePickedMapObject(&drawn);
    EXPECT_EQ(object->GetType(), 9);
    EXPECT_EQ(object->IsMapObject(), 1);
    EXPECT_EQ(object->GetLatitude(), 50.5);
    EXPECT_EQ(object->GetLongitude(), 10.25);
    QString text = "x";
    object->GetDescription(text);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(text.isNull());
    text = "x";
    object->GetAttributeValue(text, "Phone");
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(object->GetAttachmentCount(kPictureAttachment), 0);
    // The object moves with what the renderer draws.
    drawn.latitude = 50.75;
    EXPECT_EQ(object->GetLatitude(), 50.75);
}

TEST_F(PickedMapObjectTest, TheDistanceIsTakenOnce)
{
    ASSERT_TRUE(bus_.registered);
    bus_.MoveTo(10.0, 50.0);
    FakeDrawnObject drawn("Pier 5", kPierCode, 0, 10.0, 50.01);
    auto object = CreatePickedMapObject(&drawn);
    const double first = object->GetDistance();
    EXPECT_NEAR(first, 1.1112, 0.001);
    bus_.MoveTo(10.0, 51.0);
    EXPECT_EQ(object->GetDistance(), first);
    // From a fixed search location, measured once as well.
    SetFixedSearchLocation(10.0, 50.02);
    FakeDrawnObject other("", kParkCode, 2, 10.0, 50.01);
    auto fixed = CreatePickedMapObject(&other);
    EXPECT_NEAR(fixed->GetDistance(), 1.1112, 0.001);
}

TEST_F(PickedMapObjectTest, AddressDataCarriesTheNameAndPositionOnly)
{
    AddressDataMaker addresses;
    const struct {
        const char* name;
        uint16_t type;
        int shape;
        const char* carried;
    } cases[] = {{"Pier 5", kPierCode, 0, "Pier 5"}, {"", kParkCode, 2, "[ <Park> ]"}, {"", 99, 2, ""}};
    for (const auto& c : cases) {
        addresses.calls.clear();
        FakeDrawnObject drawn(c.name, c.type, c.shape, 10.25, 50.5);
        auto object = CreatePickedMapObject(&drawn);
        IPOIAddressData_Ptr data;
        object->GetAddressData(data);
        ASSERT_EQ(addresses.calls.size(), 1u);
        const AddressDataCall& made = addresses.calls[0];
        EXPECT_EQ(made.name, c.carried);
        EXPECT_FALSE(made.name.isNull());
        EXPECT_EQ(made.position.longitude, 10.25);
        EXPECT_EQ(made.position.latitude, 50.5);
        EXPECT_EQ(made.position.altitude, GeoPosition3D::kNoAltitude);
        EXPECT_EQ(made.kind, 5);
        EXPECT_EQ(made.type, 0);
        EXPECT_EQ(made.specific, 0);
    }
}

// ---- Over a written map set ----

namespace MapWriter = cvnMapTesting;
using PayloadWriter = cvnMapTesting::CRecordPayloadWriter;

constexpr int32_t kMapSize = 1000;   // every layer's box, map units from (8 E, 47 N)
constexpr uint32_t kMapCell = 1;
constexpr uint16_t kParkLayer = 0;
constexpr uint16_t kRoadLayer = 1;
constexpr uint16_t kPoiLayer = 2;
constexpr uint16_t kBoxLayer = 3;

double MapLongitude(int32_t x) { return 8.0 + x * kUnit; }
double MapLatitude(int32_t y) { return 47.0 + y * kUnit; }

MapWriter::MapSetLayer WrittenLayer(uint8_t kind, const std::vector<MapWriter::MapPoint>& points, uint16_t cellNumber)
{
    const MapWriter::RecordBox box = PayloadWriter::BoundingBox(points);
    std::string payload;
    if (kind == 12) {
        PayloadWriter::Area area;
        area.rings = {PayloadWriter::Ring{points, 0, {}}};
        area.escapes = true;
        payload = PayloadWriter::AreaPayload(area, box);
    } else if (kind == 11) {
        payload = PayloadWriter::PlainCode(0, 0);
    } else if (kind == 15) {
        PayloadWriter::BoxFeature feature;
        feature.type = 1;
        feature.value = 7;
        payload = PayloadWriter::BoxPayload(feature);
    } else {
        PayloadWriter::Line line;
        line.points = points;
        line.escapes = true;
        payload = PayloadWriter::LinePayload(line, box);
    }
    MapWriter::BlockContent block;
    block.items.push_back({box, payload, -1});
    block.itemCount = 1;
    MapWriter::MapSetLayer layer;
    layer.header.cellNumber = cellNumber;
    layer.header.recordKind = kind;
    layer.header.unused = kCoordEscapes;
    layer.header.firstParameter = layer.header.secondParameter = kMapCell;
    layer.header.workSize = 1u << 16;
    layer.header.box = {0, 0, kMapSize, kMapSize};
    layer.header.xScale = layer.header.yScale = kUnit;
    layer.header.xOffset = 8.0f;
    layer.header.yOffset = 47.0f;
    layer.header.bounds = {8.0f, 8.01f, 47.0f, 47.01f};
    layer.cells = MapWriter::CItemBlockWriter::Content(block);
    layer.index = MapWriter::CCellIndexWriter::Entries(
        {{kMapCell, static_cast<uint32_t>(MapWriter::CLayerFileWriter::kHeaderSize),
          static_cast<uint32_t>(layer.cells.size()), 0}},
        false);
    layer.cacheRecordCount = 1;
    return layer;
}

// One feature a layer, read through the place search's own map view: a park (a square from
// (100, 100) to (400, 400)), a road from (50, 600) to (950, 600), a point at (200, 800) and a
// box feature (category 15) from (700, 100) to (900, 300). The cell's first record is record 1.
class MapFeatureOverAMapSetTest : public cvnMapTesting::MapDbSetTest {
protected:
    void SetUp() override
    {
        MapDbSetTest::SetUp();
        ProductConfig::ResetForTest();
        const std::string box = "8.0 8.01 47.0 47.01";
        MapWriter::IniContent ini{
            {{"LAYERS", {{"NUMBER", "4"}, {"0", "Parks L0"}, {"1", "Roads L1"}, {"2", "Pois L2"}, {"3", "Boxes L3"}}},
             {"GROUPS",
              {{"NUMBER", "4"},
               {"0", "PARKS 1 0 ( 40 )"},
               {"1", "ROADS 1 1 ( 20 )"},
               {"2", "POIS 1 2 ( 30 )"},
               {"3", "BOXES 1 3 ( 50 )"}}},
             {"MAP_INFO", {{"BND_BOX", box}}},
             {"LIMITRECTANGLE", {{"BOUNDRECT", box}}},
             {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "500000 100"}}},
             {"COPYRIGHT", {{"1", "c"}}}}};
        MapWriter::MapSetMap map;
        map.container = "base.cvi";
        map.configName = MapWriter::CMapSetListWriter::kBaseMapInfo;
        map.configuration = MapWriter::CIniTextWriter::Build(ini);
        map.files = {MapWriter::CMapSetListWriter::LanguageList(MapWriter::CMapSetListWriter::kBaseMapList,
                                                                {{"40", MapWriter::CMapSetListWriter::kBaseMapInfo}})};
        map.layers.push_back(WrittenLayer(12, {{100, 100}, {400, 100}, {400, 400}, {100, 400}}, 1));
        map.files.push_back({"L0.clt", map.layers.back().index});
        map.layers.push_back(WrittenLayer(13, {{50, 600}, {950, 600}}, 2));
        map.files.push_back({"L1.clt", map.layers.back().index});
        map.layers.push_back(WrittenLayer(11, {{200, 800}, {200, 800}}, 3));
        map.files.push_back({"L2.clt", map.layers.back().index});
        map.layers.push_back(WrittenLayer(15, {{700, 100}, {900, 300}}, 4));
        map.files.push_back({"L3.clt", map.layers.back().index});
        MapWriter::MapSet set;
        set.maps = {map};
        MapWriter::WrittenMapSet written;
        ASSERT_TRUE(MapWriter::CMapSetWriter::Write(set, Host(""), &written));
        std::vector<const char*> paths;
        for (const std::string& container : written.containers)
            paths.push_back(container.c_str());
        ASSERT_EQ(dbSet_->OpenMaps(paths.data(), static_cast<uint16_t>(paths.size()), &resources_, 0), 0);
        handle_ = dbSet_->AcquireMap(3);
        ASSERT_NE(handle_, nullptr);
        lent_ = std::make_unique<CLentMapSessionSet>(handle_);
        ASSERT_TRUE(lent_->IsReady());
        SetMapFeatureReader({});
        SetDisplayMapViewMaker([this](CMapHandle*, double width, double height, const char* name, int) -> CMapView* {
            MapSessionViewParams params;
            params.displayFactorX = width;
            params.displayFactorY = height;
            return CMapView::Open(lent_->SessionSet(), params, name, false, {});
        });
    }
    void TearDown() override
    {
        CDisplayMapManagerProvider::Instance()->DestroyInstance();
        SetDisplayMapViewMaker({});
        lent_.reset();
        ProductConfig::ResetForTest();
        MapDbSetTest::TearDown();
    }

    static MapPickRecord PickOn(uint16_t layer, double longitude, double latitude, uint16_t record = 1)
    {
        CFeatureId id;
        id.recordNumber = kMapCell;
        id.elementIndex = record;
        id.layerWord = layer;
        uint8_t bytes[kPickFeatureIdSize];
        std::memcpy(bytes, &id, sizeof bytes);
        return MakePickRecord(bytes, latitude, longitude);
    }

    // The objects' position provider reads the receiver's position from the bus.
    placesearchtest::PositionBus bus_;
    std::unique_ptr<CLentMapSessionSet> lent_;
};

TEST_F(MapFeatureOverAMapSetTest, PicksSnapOntoPointsAndLinesAndOntoAreasOnlyFromOutside)
{
    const struct {
        const char* name;
        uint16_t layer;
        uint16_t record;
        int32_t x, y;   // the pick, in map units
        bool read;
        int type;
        int32_t atX, atY;
    } cases[] = {
        {"point beside its symbol", kPoiLayer, 1, 205, 790, true, 7, 200, 800},
        {"area picked inside", kParkLayer, 1, 250, 250, true, 7, 250, 250},
        {"area picked outside", kParkLayer, 1, 250, 450, true, 7, 250, 400},
        {"line", kRoadLayer, 1, 300, 640, true, 7, 300, 600},
        {"category 15", kBoxLayer, 1, 800, 200, true, 12, 800, 200},
        {"no such record", kParkLayer, 5, 250, 450, false, 12, 250, 450},
    };
    for (const auto& c : cases) {
        CMapFeatureObject object(PickOn(c.layer, MapLongitude(c.x), MapLatitude(c.y), c.record));
        EXPECT_EQ(object.IsRead(), c.read) << c.name;
        EXPECT_EQ(object.GetType(), c.type) << c.name;
        EXPECT_NEAR(object.GetLongitude(), MapLongitude(c.atX), 1e-9) << c.name;
        EXPECT_NEAR(object.GetLatitude(), MapLatitude(c.atY), 1e-9) << c.name;
        EXPECT_EQ(object.GetAltitude(), GeoPosition3D::kNoAltitude) << c.name;
        // The description is the details filled from the feature, only when it was read.
        EXPECT_EQ(DescriptionOf(object).startsWith("<b>Name:</b>"), c.read) << c.name;
        EXPECT_EQ(object.GetAttachmentCount(kPictureAttachment), 0) << c.name;
        EXPECT_EQ(object.GetAttachmentCount(5), 0) << c.name;
        IAttachment_Ptr none;
        object.GetAttachment(none, 5, 0);
        EXPECT_TRUE(none.isNull()) << c.name;
    }
}

TEST_F(MapFeatureOverAMapSetTest, ACloneIsReadAgainAndOutlivesItsOriginal)
{
    auto object = CreateMapFeatureObject(PickOn(kPoiLayer, MapLongitude(205), MapLatitude(790)));
    ISearchableMapObject_Ptr clone;
    object->Clone(clone);
    ASSERT_FALSE(clone.isNull());
    EXPECT_NE(clone.data(), object.data());
    const QString description = DescriptionOf(*object);
    const QString name = NameOf(*object);
    object.reset();
    EXPECT_EQ(NameOf(*clone), name);
    EXPECT_EQ(DescriptionOf(*clone), description);
    EXPECT_NEAR(clone->GetLongitude(), MapLongitude(200), 1e-9);
    EXPECT_NEAR(clone->GetLatitude(), MapLatitude(800), 1e-9);
    EXPECT_EQ(clone->GetType(), 7);
}

TEST_F(MapFeatureOverAMapSetTest, WithoutTheDisplayMapNothingIsRead)
{
    CDisplayMapManagerProvider::Instance()->DestroyInstance();
    SetDisplayMapViewMaker({});
    CMapFeatureObject object(PickOn(kPoiLayer, MapLongitude(205), MapLatitude(790)));
    EXPECT_FALSE(object.IsRead());
    EXPECT_NEAR(object.GetLongitude(), MapLongitude(205), 1e-9);
    EXPECT_NEAR(object.GetLatitude(), MapLatitude(790), 1e-9);
    EXPECT_EQ(DescriptionOf(object), "");
}

TEST_F(MapFeatureOverAMapSetTest, MapMediaFilesBecomeAttachmentsByTheirTypeText)
{
    std::vector<uint32_t> offsets;
    const std::string picture(300, 'p');
    const std::string media = MapWriter::CMediaFileWriter::BuildSimple(
        {{7, {{"TXT ", "notes", "Opening hours 9-5"}, {"JPG ", "photo", picture}, {"PNG ", "plan", "png"},
              {"jpg", "empty", ""}}}},
        &offsets);
    WriteHost("SDMMC/maps/poi.mmf", media);
    MapWriter::IniContent ini;
    ini.sections.push_back({"MULTIMEDIA_DATA", {{"0", "poi.mmf"}}});
    WriteHost("SDMMC/maps/media.ini", MapWriter::CIniTextWriter::Build(ini));
    CImageList images;
    {
        CIniFile file;
        ASSERT_EQ(file.Open("\\SDMMC\\maps\\media.ini"), 1);
        images.LoadFromIni(0, file, "MULTIMEDIA_DATA");
    }
    std::unique_ptr<CMediaEntryHandle> entry = images.FindImage(0, ("0:" + std::to_string(offsets[0])).c_str());
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->GetItemCount(), 4u);

    const struct {
        const char* type;
        int kind;
        std::string bytes;
    } expected[] = {{"TXT", kTextAttachment, "Opening hours 9-5"},
                    {"JPG", kPictureAttachment, picture},
                    {"PNG", kOtherAttachment, "png"},
                    {"jpg", kPictureAttachment, ""}};
    for (uint32_t i = 0; i < 4; ++i) {
        CMapMediaAttachment attachment(MakeEngineMediaItem(*entry, i));
        QString type;
        attachment.GetTypeText(type);
        EXPECT_EQ(type, expected[i].type) << i;
        EXPECT_EQ(attachment.GetKind(), expected[i].kind) << i;
        ASSERT_EQ(attachment.GetSize(), static_cast<int>(expected[i].bytes.size())) << i;
        const char* data = static_cast<const char*>(attachment.GetData());
        if (expected[i].bytes.empty()) {
            EXPECT_EQ(data, nullptr) << i;
            continue;
        }
        ASSERT_NE(data, nullptr) << i;
        EXPECT_EQ(std::string(data, expected[i].bytes.size()), expected[i].bytes) << i;
        EXPECT_EQ(data[expected[i].bytes.size()], '\0') << i;
    }
    // The items keep the entry's list alive after the entry itself is gone.
    std::unique_ptr<IMapMediaItem> kept = MakeEngineMediaItem(*entry, 1);
    entry.reset();
    CMapMediaAttachment late(std::move(kept));
    ASSERT_NE(late.GetData(), nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(late.GetData()), picture.size()), picture);
    // Past the list: no type, no data.
    std::unique_ptr<CMediaEntryHandle> again = images.FindImage(0, ("0:" + std::to_string(offsets[0])).c_str());
    ASSERT_NE(again, nullptr);
    CMapMediaAttachment past(MakeEngineMediaItem(*again, 9));
    EXPECT_EQ(past.GetKind(), kOtherAttachment);
    EXPECT_EQ(past.GetSize(), 0);
    EXPECT_EQ(past.GetData(), nullptr);
}

}  // namespace
