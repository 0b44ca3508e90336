// The fault watch's program entry: the platform passes the command line whole, as one argument.
#include "FaultWatch.h"

#include "cvnHost.h"
#include "cvnScreenService.h"

int main(int argc, char** argv)
{
    const std::u16string line = argc > 1 ? cvnHost::ToUtf16(argv[1]) : std::u16string();
    const int code = FaultWatchMain(line);
    cvnScreenService::Shutdown();
    return code;
}
