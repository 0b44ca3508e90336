// Read-only file views: which ranges a view may cover, and that it outlives its handle.
#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostMemory.h"
#include "testing/cvnHostTestRoot.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class FileView : public cvnHostTesting::DeviceRootTest {};

TEST_F(FileView, OnlyRangesInsideTheFileFromAGranuleBoundary)
{
    WriteHost("view.bin", std::string(70000, 'v'));
    cvnHost::Ref<cvnHost::File> file =
        cvnHost::OpenFile(u"\\view.bin", cvnHost::kAccessRead, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    ASSERT_TRUE(file);
    struct Case {
        uint64_t offset;
        size_t count;
    } refused[] = {{1, 10}, {0, 0}, {0, 70001}, {65536, 4465}, {131072, 1}};
    for (const Case& c : refused) {
        EXPECT_EQ(file->MapView(c.offset, c.count), nullptr) << c.offset << "+" << c.count;
        EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorInvalidParameter);
    }
    const void* view = file->MapView(65536, 4464);
    ASSERT_NE(view, nullptr);
    file = {};
    EXPECT_EQ(std::memcmp(view, std::string(4464, 'v').data(), 4464), 0);
    EXPECT_TRUE(cvnHost::UnmapView(view));
    EXPECT_FALSE(cvnHost::UnmapView(view));
    EXPECT_EQ(cvnHost::LastError(), cvnHost::kErrorInvalidAddress);

    cvnHost::Ref<cvnHost::File> writer =
        cvnHost::OpenFile(u"\\view.bin", cvnHost::kAccessWrite, cvnHost::Disposition::OpenExisting, cvnHost::Sharing::ReadWrite);
    ASSERT_TRUE(writer);
    EXPECT_EQ(writer->MapView(0, 10), nullptr);
}

}  // namespace
