// The place map object: its type, texts loaded at construction, attributes by the sorting
// table, the presentation read from its place, its address data, and above all a kept object
// that outlives the detail output its list made it from (run under ASan).
#include "PlaceMapObject.h"

#include "CPOIAddressData.h"
#include "CQuery_EventsMngrImpl.h"
#include "CategoryNames.h"
#include "CategoryTestSupport.h"
#include "PlaceListFakes.h"
#include "ProductConfig.h"
#include "cvnCGenericOutput.h"
#include "cvnCManager.h"
#include "cvnDrawResourceWriter.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"
#include "cvnPlaceSection.h"
#include "testing/cvnHostTestRoot.h"

#include <QAction>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace ns_PlaceSearch;
namespace Writer = cvnDrawResourceWriter;

namespace {

using Attributes = std::vector<std::pair<const char16_t*, const char16_t*>>;

// A group member with its details (kind 17) of feature category 16 (icon set 5).
std::unique_ptr<cvnPlaceKind16Detail> MemberDetail(const char16_t* name, const Attributes& attributes,
                                                   float distance = 2.5f, uint16_t code = 12)
{
    auto place = std::make_unique<cvnPlaceKind16Detail>();
    place->SetKind(17);
    place->SetName(name);
    place->SetDistance(distance);
    place->SetValue(16);
    place->SetShortValue(code);
    place->SetPosition(5.32, 60.39);
    place->SetRecordId(7);
    for (const auto& [title, text] : attributes)
        place->AddSection(new cvnPlaceSection(title, text));
    return place;
}

Place_Ptr CategoryPlace(const char16_t* name)
{
    auto* place = new cvnPlaceKind10();
    place->SetText(name);
    return Place_Ptr(place);
}

// A database of two regions, so that the second one's word shows.
class TwoRegionDatabase : public IPlaceDatabase {
public:
    QByteArray GetPath() const override { return "\\HDD\\Maps\\places.db"; }
    int GetKind() const override { return 0; }
    int GetRegionCount() const override { return 2; }
    const IPlaceRegion* GetRegion(int index) const override
    {
        return index == 0 ? &first : index == 1 ? &second : nullptr;
    }
    placesearchtest::FakeRegion first{"Rogaland"};
    placesearchtest::FakeRegion second{"Hordaland"};
};

class PlaceMapObjectTest : public placesearchtest::DrawResourcesTest {
protected:
    void SetUp() override
    {
        DrawResourcesTest::SetUp();
        std::vector<Writer::Entry> tables[6];
        tables[5] = {{"Marina", "", "", 12}};
        ASSERT_NO_FATAL_FAILURE(UseDrawResources(Writer::Bytes(Writer::Lay(tables))));
        params_.source = SPlaceSource{&database_, &database_.second};
    }
    void TearDown() override
    {
        SetPOIAddressDataMaker({});
        DrawResourcesTest::TearDown();
    }

    TwoRegionDatabase database_;
    SSourceQueryParams params_;
};

TEST_F(PlaceMapObjectTest, IsAPlaceMapObjectWithItsTextsLoadedAtConstruction)
{
    CPlaceMapObject object(MemberDetail(u"Nordnes Marina", {{u"Phone", u"555"}, {u"Berths", u"40"}}), params_,
                           CategoryPlace(u"Harbours"), nullptr);
    EXPECT_EQ(object.GetType(), 7);
    EXPECT_EQ(object.IsMapObject(), 1);
    EXPECT_EQ(object.AsMapObject(), &object);
    EXPECT_EQ(object.GetReservedValue(), 0);
    EXPECT_EQ(object.GetAttachmentCount(kPictureAttachments), 0);
    const AddressDetails& texts = object.Texts();
    EXPECT_EQ(texts.region, "Hordaland");
    EXPECT_EQ(texts.name, "Nordnes Marina");
    EXPECT_EQ(texts.group, "Harbours");
    EXPECT_FALSE(texts.hasCategory);
    EXPECT_EQ(texts.attributeNames, (QStringList{"Phone", "Berths"}));
    EXPECT_EQ(texts.attributeValues, (QStringList{"555", "40"}));
    QString description;
    object.GetDescription(description);
    EXPECT_TRUE(description.contains("<b>Berths:</b> 40")) << qPrintable(description);
    // The searched category stands in the group's line.
    EXPECT_TRUE(description.contains("<b>Group:</b> Harbours")) << qPrintable(description);
    EXPECT_TRUE(description.contains("555")) << qPrintable(description);
}

TEST_F(PlaceMapObjectTest, AttributesAreFoundByTheSortingTableFirstOneFirst)
{
    CPlaceMapObject object(MemberDetail(u"Quay", {{u"Phone", u"555"}, {u"Fax", u"556"}, {u"phone", u"557"}}),
                           params_, nullptr, nullptr);
    struct Case {
        const char* name;
        QString value;  // null: none
    };
    const Case cases[] = {
        {"Phone", "555"},
        {"PHÖNE", "555"},  // case and diacritic as the table ignores them
        {"Fax", "556"},
        {"Email", QString()},
        {"Phon", QString()},  // a shorter name is another name
        {"", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString value = QStringLiteral("stale");
        object.GetAttributeValue(value, QString::fromUtf8(c.name));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(value.isNull(), c.value.isNull());
    }
}

TEST_F(PlaceMapObjectTest, PresentsWhatItsPlaceHolds)
{
    struct Case {
        const char* what;
        const char16_t* name;
        float distance;
        QString shown;
    };
    const Case cases[] = {
        {"own name", u"Quay", 2.5f, "Quay"},
        {"no name: the translated category in brackets", u"", 2.5f, "[ <Marina> ]"},
        {"unknown distance", u"Quay", -1.0f, "Quay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPlaceMapObject object(MemberDetail(c.name, {}, c.distance), params_, nullptr, nullptr);
        QString name;
        EXPECT_EQ(object.GetName(name), c.shown);
        EXPECT_EQ(object.Texts().name, c.shown);
        EXPECT_EQ(object.GetDistance(), static_cast<double>(c.distance));
        EXPECT_EQ(object.GetLongitude(), 5.32);
        EXPECT_EQ(object.GetLatitude(), 60.39);
        ObjectIconRef ref;
        object.GetIconRef(ref);
        EXPECT_EQ(ref.kind, 5u);  // feature category 16
        EXPECT_EQ(ref.set, 12);
        EXPECT_EQ(ref.id, ObjectIconRef::kNoId);
        EXPECT_EQ(object.GetMapRefs(), (QList<SMapRef>{{-1, -1, 1}}));
    }
    // Without a place, nothing to read and nothing to crash on.
    CPlaceMapObject empty(nullptr, params_, nullptr, nullptr);
    QString name = QStringLiteral("stale");
    EXPECT_TRUE(empty.GetName(name).isEmpty());
    EXPECT_EQ(empty.GetDistance(), -1.0);
    EXPECT_EQ(empty.GetLatitude(), 0.0);
    EXPECT_TRUE(empty.Texts().attributeNames.isEmpty());
}

TEST_F(PlaceMapObjectTest, MakesItsAddressDataFromItsPlace)
{
    InstallPOIAddressDataMaker();
    CPlaceMapObject object(MemberDetail(u"Quay", {{u"City", u"Bergen"}, {u"ZIP", u"5003"}, {u"Berths", u"40"}}),
                           params_, nullptr, nullptr);
    IPOIAddressData_Ptr out;
    object.GetAddressData(out);
    const auto* data = dynamic_cast<const CPOIAddressData*>(out.data());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetName(), "Quay");
    EXPECT_EQ(data->GetPosition2D(), std::make_pair(5.32, 60.39));
    EXPECT_EQ(data->GetIconKind(), 5);
    EXPECT_EQ(data->GetIconCategory(), 12);
    EXPECT_EQ(data->GetIconId(), 65535);
    EXPECT_EQ(data->GetCity(), "Bergen");
    EXPECT_EQ(data->GetZipCode(), "5003");
}

TEST_F(PlaceMapObjectTest, FollowsItsListsCompletedItemsWhileTheListLives)
{
    auto events = std::make_unique<CQuery_EventsMngrImpl>(nullptr);
    CPlaceMapObject object(MemberDetail(u"Quay", {}), params_, nullptr, events.get());
    QAction receiver;
    QSignalSpy triggered(&receiver, &QAction::triggered);
    EXPECT_EQ(object.ConnectPositionChanged(&receiver, SLOT(trigger()), Qt::DirectConnection), 1);
    EXPECT_EQ(object.ConnectPositionChanged(&receiver, SLOT(trigger()), Qt::DirectConnection), 1);
    emit events->ItemInfoCompleted(nullptr);
    EXPECT_EQ(triggered.count(), 1) << "connected once however often asked";
    events.reset();
    EXPECT_EQ(object.ConnectPositionChanged(&receiver, SLOT(trigger()), Qt::DirectConnection), 1);
}

// The detail, tide and nearby flows keep the object while the list replaces its detail place:
// whether taken over or copied, the object reads only its own place afterwards.
TEST_F(PlaceMapObjectTest, AKeptObjectOutlivesItsListsNextItem)
{
    for (const bool takeOver : {true, false}) {
        SCOPED_TRACE(takeOver ? "taken over" : "copied");
        PlaceOutput detailOutput;
        detailOutput.Add(MemberDetail(u"Quay", {{u"Phone", u"555"}}).release());
        std::unique_ptr<cvnBCPlace> place;
        if (takeOver) {
            place.reset(detailOutput.GetAt(0));
            detailOutput.Clear();
        } else {
            place = CopyMapObjectPlace(*detailOutput.GetAt(0));
        }
        ISearchableMapObject_Ptr kept(
            new CPlaceMapObject(std::move(place), params_, CategoryPlace(u"Harbours"), nullptr));
        // The list's next item: its detail output is emptied and filled anew.
        detailOutput.DeleteAll();
        detailOutput.Add(MemberDetail(u"Other", {{u"Phone", u"999"}}, 9.0f).release());
        detailOutput.DeleteAll();

        QString name, phone, description;
        EXPECT_EQ(kept->GetName(name), "Quay");
        kept->GetAttributeValue(phone, QStringLiteral("Phone"));
        EXPECT_EQ(phone, "555");
        EXPECT_EQ(kept->GetDistance(), 2.5);
        EXPECT_EQ(kept->GetLatitude(), 60.39);
        QPixmap icon;
        EXPECT_FALSE(kept->GetIcon(icon, 24, 24).isNull());
        kept->GetDescription(description);
        EXPECT_TRUE(description.contains("555"));
    }
}

TEST(PlaceMapObjectPlaces, CopiesKeepKindFieldsPositionAndSections)
{
    ProductConfig::ResetForTest();
    auto object = std::make_unique<cvnPlaceKind11>();
    auto detail = std::make_unique<cvnPlaceKind12>();
    auto member = std::make_unique<cvnPlaceKind16>();
    auto memberDetail = MemberDetail(u"Quay", {{u"Phone", u"555"}, {u"Fax", u"556"}});
    object->SetName(u"Buoy");
    object->SetPosition(1.5, 2.5);
    object->SetDistance(3.0f);
    detail->SetName(u"Lighthouse");
    detail->SetPosition(4.5, 5.5);
    detail->AddSection(new cvnPlaceSection(u"Height", u"30 m"));
    member->SetName(u"Slip");
    member->SetPosition(6.5, 7.5);
    member->SetDistance(-1.0f);
    struct Case {
        const cvnBCPlace* place;
        QString name;
        double x, y;
        float distance;
        QStringList titles;
    };
    const Case cases[] = {
        {object.get(), "Buoy", 1.5, 2.5, 3.0f, {}},
        {detail.get(), "Lighthouse", 4.5, 5.5, 0.0f, {"Height"}},
        {member.get(), "Slip", 6.5, 7.5, -1.0f, {}},
        {memberDetail.get(), "Quay", 5.32, 60.39, 2.5f, {"Phone", "Fax"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place->GetKind());
        const std::unique_ptr<cvnBCPlace> copy = CopyMapObjectPlace(*c.place);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetKind(), c.place->GetKind());
        EXPECT_EQ(GetPlaceName(*copy), c.name);
        EXPECT_EQ(GetPlaceDistance(*copy), c.distance);
        CPlaceMapObject copied(CopyMapObjectPlace(*c.place), SSourceQueryParams{}, nullptr, nullptr);
        EXPECT_EQ(copied.GetLongitude(), c.x);
        EXPECT_EQ(copied.GetLatitude(), c.y);
        EXPECT_EQ(copied.Texts().attributeNames, c.titles);
    }
    const cvnPlaceKind10 category;
    EXPECT_EQ(CopyMapObjectPlace(category), nullptr);
}

}  // namespace
