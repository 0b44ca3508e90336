// The address book over a real store: the list kind and its saved stack, the single items and
// their fixed ids, the finders, deleting a list, the item's fields, addresses and stored text,
// a save refused for lack of space, the list's cache, categories, the stop order; the drivers
// file with the logbook rename, the phone-book import and the caller's name by phone.
#include "AbStopOrder.h"
#include "CAddressBookDataManager.h"
#include "ExactTourSolver.h"
#include "IMessageBox.h"
#include "IUnitFormatter.h"
#include "StoreRouteLinks.h"
#include "UdoStoreFixture.h"
#include "XmlTextWriter.h"
#include "cvnHostDevice.h"
#include "cvnXml.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace UgdsManagerTesting;
using namespace AddressBook;
using UserDataObjects::UdoID_t;

class RecordingBox : public IMessageBox {
public:
    void Show(const QString& text, const QString&) override { shown.push_back(text); }
    void Ask(const QString&, const QString&, int, int, QObject*, const char*) override {}
    std::vector<QString> shown;
};

struct Addr {
    int type;
    double lat;
    double lon;
    const char* driver = "";
    const char* street = "";
};

class AddressBookStoreTest : public UdoStoreTest {
protected:
    void BeforeInit() override
    {
        ini_[QStringLiteral("PrevDestFile")] = QStringLiteral("AB\\PrevDest.abx");
        ini_[QStringLiteral("ItineraryFile")] = QStringLiteral("AB\\Trips.abx");
        ini_[QStringLiteral("LogBookFile")] = QStringLiteral("AB\\LogBook.abx");
    }
    void SetUp() override
    {
        UdoStoreTest::SetUp();
        M().SetMessageBox(&box_);
        data_ = CreateAddressBookDataManager();
        ab_ = dynamic_cast<CAddressBookDataManager*>(data_.data());
        ASSERT_NE(ab_, nullptr);
    }
    void TearDown() override
    {
        cvnHost::SetFreeSpaceHook(nullptr);
        SetTourSolverMaker({});
        data_.reset();
        UdoStoreTest::TearDown();
    }

    IAbItemPtr NewItem(const QString& name, int type, const std::vector<Addr>& addresses = {})
    {
        IAbItemPtr item = data_->CreateObject();
        item->SetType(type);
        item->SetName(name);
        for (const Addr& a : addresses)
            item->AddAddress(a.type, a.lat, a.lon, QString(), QString(), QString(), QString(), QString(), QString(),
                             QString::fromUtf8(a.street), QString(), QString(), QString(), 0, 0, QString(),
                             QString::fromUtf8(a.driver), 0.0f);
        return item;
    }
    // Saved in the current list; its id.
    UdoID_t Store(const QString& name, int type, const std::vector<Addr>& addresses = {},
                  const std::function<void(IAbItem&)>& more = {})
    {
        IAbItemPtr item = NewItem(name, type, addresses);
        if (more)
            more(*item);
        EXPECT_EQ(item->Save(), 0) << name.toStdString();
        return item->GetId();
    }
    // A stored text as the store keeps it, around one AbItem.
    UdoID_t StoreText(const std::string& item, uint32_t subType)
    {
        const QByteArray text = QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<cvnAddressBook version=\"1\">") +
                                QByteArray::fromStdString(item) + "</cvnAddressBook>";
        return M().UpdateObject(0, 10, text, subType);
    }
    QString CurrentQuery()
    {
        QString text;
        data_->GetSSProvider()->BuildQuery(text);
        return text;
    }
    QStringList NamesOf(const QString& query)
    {
        QStringList names;
        const IAbItemListPtr list = data_->CreateList(query);
        for (int i = 0; list && i < list->Count(); ++i)
            names.append(list->GetItem(i)->GetName());
        return names;
    }
    std::vector<QString> Drivers(const IAbItemPtr& item)
    {
        std::vector<QString> out;
        const IAbAddressListPtr list = item->GetAddressList();
        for (int i = 0; i < list->Count(); ++i)
            out.push_back(list->GetAt(i)->GetDriverName());
        return out;
    }

    RecordingBox box_;
    IAddressBookDataManagerPtr data_;
    CAddressBookDataManager* ab_ = nullptr;
};

const QString kContacts = QStringLiteral("SEARCH(ADDRESSES),SORT_BY(NAME)");

// ---- list kind, single items, finders -----------------------------------------------------------

TEST_F(AddressBookStoreTest, TheListKindAndItsFilterAreSavedAndRestoredTogether)
{
    EXPECT_EQ(data_->GetOpMode(), 0);
    EXPECT_EQ(CurrentQuery(), kContacts);
    data_->SetOpMode(1);
    EXPECT_EQ(CurrentQuery(), QStringLiteral("SEARCH(PREV_DESTS),SORT_BY(DATE)"));
    data_->SetOpMode(3);
    data_->GetSSProvider()->SetNameFilter(QStringLiteral("Joe"));
    data_->PushOpMode();
    data_->SetOpMode(2);
    EXPECT_EQ(CurrentQuery(), QStringLiteral("SEARCH(DAILY_TRIPS),SORT_BY(NAME)"));
    data_->PopOpMode();
    EXPECT_EQ(data_->GetOpMode(), 3);
    EXPECT_EQ(CurrentQuery(), QStringLiteral("SEARCH(LOGBOOK),SORT_BY(NAME),NAME(\"Joe\")"));
    data_->PopOpMode();  // nothing pushed: nothing changes
    EXPECT_EQ(data_->GetOpMode(), 3);
    EXPECT_EQ(CurrentQuery(), QStringLiteral("SEARCH(LOGBOOK),SORT_BY(NAME),NAME(\"Joe\")"));
    data_->GetSSProvider()->SetSortKey(0);
    EXPECT_EQ(CurrentQuery(), QString());
    EXPECT_FALSE(data_->CreateList(CurrentQuery()));
}

TEST_F(AddressBookStoreTest, SingleItemsAnswerFromTheirFixedIds)
{
    const UdoID_t home = Store(QStringLiteral("At home"), AbHome, {{AbAddressHome, 47.0, 8.0}});
    EXPECT_EQ(home, kHomeId);
    Store(QStringLiteral("Zed"), AbContact);
    data_->GetSSProvider()->SetNameFilter(QStringLiteral("nobody"));

    const int before = searches_;
    const IAbItemPtr found = data_->GetItemByType(AbHome);
    EXPECT_EQ(searches_, before) << "a fixed id needs no query";
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetName(), QStringLiteral("At home"));
    EXPECT_FALSE(data_->GetItemByType(AbVacationHome));
    EXPECT_FALSE(data_->GetItemByType(AbMst));
    EXPECT_FALSE(data_->GetMdlItem());

    // Other types are looked for in the whole list, the caller's filter put aside and restored.
    const IAbItemPtr contact = data_->GetItemByType(AbContact);
    ASSERT_TRUE(contact);
    EXPECT_EQ(contact->GetName(), QStringLiteral("Zed"));
    EXPECT_GT(searches_, before);
    EXPECT_EQ(data_->GetSSProvider()->GetNameFilter(), QStringLiteral("nobody"));
    EXPECT_TRUE(data_->FindItemByName(QStringLiteral("Zed")));
    EXPECT_FALSE(data_->FindItemByName(QStringLiteral("Nobody")));
    EXPECT_FALSE(data_->FindItemByName(QString()));
    EXPECT_EQ(data_->GetSSProvider()->GetNameFilter(), QStringLiteral("nobody"));

    // The car and the active item live among the previous destinations.
    data_->SetOpMode(1);
    data_->SetCarLocation(QStringLiteral("My car"), 46.5, 7.5, QStringLiteral("BE"), QStringLiteral("Bern"),
                          QStringLiteral("Main"), QStringLiteral("3000"));
    IAbItemPtr car = data_->GetItemByType(AbCar);
    ASSERT_TRUE(car);
    EXPECT_EQ(car->GetId(), kCarId);
    EXPECT_EQ(car->GetTime(), QStringLiteral("2999-01-01T00:00:00Z"));
    data_->SetCarLocation(QStringLiteral("Other"), 46.75, 7.25, {}, QStringLiteral("Thun"), {}, {});
    car = data_->GetItemByType(AbCar);
    ASSERT_TRUE(car);
    EXPECT_EQ(car->GetName(), QStringLiteral("My car")) << "an existing car keeps its name";
    ASSERT_EQ(car->GetAddressList()->Count(), 1);
    const IAbAddressPtr parked = car->GetAddressAt(0);
    EXPECT_EQ(parked->GetAddressType(), AbAddressHome);
    EXPECT_DOUBLE_EQ(parked->GetLatitude(), 46.75);
    EXPECT_DOUBLE_EQ(parked->GetLongitude(), 7.25);
    EXPECT_EQ(parked->GetCity(), QStringLiteral("Thun"));
    EXPECT_EQ(parked->GetStreet(), QString());

    Store(QStringLiteral("Today"), AbMdl, {}, [](IAbItem& item) { item.SetActive(true); });
    const IAbItemPtr mdl = data_->GetMdlItem();
    ASSERT_TRUE(mdl);
    EXPECT_EQ(mdl->GetId(), kMdlId);
    EXPECT_EQ(mdl->GetName(), QStringLiteral("Today"));
}

// The recent destinations as the route state listener keeps them: a new entry with its home
// address, found again by name, symbol and position, refreshed and saved once more.
TEST_F(AddressBookStoreTest, TheRecentDestinationsLinkKeepsOneEntryPerPlace)
{
    const RecentDestinationLinks::IAddressBookDataManagerPtr recent = UserDataObjects::MakeStoreRecentDestinationsLink();
    ASSERT_NE(recent, nullptr);
    recent->SetMode(RecentDestinationLinks::kPreviousDestinations);
    EXPECT_EQ(recent->Find(QStringLiteral("Hut"), QStringLiteral("1,2"), 46.5, 7.25), nullptr);
    const RecentDestinationLinks::IAbItemPtr entry = recent->NewItem();
    ASSERT_NE(entry, nullptr);
    entry->SetType(0);
    entry->SetName(QStringLiteral("Hut"));
    entry->SetIconText(QStringLiteral("1,2"));
    entry->SetDescription(QStringLiteral("Up the hill"));
    entry->SetPosition(46.5, 7.25);
    ASSERT_TRUE(recent->Save(entry));

    data_->SetOpMode(1);
    const IAbItemPtr stored = data_->FindItemByNameSymbolPosition(QStringLiteral("Hut"), QStringLiteral("1,2"), 46.5, 7.25);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->GetAddressList()->Count(), 1);
    EXPECT_EQ(stored->GetAddressAt(0)->GetAddressType(), AbAddressHome);
    EXPECT_DOUBLE_EQ(stored->GetAddressAt(0)->GetLatitude(), 46.5);
    EXPECT_DOUBLE_EQ(stored->GetAddressAt(0)->GetLongitude(), 7.25);
    EXPECT_FALSE(stored->GetTime().isEmpty());

    const RecentDestinationLinks::IAbItemPtr again = recent->Find(QStringLiteral("Hut"), QStringLiteral("1,2"), 46.5, 7.25);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(recent->Update(again));
    EXPECT_TRUE(recent->Save(again));
    const IAbItemListPtr list = data_->CreateList(CurrentQuery());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Count(), 1) << "one entry per place";
    // The contacts stay empty.
    data_->SetOpMode(0);
    EXPECT_FALSE(data_->FindItemByName(QStringLiteral("Hut")));
}

TEST_F(AddressBookStoreTest, FindingByNameAndPositionAllowsTwoTenThousandthsOfADegree)
{
    Store(QStringLiteral("Inn"), AbPoi, {{AbAddressWork, 46.0, 7.0}, {AbAddressHome, 47.0, 8.0}},
          [](IAbItem& item) { item.SetSymbol(QStringLiteral("sym")); });
    struct Case {
        const char* name;
        double lat;
        double lon;
        bool found;
    };
    const Case cases[] = {
        {"Inn", 47.0, 8.0, true},        {"Inn", 47.00019, 8.00019, true}, {"Inn", 46.99981, 7.99981, true},
        {"Inn", 47.0003, 8.0, false},    {"Inn", 47.0, 7.9997, false},     {"inn", 47.0, 8.0, false},
        {"Inn", 46.0, 7.0, false},  // the Work address does not count
    };
    QSignalSpy edits(ab_, SIGNAL(EditObjectNotify(UserDataObjects::UdoID_t)));
    for (const Case& c : cases) {
        const IAbItemPtr item = data_->FindItemByNamePosition(QString::fromUtf8(c.name), c.lat, c.lon);
        EXPECT_EQ(bool(item), c.found) << c.name << ' ' << c.lat << ' ' << c.lon;
        const IAbItemPtr withSymbol =
            data_->FindItemByNameSymbolPosition(QString::fromUtf8(c.name), QStringLiteral("sym"), c.lat, c.lon);
        EXPECT_EQ(bool(withSymbol), c.found);
    }
    EXPECT_EQ(edits.count(), 6) << "each find opens its item for editing";
    EXPECT_FALSE(data_->FindItemByNameSymbolPosition(QStringLiteral("Inn"), QStringLiteral("other"), 47.0, 8.0));
    const IAbItemPtr byTime = data_->FindItemByTime(data_->FindItemByName(QStringLiteral("Inn"))->GetTime());
    ASSERT_TRUE(byTime);
    EXPECT_EQ(byTime->GetName(), QStringLiteral("Inn"));
}

TEST_F(AddressBookStoreTest, DeletingAllEmptiesOnlyTheCurrentList)
{
    Store(QStringLiteral("Ann"), AbContact, {{AbAddressHome, 47.0, 8.0}});
    data_->SetOpMode(2);
    Store(QStringLiteral("Trip"), AbDailyTrip);
    EXPECT_EQ(NamesOf(QStringLiteral("SEARCH(DAILY_TRIPS),SORT_BY(NAME)")), QStringList{QStringLiteral("Trip")});
    EXPECT_TRUE(data_->DeleteAll());
    EXPECT_TRUE(NamesOf(QStringLiteral("SEARCH(DAILY_TRIPS),SORT_BY(NAME)")).isEmpty());
    EXPECT_EQ(NamesOf(kContacts), QStringList{QStringLiteral("Ann")});

    EXPECT_TRUE(data_->BackupAddressFile());
    EXPECT_TRUE(ExistsHost("HDD/USR/AB/AddressBook.abx.bak"));
    data_->SetOpMode(0);
    const IAbItemPtr ann = data_->FindItemByName(QStringLiteral("Ann"));
    ASSERT_TRUE(ann);
    const UdoID_t ids[] = {ann->GetId()};
    EXPECT_FALSE(data_->DeleteItems(ids, 0));
    EXPECT_TRUE(data_->DeleteItems(ids, 1));
    EXPECT_TRUE(NamesOf(kContacts).isEmpty());
}

// ---- items --------------------------------------------------------------------------------------

TEST_F(AddressBookStoreTest, TypeWordsAndActiveFlagsAsStored)
{
    struct Case {
        const char* attributes;
        int type;
        bool active;
    };
    const Case cases[] = {
        {"type=\"Home\" active=\"TRUE\"", AbHome, true}, {"type=\"home\" active=\"True\"", AbOtherType, true},
        {"type=\"TripLog\" active=\"1\"", AbTripLog, true}, {"type=\"Contact\" active=\"yes\"", AbContact, false},
        {"active=\"\"", AbOtherType, false},              {"type=\"MST\"", AbMst, false},
    };
    for (const Case& c : cases) {
        const UdoID_t id = StoreText(std::string("<AbItem ") + c.attributes + "><name>x</name></AbItem>", 2);
        ASSERT_NE(id, 0u) << c.attributes;
        const IAbItemPtr item = data_->GetObject(id);
        EXPECT_EQ(item->GetType(), c.type) << c.attributes;
        EXPECT_EQ(item->IsActive(), c.active) << c.attributes;
        if (c.type == AbOtherType) {
            EXPECT_TRUE(item->GetIcon(16, 16).isNull()) << "no fallback icon for another word";
        }
    }

    const IAbItemPtr unread = data_->GetObject(0x1239);
    EXPECT_EQ(unread->GetName(), QStringLiteral("Error! (ID:4665)"));
    EXPECT_EQ(unread->GetId(), 0x1239u);
    EXPECT_FALSE(data_->GetObject(0));
    EXPECT_FALSE(data_->EditObject({}));
}

TEST_F(AddressBookStoreTest, SettingTheTypeHonoursTheLock)
{
    const IAbItemPtr item = data_->CreateObject();
    const QString now = item->GetTime();
    EXPECT_FALSE(now.isEmpty());
    item->SetType(AbCar);
    EXPECT_EQ(item->GetType(), AbCar);
    EXPECT_EQ(item->GetTime(), QStringLiteral("2999-01-01T00:00:00Z"));
    item->SetType(AbOtherType);
    item->SetType(-1);
    EXPECT_EQ(item->GetType(), AbCar);
    item->LockType(1);
    item->SetType(AbContact);
    EXPECT_EQ(item->GetType(), AbCar);
    item->LockType(0);
    item->SetType(AbContact);
    EXPECT_EQ(item->GetType(), AbContact);
}

TEST_F(AddressBookStoreTest, PositionIsTheFirstHomeElseTheLastAddress)
{
    struct Case {
        std::vector<Addr> addresses;
        double lat;
        double lon;
    };
    const Case cases[] = {
        {{{AbAddressWork, 1, 2}, {AbAddressHome, 3, 4}, {AbAddressWork, 5, 6}}, 3, 4},
        {{{AbAddressWork, 1, 2}, {AbAddressWork, 5, 6}}, 5, 6},
        {{}, 0, 0},
    };
    for (const Case& c : cases) {
        const UserDataObjects::UdoPosition p = NewItem(QStringLiteral("x"), AbContact, c.addresses)->GetPosition();
        EXPECT_EQ(p.latitude, c.lat);
        EXPECT_EQ(p.longitude, c.lon);
    }
    IAbItemPtr item = NewItem(QStringLiteral("x"), AbContact, {{AbAddressWork, 1, 2}, {AbAddressHome, 3, 4}});
    EXPECT_EQ(item->IndexOfAddressType(AbAddressHome), 1);
    EXPECT_EQ(item->IndexOfAddressType(AbAddressOther), -1);
    EXPECT_FALSE(item->GetAddressAt(2));
    EXPECT_FALSE(item->SwapAddresses(0, 2));
    EXPECT_TRUE(item->SwapAddresses(0, 1));
    EXPECT_EQ(item->GetAddressAt(0)->GetAddressType(), AbAddressHome);
    EXPECT_FALSE(item->RemoveAddressAt(-1));
    EXPECT_TRUE(item->RemoveAddressByType(AbAddressHome));
    EXPECT_EQ(item->GetAddressList()->Count(), 1);
}

TEST_F(AddressBookStoreTest, AnAddressViewOutlivesItsRemovalAndItsItem)
{
    IAbItemPtr item = NewItem(QStringLiteral("x"), AbContact, {{AbAddressWork, 1, 2, "", "Long Street"}});
    const IAbAddressPtr view = item->GetAddressAt(0);
    const IAbAddressListPtr list = item->GetAddressList();
    EXPECT_TRUE(item->ClearAddresses());
    EXPECT_EQ(view->GetStreet(), QStringLiteral("Long Street"));
    item.reset();
    EXPECT_EQ(view->GetStreet(), QStringLiteral("Long Street"));
    EXPECT_EQ(list->Count(), 0);
    EXPECT_FALSE(list->GetAt(0));
}

TEST_F(AddressBookStoreTest, SavedAddressesComeBackWithEveryField)
{
    IAbItemPtr item = NewItem(QStringLiteral("Ann"), AbContact);
    item->SetCategory(QStringLiteral("Friends"));
    item->SetHomePhone(QStringLiteral("+41 31 555 01 01"));
    item->SetTourInfo(7, 4000000000u);
    item->SetRouteMethod(3);
    item->SetLength(12.3456f);
    item->AddAddress(AbAddressHome, 46.123456789012, 7.987654321098, QStringLiteral("Flat"), QStringLiteral("s|1|2"),
                     QStringLiteral("CH"), QStringLiteral("BE"), QStringLiteral("Bern"), QStringLiteral("Mitte"),
                     QStringLiteral("Gasse"), QStringLiteral("12a"), QStringLiteral("3011"), QString(), 2, 5u,
                     QStringLiteral("2020-05-01T10:00:00Z"), QStringLiteral("Ann"), 1.5f);
    item->AddAddress(7, -33.5, 151.25, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, 0, 0, {}, {}, 0.0f);
    ASSERT_EQ(item->Save(), 0);
    const UdoID_t id = item->GetId();
    ASSERT_NE(id, 0u);

    const IAbItemPtr read = data_->GetObject(id);
    EXPECT_EQ(read->GetCategory(), QStringLiteral("Friends"));
    EXPECT_EQ(read->GetAnyPhone(), QStringLiteral("+41 31 555 01 01"));
    uint16_t image = 0;
    uint32_t tour = 0;
    read->GetTourInfo(&image, &tour);
    read->GetTourInfo(nullptr, nullptr);
    EXPECT_EQ(image, 7);
    EXPECT_EQ(tour, 4000000000u);
    EXPECT_EQ(read->GetRouteMethod(), 3);
    EXPECT_FLOAT_EQ(read->GetLength(), 12.346f);
    ASSERT_EQ(read->GetAddressList()->Count(), 2);
    const IAbAddressPtr a = read->GetAddressAt(0);
    EXPECT_DOUBLE_EQ(a->GetLatitude(), 46.123456789012);
    EXPECT_DOUBLE_EQ(a->GetLongitude(), 7.987654321098);
    const QStringList texts{a->GetName(),   a->GetSymbol(),       a->GetCountry(), a->GetState(true),
                            a->GetCity(),   a->GetSettlement(),   a->GetStreet(),  a->GetStreetNumber(),
                            a->GetZipCode(), a->GetPhone(),       a->GetTime(),    a->GetDriverName()};
    EXPECT_EQ(texts, (QStringList{"Flat", "s|1|2", "CH", "BE", "Bern", "Mitte", "Gasse", "12a", "3011", "",
                                  "2020-05-01T10:00:00Z", "Ann"}));
    EXPECT_EQ(a->GetPosType(), 2);
    EXPECT_EQ(a->GetAttribs(), 5u);
    EXPECT_FLOAT_EQ(a->GetDistance(), 1.5f);
    EXPECT_EQ(a->FormatAddress(false), QStringLiteral("12a Gasse, Bern, BE 3011"));
    const IAbAddressPtr b = read->GetAddressAt(1);
    EXPECT_EQ(b->GetAddressType(), AbAddressOther) << "written as Unknown";
    EXPECT_EQ(b->FormatAddress(false), QString());
    SetUnitFormatter(&formatter_);
    EXPECT_FALSE(b->FormatAddress(true).isEmpty()) << "the coordinates stand in";
    SetUnitFormatter(nullptr);

    // Saving again keeps the one item and its addresses, once each.
    a->SetStreet(QStringLiteral("Platz"));
    IAbItemPtr edited = read;
    ASSERT_EQ(edited->Save(), 0);
    EXPECT_EQ(edited->GetId(), id);
    EXPECT_EQ(NamesOf(kContacts), QStringList{QStringLiteral("Ann")});
    EXPECT_EQ(data_->GetObject(id)->GetAddressList()->Count(), 2);
    EXPECT_EQ(data_->GetObject(id)->GetAddressAt(0)->GetStreet(), QStringLiteral("Platz"));

    EXPECT_EQ(edited->Delete(), 0);
    EXPECT_EQ(edited->GetId(), 0u);
    EXPECT_TRUE(NamesOf(kContacts).isEmpty());
}

TEST_F(AddressBookStoreTest, WrittenAddressesAreWellFormedInTheirOrderAndNotDoubled)
{
    IAbItemPtr item = NewItem(QStringLiteral("Ann & \"Bob\""), AbDailyTrip,
                              {{AbAddressHome, 47.5, 8.5, "Ann", "<Main>"}, {AbAddressWork, 47.25, 8.25}});
    QByteArray text;
    item->GetText(text);
    ASSERT_TRUE(item->WriteAddresses(text));
    ASSERT_TRUE(item->WriteAddresses(text)) << "a second write replaces the first";

    const std::string path = Host("addresses.xml");
    WriteHost("addresses.xml", text.toStdString());
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "'").c_str()), 0) << text.toStdString();

    cvnXmlDocument* document = XmlParseDocument(text);
    ASSERT_NE(document, nullptr);
    const cvnXmlElement* abItem = cvnXmlElement_FindChild(cvnXmlDocument_GetRoot(document), u"AbItem");
    ASSERT_NE(abItem, nullptr);
    std::vector<std::vector<std::u16string>> children;
    for (const cvnXmlElement* c = cvnXmlElement_NextChild(abItem, nullptr); c; c = cvnXmlElement_NextChild(abItem, c)) {
        if (std::u16string(cvnXmlElement_GetName(c)) != u"AbAddress")
            continue;
        children.emplace_back();
        for (const cvnXmlElement* e = cvnXmlElement_NextChild(c, nullptr); e; e = cvnXmlElement_NextChild(c, e))
            children.back().push_back(cvnXmlElement_GetName(e));
    }
    cvnXmlDocument_Free(document);
    const std::vector<std::u16string> first{u"pos",     u"name",    u"sym",        u"Street",
                                            u"PosType", u"Attribs", u"DriverName", u"Distance"};
    const std::vector<std::u16string> second{u"pos", u"name", u"sym", u"PosType", u"Attribs", u"Distance"};
    EXPECT_EQ(children, (std::vector<std::vector<std::u16string>>{first, second})) << text.toStdString();

    QByteArray other("<?xml version=\"1.0\" encoding=\"utf-8\"?><other><AbItem/></other>");
    EXPECT_TRUE(item->WriteAddresses(other));
    EXPECT_FALSE(other.contains("AbAddress"));
    QByteArray empty;
    EXPECT_FALSE(item->WriteAddresses(empty));
    QByteArray broken("<cvnAddressBook><AbItem>");
    EXPECT_FALSE(item->WriteAddresses(broken));
    EXPECT_EQ(broken, QByteArray("<cvnAddressBook><AbItem>"));
}

TEST_F(AddressBookStoreTest, ASaveRefusedForSpaceReportsStoreFull)
{
    const std::string internal = Host("HDD/USR");
    cvnHost::SetFreeSpaceHook([&](const std::string& host) -> std::optional<uint64_t> {
        if (host.rfind(internal, 0) == 0)
            return uint64_t(1) << 20;
        return std::nullopt;
    });
    QSignalSpy changes(ab_, SIGNAL(ObjectChangeNotify(UserDataObjects::UdoID_t, UserDataObjects::UdoID_t)));
    IAbItemPtr contact = NewItem(QStringLiteral("Ann"), AbContact, {{AbAddressHome, 47.0, 8.0}});
    EXPECT_EQ(contact->Save(), 7);
    EXPECT_EQ(contact->GetId(), 0u);
    EXPECT_EQ(box_.shown.size(), 1u);

    data_->SetOpMode(1);
    IAbItemPtr destination = NewItem(QStringLiteral("Zoo"), AbPoi, {{AbAddressHome, 47.0, 8.0}});
    EXPECT_EQ(destination->Save(), 7);
    EXPECT_EQ(box_.shown.size(), 1u) << "no warning for a previous destination";

    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(NamesOf(kContacts).isEmpty());
    EXPECT_TRUE(NamesOf(QStringLiteral("SEARCH(PREV_DESTS),SORT_BY(DATE)")).isEmpty());
}

TEST_F(AddressBookStoreTest, TheListKeepsTheSixteenMostRecentlyReadItems)
{
    for (int i = 0; i < 17; ++i)
        Store(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')), AbContact);
    const IAbItemListPtr list = data_->CreateList(kContacts);
    auto* concrete = dynamic_cast<CAbItemList*>(list.data());
    ASSERT_NE(concrete, nullptr);
    ASSERT_EQ(list->Count(), 17);
    EXPECT_FALSE(list->GetItem(-1));
    EXPECT_FALSE(list->GetItem(17));
    const IAbItemPtr first = list->GetItem(0);
    for (int i = 1; i < 16; ++i)
        list->GetItem(i);
    EXPECT_EQ(list->GetItem(0), first) << "served from the cache";
    list->GetItem(16);
    EXPECT_TRUE(concrete->IsCached(list->GetID(0)));
    EXPECT_FALSE(concrete->IsCached(list->GetID(1))) << "the least recently read leaves";
    EXPECT_EQ(list->GetItem(16)->GetName(), QStringLiteral("C16"));

    // A change of one item drops it from the cache.
    IAbItemPtr edited = data_->EditObject(list->GetItem(5));
    edited->SetCompany(QStringLiteral("ACME"));
    ASSERT_EQ(edited->Save(), 0);
    EXPECT_FALSE(concrete->IsCached(edited->GetId()));
    EXPECT_EQ(list->GetItem(5)->GetCompany(), QStringLiteral("ACME"));

    double minLat = 0, minLon = 0, maxLat = 0, maxLon = 0;
    EXPECT_TRUE(data_->GetBoundingBox(list, 0, 17, &minLat, &minLon, &maxLat, &maxLon));
    EXPECT_FALSE(data_->GetBoundingBox({}, 0, 17, &minLat, &minLon, &maxLat, &maxLon));
}

TEST_F(AddressBookStoreTest, DeletingACategoryClearsItFromItsItemsAndRestoresTheFilter)
{
    EXPECT_TRUE(data_->AddCategory(QStringLiteral("Friends")));
    EXPECT_TRUE(data_->AddCategory(QStringLiteral("Work")));
    const UdoID_t ann = Store(QStringLiteral("Ann"), AbContact, {{AbAddressHome, 47.0, 8.0}},
                              [](IAbItem& item) { item.SetCategory(QStringLiteral("Friends")); });
    Store(QStringLiteral("Bob"), AbContact, {}, [](IAbItem& item) { item.SetCategory(QStringLiteral("Work")); });
    data_->GetSSProvider()->SetCategoryFilter(QStringLiteral("Work"));

    EXPECT_TRUE(data_->DeleteCategory(QStringLiteral("Friends")));
    EXPECT_EQ(data_->GetSSProvider()->GetCategoryFilter(), QStringLiteral("Work"));
    const IAbItemPtr read = data_->GetObject(ann);
    EXPECT_EQ(read->GetCategory(), QString());
    EXPECT_EQ(read->GetAddressList()->Count(), 1) << "the addresses stay stored";
    EXPECT_EQ(NamesOf(QStringLiteral("SEARCH(ADDRESSES),SORT_BY(NAME),CATEGORY(\"Work\")")),
              QStringList{QStringLiteral("Bob")});

    QStringList categories;
    EXPECT_EQ(data_->BeginCategories(), 1);
    for (QString name = data_->NextCategory(); !name.isNull(); name = data_->NextCategory())
        categories.append(name);
    EXPECT_EQ(categories, QStringList{QStringLiteral("Work")});
    EXPECT_TRUE(data_->DeleteAllCategories());
    data_->BeginCategories();
    EXPECT_TRUE(data_->NextCategory().isNull());
}

TEST_F(AddressBookStoreTest, ACopyTakesTheFieldsAndAddressesButNotTheTimeOrFlag)
{
    IAbItemPtr source = NewItem(QStringLiteral("Tour"), AbMst, {{AbAddressWork, 1, 2, "Ann"}, {AbAddressHome, 3, 4}});
    source->SetTime(QStringLiteral("2001-01-01T00:00:00Z"));
    source->SetActive(true);
    source->SetNotes(QStringLiteral("note"));
    source->SetTourInfo(2, 9);
    IAbItemPtr copy;
    data_->CopyItem(source, copy);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetId(), 0u);
    EXPECT_EQ(copy->GetType(), AbMst);
    EXPECT_EQ(copy->GetName(), QStringLiteral("Tour"));
    EXPECT_EQ(copy->GetComment(), QStringLiteral("note"));
    EXPECT_FALSE(copy->IsActive());
    EXPECT_NE(copy->GetTime(), source->GetTime());
    ASSERT_EQ(copy->GetAddressList()->Count(), 2);
    EXPECT_EQ(copy->GetAddressAt(0)->GetAddressType(), AbAddressWork);
    EXPECT_EQ(copy->GetAddressAt(0)->GetDriverName(), QStringLiteral("Ann"));
    data_->CopyItem({}, copy);
    EXPECT_FALSE(copy);
}

TEST_F(AddressBookStoreTest, StopsAreOrderedFromTheCurrentPositionKeepingTheLast)
{
    current_ = {8.0, 47.0, 0.0};
    const std::vector<Addr> stops{{AbAddressWork, 47.3, 8.0}, {AbAddressWork, 47.1, 8.0}, {AbAddressWork, 47.2, 8.0}};
    IAbItemPtr item = NewItem(QStringLiteral("Tour"), AbMst, stops);
    EXPECT_FALSE(item->OptimizeStopOrder(false)) << "no solver installed";
    EXPECT_EQ(item->GetAddressAt(0)->GetLatitude(), 47.3);

    auto solver = std::make_shared<AddressBookTesting::ExactTourSolver>();
    SetTourSolverMaker([solver] { return solver; });
    ASSERT_TRUE(item->OptimizeStopOrder(true));
    std::vector<double> order;
    for (int i = 0; i < item->GetAddressList()->Count(); ++i) {
        order.push_back(item->GetAddressAt(i)->GetLatitude());
        EXPECT_EQ(item->GetAddressAt(i)->GetAddressType(), AbAddressHome);
    }
    EXPECT_EQ(order, (std::vector<double>{47.1, 47.3, 47.2}));
    ASSERT_TRUE(solver->matrix);
    EXPECT_EQ(solver->matrix->size, 3);

    ASSERT_TRUE(item->OptimizeStopOrder(false));
    order.clear();
    for (int i = 0; i < item->GetAddressList()->Count(); ++i)
        order.push_back(item->GetAddressAt(i)->GetLatitude());
    EXPECT_EQ(order, (std::vector<double>{47.1, 47.2, 47.3}));

    EXPECT_FALSE(NewItem(QStringLiteral("c"), AbContact, stops)->OptimizeStopOrder(false));
    EXPECT_FALSE(NewItem(QStringLiteral("t"), AbDailyTrip)->OptimizeStopOrder(false));
    IAbItemPtr one = NewItem(QStringLiteral("m"), AbMdl, {{AbAddressWork, 1, 2}});
    EXPECT_TRUE(one->OptimizeStopOrder(false));
    EXPECT_EQ(one->GetAddressAt(0)->GetAddressType(), AbAddressWork) << "one stop: nothing changes";
}

// ---- drivers ------------------------------------------------------------------------------------

TEST_F(AddressBookStoreTest, ADriversFileOfAnotherRootIsReadAgainNextTime)
{
    WriteHost("HDD/USR/Drivers.xml", "<?xml version=\"1.0\"?><DriverLists><Driver name=\"Ann\"/></DriverLists>");
    EXPECT_TRUE(data_->LoadDrivers().isEmpty());
    EXPECT_EQ(data_->GetDriverCount(), 0);
    WriteHost("HDD/USR/Drivers.xml", "<?xml version=\"1.0\"?><DriverList><Driver name=\"Ann\"/><Car name=\"x\"/>"
                                     "<Driver name=\"\"/><Driver/><Driver name=\"Bob\"/></DriverList>");
    EXPECT_EQ(data_->LoadDrivers(), (QStringList{"Ann", "Bob"}));
    WriteHost("HDD/USR/Drivers.xml", "<DriverList/>");
    EXPECT_EQ(data_->GetDriverCount(), 2) << "read once, then kept";
    EXPECT_EQ(data_->GetDriver(1), QStringLiteral("Bob"));
    EXPECT_TRUE(data_->GetDriver(2).isNull());
    EXPECT_TRUE(data_->GetDriver(-1).isNull());
    EXPECT_EQ(data_->FindDriver(QStringLiteral("Ann")), QStringLiteral("Ann"));
    EXPECT_TRUE(data_->FindDriver(QStringLiteral("ann")).isNull());
}

TEST_F(AddressBookStoreTest, DriverNamesStayDistinctWithoutRegardToCase)
{
    EXPECT_TRUE(data_->LoadDrivers().isEmpty()) << "no file yet";
    ASSERT_TRUE(data_->SetDriver(QStringLiteral("Ann"), -1));
    ASSERT_TRUE(data_->SetDriver(QStringLiteral("Bob"), -1));
    struct Case {
        const char* name;
        int index;
        bool accepted;
    };
    const Case cases[] = {
        {"ANN", -1, false}, {"bob", 0, false}, {"Cid", 2, false}, {"Cid", -2, false},
        {"ann", 0, true},   {"Cid", -1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(data_->SetDriver(QString::fromUtf8(c.name), c.index), c.accepted) << c.name << ' ' << c.index;
    EXPECT_EQ(data_->LoadDrivers(), (QStringList{"ann", "Bob", "Cid"}));

    // What the file holds, read by a manager of its own.
    const std::string file = ReadHost("HDD/USR/Drivers.xml");
    EXPECT_NE(file.find("encoding=\"utf-8\""), std::string::npos) << file;
    EXPECT_NE(file.find("\n   <Driver name=\"Bob\""), std::string::npos) << file;
    EXPECT_EQ(CreateAddressBookDataManager()->LoadDrivers(), (QStringList{"ann", "Bob", "Cid"}));

    EXPECT_FALSE(data_->DeleteDriverAt(3));
    EXPECT_TRUE(data_->DeleteDriver(QStringLiteral("CID")));
    EXPECT_FALSE(data_->DeleteDriver(QStringLiteral("Cid")));
    EXPECT_TRUE(data_->DeleteDriverAt(0));
    EXPECT_EQ(CreateAddressBookDataManager()->LoadDrivers(), QStringList{"Bob"});
}

TEST_F(AddressBookStoreTest, RenamingADriverRenamesExactMatchesInTheLogbookAndRestoresTheList)
{
    ASSERT_TRUE(data_->SetDriver(QStringLiteral("Ann"), -1));
    data_->SetOpMode(3);
    const UdoID_t trip = Store(QStringLiteral("Trip 1"), AbTripLog,
                               {{AbAddressHome, 47.0, 8.0, "Ann"}, {AbAddressWork, 47.1, 8.1, "ann"}});
    const UdoID_t other = Store(QStringLiteral("Trip 2"), AbTripLog, {{AbAddressHome, 47.2, 8.2, "Bob"}});
    data_->SetOpMode(0);
    data_->GetSSProvider()->SetNameFilter(QStringLiteral("Joe"));

    // The store names drivers without regard to case, and its driver look-up goes through
    // address points that this store does not index: it answers with the logbook's entries
    // whose addresses name the driver in any case.
    std::vector<QString> queries;
    const UserDataObjects::UdoServices original = UserDataObjects::Services();
    UserDataObjects::UdoServices s = original;
    s.search = [this, &queries, trip](const QString& query, QVector<UdoID_t>& ids) {
        queries.push_back(query);
        if (query.contains(QStringLiteral("DRIVER_NAME"))) {
            ids = {trip};
            return true;
        }
        return M().Search(query, ids);
    };
    UserDataObjects::SetUdoServices(s);

    ASSERT_TRUE(data_->SetDriver(QStringLiteral("Anna"), 0));
    EXPECT_NE(std::find(queries.begin(), queries.end(), QStringLiteral("SEARCH(LOGBOOK),SORT_BY(NAME),DRIVER_NAME(\"Ann\")")),
              queries.end());
    EXPECT_EQ(data_->GetOpMode(), 0) << "the list kind comes back";
    EXPECT_EQ(CurrentQuery(), QStringLiteral("SEARCH(ADDRESSES),SORT_BY(NAME),NAME(\"Joe\")"));
    EXPECT_EQ(ab_->OpModeDepth(), 0u);
    EXPECT_EQ(Drivers(data_->GetObject(trip)), (std::vector<QString>{"Anna", "ann"}));
    EXPECT_EQ(Drivers(data_->GetObject(other)), (std::vector<QString>{"Bob"}));
    EXPECT_EQ(data_->LoadDrivers(), QStringList{"Anna"});

    // Saves after the rename go to the list the caller had.
    UserDataObjects::SetUdoServices(original);
    data_->GetSSProvider()->SetNameFilter({});
    Store(QStringLiteral("Later"), AbContact);
    EXPECT_EQ(NamesOf(kContacts), QStringList{QStringLiteral("Later")});
}

// ---- phone book ---------------------------------------------------------------------------------

TEST_F(AddressBookStoreTest, APhoneBookMergesIntoTheContacts)
{
    const UdoID_t ann = Store(QStringLiteral("Ann"), AbContact, {{AbAddressHome, 47.0, 8.0}}, [](IAbItem& item) {
        item.SetHomePhone(QStringLiteral("111"));
        item.SetMobilePhone(QStringLiteral("999"));
    });
    data_->GetSSProvider()->SetCategoryFilter(QStringLiteral("Nobody"));
    QSignalSpy changes(ab_, SIGNAL(ObjectChangeNotify(UserDataObjects::UdoID_t, UserDataObjects::UdoID_t)));

    EXPECT_FALSE(data_->ImportPhoneBook("<Phonebook><Contact><Name>X</Name></Contact></Phonebook>"));
    EXPECT_FALSE(data_->ImportPhoneBook("<PhoneBook><Contact>"));
    EXPECT_FALSE(data_->ImportPhoneBook(QByteArray()));
    EXPECT_EQ(NamesOf(kContacts), QStringList{QStringLiteral("Ann")});

    ASSERT_TRUE(data_->ImportPhoneBook("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PhoneBook>"
                                       "<Contact><Name>Ann</Name><WorkPhone>222</WorkPhone></Contact>"
                                       "<Group><Name>Bob</Name></Group>"
                                       "<Contact><Name>Bob</Name><MobilePhone>333</MobilePhone></Contact>"
                                       "<Contact><Name>Bob</Name></Contact>"
                                       "<Contact><HomePhone>444</HomePhone></Contact>"
                                       "</PhoneBook>"));
    EXPECT_EQ(changes.count(), 0) << "one batch update, no notices";
    EXPECT_EQ(data_->GetSSProvider()->GetCategoryFilter(), QStringLiteral("Nobody"));

    const IAbItemPtr merged = data_->GetObject(ann);
    EXPECT_EQ(merged->GetHomePhone(), QString());
    EXPECT_EQ(merged->GetWorkPhone(), QStringLiteral("222"));
    EXPECT_EQ(merged->GetMobilePhone(), QString());
    EXPECT_EQ(merged->GetAddressList()->Count(), 1) << "its address stays stored";
    QStringList names = NamesOf(kContacts);
    names.sort();
    EXPECT_EQ(names, (QStringList{"", "Ann", "Bob", "Bob"}));
    const IAbItemPtr bob = data_->FindItemByName(QStringLiteral("Bob"));
    ASSERT_TRUE(bob);
    EXPECT_EQ(bob->GetType(), AbContact);

    // A contact without a name finds the unnamed item now.
    ASSERT_TRUE(data_->ImportPhoneBook("<PhoneBook><Contact><WorkPhone>555</WorkPhone></Contact></PhoneBook>"));
    names = NamesOf(kContacts);
    EXPECT_EQ(names.size(), 4);
}

TEST_F(AddressBookStoreTest, ACallerIsNamedByMobileThenWorkThenHomePhoneWhateverFilterWasSet)
{
    Store(QStringLiteral("Ann"), AbContact, {}, [](IAbItem& i) { i.SetMobilePhone(QStringLiteral("079 123 45 67")); });
    Store(QStringLiteral("Bob"), AbContact, {}, [](IAbItem& i) { i.SetWorkPhone(QStringLiteral("031 555 01 01")); });
    Store(QStringLiteral("Cid"), AbContact, {}, [](IAbItem& i) { i.SetHomePhone(QStringLiteral("031 555 02 02")); });
    Store(QStringLiteral("Dan"), AbContact, {}, [](IAbItem& i) {
        i.SetHomePhone(QStringLiteral("031 888 04 04"));
        i.SetWorkPhone(QStringLiteral("044 777 03 03"));
    });
    Store(QStringLiteral("Eve"), AbContact, {}, [](IAbItem& i) { i.SetMobilePhone(QStringLiteral("044 777 03 03")); });
    // A name filter set first would outrank the phone filters in the query.
    data_->GetSSProvider()->SetNameFilter(QStringLiteral("Cid"));

    struct Case {
        const char* phone;
        const char* name;  // null: not found
    };
    const Case cases[] = {
        {"0791234567", "Ann"}, {"0315550101", "Bob"}, {"0315550202", "Cid"},
        {"0447770303", "Eve"},  // mobile before work
        {"0318880404", "Dan"}, {"0000000", nullptr},
    };
    for (const Case& c : cases) {
        QString name = QStringLiteral("unchanged");
        const bool found = data_->FindNameByPhone(QString::fromUtf8(c.phone), name);
        EXPECT_EQ(found, c.name != nullptr) << c.phone;
        EXPECT_EQ(name, c.name ? QString::fromUtf8(c.name) : QStringLiteral("unchanged")) << c.phone;
    }
    QString name;
    EXPECT_FALSE(data_->FindNameByPhone(QString(), name));
    EXPECT_EQ(CurrentQuery(), QStringLiteral("SEARCH(ADDRESSES),SORT_BY(NAME),NAME(\"Cid\")"))
        << "the caller's filter comes back";
}

}  // namespace
