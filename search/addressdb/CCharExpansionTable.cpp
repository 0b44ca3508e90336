#include "CCharExpansionTable.h"

#include <cstring>

namespace {

constexpr size_t kHeaderBytes = 8;
constexpr size_t kEntriesBytes = 512;

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

size_t CCharExpansionTable::Read(const uint8_t* data, size_t size)
{
    *this = CCharExpansionTable();
    if (size < 1) {
        return 0;
    }
    if (data[0] != 0) {
        return 1;   // an empty table
    }
    if (size < kHeaderBytes + kEntriesBytes) {
        return 0;
    }
    const size_t poolBytes = Le16(data + 2);
    const size_t keyBytes = Le16(data + 4);
    const size_t rangeCount = data[6];
    const size_t total = kHeaderBytes + kEntriesBytes + poolBytes + keyBytes + 2 * rangeCount;
    if (size < total) {
        return 0;
    }
    const uint8_t* at = data + kHeaderBytes;
    for (uint16_t& entry : m_entries) {
        entry = Le16(at);
        at += 2;
    }
    m_pool.assign(at, at + poolBytes);
    at += poolBytes;
    m_keys.assign(at, at + keyBytes);
    at += keyBytes;
    m_ranges.assign(at, at + 2 * rangeCount);
    for (int c = 0; c < 256; ++c) {
        const uint16_t entry = m_entries[c];
        const bool fits = (entry & kKeysFlag) != 0 ? KeysFit(static_cast<uint8_t>(c), entry) : ValueFits(entry);
        if (!fits) {
            *this = CCharExpansionTable();
            return 0;
        }
    }
    m_empty = false;
    return total;
}

bool CCharExpansionTable::ValueFits(uint16_t value) const
{
    if ((value & kPoolFlag) == 0) {
        return true;
    }
    const size_t offset = value & kOffsetMask;
    const size_t count = (value >> 10) & 7;
    return offset + count <= m_pool.size();
}

// Every key a lookup of this lead byte can reach must carry a value that fits its pool.
bool CCharExpansionTable::KeysFit(uint8_t lead, uint16_t entry) const
{
    size_t at = entry & kOffsetMask;
    while (at < m_keys.size()) {
        const size_t length = m_keys[at] & 7;
        if (length == 0 || at + 1 + length + 2 > m_keys.size() || m_keys[at + 1] != lead) {
            break;
        }
        if (!ValueFits(Le16(&m_keys[at + 1 + length]))) {
            return false;
        }
        at += length + 3;
    }
    return true;
}

size_t CCharExpansionTable::Emit(uint16_t value, uint8_t* out) const
{
    if ((value & kPoolFlag) != 0) {
        const size_t offset = value & kOffsetMask;
        const size_t count = (value >> 10) & 7;
        if (offset + count > m_pool.size()) {
            return 0;
        }
        // A value of no bytes is allowed, also with no pool at all (whose data may be null).
        if (count > 0) {
            std::memcpy(out, m_pool.data() + offset, count);
        }
        return count;
    }
    out[0] = static_cast<uint8_t>(value & 0xFF);
    return 1;
}

size_t CCharExpansionTable::ExpandChar(uint8_t* out, const char*& cursor) const
{
    const auto* text = reinterpret_cast<const uint8_t*>(cursor);
    const uint8_t c = text[0];
    if (c == 0) {
        return 0;
    }
    const uint16_t entry = m_entries[c];
    if ((entry & kKeysFlag) == 0) {
        ++cursor;
        return Emit(entry, out);
    }
    size_t at = entry & kOffsetMask;
    while (at < m_keys.size()) {
        const size_t length = m_keys[at] & 7;
        if (length == 0 || at + 1 + length + 2 > m_keys.size() || m_keys[at + 1] != c) {
            break;
        }
        const uint8_t* key = &m_keys[at + 1];
        size_t i = 0;
        while (i < length && text[i] != 0 && text[i] == key[i]) {
            ++i;
        }
        if (i == length) {
            cursor += length;
            return Emit(Le16(key + length), out);
        }
        at += length + 3;
    }
    // No key of this lead byte matches here: the byte stands for itself.
    ++cursor;
    out[0] = c;
    return 1;
}

bool CCharExpansionTable::InRange(uint8_t byte) const
{
    for (size_t i = 0; i + 1 < m_ranges.size(); i += 2) {
        if (byte >= m_ranges[i] && byte <= m_ranges[i + 1]) {
            return true;
        }
    }
    return false;
}
