#include "bvErrorLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cvnHost.h"
#include "cvnOSAbstraction.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLogDir = "\\HDD\\APP\\Log\\";
constexpr uint32_t kFirstSequence = 0x10001000;

using Bytes = std::vector<uint8_t>;

uint32_t Word(const Bytes& bytes, size_t at)
{
    return static_cast<uint32_t>(bytes.at(at)) | static_cast<uint32_t>(bytes.at(at + 1)) << 8 |
           static_cast<uint32_t>(bytes.at(at + 2)) << 16 | static_cast<uint32_t>(bytes.at(at + 3)) << 24;
}

std::string Text(const Bytes& bytes, size_t at, size_t size)
{
    std::string text(reinterpret_cast<const char*>(bytes.data() + at), size);
    return text.substr(0, text.find('\0'));
}

struct Index {
    uint32_t magic, count, reserved, last, sequence, check;
    std::string path;
    bool tailZero;
};

Index DecodeIndex(const Bytes& b)
{
    EXPECT_EQ(b.size(), 216u);
    Index i{Word(b, 0), Word(b, 132), Word(b, 136), Word(b, 140), Word(b, 144), Word(b, 148), Text(b, 4, 128), true};
    for (size_t at = 152; at < 216; ++at)
        i.tailZero = i.tailZero && b[at] == 0;
    EXPECT_EQ(i.check, i.magic + i.count + i.reserved + i.last + i.sequence) << "index check";
    return i;
}

struct Record {
    std::string name;
    uint32_t line, number, marker, sequence, check;
    std::string text;
};

Record DecodeRecord(const Bytes& log, uint32_t position)
{
    const size_t at = (position - 1) * 128;
    EXPECT_GE(log.size(), at + 128) << "record " << position;
    if (log.size() < at + 128)
        return {};
    const Bytes r(log.begin() + static_cast<ptrdiff_t>(at), log.begin() + static_cast<ptrdiff_t>(at + 128));
    Record rec{Text(r, 0, 32), Word(r, 32), Word(r, 36), Word(r, 40), Word(r, 44), Word(r, 48), Text(r, 52, 74)};
    EXPECT_EQ(rec.marker, 0x32323232u);
    EXPECT_EQ(rec.check, rec.line + rec.number + rec.marker + rec.sequence) << "record check";
    for (size_t i = 52 + rec.text.size(); i < 128; ++i)
        EXPECT_EQ(r[i], 0) << "byte " << i << " of record " << position;
    for (size_t i = rec.name.size(); i < 32; ++i)
        EXPECT_EQ(r[i], 0) << "name byte " << i << " of record " << position;
    return rec;
}

class ErrorLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        m_root = fs::temp_directory_path() / ("cvn-errorlog-" + std::to_string(random()) + std::to_string(random()));
        fs::create_directories(m_root / "HDD" / "APP" / "Log");
        cvnHost::SetDeviceRoot(m_root.string());
        cvnHost::SetDebugSink([this](std::u16string_view line) {
            std::lock_guard<std::mutex> hold(m_debugLock);
            m_debug.emplace_back(line);
        });
        bvErrorLog_ResetForTest();
    }

    void TearDown() override
    {
        cvnHost::SetDebugSink(nullptr);
        bvErrorLog_ResetForTest();
        fs::remove_all(m_root);
    }

    fs::path HostFile(const char* name) const { return m_root / "HDD" / "APP" / "Log" / name; }
    Bytes ReadFile(const char* name) const
    {
        std::ifstream in(HostFile(name), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteFile(const char* name, const Bytes& bytes) const
    {
        std::ofstream out(HostFile(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Index ReadIndex() const { return DecodeIndex(ReadFile("bvErrorIndex.001")); }
    Bytes ReadLog() const { return ReadFile("bvErrorlog1.dat"); }
    size_t DebugLines()
    {
        std::lock_guard<std::mutex> hold(m_debugLock);
        return m_debug.size();
    }

    fs::path m_root;
    std::mutex m_debugLock;
    std::vector<std::u16string> m_debug;
};

TEST_F(ErrorLog, NewLogStartsAFreshIndexAndEchoesEachReport)
{
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    Index index = ReadIndex();
    EXPECT_EQ(index.magic, 0x5555CCCCu);
    EXPECT_EQ(index.path, "\\HDD\\APP\\Log\\bvErrorlog1.dat");
    EXPECT_EQ(index.count, 0u);
    EXPECT_EQ(index.reserved, 0u);
    EXPECT_EQ(index.last, 0u);
    EXPECT_EQ(index.sequence, kFirstSequence);
    EXPECT_TRUE(index.tailZero);
    EXPECT_TRUE(fs::exists(HostFile("bvErrorlog1.dat")));
    EXPECT_EQ(bvErrorLog_Init(kLogDir, 0), 0) << "already open";

    ASSERT_EQ(bvErrorLog_Write("cvnOSAbstraction\\cvnHeap", 295, "Virtual Free Failure"), 0);
    const Record first = DecodeRecord(ReadLog(), 1);
    EXPECT_EQ(first.name, "cvnHeap");
    EXPECT_EQ(first.line, 295u);
    EXPECT_EQ(first.number, 1u);
    EXPECT_EQ(first.sequence, kFirstSequence);
    EXPECT_EQ(first.text, "Virtual Free Failure");
    index = ReadIndex();
    EXPECT_EQ(index.count, 1u);
    EXPECT_EQ(index.last, 1u);
    EXPECT_EQ(index.sequence, kFirstSequence + 1);
    ASSERT_EQ(m_debug.size(), 1u);
    EXPECT_EQ(m_debug[0], u"cvnOSAbstraction\\cvnHeap Ln:295\r\n<<<ERROR>>>-->Virtual Free Failure\r\n\n");

    EXPECT_EQ(bvErrorLog_Close(), 0);
    EXPECT_EQ(bvErrorLog_Write("x", 1, "after close"), 0) << "Close changes nothing";
}

TEST_F(ErrorLog, RecordKeepsTheBaseNameAndTheFirst73Characters)
{
    const std::string text100(100, 't');
    struct Case {
        std::string path;
        std::string text;
        std::string name;
        std::string stored;
    };
    const Case cases[] = {
        {"components\\bus\\cvnData.cpp", "short text", "cvnData.cpp", "short text"},
        {"a_source_path_without_any_backslash.cpp", text100, "_path_without_any_backslash.cpp", text100.substr(0, 73)},
        {"dir\\abcdefghijklmnopqrstuvwxyz0123456789.cpp", "", "jklmnopqrstuvwxyz0123456789.cpp", ""},
        {"x\\this_part_is_cut\\0123456789012345678901.cpp", "", "0123456789012345678901.cpp", ""},
        {"/work/main/components/manager/cvnManager.cpp", "on this host", "cvnManager.cpp", "on this host"},
        {"", "no path", "", "no path"},
    };
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    for (const Case& c : cases)
        ASSERT_EQ(bvErrorLog_Write(c.path.c_str(), 7, c.text.c_str()), 0);
    const Bytes log = ReadLog();
    ASSERT_EQ(log.size(), std::size(cases) * 128);
    uint32_t position = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Record r = DecodeRecord(log, position);
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.text, c.stored);
        EXPECT_EQ(r.number, position);
        EXPECT_EQ(r.sequence, kFirstSequence + position - 1);
        ++position;
    }
}

TEST_F(ErrorLog, RingWrapsToTheStartAfter1000Records)
{
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    for (int i = 1; i <= 1000; ++i)
        ASSERT_EQ(bvErrorLog_Write("ring.cpp", i, "report"), 0) << i;
    Bytes log = ReadLog();
    ASSERT_EQ(log.size(), 128000u);
    EXPECT_EQ(Word(log, 127872 + 32), 1000u) << "the 1000th report's line at byte 127872";
    Index index = ReadIndex();
    EXPECT_EQ(index.count, 1000u);
    EXPECT_EQ(index.last, 1000u);

    ASSERT_EQ(bvErrorLog_Write("ring.cpp", 1001, "wrapped"), 0);
    log = ReadLog();
    EXPECT_EQ(log.size(), 128000u);
    const Record wrapped = DecodeRecord(log, 1);
    EXPECT_EQ(wrapped.line, 1001u);
    EXPECT_EQ(wrapped.number, 1001u);
    EXPECT_EQ(wrapped.sequence, kFirstSequence + 1000);
    EXPECT_EQ(DecodeRecord(log, 2).line, 2u) << "older records stay";
    index = ReadIndex();
    EXPECT_EQ(index.count, 1u);
    EXPECT_EQ(index.last, 1u);
    EXPECT_EQ(index.sequence, kFirstSequence + 1001);
}

TEST_F(ErrorLog, SmallerLimitWrapsEarlier)
{
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 3), 0);
    for (int i = 1; i <= 4; ++i)
        ASSERT_EQ(bvErrorLog_Write("ring.cpp", i, "report"), 0);
    EXPECT_EQ(ReadLog().size(), 3u * 128);
    EXPECT_EQ(DecodeRecord(ReadLog(), 1).line, 4u);
}

TEST_F(ErrorLog, ReopeningContinuesTheRing)
{
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    for (int i = 1; i <= 3; ++i)
        ASSERT_EQ(bvErrorLog_Write("a.cpp", i, "before"), 0);
    bvErrorLog_ResetForTest();  // as after a restart

    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    ASSERT_EQ(bvErrorLog_Write("a.cpp", 4, "after"), 0);
    const Record r = DecodeRecord(ReadLog(), 4);
    EXPECT_EQ(r.line, 4u);
    EXPECT_EQ(r.number, 1u) << "counted from the opening";
    EXPECT_EQ(r.sequence, kFirstSequence + 3);
    EXPECT_EQ(ReadIndex().count, 4u);
}

TEST_F(ErrorLog, DamagedIndexOrLogStartsANewRingWithoutEmptyingTheLog)
{
    struct Case {
        const char* name;
        void (*damage)(Bytes& index, Bytes& log);
        bool newRing;
    };
    const Case cases[] = {
        {"index check wrong", [](Bytes& index, Bytes&) { index[148] ^= 1; }, true},
        {"index cut short", [](Bytes& index, Bytes&) { index.resize(100); }, true},
        {"index empty", [](Bytes& index, Bytes&) { index.clear(); }, true},
        {"last record damaged", [](Bytes&, Bytes& log) { log[4 * 128 + 48] ^= 1; }, false},
        {"last two records damaged",
         [](Bytes&, Bytes& log) {
             log[4 * 128 + 48] ^= 1;
             log[3 * 128 + 32] ^= 1;
         },
         true},
        {"log cut short", [](Bytes&, Bytes& log) { log.resize(4 * 128 + 100); }, false},
        {"log emptied", [](Bytes&, Bytes& log) { log.clear(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bvErrorLog_ResetForTest();
        fs::remove(HostFile("bvErrorIndex.001"));
        fs::remove(HostFile("bvErrorlog1.dat"));
        ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
        for (int i = 1; i <= 5; ++i)
            ASSERT_EQ(bvErrorLog_Write("a.cpp", i, "old"), 0);
        Bytes index = ReadFile("bvErrorIndex.001");
        Bytes log = ReadLog();
        c.damage(index, log);
        WriteFile("bvErrorIndex.001", index);
        WriteFile("bvErrorlog1.dat", log);
        bvErrorLog_ResetForTest();

        ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
        EXPECT_EQ(ReadLog(), log) << "opening leaves the log file as it was";
        ASSERT_EQ(bvErrorLog_Write("a.cpp", 99, "new"), 0);
        const Record r = DecodeRecord(ReadLog(), c.newRing ? 1 : 6);
        EXPECT_EQ(r.line, 99u);
        EXPECT_EQ(r.sequence, c.newRing ? kFirstSequence : kFirstSequence + 5);
        EXPECT_EQ(ReadIndex().count, c.newRing ? 1u : 6u);
        if (c.newRing && log.size() >= 256) {
            EXPECT_EQ(DecodeRecord(ReadLog(), 2).text, "old") << "old records are overwritten only as reports come";
        }
    }
}

TEST_F(ErrorLog, DirectoryAndFileNameMustStayBelow128Characters)
{
    // "\HDD\" + name + "\" makes the directory; the index name adds 16 characters.
    for (size_t directoryLength : {size_t{111}, size_t{112}}) {
        SCOPED_TRACE(directoryLength);
        bvErrorLog_ResetForTest();
        const std::string folder(directoryLength - 6, 'd');
        fs::create_directories(m_root / "HDD" / folder);
        const std::string directory = "\\HDD\\" + folder + "\\";
        ASSERT_EQ(directory.size(), directoryLength);
        const int result = bvErrorLog_Init(directory.c_str(), 0);
        if (directoryLength == 111) {
            ASSERT_EQ(result, 0);
            EXPECT_EQ(bvErrorLog_Write("a.cpp", 1, "fits"), 0);
            EXPECT_TRUE(fs::exists(m_root / "HDD" / folder / "bvErrorIndex.001"));
        } else {
            EXPECT_EQ(result, -1);
            EXPECT_EQ(bvErrorLog_Write("a.cpp", 1, "lost"), -1);
        }
    }
    bvErrorLog_ResetForTest();
    EXPECT_EQ(bvErrorLog_Init(nullptr, 0), -1);
}

TEST_F(ErrorLog, ReportsBeforeOpeningAreLostSilently)
{
    EXPECT_EQ(bvErrorLog_Write("a.cpp", 1, "too early"), -1);
    EXPECT_EQ(bvErrorLog_Init("\\HDD\\NoSuchFolder\\", 0), -1);
    EXPECT_EQ(bvErrorLog_Write("a.cpp", 2, "after a failed opening"), -1);
    EXPECT_EQ(DebugLines(), 0u);
    EXPECT_FALSE(fs::exists(HostFile("bvErrorlog1.dat")));
}

TEST_F(ErrorLog, StorageFailureFailsTheReportButStillEchoesIt)
{
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    ASSERT_EQ(bvErrorLog_Write("a.cpp", 1, "stored"), 0);
    fs::remove(HostFile("bvErrorlog1.dat"));
    EXPECT_EQ(bvErrorLog_Write("a.cpp", 2, "lost"), -1);
    EXPECT_EQ(DebugLines(), 2u);
    const Index index = ReadIndex();
    EXPECT_EQ(index.count, 1u) << "the index still describes the records written before";
    EXPECT_EQ(index.sequence, kFirstSequence + 1);
}

TEST_F(ErrorLog, ReportFromInsideAReportIsDropped)
{
    int nested = 0;
    cvnHost::SetDebugSink([&nested](std::u16string_view) {
        if (nested == 0)
            nested = bvErrorLog_Write("sink.cpp", 2, "from inside") == -1 ? -1 : 1;
    });
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    EXPECT_EQ(bvErrorLog_Write("a.cpp", 1, "outer"), 0);
    EXPECT_EQ(nested, -1);
    EXPECT_EQ(ReadIndex().count, 1u);
    EXPECT_EQ(bvErrorLog_Write("a.cpp", 3, "next"), 0) << "the guard is released";
}

TEST_F(ErrorLog, OSAbstractionReportsGoToTheLogOnceInstalled)
{
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    bvErrorLog_InstallAsOSReporter();
    int notAllocated = 0;
    EXPECT_EQ(cvnOS_VirtualFree(&notAllocated), -1);
    cvnOS_SetErrorReporter(nullptr);
    const Record r = DecodeRecord(ReadLog(), 1);
    EXPECT_EQ(r.name, "cvnHeap");
    EXPECT_EQ(r.line, 295u);
    EXPECT_EQ(r.text, "Virtual Free Failure");
}

TEST_F(ErrorLog, ConcurrentReportsAreAllRecorded)
{
    constexpr int kThreads = 8;
    constexpr int kReportsEach = 100;
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    std::vector<std::thread> threads;
    std::vector<int> failures(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < kReportsEach; ++i) {
                if (bvErrorLog_Write("thread.cpp", t * 1000 + i, "concurrent") != 0)
                    ++failures[static_cast<size_t>(t)];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);

    constexpr uint32_t kTotal = kThreads * kReportsEach;
    const Bytes log = ReadLog();
    ASSERT_EQ(log.size(), kTotal * 128);
    std::set<uint32_t> lines, numbers, sequences;
    for (uint32_t position = 1; position <= kTotal; ++position) {
        const Record r = DecodeRecord(log, position);
        lines.insert(r.line);
        numbers.insert(r.number);
        sequences.insert(r.sequence);
        EXPECT_EQ(r.sequence, kFirstSequence + position - 1) << "records in sequence order";
    }
    EXPECT_EQ(lines.size(), kTotal);
    EXPECT_EQ(numbers.size(), kTotal);
    EXPECT_EQ(*numbers.rbegin(), kTotal);
    EXPECT_EQ(ReadIndex().count, kTotal);
    EXPECT_EQ(DebugLines(), kTotal);
}

}  // namespace

std::string DebugText(const Bytes& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(ErrorLog, DebugLinesGoToTheirOwnFileNotTheRingOrTheConsole)
{
    EXPECT_EQ(bvErrorLog_Debug("a.cpp", 1, "too early"), -1);
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    ASSERT_EQ(bvErrorLog_Write("a.cpp", 2, "a failure"), 0);
    ASSERT_EQ(bvErrorLog_Debug("widgets\\CvnList.cpp", 137, "CvnList::keyPressEvent(QKeyEvent * event)"), 0);
    ASSERT_EQ(bvErrorLog_Debug(nullptr, 0, "two\r\nlines"), 0);
    EXPECT_EQ(DebugText(ReadFile("bvDebuglog1.txt")),
              "widgets\\CvnList.cpp Ln:137: CvnList::keyPressEvent(QKeyEvent * event)\n Ln:0: two  lines\n");
    EXPECT_EQ(ReadIndex().count, 1u) << "the ring holds the failure alone";
    EXPECT_EQ(DebugLines(), 1u) << "only the failure is echoed";

    // Reopened (a new process), the trace goes on behind the old lines.
    bvErrorLog_ResetForTest();
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    ASSERT_EQ(bvErrorLog_Debug("b.cpp", 3, "later"), 0);
    EXPECT_NE(DebugText(ReadFile("bvDebuglog1.txt")).find("two  lines\nb.cpp Ln:3: later\n"), std::string::npos);
}

TEST_F(ErrorLog, DebugFileStaysBoundedAndLongLinesAreCut)
{
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    const std::string longText(5000, 'x');
    ASSERT_EQ(bvErrorLog_Debug("a.cpp", 1, longText.c_str()), 0);
    const Bytes one = ReadFile("bvDebuglog1.txt");
    ASSERT_EQ(one.size(), 1023u) << "a line is cut to the line buffer";
    EXPECT_EQ(one.back(), '\n');

    // Past the limit the file starts again with the line that did not fit.
    size_t written = one.size();
    while (written + one.size() <= kDebugLogBytes) {
        ASSERT_EQ(bvErrorLog_Debug("a.cpp", 1, longText.c_str()), 0);
        written += one.size();
    }
    EXPECT_EQ(ReadFile("bvDebuglog1.txt").size(), written);
    ASSERT_EQ(bvErrorLog_Debug("a.cpp", 9, longText.c_str()), 0);
    const Bytes fresh = ReadFile("bvDebuglog1.txt");
    EXPECT_EQ(fresh.size(), one.size());
    EXPECT_EQ(DebugText(fresh).substr(0, 12), "a.cpp Ln:9: ");
}

TEST_F(ErrorLog, DebugLineFailsWhenItsFileCannotBeWritten)
{
    ASSERT_EQ(bvErrorLog_Init(kLogDir, 0), 0);
    fs::create_directory(HostFile("bvDebuglog1.txt"));
    EXPECT_EQ(bvErrorLog_Debug("a.cpp", 1, "nowhere to go"), -1);
    EXPECT_EQ(bvErrorLog_Write("a.cpp", 2, "the ring still works"), 0);
}
