// What a default session reaches of its map set: the layer record list (the road layer files)
// and the engine's layer table.
#include "CDbCollationCodePage.h"
#include "CMapContext.h"
#include "CMapSessions.h"
#include "bvCDbStringComparator.h"

#include <gtest/gtest.h>

namespace {

class CRoadFilesPart final : public CMapSetPart {
public:
    explicit CRoadFilesPart(int& live) : m_live(live) { ++m_live; }
    ~CRoadFilesPart() override { --m_live; }

private:
    int& m_live;
};

// Makes only the road layer files; they count as open while they exist and loaded is set.
class CRoadFilesParts final : public IMapSetParts {
public:
    CMapSetPart* Create(CMapSet&, MapSetPart kind, void*) override
    {
        if (kind != MapSetPart::kRoadLayerFiles)
            return nullptr;
        ++made;
        return new CRoadFilesPart(live);
    }
    int FillLayerList(CMapSet&, MapSetPart, CLayerIdList&) override { return 0; }
    uint32_t RoutingLayerMappings() const override { return 0; }
    bool IsLoaded(const CMapSetPart&) const override { return loaded; }
    CDbRecordReader* GetLayerReader(CMapSet&, uint32_t) override { return nullptr; }

    int live = 0;
    int made = 0;
    bool loaded = true;
};

TEST(MapSessionAccess, TheLayerRecordListIsFreedAndReopenedThroughTheSession)
{
    CRoadFilesParts parts;
    CMapSetSessions::SetPartsFactory(&parts);
    auto* node = new CMapListNode();
    CMapListNode::Init(node, new CMapContext, nullptr, true);
    CDefaultSession* session = CMapSetSessions::GetDefaultSession(node);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(parts.made, 1);   // the map set opens its files when made
    EXPECT_TRUE(session->IsLayerRecordListLoaded());
    parts.loaded = false;
    EXPECT_FALSE(session->IsLayerRecordListLoaded());
    parts.loaded = true;

    session->FreeLayerRecords(0);
    EXPECT_EQ(parts.live, 0);
    EXPECT_FALSE(session->IsLayerRecordListLoaded());
    session->FreeLayerRecords(1);
    EXPECT_EQ(parts.made, 2);
    EXPECT_EQ(parts.live, 1);
    EXPECT_TRUE(session->IsLayerRecordListLoaded());

    // A map without an engine has no layer table.
    EXPECT_EQ(session->GetLayerTable(), nullptr);

    delete node;
    EXPECT_EQ(parts.live, 0);
    CMapSetSessions::SetPartsFactory(nullptr);
}

// Place names leave out settlements that only name a metro area, as the address search does.
TEST(MapSessionAccess, MetroAreaSettlementsAreToldApart)
{
    CRoadFilesParts parts;
    CMapSetSessions::SetPartsFactory(&parts);
    auto* node = new CMapListNode();
    CMapListNode::Init(node, new CMapContext, nullptr, true);
    CDefaultSession* session = CMapSetSessions::GetDefaultSession(node);
    ASSERT_NE(session, nullptr);
    CDbCollationCodePage codePage(kCollationCompositeKey);
    const bvCDbStringComparator comparator(&codePage);
    EXPECT_TRUE(session->IsMetroAreaName("Twin Cities", comparator));
    EXPECT_TRUE(session->IsMetroAreaName("RIVER METRO AREA", comparator));
    EXPECT_FALSE(session->IsMetroAreaName("DETROIT", comparator));
    delete node;
    CMapSetSessions::SetPartsFactory(nullptr);
}

}  // namespace
