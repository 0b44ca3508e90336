// The address-book lists through the query executor, filled by the address book itself.
#include "UgdsAbTesting.h"
#include "UgdsQueryExec.h"
#include "cvnHost.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace UgdsTesting;

struct Entry {
    std::string name;
    uint32_t subType;
    std::string inner;
    std::string attributes = "";
};

class AbQueryTest : public AddressBookStoreTest {
protected:
    void Fill(const std::vector<Entry>& entries)
    {
        for (const Entry& e : entries) {
            const uint32_t id =
                Add("<AbItem" + e.attributes + "><name>" + e.name + "</name>" + e.inner + "</AbItem>", e.subType);
            ASSERT_NE(id, 0u) << e.name;
            names_[id] = e.name;
        }
    }
    std::vector<std::string> List(const std::u16string& query)
    {
        UgdsQueryResult* result = api_.Query(query.c_str());
        if (result == nullptr)
            return {"failed"};
        std::vector<std::string> out;
        for (int32_t i = 0; i < result->count; ++i)
            out.push_back(names_.count(result->ids[i]) ? names_[result->ids[i]] : "?");
        api_.FreeQueryResult();
        return out;
    }
    std::map<uint32_t, std::string> names_;
};

std::string Address(double lat, double lon, const std::string& inner = "")
{
    return "<AbAddress><pos lat=\"" + std::to_string(lat) + "\" lon=\"" + std::to_string(lon) + "\"/>" + inner +
           "</AbAddress>";
}

std::string Time(const std::string& hhmmss) { return "<time>2009-05-10T" + hhmmss + "Z</time>"; }

TEST_F(AbQueryTest, TheFourListsEndToEnd)
{
    // A previous-destination limit below the drivers' records must not hide a driver.
    params_.limit17 = 3;
    ASSERT_TRUE(Open());
    Fill({
        {"Zuhause", 0, Time("10:00:00") + Address(48.0, 8.0), " type=\"Home\""},
        {"Anna", 0,
         Time("12:00:00") + "<category>Friends</category><HomePhone>+49 (089) 123-4567</HomePhone>" +
             Address(50.0, 10.0) + Address(47.0, 8.0),
         " type=\"Mdl\""},
        {"bert", 0,
         Time("11:00:00") + "<category>Friends</category><WorkPhone>765-4321</WorkPhone>"
                            "<MobilePhone>0171 5551234</MobilePhone>" +
             Address(47.1, 8.0)},
        {"Carl", 1, Time("13:00:00") + "<category>Friends</category>" + Address(47.05, 8.0)},
        {"Dora", 1, Time("09:00:00") + Address(46.0, 8.0)},
        {"Morning", 2, Time("07:00:00")},
        {"Trip 1", 3, Time("08:00:00") + Address(47.0, 8.0, "<DriverName>Max</DriverName>")},
        {"Trip 2", 3, Time("09:00:00") + Address(47.1, 8.0, "<DriverName>Eva</DriverName>")},
        {"Trip 3", 3,
         Time("10:00:00") + Address(47.2, 8.0, "<DriverName>max</DriverName>") +
             Address(47.3, 8.0, "<DriverName>Max</DriverName>")},
        {"Trip 4", 3, Time("11:00:00") + Address(47.4, 8.0, "<DriverName>Ole</DriverName>")},
        {"Trip 5", 3, Time("12:00:00") + Address(47.5, 8.0, "<DriverName>Pia</DriverName>")},
    });
    EXPECT_EQ(api_.AB_FindNameRecord(u"MAX"), 0) << "one record for Max";
    const std::vector<std::pair<std::u16string, std::vector<std::string>>> cases = {
        {u"SEARCH(ADDRESSES),SORT_BY(NAME)", {"Anna", "bert", "Zuhause"}},
        {u"SEARCH(ADDRESSES),SORT_BY(DATE)", {"Anna", "bert", "Zuhause"}},
        {u"SEARCH(ADDRESSES),SORT_BY(DATE),HOME_FIRST", {"Zuhause", "Anna", "bert"}},
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),NAME(\"[@ab]\")", {"Anna", "bert"}},
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),CATEGORY(\"friends\")", {"Anna", "bert"}},
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),MDLS_ONLY", {"Anna"}},
        // Mdl entries keep no phone keys.
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),PHONE(\"H:1234567\")", {}},
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),PHONE(\"W:7654321\")", {"bert"}},
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),PHONE(\"M:5551234\")", {"bert"}},
        {u"SEARCH(ADDRESSES),SORT_BY(NAME),PHONE(\"H:7654321\")", {}},
        // Each entry once, at its nearest address.
        {u"SEARCH(ADDRESSES),SORT_BY(NEAREST(47.0,8.0))", {"Anna", "bert", "Zuhause"}},
        {u"SEARCH(PREV_DESTS),SORT_BY(DATE)", {"Carl", "Dora"}},
        {u"SEARCH(PREV_DESTS),SORT_BY(NEAREST(47.0,8.0))", {"Carl", "Dora"}},
        {u"SEARCH(PREV_DESTS),SORT_BY(NAME),CATEGORY(\"Friends\")", {"Carl"}},
        {u"SEARCH(DAILY_TRIPS),SORT_BY(NAME)", {"Morning"}},
        {u"SEARCH(LOGBOOK),SORT_BY(DATE)", {"Trip 5", "Trip 4", "Trip 3", "Trip 2", "Trip 1"}},
        {u"SEARCH(LOGBOOK),SORT_BY(DATE),DRIVER_NAME(\"Pia\")", {"Trip 5"}},
        {u"SEARCH(LOGBOOK),SORT_BY(DATE),DRIVER_NAME(\"Max\")", {"Trip 3", "Trip 1"}},
        {u"SEARCH(LOGBOOK),SORT_BY(DATE),DRIVER_NAME(\"eva\")", {"Trip 2"}},
        {u"SEARCH(LOGBOOK),SORT_BY(DATE),DRIVER_NAME(\"Max\")&TIME_BEGIN(2009-05-10T09:30:00Z)", {"Trip 3"}},
    };
    for (const auto& [query, expected] : cases)
        EXPECT_EQ(List(query), expected) << cvnHost::ToUtf8(query);

    // The same lists from the files alone.
    ASSERT_TRUE(Rebuild());
    EXPECT_EQ(List(u"SEARCH(LOGBOOK),SORT_BY(DATE),DRIVER_NAME(\"Max\")").size(), 2u);
    EXPECT_EQ(List(u"SEARCH(ADDRESSES),SORT_BY(NAME),PHONE(\"W:7654321\")").size(), 1u);
    EXPECT_EQ(List(u"SEARCH(PREV_DESTS),SORT_BY(NEAREST(47.0,8.0))").size(), 2u);
}

}  // namespace
