// MIF files without Qt: the encoder's header, stored rows and limits, and the opener's bound
// on what a compressed payload may claim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CMifTestWriter.h"
#include "cvnCMifEncoder.h"
#include "cvnMifFile.h"

using cvnMifTesting::CMifTestWriter;
using cvnMifTesting::MifFileImage;

namespace {

std::string File(const cvnCMifEncoder& encoder)
{
    return std::string(reinterpret_cast<const char*>(encoder.Header()), kMifHeaderSize) +
           std::string(reinterpret_cast<const char*>(encoder.Payload()), encoder.PayloadSize());
}

bool Open(const std::string& file, cvnMifPicture* picture)
{
    return cvnMifOpen(reinterpret_cast<const uint8_t*>(file.data()), file.size(), picture);
}

std::string Decode(const std::string& file)
{
    cvnMifPicture picture;
    if (!Open(file, &picture)) {
        return "not opened";
    }
    std::vector<uint8_t> pixels(picture.header.PixelBytes());
    if (!cvnMifDecode(picture, pixels.data(), pixels.size())) {
        return "not decoded";
    }
    return std::string(pixels.begin(), pixels.end());
}

TEST(MifFile, EncodedRowsGetTheStoredLayoutWhateverTheSourceStride)
{
    for (const uint8_t code : {kMifCodeRgb16, kMifCodeArgb8565}) {
        SCOPED_TRACE(int{code});
        const uint32_t width = 13;
        const uint32_t height = 9;
        const uint32_t pixelBytes = width * CMifTestWriter::BytesPerPixel(code);
        const std::string rows = CMifTestWriter::PixelRows(code, width, height, 3);
        const uint32_t rowBytes = CMifTestWriter::BytesPerLine(code, width);
        // The source: 7 bytes more a row, padding and gap filled with 0xAB.
        const size_t stride = rowBytes + 7;
        std::string source(stride * height, '\xAB');
        for (uint32_t y = 0; y < height; ++y) {
            source.replace(y * stride, pixelBytes, rows, y * rowBytes, pixelBytes);
        }
        cvnCMifEncoder encoder;
        ASSERT_TRUE(encoder.Encode(code, width, height, reinterpret_cast<const uint8_t*>(source.data()), stride));
        const std::string file = File(encoder);
        cvnMifPicture picture;
        ASSERT_TRUE(Open(file, &picture));
        EXPECT_EQ(picture.header.bytesPerLine, rowBytes);
        EXPECT_EQ(picture.header.width, width);
        EXPECT_EQ(picture.header.height, height);
        EXPECT_EQ(picture.header.pixelCode, code);
        EXPECT_EQ(picture.header.crc, CMifTestWriter::Crc64(file.substr(kMifHeaderSize)));
        EXPECT_EQ(Decode(file), rows);
    }
}

TEST(MifFile, TheEncoderRefusesWhatTheHeaderCannotHold)
{
    const struct {
        uint8_t code;
        uint32_t width;
        uint32_t height;
        bool ok;
    } cases[] = {
        {kMifCodeRgb16, 32766, 1, true},       // 65532 bytes a row
        {kMifCodeRgb16, 32767, 1, false},      // 65534 padded to 65536
        {kMifCodeArgb8565, 21844, 1, true},    // 65532
        {kMifCodeArgb8565, 21845, 1, false},   // 65535 padded to 65536
        {kMifCodeRgb16, 1, 65535, true},
        {kMifCodeRgb16, 1, 65536, false},
        {kMifCodeRgb16, 0, 1, false},
        {kMifCodeRgb16, 1, 0, false},
        {3, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.code} << " " << c.width << "x" << c.height);
        const size_t stride = std::max<size_t>(4, CMifTestWriter::BytesPerLine(c.code, c.width));
        const std::vector<uint8_t> rows(stride * std::max<uint32_t>(c.height, 1));
        cvnCMifEncoder encoder;
        EXPECT_EQ(encoder.Encode(c.code, c.width, c.height, rows.data(), stride), c.ok);
    }
}

TEST(MifFile, ACompressedPayloadMustBeLongEnoughForItsRows)
{
    // 4000 x 4000 RGB16: 32 000 000 bytes of rows, which a stream of 4 000 000 bytes can yield
    // and one byte less cannot.
    MifFileImage file = CMifTestWriter::Raw(kMifCodeRgb16, 4000, 4000, std::string());
    file.flags = cvnMifTesting::kCompressed;
    file.payloadSize = 4000000;
    file.payload.assign(file.payloadSize, '\0');
    cvnMifPicture picture;
    EXPECT_TRUE(Open(file.Build(), &picture));
    file.payloadSize -= 1;
    file.payload.pop_back();
    EXPECT_FALSE(Open(file.Build(), &picture));
}

}  // namespace
