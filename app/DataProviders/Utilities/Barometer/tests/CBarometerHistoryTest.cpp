// The barometer history on a clock the test sets: the quarter-hour slots, the gaps between two
// moves, the 400-byte file and the process-wide object of the start-up.
#include "CBarometerHistory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "LumoUtilities.h"
#include "bvErrorLog.h"
#include "cvnCManager.h"
#include "cvnHost.h"
#include "cvnHostDevice.h"
#include "testing/cvnHostTestRoot.h"

namespace {

constexpr int kSlots = BarometerHistoryRecord::kSlots;
constexpr const char* kTooLong = "The barometer history's folder and file name exceed the path limit.";

cvnHost::SystemTime g_clock;

struct Clock {
    int year, month, day, hour, minute, second;
};

void SetClock(const Clock& c)
{
    g_clock = {};
    g_clock.year = static_cast<uint16_t>(c.year);
    g_clock.month = static_cast<uint16_t>(c.month);
    g_clock.day = static_cast<uint16_t>(c.day);
    g_clock.hour = static_cast<uint16_t>(c.hour);
    g_clock.minute = static_cast<uint16_t>(c.minute);
    g_clock.second = static_cast<uint16_t>(c.second);
}

// Little-endian bytes of a 32-bit value.
std::string Le(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    }
    return bytes;
}

std::string EmptySamples(int count) { return std::string(4 * static_cast<size_t>(count), '\xff'); }

// 2011-07-14 10:00:00 UTC, in slot 40.
constexpr int32_t kTenOClock = 1310637600;

// A file of the history: the header word 0, the word 1, then the fields; sample i is 100000 + i.
std::string Image(int32_t lastTime, int16_t index)
{
    std::string image = std::string(4, '\0') + Le(1) + Le(static_cast<uint32_t>(lastTime)) +
                        std::string{static_cast<char>(index & 0xff), static_cast<char>((index >> 8) & 0xff), 0, 0};
    for (int i = 0; i < BarometerHistoryRecord::kSlots; ++i) {
        image += Le(static_cast<uint32_t>(100000 + i));
    }
    return image;
}

class BarometerHistory : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("Log"));
        bvErrorLog_ResetForTest();
        ASSERT_EQ(bvErrorLog_Init("\\Log\\", 0), 0);
        cvnHost::SetDebugSink([this](std::u16string_view line) {
            std::lock_guard<std::mutex> hold(m_logLock);
            m_log.push_back(cvnHost::ToUtf8(line));
        });
        SetClock({2011, 7, 14, 10, 0, 0});
        cvnHost::SetSystemTimeSource([] { return g_clock; });
    }
    void TearDown() override
    {
        ReleaseLumoUtilities();
        cvnHost::SetSystemTimeSource(nullptr);
        if (cvnCManager::IsIniFileLoaded()) {
            cvnCManager::InitialIniFileHandle(u"\\no.ini");  // unloads it
        }
        cvnHost::SetDebugSink(nullptr);
        bvErrorLog_ResetForTest();
        DeviceRootTest::TearDown();
    }

    void Configure(const std::string& activeTripFile)
    {
        WriteHost("App/Tesca.ini", "[ACTIVETRIP]\nFile=" + activeTripFile + "\n");
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\App\\Tesca.ini"), 0);
    }
    int Reported(const std::string& text)
    {
        std::lock_guard<std::mutex> hold(m_logLock);
        int count = 0;
        for (const std::string& line : m_log) {
            count += line.find("-->" + text + "\r\n") != std::string::npos ? 1 : 0;
        }
        return count;
    }
    static void ExpectCreationState(const BarometerHistoryRecord& record)
    {
        EXPECT_EQ(record.lastUpdate, BarometerHistoryRecord::kNever);
        EXPECT_EQ(record.currentSlot, 0);
        for (int i = 0; i < kSlots; ++i) {
            EXPECT_EQ(record.samples[i], BarometerHistoryRecord::kEmptySlot) << "slot " << i;
        }
    }

private:
    std::mutex m_logLock;
    std::vector<std::string> m_log;
};

TEST_F(BarometerHistory, TheSlotIsTheQuarterHourOfTheUniversalDayAMinuteEarly)
{
    struct Case {
        int hour, minute;
        int slot;
    };
    const Case cases[] = {{0, 0, 0},   {0, 13, 0},   {0, 14, 1},  {0, 15, 1},
                          {12, 0, 48}, {23, 43, 94}, {23, 44, 95}, {23, 58, 95}, {23, 59, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hour) + ":" + std::to_string(c.minute));
        CBarometerHistory history;
        SetClock({2011, 7, 14, c.hour, c.minute, 30});
        ASSERT_EQ(history.Advance(1), 0);
        EXPECT_EQ(history.GetRecord().currentSlot, c.slot);
        EXPECT_EQ(history.GetRecord().lastUpdate, 1310601600 + c.hour * 3600 + c.minute * 60 + 30);
    }
}

TEST_F(BarometerHistory, NoMoveWithoutTheFlagOrBeforeTheClockWasSet)
{
    struct Case {
        const char* what;
        int flag;
        Clock clock;
        int result;
    };
    const Case cases[] = {
        {"flag 0", 0, {2011, 7, 14, 10, 0, 0}, -1},
        {"last unset moment", 1, {2010, 5, 31, 23, 59, 59}, -1},
        {"first set moment", 1, {2010, 6, 1, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBarometerHistory history;
        SetClock(c.clock);
        EXPECT_EQ(history.Advance(c.flag), c.result);
        if (c.result != 0) {
            ExpectCreationState(history.GetRecord());
        }
    }
}

// A full ring whose last sample was taken at 10:00 UTC (slot 40), moved again.
TEST_F(BarometerHistory, AMoveEmptiesTheSlotsItSkipped)
{
    struct Range {
        int from, to;  // emptied, to excluded
    };
    struct Case {
        const char* what;
        Clock now;
        int result;
        int slot;                    // afterwards
        std::vector<Range> emptied;  // of the samples 0..95
    };
    const auto at = [](int day, int hour, int minute, int second = 0) {
        return Clock{2011, 7, day, hour, minute, second};
    };
    const Case cases[] = {
        {"at once", at(14, 10, 0), 0, 40, {}},
        {"a second later", at(14, 10, 0, 1), -1, 40, {}},
        {"10 minutes later", at(14, 10, 10), -1, 40, {}},
        {"899 seconds later", at(14, 10, 14, 59), -1, 40, {}},
        {"15 minutes later", at(14, 10, 15), 0, 41, {}},
        {"16 minutes later", at(14, 10, 16), 0, 41, {}},
        {"20 minutes later", at(14, 10, 20), 0, 41, {{40, 41}}},
        {"3 hours later", at(14, 13, 0), 0, 52, {{40, 52}}},
        {"past midnight", at(15, 1, 0), 0, 4, {{40, 96}, {0, 4}}},
        {"to slot 0 at the day's last minute", at(14, 23, 59), 0, 0, {{40, 96}, {0, 1}}},
        {"a day less a second later, back in slot 40", at(15, 9, 59, 59), 0, 40, {{0, 96}}},
        {"a day later", at(15, 10, 0), 0, 40, {{0, 96}}},
        {"the clock set back", at(14, 9, 0), 0, 36, {{0, 96}}},
    };
    WriteHost("barhistory.sav", Image(kTenOClock, 40));  // no ini: the bare name below the root
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBarometerHistory history;
        ASSERT_EQ(history.Load(), 0);
        SetClock(c.now);
        EXPECT_EQ(history.Advance(1), c.result);
        const BarometerHistoryRecord& record = history.GetRecord();
        EXPECT_EQ(record.currentSlot, c.slot);
        if (c.result != 0) {
            EXPECT_EQ(record.lastUpdate, kTenOClock);
        }
        for (int i = 0; i < kSlots; ++i) {
            bool emptied = false;
            for (const Range& r : c.emptied) {
                emptied = emptied || (i >= r.from && i < r.to);
            }
            EXPECT_EQ(record.samples[i], emptied ? -1 : 100000 + i) << "slot " << i;
        }
    }
}

TEST_F(BarometerHistory, TheFileIsTheRecordsFieldsLittleEndianWithAZeroHeaderWord)
{
    Configure("\\HDD\\APP\\Trips\\active.trp");
    std::filesystem::create_directories(Host("HDD/APP/Trips"));
    CBarometerHistory history;
    ASSERT_EQ(history.Advance(1), 0);  // 2011-07-14 10:00 UTC, slot 40
    ASSERT_EQ(history.Store(101325), 0);
    const std::string written = ReadHost("HDD/APP/Trips/barhistory.sav");
    const std::string expected = std::string("\0\0\0\0"
                                             "\x01\0\0\0"
                                             "\x20\xbe\x1e\x4e"
                                             "\x28\0"
                                             "\0\0",
                                             16) +
                                 EmptySamples(40) + std::string("\xcd\x8b\x01\x00", 4) + EmptySamples(55);
    ASSERT_EQ(written.size(), CBarometerHistory::kFileBytes);
    EXPECT_EQ(written, expected);

    // Read back: every field but the header word, which is written 0 again.
    std::string stored = std::string("\xef\xbe\xad\xde", 4) + Le(7) + Le(0x7ffffff0) + std::string("\x5f\0\xaa\xbb", 4);
    for (int i = 0; i < kSlots; ++i) {
        stored += Le(static_cast<uint32_t>(-1000 - i));
    }
    WriteHost("HDD/APP/Trips/barhistory.sav", stored);
    CBarometerHistory loaded;
    ASSERT_EQ(loaded.Load(), 0);
    EXPECT_EQ(loaded.GetRecord().lastUpdate, 0x7ffffff0);
    EXPECT_EQ(loaded.GetRecord().currentSlot, 95);
    EXPECT_EQ(loaded.GetRecord().samples[0], -1000);
    EXPECT_EQ(loaded.GetRecord().samples[95], -1095);
    ASSERT_EQ(loaded.Save(), 0);
    EXPECT_EQ(ReadHost("HDD/APP/Trips/barhistory.sav"),
              std::string(4, '\0') + stored.substr(4, 8) + std::string("\x5f\0\0\0", 4) + stored.substr(16));
}

TEST_F(BarometerHistory, AFileThatIsMissingOrShortLeavesNoSampleALongOneGivesItsStart)
{
    const std::string image = Image(kTenOClock, 40);
    struct Case {
        const char* what;
        bool exists;
        std::string content;
        int result;
    };
    const Case cases[] = {
        {"missing", false, "", -1},
        {"empty", true, "", -1},
        {"a byte short", true, image.substr(0, 399), -1},
        {"a byte long", true, image + "x", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A history that holds samples first (no ini: the bare name below the root).
        WriteHost("barhistory.sav", Image(kTenOClock - 3600, 36));
        CBarometerHistory history;
        ASSERT_EQ(history.Load(), 0);
        std::filesystem::remove(Host("barhistory.sav"));
        if (c.exists) {
            WriteHost("barhistory.sav", c.content);
        }
        EXPECT_EQ(history.Load(), c.result);
        if (c.result != 0) {
            ExpectCreationState(history.GetRecord());
            ASSERT_EQ(history.Save(), 0);
            EXPECT_EQ(ReadHost("barhistory.sav"),
                      std::string(4, '\0') + Le(1) + Le(0xffffffff) + std::string(4, '\0') + EmptySamples(kSlots));
            continue;
        }
        EXPECT_EQ(history.GetRecord().lastUpdate, kTenOClock);
        EXPECT_EQ(history.GetRecord().currentSlot, 40);
        EXPECT_EQ(history.GetRecord().samples[95], 100095);
    }
}

TEST_F(BarometerHistory, AnIndexOutsideTheRingNeverAddressesASample)
{
    for (const int16_t index : {int16_t{96}, int16_t{-1}, int16_t{0x7fff}}) {
        SCOPED_TRACE(index);
        const std::string image = Image(kTenOClock - 1, index);
        WriteHost("barhistory.sav", image);
        CBarometerHistory history;
        ASSERT_EQ(history.Load(), 0);
        EXPECT_EQ(history.GetRecord().currentSlot, index);
        EXPECT_EQ(history.Store(1), -1);
        EXPECT_EQ(ReadHost("barhistory.sav"), image) << "nothing saved";

        // A second after the stored time, which would not move a valid ring: started afresh.
        ASSERT_EQ(history.Advance(1), 0);
        EXPECT_EQ(history.GetRecord().currentSlot, 40);
        EXPECT_EQ(history.GetRecord().lastUpdate, kTenOClock);
        for (int i = 0; i < kSlots; ++i) {
            EXPECT_EQ(history.GetRecord().samples[i], -1) << "slot " << i;
        }
        EXPECT_EQ(history.Store(2), 0);
        EXPECT_EQ(history.GetRecord().samples[40], 2);
    }
}

TEST_F(BarometerHistory, TheFileGoesBesideTheActiveTripFileWithinThePathLimit)
{
    const std::string longest(CBarometerHistory::kMaxPathBytes - 1 - 14 - 1, 'd');  // with "\" and the name
    struct Case {
        const char* what;
        const char* configured;
        std::u16string path;
    };
    const std::string fits = longest + "\\trip.dat";
    const std::string over = longest + "d\\trip.dat";
    const Case cases[] = {
        {"none", nullptr, u"barhistory.sav"},
        {"empty", "", u"barhistory.sav"},
        {"no folder", "active.trp", u"barhistory.sav"},
        {"a folder", "\\HDD\\APP\\active.trp", u"\\HDD\\APP\\barhistory.sav"},
        {"a folder alone", "\\HDD\\", u"\\HDD\\barhistory.sav"},
        {"only the last backslash", "\\HDD\\a.b\\c", u"\\HDD\\a.b\\barhistory.sav"},
        {"260 bytes with the terminator", fits.c_str(), cvnHost::ToUtf16(longest + "\\barhistory.sav")},
        {"261 bytes with the terminator", over.c_str(), u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CBarometerHistory::FilePath(c.configured), c.path);
    }
    EXPECT_EQ(Reported(kTooLong), 1);

    // Refused when reading and writing too, each time with its line.
    // The folder "\\HDD\\eee...\\" of 246 bytes: one over (an ini line holds 255 characters).
    Configure("\\HDD\\" + std::string(240, 'e') + "\\t");
    CBarometerHistory history;
    EXPECT_EQ(history.Load(), -1);
    ASSERT_EQ(history.Advance(1), 0);
    EXPECT_EQ(history.Store(7), -1);
    EXPECT_EQ(Reported(kTooLong), 3);
}

TEST_F(BarometerHistory, TheStartUpCreatesOneHistoryAndItsShutdownSavesAndRemovesIt)
{
    EXPECT_EQ(GetBarometerHistoryInterface(), nullptr);
    CreateLumoUtilities();
    CBarometerHistory* history = GetBarometerHistory();
    EXPECT_EQ(GetBarometerHistoryInterface(), history);
    CreateLumoUtilities();
    EXPECT_EQ(GetBarometerHistory(), history);
    ASSERT_EQ(history->Advance(1), 0);
    ASSERT_EQ(history->Store(99), 0);
    std::filesystem::remove(Host("barhistory.sav"));

    ReleaseLumoUtilities();
    EXPECT_EQ(GetBarometerHistoryInterface(), nullptr);
    const std::string saved = ReadHost("barhistory.sav");
    ASSERT_EQ(saved.size(), CBarometerHistory::kFileBytes);
    EXPECT_EQ(saved.substr(16 + 4 * 40, 4), Le(99));
    ReleaseLumoUtilities();  // nothing left to release
}

}  // namespace
