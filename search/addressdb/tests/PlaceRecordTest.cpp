// Place records: the empty state of every kind, emptiness, Reset, Assign and the copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cvnAddressPlaces.h"
#include "cvnBCPlace.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"

namespace {

std::u16string Str(const char16_t* text)
{
    return text == nullptr ? std::u16string(u"(null)") : std::u16string(text);
}

const cvnPlacePoint kSomewhere{12.5, -48.25};

template <class T>
T& As(cvnBCPlace& place)
{
    return dynamic_cast<T&>(place);
}

template <class T>
const T& As(const cvnBCPlace& place)
{
    return dynamic_cast<const T&>(place);
}

struct PlaceCase {
    const char* name;
    int32_t kind;
    std::unique_ptr<cvnBCPlace> (*make)();
    // Moves every field a setter reaches away from its empty value.
    void (*fill)(cvnBCPlace& place);
    // The empty state, after construction or after Reset of a filled place.
    void (*expectEmptyState)(const cvnBCPlace& place, bool afterReset);
    bool alwaysEmpty;
};

template <class T>
std::unique_ptr<cvnBCPlace> Make()
{
    return std::make_unique<T>();
}

const PlaceCase kPlaces[] = {
    {"city", 3, &Make<cvnCCity>,
     [](cvnBCPlace& place) {
         auto& city = As<cvnCCity>(place);
         city.SetCityName(u"Salzburg");
         city.SetStateName(u"Salzburg Land");
         city.SetSettlementName(u"Anif");
         city.SetZipCode(u"5081");
         city.SetSettlementFlag(1);
         city.SetSourceFlag(0);
         city.SetRequestFlag(1);
         city.SetPlaceRecord(7);
         city.SetEntryId(0xA0000005);
         city.SetRequestValue(2);
         city.SetPosition(kSomewhere.x, kSomewhere.y);
     },
     [](const cvnBCPlace& place, bool afterReset) {
         const auto& city = As<cvnCCity>(place);
         EXPECT_EQ(Str(city.GetCityName()), u"");
         EXPECT_EQ(Str(city.GetStateName()), u"");
         EXPECT_EQ(Str(city.GetSettlementName()), u"");
         EXPECT_EQ(Str(city.GetZipCode()), u"");
         EXPECT_EQ(city.GetSettlementFlag(), 0);
         EXPECT_EQ(city.GetSourceFlag(), 1);
         EXPECT_EQ(city.GetRequestFlag(), 0);
         EXPECT_EQ(city.GetPlaceRecord(), -1);
         EXPECT_EQ(city.GetRequestValue(), 1);
         // Reset keeps the position and the entry id's top three bits.
         EXPECT_EQ(city.GetEntryId(), afterReset ? 0xBFFFFFFFu : 0x1FFFFFFFu);
         EXPECT_EQ(city.GetPosition(), afterReset ? kSomewhere : cvnPlacePoint{});
     },
     false},
    {"road with both id words", 4, &Make<cvnCRoadCFS>,
     [](cvnBCPlace& place) {
         auto& road = As<cvnCRoadCFS>(place);
         road.SetName(u"Linzer Gasse");
         road.SetSearchArea(3);
         road.SetRecordId(9);
         road.SetRecordIdSecond(4);
     },
     [](const cvnBCPlace& place, bool) {
         const auto& road = As<cvnCRoadCFS>(place);
         EXPECT_EQ(Str(road.GetName()), u"");
         EXPECT_EQ(road.GetSearchArea(), -1);
         EXPECT_EQ(road.GetRecordId(), -1);
         EXPECT_EQ(road.GetRecordIdSecond(), 0);
     },
     false},
    {"road", 4, &Make<cvnPlaceKind4>,
     [](cvnBCPlace& place) {
         auto& road = As<cvnPlaceKind4>(place);
         road.SetName(u"Getreidegasse");
         road.SetReference(3);
         road.SetRecordId(0);
     },
     [](const cvnBCPlace& place, bool) {
         const auto& road = As<cvnPlaceKind4>(place);
         EXPECT_EQ(Str(road.GetName()), u"");
         EXPECT_EQ(road.GetReference(), -1);
         EXPECT_EQ(road.GetRecordId(), -1);
     },
     false},
    {"house-number bounds", 7, &Make<cvnPlaceKind7>,
     [](cvnBCPlace& place) { As<cvnPlaceKind7>(place).SetBounds(u"", u"99"); },
     [](const cvnBCPlace& place, bool) {
         const auto& bounds = As<cvnPlaceKind7>(place);
         EXPECT_EQ(Str(bounds.GetLowest()), u"");
         EXPECT_EQ(Str(bounds.GetHighest()), u"");
     },
     false},
    {"address", 8, &Make<cvnPlaceKind8>,
     [](cvnBCPlace& place) {
         auto& address = As<cvnPlaceKind8>(place);
         address.SetStateName(u"Tirol");
         address.SetCityName(u"Innsbruck");
         address.SetZipCode(u"6020");
         address.SetSettlementName(u"Hötting");
         address.SetStreet(u"Maria Theresien Str");
         address.SetHouseNumber(u"12a");
         address.SetPosition(kSomewhere.x, kSomewhere.y);
     },
     [](const cvnBCPlace& place, bool) {
         const auto& address = As<cvnPlaceKind8>(place);
         EXPECT_EQ(Str(address.GetStateName()), u"");
         EXPECT_EQ(Str(address.GetCityName()), u"");
         EXPECT_EQ(Str(address.GetZipCode()), u"");
         EXPECT_EQ(Str(address.GetSettlementName()), u"");
         EXPECT_EQ(Str(address.GetStreet()), u"");
         EXPECT_EQ(Str(address.GetHouseNumber()), u"");
         EXPECT_EQ(address.GetReference(), -1);
         EXPECT_EQ(address.GetPosition(), kPlaceNoPoint);
     },
     false},
    {"kind 9", 9, &Make<cvnPlaceKind9>,
     [](cvnBCPlace& place) {
         auto& p = As<cvnPlaceKind9>(place);
         p.SetText2(u"two");
         p.SetText3(u"three");
         p.SetText4(u"four");
         p.SetShortText(u"short");
         p.SetPosition(kSomewhere.x, kSomewhere.y);
         p.SetSecondReference(0);
     },
     [](const cvnBCPlace& place, bool) {
         const auto& p = As<cvnPlaceKind9>(place);
         for (int n = 1; n <= 4; ++n)
             EXPECT_EQ(Str(p.GetText(n)), u"") << n;
         EXPECT_EQ(Str(p.GetShortText()), u"");
         EXPECT_EQ(p.GetPosition(), kPlaceNoPoint);
         EXPECT_EQ(p.GetFirstReference(), -1);
         EXPECT_EQ(p.GetSecondReference(), -1);
     },
     false},
    {"name-list category", 10, &Make<cvnPlaceKind10>,
     [](cvnBCPlace& place) {
         static const int values[2] = {};
         auto& p = As<cvnPlaceKind10>(place);
         p.SetText(u"Restaurants");
         p.SetCount(3);
         p.SetValues(values);
         p.SetCategoryIndex(2);
         p.SetSubIndex(5);
         p.SetValueType(7);
     },
     [](const cvnBCPlace& place, bool) {
         const auto& p = As<cvnPlaceKind10>(place);
         EXPECT_EQ(p.GetText(), u"");
         EXPECT_EQ(p.GetCount(), 0);
         EXPECT_EQ(p.GetValues(), nullptr);
         EXPECT_EQ(p.GetIdPart1(), -1);
         EXPECT_EQ(p.GetIdPart2(), -1);
         EXPECT_EQ(p.GetValueType(), 0);
     },
     false},
    {"map object", 11, &Make<cvnPlaceKind11>,
     [](cvnBCPlace& place) {
         auto& p = As<cvnPlaceKind11>(place);
         p.SetFlag(1);
         p.SetName(u"Festung");
         p.SetDistance(3.5f);
         p.SetValue(4);
         p.SetPosition(kSomewhere.x, kSomewhere.y);
         p.SetCategoryIndex(2);
         p.SetSubIndex(3);
         p.SetObjectWord(0x55);
         p.SetMapRef({0, 1, 2, 3, 4});
         p.SetSecondValue(6);
         p.SetLastValue(7);
     },
     [](const cvnBCPlace& place, bool afterReset) {
         const auto& p = As<cvnPlaceKind11>(place);
         EXPECT_EQ(p.GetFlag(), 0);
         EXPECT_EQ(Str(p.GetName()), u"");
         EXPECT_EQ(p.GetDistance(), 0.0f);
         EXPECT_EQ(p.GetValue(), -1);
         EXPECT_EQ(p.GetCategoryIndex(), 0xFFFF);
         EXPECT_EQ(p.GetSubIndex(), 0xFFFF);
         EXPECT_EQ(p.GetMapRef(), (cvnPlaceMapRef{-1, 0xFFFF, 0, 0, 0}));
         EXPECT_EQ(p.GetSecondValue(), 0);
         EXPECT_EQ(p.GetLastValue(), 0xFFFF);
         // Reset leaves the position and the word the destination search writes.
         EXPECT_EQ(p.GetPosition(), afterReset ? kSomewhere : cvnPlacePoint{});
         EXPECT_EQ(p.GetObjectWord(), afterReset ? 0x55u : 0u);
     },
     false},
    {"map object with sections", 12, &Make<cvnPlaceKind12>,
     [](cvnBCPlace& place) {
         auto& p = As<cvnPlaceKind12>(place);
         p.SetValue(4);
         p.SetSecondPosition(kSomewhere.x, kSomewhere.y);
         ASSERT_TRUE(p.AddSection(new cvnPlaceSection(u"Hours", u"9-17")));
     },
     [](const cvnBCPlace& place, bool afterReset) {
         const auto& p = As<cvnPlaceKind12>(place);
         EXPECT_EQ(p.GetSections().GetCount(), 0);
         EXPECT_EQ(p.GetSection(0), nullptr);
         EXPECT_EQ(p.GetSecondPosition(), kPlaceNoPoint);
         EXPECT_EQ(p.GetValue(), afterReset ? 4 : -1);   // the object's fields stay
     },
     false},
    {"name-list entry", 15, &Make<cvnPlaceKind15>,
     [](cvnBCPlace& place) {
         static const int entry = 0;
         auto& p = As<cvnPlaceKind15>(place);
         p.SetName(u"Cafés");
         p.SetEntry(&entry);
         p.SetIndex(4);
         EXPECT_FALSE(p.IsNameEmpty());
     },
     [](const cvnBCPlace& place, bool) {
         const auto& p = As<cvnPlaceKind15>(place);
         EXPECT_EQ(Str(p.GetName()), u"");
         EXPECT_TRUE(p.IsNameEmpty());
         EXPECT_EQ(p.GetEntry(), nullptr);
         EXPECT_EQ(p.GetIndex(), 0);
     },
     true},
    {"point of interest", 16, &Make<cvnPlaceKind16>,
     [](cvnBCPlace& place) {
         auto& p = As<cvnPlaceKind16>(place);
         p.SetFlag(1);
         p.SetName(u"Hotel Sacher");
         p.SetDistance(cvnPlaceKind16::kNoDistance);
         p.SetValue(3);
         p.SetPosition(kSomewhere.x, kSomewhere.y);
         p.SetRecordId(0);
         p.SetShortValue(5);
         p.SetLastValue(6);
     },
     [](const cvnBCPlace& place, bool afterReset) {
         const auto& p = As<cvnPlaceKind16>(place);
         EXPECT_EQ(p.GetFlag(), 0);
         EXPECT_EQ(Str(p.GetName()), u"");
         EXPECT_EQ(p.GetDistance(), 0.0f);
         EXPECT_EQ(p.GetValue(), -1);
         EXPECT_EQ(p.GetPosition(), afterReset ? kSomewhere : cvnPlacePoint{});
         EXPECT_EQ(p.GetRecordId(), -1);
         EXPECT_EQ(p.GetShortValue(), 0);
         EXPECT_EQ(p.GetLastValue(), 24);
     },
     false},
    {"point of interest with sections", 16, &Make<cvnPlaceKind16Detail>,
     [](cvnBCPlace& place) {
         auto& p = As<cvnPlaceKind16Detail>(place);
         p.SetRecordId(5);
         p.SetSecondPosition(kSomewhere.x, kSomewhere.y);
         ASSERT_TRUE(p.AddSection(new cvnPlaceSection(u"Rooms", u"120")));
     },
     [](const cvnBCPlace& place, bool afterReset) {
         const auto& p = As<cvnPlaceKind16Detail>(place);
         EXPECT_EQ(p.GetSections().GetCount(), 0);
         EXPECT_EQ(p.GetSecondPosition(), kPlaceNoPoint);
         EXPECT_EQ(p.GetRecordId(), afterReset ? 5 : -1);
     },
     false},
    {"category value", 23, &Make<cvnPlaceKind23>,
     [](cvnBCPlace& place) {
         auto& p = As<cvnPlaceKind23>(place);
         p.SetValue(3);
         p.SetName(u"Italian");
         p.SetCategoryIndex(1);
         p.SetSubIndex(2);
     },
     [](const cvnBCPlace& place, bool) {
         const auto& p = As<cvnPlaceKind23>(place);
         EXPECT_EQ(p.GetValue(), 0);
         EXPECT_EQ(Str(p.GetName()), u"");
         EXPECT_EQ(p.GetCategoryIndex(), -1);
         EXPECT_EQ(p.GetSubIndex(), -1);
     },
     false},
    {"label", 0, &Make<cvnPlaceLabel>,
     [](cvnBCPlace& place) {
         auto& p = As<cvnPlaceLabel>(place);
         p.SetText(u"No results");
         p.SetValues(1, 2);
     },
     [](const cvnBCPlace& place, bool) {
         const auto& p = As<cvnPlaceLabel>(place);
         EXPECT_EQ(p.GetText(), u"");
         EXPECT_EQ(p.GetFirstValue(), 0);
         EXPECT_EQ(p.GetSecondValue(), 0);
     },
     false},
    {"freeway exit", 0, &Make<cvnCFreewayExit>, [](cvnBCPlace&) {}, [](const cvnBCPlace&, bool) {}, true},
};

TEST(PlaceRecordTest, NewPlacesAreEmptyWithTheirEmptyFields)
{
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.name);
        auto place = c.make();
        EXPECT_EQ(place->GetKind(), c.kind);
        EXPECT_EQ(place->GetPlace(), place.get());
        EXPECT_TRUE(place->IsEmpty());
        c.expectEmptyState(*place, false);
    }
}

TEST(PlaceRecordTest, FilledPlacesHoldAResultUntilReset)
{
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.name);
        auto place = c.make();
        c.fill(*place);
        EXPECT_EQ(place->IsEmpty(), c.alwaysEmpty);
        place->Reset();
        EXPECT_TRUE(place->IsEmpty());
        EXPECT_EQ(place->GetKind(), c.kind);
        c.expectEmptyState(*place, true);
        place->Reset();   // twice is the same
        c.expectEmptyState(*place, true);
    }
}

TEST(PlaceRecordTest, AssignTakesTheOtherKindOnlyAndOntoItselfNothing)
{
    const cvnBCPlace other(5);
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.name);
        auto place = c.make();
        c.fill(*place);
        place->Assign(*place);
        EXPECT_EQ(place->GetKind(), c.kind);
        EXPECT_EQ(place->IsEmpty(), c.alwaysEmpty);
        place->Assign(other);
        EXPECT_EQ(place->GetKind(), 5);
        EXPECT_EQ(place->IsEmpty(), c.alwaysEmpty);   // the contents stay
        place->SetKind(c.kind);
        place->Reset();
        c.expectEmptyState(*place, true);
    }
}

TEST(PlaceRecordTest, CityIsEmptyWithoutRecordAndEntry)
{
    const struct {
        int32_t record;
        uint32_t entryId;
        bool empty;
    } cases[] = {
        {-1, 0x1FFFFFFF, true},  {-1, 0xFFFFFFFF, true},  {-1, 0x3FFFFFFF, true},  {-1, 0x1FFFFFFE, false},
        {-1, 0x00000000, false}, {-1, 0xE0000000, false}, {0, 0x1FFFFFFF, false},  {12, 0x00000003, false},
        {-2, 0x1FFFFFFF, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.record << " " << std::hex << c.entryId);
        cvnCCity city;
        city.SetCityName(u"Wels");   // a name alone is no result
        city.SetPlaceRecord(c.record);
        city.SetEntryId(c.entryId);
        EXPECT_EQ(city.IsEmpty(), c.empty);
    }
}

TEST(PlaceRecordTest, AddressIsEmptyWithoutCityAndWithAMissingCoordinate)
{
    const struct {
        const char16_t* city;
        double x;
        double y;
        bool empty;
    } cases[] = {
        {u"", kPlaceNoPosition, kPlaceNoPosition, true},   {u"", 1.0, kPlaceNoPosition, true},
        {u"", kPlaceNoPosition, 1.0, true},                {u"", 1.0, 2.0, false},
        {u"", 0.0, 0.0, false},                            {u"Graz", kPlaceNoPosition, kPlaceNoPosition, false},
        {u"Graz", 1.0, 2.0, false},                        {u"", 99999.98, 99999.98, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << Str(c.city).size() << " " << c.x << " " << c.y);
        cvnPlaceKind8 address;
        address.SetStreet(u"Herrengasse");
        address.SetCityName(c.city);
        address.SetPosition(c.x, c.y);
        EXPECT_EQ(address.IsEmpty(), c.empty);
    }
}

TEST(PlaceRecordTest, TextsAreCutToTheirBlockAndTerminated)
{
    const std::u16string longText(300, u'x');
    const std::u16string name(kPlaceNameUnits - 1, u'x');
    const std::u16string zip(kPlaceShortUnits - 1, u'x');

    cvnCCity city;
    city.SetStateName(u"Kärnten");
    city.SetSettlementName(u"Ort");
    city.SetZipCode(longText.c_str());
    city.SetCityName(longText.c_str());
    EXPECT_EQ(Str(city.GetCityName()), name);
    EXPECT_EQ(Str(city.GetZipCode()), zip);
    // Neighbouring blocks are untouched.
    EXPECT_EQ(Str(city.GetStateName()), u"Kärnten");
    EXPECT_EQ(Str(city.GetSettlementName()), u"Ort");

    city.SetCityName(name.c_str());   // exactly what fits
    EXPECT_EQ(Str(city.GetCityName()), name);
    city.SetCityName(nullptr);
    EXPECT_EQ(Str(city.GetCityName()), u"");

    const cvnPlaceSection section(longText.c_str(), u"short");
    EXPECT_EQ(Str(section.GetTitle()), std::u16string(kPlaceLongUnits - 1, u'x'));
    EXPECT_EQ(Str(section.GetText()), u"short");

    // A capacity of one keeps only the terminator; of zero writes nothing.
    char16_t block[2] = {u'a', u'b'};
    CopyPlaceText(block, 1, u"zz");
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], u'b');
    block[0] = u'a';
    CopyPlaceText(block, 0, u"zz");
    EXPECT_EQ(block[0], u'a');
}

TEST(PlaceRecordTest, CityCopyTakesEverythingAndOntoItselfNothing)
{
    cvnCCity source;
    kPlaces[0].fill(source);
    cvnCCity target;
    target = source;
    const cvnCCity constructed(source);
    for (const cvnCCity* city : {static_cast<const cvnCCity*>(&target), &constructed}) {
        EXPECT_EQ(Str(city->GetCityName()), u"Salzburg");
        EXPECT_EQ(Str(city->GetStateName()), u"Salzburg Land");
        EXPECT_EQ(Str(city->GetSettlementName()), u"Anif");
        EXPECT_EQ(Str(city->GetZipCode()), u"5081");
        EXPECT_EQ(city->GetSettlementFlag(), 1);
        EXPECT_EQ(city->GetSourceFlag(), 0);
        EXPECT_EQ(city->GetRequestFlag(), 1);
        EXPECT_EQ(city->GetPlaceRecord(), 7);
        EXPECT_EQ(city->GetEntryId(), 0xA0000005u);
        EXPECT_EQ(city->GetRequestValue(), 2);
        EXPECT_EQ(city->GetPosition(), kSomewhere);
        EXPECT_EQ(city->GetKind(), cvnCCity::kKind);
    }
    cvnCCity& alias = target;
    target = alias;
    EXPECT_EQ(Str(target.GetCityName()), u"Salzburg");
    EXPECT_EQ(target.GetPlaceRecord(), 7);
}

TEST(PlaceRecordTest, AddressCopyTakesTextsReferenceAndPosition)
{
    cvnPlaceKind8 source;
    kPlaces[4].fill(source);
    source.SetKind(42);
    cvnPlaceKind8 target;
    target.CopyFrom(source);
    EXPECT_EQ(target.GetKind(), 42);
    EXPECT_EQ(Str(target.GetStateName()), u"Tirol");
    EXPECT_EQ(Str(target.GetCityName()), u"Innsbruck");
    EXPECT_EQ(Str(target.GetZipCode()), u"6020");
    EXPECT_EQ(Str(target.GetSettlementName()), u"Hötting");
    EXPECT_EQ(Str(target.GetStreet()), u"Maria Theresien Str");
    EXPECT_EQ(Str(target.GetHouseNumber()), u"12a");
    EXPECT_EQ(target.GetPosition(), kSomewhere);
    target.CopyFrom(target);
    EXPECT_EQ(Str(target.GetStreet()), u"Maria Theresien Str");
}

TEST(PlaceRecordTest, MapObjectCopiesLeaveThePositionOut)
{
    cvnPlaceKind11 source;
    kPlaces[7].fill(source);
    const cvnPlaceKind11 constructed(source);
    cvnPlaceKind11 assigned;
    assigned.SetPosition(1.0, 2.0);
    assigned.CopyFrom(source);
    EXPECT_EQ(constructed.GetPosition(), cvnPlacePoint{});
    EXPECT_EQ(assigned.GetPosition(), (cvnPlacePoint{1.0, 2.0}));
    for (const cvnPlaceKind11* p : {&constructed, static_cast<const cvnPlaceKind11*>(&assigned)}) {
        EXPECT_EQ(p->GetKind(), cvnPlaceKind11::kKind);
        EXPECT_EQ(p->GetFlag(), 1);
        EXPECT_EQ(Str(p->GetName()), u"Festung");
        EXPECT_EQ(p->GetDistance(), 3.5f);
        EXPECT_EQ(p->GetValue(), 4);
        EXPECT_EQ(p->GetCategoryIndex(), 2);
        EXPECT_EQ(p->GetSubIndex(), 3);
        EXPECT_EQ(p->GetObjectWord(), 0x55u);
        EXPECT_EQ(p->GetMapRef(), (cvnPlaceMapRef{0, 1, 2, 3, 4}));
        EXPECT_EQ(p->GetSecondValue(), 6);
        EXPECT_EQ(p->GetLastValue(), 7);
        EXPECT_FALSE(p->IsEmpty());
    }
    assigned.CopyFrom(assigned);
    EXPECT_EQ(Str(assigned.GetName()), u"Festung");
    EXPECT_EQ(assigned.GetPosition(), (cvnPlacePoint{1.0, 2.0}));
}

}   // namespace
