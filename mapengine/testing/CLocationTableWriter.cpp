#include "CLocationTableWriter.h"

namespace cvnMapTesting {

namespace {

void Put32(std::string& bytes, size_t offset, uint32_t value)
{
    if (bytes.size() < offset + 4) {
        bytes.resize(offset + 4, '\0');
    }
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

void Put16(std::string& bytes, size_t offset, uint16_t value)
{
    if (bytes.size() < offset + 2) {
        bytes.resize(offset + 2, '\0');
    }
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

uint32_t PageHeader(const LocationTableImage& image)
{
    return image.kind == 0 ? 12 : 8;
}

uint32_t PageSize(const LocationTableImage& image)
{
    return PageHeader(image) + image.Capacity() * 16 + (image.Capacity() + 1) * 4;
}

}  // namespace

uint32_t CLocationTableWriter::PageOffset(const LocationTableImage& image, uint32_t page)
{
    return 12 + page * PageSize(image);
}

std::string CLocationTableWriter::Build(const LocationTableImage& image)
{
    std::string bytes(kIndexOffset, '\0');
    Put32(bytes, 0, static_cast<uint32_t>(image.version));
    Put32(bytes, 12, image.dataFiles);
    Put32(bytes, 38 * 4, kIndexOffset);
    Put32(bytes, kIndexOffset, image.kind);
    Put16(bytes, kIndexOffset + 4, image.size);
    Put32(bytes, kIndexOffset + 8, PageOffset(image, image.root));
    bytes.resize(kIndexOffset + 12 + image.pages.size() * PageSize(image), '\0');
    for (uint32_t p = 0; p < image.pages.size(); ++p) {
        const LocationIndexPage& page = image.pages[p];
        const size_t at = kIndexOffset + PageOffset(image, p);
        const int32_t count = page.count.value_or(static_cast<int32_t>(page.entries.size()));
        if (image.kind == 0) {
            Put16(bytes, at + 4, static_cast<uint16_t>(count));
            bytes[at + 6] = page.leaf ? 1 : 0;
        } else {
            Put16(bytes, at + 4, static_cast<uint16_t>(count));
            Put16(bytes, at + 6, page.leaf ? 1 : 0);
        }
        for (size_t e = 0; e < page.entries.size() && e < image.Capacity(); ++e) {
            const size_t entry = at + PageHeader(image) + e * 16;
            Put32(bytes, entry, static_cast<uint32_t>(page.entries[e].key1));
            Put32(bytes, entry + 4, static_cast<uint32_t>(page.entries[e].key2));
            Put32(bytes, entry + 8, page.entries[e].value1);
            Put32(bytes, entry + 12, page.entries[e].value2);
        }
        const size_t children = at + PageHeader(image) + image.Capacity() * 16;
        for (size_t c = 0; c < page.children.size() && c <= image.Capacity(); ++c) {
            Put32(bytes, children + c * 4, PageOffset(image, page.children[c]));
        }
        if (page.rawChild0) {
            Put32(bytes, children, *page.rawChild0);
        }
    }
    return bytes;
}

}  // namespace cvnMapTesting
