// The lines a program sends to the debug window, as a test's own window of that class gets them.
#pragma once

#include "cvnDebugWindow.h"
#include "cvnHostWindows.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class DebugLines {
public:
    // A window of the debug class, to be pumped on the thread that makes it; it keeps each line.
    std::unique_ptr<cvnHost::Window> Listen()
    {
        return cvnHost::Window::Create(kDebugWindowClass, [this](cvnHost::WindowHandle, uint32_t message,
                                                                 cvnHost::WParam, cvnHost::LParam lParam) {
            if (message == cvnHost::kCopyDataMessage) {
                const auto* copy = reinterpret_cast<const cvnHost::CopyData*>(lParam);
                std::lock_guard<std::mutex> lock(mutex_);
                lines_.emplace_back(static_cast<const char16_t*>(copy->data));
            }
            return cvnHost::LResult(1);
        });
    }
    std::vector<std::u16string> Lines() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool Seen(const std::u16string& line) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::u16string> lines_;
};
