// The health monitor's debug log: "\HDD\APP\System\VGLog.txt", created empty at every start,
// one entry per call with the tick count in front; the lines bring their own "\r\n".
#pragma once

#include <cstdio>
#include <string>

constexpr char kVigiloLogPath[] = "\\HDD\\APP\\System\\VGLog.txt";

// Creates the log anew at the path (8-bit device path); false when it cannot be created.
bool OpenVigiloLog(const std::string& path = kVigiloLogPath);
void CloseVigiloLog();
// The logging switch (ini key VGLogEnable), on at the start.
void SetVigiloLogEnabled(bool enabled);
// One entry: "(%010i): " with the tick count, then the formatted text, in one write and a
// flush. Returns the characters of the text, 0 when nothing was written.
int LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A device path of 8-bit text widened byte by byte, as the health monitor hands paths on.
std::u16string Widen(const std::string& text);
// The low byte of each code unit.
std::string Narrow(std::u16string_view text);
