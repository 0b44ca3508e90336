#include "CIconSetWriter.h"

#include "CHostFileWriter.h"

namespace cvnMapTesting {

namespace {

constexpr uint32_t kHeaderSize = 32;

void AppendLe(std::string& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

std::string Pattern(const IconSetIcon& icon, size_t index, char salt)
{
    if (icon.width <= 0 || icon.height <= 0) {
        return {};
    }
    const int64_t size = int64_t{icon.bitsPerPixel} * icon.height * icon.width / 8;
    std::string bits(static_cast<size_t>(size > 0 ? size : 0), '\0');
    for (size_t i = 0; i < bits.size(); ++i) {
        bits[i] = static_cast<char>(i * 7 + index * 31 + static_cast<size_t>(salt));
    }
    return bits;
}

}  // namespace

std::string CIconSetWriter::Build(const IconSet& set, IconSetLayout* layout)
{
    const size_t count = set.icons.size();
    IconSetLayout places;
    uint32_t next = kIndexOffset + kIndexEntrySize * static_cast<uint32_t>(count);
    for (size_t i = 0; i < count; ++i) {
        places.records.push_back(next);
        next += kRecordSize;
    }
    for (size_t i = 0; i < count; ++i) {
        const IconSetIcon& icon = set.icons[i];
        places.imageBits.push_back(icon.image ? *icon.image : Pattern(icon, i, 'i'));
        places.maskBits.push_back(icon.mask ? *icon.mask : Pattern(icon, i, 'm'));
        places.images.push_back(next);
        next += static_cast<uint32_t>(places.imageBits.back().size());
        places.masks.push_back(next);
        next += static_cast<uint32_t>(places.maskBits.back().size());
    }

    std::string out(kHeaderSize, 'H');
    AppendLe(out, set.count.value_or(static_cast<uint32_t>(count)), 4);
    for (size_t i = 0; i < count; ++i) {
        AppendLe(out, 0xA5A5A5A5u, 4);
        AppendLe(out, set.icons[i].recordOffset.value_or(places.records[i]), 4);
    }
    for (size_t i = 0; i < count; ++i) {
        const IconSetIcon& icon = set.icons[i];
        AppendLe(out, icon.value0, 4);
        AppendLe(out, icon.value1, 2);
        AppendLe(out, icon.value2, 2);
        AppendLe(out, icon.imageOffset.value_or(places.images[i]), 4);
        AppendLe(out, icon.maskOffset.value_or(places.masks[i]), 4);
        AppendLe(out, icon.value3, 4);
        AppendLe(out, static_cast<uint16_t>(icon.width), 2);
        AppendLe(out, static_cast<uint16_t>(icon.height), 2);
        AppendLe(out, icon.value4, 1);
        AppendLe(out, icon.bitsPerPixel, 1);
    }
    for (size_t i = 0; i < count; ++i) {
        out += places.imageBits[i];
        out += places.maskBits[i];
    }
    if (layout != nullptr) {
        *layout = std::move(places);
    }
    return out;
}

bool CIconSetWriter::Write(const IconSet& set, const std::string& hostPath)
{
    return CHostFileWriter::Write(Build(set), hostPath);
}

}  // namespace cvnMapTesting
