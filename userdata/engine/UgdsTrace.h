// The store's debug output: every message of the store goes to the host's debug output (and
// so to the sink a test sets). The store writes no log file.
#pragma once

// printf-style format; returns the message length.
int UGDS_Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
