#include "cvnScreenShotFile.h"

#include <algorithm>
#include <cstring>

namespace {

void Put16(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value)
{
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void Put32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value)
{
    Put16(bytes, offset, value & 0xFFFF);
    Put16(bytes, offset + 2, value >> 16);
}

// One stored row: the pixels of the top-down row, then the padding.
void StoredRow(const cvnShotPixels& pixels, int row, std::vector<uint8_t>& out)
{
    const std::size_t rowBytes = static_cast<std::size_t>(std::max(pixels.width, 0)) * 3;
    std::fill(out.begin(), out.end(), 0);
    const std::size_t start = static_cast<std::size_t>(row) * rowBytes;
    if (start < pixels.bgr.size())
        std::memcpy(out.data(), pixels.bgr.data() + start, std::min(rowBytes, pixels.bgr.size() - start));
}

}  // namespace

uint32_t ShotRowStride(int width)
{
    return (static_cast<uint32_t>(std::max(width, 0)) * 3 + 3) & ~3u;
}

std::vector<uint8_t> ShotHeader(int width, int height)
{
    const uint32_t imageBytes = ShotRowStride(width) * static_cast<uint32_t>(std::max(height, 0));
    std::vector<uint8_t> header(kShotHeaderBytes, 0);
    header[0] = 'B';
    header[1] = 'M';
    Put32(header, 2, static_cast<uint32_t>(kShotHeaderBytes) + imageBytes);
    Put32(header, 10, static_cast<uint32_t>(kShotHeaderBytes));
    Put32(header, 14, 40);
    Put32(header, 18, static_cast<uint32_t>(width));
    Put32(header, 22, static_cast<uint32_t>(height));
    Put16(header, 26, 1);
    Put16(header, 28, 24);
    Put32(header, 34, imageBytes);
    Put32(header, 38, kShotPixelsPerMetre);
    Put32(header, 42, kShotPixelsPerMetre);
    return header;
}

std::vector<uint8_t> EncodeShot(const cvnShotPixels& pixels)
{
    std::vector<uint8_t> bytes = ShotHeader(pixels.width, pixels.height);
    std::vector<uint8_t> row(ShotRowStride(pixels.width));
    for (int y = pixels.height - 1; y >= 0; --y) {
        StoredRow(pixels, y, row);
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    return bytes;
}

bool WriteShot(cvnHost::File& file, const cvnShotPixels& pixels)
{
    const std::vector<uint8_t> header = ShotHeader(pixels.width, pixels.height);
    if (file.Write(header.data(), static_cast<uint32_t>(header.size())) != header.size())
        return false;
    std::vector<uint8_t> row(ShotRowStride(pixels.width));
    for (int y = pixels.height - 1; y >= 0; --y) {
        StoredRow(pixels, y, row);
        if (file.Write(row.data(), static_cast<uint32_t>(row.size())) != row.size())
            return false;
    }
    return true;
}
