// A second program for the message-table test: runs the application core's start-up, as the
// program does before anything else, and writes its message numbers to the file, one a line.
#include "ApplicationCoreStartup.h"
#include "TescaWindowMessages.h"
#include "cvnHost.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 100;
    cvnHost::SetDeviceRoot(argv[1]);
    StartApplicationCore();
    const TescaWindowMessages& m = WindowMessages();
    FILE* out = std::fopen(argv[2], "w");
    if (!out)
        return 1;
    for (uint32_t number : {m.powerButtonPressed, m.powerButtonLongPressed, m.touchKeyF3, m.touchKeyF4,
                            m.touchKeyApp4, m.shellScreenShown, m.alarmClockAlerted, m.batteryDoorOpened,
                            m.batteryDoorClosed, m.waitScreen, m.createWatchDog, m.openWatchDog, m.refreshWatchDog,
                            m.startWatchDog, m.stopWatchDog})
        std::fprintf(out, "%u\n", number);
    return std::fclose(out) == 0 ? 0 : 1;
}
