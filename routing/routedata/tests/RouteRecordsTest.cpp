// Maneuver records and their table, the path view over a route path, and the result record.
#include "CRoutePath.h"
#include "cvnRCManeuverRecord.h"
#include "cvnRCPath.h"
#include "cvnRCResult.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class CountedEntry : public cvnRCManeuverEntry {
public:
    explicit CountedEntry(int& alive, int tag) : m_alive(alive), tag(tag) { ++m_alive; }
    ~CountedEntry() override { --m_alive; }
    cvnRCManeuverEntry* Clone() const override { return new CountedEntry(m_alive, tag); }

private:
    int& m_alive;

public:
    int tag;
};

std::u16string Text(const char16_t* t) { return t != nullptr ? std::u16string(t) : u"(null)"; }

TEST(ManeuverRecord, EmptyTextsAreNullAndClearKeepsTheTag)
{
    cvnRCManeuverRecord r;
    EXPECT_EQ(r.marker, 0xFFFF);
    EXPECT_EQ(r.GetSecondTextTag(), 255);
    const struct {
        const char16_t* given;
        const char16_t* stored;
    } cases[] = {{u"Turn left", u"Turn left"}, {u"", nullptr}, {nullptr, nullptr}};
    for (const auto& c : cases) {
        EXPECT_EQ(r.SetText(c.given), 0);
        EXPECT_EQ(Text(r.GetText()), Text(c.stored));
        EXPECT_EQ(r.SetSecondText(c.given, 7), 0);
        EXPECT_EQ(Text(r.GetSecondText()), Text(c.stored));
    }
    r.SetSecondText(u"A1", 3);
    r.type = 5;
    r.flagB = 9;
    EXPECT_EQ(r.Clear(), 0);
    EXPECT_EQ(r.type, 0);
    EXPECT_EQ(r.GetSecondText(), nullptr);
    EXPECT_EQ(r.flagB, 9) << "flagB and the tag stay";
    EXPECT_EQ(r.GetSecondTextTag(), 3);
}

TEST(ManeuverTable, GetManeuverCopiesDeeplyAndRefusesTheCount)
{
    int alive = 0;
    {
        cvnRCManeuverTable table;
        auto record = std::make_unique<cvnRCManeuverRecord>();
        record->type = 3;
        record->distance = 420;
        record->flagB = 1;
        record->SetText(u"Bahnhofstrasse");
        record->SetSecondText(u"A1", 4);
        auto* items = new cvnRCManeuverItems;
        items->entries.emplace_back(new CountedEntry(alive, 11));
        items->value = 2;
        record->SetItems(items);
        record->SetExtra(new CountedEntry(alive, 12));
        const cvnRCManeuverRecord* original = record.get();
        table.Append(std::move(record));
        table.Append(nullptr);
        ASSERT_EQ(table.GetCount(), 2u);

        cvnRCManeuverRecord out;
        out.type = 99;
        EXPECT_EQ(table.GetManeuver(out, 2), -1) << "the count is out of range";
        EXPECT_EQ(table.GetManeuver(out, 1), -1) << "an empty slot";
        EXPECT_EQ(out.type, 99) << "untouched";
        ASSERT_EQ(table.GetManeuver(out, 0), 0);
        EXPECT_EQ(out.GetType(), 3);
        EXPECT_EQ(out.GetDistance(), 420);
        EXPECT_EQ(out.flagB, 1);
        EXPECT_EQ(Text(out.GetText()), u"Bahnhofstrasse");
        EXPECT_NE(out.GetText(), original->GetText());
        EXPECT_EQ(out.GetSecondTextTag(), 4);
        ASSERT_NE(out.GetItems(), nullptr);
        EXPECT_NE(out.GetItems(), original->GetItems());
        ASSERT_EQ(out.GetItems()->entries.size(), 1u);
        EXPECT_EQ(static_cast<const CountedEntry*>(out.GetItems()->entries[0].get())->tag, 11);
        EXPECT_EQ(out.GetItems()->value, 2);
        ASSERT_NE(out.GetExtra(), nullptr);
        EXPECT_NE(out.GetExtra(), original->GetExtra());
        EXPECT_EQ(alive, 4) << "the copy owns entries of its own";
        cvnRCManeuverRecord plain;
        out.Assign(plain);
        EXPECT_EQ(out.GetItems(), nullptr) << "the old copies are freed";
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

CRoadSegment Segment(uint32_t record, uint16_t a, uint16_t b)
{
    CRoadSegment s;
    s.attributes = CRoadSegment::kFilled;
    s.featureId.recordNumber = record;
    s.endWordA = a;
    s.endWordB = b;
    s.endAx = static_cast<int32_t>(record * 2);
    return s;
}

TEST(RCPath, LengthsPairsAndEndpointsOverTheRoutePath)
{
    CRoutePath path;
    ASSERT_EQ(path.Allocate(5), 1);
    for (uint32_t i = 0; i < 5; ++i)
        *path.GetSegment(i) = Segment(100 + i, 1, 2);
    path.GetStart().candidate.x = 8.5;
    path.GetStart().candidate.y = 47.25;
    path.GetStart().requestedX = 8.0;
    path.GetStart().requestedY = 47.0;
    path.GetDestination().candidate.x = 9.0;
    path.GetDestination().candidate.y = 46.5;

    // Pages of two pairs: five segments over three pages.
    cvnRCPath view(&path, 1);
    EXPECT_EQ(view.IsUsable(), 0);
    view.SetState(cvnRCPath::kUsable);
    EXPECT_EQ(view.IsUsable(), 1);
    ASSERT_EQ(view.GetSegmentCount(), 5u);
    EXPECT_EQ(view.GetSegment(2), path.GetSegment(2)) << "the path's own store";
    EXPECT_EQ(view.GetSegment(5), nullptr);
    const int32_t remaining[] = {900, 700, 650, 300, 120};
    for (uint32_t i = 0; i < 5; ++i)
        ASSERT_EQ(view.SetPair(i, static_cast<int32_t>(i) * 3, remaining[i]), 0);
    EXPECT_EQ(view.SetPair(5, 0, 0), -1);
    const int32_t lengths[] = {200, 50, 350, 180, 120};
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_EQ(view.GetSegmentLength(i), lengths[i]) << i;
    EXPECT_EQ(view.GetSegmentLength(5), 0);

    int32_t info[cvnRCPath::kInfoWords] = {};
    ASSERT_EQ(view.GetSegmentInfo(info, 3), 0);
    EXPECT_EQ(info[0], 9);
    EXPECT_EQ(info[1], 300);
    EXPECT_EQ(info[2], 180);
    EXPECT_EQ(std::memcmp(&info[3], path.GetSegment(3), 32), 0);
    EXPECT_EQ(view.GetSegmentInfo(info, 5), -1);

    int found = 7;
    EXPECT_EQ(view.ContainsSegment(Segment(103, 2, 1), found), 0);
    EXPECT_EQ(found, 1) << "reversed counts";
    EXPECT_EQ(view.ContainsSegment(Segment(103, 2, 3), found), 0);
    EXPECT_EQ(found, 0);

    cvnMicroDegPoint p{0, 0};
    ASSERT_EQ(view.GetEndpointPoint(p, 1), 0);
    EXPECT_EQ(p.x, 8500000);
    EXPECT_EQ(p.y, -47250000) << "map points carry the latitude negated";
    ASSERT_EQ(view.GetEndpointSecondPoint(p, 1), 0);
    EXPECT_EQ(p.x, 8000000);
    ASSERT_EQ(view.GetEndpointPoint(p, 0), 0);
    EXPECT_EQ(p.y, -46500000);

    cvnRCPath none(nullptr);
    EXPECT_EQ(none.GetSegmentCount(), 0u);
    EXPECT_EQ(none.GetEndpointPoint(p, 1), -1);
}

TEST(RCResult, AssignCopiesTheWordsAndHoldersOfItsOwn)
{
    cvnRCResult a;
    EXPECT_EQ(a.status[1], -1);
    a.status[3] = 12;
    cvnRCResult::PathListsPtr lists;
    a.SetPathLists(&lists);
    cvnRCResult b;
    b.Assign(a);
    EXPECT_EQ(b.status[3], 12);
    ASSERT_NE(b.pathLists, nullptr);
    EXPECT_NE(b.pathLists, a.pathLists) << "never a shared holder";
    EXPECT_EQ(b.maneuverList, nullptr);
    b.Assign(b);
    EXPECT_EQ(b.status[3], 12);
}

}  // namespace
