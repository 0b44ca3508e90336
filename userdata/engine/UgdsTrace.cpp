#include "UgdsTrace.h"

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
    cvnHost::DebugOutput(cvnHost::ToUtf16(text));
    return length;
}
