#include "cvnRCTraceSink.h"

#include "cvnRCWorkSet.h"

namespace cvnRCTrace {

namespace {

constexpr const char* kEdgeNames[8] = {"E_EDGE_", "NE_EDGE_", "N_EDGE_", "NW_EDGE_",
                                       "W_EDGE_", "SW_EDGE_", "S_EDGE_", "SE_EDGE_"};

uint32_t ParentOf(const cvnRCNode& node)
{
    return static_cast<uint32_t>(node.parentHigh) * 65536u + node.parent;
}

}  // namespace

void Message(cvnRCTraceSink* sink, const char* text)
{
    if (sink != nullptr) {
        sink->Text(text);
    }
}

void Angles(cvnRCTraceSink& sink, const CRoadSegment& segment)
{
    if ((segment.attributes & CRoadSegment::kNoHeadings) != 0) {
        sink.Text("Start angle = UNKNOWN").Text(", End angle = UNKNOWN\n\n");
        return;
    }
    sink.Text("Start angle = ")
        .Text(kEdgeNames[segment.HeadingCodeA()])
        .Text(", End angle = ")
        .Text(kEdgeNames[segment.HeadingCodeB()])
        .Text("\n\n");
}

void DumpWorkSet(cvnRCTraceSink* sink, const cvnRCWorkSet& set, uint32_t phase, uint32_t level, uint32_t side)
{
    if (sink == nullptr) {
        return;
    }
    sink->BeginPhase(phase, level, side);
    for (uint32_t i = 0; i < set.Size(); ++i) {
        const cvnRCNode& n = *set.Node(i);
        sink->Text("(").Signed(n.X()).Text(", ").Signed(n.Y()).Text(" ).");
        sink->Text(" Index = ").Short(static_cast<uint16_t>(i)).Text(" Parent = ").Unsigned(ParentOf(n));
        sink->Text(" Restr = ").Unsigned(n.restrictions).Text(" Distance = ").Unsigned(n.distance).Text("\n");
    }
    sink->EndPhase();
}

void NodeExtracted(cvnRCTraceSink* sink, uint32_t forward, const cvnRCNode& node, int32_t index)
{
    if (sink == nullptr) {
        return;
    }
    sink->NodeExtracted(forward, node);
    sink->Text("Node ( ").Signed(node.X()).Text(", ").Signed(node.Y()).Text(") extracted !!!").Text("\n");
    sink->Text("Index = ").Index(index).Text(", Parent = ").Unsigned(ParentOf(node));
    sink->Text(", Restrictions =  ").Unsigned(node.restrictions).Text("\n");
    sink->Text("Distance = ").Unsigned(node.distance).Text("\n");
    Angles(*sink, node.segment);
}

void Successor(cvnRCTraceSink* sink, const CRoadSegment& nodeSegment, uint32_t restrictionMask)
{
    if (sink == nullptr) {
        return;
    }
    sink->Text("Successor : (")
        .Signed(CRoadSegment::Coordinate(nodeSegment.endBx))
        .Text(", ")
        .Signed(CRoadSegment::Coordinate(nodeSegment.endBy))
        .Text("). Restrictions = ")
        .Unsigned(restrictionMask)
        .Text("\n");
}

void Admission(cvnRCTraceSink* sink, uint32_t distance, uint32_t penalty)
{
    if (sink == nullptr) {
        return;
    }
    sink->Text("Successor.Distance = ").Unsigned(distance).Text("\n");
    sink->Text("Manoeuver Penalty = ").Unsigned(penalty).Text("\n");
}

void LiftCandidate(cvnRCTraceSink* sink, uint16_t n, const cvnRCNode& node)
{
    if (sink == nullptr) {
        return;
    }
    sink->Text("_________________________________________________________\n");
    sink->Text("Process ").Short(n).Text("th candidat\n");
    sink->Text("Node: ( ").Signed(node.X()).Text(", ").Signed(node.Y()).Text(") ");
    sink->Text("Restrictions = ").Unsigned(node.restrictions).Text("\n");
    sink->Text("Distance = ").Unsigned(node.distance).Text("\n");
    sink->Text("\nContext:\n");
    sink->Text("map_id = ").Short(static_cast<uint16_t>(node.segment.LayerId())).Text("\n");
    sink->Text("lay_no = ").Short(static_cast<uint16_t>(node.segment.Level())).Text("\n");
    sink->Text("cell_number = ").Unsigned(node.segment.featureId.recordNumber).Text("\n");
    sink->Text("number_in_cell = ").Short(node.segment.featureId.elementIndex).Text("\n");
    sink->Text("vrt_index = ").Short(static_cast<uint16_t>(node.segment.PointIndexB())).Text("\n\n");
}

void LiftedNode(cvnRCTraceSink* sink, const cvnRCNode& node)
{
    if (sink == nullptr) {
        return;
    }
    sink->Text("(").Signed(node.X()).Text(", ").Signed(node.Y()).Text("). Restrictions = ").Unsigned(node.restrictions);
    sink->Text("\n").Text("Distance = ").Unsigned(node.distance).Text("\n");
}

void MappedCount(cvnRCTraceSink* sink, uint16_t count)
{
    if (sink != nullptr) {
        sink->Text("Mapped nodes qty =").Short(count).Text("\n\n");
    }
}

void MappedNode(cvnRCTraceSink* sink, uint16_t i)
{
    if (sink != nullptr) {
        sink->Short(i).Text("th node:\n");
    }
}

void MappedNodeExcluded(cvnRCTraceSink* sink)
{
    Message(sink, "Node is skipped because of segment exclusion\n");
}

void AddedToNextSet(cvnRCTraceSink* sink, bool mapped, bool inserted, uint32_t index)
{
    if (sink == nullptr) {
        return;
    }
    if (inserted) {
        sink->Text(mapped ? "Mapped node is added to next WS. Index = " : "Node is added to next WS. Index = ")
            .Unsigned(index)
            .Text("\n");
    }
    sink->Text("\n");
}

void FoundInNextSet(cvnRCTraceSink* sink, bool mapped, int32_t index)
{
    if (sink == nullptr) {
        return;
    }
    sink->Text(mapped ? "Mapped node is found in next WS. Index = " : "Node is found in next WS. Index = ")
        .Index(index)
        .Text("\n")
        .Text("\n");
}

void Connection(cvnRCTraceSink* sink, int32_t x, int32_t y, uint32_t minPathLength)
{
    if (sink == nullptr) {
        return;
    }
    sink->Text("Connection!! (").Signed(x).Text(", ").Signed(y).Text(")").Text("\n");
    sink->Text("MinPathLength = ").Unsigned(minPathLength).Text("\n\n");
}

void ConnectionTooCostly(cvnRCTraceSink* sink, int32_t x, int32_t y, uint32_t cost, uint32_t minPathLength)
{
    if (sink == nullptr) {
        return;
    }
    sink->Text("Connection skipped because of big cost!! (").Signed(x).Text(", ").Signed(y).Text(")").Text("\n");
    sink->Text("Cost of this connection = ").Unsigned(cost).Text("\n");
    sink->Text("MinPathLength = ").Unsigned(minPathLength).Text("\n\n");
}

}  // namespace cvnRCTrace
