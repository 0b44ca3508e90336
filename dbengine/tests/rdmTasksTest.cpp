// Tasks: creation and destruction with their failures, the default task, error recording and
// the report texts of the callback, calls from inside the callback, and the option bits.
#include "DbFixtures.h"
#include "DbTestFixture.h"
#include "EngMemory.h"
#include "rdmPort.h"
#include "rdmTaskData.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

using namespace cvnDbTesting;

namespace {

// Refuses allocations once its allowance is spent (-1: never).
std::atomic<int> g_allowance{-1};
void* RationedMalloc(size_t size)
{
    if (g_allowance.load() == 0) {
        return nullptr;
    }
    if (g_allowance.load() > 0) {
        --g_allowance;
    }
    return std::malloc(size == 0 ? 1 : size);
}
void RationedFree(void* block, uintptr_t)
{
    std::free(block);
}

std::string ReportText(const char* heading, int32_t code, const char* text)
{
    return std::string(heading) + ": " + std::to_string(code) + "\n" + text + "\nC errno = 0: No error";
}

uint32_t Options(rdmTask task)
{
    uint32_t bits = 0;
    EXPECT_EQ(d_internals(task, 0, 10, 0, &bits, sizeof bits), 0);
    return bits;
}

class DbTasks : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        EngSetDbAllocator(&RationedMalloc, &RationedFree);
        g_allowance = -1;
    }
    void TearDown() override
    {
        g_allowance = -1;
        DbTest::TearDown();
    }

    // A task with the towns database open.
    rdmTask OpenTowns()
    {
        const std::string path = WriteDatabase(TownsFixture::Build(false));
        rdmTask task = OpenTask();
        EXPECT_EQ(d_open(path.c_str(), "s", task), 0);
        return task;
    }
};

TEST_F(DbTasks, ReportsGiveHeadingCodeTextAndTheSystemErrorLine)
{
    const struct {
        int32_t raised;
        int32_t status;   // returned and reported
        std::string report;
    } cases[] = {
        {-30, -30, ReportText("PROGRAMMER/USER error", -30, "automatic recovery about to occur")},
        {-9013, -901, ReportText("INTERNAL error", -901, "illegal field type")},
        {-9001, -901, ReportText("INTERNAL error", -901, "")},
        {-914, -914, ReportText("SYSTEM/OS error", -914, "error reading from a data or key file")},
        {-901, -901, ReportText("INTERNAL error", -901, "system error")},
        {-925, -925, ReportText("LMC error", -925, "Lock manager communication error")},
        {-43, -43, ReportText("PROGRAMMER/USER error", -43, "")},
        {-100, -100, ReportText("INTERNAL error", -100, "Unrecognized error -100")},
    };
    rdmTask task = OpenTask();
    for (const auto& c : cases) {
        EXPECT_EQ(d_dberr(c.raised, task), c.status) << c.raised;
        const std::vector<Report> reports = TakeReports();
        ASSERT_EQ(reports.size(), 1u) << c.raised;
        EXPECT_EQ(reports[0].code, c.status);
        EXPECT_EQ(reports[0].text, c.report);
        EXPECT_LT(reports[0].text.size(), 180u);
    }
    // A positive status is an outcome: it is kept and not reported.
    EXPECT_EQ(d_dberr(3, task), 3);
    EXPECT_TRUE(TakeReports().empty());
    // A failed recovery is reported when raised and again as the call's pending error.
    EXPECT_EQ(d_dberr(-943, task), -943);
    EXPECT_EQ(TakeReports().size(), 2u);
}

TEST_F(DbTasks, AFailedCallReportsOnceAndTheFirstErrorWins)
{
    rdmTask task = OpenTowns();
    TakeReports();
    ASSERT_EQ(d_crset(nullptr, task, 0), 0);
    rdmDba dba = 0;
    EXPECT_EQ(d_crget(&dba, task, 0), kRdmNoCurrentRecord);
    std::vector<Report> reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, kRdmNoCurrentRecord);
    EXPECT_EQ(reports[0].text, ReportText("PROGRAMMER/USER error", -7, "no current record"));

    // A data file that cannot be opened records -940 and then -905: -940 is the status.
    DbLayout towns = TownsFixture::Build(false, "lost");
    const std::string path = WriteDatabase(towns, "lost");
    std::filesystem::remove(Host("SDMMC/lost/lost.d01"));
    ASSERT_EQ(d_open(path.c_str(), "s", task), 0);
    EXPECT_EQ(d_recfrst(kTown, task, 0), kRdmFileInUse);
    reports = TakeReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, kRdmFileInUse);

    // Without a callback the status is only returned.
    d_set_dberr(nullptr, task);
    EXPECT_EQ(d_recfrst(kTown, task, 0), kRdmFileInUse);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_F(DbTasks, TheCallbackCannotCallTheEngineWithItsTask)
{
    static rdmTask s_task;
    static int32_t s_inner;
    s_task = OpenTask();
    s_inner = 0;
    d_set_dberr([](int32_t, const char*) { s_inner = d_dberr(3, s_task); }, s_task);
    EXPECT_EQ(d_dberr(-30, s_task), -30);
    EXPECT_EQ(s_inner, kRdmReentered);
    // Outside the callback the task works again.
    d_set_dberr(nullptr, s_task);
    EXPECT_EQ(d_dberr(3, s_task), 3);
}

TEST_F(DbTasks, OptionBits)
{
    rdmTask task = OpenTask();
    EXPECT_EQ(Options(task), 0x3u);
    EXPECT_EQ(d_on_opt(0x10000000, task), 0);
    EXPECT_EQ(Options(task), 0x3u);
    EXPECT_EQ(d_on_opt(0x8 | 0x800, task), 0);
    EXPECT_EQ(d_off_opt(0x1, task), 0);
    EXPECT_EQ(Options(task), 0x80Au);
    EXPECT_EQ(d_def_opt(0x1 | 0x8, task), 0);
    EXPECT_EQ(Options(task), 0x803u);

    rdmTask open = OpenTowns();
    EXPECT_EQ(d_on_opt(0x8, open), 0);   // not among the bits that need the databases closed
    EXPECT_EQ(d_on_opt(kRdmOptKeepNames, open), kRdmNotClosed);
    EXPECT_EQ(d_off_opt(0x2, open), kRdmNotClosed);
    EXPECT_EQ(Options(open), 0xBu);
}

TEST_F(DbTasks, CreationAndDestructionFailures)
{
    EXPECT_EQ(d_opentask(nullptr, nullptr), kRdmInvalidPointer);
    EXPECT_EQ(d_closetask(nullptr), kRdmInvalidTask);
    EXPECT_EQ(d_closetask(kRdmDefaultTask), kRdmInvalidTask);

    // Out of memory for the task, then for the registry: nothing made, the engine not left started.
    for (int allowance : {0, 1}) {
        g_allowance = allowance;
        rdmTask task = reinterpret_cast<rdmTask>(&allowance);
        EXPECT_EQ(d_opentask(&task, nullptr), kRdmNoMemory) << allowance;
        EXPECT_EQ(task, nullptr);
        g_allowance = -1;
        EXPECT_EQ(rdmPort::EngineStarts(), 0);
        EXPECT_EQ(rdmTasks::LiveTasks(), 0);
    }

    // A task with a database open is not closed, and the refusal is not reported.
    rdmTask task = OpenTowns();
    TakeReports();
    EXPECT_EQ(d_closetask(task), kRdmNotClosed);
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_EQ(rdmTasks::LiveTasks(), 1);
}

TEST_F(DbTasks, TheDefaultTaskIsMadeOnFirstUseAndClosedByMinusOne)
{
    ASSERT_EQ(rdmTasks::DefaultTask(), nullptr);
    EXPECT_EQ(d_dberr(3, kRdmDefaultTask), 3);
    rdmTask fallback = rdmTasks::DefaultTask();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(d_on_opt(0x8, kRdmDefaultTask), 0);
    EXPECT_EQ(rdmTasks::DefaultTask(), fallback);
    EXPECT_EQ(Options(kRdmDefaultTask), 0xBu);
    EXPECT_EQ(rdmTasks::LiveTasks(), 1);
    EXPECT_EQ(d_closetask(kRdmDefaultTask), 0);
    EXPECT_EQ(rdmTasks::DefaultTask(), nullptr);
    EXPECT_EQ(d_closetask(kRdmDefaultTask), kRdmInvalidTask);
    EXPECT_EQ(rdmPort::EngineStarts(), 0);
}

// The number -3 passes the task entry without a database; a call that works on a database
// then finds none open and says so instead of reading tables that do not exist.
TEST_F(DbTasks, CallsOnADatabaseWithNothingOpenFailEvenWithoutADatabaseNumber)
{
    rdmTask task = OpenTask();
    rdmDba dba = 1;
    int32_t value = 0;
    uint8_t buffer[64] = {};
    rdmDba* snapshot = nullptr;
    const struct {
        const char* call;
        std::function<int32_t()> run;
    } cases[] = {
        {"d_crget", [&] { return d_crget(&dba, task, -3); }},
        {"d_crset", [&] { return d_crset(&dba, task, -3); }},
        {"d_crtype", [&] { return d_crtype(&value, task, -3); }},
        {"d_crread", [&] { return d_crread(kTownName, buffer, sizeof buffer, task, -3); }},
        {"d_csoget", [&] { return d_csoget(kTownsSet, &dba, task, -3); }},
        {"d_setoo", [&] { return d_setoo(kTownsSet, kRegionsSet, task, -3); }},
        {"d_rdcurr", [&] { return d_rdcurr(&snapshot, &value, task, -3); }},
        {"d_recfrst", [&] { return d_recfrst(kTown, task, -3); }},
        {"d_recnext", [&] { return d_recnext(task, -3); }},
        {"d_recread", [&] { return d_recread(buffer, sizeof buffer, task, -3); }},
        {"d_findfm", [&] { return d_findfm(kTownsSet, task, -3); }},
        {"d_recnum", [&] { return d_recnum(&value, kTown, task, -3); }},
        {"d_iclose", [&] { return d_iclose(task, -3); }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.run(), kRdmDbNotOpen) << c.call;
        const std::vector<Report> reports = TakeReports();
        ASSERT_EQ(reports.size(), 1u) << c.call;
        EXPECT_EQ(reports[0].code, kRdmDbNotOpen) << c.call;
    }
    // The bulk reads' entry fails the same way; it does not leave the task.
    EXPECT_EQ(rdmBeginRecordAt(-3, 1, 1, task), kRdmDbNotOpen);
    EXPECT_EQ(rdmReadRecordAt(kTownName, buffer, sizeof buffer, -3, 1, 1, task), kRdmDbNotOpen);
    EXPECT_TRUE(TakeReports().empty());

    // With a database open, -3 works on the one whose tables are loaded.
    rdmTask open = OpenTowns();
    EXPECT_EQ(d_recfrst(kRegion, open, -3), 0);
    EXPECT_EQ(d_crread(kRegionName, buffer, sizeof buffer, open, -3), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(buffer), "Region 0");
}

TEST_F(DbTasks, TemporaryDirectoryLimits)
{
    rdmTask task = OpenTask();
    EXPECT_EQ(d_dbtmp(nullptr, task), kRdmInvalidPointer);
    EXPECT_EQ(d_dbtmp(std::string(261, 'd').c_str(), task), 0);         // 262 with the backslash
    EXPECT_EQ(d_dbtmp((std::string(261, 'd') + "\\").c_str(), task), 0);
    EXPECT_EQ(d_dbtmp(std::string(262, 'd').c_str(), task), kRdmNameTooLong);
    rdmTask open = OpenTowns();
    EXPECT_EQ(d_dbtmp("\\Temp", open), kRdmNotClosed);
}

}  // namespace
