#include "cvnDebugWindow.h"

#include "cvnHostWindows.h"
#include "testing/cvnHostWindowTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DebugWindow : public cvnHostTesting::WindowTest {};

TEST_F(DebugWindow, LineArrivesAsSetTextWithItsTerminator)
{
    std::vector<std::u16string> lines;
    std::vector<uintptr_t> kinds;
    auto window = cvnHost::Window::Create(kDebugWindowClass, [&](cvnHost::WindowHandle, uint32_t message,
                                                                 cvnHost::WParam, cvnHost::LParam lParam) {
        if (message != cvnHost::kCopyDataMessage)
            return cvnHost::LResult(0);
        const auto* copy = reinterpret_cast<const cvnHost::CopyData*>(lParam);
        kinds.push_back(copy->kind);
        const auto* text = static_cast<const char16_t*>(copy->data);
        EXPECT_EQ(copy->size % 2, 0u);
        EXPECT_EQ(text[copy->size / 2 - 1], u'\0');
        lines.emplace_back(text);
        return cvnHost::LResult(1);
    });
    ASSERT_TRUE(window);
    SendToDebugWindow(u"VG started.");
    SendToDebugWindow(u"line\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], u"VG started.");
    EXPECT_EQ(lines[1], u"line\r\n");  // line ends are the sender's
    EXPECT_EQ(kinds, (std::vector<uintptr_t>{kSetTextMessage, kSetTextMessage}));
}

TEST_F(DebugWindow, WithoutWindowLineIsDropped)
{
    cvnHost::SetLastError(0);
    SendToDebugWindow(u"nobody listens");
    EXPECT_EQ(cvnHost::FindWindow(kDebugWindowClass), 0u);
}

}  // namespace
