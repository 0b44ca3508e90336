// The 4-bit icon set of a map ("bmp4bit.ICS"; little-endian): a 32-byte header, the icon count
// at 32, then per icon i an 8-byte index entry at 36 + 8 i whose second word is the file offset
// of the icon's record. A record holds the icon's values, the offsets of its image and mask
// bits, its width and height (signed 16-bit) and its bits per pixel; image and mask are each
// bits per pixel x height x width / 8 bytes.
//
// The file is outside input: every offset and size is checked against the file's length
// before anything is read.
#pragma once

#include <cstddef>
#include <cstdint>

// One icon read from an icon set; it owns its image and mask bits (engine heap).
class CLegendIcon {
public:
    CLegendIcon() = default;
    ~CLegendIcon() { Clear(); }
    CLegendIcon(const CLegendIcon&) = delete;
    CLegendIcon& operator=(const CLegendIcon&) = delete;

    // The icon's record, in file order; the values without a name are the renderer's.
    struct Record {
        uint32_t value0 = 0;
        uint16_t value1 = 0;
        uint16_t value2 = 0;
        uint32_t imageOffset = 0;
        uint32_t maskOffset = 0;
        uint32_t value3 = 0;
        int16_t width = 0;
        int16_t height = 0;
        uint8_t value4 = 0;
        uint8_t bitsPerPixel = 0;
    };

    // Frees the bits and zeroes the record.
    void Clear();

    Record record;

    const uint8_t* Image() const { return m_image; }
    const uint8_t* Mask() const { return m_mask; }
    // Bytes of the image and of the mask each.
    uint32_t ByteSize() const { return m_byteSize; }

private:
    friend class CIconSetFile;

    uint8_t* m_image = nullptr;
    uint8_t* m_mask = nullptr;
    uint32_t m_byteSize = 0;
};

class CIconSetFile {
public:
    static constexpr const char* kFileName = "bmp4bit.ICS";
    static constexpr const char* kAlternateName = "bbmp4bit.ICS";
    static constexpr uint32_t kHeaderSize = 32;
    static constexpr uint32_t kIndexOffset = 36;
    static constexpr uint32_t kIndexEntrySize = 8;
    static constexpr uint32_t kRecordSize = 26;

    // Reads icon `index` of the icon set at path into icon; without a path (null or empty)
    // the icon set of open map `map` (its directory, else beside its container). Returns
    // index | map << 16, or -1 with icon cleared: no such file, an index not below the count,
    // a width or height below 1, or an offset or size that leaves the file. The file is closed
    // on every path.
    static int32_t ReadIcon(CLegendIcon* icon, int32_t index, const char* path, uint32_t map);
};
