#include "CMifTestWriter.h"

#include <algorithm>
#include <random>

namespace cvnMifTesting {

namespace {

constexpr size_t kWindow = 4095;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = 16;
constexpr uint64_t kPolynomial = 0x95AC9329AC4BC9B5ull;   // reflected

void Append(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

std::string MifFileImage::Build() const
{
    std::string out = magic;
    out.resize(4, '\0');
    Append(out, flags, 1);
    Append(out, code, 1);
    Append(out, bytesPerLine, 2);
    Append(out, width, 2);
    Append(out, height, 2);
    Append(out, payloadSize, 4);
    Append(out, crc, 8);
    return out + payload;
}

uint32_t CMifTestWriter::BytesPerLine(uint8_t code, uint32_t width)
{
    if (code != kRgb16 && code != kArgb8565) {
        return 0;
    }
    return (width * BytesPerPixel(code) + 3) / 4 * 4;
}

std::string CMifTestWriter::PixelRows(uint8_t code, uint32_t width, uint32_t height, uint32_t seed)
{
    std::mt19937 random(seed);
    const uint32_t pixel = BytesPerPixel(code);
    const uint32_t stride = BytesPerLine(code, width);
    std::string rows(static_cast<size_t>(stride) * height, '\0');
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t band = random();
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t value = band;
            if (y % 3 == 1) {
                value = band + x * 0x0841;   // a gradient
            }
            if (random() % 11 == 0) {
                value = random();            // a stray pixel
            }
            char* at = &rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * pixel];
            for (uint32_t b = 0; b < pixel; ++b) {
                at[b] = static_cast<char>((value >> (8 * b)) & 0xFF);
            }
        }
    }
    return rows;
}

std::string CMifTestWriter::PackItems(const std::vector<MifItem>& items)
{
    std::string out;
    for (size_t group = 0; group < items.size(); group += 16) {
        const size_t count = std::min<size_t>(16, items.size() - group);
        uint32_t control = 0;
        std::string body;
        for (size_t k = 0; k < count; ++k) {
            const MifItem& item = items[group + k];
            if (item.copy) {
                control |= 1u << k;
                body.push_back(static_cast<char>(((item.offset >> 8) & 0x0F) << 4 | ((item.length - 1) & 0x0F)));
                body.push_back(static_cast<char>(item.offset & 0xFF));
            } else {
                body.push_back(static_cast<char>(item.literal));
            }
        }
        Append(out, control, 2);
        out += body;
    }
    return out;
}

std::vector<MifItem> CMifTestWriter::FindItems(std::string_view plain)
{
    std::vector<MifItem> items;
    size_t p = 0;
    while (p < plain.size()) {
        size_t bestLength = 0;
        size_t bestOffset = 0;
        const size_t most = std::min(kMaxMatch, plain.size() - p);
        for (size_t offset = 1; offset <= std::min(kWindow, p) && bestLength < most; ++offset) {
            size_t length = 0;
            while (length < most && plain[p + length] == plain[p - offset + length]) {
                ++length;
            }
            if (length > bestLength) {
                bestLength = length;
                bestOffset = offset;
            }
        }
        if (bestLength >= kMinMatch) {
            items.push_back(MifItem::Copy(static_cast<uint16_t>(bestOffset), static_cast<uint8_t>(bestLength)));
            p += bestLength;
        } else {
            items.push_back(MifItem::Literal(static_cast<uint8_t>(plain[p])));
            ++p;
        }
    }
    return items;
}

std::string CMifTestWriter::Expand(const std::vector<MifItem>& items)
{
    std::string out;
    for (const MifItem& item : items) {
        if (!item.copy) {
            out.push_back(static_cast<char>(item.literal));
            continue;
        }
        for (size_t i = 0; i < item.length; ++i) {
            out.push_back(out[out.size() - item.offset]);
        }
    }
    return out;
}

uint64_t CMifTestWriter::Crc64(std::string_view bytes)
{
    uint64_t crc = ~0ull;
    for (const char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? (crc >> 1) ^ kPolynomial : crc >> 1;
        }
    }
    return crc;
}

MifFileImage CMifTestWriter::Raw(uint8_t code, uint32_t width, uint32_t height, std::string rows)
{
    MifFileImage file;
    file.code = code;
    file.bytesPerLine = static_cast<uint16_t>(BytesPerLine(code, width));
    file.width = static_cast<uint16_t>(width);
    file.height = static_cast<uint16_t>(height);
    file.payloadSize = static_cast<uint32_t>(rows.size());
    file.crc = Crc64(rows);
    file.payload = std::move(rows);
    return file;
}

MifFileImage CMifTestWriter::Compressed(uint8_t code, uint32_t width, uint32_t height, std::string_view rows)
{
    return WithItems(Raw(code, width, height, std::string()), FindItems(rows));
}

MifFileImage CMifTestWriter::WithItems(MifFileImage file, const std::vector<MifItem>& items)
{
    file.flags |= kCompressed;
    file.payload = PackItems(items);
    file.payloadSize = static_cast<uint32_t>(file.payload.size());
    file.crc = Crc64(file.payload);
    return file;
}

}  // namespace cvnMifTesting
