// The query run over the scripted engine (name pass, nearest pass, the kept names), and the
// lookups: source classification, rows and names by the language order, source names and file
// names, the open place databases and the engine's request blocks.
#include "QueryRun.h"

#include "CListQuery.h"
#include "FakeEngineQuery.h"
#include "FakePlaceEngine.h"
#include "ItemLists.h"
#include "PlaceDatabases.h"
#include "ProductConfig.h"
#include "CMapList.h"
#include "PlaceSearchFakes.h"
#include "QueryTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace ns_PlaceSearch;
using ns_PlaceSearch::fakeengine::FakeEngineQuery;
using ns_PlaceSearch::fakeengine::FakePlaceDatabases;
using ns_PlaceSearch::fakeengine::FakePlaceEngine;
using ns_PlaceSearch::fakeengine::FakeSearchPass;
using placesearchtest::Recorder;

namespace {

class QueryRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        context = SearchContext_Ptr::create();
    }

    QueryParams Params(const QString& filter) const
    {
        QueryParams params = CreateQueryParams(context);
        params.filterText = filter;
        return params;
    }

    static void Listen(CListQuery& query, Recorder& recorder)
    {
        query.ConnectListChanged(&recorder, SLOT(OnChanged(double)), Qt::DirectConnection);
        query.ConnectQueryDone(&recorder, SLOT(OnDone()), Qt::DirectConnection);
        query.ConnectQueryFailed(&recorder, SLOT(OnFailed()), Qt::DirectConnection);
    }

    SearchContext_Ptr context;
    FakePlaceEngine engine;
};

struct TwoPhaseCase {
    const char* name;
    int cafes;  // places named "Cafe n" in the catalogue, besides 60 named "Shop n"
    QString text;
    // What each pass saw: method, limit, signals blocked, sort mode.
    std::vector<std::tuple<int, int, bool, int>> passes;
    int kept;
    QString firstKept;
    bool wholeAreaReported;
    int sortModeAfter;
};

TEST_F(QueryRunTest, TheDefaultMethodSearchesByNameFirstAndByNearestWhenThatFindsNoneOrTooMany)
{
    const std::vector<TwoPhaseCase> cases = {
        // 12 by name: kept, nearest first, reported as the whole area; the sort mode stays 0.
        {"twelve by name", 12, "Cafe", {{0, 200, true, 0}}, 12, "Cafe1", true, 0},
        // Nothing by name: the nearest pass with the text, with the level's own sort mode.
        {"none by name", 12, "Zoo", {{0, 200, true, 0}, {1, 50, false, 2}}, 0, QString(), false, 2},
        // 200 by name reach the limit: dropped; the nearest pass keeps the context's 50.
        {"two hundred by name", 230, "Cafe", {{0, 200, true, 0}, {1, 50, false, 2}}, 50, "Cafe1", false, 2},
        // An empty text: one nearest pass over everything.
        {"empty text", 12, QString(), {{1, 50, false, 2}}, 50, "Cafe1", false, 2},
    };
    for (const TwoPhaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlaceEngine catalogue;
        // The cafes lie nearer than the shops; the catalogue lists the shops first.
        catalogue.AddPlaces(QStringLiteral("Shop"), 60, 10.0f);
        for (int i = c.cafes; i >= 1; --i)
            catalogue.AddPlace({QStringLiteral("Cafe%1").arg(i), 0.01f * static_cast<float>(i), 11});
        FakeEngineQuery query(Params(c.text), catalogue);
        Recorder recorder;
        Listen(query, recorder);

        EXPECT_EQ(query.Execute(1), 1);

        const QList<FakeSearchPass> passes = query.Passes();
        ASSERT_EQ(passes.size(), static_cast<qsizetype>(c.passes.size()));
        for (qsizetype i = 0; i < passes.size(); ++i) {
            const auto& [method, limit, blocked, sortMode] = c.passes[static_cast<size_t>(i)];
            EXPECT_EQ(passes[i].method, method) << "pass " << i;
            EXPECT_EQ(passes[i].resultLimit, limit) << "pass " << i;
            EXPECT_EQ(passes[i].eventsBlocked, blocked) << "pass " << i;
            EXPECT_EQ(passes[i].sortMode, sortMode) << "pass " << i;
        }
        const QStringList names = query.Names();
        EXPECT_EQ(names.size(), c.kept);
        if (!c.firstKept.isEmpty() && !names.isEmpty()) {
            EXPECT_EQ(names.first(), c.firstKept);
        }
        EXPECT_EQ(recorder.seen.contains("changed 40000"), c.wholeAreaReported);
        EXPECT_EQ(recorder.seen.count("done"), 1);
        EXPECT_EQ(query.Commits(), 1);
        EXPECT_EQ(query.GetMethod(), CListQuery::kNameWithFallback);
        EXPECT_EQ(query.SortMode(), c.sortModeAfter);
        EXPECT_EQ(context->resultLimit, SearchContext::kDefaultResultLimit);
    }
}

TEST_F(QueryRunTest, TwelveFoundByNameAreSortedNearestFirst)
{
    for (int i = 1; i <= 12; ++i)
        engine.AddPlace({QStringLiteral("Cafe%1").arg(i), static_cast<float>(13 - i), 11});
    FakeEngineQuery query(Params("Cafe"), engine);
    ASSERT_EQ(query.Execute(1), 1);
    const QStringList names = query.Names();
    ASSERT_EQ(names.size(), 12);
    EXPECT_EQ(names.first(), "Cafe12");
    EXPECT_EQ(names.last(), "Cafe1");
}

// Stops during a chosen stage of the run, as an abort from the screen would.
class StoppingQuery : public FakeEngineQuery {
public:
    using FakeEngineQuery::FakeEngineQuery;
    int DoSearch() override
    {
        const int result = FakeEngineQuery::DoSearch();
        if (abortInSearch)
            RequestAbort();
        return result;
    }
    void AfterSearch() override
    {
        FakeEngineQuery::AfterSearch();
        if (abortInCommit)
            RequestAbort();
    }
    bool abortInSearch = false;
    bool abortInCommit = false;
};

TEST_F(QueryRunTest, AnAbortOrAFailureLeavesTheRunUndone)
{
    engine.AddPlaces(QStringLiteral("Cafe"), 300, 1.0f);
    {
        SCOPED_TRACE("abort in the name pass");
        StoppingQuery query(Params("Cafe"), engine);
        query.abortInSearch = true;
        Recorder recorder;
        Listen(query, recorder);
        query.Execute(1);
        // No nearest pass although the limit was reached; the names found stay.
        EXPECT_EQ(query.Passes().size(), 1);
        EXPECT_EQ(query.Names().size(), 200);
        EXPECT_EQ(recorder.seen, QStringList{"changed 40000"});
        EXPECT_EQ(query.Commits(), 0);
        EXPECT_EQ(query.GetMethod(), CListQuery::kNameWithFallback);
    }
    {
        SCOPED_TRACE("abort during the commit");
        StoppingQuery query(Params(QString()), engine);
        query.abortInCommit = true;
        Recorder recorder;
        Listen(query, recorder);
        EXPECT_EQ(query.Execute(1), 1);
        EXPECT_EQ(query.Commits(), 1);
        EXPECT_FALSE(recorder.seen.contains("done"));
    }
    {
        SCOPED_TRACE("failed search");
        FakeEngineQuery query(Params(QString()), engine);
        query.SetFailing(true);
        Recorder recorder;
        Listen(query, recorder);
        EXPECT_EQ(query.Execute(1), 0);
        EXPECT_EQ(query.Commits(), 0);
        EXPECT_EQ(recorder.seen, QStringList{"failed"});
    }
}

TEST_F(QueryRunTest, AnAbortFromTheScreenDuringTheNamePassKeepsTheNamesFound)
{
    engine.AddPlaces(QStringLiteral("Cafe"), 250, 1.0f);
    FakeEngineQuery query(Params("Cafe"), engine);
    Recorder recorder;
    Listen(query, recorder);
    engine.HoldNextSearch();
    std::thread run([&query] { query.Execute(1); });
    engine.WaitUntilHeld();
    query.RequestAbort();
    engine.Release();
    run.join();
    // The limit was reached, yet no nearest pass follows an abort.
    EXPECT_EQ(engine.SearchLog(), (std::vector<QString>{"name:Cafe:200"}));
    EXPECT_EQ(recorder.seen, QStringList{"changed 40000"});
    EXPECT_EQ(query.Commits(), 0);
}

TEST_F(QueryRunTest, SourcesAreClassifiedByTheSpecialDatabasesTheyName)
{
    SearchContext details;
    details.aaaRegionText = "aaa.img";
    details.travelAgentRegionText = "travel.img";
    details.code4000000RegionText = "extra.img";
    const struct {
        QStringList names;
        int32_t code;
    } cases[] = {
        {{"a.img", "b.img", "travel.img"}, 0x2000000},
        {{"travel.img"}, 0x2000000},
        {{"travel.img", "travel.img"}, 0x2000000},
        {{"aaa.img"}, 0x1000000},
        {{"extra.img"}, 0x4000000},
        {{"aaa.img", "a.img"}, 0},
        {{"extra.img", "a.img"}, 0},
        {{"aaa.img", "travel.img"}, 0},
        {{"a.img"}, 0},
        {{}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names.join(',').toStdString());
        EXPECT_EQ(ClassifySources(c.names, details), c.code);
    }
    // A source name that is not set names no file, not even an empty one.
    EXPECT_EQ(ClassifySources({QString()}, SearchContext()), 0);
}

// An item list that counts the rows read.
class CountingList : public IItemList {
public:
    explicit CountingList(QStringList names) : m_names(std::move(names)) {}
    int GetCount() override { return static_cast<int>(m_names.size()); }
    void GetItem(ISearchableObject_Ptr& out, int index) override
    {
        ++reads;
        out.reset();
        if (index >= 0 && index < m_names.size())
            out = ISearchableObject_Ptr(new placesearchtest::PlainObject(m_names[index]));
    }
    int reads = 0;

private:
    QStringList m_names;
};

class ListOfNamesQuery : public FakeEngineQuery {
public:
    ListOfNamesQuery(const QueryParams& params, FakePlaceEngine& engine, QStringList names)
        : FakeEngineQuery(params, engine), list(QSharedPointer<CountingList>::create(std::move(names)))
    {
    }
    IItemList_Ptr BuildItems(bool rebuild) override
    {
        rebuilds << rebuild;
        return list;
    }
    QSharedPointer<CountingList> list;
    QList<bool> rebuilds;
};

TEST_F(QueryRunTest, RowsAndNamesAreFoundByTheLanguageOrder)
{
    ListOfNamesQuery query(Params(QString()), engine, {"Bay", "Elm", "Oak", "Elm"});
    EXPECT_EQ(FindRowByName(query, "Elm", 0), 1);
    EXPECT_EQ(FindRowByName(query, "Elm", 2), 3);
    EXPECT_EQ(FindRowByName(query, "Bay", -5), 0);
    EXPECT_EQ(FindRowByName(query, "Ash", 0), -1);
    EXPECT_EQ(FindRowByName(query, "Bay", 1), -1);
    // The list is never rebuilt for a lookup.
    EXPECT_FALSE(query.rebuilds.contains(true));

    query.list->reads = 0;
    EXPECT_EQ(FindRowByName(query, "Bay", 4), -1);
    EXPECT_EQ(FindRowByName(query, "Bay", 9), -1);
    EXPECT_EQ(query.list->reads, 0);

    const QStringList pinned = {"Oak", "Elm", "Elm"};
    EXPECT_EQ(IndexOfName(pinned, "Elm"), 1);
    EXPECT_EQ(IndexOfName(pinned, "Oak"), 0);
    EXPECT_EQ(IndexOfName(pinned, "Bay"), -1);
    EXPECT_EQ(IndexOfName({}, "Bay"), -1);
}

TEST_F(QueryRunTest, ASourceCodeNamesItsDatabaseOrThePreferredRegion)
{
    SearchContext details;
    details.generalRegionText = "Europe";
    details.aaaRegionText = "aaa.img";
    details.travelAgentRegionText = "travel.img";
    details.code4000000RegionText = "extra.img";
    details.furtherRegionText = "further.img";
    EXPECT_EQ(SourceNameForCode(details, 0), "Europe");
    EXPECT_EQ(SourceNameForCode(details, 0x1000000), "aaa.img");
    EXPECT_EQ(SourceNameForCode(details, 0x2000000), "travel.img");
    EXPECT_EQ(SourceNameForCode(details, 0x4000000), "extra.img");
    EXPECT_EQ(SourceNameForCode(details, 0x3000000), "Europe");
}

TEST_F(QueryRunTest, ASourceIsNamedByTheLastComponentOfItsPath)
{
    const struct {
        QByteArray path;
        QString name;
    } cases[] = {
        {"\\HDD\\Maps\\poi.img", "poi.img"},
        {"/maps/europe/poi.img", "poi.img"},
        {"/maps\\mixed/dir\\poi.img", "poi.img"},
        {"C:\\maps/poi.img", "poi.img"},
        {"poi.img", "poi.img"},
        {"/maps/", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(SourceFileName(c.path), c.name);
    }

    FakePlaceDatabases databases;
    databases.AddDatabase("\\HDD\\Maps\\aaa.img", 3, {{"North", {1.0, 2.0, 3.0, 4.0}}, {"South", {}}});
    EXPECT_EQ(SourceFileName(databases.GetAt(0)), "aaa.img");
    EXPECT_EQ(SourceFileName(databases.GetAt(1)), "");
    EXPECT_EQ(SourceFileName(static_cast<const IPlaceDatabase*>(nullptr)), "");
}

TEST_F(QueryRunTest, ThePlaceDatabasesAreTheInstalledOnesOrThoseOfTheOpenMaps)
{
    // Before start-up there are no open maps.
    EXPECT_EQ(SnapshotPlaceDatabases(nullptr)->GetCount(), 0);
    EXPECT_EQ(CurrentPlaceDatabases()->GetCount(), 0);
    EXPECT_EQ(GetDbHandle(), nullptr);

    FakePlaceDatabases databases;
    databases.AddDatabase("/maps/a.img", 3, {{"North", {1.0, 2.0, 3.0, 4.0}}});
    SetPlaceDatabases(&databases);
    const auto current = CurrentPlaceDatabases();
    SetPlaceDatabases(nullptr);
    ASSERT_EQ(current->GetCount(), 1);
    const IPlaceDatabase* database = current->GetAt(0);
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(database->GetKind(), 3);
    ASSERT_EQ(database->GetRegionCount(), 1);
    EXPECT_EQ(database->GetRegion(0)->GetName(), "North");
    double box[4] = {};
    database->GetRegion(0)->GetBoundingBox(box);
    EXPECT_EQ(box[2], 3.0);
    EXPECT_EQ(database->GetRegion(1), nullptr);
    EXPECT_EQ(current->GetAt(1), nullptr);
    EXPECT_EQ(current->GetAt(-1), nullptr);
    EXPECT_EQ(CurrentPlaceDatabases()->GetCount(), 0);
}

// Maps and map sets as the engine lists them; only what the place databases read answers.
class StubMap : public CMapInfoEntry {
public:
    StubMap(const char* file, const char* name, int32_t kind, std::array<double, 4> bounds)
        : m_file(file), m_name(name), m_kind(kind), m_bounds(bounds)
    {
    }
    void GetBounds(double out[4]) const override
    {
        for (int i = 0; i < 4; ++i)
            out[i] = m_bounds[static_cast<size_t>(i)];
    }
    const char* GetName() const override { return m_name; }
    uint16_t GetLayerCount() const override { return 0; }
    const char* GetLayerId(uint16_t) const override { return nullptr; }
    const char* GetContainer() const override { return ""; }
    int32_t GetMapKind() const override { return m_kind; }
    const char* GetFileName() const override { return m_file; }
    uint32_t GetVersionId() const override { return 0; }
    int32_t GetReserved() const override { return 0; }
    const char* GetVersionText() const override { return nullptr; }
    IMapCustomIcons** GetCustomIconsRef() override { return nullptr; }
    bool HasZLevels() const override { return false; }
    uint16_t GetNumber() const override { return 0; }
    uint16_t GetFirstLayer() const override { return 0xFFFF; }

private:
    const char* m_file;
    const char* m_name;
    int32_t m_kind;
    std::array<double, 4> m_bounds;
};

class StubMapSet : public CMapEntry {
public:
    // Null entries stand for maps the set cannot give.
    std::vector<CMapInfoEntry*> maps;

    const char* GetName() override { return ""; }
    uint32_t GetLayerCount() const override { return 0; }
    uint16_t GetMapCount() const override { return static_cast<uint16_t>(maps.size()); }
    CMapInfoEntry* GetMapAt(uint16_t index) const override { return index < maps.size() ? maps[index] : nullptr; }
    int32_t GetMapKind() const override { return 1; }
    CMapInfoEntry* FindMap(const char*) const override { return nullptr; }
    const char* GetVersionText() const override { return nullptr; }
    int32_t GetReserved8() const override { return 0; }
    uint32_t GetVersionId() const override { return 0; }
    int32_t GetReserved10() const override { return 0; }
    int32_t GetReserved11() const override { return 0; }
    const char* GetComment() const override { return ""; }
    const char* GetExtraText() const override { return ""; }
    int32_t GetReserved14() const override { return 0; }
    int32_t GetReserved15() const override { return 0; }
    int32_t GetMapType() override { return 3; }
    uint16_t GetLanguageCount() const override { return 0; }
    const int32_t* GetLanguages() const override { return nullptr; }
    CMapSetDescriptorRef** GetDescriptorRef() override { return nullptr; }
};

class StubMapList : public CMapList {
public:
    std::vector<CMapEntry*> sets;

    CMapEntry* GetBaseMap() const override { return nullptr; }
    uint32_t GetTotalLayerCount() const override { return 0; }
    CMapEntry* FindByName(const char*) const override { return nullptr; }
    int32_t GetReserved() const override { return 0; }
    uint16_t GetCount() const override { return static_cast<uint16_t>(sets.size()); }
    CMapEntry* GetAt(uint16_t index) const override { return index < sets.size() ? sets[index] : nullptr; }
    CMapInfoEntry* FindMapByIndex(uint32_t) const override { return nullptr; }
    CMapInfoEntry* FindMap(const uint16_t*) const override { return nullptr; }
    int32_t GetLanguage() const override { return 0; }
    uint16_t GetMapCount() const override { return 0; }
    void GetLayerInfo(CMapLayerInfo&, uint16_t) const override {}
    void GetMapInfo(CMapSummary&, uint16_t) const override {}
    void Install() override {}
};

TEST_F(QueryRunTest, EveryMapOfTheOpenMapSetsIsOnePlaceDatabaseWithItsOwnRegion)
{
    StubMap poi("\\HDD\\Maps\\poi.img", "Alps POI", 3, {5.0, 11.0, 45.0, 48.0});
    StubMap base("/maps/base.img", "Base", 1, {-180.0, 180.0, -90.0, 90.0});
    // A map text without an end within reach is cut, not read on.
    std::string endless(5000, 'x');
    endless.back() = '\0';
    StubMap longNamed("long.img", endless.c_str(), 2, {});
    StubMapSet first;
    first.maps = {&poi, nullptr};
    StubMapSet second;
    second.maps = {&base, &longNamed};
    StubMapList list;
    list.sets = {&first, nullptr, &second};

    const auto databases = SnapshotPlaceDatabases(&list);
    ASSERT_EQ(databases->GetCount(), 3);
    const IPlaceDatabase* database = databases->GetAt(0);
    EXPECT_EQ(SourceFileName(database), "poi.img");
    EXPECT_EQ(database->GetKind(), 3);
    ASSERT_EQ(database->GetRegionCount(), 1);
    EXPECT_EQ(database->GetRegion(0)->GetName(), "Alps POI");
    double box[4] = {};
    database->GetRegion(0)->GetBoundingBox(box);
    EXPECT_EQ(std::vector<double>(box, box + 4), (std::vector<double>{5.0, 11.0, 45.0, 48.0}));
    EXPECT_EQ(databases->GetAt(1)->GetPath(), "/maps/base.img");
    EXPECT_EQ(databases->GetAt(2)->GetRegion(0)->GetName().size(), 1024);
}

// One field of a block: offset, size and the bytes it must hold.
struct BlockField {
    size_t offset;
    std::vector<uint8_t> bytes;
};

template <class T>
BlockField Field(size_t offset, T value)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return {offset, bytes};
}

// Every listed field holds its bytes; every other byte is still the caller's 0xAA.
template <size_t N>
void ExpectBlock(const std::array<uint8_t, N>& block, const std::vector<BlockField>& fields)
{
    std::array<bool, N> listed{};
    for (const BlockField& field : fields) {
        for (size_t i = 0; i < field.bytes.size(); ++i) {
            EXPECT_EQ(block[field.offset + i], field.bytes[i]) << "byte " << field.offset + i;
            listed[field.offset + i] = true;
        }
    }
    for (size_t i = 0; i < N; ++i) {
        if (!listed[i]) {
            EXPECT_EQ(block[i], 0xAA) << "byte " << i << " was written";
        }
    }
}

TEST_F(QueryRunTest, TheRequestBlocksHoldTheirFieldsAtTheirOffsets)
{
    const BlockPosition at{7.25, 46.5};
    {
        SCOPED_TRACE("POI detail block");
        POIDetailBlock block;
        block.fill(0xAA);
        FillPOIDetailBlock(block, 1, at);
        ExpectBlock(block, {Field(0, uint8_t{1}), Field(8, 7.25), Field(16, 46.5), Field(24, int32_t{512})});
        block.fill(0xAA);
        FillPOIDetailBlock(block, 0, std::nullopt);
        ExpectBlock(block, {Field(0, uint8_t{0}), Field(8, 0.0), Field(16, 0.0), Field(24, int32_t{512})});
    }
    {
        SCOPED_TRACE("group block");
        GroupBlock block;
        block.fill(0xAA);
        FillGroupBlock(block, 1, at, 0x01020304, 5, 6, 7, 8, 9, 0x0A0B0C0D);
        ExpectBlock(block, {Field(0, int32_t{1}), Field(8, 7.25), Field(16, 46.5), Field(24, int32_t{0x01020304}),
                            Field(28, uint8_t{5}), Field(30, uint8_t{6}), Field(31, uint8_t{7}), Field(32, uint8_t{8}),
                            Field(33, uint8_t{9}), Field(34, uint8_t{1}), Field(35, uint8_t{1}),
                            Field(36, int32_t{0x0A0B0C0D})});
    }
    {
        SCOPED_TRACE("group detail block");
        GroupDetailBlock block;
        block.fill(0xAA);
        FillGroupDetailBlock(block, 0, at);
        ExpectBlock(block, {Field(0, uint8_t{0}), Field(1, uint8_t{1}), Field(8, 7.25), Field(16, 46.5),
                            Field(24, int32_t{-1})});
        block.fill(0xAA);
        FillGroupDetailBlock(block, 1, std::nullopt);
        ExpectBlock(block, {Field(0, uint8_t{1}), Field(1, uint8_t{1}), Field(8, 0.0), Field(16, 0.0),
                            Field(24, int32_t{-1})});
    }
}

}  // namespace
