#include "CFixtureSegmentGeometry.h"
#include "CMapContext.h"
#include "CMapDbClient.h"
#include "CMapSessions.h"
#include "MapDatabaseServices.h"
#include "CRoutingLayers.h"
#include "EnginePoolTest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

class CPlainPart final : public CMapSetPart {
public:
    explicit CPlainPart(int& live) : m_live(live) { ++m_live; }
    ~CPlainPart() override { --m_live; }

private:
    int& m_live;
};

// Makes the road network over the fixture geometry and plain parts for the rest.
class CSessionParts final : public IMapSetParts {
public:
    explicit CSessionParts(CFixtureSegmentGeometry& geometry) : m_geometry(geometry) {}
    CMapSetPart* Create(CMapSet&, MapSetPart kind, void*) override
    {
        if (kind == MapSetPart::kRoadNetwork) {
            ++networks;
            return new CRoadNetworkPart(m_geometry);
        }
        if (kind == MapSetPart::kConnectionSession)
            return nullptr;
        return new CPlainPart(live);
    }
    int FillLayerList(CMapSet&, MapSetPart, CLayerIdList&) override { return 0; }
    uint32_t RoutingLayerMappings() const override { return 0; }
    bool IsLoaded(const CMapSetPart&) const override { return true; }
    CDbRecordReader* GetLayerReader(CMapSet&, uint32_t) override { return nullptr; }

    int live = 0;
    int networks = 0;

private:
    CFixtureSegmentGeometry& m_geometry;
};

// A view session that records what happens to it.
class CViewDouble final : public CMapSessionBase {
public:
    CViewDouble(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    ~CViewDouble() override
    {
        m_journal.push_back("delete " + m_name);
        CMapSessionBase* before = this;
        while (before->next != this)
            before = before->next;
        before->next = next;
    }
    void Release() override { m_journal.push_back("release " + m_name); }
    const std::string& Name() const { return m_name; }

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};

class MapSessionsTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        CFixtureSegmentGeometry::MakeGrid(fixture, 4, 4, 100);
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        CRoutingConfig::SetCurrent(&config);
        CRoutingSummary::Refresh();
        CMapListNode::Init(node, NewContext(), nullptr, true);
        CMapSetSessions::SetPartsFactory(&parts);
    }
    void TearDown() override
    {
        delete node;
        node = nullptr;
        EXPECT_EQ(parts.live, 0);
        CMapSetSessions::SetPartsFactory(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
        EnginePoolTest::TearDown();
    }
    // A context over the fixture's layer data, which it does not free.
    CMapContext* NewContext()
    {
        auto* context = new CMapContext;
        context->session = 0;
        context->layerData = &layerData;
        context->coordSystem = new CCoordSystem(0.5, &config.coordScale);
        return context;
    }

    CFixtureRoadNetwork fixture;
    CFixtureSegmentGeometry geometry{fixture};
    CRoutingConfig config;
    CLayerData layerData;
    CSessionParts parts{geometry};
    CMapListNode* node = new CMapListNode;
};

TEST_F(MapSessionsTest, TheDefaultSessionIsMadeOnceAndRenewedWithTheContext)
{
    CDefaultSession* first = CMapSetSessions::GetDefaultSession(node);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CMapSetSessions::GetDefaultSession(node), first);
    CRoadNetwork* network = CMapSetSessions::GetDefaultRoadNetwork(node);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(first->GetRoadNetwork(), network);
    EXPECT_EQ(parts.networks, 1);
    CMapSetSessions* sessions = CMapSetSessions::Of(node);
    ASSERT_NE(sessions, nullptr);
    EXPECT_FALSE(sessions->IsRingEmpty(CMapSetSessions::kDefaultRing));
    EXPECT_TRUE(sessions->IsRingEmpty(CMapSetSessions::kViewRing));

    // A new context: the old session and its map set's parts went with the old one.
    CMapListNode::Attach(node, NewContext(), true);
    EXPECT_TRUE(sessions->IsRingEmpty(CMapSetSessions::kDefaultRing));
    EXPECT_EQ(parts.live, 0);
    CDefaultSession* second = CMapSetSessions::GetDefaultSession(node);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetRoadNetwork(), nullptr);
    EXPECT_EQ(parts.networks, 2);
    EXPECT_EQ(CMapSetSessions::GetDefaultSession(node), second);

    // Without a context, a parts factory or a map: none.
    node->ReleaseContext();
    EXPECT_TRUE(sessions->IsRingEmpty(CMapSetSessions::kDefaultRing));
    EXPECT_EQ(CMapSetSessions::GetDefaultSession(node), nullptr);
    CMapListNode::Attach(node, NewContext(), true);
    CMapSetSessions::SetPartsFactory(nullptr);
    EXPECT_EQ(CMapSetSessions::GetDefaultSession(node), nullptr);
    EXPECT_EQ(CMapSetSessions::GetDefaultSession(nullptr), nullptr);
    EXPECT_EQ(CMapSetSessions::GetDefaultRoadNetwork(nullptr), nullptr);
}

TEST_F(MapSessionsTest, RingsLinkBehindTheFirstAndClearInOrder)
{
    CMapSetSessions* sessions = CMapSetSessions::Of(node);
    ASSERT_NE(sessions, nullptr);
    std::vector<std::string> journal;
    auto* a = new CViewDouble(journal, "a");
    auto* b = new CViewDouble(journal, "b");
    auto* c = new CViewDouble(journal, "c");
    sessions->AddSession(a, CMapSetSessions::kViewRing);
    sessions->AddSession(b, CMapSetSessions::kViewRing);
    sessions->AddSession(c, CMapSetSessions::kViewRing);
    EXPECT_EQ(sessions->FirstSession(CMapSetSessions::kViewRing), a);
    EXPECT_EQ(a->node, node);
    std::vector<std::string> order;
    sessions->ForEachSession(CMapSetSessions::kViewRing,
                             [&](CMapSessionBase& s) { order.push_back(static_cast<CViewDouble&>(s).Name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(sessions->RingEnd(CMapSetSessions::kViewRing)->next, a);

    // A new context releases the views and keeps them; the map's end deletes them.
    ASSERT_NE(CMapSetSessions::GetDefaultSession(node), nullptr);
    CMapListNode::Attach(node, NewContext(), true);
    EXPECT_EQ(journal, (std::vector<std::string>{"release a", "release c", "release b"}));
    EXPECT_FALSE(sessions->IsRingEmpty(CMapSetSessions::kViewRing));
    EXPECT_TRUE(sessions->IsRingEmpty(CMapSetSessions::kDefaultRing));
    journal.clear();
    delete node;
    node = nullptr;
    EXPECT_EQ(journal, (std::vector<std::string>{"release a", "release c", "release b", "delete a", "delete c",
                                                 "delete b"}));
}

TEST_F(MapSessionsTest, ClientsOnTheDefaultSession)
{
    const CMapDbClient client = CMapDbClient::OnMap(node);
    ASSERT_TRUE(client.IsBound());
    CDefaultSession* session = CMapSetSessions::GetDefaultSession(node);
    EXPECT_EQ(session->GetMapContext(), node->Context());
    const uint32_t params[CMapSet::kRoutingParamCount] = {5, 4, 3, 2, 1, 0, 9};
    session->SetRoutingParams(params);
    EXPECT_EQ(session->MapSet().RoutingParams()[6], 9u);
    CShapeBuffer buffer;
    const CRoadSegment s = CFixtureSegmentGeometry::Segment(fixture.Features()[0], 1);
    ASSERT_EQ(client.GetSegmentDetails(s, buffer), kEngDone);
    EXPECT_EQ(buffer.count, 2u);
    EXPECT_EQ(buffer.points[1].x, 200);
    // No name reader in the map set: the attached names fail, as does the own name.
    CRoadNameList names;
    EXPECT_EQ(client.GetSegmentTurnInfo(s, names, CMapDbClient::kAttachedNames, 1), kEngFailed);
    // The fixture's layer data has no features: no text record, so no address sides.
    config.records[0].groupCount = 1;
    config.records[0].groupLayers[0] = 0;
    CSegmentInfo info;
    EXPECT_EQ(client.GetSegmentInfo(s, info), kEngFailed);
    // The elevation data is asked for once; a map without an engine has none.
    CMapSetSessions* sessions = CMapSetSessions::Of(node);
    EXPECT_EQ(sessions->GetElevation(), nullptr);
    EXPECT_EQ(sessions->GetElevationHolder(), nullptr);

    CMapSetSessions::SetPartsFactory(nullptr);
    CMapListNode::Attach(node, NewContext(), true);
    const CMapDbClient unbound = CMapDbClient::OnMap(node);
    EXPECT_FALSE(unbound.IsBound());
    EXPECT_FALSE(CMapDbClient::OnMap(nullptr).IsBound());
    EXPECT_EQ(unbound.GetSegmentDetails(s, buffer), kEngFailed);
}

}  // namespace
