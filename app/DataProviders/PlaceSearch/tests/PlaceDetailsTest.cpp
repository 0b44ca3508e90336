// Point-of-interest and group-member results over the written place map: the description made
// from the place's attributes with its text files' contents, the attachment positions, the
// files loaded through the result's destination selection, the attribute lookup, the address
// data, and the member's position-change connection.
//
// The map engine's and the fixtures' headers come before any Qt header: some of their members
// are named "slots".
#include "CFeatureRecord.h"
#include "CIniFile.h"
#include "CIniTextWriter.h"
#include "CMediaFileWriter.h"
#include "ConfigTestFixture.h"
#include "PlaceDBFetcherPlaces.h"
#include "PlaceFetchFixture.h"
#include "cvnNameListPlaces.h"
#include "cvnPlaceSection.h"

#include "AddressDetails.h"
#include "CQuery_EventsMngrImpl.h"
#include "DisplayMapDriver.h"
#include "CategoryNames.h"
#include "PlaceDetails.h"
#include "PlaceResults.h"
#include "ProductConfig.h"
#include "SearchLocation.h"
#include "cvnCManager.h"

#include <QObject>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace ns_PlaceSearch;

namespace {

using namespace cvnFetchTesting;
using cvnMapTesting::CIniTextWriter;
using cvnMapTesting::CMediaFileWriter;
using cvnMapTesting::IniContent;

// The address data as made, with its attributes.
class RecordedAddressData final : public IPOIAddressData {
public:
    RecordedAddressData(const QString& name, const GeoPosition3D& position, int kind, int type, int specific)
        : name(name), position(position), kind(kind), type(type), specific(specific)
    {
    }
    QString GetName() const override { return name; }
    GeoPosition3D GetPosition() const override { return position; }
    int GetSymbolKind() const override { return kind; }
    int GetTypeCode() const override { return type; }
    int GetSpecificCode() const override { return specific; }
    void AddAttribute(const QString& n, const QString& v) override { attributes.append(n + "=" + v); }

    QString name;
    GeoPosition3D position;
    int kind, type, specific;
    QStringList attributes;
};

// Record 1 carries "Phone" and "MEDIA"; its media list holds a TXT entry whose text would be
// markup, a JPG entry and a PNG entry. Record 2 has two "Phone" attributes.
class PlaceDetailsTest : public cvnConfigTesting::ConfigTest {
protected:
    static constexpr const char* kText = "Open 9-5 <img src=\"file:///etc/hosts\"> & co";

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ConfigTest::SetUp());
        ProductConfig::ResetForTest();
        cvnCManager::InitialIniFileHandle(u"\\App\\none.ini");
        ForgetRegionSwitch();
        places_ = cvnNearTesting::SpreadPlaces(20);
        setup_ = std::make_unique<FetchSetup>(places_);
        picture_.assign(300, 'p');
        std::vector<uint32_t> offsets;
        const std::string bytes = CMediaFileWriter::BuildSimple(
            {{7, {{"TXT ", "notes", kText}, {"JPG ", "photo", picture_}, {"PNG ", "plan", "png bytes"}}}}, &offsets);
        WriteDevice("SDMMC/maps/poi.mmf", bytes);
        IniContent ini;
        ini.sections.push_back({"MULTIMEDIA_DATA", {{"0", "poi.mmf"}}});
        const std::string iniPath = WriteDevice("SDMMC/maps/map.ini", CIniTextWriter::Build(ini));
        CIniFile file;
        ASSERT_EQ(file.Open(iniPath.c_str()), 1);
        images_.LoadFromIni(0, file, "MULTIMEDIA_DATA");
        setup_->map.images = &images_;
        setup_->map.textParts[1] = {{"Phone", "555 0100"}, {"MEDIA", "0:" + std::to_string(offsets[0])}};
        setup_->map.textParts[2] = {{"Phone", "first"}, {"Phone", "second"}};

        // The results' selection is the per-handle one of the place search, over the same map.
        RegisterLiveQuery();
        SetDbHandleSource([] { return Handle(); });
        UseSelection(true);
        SetPOIAddressDataMaker([](const QString& n, const GeoPosition3D& p, int k, int t, int s) {
            return IPOIAddressData_Ptr(new RecordedAddressData(n, p, k, t, s));
        });
    }
    void TearDown() override
    {
        SetPOIAddressDataMaker({});
        SetDbHandleSource({});
        UnregisterLiveQuery();
        setup_.reset();
        images_.Clear();
        ProductConfig::ResetForTest();
        ConfigTest::TearDown();
    }

    void UseSelection(bool on)
    {
        SetDbHandleSource(on ? DbHandleSource([] { return Handle(); })
                             : DbHandleSource([] { return static_cast<CMapHandle*>(nullptr); }));
        if (on)
            GetDestinationSelection(Where().map)->SetMapData(&setup_->maps);
    }
    PlaceResultContext Where() { return {Handle(), {nullptr, &setup_->entry}}; }

    // The detail place of a record, as a POI query hands it to its result. The detail fetch
    // leaves its searchers in the selection, which the attribute-data requests read through.
    Place_Ptr Detail(int32_t record)
    {
        const QSharedPointer<cvnCDestinationSelection> selection = GetDestinationSelection(Where().map);
        EXPECT_TRUE(selection);
        if (!selection)
            return {};
        PlaceReference at;
        cvnNearTesting::FixtureFeature::PositionOf(record, at.position);
        cvnPlaceKind11 poi;
        poi.SetMapRef(cvnPlaceFetch::MapRefOf(at));
        cvnCPOIDetailRequest request(kRequestSourceSearcher, kFetchNew, kRequestPOIDetail, -1, nullptr, &poi, {});
        cvnCDestinationOutput output(false, false);
        EXPECT_EQ(selection->FetchPOIDetail(&request, &output), 0);
        EXPECT_EQ(output.GetCount(), 1);
        auto* detail = dynamic_cast<cvnPlaceKind12*>(output.GetAt(0));
        EXPECT_NE(detail, nullptr);
        if (detail != nullptr)
            detail->SetPosition(7.25, 46.5);
        return Place_Ptr(detail);
    }
    QSharedPointer<CPoiResult> Poi(int32_t record = 1)
    {
        auto category = QSharedPointer<cvnPlaceKind10>::create();
        category->SetText(u"Food & Drink");
        return QSharedPointer<CPoiResult>::create(Detail(record), Where(), category, nullptr);
    }

    PlaceMap places_;
    std::unique_ptr<FetchSetup> setup_;
    CImageList images_;
    std::string picture_;
};

QString NameOf(ISearchableObject& object)
{
    QString name;
    return object.GetName(name);
}

TEST_F(PlaceDetailsTest, APoiDescribesItsPhoneAndTextFileButNotItsMedia)
{
    const QSharedPointer<CPoiResult> poi = Poi();
    ASSERT_TRUE(poi->Place());
    QString description;
    poi->GetDescription(description);
    EXPECT_EQ(description, "<b>Name:</b> " + NameOf(*poi).toHtmlEscaped() +
                               "<br><b>Category:</b> Food &amp; Drink<br><br><b>Phone:</b> 555 0100<br><br>" +
                               QString(kText).toHtmlEscaped());

    // The text file reads as written and loads nothing.
    QTextDocument document;
    document.setHtml(description);
    EXPECT_TRUE(document.toPlainText().endsWith(QString("\n") + kText)) << document.toPlainText().toStdString();
    EXPECT_FALSE(document.toPlainText().contains(QChar::ObjectReplacementCharacter));

    // Attribute 1 holds the media: the TXT at 0 and the JPG at 1; the PNG is in no list.
    EXPECT_EQ(poi->Positions(0), (AttachmentPositions{{1, 0}}));
    EXPECT_EQ(poi->Positions(1), (AttachmentPositions{{1, 1}}));
    const int counts[] = {poi->GetAttachmentCount(0), poi->GetAttachmentCount(1), poi->GetAttachmentCount(2),
                          poi->GetAttachmentCount(3), poi->GetAttachmentCount(4), poi->GetAttachmentCount(-1)};
    EXPECT_EQ(std::vector<int>(std::begin(counts), std::end(counts)), (std::vector<int>{1, 1, 0, 0, 0, 0}));

    // Filled once: the stored text is handed out again.
    QString again;
    poi->GetDescription(again);
    EXPECT_EQ(again, description);
}

TEST_F(PlaceDetailsTest, AttachmentsLoadByKindAndIndexAndOutliveTheirResult)
{
    QSharedPointer<CPoiResult> poi = Poi();
    IAttachment_Ptr picture;
    poi->GetAttachment(picture, 1, 0);
    ASSERT_TRUE(picture);
    QString type;
    picture->GetTypeText(type);
    EXPECT_EQ(picture->GetKind(), 1);
    EXPECT_EQ(type, "JPG");
    ASSERT_EQ(picture->GetSize(), 300);
    EXPECT_EQ(std::string(static_cast<const char*>(picture->GetData()), 300), picture_);

    IAttachment_Ptr text;
    poi->GetAttachment(text, 0, 0);
    ASSERT_TRUE(text);
    EXPECT_EQ(AttachmentText(text->GetData(), text->GetSize()), kText);

    struct Missing {
        int kind, index;
    };
    for (const Missing m : {Missing{1, 1}, Missing{4, 0}, Missing{2, 0}, Missing{0, 1}, Missing{1, -1},
                            Missing{-1, 0}}) {
        IAttachment_Ptr none(picture);
        poi->GetAttachment(none, m.kind, m.index);
        EXPECT_FALSE(none) << m.kind << ", " << m.index;
    }

    // Loading works on a copy: the result's own media items keep their names only.
    const auto* detail = dynamic_cast<const cvnPlaceKind12*>(poi->Place().data());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetSection(1)->GetDetails().GetCount(), 3);

    // The attachment keeps its loaded item alive after the result and its place are gone.
    poi.reset();
    EXPECT_EQ(std::string(static_cast<const char*>(picture->GetData()), 300), picture_);
}

TEST_F(PlaceDetailsTest, WithoutADestinationSelectionTheFilesAreListedButNotLoaded)
{
    const QSharedPointer<CPoiResult> poi = Poi();
    UseSelection(false);
    QString description;
    poi->GetDescription(description);
    EXPECT_TRUE(description.endsWith("<b>Phone:</b> 555 0100")) << description.toStdString();
    EXPECT_EQ(poi->GetAttachmentCount(0), 1);
    EXPECT_EQ(poi->GetAttachmentCount(1), 1);
    IAttachment_Ptr picture;
    poi->GetAttachment(picture, 1, 0);
    EXPECT_FALSE(picture);
}

TEST_F(PlaceDetailsTest, AttributesAnswerTheFirstOfTheirName)
{
    const QSharedPointer<CPoiResult> poi = Poi(1);
    const QSharedPointer<CPoiResult> twice = Poi(2);
    struct Case {
        CPoiResult* result;
        const char* name;
        const char* expected;   // null: a null text
    };
    const Case cases[] = {
        {poi.data(), "Phone", "555 0100"},
        {poi.data(), "phone", "555 0100"},
        {poi.data(), "Fax", nullptr},
        {twice.data(), "Phone", "first"},
    };
    for (const Case& c : cases) {
        QString value = "stale";
        c.result->GetAttributeValue(value, c.name);
        if (c.expected == nullptr)
            EXPECT_TRUE(value.isNull()) << c.name << ": " << value.toStdString();
        else
            EXPECT_EQ(value, c.expected) << c.name;
    }
}

TEST_F(PlaceDetailsTest, AddressDataCarriesTheSymbolCodesAndEveryAttribute)
{
    const QSharedPointer<CPoiResult> poi = Poi();
    auto* detail = dynamic_cast<cvnPlaceKind12*>(poi->Place().data());
    ASSERT_NE(detail, nullptr);
    detail->SetValue(0x30204);
    detail->SetLastValue(77);
    IPOIAddressData_Ptr data;
    poi->GetAddressData(data);
    auto* recorded = dynamic_cast<RecordedAddressData*>(data.data());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->name, NameOf(*poi));
    EXPECT_EQ(recorded->kind, 5);
    EXPECT_EQ(recorded->type, 0x0204) << "the type code's 16 bits";
    EXPECT_EQ(recorded->specific, 77);
    EXPECT_DOUBLE_EQ(recorded->position.longitude, 7.25);
    EXPECT_DOUBLE_EQ(recorded->position.latitude, 46.5);
    ASSERT_EQ(recorded->attributes.size(), 2);
    EXPECT_EQ(recorded->attributes.at(0), "Phone=555 0100");
    EXPECT_TRUE(recorded->attributes.at(1).startsWith("MEDIA=")) << recorded->attributes.at(1).toStdString();
    EXPECT_EQ(poi->GetType(), 4);
}

// Counts the calls of its slot.
class Receiver final : public QObject {
    Q_OBJECT
public:
    int calls = 0;
public slots:
    void Refresh() { ++calls; }
};

Place_Ptr Member()
{
    auto member = QSharedPointer<cvnPlaceKind16Detail>::create();
    member->SetName(u"Pier <5>");
    member->SetValue(16);
    member->SetShortValue(0x1234);
    member->SetPosition(-1.5, 52.25);
    member->AddSection(new cvnPlaceSection(u"Phone", u"555 0199"));
    member->AddSection(new cvnPlaceSection(u"Berths", u"40"));
    return member;
}

TEST(GroupMemberResults, DescribeThemselvesWithTheirGroupAndAttributes)
{
    auto group = QSharedPointer<cvnPlaceKind15>::create();
    group->SetName(u"Marinas");
    CGroupMemberResult member(Member(), PlaceResultContext{}, group, nullptr);
    QString description;
    member.GetDescription(description);
    EXPECT_EQ(description, "<b>Name:</b> Pier &lt;5&gt;<br><b>Group:</b> Marinas<br><br><b>Phone:</b> 555 0199<br>"
                           "<b>Berths:</b> 40");
    QString value;
    member.GetAttributeValue(value, "Berths");
    EXPECT_EQ(value, "40");
    EXPECT_EQ(member.GetType(), 7);
    EXPECT_DOUBLE_EQ(member.GetLongitude(), -1.5);
    EXPECT_DOUBLE_EQ(member.GetLatitude(), 52.25);

    SetPOIAddressDataMaker([](const QString& n, const GeoPosition3D& p, int k, int t, int s) {
        return IPOIAddressData_Ptr(new RecordedAddressData(n, p, k, t, s));
    });
    IPOIAddressData_Ptr data;
    member.GetAddressData(data);
    SetPOIAddressDataMaker({});
    auto* recorded = dynamic_cast<RecordedAddressData*>(data.data());
    ASSERT_NE(recorded, nullptr);
    EXPECT_EQ(recorded->kind, FeatureCategoryToSymbolKind(16));
    EXPECT_EQ(recorded->type, 0x1234);
    EXPECT_EQ(recorded->specific, -1);
    EXPECT_EQ(recorded->attributes, (QStringList{"Phone=555 0199", "Berths=40"}));
}

TEST(GroupMemberResults, FollowTheirQuerysCompletedItemsOnce)
{
    Receiver receiver;
    auto events = std::make_unique<CQuery_EventsMngrImpl>(nullptr);
    CGroupMemberResult member(Member(), PlaceResultContext{}, nullptr, events.get());
    EXPECT_EQ(member.ConnectPositionChanged(&receiver, SLOT(Refresh()), Qt::DirectConnection), 1);
    EXPECT_EQ(member.ConnectPositionChanged(&receiver, SLOT(Refresh()), Qt::DirectConnection), 1);
    emit events->ItemInfoCompleted(nullptr);
    EXPECT_EQ(receiver.calls, 1) << "connected once however often asked";
    EXPECT_EQ(member.ConnectPositionChanged(&receiver, SLOT(NoSuchSlot()), Qt::DirectConnection), 0);

    // Once the query's events are gone only the default connection is left.
    events.reset();
    EXPECT_EQ(member.ConnectPositionChanged(&receiver, SLOT(Refresh()), Qt::DirectConnection), 1);
    CGroupMemberResult alone(Member(), PlaceResultContext{}, nullptr, nullptr);
    EXPECT_EQ(alone.ConnectPositionChanged(&receiver, SLOT(Refresh()), Qt::DirectConnection), 1);
}

TEST(PlaceMediaItems, ACountedReferenceSharesOrCopiesWithTheData)
{
    auto* shared = new cvnPlaceMediaDetail();
    shared->SetType("JPG");
    shared->AddRef();   // its place's reference
    cvnPlaceDetail* reference = AcquirePlaceMediaItem(shared);
    EXPECT_EQ(reference, shared);
    EXPECT_EQ(shared->GetRefCount(), 2);
    shared->ReleasePlaceDetail();   // the place goes first
    {
        CPlaceMediaAttachment attachment(shared);   // a third reference, released with it
        EXPECT_EQ(shared->GetRefCount(), 2);
        EXPECT_EQ(attachment.GetKind(), 1);
        EXPECT_EQ(attachment.GetSize(), 0) << "no data loaded";
        EXPECT_EQ(attachment.GetData(), nullptr);
    }
    reference->ReleasePlaceDetail();   // the last: deleted (the sanitizer would see a leak otherwise)

    cvnPlaceMediaDetail own;
    own.SetShareable(false);
    own.SetType("TXT");
    std::memcpy(own.GetBuffer(4), "text", 4);
    {
        CPlaceMediaAttachment attachment(&own);
        EXPECT_EQ(own.GetRefCount(), 0) << "a kept item is copied, not counted";
        EXPECT_EQ(attachment.GetKind(), 0);
        ASSERT_EQ(attachment.GetSize(), 4);
        EXPECT_NE(attachment.GetData(), own.GetData());
        EXPECT_EQ(std::string(static_cast<const char*>(attachment.GetData()), 4), "text");
    }

    // A detail that is no file item is referenced but answers as "other", without data.
    cvnPlaceDetail plain(2);
    plain.AddRef();
    {
        CPlaceMediaAttachment attachment(&plain);
        EXPECT_EQ(attachment.GetKind(), 4);
        EXPECT_EQ(attachment.GetSize(), 0);
        QString type = "stale";
        attachment.GetTypeText(type);
        EXPECT_TRUE(type.isEmpty());
    }
    EXPECT_EQ(plain.GetRefCount(), 1);
    EXPECT_EQ(AcquirePlaceMediaItem(nullptr), nullptr);
}

TEST(FeatureDetails, WithoutTheMapViewNothingIsFilled)
{
    placesearchtest::DropDisplayView();
    ASSERT_EQ(placesearchtest::DisplayView(), nullptr) << "no map service in this program";
    CFeatureRecord feature;
    AddressDetails target;
    target.name = "kept";
    target.hasCategory = true;
    EXPECT_TRUE(FillAddressDetailsFromFeature(feature, &target).isEmpty());
    EXPECT_EQ(target.name, "kept");
    EXPECT_TRUE(target.hasCategory);
    EXPECT_TRUE(FillAddressDetailsFromFeature(feature, nullptr).isEmpty());
}

}  // namespace

#include "PlaceDetailsTest.moc"
