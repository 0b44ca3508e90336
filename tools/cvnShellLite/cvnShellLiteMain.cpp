// The light shell's program, started by the shell as "\cvnShellLite.exe" with one command line:
// the mode and the shell's process id. It acts on the device's power states (a reset ends it).
#include "cvnLightShell.h"

#include "cvnHost.h"
#include "cvnHostDeviceState.h"
#include "cvnHostProgram.h"


int main(int argc, char** argv)
{
    // Before any thread: a reset's stop request must find the handler in place.
    cvnHost::StopRequestFd();
    cvnHost::OpenDeviceStateFile();
    int code = 0;
    {
        cvnLightShell shell;
        code = shell.Run(argc > 1 ? cvnHost::ToUtf16(argv[1]) : std::u16string());
    }
    cvnScreenService::Shutdown();
    cvnHost::CloseDeviceStateFile();
    return code;
}
