// The fault watch's program entry: the platform passes the command line whole, as one argument.
#include "FaultWatch.h"

#include "cvnHost.h"
#include "cvnHostPrograms.h"
#include "cvnScreenService.h"

#include <cstdint>

int main(int argc, char** argv)
{
    // The application it starts again has nobody else to see it end: the fault watch takes it
    // and what it leaves behind, so that a fault of theirs reaches the device's debugger too.
    cvnHost::AdoptOrphanedPrograms();
    const std::u16string line = argc > 1 ? cvnHost::ToUtf16(argv[1]) : std::u16string();
    const int code = FaultWatchMain(line);
    cvnScreenService::Shutdown();
    while (!cvnHost::ReapAdoptedPrograms(UINT32_MAX)) {
    }
    return code;
}
