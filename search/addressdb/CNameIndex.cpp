#include "CNameIndex.h"

#include "MainLayRecord.h"
#include "ZipCityTbl.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kNoValue = 0xFFFFFFFFu;

void CopyCut(const char* text, char* buffer, size_t size)
{
    const size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

}  // namespace

CNameIndex::CNameIndex(MainLayRecord* reader, ZipCityTbl* zip, uint32_t first, uint32_t last)
    : m_reader(reader), m_zip(zip), m_run{first, last}
{
}

void CNameIndex::Bind(MainLayRecord* reader, ZipCityTbl* zip, uint32_t first, uint32_t last)
{
    Close();
    m_reader = reader;
    m_zip = zip;
    m_run = CNameIndexRange{first, last};
}

uint32_t CNameIndex::KeyOf(const Keys& keys, int kind)
{
    switch (kind) {
    case kNameIndexCity:
        return keys.city;
    case kNameIndexSettlement:
        return keys.settlement;
    case kNameIndexState:
        return keys.state;
    default:
        return static_cast<uint32_t>(keys.zip);
    }
}

bool CNameIndex::Load()
{
    Close();
    if (m_reader == nullptr || m_zip == nullptr) {
        return false;
    }
    // The run comes from the table's records; one outside them builds nothing.
    if (m_run.first < 1 || m_run.first > m_run.last || m_run.last > m_reader->RecordCount()) {
        return false;
    }
    try {
        m_keys.assign(size_t{m_run.last} - m_run.first + 1, Keys{});
        for (uint32_t slot = m_run.first; slot <= m_run.last; ++slot) {
            CZipPlaceFields place;
            // A record whose place cannot be read has no keys (zip 0, ids absent).
            if (m_reader->ReadPlaceFields(slot, &place, nullptr)) {
                m_keys[slot - m_run.first] = Keys{place.zip, place.city, place.settlement, place.state};
            }
        }
        uint32_t nameId = kNoValue;
        if (!m_reader->ReadNameIdAt(m_run.first, &nameId)) {
            nameId = kNoValue;
        }
        m_root = std::make_unique<CNameIndexNode>();
        m_root->range = m_run;
        m_current = m_root.get();
        m_root->entries.push_back(CNameIndexEntry{nameId, m_run, nullptr});

        static constexpr int kSettlementFirst[] = {kNameIndexCity, kNameIndexSettlement, kNameIndexState, kNameIndexZip};
        static constexpr int kStateFirst[] = {kNameIndexCity, kNameIndexState, kNameIndexSettlement, kNameIndexZip};
        static constexpr int kZipOnly[] = {kNameIndexCity, kNameIndexZip};
        static constexpr int kCityOnly[] = {kNameIndexCity};
        const int* levels = kZipOnly;
        size_t count = 2;
        if (m_zip->Extended() != 0) {
            if (m_zip->SortOrder() == ZipCityTbl::kSortCitySettlementState) {
                levels = kSettlementFirst;
                count = 4;
            } else if (m_zip->SortOrder() == ZipCityTbl::kSortCityStateSettlement) {
                levels = kStateFirst;
                count = 4;
            } else {
                levels = kCityOnly;
                count = 1;
            }
        }
        BuildLevel(m_root->entries[0], m_root.get(), 0, levels, 0, count);
    } catch (const std::bad_alloc&) {
        m_keys.clear();
        m_keys.shrink_to_fit();
        return false;
    }
    m_keys.clear();
    m_keys.shrink_to_fit();
    return true;
}

void CNameIndex::BuildLevel(CNameIndexEntry& entry, CNameIndexNode* parent, int32_t position, const int* levels,
                            size_t depth, size_t count)
{
    if (depth >= count) {
        return;
    }
    // The entry owns the child at once, so a failure further down leaves a tree Close frees.
    entry.child = std::make_unique<CNameIndexNode>();
    CNameIndexNode& node = *entry.child;
    node.kind = levels[depth];
    node.range = entry.range;
    node.parent = parent;
    node.positionInParent = position;
    for (uint32_t slot = entry.range.first; slot <= entry.range.last; ++slot) {
        const uint32_t key = KeyOf(m_keys[slot - m_run.first], node.kind);
        if (node.entries.empty() || node.entries.back().value != key) {
            node.entries.push_back(CNameIndexEntry{key, {slot, slot}, nullptr});
        } else {
            node.entries.back().range.last = slot;
        }
    }
    for (size_t i = 0; i < node.entries.size(); ++i) {
        BuildLevel(node.entries[i], &node, static_cast<int32_t>(i), levels, depth + 1, count);
    }
}

void CNameIndex::Close()
{
    m_current = nullptr;
    m_root.reset();
    m_keys.clear();
}

bool CNameIndex::GoUp()
{
    if (m_current == nullptr || m_current->parent == nullptr) {
        return false;
    }
    m_current = m_current->parent;
    return true;
}

bool CNameIndex::Select(int32_t position)
{
    if (m_current == nullptr || position < 0 || position >= GetEntryCount()) {
        return false;
    }
    CNameIndexNode* child = m_current->entries[static_cast<size_t>(position)].child.get();
    if (child == nullptr) {
        return false;
    }
    child->positionInParent = position;
    m_current = child;
    return true;
}

int CNameIndex::GetKind() const
{
    return m_current != nullptr ? m_current->kind : kNameIndexRoot;
}

int32_t CNameIndex::GetEntryCount() const
{
    return m_current != nullptr ? static_cast<int32_t>(m_current->entries.size()) : 0;
}

int32_t CNameIndex::GetPositionInParent() const
{
    return m_current != nullptr && m_current->parent != nullptr ? m_current->positionInParent : 0;
}

int32_t CNameIndex::FindValue(uint32_t value) const
{
    for (int32_t i = 0; i < GetEntryCount(); ++i) {
        if (m_current->entries[static_cast<size_t>(i)].value == value) {
            return i;
        }
    }
    return -1;
}

uint32_t CNameIndex::GetEntryValue(int32_t position, CNameIndexRange* outRange) const
{
    if (position < 0 || position >= GetEntryCount()) {
        return kNoValue;
    }
    const CNameIndexEntry& entry = m_current->entries[static_cast<size_t>(position)];
    if (outRange != nullptr) {
        *outRange = entry.range;
    }
    return entry.value;
}

bool CNameIndex::GetEntryRange(int32_t position, CNameIndexRange* out) const
{
    if (out == nullptr || position < 0 || position >= GetEntryCount()) {
        return false;
    }
    *out = m_current->entries[static_cast<size_t>(position)].range;
    return true;
}

bool CNameIndex::GetEntryText(int32_t position, char* buffer, size_t size)
{
    return GetEntryText(m_current, position, buffer, size);
}

bool CNameIndex::ReadName(uint32_t id, char* buffer, size_t size)
{
    char* primary = nullptr;
    if (id == kNoValue || !m_zip->ReadNameText(id, buffer, size, true, CZipCityRecord::kPrimary, &primary)) {
        return false;
    }
    if (primary != nullptr && primary != buffer) {
        std::memmove(buffer, primary, std::strlen(primary) + 1);
    }
    return true;
}

bool CNameIndex::GetEntryText(const CNameIndexNode* node, int32_t position, char* buffer, size_t size)
{
    if (node == nullptr || buffer == nullptr || size == 0 || m_zip == nullptr || position < 0 ||
        static_cast<size_t>(position) >= node->entries.size()) {
        return false;
    }
    const uint32_t value = node->entries[static_cast<size_t>(position)].value;
    bool read = false;
    if (node->kind == kNameIndexZip) {
        const int32_t zip = static_cast<int32_t>(value);
        if (m_zip->Extended() != 0 && zip < 0) {
            read = ReadName(ZipCityTbl::ZipToNameId(zip), buffer, size);
        } else {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%" PRIu32, value);
            CopyCut(digits, buffer, size);
            read = true;
        }
    } else {
        read = ReadName(value, buffer, size);
    }
    // An absent or unreadable name shows as missing rather than as an empty entry.
    if (!read || buffer[0] == '\0') {
        CopyCut(kNotPresent, buffer, size);
    }
    return true;
}

bool CNameIndex::FindByName(const char* name, int32_t* outPosition)
{
    if (outPosition != nullptr) {
        *outPosition = -1;
    }
    const int32_t count = GetEntryCount();
    if (name == nullptr || count == 0) {
        return false;
    }
    const CDbCollation collation = m_zip->Collation();
    char text[ZipCityTbl::kTextBufferSize];
    char next[ZipCityTbl::kTextBufferSize];
    int32_t chosen = -1;
    for (int32_t i = 0; i < count && chosen < 0; ++i) {
        GetEntryText(i, text, sizeof text);
        if (std::strcmp(text, name) == 0) {
            chosen = i;
        } else if (collation.Compare(name, text, false) > 0) {
            if (i + 1 == count) {
                chosen = i;
            } else {
                GetEntryText(i + 1, next, sizeof next);
                if (collation.Compare(name, next, false) < 0) {
                    chosen = i + 1;
                }
            }
        }
    }
    if (chosen < 0) {
        return false;
    }
    if (outPosition != nullptr) {
        *outPosition = chosen;
    }
    // A zip entry has no level below it: it is chosen where the cursor stands.
    Select(chosen);
    return true;
}

bool CNameIndex::IsStateFirst() const
{
    return m_zip != nullptr && m_zip->SortOrder() == ZipCityTbl::kSortCityStateSettlement;
}
