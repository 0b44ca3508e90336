#include "cvnRCManeuverRecord.h"

#include <cstring>
#include <new>

namespace {

// Null for a null or empty text; out-of-memory leaves failed set.
std::unique_ptr<char16_t[]> CopyText(const char16_t* text, bool& failed)
{
    failed = false;
    if (text == nullptr || text[0] == u'\0')
        return nullptr;
    size_t n = 0;
    while (text[n] != u'\0')
        ++n;
    std::unique_ptr<char16_t[]> copy(new (std::nothrow) char16_t[n + 1]);
    if (!copy) {
        failed = true;
        return nullptr;
    }
    std::memcpy(copy.get(), text, (n + 1) * sizeof(char16_t));
    return copy;
}

std::unique_ptr<cvnRCManeuverItems> CopyItems(const cvnRCManeuverItems* items)
{
    if (items == nullptr)
        return nullptr;
    std::unique_ptr<cvnRCManeuverItems> copy(new (std::nothrow) cvnRCManeuverItems);
    if (!copy)
        return nullptr;
    copy->value = items->value;
    try {
        copy->entries.reserve(items->entries.size());
        for (const auto& entry : items->entries) {
            std::unique_ptr<cvnRCManeuverEntry> e(entry ? entry->Clone() : nullptr);
            if (entry && !e)
                return nullptr;
            copy->entries.push_back(std::move(e));
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return copy;
}

}  // namespace

int cvnRCManeuverRecord::Clear()
{
    marker = kClearedMarker;
    type = 0;
    subtype = 0;
    distance = 0;
    duration = 0;
    segmentIndex = 0;
    code = 0;
    flag = 0;
    value = 0;
    flagA = 0;
    m_text.reset();
    m_secondText.reset();
    valueA = 0;
    valueB = 0;
    m_items.reset();
    m_extra.reset();
    return 0;
}

int cvnRCManeuverRecord::SetText(const char16_t* text)
{
    bool failed = false;
    m_text.reset();
    m_text = CopyText(text, failed);
    return failed ? -1 : 0;
}

int cvnRCManeuverRecord::SetSecondText(const char16_t* text, uint8_t tag)
{
    bool failed = false;
    m_secondText.reset();
    m_secondText = CopyText(text, failed);
    m_secondTextTag = tag;
    return failed ? -1 : 0;
}

void cvnRCManeuverRecord::SetItems(cvnRCManeuverItems* items) { m_items.reset(items); }

void cvnRCManeuverRecord::SetExtra(cvnRCManeuverEntry* extra) { m_extra.reset(extra); }

void cvnRCManeuverRecord::Assign(const cvnRCManeuverRecord& other)
{
    if (&other == this)
        return;
    type = other.type;
    subtype = other.subtype;
    distance = other.distance;
    duration = other.duration;
    segmentIndex = other.segmentIndex;
    marker = other.marker;
    code = other.code;
    flag = other.flag;
    value = other.value;
    flagA = other.flagA;
    flagB = other.flagB;
    valueA = other.valueA;
    valueB = other.valueB;
    SetText(other.m_text.get());
    SetSecondText(other.m_secondText.get(), other.m_secondTextTag);
    m_items = CopyItems(other.m_items.get());
    m_extra.reset(other.m_extra ? other.m_extra->Clone() : nullptr);
}

uint32_t cvnRCManeuverTable::GetCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return static_cast<uint32_t>(m_records.size());
}

int cvnRCManeuverTable::GetManeuver(cvnRCManeuverRecord& out, uint32_t index) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (index >= m_records.size() || !m_records[index])
        return -1;
    out.Assign(*m_records[index]);
    return 0;
}

void cvnRCManeuverTable::Append(std::unique_ptr<cvnRCManeuverRecord> record)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_records.push_back(std::move(record));
}
