#include "CMapDbSet.h"
#include "Kestra2WinCE.h"

int main(int argc, char** argv)
{
    // The handle manager takes the map engine's set of map databases from here.
    CMapDbSet::InstallMaker();
    return RunKestra2WinCE(argc, argv);
}
