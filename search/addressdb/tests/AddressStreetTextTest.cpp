#include "AddressStreetText.h"

#include "CDbCollation.h"
#include "CDbCollationCodePage.h"
#include "EngResultCodes.h"
#include "bvCDbStringComparator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Parts filled with one byte and no terminator: what the split must overwrite or the join must
// not read past.
void Fill(CStreetNameParts& parts, char c)
{
    for (char* part : {parts.prefix, parts.suffix, parts.type, parts.base}) {
        std::memset(part, c, kDbNameBuffer);
    }
}

struct SplitCase {
    const char* label;
    std::string name;
    const char* base;
    const char* type;
    const char* prefix;
    const char* suffix;
    const char* display;
};

TEST(AddressStreetTextTest, StoredNamesSplitIntoTheirParts)
{
    const SplitCase cases[] = {
        {"plain", "ELM", "ELM", "", "", "", "ELM"},
        {"type and prefix", "MAIN\x09ST\x10N", "MAIN", "ST", "N", "", "MAIN"},
        {"all three", "OAK\x09" "AVE\x10S\x11SW", "OAK", "AVE", "S", "SW", "OAK"},
        {"lead text", "SMITH\x03MC", "MCSMITH", "", "", "", "SMITH MC"},
        {"lead and type", "SMITH\x03MC\x09ST", "MCSMITH", "ST", "", "", "SMITH MC"},
        {"later mark wins", "ELM\x09ST\x09" "AVE", "ELM", "AVE", "", "", "ELM"},
        {"other control ends a part", "ELM\x01junk\x09ST\x02more", "ELM", "ST", "", "", "ELM"},
        {"led by 0x0E", "\x0E" "ELM\x09ST", "", "", "", "", ""},
        {"led by 0xA0", "\xA0" "ELM\x09ST", "", "", "", "", ""},
        {"empty", "", "", "", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.label);
        CStreetNameParts parts;
        Fill(parts, 'x');
        char display[kDbNameBuffer];
        std::memset(display, 'x', sizeof display);
        const std::string before = c.name;
        SplitNameMarkup(c.name.c_str(), &parts, display);
        EXPECT_STREQ(parts.base, c.base);
        EXPECT_STREQ(parts.type, c.type);
        EXPECT_STREQ(parts.prefix, c.prefix);
        EXPECT_STREQ(parts.suffix, c.suffix);
        EXPECT_STREQ(display, c.display);
        EXPECT_EQ(c.name, before);
    }
    CStreetNameParts parts;
    SplitNameMarkup(nullptr, &parts, nullptr);
    EXPECT_STREQ(parts.base, "");
}

TEST(AddressStreetTextTest, CompositeNamesJoinBackByteForByte)
{
    for (const char* name : {"MAIN\x09ST\x10N", "OAK\x09" "AVE\x10S\x11SW", "ELM", "ELM\x11" "E", "\x10N"}) {
        SCOPED_TRACE(name);
        CStreetNameParts parts;
        SplitNameMarkup(name, &parts, nullptr);
        char joined[kDbNameBuffer];
        JoinNameParts(parts, joined);
        EXPECT_STREQ(joined, name);
    }
    // The lead text goes into the base and is never written back behind 0x03.
    CStreetNameParts parts;
    SplitNameMarkup("SMITH\x03MC\x09ST", &parts, nullptr);
    char joined[kDbNameBuffer];
    JoinNameParts(parts, joined);
    EXPECT_STREQ(joined, "MCSMITH\x09ST");
}

TEST(AddressStreetTextTest, LongTextsAreCutAndTerminatedWithinTheirRoom)
{
    const std::string longPart(150, 'A');
    CStreetNameParts parts;
    char display[kDbNameBuffer];
    // Lead and base together exceed the room: the base part is cut at 100.
    const std::string name = std::string(90, 'B') + "\x03" + std::string(30, 'L') + "\x09" + longPart;
    SplitNameMarkup(name.c_str(), &parts, display);
    EXPECT_EQ(std::string(parts.base), std::string(30, 'L') + std::string(70, 'B'));
    EXPECT_EQ(std::string(display), std::string(90, 'B') + " " + std::string(9, 'L'));
    EXPECT_EQ(std::string(parts.type), std::string(100, 'A'));

    // Joining stops at 100 characters; parts without a terminator are read only to their room.
    Fill(parts, 'C');
    char joined[kDbNameBuffer];
    std::memset(joined, 'x', sizeof joined);
    JoinNameParts(parts, joined);
    EXPECT_EQ(std::string(joined), std::string(100, 'C'));
    std::strcpy(parts.base, std::string(95, 'D').c_str());
    std::strcpy(parts.type, "STREET");
    parts.prefix[0] = parts.suffix[0] = '\0';
    JoinNameParts(parts, joined);
    EXPECT_EQ(std::string(joined), std::string(95, 'D') + "\x09STRE");
}

TEST(AddressStreetTextTest, MetroAreaSettlementsAndTheirNearMisses)
{
    CDbCollationCodePage codePage(kCollationCompositeKey);
    const bvCDbStringComparator comparator(&codePage);
    struct Case {
        const char* name;
        bool metro;
    };
    const Case cases[] = {
        {"CHICAGOLAND", true},
        {"Chicagoland", true},
        {"chicagoland", true},
        {"RIVER METRO AREA", true},
        {"r metro area", true},
        {"Dallas-Fort Worth Metroplex", true},
        {"DETROIT METRO", true},
        {"NEW YORK CITY METRO", true},
        {"SAN FRANCISCO BAY AREA", true},
        {"TWIN CITIES", true},
        {"COMMUNAUTE METROPOLITAINE DE QUEBEC", true},
        {"COMMUNAUTE METROPOLITAINE MONTREAL", true},
        {" METRO AREA", false},
        {"DETROIT", false},
        {"CHICAGO", false},
        {"CHICAGOLANDS", false},
        {"RIVER METRO AREAS", false},
        {"RIVERMETRO AREA", false},
        {"TWIN CITIES METRO", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsMetroAreaName(c.name, comparator), c.metro);
    }
    EXPECT_FALSE(IsMetroAreaName(nullptr, comparator));
}

TEST(AddressStreetTextTest, SegmentAddressesShowNoMetroAreaSettlements)
{
    CDbCollationCodePage codePage(kCollationCompositeKey);
    const bvCDbStringComparator comparator(&codePage);
    CSegmentAddress address;
    std::strcpy(address.sides[0].settlement, "Chicagoland");
    std::strcpy(address.sides[1].settlement, "DETROIT");
    BlankMetroAreaSettlements(address, comparator);
    EXPECT_STREQ(address.sides[0].settlement, "");
    EXPECT_STREQ(address.sides[1].settlement, "DETROIT");
    std::strcpy(address.sides[0].settlement, " METRO AREA");
    std::strcpy(address.sides[1].settlement, "OAK METRO AREA");
    BlankMetroAreaSettlements(address, comparator);
    EXPECT_STREQ(address.sides[0].settlement, " METRO AREA");
    EXPECT_STREQ(address.sides[1].settlement, "");
}

TEST(AddressStreetTextTest, CodeTextsAreCutToLeaveTheirTerminator)
{
    for (size_t length : {0u, 1u, 398u, 399u, 400u, 1000u}) {
        SCOPED_TRACE(length);
        const std::string text(length, 'T');
        char out[kCodeTextRoom + 1];
        std::memset(out, 'x', sizeof out);
        CopyCodeText(text.c_str(), out);
        const size_t kept = length < kCodeTextRoom - 1 ? length : kCodeTextRoom - 1;
        EXPECT_EQ(std::string(out), std::string(kept, 'T'));
        EXPECT_EQ(out[kCodeTextRoom], 'x') << "nothing written past the output";
    }
    char out[kCodeTextRoom];
    CopyCodeText(nullptr, out);
    EXPECT_STREQ(out, "");
}

TEST(AddressStreetTextTest, FeatureReferencesAreCutToTheCallersRoom)
{
    std::vector<CDbRowItem> references(300);
    for (size_t i = 0; i < references.size(); ++i) {
        references[i] = CDbRowItem{7, 2, static_cast<int32_t>(1000 + i), static_cast<uint16_t>(i)};
    }
    struct Case {
        size_t held;
        uint32_t room;
        uint32_t code;
        uint32_t delivered;
    };
    const Case cases[] = {{300, 255, kEngOutputCut, 255}, {255, 255, kEngDone, 255}, {3, 255, kEngDone, 3},
                          {0, 255, kEngDone, 0},          {3, 0, kEngOutputCut, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        const std::vector<CDbRowItem> held(references.begin(), references.begin() + c.held);
        std::vector<CDbRowItem> out(c.room + 1, CDbRowItem{0, 0, -5, 0});
        uint32_t count = 99;
        EXPECT_EQ(DeliverFeatureRefs(held, out.data(), c.room, &count), c.code);
        EXPECT_EQ(count, c.delivered);
        if (c.delivered > 0) {
            EXPECT_EQ(out[c.delivered - 1].value, static_cast<int32_t>(1000 + c.delivered - 1));
        }
        EXPECT_EQ(out[c.room].value, -5) << "nothing past the room";
    }
}

// A map's name-part set: prefixes N and NORTH, suffix SW, types ST and AVE.
class TypedStreetTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            SetNameList(set_, kCollationNoCase, "2 N NORTH", nullptr, CNamePartSet::kPrefixes, nullptr, nullptr));
        ASSERT_TRUE(SetNameList(set_, kCollationNoCase, "1 SW", nullptr, CNamePartSet::kSuffixes, nullptr, nullptr));
        ASSERT_TRUE(SetNameList(set_, kCollationNoCase, "2 ST AVE", nullptr, CNamePartSet::kTypes, nullptr, nullptr));
    }
    void TearDown() override { delete set_; }

    static CStreetNameParts Parts(const char* base, const char* type = "", const char* prefix = "",
                                  const char* suffix = "")
    {
        CStreetNameParts parts;
        std::strcpy(parts.base, base);
        std::strcpy(parts.type, type);
        std::strcpy(parts.prefix, prefix);
        std::strcpy(parts.suffix, suffix);
        return parts;
    }

    CNamePartSet* set_ = nullptr;
    CDbCollation collation_{kCollationNoCase};
};

TEST_F(TypedStreetTextTest, TypedTextsSplitThroughTheMapsNameParts)
{
    CStreetNameParts parts;
    EXPECT_EQ(SplitTypedStreetName(set_, collation_, "NORTH MAIN ST SW", &parts), 1);
    EXPECT_STREQ(parts.base, "MAIN");
    EXPECT_STREQ(parts.type, "ST");
    EXPECT_STREQ(parts.prefix, "NORTH");
    EXPECT_STREQ(parts.suffix, "SW");
    EXPECT_EQ(SplitTypedStreetName(set_, collation_, "", &parts), 1);
    EXPECT_STREQ(parts.base, "");
    EXPECT_EQ(SplitTypedStreetName(set_, collation_, nullptr, &parts), 1);
    // Without a set the whole text is the base, cut to its room.
    EXPECT_EQ(SplitTypedStreetName(nullptr, collation_, "N MAIN ST", &parts), 0);
    EXPECT_STREQ(parts.base, "N MAIN ST");
    EXPECT_STREQ(parts.type, "");
    const std::string longText(140, 'Q');
    EXPECT_EQ(SplitTypedStreetName(nullptr, collation_, longText.c_str(), &parts), 0);
    EXPECT_EQ(std::string(parts.base), std::string(100, 'Q'));
}

TEST_F(TypedStreetTextTest, StoredNamesAreMatchedAgainstTheSearchedParts)
{
    constexpr uint32_t kAllExact = kStreetExactBase | kStreetExactType | kStreetExactPrefix | kStreetExactSuffix;
    struct Case {
        const char* label;
        const char* stored;
        CStreetNameParts searched;
        bool partsGiven;
        uint32_t flags;
        bool match;
        int exact;
    };
    const Case cases[] = {
        // A split typed text: the display name must equal the base, given parts their stored ones.
        {"typed, same", "MAIN\x09ST\x10N", Parts("main", "st"), false, 0, true, 1},
        {"typed, only the base", "MAIN\x09ST\x10N", Parts("MAIN"), false, 0, true, 1},
        {"typed, other type", "MAIN\x09" "AVE", Parts("MAIN", "ST"), false, 0, false, 0},
        {"typed, base is a prefix only", "MAINLINE", Parts("MAIN"), false, 0, false, 0},
        {"typed, lead text in the display", "SMITH\x03MC", Parts("SMITH MC"), false, 0, true, 1},
        // Given parts: unflagged ones begin the stored part.
        {"given, beginnings", "MAINLINE\x09STREET", Parts("MAIN", "ST"), true, 0, true, 0},
        {"given, equal base", "MAIN\x09ST", Parts("MAIN"), true, 0, true, 1},
        {"given, no beginning", "ELM\x09ST", Parts("MAIN"), true, 0, false, 0},
        // Flagged ones must be equal, and empty ones must be empty in the record.
        {"exact base", "MAINLINE", Parts("MAIN"), true, kStreetExactBase, false, 0},
        {"exact, all equal", "MAIN\x09ST\x10N", Parts("MAIN", "ST", "N"), true, kAllExact, true, 1},
        {"exact, extra suffix", "MAIN\x09ST\x11SW", Parts("MAIN", "ST"), true, kAllExact, false, 0},
        {"exact type only, base begins", "MAINLINE\x09ST", Parts("MAIN", "ST"), true, kStreetExactType, true, 0},
        {"exact empty type", "MAIN\x09ST", Parts("MAIN"), true, kStreetExactType, false, 0},
        {"unreadable lead byte", "\x0EMAIN", Parts("MAIN"), true, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        int exact = -1;
        EXPECT_EQ(MatchStreetNameParts(c.stored, c.searched, c.partsGiven, c.flags, collation_, &exact), c.match);
        if (c.match) {
            EXPECT_EQ(exact, c.exact);
        }
    }
}

}  // namespace
