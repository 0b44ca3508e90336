#include "cvnScreenShotFile.h"

#include "testing/cvnHostTestRoot.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

uint32_t Word(const std::vector<uint8_t>& bytes, std::size_t offset)
{
    return bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 | uint32_t(bytes[offset + 3]) << 24;
}

// A picture whose every pixel differs from its neighbours: a row mix-up or a swapped channel shows.
cvnShotPixels Gradient(int width, int height)
{
    cvnShotPixels pixels {width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            pixels.bgr.push_back(static_cast<uint8_t>(x));
            pixels.bgr.push_back(static_cast<uint8_t>(y));
            pixels.bgr.push_back(static_cast<uint8_t>(x + 3 * y));
        }
    return pixels;
}

std::string RunCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

struct SizeCase {
    int width;
    int height;
    uint32_t stride;
    uint32_t fileBytes;
};

class ShotSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ShotSize, HeaderGivesStrideAndSizes)
{
    const SizeCase c = GetParam();
    const std::vector<uint8_t> bytes = EncodeShot(Gradient(c.width, c.height));
    ASSERT_EQ(bytes.size(), c.fileBytes);
    EXPECT_EQ(ShotRowStride(c.width), c.stride);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(Word(bytes, 2), c.fileBytes);
    EXPECT_EQ(Word(bytes, 10), 54u);
    EXPECT_EQ(Word(bytes, 14), 40u);
    EXPECT_EQ(Word(bytes, 18), uint32_t(c.width));
    EXPECT_EQ(Word(bytes, 22), uint32_t(c.height));
    EXPECT_EQ(Word(bytes, 26), 1u | 24u << 16);  // planes, bits per pixel
    EXPECT_EQ(Word(bytes, 30), 0u);
    EXPECT_EQ(Word(bytes, 34), c.stride * uint32_t(c.height));
    EXPECT_EQ(Word(bytes, 38), 11811u);
    EXPECT_EQ(Word(bytes, 42), 11811u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShotSize,
                         ::testing::Values(SizeCase {240, 320, 720, 230454}, SizeCase {241, 320, 724, 54 + 724 * 320},
                                           SizeCase {1, 1, 4, 58}, SizeCase {2, 3, 8, 78}));

class ShotFile : public cvnHostTesting::DeviceRootTest {};

// The file as others read it: Debian's file names it, and QImage reads back the pixels written,
// the bottom-up rows and the padding of an odd width included.
TEST_F(ShotFile, WrittenFileReadsBackAsItsPixels)
{
    for (const int width : {240, 241}) {
        const cvnShotPixels pixels = Gradient(width, 320);
        const std::u16string path = u"\\shot" + cvnHost::ToUtf16(std::to_string(width)) + u".bmp";
        {
            cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(path, cvnHost::kAccessRead | cvnHost::kAccessWrite,
                                                                 cvnHost::Disposition::CreateAlways,
                                                                 cvnHost::Sharing::ReadWrite);
            ASSERT_TRUE(file);
            ASSERT_TRUE(WriteShot(*file, pixels));
        }
        const std::string host = Host("shot" + std::to_string(width) + ".bmp");
        EXPECT_EQ(ReadHost("shot" + std::to_string(width) + ".bmp").size(), 54 + ShotRowStride(width) * 320);
        EXPECT_NE(RunCommand("file -b '" + host + "'").find("PC bitmap, Windows 3.x format, " + std::to_string(width) +
                                                      " x 320 x 24"),
                  std::string::npos);
        const QImage image(QString::fromStdString(host));
        ASSERT_EQ(image.size(), QSize(width, 320));
        for (int y : {0, 1, 160, 319})
            for (int x : {0, 1, width - 1}) {
                const uint8_t* p = &pixels.bgr[(std::size_t(y) * width + x) * 3];
                EXPECT_EQ(image.pixel(x, y), qRgb(p[2], p[1], p[0])) << width << " at " << x << "," << y;
            }
    }
}

}  // namespace
