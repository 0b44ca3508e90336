// The search trace's fixed lines, as a sink sees them.
#include "TraceRecorder.h"
#include "cvnRCTraceSink.h"
#include "cvnRCWorkSet.h"

#include <gtest/gtest.h>

namespace {

cvnRCNode At(int32_t x, int32_t y, uint32_t restrictions, uint32_t distance)
{
    cvnRCNode n;
    n.segment.attributes = CRoadSegment::kFilled | 1u << 12 | 6u << 15;
    n.segment.endBx = x * 2;
    n.segment.endBy = y * 2;
    n.segment.featureId.layerWord = static_cast<uint16_t>(3u | 2u << 7);
    n.segment.featureId.recordNumber = 77;
    n.segment.featureId.elementIndex = 5;
    n.segment.endWordB = 12;
    n.restrictions = restrictions;
    n.distance = distance;
    return n;
}

TEST(Trace, WorkSetDumps)
{
    TraceRecorder sink;
    cvnRCWorkSet set({}, {});
    cvnRCTrace::DumpWorkSet(&sink, set, cvnRCTraceSink::kDumpBeforeBidirectional, 2, 1);
    EXPECT_EQ(sink.text, "<begin 1 2 1><end>");   // empty: nothing between

    sink.text.clear();
    cvnRCNode a = At(10, -20, 3, 400);
    a.SetParent(0x10002);
    ASSERT_TRUE(set.Insert(a));
    ASSERT_TRUE(set.Insert(At(30, 40, 0, 9)));
    cvnRCTrace::DumpWorkSet(&sink, set, cvnRCTraceSink::kDumpBeforeUnidirectional, 0, 0);
    EXPECT_EQ(sink.text,
              "<begin 4 0 0>"
              "(10, -20 ). Index = 0 Parent = 65538 Restr = 3 Distance = 400\n"
              "(30, 40 ). Index = 1 Parent = 16777215 Restr = 0 Distance = 9\n"
              "<end>");
    cvnRCTrace::DumpWorkSet(nullptr, set, 1, 0, 0);   // no sink: nothing, no crash
}

TEST(Trace, ExtractionSuccessorsAndLifting)
{
    TraceRecorder sink;
    cvnRCNode n = At(10, 20, 5, 300);
    n.SetParent(4);
    cvnRCTrace::NodeExtracted(&sink, 1, n, 7);
    cvnRCTrace::Successor(&sink, At(11, 21, 0, 0).segment, 0x10);
    cvnRCTrace::Admission(&sink, 350, 12);
    n.segment.attributes |= CRoadSegment::kNoHeadings;
    cvnRCTrace::Angles(sink, n.segment);
    EXPECT_EQ(sink.text,
              "<node 1>Node ( 10, 20) extracted !!!\n"
              "Index = 7, Parent = 4, Restrictions =  5\n"
              "Distance = 300\n"
              "Start angle = NE_EDGE_, End angle = S_EDGE_\n\n"
              "Successor : (11, 21). Restrictions = 16\n"
              "Successor.Distance = 350\n"
              "Manoeuver Penalty = 12\n"
              "Start angle = UNKNOWN, End angle = UNKNOWN\n\n");

    sink.text.clear();
    cvnRCTrace::LiftCandidate(&sink, 0, At(1, 2, 3, 4));
    cvnRCTrace::LiftedNode(&sink, At(1, 2, 3, 4));
    EXPECT_EQ(sink.text,
              "_________________________________________________________\n"
              "Process 0th candidat\n"
              "Node: ( 1, 2) Restrictions = 3\n"
              "Distance = 4\n"
              "\nContext:\n"
              "map_id = 3\n"
              "lay_no = 2\n"
              "cell_number = 77\n"
              "number_in_cell = 5\n"
              "vrt_index = 12\n\n"
              "(1, 2). Restrictions = 3\n"
              "Distance = 4\n");

    sink.text.clear();
    cvnRCTrace::MappedCount(&sink, 2);
    cvnRCTrace::MappedNode(&sink, 0);
    cvnRCTrace::MappedNodeExcluded(&sink);
    cvnRCTrace::MappedNode(&sink, 1);
    cvnRCTrace::AddedToNextSet(&sink, true, true, 8);
    cvnRCTrace::FoundInNextSet(&sink, false, 3);
    cvnRCTrace::AddedToNextSet(&sink, false, false, 0);
    EXPECT_EQ(sink.text,
              "Mapped nodes qty =2\n\n0th node:\nNode is skipped because of segment exclusion\n"
              "1th node:\nMapped node is added to next WS. Index = 8\n\n"
              "Node is found in next WS. Index = 3\n\n"
              "\n");

    sink.text.clear();
    cvnRCTrace::Connection(&sink, 5, 6, 700);
    cvnRCTrace::ConnectionTooCostly(&sink, 5, 6, 900, 700);
    EXPECT_EQ(sink.text,
              "Connection!! (5, 6)\nMinPathLength = 700\n\n"
              "Connection skipped because of big cost!! (5, 6)\nCost of this connection = 900\n"
              "MinPathLength = 700\n\n");
}

}  // namespace
