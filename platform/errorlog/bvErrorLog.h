// The error log: the last failures the program reported, kept on the device's storage in a ring
// of 128-byte records ("bvErrorlog1.dat") described by an index file ("bvErrorIndex.001"), and
// echoed to the debug output. Files are opened for each report and closed after it.
#pragma once

// Opens the log in directory (an 8-bit device path ending in a backslash) with room for
// recordsPerFile records (1000 when 0 or less). 0 when open, or already open; -1 on failure.
int bvErrorLog_Init(const char* directory, int recordsPerFile);

// Records one report and prints it to the debug output. 0 when the record and the index were
// written; -1 when the log is not open, the report was made from inside a report on the same
// thread (dropped silently), or a file cannot be written. Reports from several threads are
// written one after the other.
int bvErrorLog_Write(const char* sourcePath, int line, const char* text);

// The debug level: a trace line (Qt's debug output among them), kept apart from the ring of
// failures so that tracing never pushes a failure out. Appended as one text line to
// "bvDebuglog1.txt" beside the ring, which starts again empty when the next line would take it
// past kDebugLogBytes; never sent to the debug output. 0 when written; -1 when the log is not
// open, the line was made from inside the log on the same thread, or the file cannot be written.
constexpr unsigned kDebugLogBytes = 256 * 1024;
int bvErrorLog_Debug(const char* sourcePath, int line, const char* text);

// 0; the log stays open and later reports are still written.
int bvErrorLog_Close();

// Makes the OS abstraction send its failure reports here.
void bvErrorLog_InstallAsOSReporter();

// Tests only: forget the open log, the report counter and the limit, as in a new process.
void bvErrorLog_ResetForTest();
