#include "VigiloConfig.h"
#include "VigiloLog.h"

#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

VigiloConfig Read(const std::string& text)
{
    VigiloConfig config;
    FILE* file = ::fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
    ReadVigiloIni(file, config);
    std::fclose(file);
    return config;
}

TEST(VigiloIni, SectionAndValueRules)
{
    // Keys before the section do nothing; a later header of any name does not end it.
    VigiloConfig config = Read("VigiloWakeUpPeriod=5\r\n[VIGILO]\r\nInternalWathDogTimeOut=2500\r\n[OTHER]\r\n"
                               "VigiloWakeUpPeriod=300\r\n");
    EXPECT_EQ(config.wakeUpPeriodMs, 300);
    EXPECT_EQ(config.internalTimeoutMs, 2500);
    EXPECT_EQ(Read("VigiloWakeUpPeriod=5\r\n").wakeUpPeriodMs, 1000);

    struct Case {
        const char* line;
        bool (*check)(const VigiloConfig&);
    };
    const Case cases[] = {
        {"  SuppressErrorMessageBoxes =\tfalse ; off\r\n", [](const VigiloConfig& c) { return !c.suppressErrorMessageBoxes; }},
        {"SuppressErrorMessageBoxes=False\r\n", [](const VigiloConfig& c) { return c.suppressErrorMessageBoxes; }},
        {"suppressErrorMessageBoxes=false\r\n", [](const VigiloConfig& c) { return c.suppressErrorMessageBoxes; }},
        {"TouchScreenApproximate=500\r\n", [](const VigiloConfig& c) { return c.touchApproximate == 100; }},
        {"TouchScreenApproximate=0\r\n", [](const VigiloConfig& c) { return c.touchApproximate == 0; }},
        {"InternalWathDogType=WATCHME\r\n", [](const VigiloConfig& c) { return c.internalKind == InternalWatchDogKind::No; }},
        {"InternalWathDogType=SC3244x\r\n", [](const VigiloConfig& c) { return c.internalKind == InternalWatchDogKind::Sc3244x; }},
        {"VigiloWakeUpPeriod=-20ms\r\n", [](const VigiloConfig& c) { return c.wakeUpPeriodMs == -20; }},
        {"VigiloWakeUpPeriod=abc\r\n", [](const VigiloConfig& c) { return c.wakeUpPeriodMs == 0; }},
        {"VigiloWakeUpPeriod=\r\n", [](const VigiloConfig& c) { return c.wakeUpPeriodMs == 1000; }},
        {"=200\r\n", [](const VigiloConfig& c) { return c.wakeUpPeriodMs == 1000; }},
        {"ScreenShotFileName=\\HDD\\My Shots\\a.bmp\r\n", [](const VigiloConfig& c) { return c.shotFileName == "\\HDD\\My"; }},
        {"MemoryMonitorLogType=DETAILED\r\n", [](const VigiloConfig& c) { return c.memoryType == MemoryMonitorType::Detailed; }},
        {"MemoryMonitorLogType=detailed\r\n", [](const VigiloConfig& c) { return c.memoryType == MemoryMonitorType::No; }},
        {"FaultWatchExeFilename=\\x\r\n", [](const VigiloConfig& c) { return c.faultWatchExeFilename == "\\x"; }},
    };
    for (const Case& c : cases) {
        VigiloConfig one;
        ApplyVigiloIniLine(c.line, one);
        EXPECT_TRUE(c.check(one)) << c.line;
    }
}

class VigiloLogSwitch : public cvnHostTesting::DeviceRootTest {};

// The switch drops what follows it; what came before stays, and each start empties the log.
TEST_F(VigiloLogSwitch, OffKeepsEarlierLinesAndStartsEmpty)
{
    ASSERT_TRUE(OpenVigiloLog("\\VGLog.txt"));
    LogPrintf("first run\r\n");
    CloseVigiloLog();
    ASSERT_TRUE(OpenVigiloLog("\\VGLog.txt"));
    LogPrintf("Vigilo started.\r\n");
    const std::string longText(300, 'x');
    EXPECT_EQ(LogPrintf("%s\r\n", longText.c_str()), 302);
    VigiloConfig config;
    ApplyVigiloIniLine("VGLogEnable = false ; quiet\r\n", config);
    EXPECT_EQ(LogPrintf("dropped\r\n"), 0);
    CloseVigiloLog();
    const std::string log = ReadHost("VGLog.txt");
    EXPECT_EQ(log.find("first run"), std::string::npos);
    EXPECT_NE(log.find("): Vigilo started.\r\n("), std::string::npos);
    EXPECT_NE(log.find(longText + "\r\n"), std::string::npos);
    EXPECT_NE(log.find("Found key: \"VGLogEnable\", value: \"false\".\r\n"), std::string::npos);
    EXPECT_EQ(log.find("dropped"), std::string::npos);
    EXPECT_EQ(log.substr(0, 1), "(");
    EXPECT_EQ(log.substr(11, 3), "): ");
}

struct ChainCase {
    const char* value;
    std::vector<uint32_t> keys;
    int matches;
};

TEST(VigiloKeyChain, ChainsMatchAsTyped)
{
    const ChainCase cases[] = {
        {"117,118,", {117, 118}, 1},
        {"117,118,", {117, 117, 118}, 0},  // the second 117 resets and does not start it
        {"117,118,", {117, 118, 117, 118}, 2},
        {"117,118,", {0x175, 118}, 1},     // the low 8 bits count
        {"117,0,118,", {117}, 1},          // a 0 code ends the chain
        {"117", {117}, 1},
        {"", {117}, 0},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 1},
    };
    for (const ChainCase& c : cases) {
        KeyChain chain = ParseKeyChain(c.value);
        int matches = 0;
        for (const uint32_t key : c.keys)
            matches += AdvanceKeyChain(chain, key);
        EXPECT_EQ(matches, c.matches) << c.value;
    }
}

TEST(VigiloTouch, ReportSequenceWithinTolerance)
{
    struct Case {
        std::vector<std::pair<int, int>> taps;
        int tolerance;
        int matches;
    };
    const Case cases[] = {
        {{{10, 10}, {12, 8}, {240, 10}, {238, 14}, {10, 10}, {240, 10}}, 5, 1},
        {{{10, 10}, {10, 10}, {240, 10}, {120, 160}, {10, 10}, {240, 10}}, 5, 0},  // a stray tap starts over
        {{{10, 10}, {10, 10}, {240, 10}, {240, 10}, {10, 10}, {246, 10}}, 5, 0},
    };
    for (const Case& c : cases) {
        TouchSequence sequence = DefaultReportTouchSequence();
        TouchSequence shot = DefaultShotTouchSequence();
        int matches = 0;
        for (const auto& [x, y] : c.taps) {
            matches += AdvanceTouchSequence(sequence, x, y, c.tolerance);
            EXPECT_FALSE(AdvanceTouchSequence(shot, x, y, 100));  // never by touch
        }
        EXPECT_EQ(matches, c.matches);
    }
}

}  // namespace
