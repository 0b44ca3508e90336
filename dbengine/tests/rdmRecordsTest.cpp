// Records, fields, sets and currency, read from the two fixture databases and checked against
// what the writer laid out: plain and compacted copies alike, on the device or in a container.
#include "DbFixtures.h"
#include "DbTestFixture.h"
#include "rdmInternals.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace cvnDbTesting;

namespace {

constexpr int kTowns = 0;   // database numbers
constexpr int kRoads = 1;

struct Copy {
    bool compacted;
    bool container;
};

std::string CopyName(const ::testing::TestParamInfo<Copy>& info)
{
    return std::string(info.param.compacted ? "Compacted" : "Plain") + (info.param.container ? "InContainer" : "OnDevice");
}

int16_t Le16(const uint8_t* p)
{
    return static_cast<int16_t>(p[0] | p[1] << 8);
}

uint32_t Le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24;
}

class DbRecords : public DbTest, public ::testing::WithParamInterface<Copy> {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        towns_ = TownsFixture::Build(GetParam().compacted);
        roads_ = RoadsFixture::Build(GetParam().compacted);
        const std::string towns = GetParam().container ? WriteContainerDatabase(towns_, "towns.img") : WriteDatabase(towns_);
        const std::string roads = GetParam().container ? WriteContainerDatabase(roads_, "roads.img") : WriteDatabase(roads_);
        task_ = OpenTask();
        // Few pages, so that walks and scans replace pages as they go.
        ASSERT_EQ(d_setpages(5, 5, task_), 0);
        ASSERT_EQ(d_open((towns + ";" + roads).c_str(), "s", task_), 0);
    }
    void TearDown() override
    {
        for (const Report& report : TakeReports()) {
            ADD_FAILURE() << "unexpected report: " << report.text;
        }
        DbTest::TearDown();
    }

    // The live rows of a record type (0-based index in the schema), in slot order.
    static std::vector<size_t> RowsOf(const DbLayout& layout, int type)
    {
        std::vector<size_t> rows;
        for (size_t i = 0; i < layout.content.rows.size(); ++i) {
            if (layout.content.rows[i].type == type && !layout.content.rows[i].deleted) {
                rows.push_back(i);
            }
        }
        return rows;
    }
    // The members of an owner row in a set, in link order.
    static std::vector<size_t> MembersOf(const DbLayout& layout, int set, size_t owner)
    {
        std::vector<size_t> members;
        for (const DbLink& link : layout.content.links) {
            if (link.set == set && link.owner == owner) {
                members.push_back(link.member);
            }
        }
        return members;
    }
    rdmDba Current(int dbn)
    {
        rdmDba dba = 0;
        EXPECT_EQ(d_crget(&dba, task_, dbn), 0);
        return dba;
    }
    std::string Data(const DbLayout& layout, size_t row, int dbn)
    {
        std::string data(layout.RecordData(row).size(), '\0');
        EXPECT_EQ(d_recread(data.data(), data.size(), task_, dbn), 0);
        return data;
    }
    // The rows reached by a walk of a set from its current owner.
    std::vector<rdmDba> Walk(int32_t set, int dbn, bool forward)
    {
        std::vector<rdmDba> reached;
        int32_t status = forward ? d_findfm(set, task_, dbn) : d_findlm(set, task_, dbn);
        while (status == 0) {
            reached.push_back(Current(dbn));
            status = forward ? d_findnm(set, task_, dbn) : d_findpm(set, task_, dbn);
        }
        EXPECT_EQ(status, kRdmEndOfSet);
        return reached;
    }
    std::vector<rdmDba> Addresses(const DbLayout& layout, const std::vector<size_t>& rows)
    {
        std::vector<rdmDba> out;
        for (size_t row : rows) {
            out.push_back(layout.addresses[row]);
        }
        return out;
    }

    DbLayout towns_;
    DbLayout roads_;
    rdmTask task_ = nullptr;
};

TEST_P(DbRecords, ScansVisitEveryLiveRecordInSlotOrder)
{
    const struct {
        const DbLayout* layout;
        int dbn;
        int type;
    } scans[] = {{&towns_, kTowns, 1}, {&towns_, kTowns, 2}, {&roads_, kRoads, 1}, {&roads_, kRoads, 2}, {&roads_, kRoads, 3}};
    for (const auto& scan : scans) {
        const std::vector<size_t> rows = RowsOf(*scan.layout, scan.type);
        const int32_t type = 10000 + scan.type;
        size_t i = 0;
        for (int32_t status = d_recfrst(type, task_, scan.dbn); status == 0; status = d_recnext(task_, scan.dbn), ++i) {
            ASSERT_LT(i, rows.size());
            EXPECT_EQ(Current(scan.dbn), scan.layout->addresses[rows[i]]);
            EXPECT_EQ(Data(*scan.layout, rows[i], scan.dbn), scan.layout->RecordData(rows[i]));
            int32_t got = 0;
            EXPECT_EQ(d_crtype(&got, task_, scan.dbn), 0);
            EXPECT_EQ(got, type);
        }
        EXPECT_EQ(i, rows.size()) << type;
        // After the end (status 2 above) a scan starts again at the first record.
        ASSERT_EQ(d_recnext(task_, scan.dbn), 0);
        EXPECT_EQ(Current(scan.dbn), scan.layout->addresses[rows.front()]);

        std::vector<rdmDba> backward;
        for (int32_t status = d_reclast(type, task_, scan.dbn); status == 0; status = d_recprev(task_, scan.dbn)) {
            backward.push_back(Current(scan.dbn));
        }
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, Addresses(*scan.layout, rows)) << type;
        ASSERT_EQ(d_recprev(task_, scan.dbn), 0);
        EXPECT_EQ(Current(scan.dbn), scan.layout->addresses[rows.back()]);
    }
}

TEST_P(DbRecords, ScanPositionsAndTheirErrors)
{
    EXPECT_EQ(d_recnext(task_, kRoads), kRdmNoRecordType);
    EXPECT_EQ(d_recfrst(10003, task_, kTowns), kRdmInvalidRecord);
    EXPECT_EQ(d_recfrst(9999, task_, kTowns), kRdmInvalidRecord);
    TakeReports();

    // A scan goes on from the record d_recset names.
    const std::vector<size_t> towns = RowsOf(towns_, 2);
    const rdmDba fifth = towns_.addresses[towns[4]];
    ASSERT_EQ(d_crset(&fifth, task_, kTowns), 0);
    ASSERT_EQ(d_recset(kTown, task_, kTowns), 0);
    ASSERT_EQ(d_recnext(task_, kTowns), 0);
    EXPECT_EQ(Current(kTowns), towns_.addresses[towns[5]]);
    // The system record does not lie in the towns' file.
    const rdmDba system = towns_.addresses[0];
    ASSERT_EQ(d_crset(&system, task_, kTowns), 0);
    EXPECT_EQ(d_recset(kTown, task_, kTowns), kRdmInvalidRecord);
    TakeReports();
}

TEST_P(DbRecords, FieldsAndCompoundKeys)
{
    for (size_t row : RowsOf(towns_, 2)) {
        const rdmDba dba = towns_.addresses[row];
        ASSERT_EQ(d_crset(&dba, task_, kTowns), 0);
        for (int f = 0; f < 5; ++f) {
            const std::string expected = towns_.FieldValue(row, f);
            std::string value(expected.size(), '\0');
            ASSERT_EQ(d_crread(2000 + f, value.data(), value.size(), task_, kTowns), 0);
            EXPECT_EQ(value, expected) << "field " << f;
        }
    }
    // The compound key: the zip, then the name.
    std::string key(24, '\0');
    ASSERT_EQ(d_crread(kTownKey, key.data(), key.size(), task_, kTowns), 0);
    int32_t zip = 0;
    std::memcpy(&zip, key.data(), 4);
    EXPECT_EQ(key.substr(4, 5), "Town ");
    EXPECT_GE(zip, 50000);
    for (size_t row : RowsOf(roads_, 3)) {
        const rdmDba dba = roads_.addresses[row];
        ASSERT_EQ(d_crset(&dba, task_, kRoads), 0);
        std::string value(8, '\0');
        ASSERT_EQ(d_crread(kSegmentKey, value.data(), value.size(), task_, kRoads), 0);
        EXPECT_EQ(value, roads_.FieldValue(row, 3));
    }

    // Fields that the current record does not have, and numbers that name no field.
    const rdmDba region = towns_.addresses[1];
    ASSERT_EQ(d_crset(&region, task_, kTowns), 0);
    char buffer[64] = {};
    const int32_t wrong[] = {kTownName, -1, 3000, 1002, 0, 999};
    for (int32_t field : wrong) {
        EXPECT_EQ(d_crread(field, buffer, sizeof buffer, task_, kTowns), kRdmInvalidField) << field;
    }
    TakeReports();

    // A buffer too small for the data gets nothing.
    std::string small(15, 'u');
    EXPECT_EQ(d_crread(kRegionName, small.data(), small.size(), task_, kTowns), kRdmInvalidPointer);
    EXPECT_EQ(small, std::string(15, 'u'));
    const size_t length = towns_.RecordData(1).size();
    std::string record(length - 1, 'u');
    EXPECT_EQ(d_recread(record.data(), record.size(), task_, kTowns), kRdmInvalidPointer);
    EXPECT_EQ(record, std::string(length - 1, 'u'));
    EXPECT_EQ(TakeReports().size(), 2u);
    EXPECT_EQ(d_crread(kRegionName, buffer, 16, task_, kTowns), 0);
    EXPECT_EQ(std::string(buffer), "Region 0");
}

TEST_P(DbRecords, SetWalksFromTheSystemRecord)
{
    // Right after the open the system record owns the regions.
    EXPECT_EQ(Walk(kRegionsSet, kTowns, true), Addresses(towns_, {1, 2, 3}));
    for (size_t region = 1; region <= 3; ++region) {
        const rdmDba dba = towns_.addresses[region];
        ASSERT_EQ(d_crset(&dba, task_, kTowns), 0);
        ASSERT_EQ(d_setor(kTownsSet, task_, kTowns), 0);
        const std::vector<size_t> members = MembersOf(towns_, 1, region);
        int32_t count = -1;
        ASSERT_EQ(d_members(kTownsSet, &count, task_, kTowns), 0);
        EXPECT_EQ(count, static_cast<int32_t>(members.size()));
        EXPECT_EQ(d_isowner(kTownsSet, task_, kTowns), members.empty() ? kRdmEndOfSet : 0);
        EXPECT_EQ(Walk(kTownsSet, kTowns, true), Addresses(towns_, members));
        std::vector<rdmDba> backward = Walk(kTownsSet, kTowns, false);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, Addresses(towns_, members));
    }
    // After the last member the member currency is cleared and the next step starts again.
    const rdmDba first = towns_.addresses[1];
    ASSERT_EQ(d_csoset(kTownsSet, &first, task_, kTowns), 0);
    const std::vector<size_t> members = MembersOf(towns_, 1, 1);
    ASSERT_EQ(d_findlm(kTownsSet, task_, kTowns), 0);
    EXPECT_EQ(d_findnm(kTownsSet, task_, kTowns), kRdmEndOfSet);
    rdmDba member = 0;
    EXPECT_EQ(d_csmget(kTownsSet, &member, task_, kTowns), kRdmNoCurrentMember);
    ASSERT_EQ(d_findnm(kTownsSet, task_, kTowns), 0);
    EXPECT_EQ(Current(kTowns), towns_.addresses[members.front()]);

    // From a member to its owner.
    const rdmDba town = towns_.addresses[members[3]];
    ASSERT_EQ(d_crset(&town, task_, kTowns), 0);
    EXPECT_EQ(d_ismember(kTownsSet, task_, kTowns), 0);
    ASSERT_EQ(d_findco(kTownsSet, task_, kTowns), 0);
    EXPECT_EQ(Current(kTowns), towns_.addresses[1]);
    ASSERT_EQ(d_csmget(kTownsSet, &member, task_, kTowns), 0);
    EXPECT_EQ(member, town);
    TakeReports();
}

TEST_P(DbRecords, ASegmentBelongsToItsRoadAndItsJunction)
{
    const size_t firstJunction = 1 + RoadsFixture::kRoads;
    for (int j = 0; j < RoadsFixture::kJunctions; ++j) {
        const rdmDba junction = roads_.addresses[firstJunction + static_cast<size_t>(j)];
        ASSERT_EQ(d_csoset(kEndsSet, &junction, task_, kRoads), 0);
        EXPECT_EQ(Walk(kEndsSet, kRoads, true), Addresses(roads_, MembersOf(roads_, 2, firstJunction + static_cast<size_t>(j))));
    }
    // The last member of the ends of junction 4 is on road 3.
    ASSERT_EQ(d_findlm(kEndsSet, task_, kRoads), 0);
    ASSERT_EQ(d_setmr(kSegmentsSet, task_, kRoads), 0);
    rdmDba road = 0;
    ASSERT_EQ(d_csoget(kSegmentsSet, &road, task_, kRoads), 0);
    EXPECT_EQ(road, roads_.addresses[4]);
    int32_t type = 0;
    ASSERT_EQ(d_cotype(kSegmentsSet, &type, task_, kRoads), 0);
    EXPECT_EQ(type, kRoad);
    ASSERT_EQ(d_cmtype(kSegmentsSet, &type, task_, kRoads), 0);
    EXPECT_EQ(type, kSegment);
    char name[24];
    ASSERT_EQ(d_csoread(kSegmentsSet, kRoadName, name, sizeof name, task_, kRoads), 0);
    EXPECT_STREQ(name, "Road 3");
    int32_t from = -1;
    ASSERT_EQ(d_csmread(kSegmentsSet, kSegmentFrom, &from, sizeof from, task_, kRoads), 0);
    EXPECT_EQ(from % RoadsFixture::kJunctions, 4);
}

TEST_P(DbRecords, CurrencyMovesBetweenSets)
{
    // The roads' system record owns the roads and the junctions.
    ASSERT_EQ(d_findfm(kRoadsSet, task_, kRoads), 0);
    ASSERT_EQ(d_setom(kSegmentsSet, kRoadsSet, task_, kRoads), 0);     // road 0 owns its segments
    ASSERT_EQ(d_findfm(kSegmentsSet, task_, kRoads), 0);
    const rdmDba segment = Current(kRoads);
    ASSERT_EQ(d_setmm(kEndsSet, kSegmentsSet, task_, kRoads), 0);     // its junction owns it in "ends"
    rdmDba owner = 0;
    ASSERT_EQ(d_csoget(kEndsSet, &owner, task_, kRoads), 0);
    EXPECT_EQ(owner, roads_.addresses[1 + RoadsFixture::kRoads]);
    ASSERT_EQ(d_setoo(kJunctionsSet, kRoadsSet, task_, kRoads), 0);   // both owned by the system record
    ASSERT_EQ(d_setmo(kJunctionsSet, kEndsSet, task_, kRoads), 0);     // the junction as a member
    ASSERT_EQ(d_setrm(kJunctionsSet, task_, kRoads), 0);
    EXPECT_EQ(Current(kRoads), owner);
    ASSERT_EQ(d_setro(kJunctionsSet, task_, kRoads), 0);
    EXPECT_EQ(Current(kRoads), roads_.addresses[0]);

    const struct {
        const char* what;
        int32_t status;
        std::function<int32_t()> call;
    } refusals[] = {
        {"segment as an owner", kRdmNotOwner, [&] { return d_csoset(kRoadsSet, &segment, task_, kRoads); }},
        {"road as a member of ends", kRdmNotMember, [&] { return d_setmo(kEndsSet, kRoadsSet, task_, kRoads); }},
        {"owners of different types", kRdmNotOwner, [&] { return d_setoo(kEndsSet, kRoadsSet, task_, kRoads); }},
        {"no such set", kRdmInvalidSet, [&] { return d_findfm(20004, task_, kRoads); }},
        {"no such set below", kRdmInvalidSet, [&] { return d_csoget(19999, &owner, task_, kRoads); }},
        {"system record as a segment member", kRdmNotMember, [&] { return d_setmr(kSegmentsSet, task_, kRoads); }},
        {"system record as a road owner", kRdmNotOwner, [&] { return d_setor(kSegmentsSet, task_, kRoads); }},
        {"the system record's set pointer", kRdmNotOwner, [&] { return d_isowner(kSegmentsSet, task_, kRoads); }},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(r.call(), r.status) << r.what;
    }
    ASSERT_EQ(d_csoset(kSegmentsSet, nullptr, task_, kRoads), 0);
    EXPECT_EQ(d_findfm(kSegmentsSet, task_, kRoads), kRdmNoCurrentOwner);
    EXPECT_EQ(d_setro(kSegmentsSet, task_, kRoads), kRdmNoCurrentOwner);
    EXPECT_EQ(d_setrm(kSegmentsSet, task_, kRoads), kRdmNoCurrentMember);
    EXPECT_EQ(d_csoread(kSegmentsSet, kRoadName, &owner, sizeof owner, task_, kRoads), kRdmNoCurrentOwner);
    ASSERT_EQ(d_crset(nullptr, task_, kRoads), 0);
    EXPECT_EQ(d_crget(&owner, task_, kRoads), kRdmNoCurrentRecord);
    EXPECT_EQ(d_setor(kRoadsSet, task_, kRoads), kRdmNoCurrentRecord);
    EXPECT_EQ(d_findco(kSegmentsSet, task_, kRoads), kRdmNoCurrentRecord);
    EXPECT_EQ(d_recread(&owner, sizeof owner, task_, kRoads), kRdmNoCurrentRecord);
    const rdmDba outside = 9u << 24 | 1;
    EXPECT_EQ(d_crset(&outside, task_, kRoads), kRdmInvalidAddress);
    const rdmDba slotZero = 1u << 24;
    EXPECT_EQ(d_crset(&slotZero, task_, kRoads), kRdmInvalidAddress);
    TakeReports();
}

TEST_P(DbRecords, CurrencySnapshots)
{
    const rdmDba region = towns_.addresses[1];
    ASSERT_EQ(d_csoset(kTownsSet, &region, task_, kTowns), 0);
    ASSERT_EQ(d_findfm(kTownsSet, task_, kTowns), 0);
    rdmDba* snapshot = nullptr;
    int32_t size = 0;
    ASSERT_EQ(d_rdcurr(&snapshot, &size, task_, kTowns), 0);
    EXPECT_EQ(size, 4 + 8 * 2);
    const rdmDba member = Current(kTowns);
    EXPECT_EQ(snapshot[0], member);
    EXPECT_EQ(snapshot[2], region);
    EXPECT_EQ(snapshot[4], member);

    ASSERT_EQ(d_findnm(kTownsSet, task_, kTowns), 0);
    ASSERT_EQ(d_rerdcurr(&snapshot, task_, kTowns), 0);
    EXPECT_NE(snapshot[4], member);
    // A snapshot of the towns does not fit the roads.
    EXPECT_EQ(d_wrcurr(snapshot, task_, kRoads), kRdmInvalidPointer);
    TakeReports();

    // The current member moved to another owner: the next step answers 10.
    snapshot[2] = towns_.addresses[3];
    ASSERT_EQ(d_wrcurr(snapshot, task_, kTowns), 0);
    EXPECT_EQ(d_findnm(kTownsSet, task_, kTowns), kRdmOtherOwner);
    rdmDba now = 0;
    EXPECT_EQ(d_csmget(kTownsSet, &now, task_, kTowns), kRdmNoCurrentMember);
    TakeReports();
    ASSERT_EQ(d_findnm(kTownsSet, task_, kTowns), 0);
    EXPECT_EQ(Current(kTowns), towns_.addresses[MembersOf(towns_, 1, 3).front()]);
    EXPECT_EQ(d_wrcurr(nullptr, task_, kTowns), 0);
}

TEST_P(DbRecords, BulkReadsWithoutTheTaskBracket)
{
    for (size_t row : RowsOf(roads_, 3)) {
        const auto [file, slot] = std::pair{roads_.addresses[row] >> 24, roads_.addresses[row] & 0xFFFFFFu};
        for (int f = 0; f < 4; ++f) {
            const std::string expected = roads_.FieldValue(row, f);
            std::string value(expected.size(), '\0');
            ASSERT_EQ(rdmReadRecordAt(3000 + f, value.data(), value.size(), kRoads, file, slot, task_), 0);
            EXPECT_EQ(value, expected);
        }
        ASSERT_EQ(rdmBeginRecordAt(kRoads, file, slot, task_), 0);
        const uint8_t* bytes = nullptr;
        ASSERT_EQ(rdmReadCurrent(&bytes, task_), 0);
        int32_t to = -1;
        ASSERT_EQ(rdmReadField(3001, &to, sizeof to, task_, bytes), 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&to), 4), roads_.FieldValue(row, 1));
        std::string record(roads_.RecordData(row).size(), '\0');
        ASSERT_EQ(rdmReadRecord(record.data(), record.size(), task_), 0);
        EXPECT_EQ(record, roads_.RecordData(row));
        EXPECT_EQ(rdmReleaseCurrent(task_), 0);
        EXPECT_EQ(rdmEnd(task_), 0);
    }
    // A failing step returns at once and reports nothing; rdmEnd reports what is pending.
    char buffer[8];
    EXPECT_EQ(rdmReadRecordAt(3000, buffer, sizeof buffer, kRoads, 0, 0, task_), kRdmNoCurrentRecord);
    EXPECT_EQ(rdmReadRecordAt(3000, buffer, sizeof buffer, kRoads, 0, 0x1000000, task_), kRdmInvalidAddress);
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_EQ(rdmEnd(task_), kRdmInvalidAddress);
    EXPECT_EQ(TakeReports().size(), 1u);
    EXPECT_EQ(rdmBeginRecordAt(kRoads, 0, 0, task_), 0);
    EXPECT_EQ(rdmReadCurrent(nullptr, task_), kRdmNoCurrentRecord);
    EXPECT_EQ(rdmEnd(task_), kRdmNoCurrentRecord);
    TakeReports();
}

TEST_P(DbRecords, InternalsCopyTheTablesLittleEndian)
{
    uint8_t bytes[kRdmDescriptorBytes];
    for (size_t r = 0; r < towns_.dictionary.records.size(); ++r) {
        ASSERT_EQ(d_internals(task_, 3, 0, static_cast<int32_t>(r), bytes, kRdmRecordEntryBytes), 0);
        const DbdRecord& expected = towns_.dictionary.records[r];
        EXPECT_EQ(Le16(bytes), expected.file);
        EXPECT_EQ(Le16(bytes + 2), expected.length);
        EXPECT_EQ(Le16(bytes + 8), expected.fieldCount);
    }
    // Entries of the second database carry joint indexes.
    const int16_t firstRecord = static_cast<int16_t>(towns_.dictionary.records.size());
    ASSERT_EQ(d_internals(task_, 4, 0, 2 + 1, bytes, kRdmSetEntryBytes), 0);   // roads' SEGMENTS
    EXPECT_EQ(Le16(bytes + 2), firstRecord + 1);
    ASSERT_EQ(d_internals(task_, 5, 0, 2 + 1, bytes, kRdmMemberEntryBytes), 0);
    EXPECT_EQ(Le16(bytes), firstRecord + 3);
    std::memset(bytes, 0xAB, 8);
    EXPECT_EQ(d_internals(task_, 6, 0, 0, bytes, kRdmSortEntryBytes), 0);   // no sort table: nothing copied
    EXPECT_EQ(bytes[0], 0xAB);
    EXPECT_EQ(d_internals(task_, 3, 0, 99, bytes, kRdmRecordEntryBytes), kRdmInvalidId);
    EXPECT_EQ(d_internals(task_, 12, 0, 0, bytes, 4), kRdmInvalidId);
    EXPECT_EQ(d_internals(task_, 0, 1, 0, bytes, 4), kRdmInvalidId);
    EXPECT_EQ(d_internals(task_, 0, 0, 0, nullptr, 4), kRdmInvalidPointer);
    TakeReports();

    int16_t count = 0;
    const std::pair<int32_t, size_t> counts[] = {{19, 0}, {20, 1}, {21, 2}, {22, 3}, {23, 4}, {24, 5}, {25, 6}};
    for (const auto& [item, table] : counts) {
        ASSERT_EQ(d_internals(task_, 0, item, 0, &count, sizeof count), 0);
        const DbdImage& a = towns_.dictionary;
        const DbdImage& b = roads_.dictionary;
        const size_t sizes[] = {a.files.size() + b.files.size(),     a.records.size() + b.records.size(),
                                a.sets.size() + b.sets.size(),       a.members.size() + b.members.size(),
                                a.sorts.size() + b.sorts.size(),     a.fields.size() + b.fields.size(),
                                a.keys.size() + b.keys.size()};
        EXPECT_EQ(count, static_cast<int16_t>(sizes[table])) << item;
    }
    int32_t value = 0;
    ASSERT_EQ(d_internals(task_, 0, 6, 0, &value, sizeof value), 0);
    EXPECT_EQ(value, 3);   // ZIP, TOWN_KEY and SEGMENT_KEY are keys

    // The file handle entry is closed until the file's first read; the page-zero entry is read
    // for the copy when needed.
    const uint32_t roadsFile = static_cast<uint32_t>(towns_.dictionary.files.size()) + 1;
    ASSERT_EQ(d_internals(task_, 2, 0, static_cast<int32_t>(roadsFile), bytes, kRdmFileHandleBytes), 0);
    EXPECT_EQ(bytes[8], 'c');
    ASSERT_EQ(d_internals(task_, 18, 0, static_cast<int32_t>(roadsFile), bytes, 8), 0);
    EXPECT_EQ(Le32(bytes), roads_.files[1].nextFree);
    ASSERT_EQ(d_recfrst(kRoad, task_, kRoads), 0);
    ASSERT_EQ(d_internals(task_, 2, 0, static_cast<int32_t>(roadsFile), bytes, kRdmFileHandleBytes), 0);
    EXPECT_EQ(bytes[8], 'o');

    // The loaded database's current record, currency entry and scan entries.
    ASSERT_EQ(d_internals(task_, 0, 17, 0, &value, sizeof value), 0);
    EXPECT_EQ(static_cast<rdmDba>(value), roads_.addresses[1]);
    ASSERT_EQ(d_internals(task_, 0, 42, 0, &value, sizeof value), 0);
    EXPECT_EQ(value, kRoads);
    ASSERT_EQ(d_internals(task_, 0, 43, 0, bytes, 12), 0);
    EXPECT_EQ(Le32(bytes), roads_.addresses[0]);
    ASSERT_EQ(d_internals(task_, 0, 46, kRoads, bytes, kRdmScanEntryBytes), 0);
    EXPECT_EQ(Le16(bytes), 1);
    EXPECT_EQ(Le32(bytes + 4), roads_.addresses[1]);
    ASSERT_EQ(d_internals(task_, 0, 46, kTowns, bytes, kRdmScanEntryBytes), 0);
    EXPECT_EQ(Le16(bytes), -1);
    ASSERT_EQ(d_internals(task_, 0, 35, 0, bytes, 260), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes), GetParam().container ? "roads.img|roads" : "roads");
    ASSERT_EQ(d_internals(task_, 16, 0, 2, &value, sizeof value), 0);   // roads' ROADS set
    EXPECT_EQ(static_cast<rdmDba>(value), roads_.addresses[0]);
    ASSERT_EQ(d_internals(task_, 1, 0, 0, bytes, kRdmErrorRecordBytes), 0);
    EXPECT_EQ(std::count(bytes, bytes + kRdmErrorRecordBytes, 0), static_cast<ptrdiff_t>(kRdmErrorRecordBytes));
    // More room than an entry: the rest is zeroed.
    std::memset(bytes, 0xAB, sizeof bytes);
    ASSERT_EQ(d_internals(task_, 0, 45, 0, bytes, 8), 0);
    EXPECT_EQ(Le16(bytes), 2);
    EXPECT_EQ(std::count(bytes + 2, bytes + 8, 0), 6);
}

// Files altered after the writer laid them out: deleted records, broken chains and counts.
class DbRecordEdges : public DbTest {
protected:
    static void Put32(std::string& slot, size_t at, uint32_t value)
    {
        for (size_t i = 0; i < 4; ++i) {
            slot[at + i] = static_cast<char>(value >> (8 * i));
        }
    }
    rdmTask Open(const DbLayout& layout, const std::string& folder)
    {
        rdmTask task = OpenTask();
        EXPECT_EQ(d_open(WriteDatabase(layout, folder).c_str(), "s", task), 0);
        return task;
    }
    // The towns of region 0 in link order.
    static std::vector<size_t> RegionTowns(const DbLayout& layout)
    {
        std::vector<size_t> towns;
        for (const DbLink& link : layout.content.links) {
            if (link.set == 1 && link.owner == 1) {
                towns.push_back(link.member);
            }
        }
        return towns;
    }
};

TEST_F(DbRecordEdges, DeletedRecordsAndTheIgnoredHeaderBit)
{
    DbLayout towns = TownsFixture::Build(false);
    rdmTask task = Open(towns, "deleted");
    size_t deleted = 0;
    size_t marked = 0;
    for (size_t row = 0; row < towns.content.rows.size(); ++row) {
        if (towns.content.rows[row].deleted && deleted == 0) {
            deleted = row;
        }
        if (towns.content.rows[row].headerBits == 0x4000 && marked == 0) {
            marked = row;
        }
    }
    ASSERT_NE(deleted, 0u);
    ASSERT_NE(marked, 0u);
    int32_t type = 0;
    const rdmDba withBit14 = towns.addresses[marked];
    ASSERT_EQ(d_crset(&withBit14, task, 0), 0);
    EXPECT_EQ(d_crtype(&type, task, 0), 0);
    EXPECT_EQ(type, kTown);

    const rdmDba gone = towns.addresses[deleted];
    ASSERT_EQ(d_crset(&gone, task, 0), 0);
    char buffer[64];
    EXPECT_EQ(d_recread(buffer, sizeof buffer, task, 0), kRdmDeleted);
    EXPECT_EQ(d_crread(kTownName, buffer, sizeof buffer, task, 0), kRdmDeleted);
    EXPECT_EQ(rdmReadRecordAt(kTownName, buffer, sizeof buffer, 0, gone >> 24, gone & 0xFFFFFF, task), kRdmDeleted);
    EXPECT_EQ(d_crtype(&type, task, 0), kRdmDeleted);
    rdmDba current = 0;
    EXPECT_EQ(d_crget(&current, task, 0), kRdmNoCurrentRecord);
    EXPECT_EQ(TakeReports().size(), 1u);   // only the missing current record is an error
}

TEST_F(DbRecordEdges, SlotsThatDoNotHoldTheirRecord)
{
    DbLayout towns = TownsFixture::Build(false);
    const size_t town = RegionTowns(towns)[0];
    const size_t other = RegionTowns(towns)[1];
    Put32(towns.Slot(town), 2, towns.addresses[other]);   // its own address names another slot
    towns.Slot(other)[0] = 0;                               // type 0: the system record, of another file
    towns.Slot(other)[1] = 0;
    rdmTask task = Open(towns, "slots");
    char buffer[64];
    const rdmDba first = towns.addresses[town];
    ASSERT_EQ(d_crset(&first, task, 0), 0);
    EXPECT_EQ(d_recread(buffer, sizeof buffer, task, 0), kRdmInvalidAddress);
    const rdmDba second = towns.addresses[other];
    ASSERT_EQ(d_crset(&second, task, 0), 0);
    EXPECT_EQ(d_recread(buffer, sizeof buffer, task, 0), kRdmInvalidAddress);
    EXPECT_EQ(d_crread(kTownName, buffer, sizeof buffer, task, 0), kRdmInvalidAddress);
    EXPECT_EQ(TakeReports().size(), 3u);
}

TEST_F(DbRecordEdges, ADeletedMemberStopsTheWalkAtItself)
{
    DbLayout towns = TownsFixture::Build(false);
    const std::vector<size_t> members = RegionTowns(towns);
    towns.Slot(members[2])[1] = static_cast<char>(towns.Slot(members[2])[1] | 0x80);
    rdmTask task = Open(towns, "member");
    const rdmDba region = towns.addresses[1];
    ASSERT_EQ(d_csoset(kTownsSet, &region, task, 0), 0);
    ASSERT_EQ(d_findfm(kTownsSet, task, 0), 0);
    ASSERT_EQ(d_findnm(kTownsSet, task, 0), 0);
    ASSERT_EQ(d_findnm(kTownsSet, task, 0), 0);   // onto the deleted member
    EXPECT_EQ(d_findnm(kTownsSet, task, 0), kRdmDeleted);
    rdmDba member = 0;
    ASSERT_EQ(d_csmget(kTownsSet, &member, task, 0), 0);
    EXPECT_EQ(member, towns.addresses[members[2]]);
}

TEST_F(DbRecordEdges, ChainsAndCountsAreBounded)
{
    const struct {
        const char* what;
        bool cycle;
        uint32_t count;          // written in place of region 0's member count (0: as laid out)
        int32_t members;         // d_members
        int32_t walk;            // how the walk ends
    } cases[] = {
        {"as laid out", false, 0, 17, kRdmEndOfSet},
        {"a cycle back to the first member", true, 0, 17, kRdmSystem},
        {"more members than slots", false, 40, kRdmSystem, kRdmSystem},
        {"fewer members than the chain", false, 5, 5, kRdmSystem},
    };
    int folder = 0;
    for (const auto& c : cases) {
        DbLayout towns = TownsFixture::Build(false);
        const std::vector<size_t> members = RegionTowns(towns);
        const int16_t pointer = towns.records[2].memberPointers.at(1);
        if (c.cycle) {
            Put32(towns.Slot(members.back()), static_cast<size_t>(pointer) + 8, towns.addresses[members.front()]);
        }
        if (c.count != 0) {
            Put32(towns.Slot(1), static_cast<size_t>(towns.records[1].setPointers.at(1)), c.count);
        }
        rdmTask task = Open(towns, "chain" + std::to_string(folder++));
        const rdmDba region = towns.addresses[1];
        ASSERT_EQ(d_csoset(kTownsSet, &region, task, 0), 0);
        int32_t count = -1;
        const int32_t status = d_members(kTownsSet, &count, task, 0);
        EXPECT_EQ(status == 0 ? count : status, c.members) << c.what;
        int32_t step = d_findfm(kTownsSet, task, 0);
        int steps = 0;
        while (step == 0 && steps < 100) {
            step = d_findnm(kTownsSet, task, 0);
            ++steps;
        }
        EXPECT_EQ(step, c.walk) << c.what;
        EXPECT_LE(steps, 18) << c.what;
        TakeReports();
    }
}

TEST_F(DbRecordEdges, ACompoundKeyLeavesZerosBetweenItsComponents)
{
    DbLayout towns = TownsFixture::Build(false);
    towns.dictionary.fields[6].length = 30;   // TOWN_KEY: zip at 0, name moved to 8
    towns.dictionary.keys[1].position = 8;
    rdmTask task = Open(towns, "gaps");
    const size_t row = RegionTowns(towns)[0];
    const rdmDba town = towns.addresses[row];
    ASSERT_EQ(d_crset(&town, task, 0), 0);
    std::string key(30, 'u');
    ASSERT_EQ(d_crread(kTownKey, key.data(), key.size(), task, 0), 0);
    EXPECT_EQ(key, towns.FieldValue(row, 3) + std::string(4, '\0') + towns.FieldValue(row, 0) + std::string(2, '\0'));
}

TEST_F(DbRecordEdges, ACompactedFileWithoutRecords)
{
    DbSchema schema;
    schema.name = "empty";
    schema.version = "V3.10";
    DbCompaction compaction;
    compaction.indexName = "empty.x01";
    schema.files = {DbFileDef{.name = "empty.d00"}, DbFileDef{.name = "empty.d01", .compaction = compaction}};
    schema.records = {DbRecordDef{.name = "SYS", .file = 0, .system = true},
                      DbRecordDef{.name = "ITEM", .file = 1, .fields = {Field("N", 'i', 4)}}};
    DbContent content;
    content.rows = {DbRow{.type = 0}};
    rdmTask task = Open(CDbWriter::Layout(schema, content), "empty");
    EXPECT_EQ(d_recfrst(10001, task, 0), kRdmNotFound);
    EXPECT_EQ(d_reclast(10001, task, 0), kRdmNotFound);
    int32_t n = 0;
    EXPECT_EQ(rdmReadRecordAt(1000, &n, sizeof n, 0, 1, 1, task), kRdmInvalidAddress);
    TakeReports();
}

INSTANTIATE_TEST_SUITE_P(Copies, DbRecords,
                         ::testing::Values(Copy{false, false}, Copy{true, false}, Copy{false, true}, Copy{true, true}),
                         CopyName);

}  // namespace
