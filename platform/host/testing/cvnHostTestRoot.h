// A fresh device root for each test: a temporary host folder, removed afterwards.
#pragma once

#include "cvnHost.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cvnHostTesting {

class DeviceRootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "cvnDeviceRoot.XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        char real[PATH_MAX];
        ASSERT_NE(::realpath(pattern.c_str(), real), nullptr);
        root_ = real;
        cvnHost::SetDeviceRoot(root_);
    }
    void TearDown() override
    {
        cvnHost::SetDeviceRoot("");
        std::filesystem::remove_all(root_);
    }

    // Host path of a path below the root, "/"-separated.
    std::string Host(const std::string& relative) const { return relative.empty() ? root_ : root_ + '/' + relative; }
    void WriteHost(const std::string& relative, const std::string& content) const
    {
        const std::filesystem::path path = Host(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    std::string ReadHost(const std::string& relative) const
    {
        std::ifstream in(Host(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool ExistsHost(const std::string& relative) const
    {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(Host(relative), ignored));
    }

    std::string root_;
};

}  // namespace cvnHostTesting
