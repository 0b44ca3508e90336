// The shell's process entry: one shell per device root; a second start ends at once with 0.
#pragma once

#include <functional>
#include <string>

// The name of the single-instance mutex: the program's device path, lower-cased, backslashes
// made underscores, with the device root's mark (programs over other roots do not meet).
std::u16string cvnShellInstanceMutexName();

// Runs body (the shell's main) unless another instance holds the mutex; then 0 at once.
int cvnShellRunSingleInstance(const std::function<int()>& body);

// The shell's main: the application object, the controller, the event loop; 0 in every case.
int cvnShellMain(int argc, char** argv);
