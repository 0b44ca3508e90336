#include "CCrossStreetSearch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <tuple>

namespace {

constexpr size_t kBytes = CCrossStreetList::kTextBytes;

void CopyText(char (&out)[kBytes], const char* text, size_t length)
{
    const size_t n = std::min(length, kBytes - 1);
    if (n > 0)
        std::memcpy(out, text, n);
    out[n] = '\0';
}

void CopyText(char (&out)[kBytes], const char* text)
{
    CopyText(out, text != nullptr ? text : "", text != nullptr ? strnlen(text, kBytes - 1) : 0);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void Trim(char (&text)[kBytes])
{
    size_t length = strnlen(text, kBytes - 1);
    size_t first = 0;
    while (first < length && IsBlank(text[first]))
        ++first;
    while (length > first && IsBlank(text[length - 1]))
        --length;
    std::memmove(text, text + first, length - first);
    text[length - first] = '\0';
}

bool IsMarker(char c) { return c == 0x10 || c == 0x11 || c == 0x09 || c == 0x03; }

}  // namespace

std::unique_ptr<CCrossStreetList> CCrossStreetList::Create(ICrossStreetMap* map)
{
    return std::unique_ptr<CCrossStreetList>(new (std::nothrow) CCrossStreetList(map));
}

CCrossStreetList::~CCrossStreetList() = default;

void CCrossStreetList::SplitName(const char* text, CrossStreetNameParts* parts)
{
    *parts = CrossStreetNameParts{};
    if (text == nullptr)
        return;
    const size_t length = strnlen(text, kBytes - 1);
    size_t lead = 0;
    while (lead < length && !IsMarker(text[lead]))
        ++lead;
    std::string p3;
    for (size_t i = lead; i < length;) {
        const char marker = text[i++];
        size_t end = i;
        while (end < length && !IsMarker(text[end]))
            ++end;
        const int index = marker == 0x10 ? 0 : marker == 0x11 ? 1 : marker == 0x09 ? 2 : 3;
        if (index == 3)
            p3.assign(text + i, end - i);
        else
            CopyText(parts->part[index], text + i, end - i);
        i = end;
    }
    p3.append(text, lead);
    CopyText(parts->part[3], p3.c_str(), p3.size());
}

void CCrossStreetList::FullName(const CrossStreetNameParts& parts, char (&out)[kTextBytes])
{
    char joined[4 * kBytes + 4];
    std::snprintf(joined, sizeof joined, "%s %s %s %s", parts.part[0], parts.part[3], parts.part[2], parts.part[1]);
    // Trimmed before the cut, so that a leading blank of an empty P0 does not take room.
    const char* first = joined;
    while (IsBlank(*first))
        ++first;
    CopyText(out, first, std::strlen(first));
    Trim(out);
}

void CCrossStreetList::DisplayName(const CrossStreetNameParts& parts, char (&out)[kTextBytes])
{
    std::string joined;
    for (int index : {0, 3, 2, 1}) {
        if (parts.part[index][0] == '\0')
            continue;
        if (!joined.empty())
            joined += ' ';
        joined += parts.part[index];
    }
    CopyText(out, joined.c_str(), joined.size());
}

void CCrossStreetList::Empty()
{
    m_collected.clear();
    m_results.clear();
    m_byBase.clear();
    m_byFull.clear();
    m_prefixesInUse.clear();
    m_prefixEntries.clear();
    m_filtered.clear();
    m_isFiltered = false;
    m_current = 0xFFFF;
}

int32_t CCrossStreetList::CollectStreet(int32_t record)
{
    CrossStreetFeature features[kMaxFeatures];
    int count = 0;
    const int32_t got = m_map->StreetFeatures(record, features, kMaxFeatures, &count);
    if (got != 0)
        return got;
    count = std::clamp(count, 0, kMaxFeatures);

    char stored[kBytes] = {};
    char areas[4][kBytes] = {};
    if (!m_map->StreetTexts(record, stored, areas))
        return kNone;
    stored[kBytes - 1] = '\0';
    for (auto& area : areas)
        area[kBytes - 1] = '\0';
    if (m_map->IsMetroAreaName(areas[2]))
        areas[2][0] = '\0';
    CrossStreetNameParts parts;
    SplitName(stored, &parts);
    char display[kBytes];
    DisplayName(parts, display);

    if (count == 0)
        return kNone;
    const int32_t streetIndex = m_map->FeatureNameIndex(features[0]);
    if (!m_map->HasRoutingLayer(features[0]))
        return kNone;

    int32_t last = kNone;
    std::vector<CRoadSegment> segments;
    std::vector<CRoadSegment> connected;
    std::vector<std::string> names;
    for (int f = 0; f < count; ++f) {
        segments.clear();
        m_map->FeatureSegments(features[f], segments);
        if (segments.empty())
            continue;
        std::vector<CRoadSegment> walk;
        walk.reserve(segments.size() + 1);
        walk.push_back(segments.front().Reversed());
        walk.insert(walk.end(), segments.begin(), segments.end());
        for (const CRoadSegment& own : walk) {
            if (!m_map->ReadSegment(own))
                continue;
            int32_t junction[2];
            CRoadSegment::GetEndPoint(junction, own);
            connected.clear();
            m_map->ConnectedAtEnd(own, connected);
            for (const CRoadSegment& other : connected) {
                if (!m_map->ReadSegment(other))
                    continue;
                const int32_t index = m_map->SegmentNameIndex(other);
                if (index == -1 || index == streetIndex || (other.featureId == own.featureId))
                    continue;
                const auto less = [](const Record& r, const std::tuple<int32_t, int32_t, int32_t>& key) {
                    return std::make_tuple(r.nameIndex, r.x, r.y) < key;
                };
                const auto key = std::make_tuple(index, junction[0], junction[1]);
                auto place = std::lower_bound(m_collected.begin(), m_collected.end(), key, less);
                if (place != m_collected.end() && std::make_tuple(place->nameIndex, place->x, place->y) == key)
                    continue;
                names.clear();
                m_map->SegmentNames(other, names);
                std::vector<Record> added;
                for (size_t n = 0; n < names.size() && n < 10; ++n) {
                    Record r;
                    CopyText(r.name, names[n].c_str(), names[n].size());
                    Trim(r.name);
                    if (r.name[0] == '\0')
                        continue;
                    CrossStreetNameParts crossing;
                    SplitName(r.name, &crossing);
                    char crossingDisplay[kBytes];
                    DisplayName(crossing, crossingDisplay);
                    if (m_map->Compare(crossingDisplay, display) == 0)
                        continue;  // the street itself, continued under another name record
                    r.nameIndex = index;
                    r.x = junction[0];
                    r.y = junction[1];
                    static constexpr int kAreaOrder[4] = {1, 2, 0, 3};
                    for (int a = 0; a < 4; ++a)
                        std::memcpy(r.areas[a], areas[kAreaOrder[a]], kBytes);
                    added.push_back(r);
                }
                m_collected.insert(place, added.begin(), added.end());
            }
        }
    }
    last = m_collected.empty() ? last : 0;
    return last;
}

void CCrossStreetList::BuildResults()
{
    // Bubble sort by name: a stable order, and the counts are those of one street.
    for (size_t i = 0; i + 1 < m_collected.size(); ++i) {
        for (size_t j = 0; j + 1 < m_collected.size() - i; ++j) {
            if (m_map->Compare(m_collected[j].name, m_collected[j + 1].name) > 0)
                std::swap(m_collected[j], m_collected[j + 1]);
        }
    }
    const Record* taken = nullptr;
    MapPoint takenAt{0.0, 0.0};
    for (const Record& r : m_collected) {
        MapPoint at{0.0, 0.0};
        m_map->ToDegrees(r.x, r.y, &at);
        if (taken != nullptr && m_map->Compare(r.name, taken->name) == 0 && at.x == takenAt.x && at.y == takenAt.y)
            continue;
        taken = &r;
        takenAt = at;
        std::unique_ptr<Result> result(new (std::nothrow) Result);
        if (result == nullptr)
            break;
        CrossStreetNameParts parts;
        SplitName(r.name, &parts);
        FullName(parts, result->texts[0]);
        CopyText(result->texts[1], parts.part[3]);
        for (int a = 0; a < 4; ++a)
            CopyText(result->texts[2 + a], r.areas[a]);
        result->x = r.x;
        result->y = r.y;
        // The prefix index of P0 in the first prefix word list.
        size_t split = 0;
        const std::vector<CrossStreetPrefixWord>& words = m_map->PrefixWords(&split);
        const size_t n = std::strlen(parts.part[0]);
        for (size_t w = 0; n > 0 && w < words.size() && w < 0xFFFF; ++w) {
            if (m_map->CompareN(words[w].word.c_str(), parts.part[0], n) == 0) {
                result->prefixIndex = static_cast<uint16_t>(w);
                break;
            }
        }
        m_results.push_back(std::move(result));
    }
    m_collected.clear();
}

int32_t CCrossStreetList::Finish()
{
    for (const auto& result : m_results)
        m_byBase.push_back(result.get());
    std::stable_sort(m_byBase.begin(), m_byBase.end(), [](const Result* a, const Result* b) {
        const int base = std::strcmp(a->texts[1], b->texts[1]);
        return base != 0 ? base < 0 : std::strcmp(a->texts[0], b->texts[0]) < 0;
    });
    for (size_t i = 0; i < m_byBase.size(); ++i)
        m_byFull.push_back(static_cast<uint16_t>(i));
    std::stable_sort(m_byFull.begin(), m_byFull.end(), [this](uint16_t a, uint16_t b) {
        return m_map->Compare(m_byBase[a]->texts[0], m_byBase[b]->texts[0]) < 0;
    });
    for (const Result* result : m_byBase) {
        if (result->prefixIndex != 0xFFFF &&
            std::find(m_prefixesInUse.begin(), m_prefixesInUse.end(), result->prefixIndex) == m_prefixesInUse.end())
            m_prefixesInUse.push_back(result->prefixIndex);
    }
    if (!m_prefixesInUse.empty()) {
        size_t split = 0;
        const std::vector<CrossStreetPrefixWord>& words = m_map->PrefixWords(&split);
        for (size_t w = split; w < words.size(); ++w) {
            if (std::find(m_prefixesInUse.begin(), m_prefixesInUse.end(), words[w].value) != m_prefixesInUse.end())
                m_prefixEntries.push_back(words[w]);
        }
    }
    return m_results.empty() ? kNone : 0;
}

int32_t CCrossStreetList::SearchByStreetIndex(int32_t streetIndex)
{
    Empty();
    if (m_map == nullptr)
        return kNone;
    std::vector<int32_t> records;
    const int32_t started = m_map->StreetRecordsOfIndex(streetIndex, records);
    if (started != 0)
        return started;
    for (int32_t record : records) {
        if (CollectStreet(record) != 0)
            break;
    }
    BuildResults();
    return Finish();
}

int32_t CCrossStreetList::SearchByStreetKey(const uint32_t key[2])
{
    Empty();
    if (m_map == nullptr || key == nullptr)
        return kNone;
    std::vector<std::vector<int32_t>> groups;
    if (m_map->StreetRecordsOfKey(key, groups)) {
        for (size_t g = 0; g < groups.size() && g < 49; ++g) {
            for (int32_t record : groups[g])
                CollectStreet(record);
        }
    }
    BuildResults();
    return Finish();
}

void CCrossStreetList::Filter()
{
    m_filtered.clear();
    const auto taken = [this](const Result* r) { return std::find(m_filtered.begin(), m_filtered.end(), r) != m_filtered.end(); };
    const size_t lengthA = std::strlen(m_textA);
    for (size_t i = m_startA; i < m_byBase.size(); ++i) {
        const int c = m_map->CompareN(m_textA, m_byBase[i]->texts[1], lengthA);
        if (c == 0)
            m_filtered.push_back(m_byBase[i]);
        else if (c < 0)
            break;
    }
    const size_t lengthB = std::strlen(m_textB);
    for (size_t i = m_startB; m_startB != 0xFFFF && i < m_byFull.size(); ++i) {
        const Result* r = m_byBase[m_byFull[i]];
        const int c = m_map->CompareN(m_textB, r->texts[0], lengthB);
        if (c == 0 && !taken(r))
            m_filtered.push_back(r);
        else if (c < 0)
            break;
    }
    const size_t lengthC = std::strlen(m_textC);
    for (size_t i = 0; lengthC > 0 && i < m_byFull.size(); ++i) {
        const Result* r = m_byBase[m_byFull[i]];
        const int c = m_map->CompareN(m_textC, r->texts[0], lengthC);
        if (c == 0 && !taken(r) && std::strncmp(r->texts[0], r->texts[1], std::strlen(r->texts[1])) != 0)
            m_filtered.push_back(r);
        else if (c < 0)
            break;
    }
    for (size_t i = 0; i + 1 < m_filtered.size(); ++i) {
        for (size_t j = 0; j + 1 < m_filtered.size() - i; ++j) {
            if (m_map->Compare(m_filtered[j]->texts[0], m_filtered[j + 1]->texts[0]) > 0)
                std::swap(m_filtered[j], m_filtered[j + 1]);
        }
    }
    m_isFiltered = true;
    m_current = m_filtered.empty() ? 0xFFFF : 0;
}

int32_t CCrossStreetList::Step(int how, const char** out)
{
    if (!m_isFiltered)
        Filter();
    if (m_current == 0xFFFF)
        return kAtEnd;
    const size_t count = m_filtered.size();
    switch (how) {
    case kStepCurrent:
        if (m_current >= count)
            return kBadDirection;
        break;
    case kStepNext:
        ++m_current;
        if (m_current >= count) {
            m_current = static_cast<uint16_t>(count);
            return kAtEnd;
        }
        break;
    case kStepPrevious:
        if (m_current == 0)
            return kAtEnd;
        m_current = static_cast<uint16_t>(std::min<size_t>(m_current, count) - 1);
        break;
    case kStepFirst:
        m_current = 0;
        break;
    case kStepLast:
        m_current = static_cast<uint16_t>(count - 1);
        break;
    default:
        return kBadDirection;
    }
    if (out != nullptr)
        *out = m_filtered[m_current]->texts[0];
    return 0;
}

bool CCrossStreetList::CurrentJunction(int32_t* x, int32_t* y) const
{
    if (m_current == 0xFFFF || m_current >= m_filtered.size())
        return false;
    *x = m_filtered[m_current]->x;
    *y = m_filtered[m_current]->y;
    return true;
}
