// Tasks, clones and the default task used on several threads at once (run it under the tsan
// preset as well): the engine is started once and stopped with the last task, clones read the
// source's databases in parallel, and the default task is made once and shared safely.
#include "DbFixtures.h"
#include "DbTestFixture.h"
#include "rdmPort.h"
#include "rdmTaskData.h"

#include <atomic>
#include <barrier>
#include <thread>
#include <vector>

using namespace cvnDbTesting;

namespace {

constexpr int kThreads = 6;

class DbThreads : public DbTest {
protected:
    static void RunThreads(const std::function<void(int)>& body)
    {
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back(body, i);
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
};

TEST_F(DbThreads, TasksOpenedAndClosedAtOnceStartTheEngineOnce)
{
    std::atomic<int> failures{0};
    std::barrier start(kThreads);
    RunThreads([&](int) {
        start.arrive_and_wait();
        for (int round = 0; round < 40; ++round) {
            rdmTask task = nullptr;
            if (d_opentask(&task, nullptr) != 0 || d_setpages(6, 6, task) != 0) {
                ++failures;
            }
            // While a task lives the engine is started and its registry lock exists.
            if (rdmPort::EngineStarts() < 1 || rdmPort::RegistryLock() < 0) {
                ++failures;
            }
            if (d_closetask(task) != 0) {
                ++failures;
            }
        }
    });
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(rdmPort::EngineStarts(), 0);
    EXPECT_EQ(rdmPort::RegistryLock(), -1);
    EXPECT_EQ(rdmTasks::LiveTasks(), 0);
}

TEST_F(DbThreads, ClonesReadTheSourcesDatabasesInParallel)
{
    const DbLayout towns = TownsFixture::Build(true);
    const DbLayout roads = RoadsFixture::Build(true);
    const std::string path = WriteDatabase(towns) + ";" + WriteDatabase(roads);
    rdmTask source = OpenTask();
    ASSERT_EQ(d_open(path.c_str(), "s", source), 0);
    std::vector<rdmDba> expected;
    for (const DbLink& link : roads.content.links) {
        if (link.set == 1) {
            expected.push_back(roads.addresses[link.member]);
        }
    }

    std::atomic<int> failures{0};
    std::barrier start(kThreads);
    RunThreads([&](int i) {
        rdmTask clone = nullptr;
        if (d_opentask(&clone, nullptr) != 0 || d_setpages(5 + i, 5, clone) != 0 || d_clone(clone, source) != 0) {
            ++failures;
            return;
        }
        start.arrive_and_wait();
        for (int round = 0; round < 5; ++round) {
            // Every segment of every road, through the roads' system record.
            std::vector<rdmDba> reached;
            for (int32_t road = d_findfm(kRoadsSet, clone, 1); road == 0; road = d_findnm(kRoadsSet, clone, 1)) {
                if (d_setom(kSegmentsSet, kRoadsSet, clone, 1) != 0) {
                    ++failures;
                }
                for (int32_t s = d_findfm(kSegmentsSet, clone, 1); s == 0; s = d_findnm(kSegmentsSet, clone, 1)) {
                    rdmDba dba = 0;
                    d_crget(&dba, clone, 1);
                    reached.push_back(dba);
                }
            }
            if (reached != expected) {
                ++failures;
            }
            int towns = 0;
            for (int32_t s = d_recfrst(kTown, clone, 0); s == 0; s = d_recnext(clone, 0)) {
                char name[20];
                towns += d_crread(kTownName, name, sizeof name, clone, 0) == 0 ? 1 : 0;
            }
            if (towns != 25) {
                ++failures;
            }
        }
        if (d_close(clone) != 0 || d_closetask(clone) != 0) {
            ++failures;
        }
    });
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(rdmTasks::LiveTasks(), 1);
}

TEST_F(DbThreads, TheDefaultTaskIsMadeOnceAndSharedSafely)
{
    const DbLayout roads = RoadsFixture::Build(false);
    const std::string path = WriteDatabase(roads);
    std::atomic<int> failures{0};
    std::barrier start(kThreads);
    RunThreads([&](int i) {
        start.arrive_and_wait();
        if (d_dberr(3, kRdmDefaultTask) != 3) {
            ++failures;
        }
        if (i == 0 && d_open(path.c_str(), "s", kRdmDefaultTask) != 0) {
            ++failures;
        }
        for (int round = 0; round < 200; ++round) {
            uint32_t options = 0;
            d_internals(kRdmDefaultTask, 0, 10, 0, &options, sizeof options);
            d_on_opt(0x8, kRdmDefaultTask);
            // Each call stands alone: a read of a known record gives its field whatever the others do.
            const size_t row = 1 + RoadsFixture::kRoads + RoadsFixture::kJunctions + static_cast<size_t>((round + i) % 48);
            int32_t from = -1;
            const int32_t status = rdmReadRecordAt(kSegmentFrom, &from, sizeof from, 0, roads.addresses[row] >> 24,
                                                   roads.addresses[row] & 0xFFFFFF, kRdmDefaultTask);
            if (status == 0 && from != (round + i) % 48) {
                ++failures;
            }
        }
    });
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(rdmTasks::LiveTasks(), 1);
    EXPECT_EQ(d_close(kRdmDefaultTask), 0);
    EXPECT_EQ(d_closetask(kRdmDefaultTask), 0);
    EXPECT_EQ(rdmTasks::LiveTasks(), 0);
}

}  // namespace
