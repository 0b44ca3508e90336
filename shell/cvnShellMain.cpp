// The shell program: one per device root.
#include "cvnShellEntry.h"

int main(int argc, char** argv)
{
    return cvnShellRunSingleInstance([argc, argv] { return cvnShellMain(argc, argv); });
}
