#include "Kestra2WinCE.h"

int main(int argc, char** argv)
{
    return RunKestra2WinCE(argc, argv);
}
