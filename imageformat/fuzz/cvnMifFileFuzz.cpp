// libFuzzer target of the MIF reader: the input is a file. A file the checks accept decodes
// within its rows; its picture, written again, reads back with the same pixels.
#include "MifFuzzCheck.h"
#include "cvnCMifEncoder.h"
#include "cvnMifCrc64.h"
#include "cvnMifFile.h"

#include <cstring>
#include <vector>

using cvnMifFuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    cvnMifPicture picture;
    if (!cvnMifOpen(data, size, &picture)) {
        return 0;
    }
    const cvnMifHeader& header = picture.header;
    Check(header.width > 0 && header.height > 0);
    Check(header.PixelBytes() <= 8 * size);
    std::vector<uint8_t> pixels(header.PixelBytes());
    if (!cvnMifDecode(picture, pixels.data(), pixels.size())) {
        Check(header.IsCompressed());
        return 0;
    }

    cvnCMifEncoder encoder;
    Check(encoder.Encode(header.pixelCode, header.width, header.height, pixels.data(), header.bytesPerLine));
    std::vector<uint8_t> file(encoder.Header(), encoder.Header() + kMifHeaderSize);
    file.insert(file.end(), encoder.Payload(), encoder.Payload() + encoder.PayloadSize());
    cvnMifPicture again;
    Check(cvnMifOpen(file.data(), file.size(), &again));
    Check(again.header.pixelCode == header.pixelCode && again.header.width == header.width &&
          again.header.height == header.height && again.header.bytesPerLine == header.bytesPerLine);
    Check(again.header.payloadSize <= header.PixelBytes());
    Check(again.header.crc == cvnMifCrc64(again.payload, again.header.payloadSize));
    std::vector<uint8_t> back(again.header.PixelBytes());
    Check(cvnMifDecode(again, back.data(), back.size()));

    // The pixels stay; the padding is written as zero.
    const size_t pixelBytesInRow = size_t{header.width} * (header.pixelCode == kMifCodeRgb16 ? 2 : 3);
    for (size_t y = 0; y < header.height; ++y) {
        const uint8_t* row = back.data() + y * header.bytesPerLine;
        Check(std::memcmp(row, pixels.data() + y * header.bytesPerLine, pixelBytesInRow) == 0);
        for (size_t x = pixelBytesInRow; x < header.bytesPerLine; ++x) {
            Check(row[x] == 0);
        }
    }
    return 0;
}
