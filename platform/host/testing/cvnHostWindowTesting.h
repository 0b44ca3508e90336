// Test support for the window service: a device root with its own runtime folder (removed
// afterwards), pumping a window of this process, and reading what a peer window logged.
#pragma once

#include "cvnHostWindows.h"
#include "testing/cvnHostPeerProcess.h"
#include "testing/cvnHostTestRoot.h"

#include <poll.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace cvnHostTesting {

class WindowTest : public DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        folder_ = cvnHost::WindowRuntimeFolder();
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        DeviceRootTest::TearDown();
    }

    // Pumps the window until the condition holds (false when it never does).
    template <class Condition>
    static bool PumpUntil(cvnHost::Window& window, Condition condition)
    {
        return Eventually([&] {
            pollfd ready {window.Fd(), POLLIN, 0};
            ::poll(&ready, 1, 5);
            window.Dispatch();
            return condition();
        });
    }

    std::vector<std::string> LogLines(const std::string& relative) const
    {
        std::vector<std::string> lines;
        std::ifstream in(Host(relative));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    // A peer window of the class that logs to the file (below the root) and answers as told.
    std::unique_ptr<PeerProcess> StartPeerWindow(const std::string& className, const std::string& log,
                                                 long long copyAnswer = 1, long long registeredAnswer = 1) const
    {
        return std::make_unique<PeerProcess>(
            CVN_HOST_PEER, std::vector<std::string>{"window", root_, className, Host(log), std::to_string(copyAnswer),
                                                    std::to_string(registeredAnswer)});
    }

    // Waits until a window of the class is found; 0 when none appears.
    static cvnHost::WindowHandle AwaitWindow(const std::u16string& className)
    {
        cvnHost::WindowHandle window = 0;
        Eventually([&] { return (window = cvnHost::FindWindow(className)) != 0; });
        return window;
    }

    std::string folder_;
};

}  // namespace cvnHostTesting
