#include "cvnDrawResourceWriter.h"

#include <algorithm>
#include <strings.h>

namespace cvnDrawResourceWriter {
namespace {

void PutInt32(std::string& out, int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>(bits >> (8 * i)));
    }
}

int32_t Add(std::string& blob, const std::string& bytes)
{
    const auto offset = static_cast<int32_t>(blob.size());
    blob += bytes;
    blob.push_back('\0');
    return offset;
}

}  // namespace

Layout Lay(const std::vector<Entry> (&tables)[6])
{
    Layout layout;
    for (int t = 0; t < 6; ++t) {
        std::vector<Entry> sorted = tables[t];
        std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
            return ::strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
        });
        layout.counts[t] = static_cast<int32_t>(sorted.size());
        for (const Entry& entry : sorted) {
            Layout::Raw raw;
            raw.name = Add(layout.blob, entry.name);
            raw.data = Add(layout.blob, entry.data);
            raw.displayName = Add(layout.blob, entry.displayName);
            raw.id = entry.id;
            layout.records.push_back(raw);
        }
    }
    layout.blobOffset = static_cast<int32_t>(28 + 16 * layout.records.size());
    return layout;
}

Layout LayCounts(const uint32_t (&counts)[6])
{
    std::vector<Entry> tables[6];
    for (int t = 0; t < 6; ++t) {
        for (uint32_t r = 0; r < counts[t]; ++r) {
            const std::string name = 'T' + std::to_string(t) + 'R' + std::to_string(r);
            tables[t].push_back({name, "data of " + name, "", static_cast<uint16_t>(r + 1)});
        }
    }
    return Lay(tables);
}

std::string Bytes(const Layout& layout)
{
    std::string out;
    for (int32_t count : layout.counts) {
        PutInt32(out, count);
    }
    PutInt32(out, layout.blobOffset);
    for (const Layout::Raw& raw : layout.records) {
        PutInt32(out, raw.name);
        PutInt32(out, raw.data);
        PutInt32(out, raw.displayName);
        out.push_back(static_cast<char>(raw.id & 0xFF));
        out.push_back(static_cast<char>(raw.id >> 8));
        out.append(2, '\0');
    }
    // A blob offset set by hand may point anywhere: the blob goes where it says, or after.
    if (layout.blobOffset >= 0 && static_cast<size_t>(layout.blobOffset) > out.size()) {
        out.resize(static_cast<size_t>(layout.blobOffset), '\0');
    }
    return out + layout.blob;
}

}  // namespace cvnDrawResourceWriter
