// The program's own entry under another name, so that the walk runs the very start-up that the
// device runs, inside the test's process.
#define main RunKestra2WinCEProgram
#include "../main.cpp"
