// Builds 4-bit icon set files ("bmp4bit.ICS"; little-endian): a 32-byte header, the icon count
// at 32, one 8-byte index entry per icon at 36 + 8 i (a word the reader skips, then the offset of
// the icon's record), the 26-byte records one after the other, then each icon's image bits and
// mask bits. Offsets and the count can be written wrong on purpose for damaged files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cvnMapTesting {

struct IconSetIcon {
    int16_t width = 8;
    int16_t height = 4;
    uint8_t bitsPerPixel = 4;
    // Values the reader passes through.
    uint32_t value0 = 0;
    uint16_t value1 = 0;
    uint16_t value2 = 0;
    uint32_t value3 = 0;
    uint8_t value4 = 0;
    // The bits; when not given, bits per pixel x height x width / 8 bytes of a pattern that
    // differs per icon and between image and mask (none for a size below 1).
    std::optional<std::string> image = std::nullopt;
    std::optional<std::string> mask = std::nullopt;
    // Written in place of the real offsets.
    std::optional<uint32_t> recordOffset = std::nullopt;
    std::optional<uint32_t> imageOffset = std::nullopt;
    std::optional<uint32_t> maskOffset = std::nullopt;
};

struct IconSet {
    std::vector<IconSetIcon> icons;
    std::optional<uint32_t> count = std::nullopt;   // written in place of the number of icons
};

// Where the parts of a built file lie, by icon.
struct IconSetLayout {
    std::vector<uint32_t> records;
    std::vector<uint32_t> images;
    std::vector<uint32_t> masks;
    std::vector<std::string> imageBits;
    std::vector<std::string> maskBits;
};

class CIconSetWriter {
public:
    static constexpr const char* kFileName = "bmp4bit.ICS";
    static constexpr uint32_t kCountOffset = 32;
    static constexpr uint32_t kIndexOffset = 36;
    static constexpr uint32_t kIndexEntrySize = 8;
    static constexpr uint32_t kRecordSize = 26;

    static std::string Build(const IconSet& set, IconSetLayout* layout = nullptr);
    static bool Write(const IconSet& set, const std::string& hostPath);
};

}  // namespace cvnMapTesting
