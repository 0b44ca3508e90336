// The navigation application's entry: builds the interface spine in a fixed order, registers
// the flow types, starts "StartupFlow", runs the event loop and tears the spine down. One
// instance runs at a time; a second one ends at once. A stop request (SIGINT, SIGTERM) ends
// the event loop, so that the shutdown runs as after a normal end.
#pragma once

#include <QString>

int RunKestra2WinCE(int argc, char** argv);

