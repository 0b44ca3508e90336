// The registered message table: the numbers agree between processes, and on every model but
// kind 0 the power button has its fixed numbers instead of its names.
#include "TescaWindowMessages.h"

#include "cvnHostWindows.h"
#include "testing/cvnHostWindowTesting.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using cvnHost::RegisterWindowMessage;

std::vector<uint32_t> Numbers(const TescaWindowMessages& m)
{
    return {m.powerButtonPressed, m.powerButtonLongPressed, m.touchKeyF3,      m.touchKeyF4,
            m.touchKeyApp4,       m.shellScreenShown,       m.alarmClockAlerted, m.batteryDoorOpened,
            m.batteryDoorClosed,  m.waitScreen,             m.createWatchDog,  m.openWatchDog,
            m.refreshWatchDog,    m.startWatchDog,          m.stopWatchDog};
}

class WindowMessagesTest : public cvnHostTesting::WindowTest {};

TEST_F(WindowMessagesTest, AnotherProcessRegistersTheSameNumbers)
{
    cvnHostTesting::PeerProcess peer(CVN_UICORE_PEER, {root_, Host("numbers.txt")});
    ASSERT_TRUE(peer.Started());
    ASSERT_EQ(peer.Wait(), 0);
    std::vector<uint32_t> theirs;
    for (const std::string& line : LogLines("numbers.txt"))
        theirs.push_back(static_cast<uint32_t>(std::stoul(line)));
    EXPECT_EQ(theirs, Numbers(WindowMessages()));
}

TEST_F(WindowMessagesTest, ThePowerButtonHasFixedNumbersExceptOnModelKindZero)
{
    const uint32_t pressedName = RegisterWindowMessage(u"OS_CVN_MSG_POWERBUTTON_PRESSED");
    const uint32_t longName = RegisterWindowMessage(u"OS_CVN_MSG_POWERBUTTON_LONG_PRESSED");
    const TescaWindowMessages kind0 = RegisterTescaWindowMessages(0);
    EXPECT_EQ(kind0.powerButtonPressed, pressedName);
    EXPECT_EQ(kind0.powerButtonLongPressed, longName);
    for (int kind : {1, 2, 3}) {
        const TescaWindowMessages table = RegisterTescaWindowMessages(kind);
        EXPECT_EQ(table.powerButtonPressed, 1131u) << kind;
        EXPECT_EQ(table.powerButtonLongPressed, 1130u) << kind;
    }
    // The product's table is kind 1's.
    EXPECT_EQ(Numbers(WindowMessages()), Numbers(RegisterTescaWindowMessages(1)));

    // The other thirteen are registered names: each its own number in the registered range.
    const std::vector<uint32_t> numbers = Numbers(kind0);
    EXPECT_EQ(std::set<uint32_t>(numbers.begin(), numbers.end()).size(), numbers.size());
    for (uint32_t number : numbers) {
        EXPECT_GE(number, cvnHost::kFirstRegisteredMessage);
        EXPECT_LE(number, cvnHost::kLastRegisteredMessage);
    }
    EXPECT_EQ(kind0.alarmClockAlerted, RegisterWindowMessage(u"CVN_MSG_ALARM_CLOCK_ALERTED"));
    EXPECT_EQ(kind0.stopWatchDog, RegisterWindowMessage(u"StopWatchDogTimer_msg"));
}

}  // namespace
