#include "cvnDebugWindow.h"

#include "cvnHostWindows.h"

#include <string>

void SendToDebugWindow(std::u16string_view text)
{
    const cvnHost::WindowHandle window = cvnHost::FindWindow(kDebugWindowClass);
    if (window == 0)
        return;
    // The copy-data message carries at most kMaxCopyDataBytes: a longer line arrives cut.
    const std::size_t maxUnits = cvnHost::kMaxCopyDataBytes / sizeof(char16_t) - 1;
    std::u16string line(text.substr(0, maxUnits));
    const cvnHost::CopyData copy {kSetTextMessage, static_cast<uint32_t>((line.size() + 1) * sizeof(char16_t)),
                                  line.c_str()};
    cvnHost::SendMessageTimeout(window, cvnHost::kCopyDataMessage, 0, reinterpret_cast<cvnHost::LParam>(&copy),
                                cvnHost::kDefaultSendTimeoutMs, nullptr);
}
