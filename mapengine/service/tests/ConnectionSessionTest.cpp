#include "CConnectionSession.h"
#include "CFixtureSegmentGeometry.h"
#include "CMapDbClient.h"
#include "CRoutingLayers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using cvnMapTesting::CFixtureSegmentGeometry;

// An attached record of the double: its name ("" for none) and codes.
struct Attached {
    Attached() = default;
    Attached(std::string n, uint32_t raw = 0, uint32_t type = 0, uint8_t f = 0, uint8_t fb = 0,
             std::vector<uint8_t> bytes = {})
        : name(std::move(n)), rawCode(raw), typeInfo(type), flags(f), flagByte(fb), data(std::move(bytes))
    {
    }
    std::string name;
    uint32_t rawCode = 0;
    uint32_t typeInfo = 0;
    uint8_t flags = 0;
    uint8_t flagByte = 0;
    std::vector<uint8_t> data;
};

class CRecordsDouble final : public IConnectionRecords {
public:
    uint32_t kind = 1;
    bool hasRecord = true;
    std::string ownName;
    std::vector<std::vector<Attached>> tables;   // per table index, its records
    bool classOverride = false;
    std::map<uint32_t, uint16_t> codeTable;      // raw code -> value
    std::map<uint16_t, uint16_t> classKeys;      // value -> class code
    std::vector<GeoMapPoint> shape{{1, 2}, {3, 4}, {5, 6}};
    std::vector<CSegmentRecordQuery> queries;
    std::vector<bool> wholeRecords;
    int* deleted = nullptr;

    ~CRecordsDouble() override
    {
        if (deleted != nullptr)
            ++*deleted;
    }
    uint32_t LayerRecordKind(uint32_t) override { return kind; }
    int GetSegmentRecord(const CRoadSegment&, uint32_t& nameOffset) override
    {
        nameOffset = 40;
        return hasRecord ? 1 : 0;
    }
    int ReadName(uint32_t, uint32_t, uint32_t offset, char* out, uint32_t room) override
    {
        if (offset != 40)
            return 0;
        std::snprintf(out, room, "%s", ownName.c_str());
        return 1;
    }
    const GeoMapPoint* GetShape(const CRoadSegment&, uint32_t& count) override
    {
        count = static_cast<uint32_t>(shape.size());
        return shape.data();
    }
    uint32_t GetTableCount(uint32_t) override { return static_cast<uint32_t>(tables.size()); }
    uint16_t GetTableId(uint32_t, uint32_t index) override { return static_cast<uint16_t>(100 + index); }
    int ReadRecords(const CSegmentRecordQuery& query, bool whole) override
    {
        queries.push_back(query);
        wholeRecords.push_back(whole);
        m_table = query.tableId - 100u;
        m_next = 0;
        return tables[m_table].empty() ? 0 : 1;
    }
    const CAttachedRecord* NextRecord() override
    {
        if (m_table >= tables.size() || m_next >= tables[m_table].size())
            return nullptr;
        const Attached& a = tables[m_table][m_next++];
        m_current = a;
        m_record = CAttachedRecord{a.rawCode, a.typeInfo, a.flags, a.flagByte, m_current.data.data(),
                                   static_cast<uint32_t>(m_current.data.size())};
        return &m_record;
    }
    void ReleaseRecords() override { m_table = ~0u; }
    uint16_t DecodeAttributeType(uint32_t, uint32_t tableIndex, uint32_t rawCode) override
    {
        return static_cast<uint16_t>(tableIndex * 100 + rawCode);
    }
    bool HasClassOverride(uint32_t) override { return classOverride; }
    int TranslateCode(uint32_t, uint32_t, uint32_t code, uint16_t& value) override
    {
        const auto it = codeTable.find(code);
        if (it == codeTable.end())
            return 0;
        value = it->second;
        return 1;
    }
    int FindClass(uint32_t, uint16_t value, uint16_t& classCode) override
    {
        const auto it = classKeys.find(value);
        if (it == classKeys.end())
            return 0;
        classCode = it->second;
        return 1;
    }
    int DecodeText(const CAttachedRecord&, uint32_t, int, char* out, uint32_t room) override
    {
        if (m_current.name.empty())
            return 0;
        std::snprintf(out, room, "%s", m_current.name.c_str());
        return 1;
    }

private:
    size_t m_table = ~0u;
    size_t m_next = 0;
    Attached m_current;
    CAttachedRecord m_record;
};

class ConnectionSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        config.settings.multiplier = 2;
        CRoutingConfig::SetCurrent(&config);
        records->deleted = &deleted;
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    CRoadSegment Segment() const
    {
        CRoadSegment s;
        s.featureId = {12, 3, static_cast<uint16_t>(5 | 2 << 7)};   // layer 5, level 2
        s.endWordA = 4;
        s.endWordB = 6;
        s.endAx = 2 * 100;
        s.endAy = 2 * 200 + 1;
        s.endBx = 2 * 300;
        s.endBy = 2 * 400;
        s.attributes = CRoadSegment::kFilled;
        return s;
    }
    std::vector<CSegmentNameEntry> Names(CConnectionSession& reader, bool readShape = false)
    {
        reader.SetReadShape(readShape);
        std::vector<CSegmentNameEntry> names;
        reader.Open(Segment(), 1);
        CSegmentNameEntry e;
        while (reader.NextName(e) && names.size() < 50)
            names.push_back(e);
        return names;
    }

    CRoutingConfig config;
    int deleted = 0;
    CRecordsDouble* records = new CRecordsDouble;
};

TEST_F(ConnectionSessionTest, TheOwnNameComesFirstAndOnce)
{
    records->ownName = "Main St";
    records->tables = {{{"A1", 1, 7}, {"Main St", 2, 8}}, {}, {{"A1", 3, 9}, {"Exit 4", 4, 10}}};
    {
        CConnectionSession reader(records);
        const std::vector<CSegmentNameEntry> names = Names(reader);
        ASSERT_EQ(names.size(), 4u);
        EXPECT_STREQ(names[0].name, "Main St");
        EXPECT_EQ(names[0].recordType, -1);
        EXPECT_EQ(names[0].attributeType, 255u);
        EXPECT_EQ(names[0].classCode, 255u);
        // Attached names in table order; only the own name is left out, other repeats stay.
        EXPECT_STREQ(names[1].name, "A1");
        EXPECT_EQ(names[1].recordType, 7);
        EXPECT_EQ(names[1].attributeType, 1u);
        EXPECT_EQ(names[1].classCode, CConnectionSession::kDefaultClass);
        EXPECT_STREQ(names[2].name, "A1");
        EXPECT_EQ(names[2].attributeType, 203u);   // table 2
        EXPECT_STREQ(names[3].name, "Exit 4");

        // The segment record the cursor was given: level table, record, nodes, halved ends.
        ASSERT_FALSE(records->queries.empty());
        const CSegmentRecordQuery& q = records->queries[0];
        EXPECT_EQ(q.levelTable, 2u);
        EXPECT_EQ(q.recordNumber, 12u);
        EXPECT_EQ(q.elementIndex, 3u);
        EXPECT_EQ(q.startNode, 4u);
        EXPECT_EQ(q.endNode, 6u);
        EXPECT_EQ(q.tableId, 100u);
        EXPECT_EQ(q.one, 1u);
        EXPECT_EQ(q.endAy, 200);
        EXPECT_EQ(q.endBx, 300);
        EXPECT_EQ(q.shape, nullptr);
        EXPECT_FALSE(records->wholeRecords[0]);

        // Without an own name only the attached names, repeats included.
        records->ownName.clear();
        const std::vector<CSegmentNameEntry> attached = Names(reader, true);
        ASSERT_EQ(attached.size(), 4u);
        EXPECT_STREQ(attached[1].name, "Main St");
        EXPECT_EQ(attached[1].recordType, 8);
        // Read with the shape: a copy of it goes with the segment record.
        const CSegmentRecordQuery& shaped = records->queries.back();
        ASSERT_EQ(shaped.shapeCount, 3u);
        EXPECT_NE(shaped.shape, records->shape.data());
        EXPECT_EQ(shaped.shape[2].y, 6);
        EXPECT_TRUE(records->wholeRecords.back());
    }
    EXPECT_EQ(deleted, 1);
}

TEST_F(ConnectionSessionTest, NoNamesForALayerOfAnotherKindOrAUnitMultiplierOfOne)
{
    records->ownName = "Main St";
    records->tables = {{{"A1", 1, 7}}};
    CConnectionSession reader(records);
    EXPECT_EQ(Names(reader).size(), 2u);
    records->kind = 2;
    EXPECT_EQ(reader.Open(Segment(), 1), 0);
    EXPECT_TRUE(Names(reader).empty());
    records->kind = 1;
    config.settings.multiplier = 1;
    EXPECT_EQ(reader.Open(Segment(), 1), 0);
    EXPECT_TRUE(Names(reader).empty());
    config.settings.multiplier = 2;
    records->hasRecord = false;
    EXPECT_TRUE(Names(reader).empty());
    // No records source at all.
    CConnectionSession none(nullptr);
    EXPECT_EQ(none.Open(Segment(), 1), 0);
    CSegmentNameEntry e;
    EXPECT_EQ(none.NextName(e), 0);
}

TEST_F(ConnectionSessionTest, ClassCodesFromTheKeyTableOrTheRecordsData)
{
    struct Case {
        bool override;
        Attached record;
        uint16_t expected;
    };
    const Case cases[] = {
        {false, {"n", 3}, 42},                             // code 3 -> value 30 -> class 42
        {false, {"n", 4}, 5},                              // value 31 not among the keys
        {false, {"n", 9}, 5},                              // past the code table
        {true, {"n", 3, 0, 2, 0x21, {0, 0x34, 0x12}}, 0x1234},   // low byte first, at index 1
        {true, {"n", 3, 0, 2, 0x01, {0, 0x34, 0x12}}, 5},   // bit 5 clear
        {true, {"n", 3, 0, 0, 0x21, {0, 0x34, 0x12}}, 5},   // no flag byte
        {true, {"n", 3, 0, 2, 0x22, {0, 0x34, 0x12}}, 5},   // the index leaves the data
    };
    records->codeTable = {{3, 30}, {4, 31}};
    records->classKeys = {{30, 42}};
    CConnectionSession reader(records);
    for (const Case& c : cases) {
        records->classOverride = c.override;
        records->tables = {{c.record}};
        const std::vector<CSegmentNameEntry> names = Names(reader);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].classCode, c.expected) << c.record.rawCode << " " << int(c.record.flagByte);
    }
}

TEST_F(ConnectionSessionTest, ARecordWithoutTextEndsTheNames)
{
    records->tables = {{{"A1", 1}, {"", 2}, {"B2", 3}}, {{"C3", 4}}};
    CConnectionSession reader(records);
    const std::vector<CSegmentNameEntry> names = Names(reader);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_STREQ(names[0].name, "A1");
}

TEST_F(ConnectionSessionTest, TheClientListsTheReadersNames)
{
    class CSession final : public IMapDbSession {
    public:
        CRoadNetwork* network = nullptr;
        ISegmentNameReader* reader = nullptr;
        CRoadNetwork* GetRoadNetwork() override { return network; }
        CConnectionFinderHolder* GetConnectionFinder() override { return nullptr; }
        ISegmentNameReader* GetConnectionState() override { return reader; }
        int GetSegmentNameRecord(const CRoadSegment&, CSegmentNameRecord&, int) override { return 0; }
        int GetLayerCode(uint32_t, uint16_t&) override { return 0; }
        int GetSegmentNameOffset(const CRoadSegment&, uint32_t, int32_t&) override { return 0; }
        int ReadAddressRecord(uint32_t, int32_t, CAddressRecord&) override { return 0; }
        IDbCollation* GetLayerCodePage(uint32_t) override { return nullptr; }
        bool IsMetroAreaName(const char*, const bvCDbStringComparator&) override { return false; }
    };
    cvnMapTesting::CFixtureRoadNetwork fixture;
    CFixtureSegmentGeometry geometry(fixture);
    CRoadNetwork network(geometry);
    records->ownName = " Main St";
    records->tables = {{{"Main St ", 1, 7}, {"A1", 2, 8}}};
    CConnectionSession reader(records);
    CSession session;
    session.network = &network;
    session.reader = &reader;
    CRoadNameList list;
    ASSERT_EQ(CMapDbClient(&session).GetSegmentTurnInfo(Segment(), list, CMapDbClient::kAttachedNames, 1), kEngDone);
    // Trimmed by the client, so the own name's twin counts as present.
    ASSERT_EQ(list.count, 2u);
    EXPECT_STREQ(list.names[0], "Main St");
    EXPECT_EQ(list.values[0], -1);
    EXPECT_STREQ(list.names[1], "A1");
    EXPECT_EQ(list.values[1], 8);
    // The client asks for the shape.
    EXPECT_TRUE(records->wholeRecords.back());
}

}  // namespace
