// Clearing the place search's caches on a map reload: the running query is asked to abort
// first, the caches go only after its run has ended, and the names are read again afterwards.
#include "PlaceSearchHelper.h"

#include "CategoryNames.h"
#include "DisplayMapDriver.h"
#include "ListQueryFakes.h"
#include "ProductConfig.h"
#include "SearchLocation.h"
#include "SystemManager.h"
#include "cvnCManager.h"
#include "cvnDrawResourceWriter.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <thread>

using namespace ns_PlaceSearch;
using placesearchtest::CountingNameCache;
namespace Writer = cvnDrawResourceWriter;

namespace {

constexpr const char* kDrawResHost = "HDD/APP/draw_res.bin";

std::string ResourcesNaming(const char* name)
{
    std::vector<Writer::Entry> tables[6];
    tables[5] = {{name, "", "", 12}};
    return Writer::Bytes(Writer::Lay(tables));
}

// What happened, in order, whatever thread it happened in.
class EventLog {
public:
    void Add(const QString& what)
    {
        QMutexLocker lock(&m_mutex);
        m_events << what;
    }
    QStringList Take()
    {
        QMutexLocker lock(&m_mutex);
        QStringList taken = m_events;
        m_events.clear();
        return taken;
    }

private:
    QMutex m_mutex;
    QStringList m_events;
};

// A query whose run on a worker thread waits for its abort request.
class WaitingQuery : public placesearchtest::ScriptedListQuery {
public:
    WaitingQuery(const QueryParams& params, EventLog& log) : ScriptedListQuery(params), m_log(log) {}
    void RequestAbort() override
    {
        m_log.Add("abort asked");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_abort = true;
        m_changed.notify_all();
    }
    // As the worker runs a query: active and holding the resources for the whole run.
    void RunOnWorkerThread()
    {
        PlaceSearch_Helper::RunScope scope(this);
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_running = true;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return m_abort; });
            m_abort = false;
        }
        m_log.Add("run ended");
    }
    void WaitUntilRunning()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_running; });
        m_running = false;
    }

private:
    EventLog& m_log;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_running = false;
    bool m_abort = false;
};

class PlaceSearchHelperTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ProductConfig::ResetForTest();
        WriteHost("App/Tesca.ini", "[ZANTRO]\nDrawResPath=\\HDD\\APP\\draw_res.bin\n");
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\App\\Tesca.ini"), 0);
        placesearchtest::InstallMapManager();
        CategoryIndex::Instance().Clear();
        cache.onClear = [this] { log.Add("caches emptied"); };
    }
    void TearDown() override
    {
        placesearchtest::RemoveMapManager();
        cvnCManager::InitialIniFileHandle(u"\\App\\none.ini");
        CategoryIndex::Instance().Clear();
        DeviceRootTest::TearDown();
    }

    EventLog log;
    CountingNameCache cache;
};

TEST_F(PlaceSearchHelperTest, AReloadAbortsTheRunningQueryAndClearsAfterItsRun)
{
    WaitingQuery query(CreateQueryParams(SearchContext_Ptr::create()), log);
    for (const char* name : {"Restaurant", "Bistro", "Diner"}) {
        SCOPED_TRACE(name);
        WriteHost(kDrawResHost, ResourcesNaming(name));
        cache.EntryForCategoryName("Fuel");
        // Still the file read before, until the reload clears the index.
        const QString before = GetCategoryNameByKind(0, 12);

        std::thread worker([&] { query.RunOnWorkerThread(); });
        query.WaitUntilRunning();
        placesearchtest::EmitMapsReloading();
        worker.join();

        EXPECT_EQ(log.Take(), (QStringList{"abort asked", "run ended", "caches emptied"}));
        EXPECT_TRUE(cache.numbers.isEmpty());
        EXPECT_EQ(GetCategoryNameByKind(0, 12), name);
        if (QString::fromLatin1(name) != "Restaurant") {
            EXPECT_NE(before, name);
        }
    }
    EXPECT_EQ(cache.clears, 3);
}

TEST_F(PlaceSearchHelperTest, WithoutAnActiveQueryOnlyTheCachesAreCleared)
{
    WriteHost(kDrawResHost, ResourcesNaming("Restaurant"));
    EXPECT_EQ(GetCategoryNameByKind(0, 12), "Restaurant");
    WriteHost(kDrawResHost, ResourcesNaming("Bistro"));
    EXPECT_EQ(GetCategoryNameByKind(0, 12), "Restaurant");  // loaded once

    PlaceSearch_Helper::Instance().ClearResources();
    PlaceSearch_Helper::Instance().ClearResources();
    EXPECT_EQ(log.Take(), (QStringList{"caches emptied", "caches emptied"}));
    EXPECT_EQ(GetCategoryNameByKind(0, 12), "Bistro");

    // The destination selections go too, while queries still live.
    static int token = 0;
    SetDbHandleSource([] { return reinterpret_cast<CMapHandle*>(&token); });
    {
        placesearchtest::ScriptedListQuery query(CreateQueryParams(SearchContext_Ptr::create()));
        ASSERT_FALSE(GetDestinationSelection({}).isNull());
        EXPECT_EQ(CachedSelectionCount(), 1);
        PlaceSearch_Helper::Instance().ClearResources();
        EXPECT_EQ(CachedSelectionCount(), 0);
        log.Take();
    }
    SetDbHandleSource({});

    // Without a name cache installed the index is still cleared.
    SetCategoryNameCache(nullptr);
    WriteHost(kDrawResHost, ResourcesNaming("Diner"));
    placesearchtest::EmitMapsReloading();
    EXPECT_EQ(GetCategoryNameByKind(0, 12), "Diner");
}

TEST_F(PlaceSearchHelperTest, AListQueryMakesTheHelperThatFollowsTheMapManager)
{
    // The helper is made by the first list query and connects to the manager there is.
    placesearchtest::ScriptedListQuery query(CreateQueryParams(SearchContext_Ptr::create()));
    placesearchtest::EmitMapsReloading();
    EXPECT_EQ(cache.clears, 1);

    // A manager made later is followed from the next query on.
    placesearchtest::RemoveMapManager();
    placesearchtest::InstallMapManager();
    placesearchtest::ScriptedListQuery later(CreateQueryParams(SearchContext_Ptr::create()));
    placesearchtest::EmitMapsReloading();
    EXPECT_EQ(cache.clears, 2);
}

TEST_F(PlaceSearchHelperTest, TheApplicationsEndClearsTheCaches)
{
    // The helper follows the system manager that exists; it never makes one.
    PlaceSearch_Helper::Instance();
    EXPECT_FALSE(SystemManager::Exists());
    SystemManager::Instance();
    PlaceSearch_Helper::Instance();
    SystemManager::Destroy();
    EXPECT_EQ(log.Take(), QStringList{"caches emptied"});
}

}  // namespace
