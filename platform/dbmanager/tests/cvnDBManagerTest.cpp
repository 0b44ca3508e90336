#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "CMapList.h"
#include "DrawResourceTable.h"
#include "RoutingReadersHook.h"
#include "bvErrorLog.h"
#include "cvnDBManager.h"
#include "cvnLogCapture.h"
#include "cvnMapServiceDouble.h"
#include "testing/cvnHostTestRoot.h"

namespace {

namespace Double = cvnMapServiceDouble;
using Lines = std::vector<std::string>;

// A thread of its own that runs each task it is given and waits for it to finish, so that
// a test can act as several threads one step at a time.
class TestThread {
public:
    TestThread() : m_thread([this] { Loop(); }) {}
    ~TestThread()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void Run(const std::function<void()>& task)
    {
        std::unique_lock<std::mutex> hold(m_lock);
        m_task = &task;
        m_wake.notify_all();
        m_wake.wait(hold, [this] { return m_task == nullptr; });
    }
    int Obtain(cvnDBManager& manager, CMapHandle*& handle)
    {
        int result = 0;
        Run([&] { result = manager.ObtainHandle(handle); });
        return result;
    }
    int Release(cvnDBManager& manager, CMapHandle* handle)
    {
        int result = 0;
        Run([&] { result = manager.ReleaseHandle(handle); });
        return result;
    }

private:
    void Loop()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        for (;;) {
            m_wake.wait(hold, [this] { return m_stop || m_task != nullptr; });
            if (m_task != nullptr) {
                (*m_task)();
                m_task = nullptr;
                m_wake.notify_all();
            } else {
                return;
            }
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    const std::function<void()>* m_task = nullptr;
    bool m_stop = false;
    std::thread m_thread;
};

const std::vector<const char*> kMaps = {"\\SDMMC\\Maps\\base.img", "\\SDMMC\\Maps\\AAA_TB_POI.poi"};
constexpr uint32_t kHeap = 0x20000;

class DBManager : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("Log"));
        bvErrorLog_ResetForTest();
        ASSERT_EQ(bvErrorLog_Init("\\Log\\", 0), 0);
        Double::Reset();
        WriteHost("HDD/APP/draw_res.bin", Double::DrawResourceBytes());
    }
    void TearDown() override
    {
        EXPECT_EQ(Double::Observe().liveSets, 0) << "a map set outlived its manager";
        bvErrorLog_ResetForTest();
        DeviceRootTest::TearDown();
    }

    int Init(cvnDBManager& manager, int handles, uint32_t traffic = 0, const char* drawRes = nullptr)
    {
        const int result = manager.Init(kHeap, traffic, kMaps.data(), static_cast<uint32_t>(kMaps.size()), handles,
                                        drawRes);
        Double::TakeCalls();
        log.TakeReports();
        return result;
    }

    cvnLogCapture log;
};

// Programs that install no routing readers still open their maps.
TEST_F(DBManager, WithoutAReadersHookTheMapsOpenAllTheSame)
{
    InstallRoutingReadersHook(nullptr);
    cvnDBManager manager;
    ASSERT_EQ(manager.Init(kHeap, 0, kMaps.data(), 2, 2, nullptr), 0);
    const Lines calls = Double::TakeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RegisterRoutingConfigReaders"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "OpenMaps"), 1);
    Double::Install();
}

TEST_F(DBManager, InitOpensTheMapsOverTheRegionAndShutdownClosesThem)
{
    WriteHost("App/res.bin", Double::DrawResourceBytes());
    constexpr uint32_t kTraffic = 0x8000;
    {
        cvnDBManager manager;
        ASSERT_EQ(manager.Init(kHeap, kTraffic, kMaps.data(), 2, 2, "\\App\\res.bin"), 0);
        EXPECT_EQ(Double::TakeCalls(), (Lines{"Create", "RegisterRoutingConfigReaders", "OpenMaps",
                                              "SetOpenCallback", "AcquireMap 1", "AcquireMap 2"}));
        EXPECT_EQ(log.TakeReports(), Lines{});

        const Double::Observed seen = Double::Observe();
        ASSERT_NE(seen.engineMemory.start, nullptr);
        EXPECT_EQ(seen.engineMemory.size, kHeap);
        EXPECT_EQ(seen.mode, 1);
        ASSERT_TRUE(seen.trafficGiven);
        EXPECT_EQ(seen.traffic.start, static_cast<uint8_t*>(seen.engineMemory.start) + kHeap);
        EXPECT_EQ(seen.traffic.size, kTraffic);
        EXPECT_FALSE(seen.areaGiven);
        EXPECT_EQ(seen.openedFiles, (Lines{kMaps[0], kMaps[1]}));
        EXPECT_EQ(seen.openFlags, 0);
        for (int i = 0; i < CDrawResourceParams::kTableCount; ++i) {
            EXPECT_NE(seen.params.tables[i], nullptr) << i;
            EXPECT_EQ(seen.params.counts[i], Double::kDrawResCounts[i]) << i;
        }
        // The spare bytes beyond both areas belong to the region.
        static_cast<uint8_t*>(seen.engineMemory.start)[kHeap + kTraffic + cvnDBManager::kSpareBytes - 1] = 1;

        CMapList* maps = manager.GetMapList();
        ASSERT_NE(maps, nullptr);
        ASSERT_EQ(maps->GetCount(), 2);
        ASSERT_NE(maps->GetAt(1), nullptr);
        EXPECT_STREQ(maps->GetAt(1)->GetName(), "\\SDMMC\\Maps\\AAA_TB_POI.poi");

        EXPECT_EQ(manager.Shutdown(), 0);
        EXPECT_EQ(Double::TakeCalls(), (Lines{"Close", "DeleteSet"}));
        EXPECT_EQ(Double::Observe().handlesOut, 0);
        EXPECT_EQ(manager.GetMapList(), nullptr);
        EXPECT_EQ(manager.Shutdown(), 0) << "a second call";
        CMapHandle* handle = nullptr;
        EXPECT_EQ(manager.ObtainHandle(handle), -1);
        EXPECT_EQ(handle, nullptr);
    }
    EXPECT_EQ(Double::TakeCalls(), Lines{});
    EXPECT_EQ(log.TakeReports(), Lines{});
}

TEST_F(DBManager, DrawingResourcesAndTrafficAreaFollowTheArguments)
{
    struct Case {
        const char* drawRes;
        uint32_t traffic;
        bool loaded;  // only the default file exists
    };
    const Case cases[] = {
        {nullptr, 0, true},
        {"", 0x4000, true},
        {"\\App\\missing.bin", 0, false},
    };
    for (const Case& c : cases) {
        const std::string what = c.drawRes != nullptr ? std::string("path '") + c.drawRes + "'" : "null path";
        cvnDBManager manager;
        ASSERT_EQ(manager.Init(kHeap, c.traffic, kMaps.data(), 2, 0, c.drawRes), 0) << what;
        EXPECT_EQ(log.TakeReports(), c.loaded ? Lines{} : Lines{"cvnDBManager: Failed to init Mnemonic arrays!"})
            << what;

        const Double::Observed seen = Double::Observe();
        for (int i = 0; i < CDrawResourceParams::kTableCount; ++i) {
            EXPECT_EQ(seen.params.tables[i] != nullptr, c.loaded) << what << " table " << i;
            EXPECT_EQ(seen.params.counts[i], c.loaded ? Double::kDrawResCounts[i] : 0u) << what << " table " << i;
        }
        EXPECT_EQ(seen.trafficGiven, c.traffic != 0) << what;
        EXPECT_EQ(manager.Shutdown(), 0) << what;
        Double::TakeCalls();
    }
}

TEST_F(DBManager, AFailedInitIsLoggedAndLeavesWhatItBuiltToShutdown)
{
    struct Case {
        const char* what;
        std::function<void(Double::Behaviour&)> behave;
        uint32_t heap;
        uint32_t traffic;
        uint32_t mapCount;
        int handles;
        Lines calls;
        const char* report;
    };
    const Lines opened = {"Create", "RegisterRoutingConfigReaders", "OpenMaps",
                          "SetOpenCallback"};
    auto then = [&](Lines tail) {
        Lines all = opened;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    const std::vector<const char*> manyMaps(0x10000, "\\SDMMC\\Maps\\base.img");
    const Case cases[] = {
        {"region past 32 bits", nullptr, 0xFFFFFFFF - cvnDBManager::kSpareBytes, 1, 2, 1, {},
         "Failed to allocate memory for zantro heap"},
        {"no map set", [](Double::Behaviour& b) { b.createFails = true; }, kHeap, 0, 2, 1,
         {"Create"}, "Failed to create zantro instance"},
        {"no maker installed", [](Double::Behaviour&) { EngInstallMapDbSetMaker(nullptr); }, kHeap, 0, 2, 1,
         {}, "Failed to create zantro instance"},
        {"maps do not open", [](Double::Behaviour& b) { b.openResult = 2; }, kHeap, 0x1000, 2, 1, opened,
         "Failed to initialize zantro"},
        {"more maps than a 16-bit count", nullptr, kHeap, 0, 0x10000, 1,
         {"Create", "RegisterRoutingConfigReaders", "SetOpenCallback"},
         "Failed to initialize zantro"},
        {"fewer handles than asked for", [](Double::Behaviour& b) { b.handleLimit = 2; }, kHeap, 0, 2, 3,
         then({"AcquireMap 1", "AcquireMap 2", "AcquireMap refused"}), "Failed to create DB Handle"},
    };
    for (const Case& c : cases) {
        Double::Reset();
        if (c.behave) {
            c.behave(Double::Configure());
        }
        {
            cvnDBManager manager;
            const char* const* files = c.mapCount > kMaps.size() ? manyMaps.data() : kMaps.data();
            EXPECT_EQ(manager.Init(c.heap, c.traffic, files, c.mapCount, c.handles, nullptr), -1) << c.what;
            EXPECT_EQ(Double::TakeCalls(), c.calls) << c.what;
            EXPECT_EQ(log.TakeReports(), Lines{std::string("cvnDBManager: ") + c.report}) << c.what;
            EXPECT_EQ(manager.Shutdown(), 0) << c.what;
            EXPECT_EQ(Double::Observe().liveSets, 0) << c.what;
        }
        EXPECT_EQ(log.TakeReports(), Lines{}) << c.what;
        Double::TakeCalls();
    }
}

TEST_F(DBManager, ARefusedCloseFailsShutdownAndTheDestructorStillFreesTheSet)
{
    Double::Configure().closeResult = 1;
    {
        cvnDBManager manager;
        ASSERT_EQ(Init(manager, 1), 0);
        EXPECT_EQ(manager.Shutdown(), -1);
        EXPECT_EQ(log.TakeReports(), Lines{"cvnDBManager: Failed to shutdown zantro"});
        EXPECT_EQ(Double::Observe().liveSets, 1);
        Double::Configure().closeResult = 0;
    }
    EXPECT_EQ(Double::Observe().liveSets, 0);
}

TEST_F(DBManager, EachThreadHoldsOneHandleTakenFromThePoolInCreationOrder)
{
    cvnDBManager manager;
    ASSERT_EQ(Init(manager, 3), 0);
    TestThread threads[4];
    CMapHandle* held[4] = {};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(threads[i].Obtain(manager, held[i]), 0) << i;
        EXPECT_EQ(Double::Serial(held[i]), i + 1) << i;
    }
    EXPECT_EQ(Double::TakeCalls(), Lines{"AcquireMap 4"}) << "only the fourth thread needed a new handle";

    CMapHandle* again = nullptr;
    EXPECT_EQ(threads[1].Obtain(manager, again), 0);
    EXPECT_EQ(again, held[1]) << "a thread asking twice";
    EXPECT_EQ(Double::TakeCalls(), Lines{});
    EXPECT_EQ(log.TakeReports(), Lines{});
    EXPECT_EQ(manager.Shutdown(), 0);
}

TEST_F(DBManager, OnlyTheOwningThreadGivesAHandleBack)
{
    cvnDBManager manager;
    ASSERT_EQ(Init(manager, 3), 0);
    TestThread first, second, third;
    CMapHandle* firstHandle = nullptr;
    CMapHandle* secondHandle = nullptr;
    ASSERT_EQ(first.Obtain(manager, firstHandle), 0);
    ASSERT_EQ(second.Obtain(manager, secondHandle), 0);

    struct Case {
        const char* what;
        TestThread& by;
        CMapHandle* handle;
        int result;
        Lines calls;
        const char* report;  // null: none
    };
    const Case cases[] = {
        {"another thread's handle", first, secondHandle, -1, {},
         "Trying 2 free Handle from thread that did not obtain DB Handle"},
        {"by a thread that holds none", third, firstHandle, -1, {}, "Could not find DB Handle to Destroy"},
        {"a null handle", first, nullptr, -1, {}, "Could not find DB Handle to Destroy"},
        {"by its owner", first, firstHandle, 0, {"ReleaseMap 1"}, nullptr},
        {"once more", first, firstHandle, -1, {}, "Could not find DB Handle to Destroy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.by.Release(manager, c.handle), c.result) << c.what;
        EXPECT_EQ(Double::TakeCalls(), c.calls) << c.what;
        EXPECT_EQ(log.TakeReports(), c.report != nullptr ? Lines{std::string("cvnDBManager: ") + c.report} : Lines{})
            << c.what;
    }

    // The handle went back to the engine, not to the pool: the pool's last entry and then a
    // new handle serve the next requests.
    CMapHandle* handle = nullptr;
    ASSERT_EQ(first.Obtain(manager, handle), 0);
    EXPECT_EQ(Double::Serial(handle), 3);
    ASSERT_EQ(third.Obtain(manager, handle), 0);
    EXPECT_EQ(Double::Serial(handle), 4);
    EXPECT_EQ(Double::TakeCalls(), Lines{"AcquireMap 4"});
    EXPECT_EQ(manager.Shutdown(), 0);
}

// A handle the engine refuses back stays free in the pool, lent again before any new one,
// until a later release or the close gives it back.
TEST_F(DBManager, AHandleTheEngineRefusesStaysInThePool)
{
    cvnDBManager manager;
    ASSERT_EQ(Init(manager, 1), 0);
    TestThread first, second;
    CMapHandle* handle = nullptr;
    ASSERT_EQ(first.Obtain(manager, handle), 0);

    Double::Configure().refuseRelease = true;
    EXPECT_EQ(first.Release(manager, handle), 0);
    EXPECT_EQ(Double::TakeCalls(), Lines{"ReleaseMap refused"});
    EXPECT_EQ(Double::Observe().handlesOut, 1);
    EXPECT_EQ(log.TakeReports(), Lines{});
    EXPECT_EQ(first.Release(manager, handle), -1) << "no longer the thread's own";
    EXPECT_EQ(log.TakeReports(), Lines{"cvnDBManager: Could not find DB Handle to Destroy"});

    CMapHandle* again = nullptr;
    ASSERT_EQ(second.Obtain(manager, again), 0);
    EXPECT_EQ(again, handle);
    EXPECT_EQ(Double::TakeCalls(), Lines{}) << "no new handle while the pool holds one";

    Double::Configure().refuseRelease = false;
    EXPECT_EQ(second.Release(manager, again), 0);
    EXPECT_EQ(Double::TakeCalls(), Lines{"ReleaseMap 1"});
    EXPECT_EQ(Double::Observe().handlesOut, 0);
    ASSERT_EQ(first.Obtain(manager, again), 0);
    EXPECT_EQ(Double::Serial(again), 2);
    EXPECT_EQ(Double::TakeCalls(), Lines{"AcquireMap 2"});

    // Refused again: the close takes it back.
    Double::Configure().refuseRelease = true;
    EXPECT_EQ(first.Release(manager, again), 0);
    EXPECT_EQ(manager.Shutdown(), 0);
    EXPECT_EQ(Double::TakeCalls(), (Lines{"ReleaseMap refused", "Close", "DeleteSet"}));
    EXPECT_EQ(Double::Observe().handlesOut, 0);
    EXPECT_EQ(log.TakeReports(), Lines{});
}

// Start, lend, give back and stop as the programs do, over a set that keeps the first map it
// lent as the engine does: nothing is logged and nothing is left out.
TEST_F(DBManager, AStartAndStopLogNoFailure)
{
    Double::Configure().keepFirstLent = true;
    {
        cvnDBManager manager;
        ASSERT_EQ(manager.Init(kHeap, 0, kMaps.data(), static_cast<uint32_t>(kMaps.size()), 1, nullptr), 0);
        TestThread threads[2];
        CMapHandle* held[2] = {};
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 2; ++i) {
                ASSERT_EQ(threads[i].Obtain(manager, held[i]), 0) << round << " " << i;
            }
            EXPECT_NE(held[0], held[1]);
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(threads[i].Release(manager, held[i]), 0) << round << " " << i;
            }
        }
        EXPECT_EQ(Double::Observe().handlesOut, 1) << "the kept map is still lent";
        EXPECT_EQ(manager.Shutdown(), 0);
    }
    EXPECT_EQ(Double::Observe().handlesOut, 0);
    EXPECT_EQ(log.TakeReports(), Lines{});
}

TEST_F(DBManager, NoHandleWithoutOpenMapsOrBeyondTheEnginesLimit)
{
    CMapHandle* handle = nullptr;
    {
        cvnDBManager idle;
        EXPECT_EQ(idle.ObtainHandle(handle), -1) << "before Init";
        EXPECT_EQ(handle, nullptr);
        EXPECT_EQ(idle.GetMapList(), nullptr);
    }
    EXPECT_EQ(log.TakeReports(), Lines{});

    Double::Configure().handleLimit = 2;
    cvnDBManager manager;
    ASSERT_EQ(Init(manager, 0), 0);
    TestThread threads[3];
    ASSERT_EQ(threads[0].Obtain(manager, handle), 0);
    ASSERT_EQ(threads[1].Obtain(manager, handle), 0);
    handle = reinterpret_cast<CMapHandle*>(&threads[2]);
    EXPECT_EQ(threads[2].Obtain(manager, handle), -1);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(log.TakeReports(), Lines{"cvnDBManager: Failed to create DB Handle"});

    Double::Configure().mapsOpen = false;
    handle = reinterpret_cast<CMapHandle*>(&threads[0]);
    EXPECT_EQ(threads[0].Obtain(manager, handle), -1) << "maps closed";
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(manager.Shutdown(), 0);
}

// Threads taking and giving back handles at once never share one.
TEST_F(DBManager, ConcurrentThreadsNeverShareAHandle)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 300;
    cvnDBManager manager;
    ASSERT_EQ(Init(manager, 4), 0);
    std::mutex lock;
    std::map<CMapHandle*, int> holders;
    int failures = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < kRounds; ++round) {
                CMapHandle* handle = nullptr;
                CMapHandle* same = nullptr;
                bool ok = manager.ObtainHandle(handle) == 0 && manager.ObtainHandle(same) == 0 && same == handle;
                {
                    std::lock_guard<std::mutex> hold(lock);
                    ok = ok && holders.emplace(handle, t).second;
                }
                std::this_thread::yield();
                {
                    std::lock_guard<std::mutex> hold(lock);
                    holders.erase(handle);
                }
                ok = ok && manager.ReleaseHandle(handle) == 0;
                if (!ok) {
                    std::lock_guard<std::mutex> hold(lock);
                    ++failures;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Double::Observe().handlesOut, 0) << "every handle went back to the engine";
    EXPECT_EQ(log.TakeReports(), Lines{});
    EXPECT_EQ(manager.Shutdown(), 0);
}

TEST_F(DBManager, EngineErrorsGoToTheDebugOutput)
{
    cvnDBManager manager;
    ASSERT_EQ(Init(manager, 0), 0);
    const EngOpenCallback callback = Double::Observe().callback;
    ASSERT_NE(callback, nullptr);
    struct Case {
        int code;
        const char* line;
    };
    const Case cases[] = {
        {0, "BVDB_OUT_OF_VORLA_MEMORY\n"}, {1, "BVDB_CELL_UNPACKING_FAILED\n"},
        {2, "BVDB_CELL_DATA_ERROR\n"},     {3, "BVDB_FILE_SYSTEM_ERROR\n"},
        {4, "BVDB_BAD_SEG_OR_AREA_EXCL_SKIPPED\n"}, {5, "OTHER_ZANTRO_ERROR\n"},
        {-1, "OTHER_ZANTRO_ERROR\n"},
    };
    for (const Case& c : cases) {
        callback(c.code);
        EXPECT_EQ(log.TakeLines(), Lines{c.line}) << c.code;
    }
    EXPECT_EQ(manager.Shutdown(), 0);
}

}  // namespace
