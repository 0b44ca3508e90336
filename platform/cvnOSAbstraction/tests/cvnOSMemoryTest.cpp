// Shared memory between mappings, and virtual memory blocks.
#include "cvnOSAbstraction.h"

#include "cvnHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::u16string UniqueName(const char* what)
{
    return cvnHost::ToUtf16("cvnOSMemoryTest_" + std::to_string(cvnHost::CurrentProcessId()) + "_" + what);
}

TEST(cvnOSMemory, SharedMemoryIsSeenByEveryMapping)
{
    const std::u16string name = UniqueName("shared");
    cvnHANDLE first = cvnOS_CreateSharedMemory(name.c_str(), 8192);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cvnOS_GetLastError(), 0u);
    cvnHANDLE second = cvnOS_CreateSharedMemory(name.c_str(), 4096);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(cvnOS_GetLastError(), cvnHost::kErrorAlreadyExists);

    auto* a = static_cast<char*>(cvnOS_MapSharedMemory(first, 8192));
    auto* b = static_cast<char*>(cvnOS_MapSharedMemory(second, 0));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b[8191], 0);
    std::strcpy(a + 8000, "through the first view");
    EXPECT_STREQ(b + 8000, "through the first view");
    EXPECT_EQ(cvnOS_MapSharedMemory(first, 8193), nullptr);

    EXPECT_EQ(cvnOS_CloseFile(first), 1);
    EXPECT_EQ(cvnOS_CloseFile(second), 1);
    // Views outlive the handles.
    b[0] = 'x';
    EXPECT_EQ(a[0], 'x');
    EXPECT_EQ(cvnOS_UnmapSharedMemory(a), 1);
    EXPECT_EQ(cvnOS_UnmapSharedMemory(b), 1);
    EXPECT_EQ(cvnOS_UnmapSharedMemory(b), 0);

    // Once every handle and view is gone the name is free again: a new mapping starts empty.
    cvnHANDLE again = cvnOS_CreateSharedMemory(name.c_str(), 8192);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(cvnOS_GetLastError(), 0u);
    auto* c = static_cast<char*>(cvnOS_MapSharedMemory(again, 8192));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c[8000], 0);
    EXPECT_EQ(cvnOS_UnmapSharedMemory(c), 1);
    EXPECT_EQ(cvnOS_CloseFile(again), 1);
}

TEST(cvnOSMemory, SharedMemoryRefusals)
{
    const std::u16string name = UniqueName("refused");
    EXPECT_EQ(cvnOS_CreateSharedMemory(name.c_str(), 0), nullptr);
    EXPECT_EQ(cvnOS_CreateSharedMemory(u"has/slash", 4096), nullptr);
    EXPECT_EQ(cvnOS_MapSharedMemory(nullptr, 16), nullptr);
    int local = 0;
    EXPECT_EQ(cvnOS_UnmapSharedMemory(&local), 0);

    cvnHANDLE unnamed = cvnOS_CreateSharedMemory(nullptr, 4096);
    ASSERT_NE(unnamed, nullptr);
    void* view = cvnOS_MapSharedMemory(unnamed, 4096);
    EXPECT_NE(view, nullptr);
    EXPECT_EQ(cvnOS_UnmapSharedMemory(view), 1);
    EXPECT_EQ(cvnOS_CloseFile(unnamed), 1);
}

// The permissions of the mapping that starts at an address, from /proc/self/maps.
std::string Permissions(const void* address)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    const uintptr_t start = reinterpret_cast<uintptr_t>(address);
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, permissions;
        fields >> range >> permissions;
        if (std::stoull(range.substr(0, range.find('-')), nullptr, 16) == start)
            return permissions;
    }
    return "";
}

struct Report {
    std::string source;
    int line = 0;
    std::string text;
    int count = 0;
};
Report g_report;

void Record(const char* source, int line, const char* text)
{
    g_report = {source, line, text, g_report.count + 1};
}

TEST(cvnOSMemory, VirtualBlocksAreReadWriteNeverExecutable)
{
    void* block = reinterpret_cast<void*>(1);
    ASSERT_EQ(cvnOS_VirtualAlloc(100000, &block), 0);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, 100000);
    EXPECT_EQ(Permissions(block), "rw-p");
    EXPECT_EQ(cvnOS_VirtualFree(block), 0);

    block = reinterpret_cast<void*>(1);
    EXPECT_EQ(cvnOS_VirtualAlloc(0, &block), -1);
    EXPECT_EQ(block, nullptr);
}

TEST(cvnOSMemory, RefusedFreeIsReported)
{
    g_report = {};
    cvnOS_SetErrorReporter(Record);
    void* block = nullptr;
    ASSERT_EQ(cvnOS_VirtualAlloc(4096, &block), 0);
    EXPECT_EQ(cvnOS_VirtualFree(block), 0);
    EXPECT_EQ(g_report.count, 0);
    int local = 0;
    const void* bad[] = {block /* already freed */, &local, nullptr};
    for (const void* address : bad) {
        EXPECT_EQ(cvnOS_VirtualFree(const_cast<void*>(address)), -1);
        EXPECT_EQ(g_report.source, "cvnOSAbstraction\\cvnHeap");
        EXPECT_EQ(g_report.line, 295);
        EXPECT_EQ(g_report.text, "Virtual Free Failure");
    }
    EXPECT_EQ(g_report.count, 3);

    // Without a reporter the report goes to the debug output.
    std::u16string output;
    cvnHost::SetDebugSink([&](std::u16string_view line) { output += line; });
    cvnOS_SetErrorReporter(nullptr);
    EXPECT_EQ(cvnOS_VirtualFree(&local), -1);
    cvnHost::SetDebugSink(nullptr);
    EXPECT_EQ(output, u"cvnOSAbstraction\\cvnHeap Ln:295\r\n<<<ERROR>>>-->Virtual Free Failure\r\n\n");
}

}  // namespace
