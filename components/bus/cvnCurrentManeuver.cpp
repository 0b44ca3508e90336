#include "cvnCurrentManeuver.h"

#include <algorithm>
#include <utility>

namespace {

std::unique_ptr<char16_t[]> Duplicate(const char16_t* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t length = std::char_traits<char16_t>::length(text);
    auto copy = std::make_unique<char16_t[]>(length + 1);
    std::copy(text, text + length + 1, copy.get());
    return copy;
}

}  // namespace

void cvnManeuverDetail::Release()
{
    // Swapped out rather than cleared, so that the memory goes too.
    std::vector<cvnManeuverTextQuad>().swap(quads);
    std::vector<std::vector<cvnManeuverTextPair>>().swap(groups);
    std::vector<CRoadSegment>().swap(segments);
    values[0] = values[1] = 0;
    number = 0;
}

void cvnManeuverDetailList::Release()
{
    std::vector<cvnManeuverDetail>().swap(details);
    value = 0;
}

cvnManeuverTextList::cvnManeuverTextList(const cvnManeuverTextList& other) : m_entries(other.m_entries)
{
    texts[0] = other.texts[0];
}

cvnManeuverTextList& cvnManeuverTextList::operator=(const cvnManeuverTextList& other)
{
    if (&other != this) {
        cvnManeuverTextList copy(other);
        std::swap(texts, copy.texts);
        m_entries.swap(copy.m_entries);
    }
    return *this;
}

void cvnManeuverTextList::Release()
{
    texts[0] = std::u16string();
    texts[1] = std::u16string();
    std::vector<Entry>().swap(m_entries);
}

void cvnManeuverTextList::SetEntries(std::vector<Entry> entries)
{
    if (entries.size() > kMaxEntries)
        entries.resize(kMaxEntries);
    m_entries = std::move(entries);
}

cvnCurrentManeuver_t::cvnCurrentManeuver_t(const cvnCurrentManeuver_t& other) : cvnSerialObject(other)
{
    Assign(other);
}

cvnCurrentManeuver_t& cvnCurrentManeuver_t::operator=(const cvnCurrentManeuver_t& other)
{
    Assign(other);
    return *this;
}

void cvnCurrentManeuver_t::Assign(const cvnCurrentManeuver_t& other)
{
    // Releasing first would free what the copy reads from.
    if (&other == this)
        return;
    std::unique_ptr<char16_t[]> text = Duplicate(other.m_text.get());
    std::unique_ptr<cvnManeuverDetailList> details;
    if (other.m_detailList)
        details = std::make_unique<cvnManeuverDetailList>(*other.m_detailList);
    std::unique_ptr<cvnManeuverTextList> texts;
    if (other.m_textList)
        texts = std::make_unique<cvnManeuverTextList>(*other.m_textList);

    m_text = std::move(text);
    m_detailList = std::move(details);
    m_textList = std::move(texts);
    time = other.time;
    distance = other.distance;
    value3 = other.value3;
    remainingDistance = other.remainingDistance;
    index = other.index;
    type = other.type;
    subType = other.subType;
    flag = other.flag;
}

void cvnCurrentManeuver_t::Reset()
{
    m_text.reset();
    m_detailList.reset();
    m_textList.reset();
    time = 0;
    distance = 0;
    value3 = 0;
    remainingDistance = 0;
    index = 0;
    type = 0;
    subType = 0;
    flag = 0;
}

void cvnCurrentManeuver_t::SetText(const char16_t* text)
{
    m_text = Duplicate(text);
}
