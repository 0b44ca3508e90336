// The debug line sink: a debugging tool outside the system may own a window of the class
// "DUMMYDATAWRITER"; any program hands it lines of text, and without the window a line is
// simply dropped.
#pragma once

#include <string_view>

// The class of the debugging tool's window.
constexpr char16_t kDebugWindowClass[] = u"DUMMYDATAWRITER";
// The set-text message the window receives; here it travels as the copy-data message with this
// kind word and the UTF-16 text, its terminating zero included, as the data.
constexpr unsigned kSetTextMessage = 0x000C;

// Looks the window up at every call (a handle is never kept) and hands it the text, waiting
// until it has taken it (bounded); nothing when no window exists. The outcome is not reported.
void SendToDebugWindow(std::u16string_view text);
