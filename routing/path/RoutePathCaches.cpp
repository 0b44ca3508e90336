#include "RoutePathCaches.h"

#include "CItemBuffer.h"
#include "EngAllocators.h"

#include <cstring>
#include <new>

RoadNameKey RoadNameKey::Of(const CRoadSegment& segment)
{
    return {segment.featureId.recordNumber, segment.featureId.elementIndex,
            static_cast<uint8_t>(segment.LayerId()), static_cast<uint8_t>(segment.Level())};
}

RoadNameCache::RoadNameCache() = default;

uint32_t RoadNameCache::Clear()
{
    for (uint32_t i = 0; i < m_used; ++i) {
        m_entries[i].nameId = kNotLoaded;
    }
    return m_used;
}

void RoadNameCache::Unlink(Entry& entry)
{
    entry.previous->next = entry.next;
    entry.next->previous = entry.previous;
    entry.next = entry.previous = nullptr;
}

void RoadNameCache::LinkAtHead(Entry& entry)
{
    if (m_head == nullptr) {
        entry.next = entry.previous = &entry;
    } else {
        entry.next = m_head;
        entry.previous = m_head->previous;
        m_head->previous->next = &entry;
        m_head->previous = &entry;
    }
    m_head = &entry;
}

RoadNameCache::Entry* RoadNameCache::Get(const RoadNameKey& key)
{
    if (m_head != nullptr && m_head->key == key) {
        return m_head;
    }
    for (uint32_t i = 0; i < m_used; ++i) {
        Entry& e = m_entries[i];
        if (e.key == key) {
            Unlink(e);
            LinkAtHead(e);
            return &e;
        }
    }
    if (m_used < kEntries) {
        Entry& e = m_entries[m_used++];
        e.key = key;
        e.nameId = kNotLoaded;
        LinkAtHead(e);
        return &e;
    }
    Entry* oldest = m_head != nullptr ? m_head->previous : nullptr;
    if (oldest == nullptr || oldest == m_head) {
        return nullptr;
    }
    Unlink(*oldest);
    LinkAtHead(*oldest);
    oldest->key = key;
    oldest->nameId = kNotLoaded;
    return oldest;
}

int RoadNameCache::Load(IRoadNameSource& source, Entry& entry)
{
    if (entry.nameId != kNotLoaded) {
        return 1;
    }
    uint32_t id = 0;
    if (source.GetNameId(entry.key, id) != 1) {
        return 0;
    }
    bool ok = false;
    if (source.HasNameReaders()) {
        for (char* text : entry.texts) {
            text[0] = '\0';
        }
        IRoadNameReader* reader = source.GetNameReader(entry.key.layer, entry.key.level);
        if (id == kNoName) {
            ok = true;
        } else if (reader != nullptr) {
            ok = reader->ReadFieldText(id, entry.texts[0], kTextBytes, 1) != 0 &&
                 reader->ReadFieldText(id, entry.texts[2], kTextBytes, 0) != 0 &&
                 reader->ReadShortText(id, entry.texts[1], kTextBytes) != 0;
            // A reader is trusted to terminate, but a text that fills the field must not run on.
            for (char* text : entry.texts) {
                text[kTextBytes - 1] = '\0';
            }
        }
    }
    // A failed load is tried again at the next request.
    entry.nameId = ok ? id : kNotLoaded;
    return ok ? 1 : 0;
}

RoadNameCache::Entry* RoadNameCache::Loaded(IRoadNameSource& source, const CRoadSegment& segment)
{
    if (!segment.IsFilled()) {
        return nullptr;
    }
    Entry* e = Get(RoadNameKey::Of(segment));
    return e != nullptr && Load(source, *e) == 1 ? e : nullptr;
}

const char* RoadNameCache::GetName(IRoadNameSource& source, const CRoadSegment& segment, int kind)
{
    Entry* e = Loaded(source, segment);
    if (e == nullptr) {
        return nullptr;
    }
    return e->texts[kind == 0 ? 0 : kind == 1 ? 2 : 1];
}

int RoadNameCache::GetNameId(IRoadNameSource& source, const CRoadSegment& segment, uint32_t& nameId)
{
    Entry* e = Loaded(source, segment);
    if (e == nullptr) {
        return 0;
    }
    nameId = e->nameId;
    return 1;
}

uint32_t RoadNameCache::GetOrder(RoadNameKey (&keys)[kEntries]) const
{
    uint32_t n = 0;
    for (const Entry* e = m_head; e != nullptr && n < m_used; e = e->next) {
        keys[n++] = e->key;
    }
    return n;
}

namespace {

CHeapAllocator g_timeCodeAllocator;

}  // namespace

SegmentTimeCodeCache::SegmentTimeCodeCache() = default;
SegmentTimeCodeCache::~SegmentTimeCodeCache() = default;

uint32_t SegmentTimeCodeCache::GetCount() const
{
    return m_bytes != nullptr ? m_bytes->Count() : 0;
}

int SegmentTimeCodeCache::Get(uint32_t index, uint8_t& code) const
{
    if (m_bytes == nullptr || index >= m_bytes->Count()) {
        return 0;
    }
    code = *static_cast<const uint8_t*>(m_bytes->Item(index));
    return code != kUnknown ? 1 : 0;
}

bool SegmentTimeCodeCache::Recreate(uint32_t count)
{
    m_bytes.reset();
    if (count == 0) {
        return false;
    }
    std::unique_ptr<CItemBuffer> bytes(new (std::nothrow) CItemBuffer(false, g_timeCodeAllocator));
    if (bytes == nullptr || bytes->Open(1, count, kGrowthBytes, false) != 1 || bytes->Append(count) == nullptr) {
        return false;
    }
    std::memset(bytes->Data(), kUnknown, count);
    m_bytes = std::move(bytes);
    return true;
}

void SegmentTimeCodeCache::Set(uint32_t count, uint32_t index, uint8_t code)
{
    if ((m_bytes == nullptr || m_bytes->Count() != count) && !Recreate(count)) {
        return;
    }
    if (index < m_bytes->Count()) {
        *static_cast<uint8_t*>(m_bytes->Item(index)) = code;
    }
}

void SegmentTimeCodeCache::Assign(const SegmentTimeCodeCache& other)
{
    if (&other == this) {
        return;
    }
    const uint32_t count = other.GetCount();
    m_bytes.reset();
    if (count > 0 && Recreate(count)) {
        std::memcpy(m_bytes->Data(), other.m_bytes->Data(), count);
    }
}
