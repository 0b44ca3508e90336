#include "UgdsTrace.h"

#include "cvnDebugWindow.h"
#include "cvnHost.h"

#include <cstdarg>
#include <cstdio>
#include <string>

int UGDS_Trace(const char* format, ...)
{
    // 128 characters first, doubled until the message fits.
    std::string text(128, '\0');
    int length = 0;
    for (;;) {
        va_list args;
        va_start(args, format);
        length = std::vsnprintf(text.data(), text.size(), format, args);
        va_end(args);
        if (length < 0)
            return length;
        if (static_cast<size_t>(length) < text.size())
            break;
        text.resize(text.size() * 2);
    }
    text.resize(static_cast<size_t>(length));
    const std::u16string wide = cvnHost::ToUtf16(text);
    // A debugging tool's window, when one runs, shows the store's latest message. Callers
    // often trace between a failed call and reading its error: the lookup must not change it.
    const uint32_t error = cvnHost::LastError();
    SendToDebugWindow(wide);
    cvnHost::SetLastError(error);
    cvnHost::DebugOutput(wide);
    return length;
}
