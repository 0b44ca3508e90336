// The process manager: its sampling over a scripted source (shares, loads, figures), the
// gauges' segments, and the dialog over real programs of a test device, driven by its tabs
// and menu, each page written as a PNG.
#include "cvnTaskListerDialog.h"

#include "cvnHost.h"
#include "cvnHostHardware.h"
#include "cvnHostShared.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostTestRoot.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

namespace {

using cvnHostTesting::Eventually;

// The debug output of a test's scope.
class DebugLines {
public:
    DebugLines()
    {
        cvnHost::SetDebugSink([this](std::u16string_view line) { lines.emplace_back(line); });
    }
    ~DebugLines() { cvnHost::SetDebugSink(nullptr); }
    int Count(std::u16string_view line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    std::vector<std::u16string> lines;
};

constexpr std::u16string_view kCensusFailed = u"ERROR: ROMChain not fould! (is you NK up-to-date?)\r\n";

// A source whose figures a test sets between samples.
class ScriptedSource final : public cvnITaskSource {
public:
    std::vector<Task> tasks;
    std::map<uint32_t, std::vector<ThreadTime>> threads;
    uint32_t tick = 0;
    uint32_t idle = 0;
    Space memory, storage;
    std::map<uint32_t, Mapping> mappings;  // a process without one cannot be read
    std::vector<uint32_t> ended;

    std::vector<Task> Tasks() override { return tasks; }
    std::vector<ThreadTime> Threads(uint32_t id) override { return threads[id]; }
    std::vector<Module> Modules(uint32_t id) override { return {{u"lib" + cvnHost::ToUtf16(std::to_string(id)), 0x1000, 8192}}; }
    std::optional<Mapping> MappedMemory(uint32_t id) override
    {
        const auto found = mappings.find(id);
        return found != mappings.end() ? std::optional<Mapping>(found->second) : std::nullopt;
    }
    uint32_t TickCount() override { return tick; }
    uint32_t IdleTime() override { return idle; }
    Space Memory() override { return memory; }
    Space Storage() override { return storage; }
    bool End(const Task& task) override
    {
        ended.push_back(task.processId);
        return true;
    }
};

TEST(TaskSampler, SharesLoadsAndFigures)
{
    ScriptedSource source;
    cvnTaskSampler sampler(source);
    source.tasks = {{10, u"a", 1}, {20, u"b", 2}};
    source.threads[10] = {{100, 500}, {101, 40}};
    source.threads[20] = {{200, 7}};
    source.tick = 1000;
    sampler.SampleProcesses();
    ASSERT_EQ(sampler.ProcessCount(), 2u);
    // Every thread is new: nothing counts yet.
    EXPECT_EQ(sampler.ProcessCpuPercent(0), 0u);
    EXPECT_EQ(sampler.ProcessCpuPercent(1), 0u);

    // 100 ms later: a's threads used 30 ms, b's 400 ms (more than the interval), and a new
    // thread of b adds nothing in its first sample.
    source.tick = 1100;
    source.threads[10] = {{100, 520}, {101, 50}};
    source.threads[20] = {{200, 407}, {201, 9000}};
    sampler.SampleProcesses();
    EXPECT_EQ(sampler.ProcessCpuPercent(0), 30u);
    EXPECT_EQ(sampler.ProcessCpuPercent(1), 100u);
    EXPECT_EQ(sampler.ThreadRecords(), 4u);

    // A sample in the same millisecond: the last shares stay.
    source.threads[10] = {{100, 530}, {101, 50}};
    sampler.SampleProcesses();
    EXPECT_EQ(sampler.ProcessCpuPercent(0), 30u);
    EXPECT_EQ(sampler.ProcessCpuPercent(1), 100u);

    // b ends: its row goes, its threads' records with it.
    source.tick = 1300;
    source.tasks = {{10, u"a", 1}};
    source.threads[10] = {{100, 550}, {101, 50}};
    sampler.SampleProcesses();
    EXPECT_EQ(sampler.ProcessCount(), 1u);
    EXPECT_EQ(sampler.ThreadRecords(), 2u);
    EXPECT_EQ(sampler.ProcessCpuPercent(0), 10u) << "30 ms since the shown stamp at 1100";

    // Modules of a row, none for a row past the count; Terminate refuses such a row.
    sampler.SampleModules(0);
    ASSERT_EQ(sampler.ModuleCount(), 1u);
    EXPECT_EQ(sampler.Module(0).name, u"lib10");
    sampler.SampleModules(1);
    EXPECT_EQ(sampler.ModuleCount(), 0u);
    EXPECT_FALSE(sampler.Terminate(1));
    EXPECT_TRUE(sampler.Terminate(0));
    EXPECT_EQ(source.ended, std::vector<uint32_t>{10});
    EXPECT_FALSE(sampler.SampleSections());
    EXPECT_EQ(sampler.SectionCount(), 0u);

    // Load: idle as fast as the clock is 0 %, no idle 100 %.
    source.tick = 5000;
    source.idle = 2000;
    sampler.StartCpuLoad();
    source.tick = 6000;
    source.idle = 3000;
    sampler.ReadCpuLoad();
    EXPECT_EQ(sampler.SystemFigures().cpuLoad, 0);
    source.tick = 7000;
    sampler.ReadCpuLoad();
    EXPECT_EQ(sampler.SystemFigures().cpuLoad, 100);
    source.idle = 3250;
    source.tick = 8000;
    sampler.ReadCpuLoad();
    EXPECT_EQ(sampler.SystemFigures().cpuLoad, 75);

    source.memory = {16u << 20, 5u << 20};
    sampler.ReadMemoryFigures();
    EXPECT_EQ(sampler.SystemFigures().used, 11u << 20);
    source.storage = {100, 250};
    sampler.ReadStorageFigures();
    EXPECT_EQ(sampler.SystemFigures().used, 0u) << "more free than total reads as all free";
}

// One row per program: its name cut to 31 characters (never inside a character), where its
// memory begins (a 64-bit address), its whole pages in memory; at most 33 rows. A program that
// cannot be read fails the census and leaves the table as it stood.
TEST(TaskSampler, SectionCensusRowsOrTheTableAsItStood)
{
    ScriptedSource source;
    cvnTaskSampler sampler(source);
    const std::u16string longName(40, u'n');
    const std::u16string wide = std::u16string(30, u'w') + u"\U0001F600" + u"x";
    source.tasks = {{10, u"a", 1}, {20, longName, 2}, {30, wide, 3}};
    source.mappings[10] = {0x400000, 3 * 4096 + 100};
    source.mappings[20] = {0x7F1234560000, 5 * 4096};
    source.mappings[30] = {0x10000, 0};
    ASSERT_TRUE(sampler.SampleSections());
    const struct {
        std::u16string name;
        uint64_t address;
        uint32_t pages;
    } expected[] = {{u"a", 0x400000, 3}, {longName.substr(0, 31), 0x7F1234560000, 5}, {wide.substr(0, 30), 0x10000, 0}};
    auto expectTable = [&](const char* when) {
        ASSERT_EQ(sampler.SectionCount(), std::size(expected)) << when;
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_EQ(sampler.Section(i).name, expected[i].name) << when << " " << i;
            EXPECT_EQ(sampler.Section(i).sectionAddress, expected[i].address) << when << " " << i;
            EXPECT_EQ(sampler.Section(i).pageCount, expected[i].pages) << when << " " << i;
        }
    };
    expectTable("read");

    // A program that cannot be read (gone since it was listed), first or last.
    for (const uint32_t unreadable : {5u, 40u}) {
        DebugLines debug;
        source.tasks.insert(unreadable < 10 ? source.tasks.begin() : source.tasks.end(), {unreadable, u"gone", 9});
        EXPECT_FALSE(sampler.SampleSections()) << unreadable;
        EXPECT_EQ(debug.Count(kCensusFailed), 1) << unreadable;
        expectTable("failed");
        std::erase_if(source.tasks, [&](const cvnITaskSource::Task& t) { return t.processId == unreadable; });
    }

    // More programs than rows: the first 33; then one program, and the census is tried again.
    source.tasks.clear();
    for (uint32_t id = 100; id < 140; ++id) {
        source.tasks.push_back({id, u"p", id});
        source.mappings[id] = {id, uint64_t{id} * 4096};
    }
    ASSERT_TRUE(sampler.SampleSections());
    ASSERT_EQ(sampler.SectionCount(), cvnTaskSampler::kMaxSections);
    EXPECT_EQ(sampler.Section(32).pageCount, 132u);
    source.tasks = {{10, u"a", 1}};
    ASSERT_TRUE(sampler.SampleSections());
    ASSERT_EQ(sampler.SectionCount(), 1u);
    EXPECT_EQ(sampler.Section(0).pageCount, 3u);
}

TEST(PerformanceGauge, SegmentsLitByTheShare)
{
    const struct {
        int percent;
        int lit;
    } table[] = {{0, 0}, {5, 0}, {6, 1}, {15, 1}, {16, 2}, {50, 5}, {95, 9}, {96, 10}, {100, 10}};
    for (const auto& row : table)
        EXPECT_EQ(cvnPerformanceGauge::LitSegments(row.percent), row.lit) << row.percent;

    ScriptedSource source;
    cvnTaskSampler sampler(source);
    for (const auto& row : table) {
        source.memory = {1000, static_cast<uint64_t>(1000 - row.percent * 10)};
        cvnPerformanceGauge gauge(cvnPerformanceGauge::Kind::Memory, sampler, [] { return true; }, nullptr);
        gauge.setGeometry(0, 0, 97, 139);
        gauge.show();
        ASSERT_TRUE(gauge.Prepared());
        const QImage picture = gauge.Picture().toImage();
        const QColor blue(0, 0, 255);
        // The lowest segment (5, 106)-(49, 114), the highest (5, 16)-(49, 24).
        EXPECT_EQ(picture.pixelColor(20, 110) == blue, row.lit >= 1) << row.percent;
        EXPECT_EQ(picture.pixelColor(20, 20) == blue, row.lit == 10) << row.percent;
        EXPECT_EQ(picture.pixelColor(20, 20) == QColor(Qt::white), row.lit < 10) << row.percent;
        // The segment n from the bottom is lit exactly when n <= lit.
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(picture.pixelColor(20, 116 - 10 * n + 4) == blue, n <= row.lit) << row.percent << " " << n;
    }
}

class TaskListerTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ::setenv(cvnHost::kDeviceRootVariable, root_.c_str(), 1);
        ::setenv("CVN_DEVICE_SCOPE", ("tl" + std::to_string(::getpid())).c_str(), 1);
        counters_ = cvnHost::SharedSegment::OpenOrCreate(u"tl.counters", 8);
        ASSERT_NE(counters_, nullptr);
        cvnHost::ResetSimulatedDevice();
    }
    void TearDown() override
    {
        cvnHost::SharedSegment::Unlink(u"tl.counters");
        cvnHost::NamedEvent::Unlink(u"tl.never");
        ::unsetenv("CVN_DEVICE_SCOPE");
        ::unsetenv(cvnHost::kDeviceRootVariable);
        DeviceRootTest::TearDown();
    }
    static int RowOf(QTreeWidget* list, uint32_t processId)
    {
        const QString id = QString::asprintf("0x%x", processId);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(1) == id)
                return i;
        return -1;
    }
    // Rows of the section page with that name, after checking that each has an address and
    // memory.
    static int SectionRows(QTreeWidget* list, const QString& name)
    {
        int rows = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            if (item->text(0) != name)
                continue;
            ++rows;
            bool number = false;
            EXPECT_NE(item->text(1).mid(2).toULongLong(&number, 16), 0u) << item->text(1).toStdString();
            EXPECT_TRUE(item->text(1).startsWith("0x") && number) << item->text(1).toStdString();
            EXPECT_TRUE(item->text(2).endsWith(" K")) << item->text(2).toStdString();
            EXPECT_GT(item->text(2).chopped(2).toInt(), 0) << name.toStdString();
        }
        return rows;
    }
    static void Shot(QWidget* widget, const char* name)
    {
        widget->grab().save(QStringLiteral(SCREENSHOT_DIR "/tasklister_%1.png").arg(QLatin1String(name)));
    }
    static void Click(QTreeWidget* list, int row)
    {
        const QRect cell = list->visualItemRect(list->topLevelItem(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }
    std::unique_ptr<cvnHost::SharedSegment> counters_;
};

TEST_F(TaskListerTest, PagesOverPeersAndTerminateEndsOnlyTheCheckedOne)
{
    cvnHostTesting::PeerProcess first(CVN_HOST_PEER, {"event-wait", "tl.never", "tl.counters"});
    cvnHostTesting::PeerProcess second(CVN_HOST_PEER, {"event-wait", "tl.never", "tl.counters"});
    ASSERT_TRUE(first.Started() && second.Started());
    ASSERT_TRUE(Eventually([&] { return static_cast<std::atomic<uint32_t>*>(counters_->Data())[0].load() == 2; }));

    std::unique_ptr<cvnITaskSource> source = cvnMakeHostTaskSource();
    cvnTaskListerDialog dialog(*source);
    dialog.show();
    QTreeWidget* list = dialog.List();
    EXPECT_EQ(dialog.size(), QSize(280, 220));
    EXPECT_EQ(dialog.windowTitle(), "TaskLister");
    EXPECT_EQ(list->headerItem()->text(0), "name");
    EXPECT_EQ(list->headerItem()->text(2), "CPU");
    // This program and both peers; every share of the first fill 0.
    const int a = RowOf(list, static_cast<uint32_t>(first.Pid()));
    const int b = RowOf(list, static_cast<uint32_t>(second.Pid()));
    const int self = RowOf(list, static_cast<uint32_t>(::getpid()));
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(self, 0);
    EXPECT_EQ(list->topLevelItem(a)->text(0), "cvnHostPeer");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_EQ(list->topLevelItem(i)->text(2), "0") << i;
    Shot(&dialog, "process");
    // Shares stay within 0 to 100 on the timer's updates.
    for (int i = 0; i < 3; ++i) {
        dialog.RefreshPage(true);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const int share = list->topLevelItem(row)->text(2).toInt();
            EXPECT_TRUE(share >= 0 && share <= 100) << share;
        }
    }

    // The module page lists the modules of the row that had the focus.
    Click(list, self);
    EXPECT_EQ(dialog.SelectedRow(), static_cast<std::size_t>(self));
    dialog.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog.CurrentPage(), cvnTaskListerDialog::Page::Module);
    EXPECT_EQ(list->headerItem()->text(1), "adress");
    bool ownProgram = false;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        ownProgram = ownProgram || list->topLevelItem(i)->text(0) == "cvnTaskListerTests";
    EXPECT_TRUE(ownProgram);
    Shot(&dialog, "module");
    // Terminate does nothing off the process page.
    dialog.Action(cvnTaskListerDialog::kTerminate)->trigger();
    EXPECT_TRUE(first.Running() && second.Running());

    // The section page: a row for this program and one for each peer, each with memory.
    dialog.Tabs()->setCurrentIndex(2);
    EXPECT_EQ(list->headerItem()->text(2), "memory");
    EXPECT_EQ(SectionRows(list, "cvnTaskListerTests"), 1);
    EXPECT_EQ(SectionRows(list, "cvnHostPeer"), 2);
    Shot(&dialog, "section");
    dialog.Tabs()->setCurrentIndex(3);
    EXPECT_FALSE(list->isVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(dialog.Gauge(i)->isVisible());
    dialog.Gauge(0)->Tick();
    QApplication::processEvents();
    Shot(&dialog, "performance");

    // Speed Low: one speed checked, the list and the gauges on 3 s.
    dialog.Action(cvnTaskListerDialog::kSpeedLow)->trigger();
    EXPECT_EQ(dialog.RefreshPeriod(), 3000);
    EXPECT_EQ(dialog.Gauge(2)->Period(), 3000);
    EXPECT_TRUE(dialog.Action(cvnTaskListerDialog::kSpeedLow)->isChecked());
    EXPECT_FALSE(dialog.Action(cvnTaskListerDialog::kSpeedNormal)->isChecked());
    EXPECT_FALSE(dialog.Action(cvnTaskListerDialog::kSpeedHigh)->isChecked());

    // Back on the process page: check the first peer and end it.
    dialog.Tabs()->setCurrentIndex(0);
    const int row = RowOf(list, static_cast<uint32_t>(first.Pid()));
    ASSERT_GE(row, 0);
    Click(list, row);
    dialog.Action(cvnTaskListerDialog::kTerminate)->trigger();
    EXPECT_EQ(first.Wait(std::chrono::seconds(20)), -1) << "ended by the manager";
    EXPECT_TRUE(second.Running());
    EXPECT_EQ(dialog.findChildren<QMessageBox*>().size(), 0);

    // The same row again: the program there now is gone, and the box says so.
    dialog.Action(cvnTaskListerDialog::kTerminate)->trigger();
    QMessageBox* box = dialog.findChild<QMessageBox*>("message");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Terminate cvnHostPeer fail!!");
    Shot(box, "terminate_failed");
    box->close();

    // Detail: the totals line of the page.
    dialog.Action(cvnTaskListerDialog::kDetail)->trigger();
    QDialog* detail = dialog.findChild<QDialog*>("Detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->findChild<QLabel*>("line")->text(),
              QString("Total Process %1").arg(dialog.Sampler().ProcessCount()));
    Shot(detail, "detail");
    detail->close();

    // Create: the simulated division and an empty box.
    dialog.Action(cvnTaskListerDialog::kCreate)->trigger();
    EXPECT_EQ(cvnHost::GetMemoryDivision()->storePages, 64u);
    QApplication::processEvents();
}

// The host's programs, or the list as it stood when it was held: a program that ended since is
// listed yet can no longer be read.
class HeldListSource final : public cvnITaskSource {
public:
    bool hold = false;

    std::vector<Task> Tasks() override
    {
        if (!hold)
            m_held = m_host->Tasks();
        return m_held;
    }
    std::vector<ThreadTime> Threads(uint32_t id) override { return m_host->Threads(id); }
    std::vector<Module> Modules(uint32_t id) override { return m_host->Modules(id); }
    std::optional<Mapping> MappedMemory(uint32_t id) override { return m_host->MappedMemory(id); }
    uint32_t TickCount() override { return m_host->TickCount(); }
    uint32_t IdleTime() override { return m_host->IdleTime(); }
    Space Memory() override { return m_host->Memory(); }
    Space Storage() override { return m_host->Storage(); }
    bool End(const Task& task) override { return m_host->End(task); }

private:
    std::unique_ptr<cvnITaskSource> m_host = cvnMakeHostTaskSource();
    std::vector<Task> m_held;
};

TEST_F(TaskListerTest, SectionPageCountsTheProgramsAndKeepsItsTableForOneItCannotRead)
{
    cvnHostTesting::PeerProcess peer(CVN_HOST_PEER, {"event-wait", "tl.never", "tl.counters"});
    ASSERT_TRUE(peer.Started());
    ASSERT_TRUE(Eventually([&] { return static_cast<std::atomic<uint32_t>*>(counters_->Data())[0].load() == 1; }));

    HeldListSource source;
    cvnTaskListerDialog dialog(source);
    dialog.show();
    dialog.Tabs()->setCurrentIndex(2);
    QTreeWidget* list = dialog.List();
    EXPECT_EQ(list->headerItem()->text(0), "section");
    EXPECT_EQ(SectionRows(list, "cvnTaskListerTests"), 1);
    EXPECT_EQ(SectionRows(list, "cvnHostPeer"), 1);
    // The totals line adds up the memory column.
    int totalKb = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        totalKb += list->topLevelItem(i)->text(2).chopped(2).toInt();
    dialog.Action(cvnTaskListerDialog::kDetail)->trigger();
    QDialog* detail = dialog.findChild<QDialog*>("Detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->findChild<QLabel*>("line")->text(),
              QString("Total Section %1 size %2KB").arg(list->topLevelItemCount()).arg(totalKb));
    detail->close();
    delete detail;

    // The peer ends after it was listed: the census fails, the page keeps the table it had.
    std::vector<QStringList> before;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        before.push_back({item->text(0), item->text(1), item->text(2)});
    }
    source.hold = true;
    peer.Kill();
    {
        DebugLines debug;
        dialog.RefreshPage(true);
        EXPECT_EQ(debug.Count(kCensusFailed), 1);
    }
    ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(before.size()));
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        EXPECT_EQ(QStringList({item->text(0), item->text(1), item->text(2)}), before[static_cast<std::size_t>(i)]) << i;
    }
    EXPECT_FALSE(dialog.Sampler().SampleSections());

    // Listed afresh, the peer is gone from the page and this program still on it.
    source.hold = false;
    dialog.RefreshPage(true);
    EXPECT_EQ(SectionRows(list, "cvnHostPeer"), 0);
    EXPECT_EQ(SectionRows(list, "cvnTaskListerTests"), 1);
}

TEST_F(TaskListerTest, GaugesPrepareWhenFirstShownAndStartAtTheStartPeriod)
{
    ScriptedSource source;
    source.tasks = {{10, u"a", 1}};
    source.tick = 1000;
    source.memory = {1000, 500};
    source.storage = {1000, 500};
    cvnTaskListerDialog dialog(source);
    dialog.show();
    QApplication::processEvents();
    // Only the memory gauge prepares with the dialog; the others wait for their page.
    EXPECT_TRUE(dialog.Gauge(0)->Prepared());
    EXPECT_FALSE(dialog.Gauge(1)->Prepared());
    EXPECT_FALSE(dialog.Gauge(2)->Prepared());

    // A speed change restarts every timer, yet a gauge that prepares afterwards starts at 1000 ms.
    dialog.Action(cvnTaskListerDialog::kSpeedLow)->trigger();
    EXPECT_EQ(dialog.Gauge(0)->Period(), 3000);
    // Idle all the time before the page shows, never after: the first load covers only the latter.
    source.tick = 5000;
    source.idle = 4000;
    dialog.Tabs()->setCurrentIndex(3);
    ASSERT_TRUE(dialog.Gauge(1)->Prepared());
    ASSERT_TRUE(dialog.Gauge(2)->Prepared());
    EXPECT_EQ(dialog.Gauge(0)->Period(), 3000);
    EXPECT_EQ(dialog.Gauge(1)->Period(), 1000);
    EXPECT_EQ(dialog.Gauge(2)->Period(), 1000);
    source.tick = 6000;
    dialog.Gauge(2)->Tick();
    EXPECT_EQ(dialog.Sampler().SystemFigures().cpuLoad, 100);
    Shot(&dialog, "performance_scripted");
    dialog.Action(cvnTaskListerDialog::kSpeedHigh)->trigger();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dialog.Gauge(i)->Period(), 500) << i;

    // Never shown: the first tick of the restarted timer prepares the gauge, at 1000 ms again.
    cvnTaskListerDialog other(source);
    other.show();
    other.Action(cvnTaskListerDialog::kSpeedHigh)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.Gauge(2)->Prepared(); }, 20000));
    EXPECT_EQ(other.Gauge(2)->Period(), 1000);
    EXPECT_FALSE(other.Gauge(2)->isVisible());
}

}  // namespace

int main(int argc, char** argv)
{
    // Listing the tests runs this main too, without the test run's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
