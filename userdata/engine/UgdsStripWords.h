// Copies of strips for the address book, the categories and the query executor: a strip read
// whole as words, and the identifiers of one section of a keyed sectioned table.
#pragma once

#include "UgdsStrips.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace UgdsStripWords {

// Every word of the strip's entries; false when it cannot be read.
inline bool Read(UgdsStrips& strips, int strip, std::vector<uint32_t>& out)
{
    out.clear();
    const int length = strips.StripGetLength(strip);
    const int size = strips.EntrySize(strip);
    if (length < 0 || size <= 0 || size % 4 != 0)
        return false;
    if (length == 0)
        return true;
    const void* data = strips.StripGetConst(strip);
    if (data == nullptr)
        return false;
    out.resize(static_cast<size_t>(length) * static_cast<size_t>(size / 4));
    std::memcpy(out.data(), data, 4 * out.size());
    strips.StripFree(data);
    return true;
}

// Appends the identifiers filed under the key, given the (key, end) pairs of a sectioned table
// and its identifiers; ends past the identifiers or going back are cut.
inline void PickSection(const std::vector<uint32_t>& pairs, const std::vector<uint32_t>& ids, uint32_t key,
                        std::vector<uint32_t>& out)
{
    uint32_t from = 0;
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
        const uint32_t to = std::min<uint32_t>(pairs[k + 1], static_cast<uint32_t>(ids.size()));
        if (pairs[k] == key && from < to)
            out.insert(out.end(), ids.begin() + from, ids.begin() + to);
        from = std::max(from, to);
    }
}

// The identifiers filed under the key in a table of (key, end) sections and its identifiers.
inline bool Section(UgdsStrips& strips, int sectionStrip, int idStrip, uint32_t key, std::vector<uint32_t>& out)
{
    out.clear();
    std::vector<uint32_t> pairs, ids;
    if (!Read(strips, sectionStrip, pairs) || !Read(strips, idStrip, ids))
        return false;
    PickSection(pairs, ids, key, out);
    return true;
}

}  // namespace UgdsStripWords
