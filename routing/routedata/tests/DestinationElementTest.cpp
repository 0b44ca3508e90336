// Destination elements and the list that owns them; the road segment's end points and the
// empty turn-information record beside them.
#include "CMapDbClient.h"
#include "CRoadSegment.h"
#include "GeoTypes.h"
#include "cvnDestinationElement.h"
#include "cvnRCManagerRecords.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

cvnDestinationElement* Element(const char16_t* name, int32_t value)
{
    auto* e = new cvnDestinationElement;
    e->SetName(name);
    e->value = value;
    e->flag = 1;
    e->location[2] = value * 10;
    e->texts[1] = u"street";
    return e;
}

TEST(DestinationElement, SameNameKeepsItsStorage)
{
    cvnDestinationElement e;
    EXPECT_EQ(e.GetType(), 1);
    EXPECT_EQ(e.secondWord, -1);
    EXPECT_EQ(e.kind, 2);
    ASSERT_EQ(e.SetName(u"Bern"), 0);
    const char16_t* stored = e.GetName();
    const char16_t again[] = u"Bern";
    ASSERT_EQ(e.SetName(again), 0);
    EXPECT_EQ(e.GetName(), stored) << "an equal text is kept";
    ASSERT_EQ(e.SetName(u"Berne"), 0);
    EXPECT_EQ(std::u16string(e.GetName()), u"Berne");
    ASSERT_EQ(e.SetName(nullptr), 0);
    EXPECT_EQ(e.GetName(), nullptr);
}

TEST(DestinationElementList, AssignClonesAndLeavesTheSourceAlone)
{
    cvnDestinationElementList source;
    ASSERT_TRUE(source.Insert(Element(u"B", 2), -1));
    ASSERT_TRUE(source.Insert(Element(u"A", 1), 0)) << "before the first";
    ASSERT_TRUE(source.Insert(Element(u"C", 3), 7)) << "past the count appends";
    cvnDestinationElementList copy;
    ASSERT_TRUE(copy.Insert(Element(u"old", 9), -1));
    copy.Assign(source);
    ASSERT_EQ(copy.GetCount(), 3u);
    ASSERT_EQ(source.GetCount(), 3u);
    const char16_t* names[] = {u"A", u"B", u"C"};
    for (uint32_t i = 0; i < 3; ++i) {
        auto* a = static_cast<cvnDestinationElement*>(source.GetAt(i));
        auto* b = static_cast<cvnDestinationElement*>(copy.GetAt(i));
        EXPECT_NE(a, b) << i;
        EXPECT_NE(a->GetName(), b->GetName()) << "a name of its own";
        EXPECT_EQ(std::u16string(b->GetName()), names[i]);
        EXPECT_EQ(b->value, a->value);
        EXPECT_EQ(b->location[2], a->location[2]);
        EXPECT_EQ(b->texts[1], u"street");
        EXPECT_EQ(b->flag, 1);
    }
    source.Clear();
    EXPECT_EQ(copy.GetCount(), 3u) << "the clones outlive the source";
    EXPECT_EQ(std::u16string(copy.GetAt(2)->GetName()), u"C");
    EXPECT_EQ(copy.GetAt(3), nullptr);
}

TEST(RouteCommand, CopyClonesTheElementListAndOptions)
{
    cvnRCRouteCommand command;
    command.elements = std::make_unique<cvnDestinationElementList>();
    command.elements->Insert(Element(u"Z", 5), -1);
    command.options = std::make_unique<cvnRouteOptions_t>();
    command.options->values[0] = 77;
    command.furtherWord = 4;
    cvnRCRouteCommand copy(command);
    ASSERT_TRUE(copy.elements && copy.options);
    EXPECT_NE(copy.elements->GetAt(0), command.elements->GetAt(0));
    EXPECT_EQ(std::u16string(copy.elements->GetAt(0)->GetName()), u"Z");
    EXPECT_EQ(copy.options->values[0], 77);
    EXPECT_EQ(copy.furtherWord, 4);
    cvnRCRouteCommand empty;
    copy = empty;
    EXPECT_FALSE(copy.elements) << "freed to match the source";
    EXPECT_FALSE(copy.options);
    EXPECT_EQ(copy.command, 1);
}

TEST(RoadSegment, EndPointsShiftArithmetically)
{
    struct Case {
        int32_t doubled, coordinate;
    } cases[] = {{-3, -2}, {3, 1}, {-4, -2}, {0, 0}, {INT32_MIN, INT32_MIN / 2}, {INT32_MAX, INT32_MAX / 2}};
    for (const Case& c : cases) {
        CRoadSegment s;
        s.endAx = c.doubled;
        s.endAy = c.doubled;
        s.endBx = c.doubled;
        s.endBy = c.doubled;
        GeoMapPoint start{7, 7};
        CRoadSegment::GetStartPoint(start, s);
        EXPECT_EQ(start.x, c.coordinate) << c.doubled;
        EXPECT_EQ(start.y, c.coordinate) << c.doubled;
        int32_t end[2] = {7, 7};
        CRoadSegment::GetEndPoint(end, s);
        EXPECT_EQ(end[0], c.coordinate);
        EXPECT_EQ(end[1], c.coordinate);
    }
}

TEST(RoadNameList, StartsWithNoSegments)
{
    CRoadNameList list;
    for (int32_t v : list.values)
        EXPECT_EQ(v, -1);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.names[9][0], '\0');
}

}  // namespace
