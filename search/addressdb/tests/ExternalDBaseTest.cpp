// The address database handle over databases the writers make and the engine opens: table
// counts and layouts, global table indexes, the table groups, statistics, failures and their
// log texts, simple address lists, clones (also of clones, and four searching at once).
#include "AddFieldsTables.h"
#include "CAddressDatabaseFactory.h"
#include "CAddressIndexHandle.h"
#include "CAddressListWindow.h"
#include "CAddressDbWriter.h"
#include "CAddressSearcher.h"
#include "CAddressTableRef.h"
#include "CAttributeTableContent.h"
#include "CCountingEnginePool.h"
#include "CDbSearchCursor.h"
#include "CDbTableSet.h"
#include "CKeyRangeSearch.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapListNode.h"
#include "CMapSession.h"
#include "CEngLayerRecord.h"
#include "CEngineState.h"
#include "CFastCacheCursor.h"
#include "CFastCacheWriter.h"
#include "CLayerTableWriter.h"
#include "CNameGroupTable.h"
#include "CIniTextWriter.h"
#include "CPlaceGroupDatabase.h"
#include "CPlaceGroupSet.h"
#include "CPoiTableWriter.h"
#include "CSessionAddressIndex.h"
#include "CSessionAddressMap.h"
#include "CUShortArray.h"
#include "DbTestFixture.h"
#include "EngAllocators.h"
#include "EngHooks.h"
#include "EngMemory.h"
#include "EngResultCodes.h"
#include "EngServices.h"
#include "ExternalDBase.h"
#include "IFastCacheSource.h"
#include "ForwardingEngDbCalls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace cvnAddressTesting;

namespace {

using Pool = cvnMapTesting::CCountingEnginePool;
using cvnDbTesting::DbLayout;

std::mutex g_logMutex;
std::vector<std::string> g_log;

void RecordLog(const char* text)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.emplace_back(text);
}

// The engine's calls with chosen ones failing.
class FailingCalls final : public cvnDbTesting::ForwardingEngDbCalls {
public:
    int openTaskFailsAt = -1;   // the n-th OpenTask (from 0) fails
    int openTasks = 0;
    bool setPagesFails = false;
    bool cloneFails = false;
    std::string unknownName;

    int32_t OpenTask(EngDbTask* task, void* context) override
    {
        return openTasks++ == openTaskFailsAt ? -1 : real.OpenTask(task, context);
    }
    int32_t CloneOnto(EngDbTask task, EngDbTask source) override
    {
        return cloneFails ? -1 : real.CloneOnto(task, source);
    }
    int32_t SetPages(int32_t pages, int32_t indexPages, EngDbTask task) override
    {
        return setPagesFails ? -1 : real.SetPages(pages, indexPages, task);
    }
    int32_t DbNum(const char* name, EngDbTask task) override
    {
        return name == unknownName ? kEngDbUnknownName : real.DbNum(name, task);
    }
};

// Records what the handle asks of the additional-fields tables.
class AddFieldsTables final : public IAddFieldsTables {
public:
    struct Table final : ILayerAddFields {
        int32_t types[kParts] = {};
        void ClearItems() override {}
        bool DecodeItems(uint32_t) override { return false; }
        uint32_t ItemCount() const override { return 0; }
        const char* ItemText(uint32_t) const override { return nullptr; }
        const char* ItemLabel(uint32_t) const override { return nullptr; }
        bool ReadAllFields(uint32_t) override { return false; }
        uint32_t SlotCount() const override { return 0; }
        const CAddressFieldSlot* Slot(uint32_t) const override { return nullptr; }
    };
    int live = 0;
    bool complete = true;

    ILayerAddFields* Create(uint16_t, EngDbTask) override
    {
        ++live;
        return new Table();
    }
    bool Init(ILayerAddFields& table, int32_t, const int32_t[kParts], const int32_t types[kParts]) override
    {
        std::memcpy(static_cast<Table&>(table).types, types, sizeof(int32_t) * kParts);
        return complete;
    }
    ILayerAddFields* Clone(const ILayerAddFields& source, EngDbTask) override
    {
        ++live;
        return new Table(static_cast<const Table&>(source));
    }
    void Destroy(ILayerAddFields* table) override
    {
        --live;
        delete static_cast<Table*>(table);
    }
};

// One group of record types of a database: record types [first, first + count) of a writer's
// layout (file i belongs to record type i in both writers).
struct Piece {
    DbLayout layout;
    int first = 0;
    int count = 0;
};

DbLayout Compose(const std::string& name, const std::vector<Piece>& pieces)
{
    cvnDbTesting::DbSchema schema;
    schema.name = name;
    cvnDbTesting::DbContent content;
    for (const Piece& piece : pieces) {
        const int records = static_cast<int>(schema.records.size()) - piece.first;
        const int sets = static_cast<int>(schema.sets.size());
        const auto inside = [&](int type) { return type >= piece.first && type < piece.first + piece.count; };
        for (int r = piece.first; r < piece.first + piece.count; ++r) {
            cvnDbTesting::DbFileDef file = piece.layout.schema.files[static_cast<size_t>(r)];
            file.name = name + ".d" + std::to_string(schema.files.size());
            schema.files.push_back(file);
            cvnDbTesting::DbRecordDef record = piece.layout.schema.records[static_cast<size_t>(r)];
            record.file = static_cast<int>(schema.files.size()) - 1;
            schema.records.push_back(record);
        }
        std::map<size_t, size_t> rows;
        for (size_t i = 0; i < piece.layout.content.rows.size(); ++i) {
            cvnDbTesting::DbRow row = piece.layout.content.rows[i];
            if (inside(row.type)) {
                rows[i] = content.rows.size();
                row.type += records;
                content.rows.push_back(row);
            }
        }
        std::map<int, int> setsTaken;
        for (size_t s = 0; s < piece.layout.schema.sets.size(); ++s) {
            cvnDbTesting::DbSetDef set = piece.layout.schema.sets[s];
            bool all = inside(set.owner);
            for (int member : set.members) {
                all = all && inside(member);
            }
            if (!all) {
                continue;
            }
            set.owner += records;
            for (int& member : set.members) {
                member += records;
            }
            setsTaken[static_cast<int>(s)] = static_cast<int>(schema.sets.size());
            schema.sets.push_back(set);
        }
        for (const cvnDbTesting::DbLink& link : piece.layout.content.links) {
            if (setsTaken.count(link.set) != 0 && rows.count(link.owner) != 0 && rows.count(link.member) != 0) {
                content.links.push_back(cvnDbTesting::DbLink{setsTaken[link.set], rows[link.owner], rows[link.member]});
            }
        }
        (void)sets;
    }
    return cvnDbTesting::CDbWriter::Layout(schema, content);
}

// A layer table of the names (one row each, feature value 10 + i) with an attribute field.
LayerTableContents Streets(const std::vector<std::string>& names, std::vector<ZipRow> zips = {})
{
    LayerTableContents contents;
    contents.attributes = {{"ZIP_REF", 'l', 4, CLayerFieldDesc::kUnsigned}, {"RANGE", 'l', 4, CLayerFieldDesc::kUnsigned}};
    for (size_t i = 0; i < names.size(); ++i) {
        const uint32_t id = contents.names.Add(names[i]);
        contents.rows.push_back(LayerRow{id, static_cast<int32_t>(10 + i), 1, 0,
                                         {CLayerTableWriter::Bytes32(1), CLayerTableWriter::Bytes32(0)}});
    }
    contents.zips = std::move(zips);
    if (!contents.zips.empty()) {
        contents.zipNames.Add("Avon");
    }
    return contents;
}

Piece LayerGroup(const std::vector<std::string>& names)
{
    return Piece{CLayerTableWriter::Build(Streets(names)), 0, 3};
}

Piece ZipGroup()
{
    return Piece{CLayerTableWriter::Build(Streets({"x"}, {ZipRow{12345, 1, 0, 0}, ZipRow{23456, 1, 0, 0}})), 3, 2};
}

Piece PoiGroup()
{
    PoiTableContents contents;
    const uint32_t id = CPoiTableWriter::RowNameId(contents.texts.Add("Cafe"));
    contents.rows.push_back(PoiRow{id, 1, 7, 1, 0});
    PoiField food{.name = "FOOD", .type = 1, .firstRow = 1, .lastRow = 1};
    contents.fields = {food};
    return Piece{CPoiTableWriter::Build(contents), 0, 5};
}

// What the map configuration would hand over for one database.
struct Layout {
    int16_t poi = -1;
    int16_t help = -1;
    int16_t zipGroup = -1;
    int16_t addFieldsGroup = -1;
    int places = 0;   // 1 a place index, 2 with its zip index, 3 with a pure zip index
    std::vector<std::pair<uint16_t, uint16_t>> zipPairs{};
    std::vector<std::pair<uint16_t, uint16_t>> rangePairs{};
    std::string simple{};   // "count triples..."
};

class HandleTest : public cvnDbTesting::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        RdmInstallEngDbCalls();
        Pool::Install();
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
        g_log.clear();
        static const EngLogCallbacks log{&RecordLog, nullptr};
        EngSetLogCallbacks(&log);
        area_.resize(44376);
        holderWord_ = area_.data();
    }
    void TearDown() override
    {
        handles_.clear();
        refs_.clear();
        simple_.clear();
        EngClearLogCallbacks();
        EngSetDbCalls(nullptr);
        EngFreeAllocators();
        EXPECT_EQ(Pool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
        DbTest::TearDown();
    }

    std::string Write(const std::string& name, const std::vector<Piece>& pieces)
    {
        return WriteDatabase(Compose(name, pieces), name);
    }

    // The handle over the paths with one layout each; groups_ and layers_ as set by the test.
    ExternalDBase& Open(const std::vector<std::string>& paths, const std::vector<Layout>& layouts,
                        CExternalDbServices services = {})
    {
        std::string names;
        std::vector<CExternalDbLayout> made;
        for (size_t d = 0; d < paths.size(); ++d) {
            names += (d != 0 ? ";" : "") + paths[d];
            const Layout& layout = layouts[d];
            auto refs = std::make_unique<CAddressTableRef[]>(3);
            const auto fill = [](CAddressTableRef& ref, int16_t table, const auto& pairs) {
                std::string text = std::to_string(table) + " " + std::to_string(pairs.size());
                for (const auto& [t, f] : pairs) {
                    text += ' ' + std::to_string(t) + ' ' + std::to_string(f);
                }
                ref.Parse(text.c_str());
            };
            fill(refs[0], layout.zipGroup, layout.zipPairs);
            refs[0].zipUsesPlaceIndex = layout.places >= 1 ? 1 : 0;
            refs[0].placeUsesZipIndex = layout.places >= 2 ? 1 : 0;
            refs[0].placeUsesPureZipIndex = layout.places >= 3 ? 1 : 0;
            fill(refs[1], layout.addFieldsGroup, std::vector<std::pair<uint16_t, uint16_t>>{});
            fill(refs[2], layout.rangePairs.empty() ? int16_t{-1} : int16_t{0}, layout.rangePairs);
            auto simple = std::make_unique<CSimpleAddressInfo>();
            if (!layout.simple.empty()) {
                simple->Parse(layout.simple.c_str());
            }
            simple->firstGroup = static_cast<uint16_t>(d);
            made.push_back(CExternalDbLayout{layout.poi, layout.help, refs.get(), simple.get()});
            refs_.push_back(std::move(refs));
            simple_.push_back(std::move(simple));
        }
        std::vector<CNameGroupTable*> groups;
        for (CNameGroupTable& group : groups_) {
            groups.push_back(&group);
        }
        handles_.push_back(std::make_unique<ExternalDBase>(
            names.c_str(), layers_.empty() ? nullptr : layers_.data(), static_cast<uint16_t>(layers_.size()),
            groups.data(), static_cast<uint16_t>(groups.size()), made.data(), &holderWord_, services));
        return *handles_.back();
    }

    // A name group of database d naming its table t (name groups attach only with layers).
    CNameGroupTable& Group(int16_t database, int16_t table)
    {
        if (layers_.empty()) {
            CEngLayerRecord layer{};
            layer.dbNumber = -1;
            layer.dbReference = -1;
            layers_.push_back(layer);
        }
        CNameGroupTable& group = groups_.emplace_back();
        group.dbNumber = database;
        group.tableIndex = table;
        group.mapNumber = static_cast<uint16_t>(database);
        group.sortOrder = kCollationNoCase;
        return group;
    }

    static std::string NameAt(MainLayRecord& table, uint32_t slot)
    {
        char buffer[MainLayRecord::kRecordBufferSize] = {};
        uint32_t id = 0;
        return table.ReadNameAt(slot, buffer, 100, &id) ? buffer : "?";
    }

    std::vector<uint8_t> area_;
    void* holderWord_ = nullptr;
    std::vector<CEngLayerRecord> layers_;
    std::deque<CNameGroupTable> groups_;
    std::vector<std::unique_ptr<CAddressTableRef[]>> refs_;
    std::vector<std::unique_ptr<CSimpleAddressInfo>> simple_;
    std::vector<std::unique_ptr<ExternalDBase>> handles_;
};

TEST_F(HandleTest, TableCountsFollowTheLayoutOfEachDatabase)
{
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        Layout layout;
        bool valid;
        uint16_t tables;
    };
    AddFieldsTables addFields;
    const std::vector<Case> cases = {
        {"layer groups only: R / 3", {LayerGroup({"Ash"}), LayerGroup({"Birch"})}, {}, true, 2},
        {"two record types left over fall away", {LayerGroup({"Ash"}), Piece{ZipGroup().layout, 3, 2}}, {}, true, 1},
        {"zip, POI, help and additional fields: 2 + (R - 15) / 3",
         {PoiGroup(), PoiGroup(), LayerGroup({"Ash"}), ZipGroup(), LayerGroup({"Elm"}), LayerGroup({"Oak"})},
         {.poi = 0, .help = 1, .zipGroup = 3, .addFieldsGroup = 5},
         true, 4},
        {"a POI table the record types cannot hold", {LayerGroup({"Ash"})}, {.poi = 0}, false, 0},
        {"a POI index past the tables: the short rest truncates toward zero", {LayerGroup({"Ash"})}, {.poi = 5}, true,
         1},
        {"more special groups than record types: a negative count",
         {LayerGroup({"Ash"})},
         {.poi = 0, .help = 1, .zipGroup = 0, .addFieldsGroup = 0},
         false, 0},
        {"a pure zip group running past the record types",
         {LayerGroup({"Ash"}), LayerGroup({"Elm"})},
         {.zipGroup = 0, .places = 3},
         false, 0},
        {"a POI group without its sets", {LayerGroup({"Ash"}), LayerGroup({"Elm"}), LayerGroup({"Oak"})}, {.poi = 1},
         false, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = Write("count" + std::to_string(n++), c.pieces);
        ExternalDBase& handle = Open({path}, {c.layout}, {.addFields = &addFields});
        EXPECT_EQ(handle.IsValidate(), c.valid) << c.what;
        if (c.valid) {
            EXPECT_EQ(handle.TableCount(), c.tables) << c.what;
            EXPECT_EQ(handle.DatabaseCount(), 1u) << c.what;
        }
    }
    EXPECT_TRUE(g_log.empty()) << g_log.front();
    handles_.clear();
    EXPECT_EQ(addFields.live, 0);
}

TEST_F(HandleTest, TableGroupsAreSetUpInWalkOrder)
{
    AddFieldsTables addFields;
    // A zip group and an additional-fields group at one position, between layer groups.
    const std::string path = Write("groups", {PoiGroup(), LayerGroup({"Ash", "Birch"}), ZipGroup(), LayerGroup({"x"}),
                                              LayerGroup({"Cedar", "Dogwood", "Elm"}), PoiGroup()});
    Layout layout{.poi = 0, .help = 3, .zipGroup = 2, .addFieldsGroup = 2, .zipPairs = {{1, 0}}};
    ExternalDBase& handle = Open({path}, {layout}, {.addFields = &addFields});
    ASSERT_TRUE(handle.IsValidate());
    ASSERT_EQ(handle.TableCount(), 4u) << "2 + (21 - 15) / 3";
    ASSERT_NE(handle.LayerTable(0)->Table(), nullptr) << "the POI table";
    CDbTable& poiTable = *handle.LayerTable(0)->Table();
    ASSERT_EQ(poiTable.EnsureLoaded(), 1);
    const CDbFieldDesc* field = CDbTable::GetRecordType(&poiTable, 0);
    ASSERT_NE(field, nullptr);
    ASSERT_NE(field->name, nullptr) << "the handle keeps the field names";
    EXPECT_STREQ(field->name, "FOOD");
    EXPECT_EQ(handle.LayerTable(1)->RecordCount(), 2u);
    EXPECT_EQ(NameAt(*handle.LayerTable(1), 2), "Birch");
    EXPECT_EQ(handle.ZipTable(0)->RecordCount(), 2u) << "record types 10008 and 10009";
    const auto& table = static_cast<const AddFieldsTables::Table&>(*handle.AddFieldsTable(0));
    EXPECT_EQ(std::vector<int32_t>(table.types, table.types + 3), (std::vector<int32_t>{10012, 10011, 10010}))
        << "the additional-fields group follows the zip group at the same position";
    EXPECT_EQ(handle.LayerTable(2)->RecordCount(), 3u) << "the layer group after both";
    EXPECT_EQ(handle.LayerTable(2)->ZipTable(), nullptr);
    EXPECT_TRUE(handle.LayerTable(3)->IsEmptyMode()) << "the help table";
    EXPECT_EQ(handle.LayerTable(1)->ZipTable(), handle.ZipTable(0));
    EXPECT_EQ(handle.LayerTable(1)->GetLogicalFieldCount(), 2u + 3u) << "the zip field's three texts";

    addFields.complete = false;
    EXPECT_FALSE(Open({path}, {layout}, {.addFields = &addFields}).IsValidate());

    // The help index naming the POI table: the POI table it stays.
    const std::string same = Write("same", {PoiGroup(), LayerGroup({"Ash"}), PoiGroup()});
    ExternalDBase& poi = Open({same}, {Layout{.poi = 0, .help = 0}});
    ASSERT_TRUE(poi.IsValidate());
    EXPECT_NE(poi.LayerTable(0)->Table(), nullptr);
    EXPECT_FALSE(poi.LayerTable(0)->IsEmptyMode());
    handles_.clear();
    EXPECT_EQ(addFields.live, 0);
}

TEST_F(HandleTest, TableIndexesBecomeGlobalAndStayInsideTheirDatabase)
{
    const std::string first = Write("first", {LayerGroup({"Ash"}), LayerGroup({"Birch"})});
    const std::string second = Write("second", {LayerGroup({"Cedar"}), LayerGroup({"Dogwood", "Elm"}), ZipGroup()});
    struct Entry {
        int16_t database;
        int16_t table;
        int16_t global;
    };
    const Entry entries[] = {{0, 1, 1}, {1, 0, 2}, {1, 1, 3}, {1, 2, -1}, {-1, 4, 4}, {0, -1, -1}};
    for (const Entry& e : entries) {
        CEngLayerRecord layer{};
        layer.dbNumber = e.database;
        layer.dbReference = e.table;
        layers_.push_back(layer);
    }
    for (const Entry& e : entries) {
        Group(e.database, e.table);
    }
    ExternalDBase& handle = Open({first, second}, {Layout{}, Layout{.zipGroup = 2, .zipPairs = {{1, 0}, {2, 0}}}});
    ASSERT_TRUE(handle.IsValidate());
    ASSERT_EQ(handle.TableCount(), 4u);
    EXPECT_EQ(handle.FirstTable(1), 2u);
    for (size_t i = 0; i < std::size(entries); ++i) {
        EXPECT_EQ(layers_[i].dbReference, entries[i].global) << i;
        EXPECT_EQ(groups_[i].tableIndex, entries[i].global) << i;
    }
    // The second database's zip pair of table 1 links its own table 1, the pair past its
    // tables none.
    EXPECT_EQ(handle.LayerTable(3)->ZipTable(), handle.ZipTable(1));
    EXPECT_EQ(handle.LayerTable(1)->ZipTable(), nullptr);
    EXPECT_EQ(NameAt(*handle.LayerTable(3), 2), "Elm");
    EXPECT_EQ(handle.LayerTable(3)->NameGroup(), &groups_[2]);
    EXPECT_EQ(handle.MapIndexOf(1), 1u);
    EXPECT_EQ(handle.LayerTable(3)->MapIndex(), 1u);
}

TEST_F(HandleTest, FailuresLeaveTheHandleInvalidWithTheirTexts)
{
    const std::string path = Write("fail", {LayerGroup({"Ash"})});
    FailingCalls calls;
    EngSetDbCalls(&calls);
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        int openTaskFailsAt;
        bool setPagesFails;
        std::string unknown;
        bool valid;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"one database", {path}, -1, false, "", true, {}},
        {"no task", {path}, 0, false, "", false, {"d_opentask() failed !"}},
        {"pages refused", {path}, -1, true, "", true, {"d_setpages failed in ExternalDBase::ExternalDBase"}},
        {"a database that cannot open", {path, Host("nowhere/none")}, -1, false, "", false, {"d_open() failed !"}},
        {"a name d_dbnum does not find", {path}, -1, false, path, false, {}},
    };
    for (const Case& c : cases) {
        calls.openTasks = 0;
        calls.openTaskFailsAt = c.openTaskFailsAt;
        calls.setPagesFails = c.setPagesFails;
        calls.unknownName = c.unknown;
        g_log.clear();
        ExternalDBase& handle = Open(c.paths, std::vector<Layout>(c.paths.size()));
        EXPECT_EQ(handle.IsValidate(), c.valid) << c.what;
        EXPECT_EQ(handle.TableCount(), c.valid ? 1u : 0u) << c.what;
        EXPECT_EQ(g_log, c.log) << c.what;
        handles_.clear();
    }
    RdmInstallEngDbCalls();
}

TEST_F(HandleTest, ClonesHaveTheirOwnTablesAndReportEachFailure)
{
    const std::string path = Write("clone", {LayerGroup({"Ash", "Birch"}), ZipGroup()});
    FailingCalls calls;
    EngSetDbCalls(&calls);
    Group(0, 0);
    ExternalDBase& owner = Open({path}, {Layout{.zipGroup = 1, .zipPairs = {{0, 0}}}});
    ASSERT_TRUE(owner.IsValidate());
    EXPECT_EQ(ExternalDBase::DatabaseList(), path);

    void* area = area_.data();
    std::unique_ptr<ExternalDBase> clone(owner.Clone(&area));
    ASSERT_NE(clone, nullptr);
    ASSERT_TRUE(clone->IsValidate());
    std::unique_ptr<ExternalDBase> second(clone->Clone(&area));
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->IsValidate()) << "a clone of a clone";
    for (ExternalDBase* handle : {clone.get(), second.get()}) {
        EXPECT_FALSE(handle->IsOwner());
        EXPECT_NE(handle->Task(), owner.Task());
        ASSERT_EQ(handle->TableCount(), 1u);
        MainLayRecord& table = *handle->LayerTable(0);
        EXPECT_NE(&table, owner.LayerTable(0));
        EXPECT_EQ(table.ZipTable(), handle->ZipTable(0)) << "its own zip table";
        EXPECT_EQ(table.NameGroup(), &groups_[0]) << "the shared group";
        EXPECT_EQ(table.RecordCount(), 2u);
        EXPECT_EQ(NameAt(table, 2), "Birch");
        EXPECT_EQ(handle->Parts().texts.size(), owner.Parts().texts.size());
    }
    second.reset();
    clone.reset();
    EXPECT_EQ(ExternalDBase::DatabaseList(), path) << "a clone leaves the list alone";

    struct Case {
        const char* what;
        int openTaskFailsAt;
        bool setPagesFails;
        bool cloneFails;
        bool valid;
        const char* text;
    };
    const Case cases[] = {
        {"no task", 0, false, false, false, "d_opentask() failed in ExternalDBase::Clone() !"},
        {"pages refused", -1, true, false, true, "d_setpages failed in ExternalDBase::Clone()"},
        {"no database task", -1, false, true, false, "d_clone() failed in ExternalDBase::Clone()"},
    };
    for (const Case& c : cases) {
        calls.openTasks = 0;
        calls.openTaskFailsAt = c.openTaskFailsAt;
        calls.setPagesFails = c.setPagesFails;
        calls.cloneFails = c.cloneFails;
        g_log.clear();
        std::unique_ptr<ExternalDBase> made(owner.Clone(&area));
        ASSERT_NE(made, nullptr) << c.what;
        EXPECT_EQ(made->IsValidate(), c.valid) << c.what;
        EXPECT_EQ(g_log, std::vector<std::string>{c.text}) << c.what;
    }
    calls.openTaskFailsAt = -1;
    calls.setPagesFails = false;
    calls.cloneFails = false;

    {
        ExternalDBase invalid(path.c_str(), nullptr, 0, nullptr, 0, nullptr, &holderWord_);
        g_log.clear();
        EXPECT_EQ(invalid.Clone(&area), nullptr);
        EXPECT_EQ(g_log, std::vector<std::string>{"ExternalDBase::Clone() failed due to IsValidate() failure."});
    }
    EXPECT_EQ(ExternalDBase::DatabaseList(), path) << "an invalid handle leaves the list alone";
    handles_.clear();
    EXPECT_EQ(ExternalDBase::DatabaseList(), "") << "the owner frees it";
    RdmInstallEngDbCalls();
}

TEST_F(HandleTest, OnlyTheOpeningSetsTheAddressInformationFlag)
{
    const std::string path = Write("flags", {LayerGroup({"Ash"}), ZipGroup(), LayerGroup({"Birch"})});
    CNameGroupTable& streets = Group(0, 0);
    CNameGroupTable& plain = Group(0, 1);
    const Layout layout{.zipGroup = 1, .zipPairs = {{0, 0}}, .rangePairs = {{0, 1}, {1, 1}}};
    ExternalDBase& owner = Open({path}, {layout});
    ASSERT_TRUE(owner.IsValidate());
    EXPECT_EQ(streets.addressInfo, 1) << "a range object and field";
    EXPECT_NE(owner.LayerTable(0)->Range(), nullptr);
    EXPECT_EQ(plain.addressInfo, 0) << "a range field without a zip link";
    EXPECT_EQ(owner.LayerTable(1)->Range(), nullptr);
    EXPECT_EQ(owner.LayerTable(1)->RangeField(), 1u) << "the field stays, unexpanded";
    EXPECT_EQ(owner.LayerTable(1)->GetLogicalFieldCount(), 2u);

    // Other threads read the flags while sessions clone: a clone writes none of them.
    streets.addressInfo = 0;
    void* area = area_.data();
    std::unique_ptr<ExternalDBase> clone(owner.Clone(&area));
    ASSERT_TRUE(clone->IsValidate());
    EXPECT_NE(clone->LayerTable(0)->Range(), nullptr);
    EXPECT_EQ(streets.addressInfo, 0);
}

TEST_F(HandleTest, ARangeFieldOnTheZipFieldFailsTheOpening)
{
    const std::string path = Write("rangezip", {LayerGroup({"Ash"}), ZipGroup(), LayerGroup({"Birch"})});
    Group(0, 0);
    Group(0, 1);
    ExternalDBase& handle = Open({path}, {Layout{.zipGroup = 1, .zipPairs = {{0, 0}, {1, 0}},
                                                 .rangePairs = {{0, 1}, {1, 0}}}});
    EXPECT_FALSE(handle.IsValidate()) << "table 1 fails its validity test";
    EXPECT_TRUE(g_log.empty());
}

TEST_F(HandleTest, SimpleAddressFieldsOnlyBelowTheLogicalFieldCount)
{
    const std::string path = Write("simple", {LayerGroup({"Ash"}), LayerGroup({"Birch"}), LayerGroup({"Cedar"})});
    Group(0, 0);
    Group(0, 1);
    Group(0, 2);
    // Triples: group 0 fields 0 and 1; group 1 field 1 and 2 (past its two fields); group 5
    // does not exist.
    ExternalDBase& handle = Open({path}, {Layout{.simple = "3 0 0 1 1 1 2 5 0 1"}});
    ASSERT_TRUE(handle.IsValidate());
    EXPECT_EQ(handle.LayerTable(0)->FromField(), 0u);
    EXPECT_EQ(handle.LayerTable(0)->ToField(), 1u);
    EXPECT_EQ(handle.LayerTable(1)->FromField(), 1u);
    EXPECT_EQ(handle.LayerTable(1)->ToField(), MainLayRecord::kNoIndex);
    EXPECT_EQ(handle.LayerTable(2)->FromField(), MainLayRecord::kNoIndex);
}

TEST_F(HandleTest, StatisticsAreTakenInWalkOrder)
{
    class OneMapSet final : public IFastCacheSource {
    public:
        std::string path;
        bool GetFirstEntryPath(CRefStrStd* out) override
        {
            *out = path.c_str();
            return true;
        }
        uint32_t GetMapCount() override { return 1; }
        CIniFile* GetIniFile(uint32_t) override { return nullptr; }
        bool GetMapPath(uint32_t, CRefStrStd* out) override { return GetFirstEntryPath(out); }
    } set;
    set.path = "\\SDMMC\\ext\\base.img";
    const auto entry = [](uint32_t count) {
        std::string bytes(CFastCacheCursor::kDatabaseRecordSize, '\0');
        std::memcpy(bytes.data(), &count, sizeof count);
        return bytes;
    };
    cvnMapTesting::CFastCacheWriter::Write(cvnMapTesting::CFastCacheWriter::DatabaseCache({entry(7), entry(9), entry(4)}),
                                           Host("SDMMC/ext/fast_db.dta"));
    const std::string path = Write("stats", {LayerGroup({"Ash", "Birch"}), ZipGroup(), LayerGroup({"Cedar"})});
    Group(0, 0);
    CEngineState state;
    state.LoadCacheList(set);
    const Layout layout{.zipGroup = 1};
    ExternalDBase& counted = Open({path}, {layout}, {.startupState = &state});
    ASSERT_TRUE(counted.IsValidate());
    EXPECT_EQ(counted.LayerTable(0)->RecordCount(), 7u);
    EXPECT_EQ(counted.ZipTable(0)->RecordCount(), 9u);
    EXPECT_EQ(counted.LayerTable(1)->RecordCount(), 4u);
    EXPECT_FALSE(state.IsCacheLoaded()) << "freed after the walk";

    ExternalDBase& plain = Open({path}, {layout});
    EXPECT_EQ(plain.LayerTable(0)->RecordCount(), 2u);
    EXPECT_EQ(plain.ZipTable(0)->RecordCount(), 2u);
    EXPECT_EQ(plain.LayerTable(1)->RecordCount(), 1u);
}

// Each clone searches on its own thread and reads its group's flags while further sessions
// clone the owner (ThreadSanitizer reports a clone that writes the flags).
TEST_F(HandleTest, FourClonesSearchAtOnce)
{
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        names.push_back("Street " + std::to_string(1000 + i));
    }
    const std::string path = Write("threads", {LayerGroup(names), ZipGroup()});
    Group(0, 0);
    ExternalDBase& owner = Open({path}, {Layout{.zipGroup = 1, .zipPairs = {{0, 0}}, .rangePairs = {{0, 1}}}});
    ASSERT_TRUE(owner.IsValidate());
    ASSERT_EQ(groups_[0].addressInfo, 1);

    std::vector<std::vector<uint8_t>> areas(4, std::vector<uint8_t>(44376));
    std::vector<void*> words;
    std::vector<std::unique_ptr<ExternalDBase>> clones;
    for (auto& area : areas) {
        words.push_back(area.data());
    }
    for (void*& word : words) {
        clones.emplace_back(owner.Clone(&word));
        ASSERT_TRUE(clones.back()->IsValidate());
    }
    std::vector<int> found(4, 0);
    std::vector<int> flagged(4, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < clones.size(); ++t) {
        threads.emplace_back([&, t] {
            MainLayRecord& table = *clones[t]->LayerTable(0);
            for (int round = 0; round < 3; ++round) {
                for (size_t i = t; i < names.size(); i += 7) {
                    int status = 0;
                    uint32_t slot = 0;
                    if (table.FindKey(names[i].c_str(), &status) && status == kDbFindExact &&
                        table.GetPosition(&slot, nullptr) && NameAt(table, slot) == names[i]) {
                        ++found[t];
                    }
                    flagged[t] += table.NameGroup()->addressInfo;
                }
            }
        });
    }
    std::vector<uint8_t> sessionArea(44376);
    void* sessionWord = sessionArea.data();
    for (int session = 0; session < 8; ++session) {
        std::unique_ptr<ExternalDBase> clone(owner.Clone(&sessionWord));
        EXPECT_TRUE(clone != nullptr && clone->IsValidate());
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (size_t t = 0; t < clones.size(); ++t) {
        int expected = 0;
        for (size_t i = t; i < names.size(); i += 7) {
            expected += 3;
        }
        EXPECT_EQ(found[t], expected) << t;
        EXPECT_EQ(flagged[t], expected) << t;
    }
}

TEST_F(HandleTest, TheAdditionalFieldsGroupOpensTablesThatDecodeAlsoInClones)
{
    // The group as the address-database writer lays it out: field types, stream B, stream A.
    cvnAddressTesting::AddressDbContents fields;
    fields.streams = true;
    fields.fieldTypes.emplace_back(fields.streamB.Add("Zip"), 0xC200);
    const uint32_t list = fields.streamA.Add(std::string("\x00\x00\x07\xFF", 4), false);
    const Piece group{cvnAddressTesting::CAddressDbWriter::Build(fields), 6, 3};
    const std::string path = Write("addfields", {LayerGroup({"Ash"}), ZipGroup(), group});
    ExternalDBase& owner = Open({path}, {Layout{.zipGroup = 1, .addFieldsGroup = 1}},
                                {.addFields = &CAddFieldsTables::Instance()});
    ASSERT_TRUE(owner.IsValidate());
    void* area = area_.data();
    std::unique_ptr<ExternalDBase> clone(owner.Clone(&area));
    ASSERT_NE(clone, nullptr);
    ASSERT_TRUE(clone->IsValidate());
    for (ExternalDBase* handle : {&owner, clone.get()}) {
        ILayerAddFields* table = handle->AddFieldsTable(0);
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(table->ReadAllFields(list));
        ASSERT_EQ(table->SlotCount(), 1u);
        EXPECT_EQ(table->Slot(0)->Unit(0), 7u);
    }
    EXPECT_NE(clone->AddFieldsTable(0), owner.AddFieldsTable(0));
}

}  // namespace

// The engine's layer type sets through the handle: a place layer of an address table whose
// group has a category distribution gives the categories its member holds; other layers the
// value items of their member. Without the handle the place layers give nothing.
TEST_F(HandleTest, PlaceLayersGiveTheirCategoriesThroughTheHandle)
{
    const std::string path = Write("types", {LayerGroup({"Ash"}), LayerGroup({"Elm"})});
    // Layer 0 the roads of table 1, layers 1 and 2 the places of table 0, layer 3 no table.
    const int16_t tables[4] = {1, 0, 0, -1};
    CNameGroupLayer groupLayers[4];
    for (uint32_t i = 0; i < 4; ++i) {
        CEngLayerRecord layer{};
        layer.dbNumber = tables[i] >= 0 ? int16_t{0} : int16_t{-1};
        layer.dbReference = tables[i];
        layers_.push_back(layer);
        groupLayers[i].tableIndex = tables[i];
    }
    uint8_t used[4] = {};
    CNameGroupTable& places = groups_.emplace_back();
    ASSERT_TRUE(places.ParseDefinition("PLACES 2 1 ( ) 2 ( 9 )", used, groupLayers, 4, 0, 0, true));
    ASSERT_TRUE(places.ParseDistribution("3 0 ( 1 3 ) 1 ( 2 )"));
    CNameGroupTable& roads = groups_.emplace_back();
    ASSERT_TRUE(roads.ParseDefinition("ROADS 1 0 ( 40 41 )", used, groupLayers, 4, 1, 0, false));
    for (CNameGroupTable& group : groups_) {
        group.dbNumber = 0;
    }
    ExternalDBase& handle = Open({path}, {Layout{}});
    ASSERT_TRUE(handle.IsValidate());
    ASSERT_EQ(handle.LayerTable(0)->NameGroup(), &places);

    CAttributeTable data;
    ASSERT_TRUE(data.Allocate(4, 1));
    CAttributeLayer layers[4];
    layers[0].nameGroup = 1;
    layers[1].nameGroup = 0;
    layers[2].nameGroup = 0;
    layers[3].kind = CAttributeLayer::kKindPlainValue;
    CAttributeTableContent::Of(data).SetLayers(layers, 4);
    CNameGroupTable* groups[2] = {&places, &roads};
    CAttributeTableContent::Of(data).SetGroups(groups, 2);

    struct Case {
        uint32_t layer;
        bool withHandle;
        int result;
        std::vector<uint16_t> types;
    };
    const Case cases[] = {
        {0, true, 1, {40, 41}},   // no distribution: the member's value items
        {1, true, 1, {1, 3}},     // the member's categories, ascending
        {2, true, 1, {2}},        // its categories, not its value item
        {3, true, 1, {0}},        // no table: a kind-15 layer's code 0
        {4, true, 0, {}},         // beyond the layers
        {1, false, 1, {}},
        {0, false, 1, {40, 41}},
    };
    for (const Case& c : cases) {
        CUShortArray types(10);
        EXPECT_EQ(CAddressDatabaseFactory::CollectLayerTypes(data, c.layer, types, c.withHandle ? &handle : nullptr),
                  c.result)
            << c.layer << " " << c.withHandle;
        std::vector<uint16_t> got;
        for (uint32_t i = 0; i < types.Length(); ++i) {
            got.push_back(types[i]);
        }
        EXPECT_EQ(got, c.types) << c.layer << " " << c.withHandle;
    }
    data.Clear();
}

// The search cursors of a map session: one per layer table in the handle's order, found by a
// layer through its global table index.
TEST_F(HandleTest, TheCursorSetHoldsOneCursorPerTableFoundByLayer)
{
    const std::string first = Write("first", {LayerGroup({"Ash"}), LayerGroup({"Birch"})});
    const std::string second = Write("second", {LayerGroup({"Cedar"}), LayerGroup({"Dogwood", "Elm"})});
    const std::pair<int16_t, int16_t> refs[] = {{0, 1}, {1, 1}, {-1, 9}, {0, -1}};
    for (const auto& [database, table] : refs) {
        CEngLayerRecord layer{};
        layer.dbNumber = database;
        layer.dbReference = table;
        layers_.push_back(layer);
    }
    ExternalDBase& handle = Open({first, second}, {Layout{}, Layout{}});
    ASSERT_TRUE(handle.IsValidate());
    ASSERT_EQ(handle.TableCount(), 4u);

    CDbSearchCursorSet set(&handle);
    ASSERT_EQ(set.Count(), 4u);
    for (uint32_t i = 0; i < set.Count(); ++i) {
        EXPECT_EQ(set.Cursor(i)->Reader(), handle.LayerTable(i)) << i;
        EXPECT_EQ(set.Cursor(i)->Set(), &set) << i;
    }
    struct Case {
        uint32_t layer;
        CDbSearchCursor* cursor;
    };
    const Case cases[] = {
        {0, set.Cursor(1)}, {1, set.Cursor(3)},
        {2, nullptr},   // a table index not below the cursor count
        {3, nullptr},   // no table
        {4, nullptr},   // beyond the layers
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.GetCursorByLayer(c.layer), c.cursor) << c.layer;
    }
    CDbSearchCursor* elm = set.GetCursorByLayer(1);
    int match = 0;
    ASSERT_TRUE(elm->FindString("Elm", &match, -1));
    EXPECT_EQ(elm->CurrentKey().record, 2u);
    EXPECT_FALSE(elm->Next());
    EXPECT_EQ(elm->CurrentKey().record, 2u);

    struct Names final : ILayerFeatureNames {
        bool ReadFeatureName(uint32_t, int32_t, uint16_t, char*, size_t) override { return false; }
    } names;
    set.SetFeatureNames(&names);
    EXPECT_EQ(handle.FeatureNames(), &names) << "the session for names binds through the set";
    set.SetFeatureNames(nullptr);
    EXPECT_EQ(handle.FeatureNames(), nullptr);

    CDbSearchCursorSet none(nullptr);
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_EQ(none.GetCursorByLayer(0), nullptr);
    none.SetFeatureNames(&names);
}

// A map session over one map whose context holds the handle, with a one-layer state.
struct SessionOverHandle {
    struct StateView final : ILayerStateView {
        double CurrentScale() const override { return 5000.0; }
        IntRect ViewRect() const override { return {0, 0, 240, 320}; }
        MapPoint Centre() const override { return {10.0, 50.0}; }
        MapBox ViewRectToGeoBox(const IntRect&) const override { return {9.0, 11.0, 49.0, 51.0}; }
        void ZoomAboutCentre(double) override {}
    };

    explicit SessionOverHandle(ExternalDBase& handle)
    {
        data.slots = slots;
        data.slotCount = 1;
        data.types = types;
        data.typeCount = 1;
        data.maps = maps;
        data.mapCount = 1;
        data.itemTypes = &itemTypes;
        data.defaults = defaults;
        if (state.Init(1) != 1) {
            return;
        }
        state.Bind(&data, &view, nullptr);
        auto* context = new CMapContext;
        context->addressDb = &handle;
        context->ownsDatabases = 0;   // the fixture's handle
        node = std::make_unique<CMapListNode>();
        CMapListNode::Init(node.get(), context, nullptr, true);
        MapSessionSet set;
        set.map = node.get();
        set.layerState = &state;
        set.mapData = &data;
        set.layers = layers;
        set.layerCount = 1;
        session = CMapSession::Open(set, {}, "Map", false);
    }

    StateView view;
    LayerSlotRecord slots[1] = {{"road", 1, 13, 0, 0, 0xFFFF, 0}};
    const uint16_t typeSlots[1] = {0};
    LayerTypeRecord types[1] = {{"all", 1, 0, 0, typeSlots, 1}};
    LayerMapRecord maps[1] = {{1, 0, 1, 0, {}}};
    LayerItemTypeTable itemTypes{nullptr, 0, nullptr, 0, {{0, 0}, {0, 0}}};
    uint8_t defaults[1] = {1};
    LayerStateMapData data{};
    CLayerState state;
    CLayerTableEntry layers[1] = {{{0, 0}, 0, 0, 13}};
    std::unique_ptr<CMapListNode> node;
    CMapSession* session = nullptr;   // owned by the node
};

// A map session's search cursors stand on the readers of its context's database: one per
// layer table, made with the session and gone when it loses its context.
TEST_F(HandleTest, AMapSessionsCursorsStandOnItsContextsDatabase)
{
    const std::string path = Write("session", {LayerGroup({"Ash"}), LayerGroup({"Birch", "Cedar"})});
    ExternalDBase& handle = Open({path}, {Layout{}});
    ASSERT_TRUE(handle.IsValidate());
    SessionOverHandle over(handle);
    ASSERT_TRUE(over.state.IsReady());
    CMapSession* session = over.session;
    std::unique_ptr<CMapListNode>& node = over.node;
    ASSERT_NE(session, nullptr);
    CDbSearchCursorSet* cursors = session->GetSearchCursors();
    ASSERT_NE(cursors, nullptr);
    ASSERT_EQ(cursors->Count(), handle.TableCount());
    for (uint32_t i = 0; i < cursors->Count(); ++i) {
        EXPECT_EQ(cursors->Cursor(i)->Reader(), handle.LayerTable(i)) << i;
    }
    int match = 0;
    ASSERT_TRUE(cursors->Cursor(1)->FindString("Cedar", &match, -1));
    EXPECT_EQ(match, 1);
    node->ReleaseContext();
    EXPECT_EQ(session->GetSearchCursors(), nullptr);
    node.reset();   // and the session with it
    EXPECT_TRUE(handle.IsValidate()) << "the session's cursors leave the database alone";
}

// An address searcher over a real map session: the session's first table with address
// information is the map's address layer; without its context the searcher is closed.
TEST_F(HandleTest, AnAddressSearcherOpensOverAMapSessionsAddressTable)
{
    // The second table's range field is its own: it carries address information.
    const std::string path = Write("searched", {LayerGroup({"Ash"}), ZipGroup(), LayerGroup({"Birch", "Cedar"})});
    Group(0, 0);
    Group(0, 1);
    const Layout layout{.zipGroup = 1, .zipPairs = {{0, 0}, {1, 0}}, .rangePairs = {{1, 1}}};
    ExternalDBase& handle = Open({path}, {layout});
    ASSERT_TRUE(handle.IsValidate());
    SessionOverHandle over(handle);
    ASSERT_NE(over.session, nullptr);
    CDbSearchCursorSet* cursors = over.session->GetSearchCursors();
    ASSERT_NE(cursors, nullptr);

    CSessionAddressMap map(*over.session);
    uint16_t first = 0xFFFF;
    uint16_t offset = 0;
    ASSERT_TRUE(map.GetLayerDescriptor(&first, &offset));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(offset, 1u) << "the table of the name group";
    IAddressSearchMap::LayerRecord record;
    ASSERT_TRUE(map.GetLayerRecord(0, &record));
    EXPECT_FALSE(record.hasAddressData) << "its range field is its zip field";
    ASSERT_TRUE(map.GetLayerRecord(1, &record));
    EXPECT_TRUE(record.hasAddressData);
    EXPECT_EQ(record.tableIndex, 1u);
    EXPECT_EQ(record.nameParts, handle.LayerTable(1)->NameGroup()->nameParts);
    EXPECT_FALSE(map.GetLayerRecord(2, &record));
    EXPECT_EQ(map.GetTable(1), cursors->Cursor(1));
    EXPECT_EQ(map.GetTable(2), nullptr);

    CAddressSearcher* searcher = nullptr;
    CAddressSearcher::Create(&searcher, map);
    ASSERT_NE(searcher, nullptr);
    EXPECT_TRUE(searcher->IsOpen());
    EXPECT_EQ(searcher->Table(), cursors->Cursor(1));
    EXPECT_FALSE(searcher->HasCityIndex()) << "the database has no place index";
    EXPECT_EQ(searcher->FindStreets("CED", 0), 2);
    char name[kDbNameBuffer] = {};
    ASSERT_EQ(searcher->ReadStreetRecord(1, name, nullptr), kEngDone);
    EXPECT_STREQ(name, "Birch");
    CAddressSearcher::Destroy(&searcher);

    over.node->ReleaseContext();
    EXPECT_FALSE(map.GetLayerDescriptor(&first, &offset));
    EXPECT_EQ(map.GetTable(1), nullptr);
    CAddressSearcher::Create(&searcher, map);
    ASSERT_NE(searcher, nullptr);
    EXPECT_FALSE(searcher->IsOpen()) << "a session without its context has no address layer";
    CAddressSearcher::Destroy(&searcher);
}

// Name groups find their cursor and, through their number, their table in the session's
// table set; a group made outside a set has no number.
TEST_F(HandleTest, NameGroupsFindTheirCursorAndTheirTableSetTable)
{
    const std::string path = Write("groups", {LayerGroup({"Ash"}), LayerGroup({"Birch"}), LayerGroup({"Cedar"})});
    CNameGroupTable& second = Group(0, 1);
    second.groupNumber = 4;
    CNameGroupTable& third = Group(0, 2);
    third.groupNumber = 2;
    Group(0, 0);   // made outside a set: no number
    ExternalDBase& handle = Open({path}, {Layout{}});
    ASSERT_TRUE(handle.IsValidate());
    CDbSearchCursorSet set(&handle);
    ASSERT_EQ(set.Count(), 3u);
    struct Case {
        uint16_t group;
        CDbSearchCursor* cursor;
    };
    const Case cases[] = {
        {4, set.Cursor(1)}, {2, set.Cursor(2)}, {0, nullptr}, {3, nullptr}, {CNameGroupTable::kNone, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(set.FindCursorByNameGroup(c.group), c.cursor) << c.group;
    }

    EXPECT_EQ(set.Cursor(1)->GetTableSetTable(), nullptr) << "no table set yet";
    IKeyedTextTable* tables[3] = {};
    CKeyRecord keys;
    for (uint16_t position : {2, 2, 0, 1, 1}) {   // group key -> table position
        ASSERT_NE(keys.entries.Append(CKeyRecordEntry{position, 0}), nullptr);
    }
    const CDbTableSetDescriptor descriptor{3, tables, 3, &keys};
    const std::unique_ptr<CDbTableSet> tableSet(new CDbTableSet(&descriptor));
    ASSERT_NE(tableSet->GetTable(4), nullptr);
    set.SetTableSet(tableSet.get());
    EXPECT_EQ(set.Cursor(1)->GetTableSetTable(), tableSet->GetTable(4));
    EXPECT_EQ(set.Cursor(2)->GetTableSetTable(), tableSet->GetTable(2));
    EXPECT_NE(set.Cursor(1)->GetTableSetTable(), set.Cursor(2)->GetTableSetTable());
    EXPECT_EQ(set.Cursor(0)->GetTableSetTable(), nullptr) << "a group without a number";
    second.groupNumber = 9;
    EXPECT_EQ(set.Cursor(1)->GetTableSetTable(), nullptr) << "a key past the key record";
    set.SetTableSet(nullptr);
}

// Streets ordered by the zip/city reference they hold, narrowed to a band of references.
TEST_F(HandleTest, LinkedValueBoundsNarrowStreetsToABandOfZipReferences)
{
    LayerTableContents contents = Streets({});
    const uint32_t refs[] = {1, 1, 2, 2, 2, 4};
    for (uint32_t ref : refs) {
        const uint32_t id = contents.names.Add("Main " + std::to_string(ref));
        contents.rows.push_back(LayerRow{id, 10, 1, 0, {CLayerTableWriter::Bytes32(ref), CLayerTableWriter::Bytes32(0)}});
    }
    const LayerTableContents zips =
        Streets({"x"}, {ZipRow{10001, 1, 0, 0}, ZipRow{10002, 1, 0, 0}, ZipRow{10003, 1, 0, 0}, ZipRow{10004, 1, 0, 0}});
    const std::string path =
        Write("linked", {Piece{CLayerTableWriter::Build(contents), 0, 3}, Piece{CLayerTableWriter::Build(zips), 3, 2}});
    ExternalDBase& handle = Open({path}, {Layout{.zipGroup = 1, .zipPairs = {{0, 0}}}});
    ASSERT_TRUE(handle.IsValidate());
    CDbSearchCursorSet set(&handle);
    ASSERT_EQ(set.Count(), 1u);
    CDbSearchCursor& cursor = *set.Cursor(0);
    ASSERT_EQ(cursor.GetRecordCount(), 6u);
    CLinkedValueComparator comparator(cursor);
    int out = 9;
    ASSERT_TRUE(comparator.CompareLinkedValue(3, CLinkedValueKey{2, 2}, &out));
    EXPECT_EQ(out, 0);
    EXPECT_FALSE(comparator.CompareLinkedValue(7, CLinkedValueKey{2, 2}, &out)) << "no record 7";
    EXPECT_TRUE(CLinkedValueComparator::IsNullKey(CLinkedValueKey{}));
    EXPECT_FALSE(CLinkedValueComparator::IsNullKey(CLinkedValueKey{0xFFFFFFFFu, 3}));

    struct Case {
        CLinkedValueKey key;
        bool lowerOk;
        int32_t first;
        int lowerCode;
        bool upperOk;
        int32_t last;
    };
    const Case cases[] = {
        {{2, 2}, true, 3, kBoundExact, true, 5},
        {{1, 2}, true, 1, kBoundExact, true, 5},
        {{3, 3}, true, 6, kBoundNearest, true, 5},                // between: an empty range [6, 5]
        {{5, 0xFFFFFFFFu}, true, 7, kBoundPastEnd, false, -1},    // above every reference
        {{0xFFFFFFFFu, 1}, true, 1, kBoundExact, true, 2},        // open below
        {{0xFFFFFFFFu, 0xFFFFFFFFu}, true, 1, kBoundNearest, true, 6},   // no bounds: the range
    };
    for (const Case& c : cases) {
        int code = -1;
        int32_t first = 0;
        int32_t last = 0;
        EXPECT_EQ(LowerBound(c.key, 1, 6, comparator, &code, &first), c.lowerOk) << c.key.low << "-" << c.key.high;
        EXPECT_EQ(first, c.first) << c.key.low << "-" << c.key.high;
        EXPECT_EQ(code, c.lowerCode) << c.key.low << "-" << c.key.high;
        EXPECT_EQ(UpperBound(c.key, 1, 6, comparator, &code, &last), c.upperOk) << c.key.low << "-" << c.key.high;
        EXPECT_EQ(last, c.last) << c.key.low << "-" << c.key.high;
    }
}

// Streets of one name told apart by their place: the city, then settlement and state in the
// zip/city table's order; a name that differs decides before any zip/city record is read.
TEST_F(HandleTest, AddressNamesCompareByNameThenByPlace)
{
    LayerTableContents zips = Streets({"x"});
    const uint32_t avon = zips.zipNames.Add("Avon");
    const uint32_t bath = zips.zipNames.Add("Bath");
    const uint32_t east = zips.zipNames.Add("East");
    const uint32_t west = zips.zipNames.Add("West");
    const uint32_t oh = zips.zipNames.Add("OH");
    const uint32_t pa = zips.zipNames.Add("PA");
    zips.zips = {ZipRow{10001, avon, east, oh}, ZipRow{10002, avon, west, oh}, ZipRow{10003, avon, east, pa},
                 ZipRow{10004, bath, west, oh}};
    LayerTableContents contents = Streets({});
    // Sorted by name, then city, settlement, state; 9 names no zip/city record.
    const std::pair<const char*, uint32_t> rows[] = {{"Elm", 9},  {"Main", 1}, {"Main", 3}, {"Main", 2},
                                                     {"Main", 4}, {"Oak", 9},  {"Pine", 9}};
    for (const auto& [name, ref] : rows) {
        const uint32_t id = contents.names.Add(name);
        contents.rows.push_back(LayerRow{id, 10, 1, 0, {CLayerTableWriter::Bytes32(ref), CLayerTableWriter::Bytes32(0)}});
    }
    const std::string path =
        Write("places", {Piece{CLayerTableWriter::Build(contents), 0, 3}, Piece{CLayerTableWriter::Build(zips), 3, 2}});
    ExternalDBase& handle = Open({path}, {Layout{.zipGroup = 1, .zipPairs = {{0, 0}}}});
    ASSERT_TRUE(handle.IsValidate());
    CDbSearchCursorSet set(&handle);
    CDbSearchCursor& cursor = *set.Cursor(0);
    ASSERT_EQ(cursor.GetRecordCount(), 7u);
    const CDbCollation collation(kCollationNoCase);
    CAddressNameComparator main(cursor, collation, nullptr, "Main");
    EXPECT_STREQ(main.JoinedText(), "Main") << "without a name-part set the text is the base";

    struct Case {
        CAddressNameKey key;
        int32_t first;
        int lowerCode;
        bool upperOk;
        int32_t last;
    };
    const Case cases[] = {
        {{"Main", "Avon", "OH", "East"}, 2, kBoundExact, true, 2},
        {{"main", "AVON", "pa", "east"}, 3, kBoundExact, true, 3},   // the collation folds case
        {{"Main", "Avon", "OH", "West"}, 4, kBoundExact, true, 4},
        {{"Main", "Bath", "OH", ""}, 5, kBoundExact, true, 5},       // no settlement: the state decides
        {{"Main", "Avon", "OH", "North"}, 4, kBoundNearest, true, 3},   // between East and West
        {{"Main", "Cork", "OH", ""}, 6, kBoundNearest, true, 5},     // past every Main: Oak follows
        {{"Main", nullptr, "OH", ""}, 1, kBoundNearest, true, 7},    // no city: the whole range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key.city != nullptr ? c.key.city : "(none)") + " " + c.key.settlement);
        int code = -1;
        int32_t first = 0;
        int32_t last = 0;
        ASSERT_TRUE(LowerBound(c.key, 1, 7, main, &code, &first));
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(code, c.lowerCode);
        EXPECT_EQ(UpperBound(c.key, 1, 7, main, &code, &last), c.upperOk);
        EXPECT_EQ(last, c.last);
    }

    // Under sort order 2 the state comes before the settlement.
    const CAddressNameKey westOhio{"Main", "Avon", "OH", "West"};
    int out = 0;
    ASSERT_TRUE(main.Compare(3, westOhio, &out));
    EXPECT_LT(out, 0) << "East before West";
    ASSERT_NE(cursor.Reader()->ZipTable(), nullptr);
    cursor.Reader()->ZipTable()->SetSortOrder(2);
    ASSERT_TRUE(main.Compare(3, westOhio, &out));
    EXPECT_GT(out, 0) << "PA after OH";
    ASSERT_TRUE(main.Compare(4, CAddressNameKey{"Main", "Avon", "OH", ""}, &out));
    EXPECT_EQ(out, 0) << "no settlement: the state alone";

    ASSERT_TRUE(main.Compare(1, westOhio, &out)) << "Elm differs before its zip/city record is read";
    EXPECT_LT(out, 0);
    CAddressNameComparator pine(cursor, collation, nullptr, "Pine");
    EXPECT_FALSE(pine.Compare(7, CAddressNameKey{"Pine", "Avon", "", ""}, &out)) << "no zip/city record 9";
    EXPECT_FALSE(main.Compare(8, westOhio, &out)) << "no record 8";
}

namespace {

// The map sets of the session's map list: set 0 has its place groups in "groups".
struct GroupFolders final : IPlaceGroupMapList {
    uint16_t MapSetCount() const override { return 1; }
    bool FirstMapFile(uint16_t set, std::string* path, uint16_t* mapIndex) const override
    {
        if (set != 0) {
            return false;
        }
        *path = "\\SDMMC\\groups\\base.img";
        *mapIndex = 0;
        return true;
    }
};

// The address index of a map set over a real map session: the place-group cursor of the
// session context's place groups, read through the index handle, and each map by number seen
// through the tables of its own database, whose address table a searcher opens.
TEST_F(HandleTest, TheAddressIndexReadsOverAMapSession)
{
    EngSetFileHooks(&table_);
    EngSetFileCallbacks(&table_);
    // Database 0 is map 0, database 1 map 7; the second table of each carries its addresses.
    const std::string north = Write("north", {LayerGroup({"Ash"}), ZipGroup(), LayerGroup({"Birch", "Cedar"})});
    const std::string south = Write("south", {LayerGroup({"Dale"}), ZipGroup(), LayerGroup({"Elm", "Fir"})});
    Group(0, 0);
    Group(0, 1);
    Group(1, 0).mapNumber = 7;
    Group(1, 1).mapNumber = 7;
    const Layout layout{.zipGroup = 1, .zipPairs = {{0, 0}, {1, 0}}, .rangePairs = {{1, 1}}};
    ExternalDBase& handle = Open({north, south}, {layout, layout});
    ASSERT_TRUE(handle.IsValidate());

    // The place groups of the map set: Avon in the state of map 0, Bree in that of map 7.
    AddressDbContents groups;
    const uint32_t avon = groups.names.Add("AVON");
    const uint32_t bree = groups.names.Add("BREE");
    groups.zips = {{100, avon, 0, groups.names.Add("S0")}, {107, bree, 0, groups.names.Add("S7")}};
    groups.places = {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}};
    groups.placeGroupLayout = true;
    groups.zipIndex = {{1, 1}, {2, 2}};
    WriteDatabase(CAddressDbWriter::Build(groups), "groups");
    using cvnMapTesting::CIniTextWriter;
    using cvnMapTesting::IniContent;
    IniContent config;
    config.sections.push_back({"EMBEDDED_DB", {{"NAME", "addr"}, {"PLACE_TABLE_USE_ZIP_INDEX", "1"}}});
    config.sections.push_back({"STATE_CONFIG_FILE", {{"NAME", "states.ini"}}});
    ASSERT_TRUE(CIniTextWriter::Write(config, Host("SDMMC/groups/gplaces.ini")));
    ASSERT_TRUE(CIniTextWriter::Write(IniContent{{{"STATES", {{"QTY", "2"}, {"0", "S0 0"}, {"1", "S7 7"}}}}},
                                      Host("SDMMC/groups/states.ini")));
    GroupFolders folders;
    CPlaceGroupSet placeGroups(&folders, nullptr);
    ASSERT_NE(placeGroups.Cursor(0), nullptr);

    SessionOverHandle over(handle);
    ASSERT_NE(over.session, nullptr);
    // The session works on its own copy of the context: the place groups go there (the
    // fixture's; the context does not own them).
    CMapContext* context = over.session->GetContext();
    ASSERT_NE(context, nullptr);
    context->placeSearch = &placeGroups;
    CDbSearchCursorSet* cursors = over.session->GetSearchCursors();
    ASSERT_NE(cursors, nullptr);

    CSessionAddressIndex index(*over.session, 0);
    EXPECT_EQ(index.GetPlaceGroupCursor(), placeGroups.Cursor(0));
    EXPECT_EQ(CSessionAddressIndex(*over.session, 1).GetPlaceGroupCursor(), nullptr) << "no such map set";

    // The handle finds the cities of the place groups and reads their texts.
    CAddressIndexHandle cities(index);
    ASSERT_TRUE(cities.HasIndex());
    ASSERT_EQ(cities.FindByText("BRE", nullptr), kEngDone);
    uint32_t row = 0;
    uint32_t id = kEntryNone;
    ASSERT_EQ(cities.Step(CAddressListWindow::kMoveNext, &row, &id, 1), kEngDone);
    ASSERT_NE(cities.GetEntryName(id), nullptr);
    EXPECT_STREQ(cities.GetEntryName(id), "BREE");
    char state[kDbNameBuffer] = {};
    char city[kDbNameBuffer] = {};
    ASSERT_EQ(cities.GetPlaceTexts(row, state, city, nullptr), 0);
    EXPECT_STREQ(state, "S7");
    EXPECT_STREQ(city, "BREE");

    // Each map by number is its own database's tables: the searcher opens that address table.
    const struct {
        uint16_t map;
        uint16_t table;
        const char* street;
    } maps[] = {{0, 1, "Birch"}, {7, static_cast<uint16_t>(handle.FirstTable(1) + 1), "Elm"}};
    for (const auto& m : maps) {
        IAddressSearchMap* view = index.GetSearchMap(m.map);
        ASSERT_NE(view, nullptr) << m.map;
        EXPECT_EQ(index.GetSearchMap(m.map), view) << "one view per map";
        CAddressSearcher* searcher = nullptr;
        CAddressSearcher::Create(&searcher, *view);
        ASSERT_NE(searcher, nullptr);
        EXPECT_TRUE(searcher->IsOpen()) << m.map;
        EXPECT_EQ(searcher->Table(), cursors->Cursor(m.table)) << m.map;
        char name[kDbNameBuffer] = {};
        ASSERT_EQ(searcher->ReadStreetRecord(1, name, nullptr), kEngDone) << m.map;
        EXPECT_STREQ(name, m.street) << m.map;
        CAddressSearcher::Destroy(&searcher);
    }
    EXPECT_EQ(index.GetSearchMap(3), nullptr) << "no database of map 3";
    EXPECT_EQ(index.GetSearchMap(0xFFFF), nullptr);

    // Without its context the session gives neither.
    context->placeSearch = nullptr;
    over.node->ReleaseContext();
    EXPECT_EQ(index.GetPlaceGroupCursor(), nullptr);
    EXPECT_EQ(CSessionAddressIndex(*over.session, 0).GetSearchMap(0), nullptr);
    EngSetFileHooks(nullptr);
}

}  // namespace
