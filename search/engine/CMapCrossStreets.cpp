#include "CMapCrossStreets.h"

#include "AddressStreetText.h"
#include "CAddressSearcher.h"
#include "CDbTable.h"
#include "CRoadNetwork.h"
#include "CRoutingLayers.h"
#include "CStreetRecordCache.h"
#include "DbStreetNames.h"
#include "IMapDbSession.h"
#include "ISegmentList.h"

#include <algorithm>
#include <cstring>

namespace {

void CopyBounded(char (&out)[101], const char* text)
{
    const size_t n = text != nullptr ? strnlen(text, sizeof out - 1) : 0;
    if (n > 0)
        std::memcpy(out, text, n);
    out[n] = '\0';
}

uint16_t MapIndexOf(const CrossStreetFeature& feature) { return static_cast<uint16_t>(feature.words[0] & 0xFFFF); }
uint16_t MapLayerOf(const CrossStreetFeature& feature)
{
    return static_cast<uint16_t>(static_cast<uint32_t>(feature.words[0]) >> 16);
}

// The routing level of the feature's map layer: its level layer's, else 0 with a speed
// category; false with neither.
bool RoutingLevelOf(const CrossStreetFeature& feature, uint32_t* level)
{
    const uint16_t levelLayer = CRoutingLayers::FindLevelLayer(MapIndexOf(feature), MapLayerOf(feature));
    if (levelLayer != CRoutingLayers::kNone) {
        *level = levelLayer;
        return true;
    }
    *level = 0;
    return CRoutingLayers::GetSpeedCategory(MapIndexOf(feature), MapLayerOf(feature)) != CRoutingLayers::kNone;
}

// The road feature: the routing layer is the map's, the level that of the feature's layer.
CFeatureId FeatureIdOf(const CrossStreetFeature& feature, uint32_t level)
{
    CFeatureId id;
    id.layerWord = static_cast<uint16_t>((MapIndexOf(feature) & 0x7Fu) | (level & 7u) << 7);
    id.recordNumber = static_cast<uint32_t>(feature.words[1]);
    id.elementIndex = static_cast<uint16_t>(feature.words[2]);
    return id;
}

}  // namespace

CMapCrossStreets::CMapCrossStreets(CAddressSearcher* searcher, IMapDbSession* session)
    : m_searcher(searcher), m_session(session), m_client(session)
{
}

CrossStreetFeature CMapCrossStreets::FeatureOfReference(uint16_t mapIndex, uint16_t mapLayer, int32_t record,
                                                        uint16_t element)
{
    CrossStreetFeature feature;
    feature.words[0] = static_cast<int32_t>(static_cast<uint32_t>(mapIndex) | static_cast<uint32_t>(mapLayer) << 16);
    feature.words[1] = record;
    feature.words[2] = element;
    return feature;
}

bool CMapCrossStreets::RecordsFrom(int32_t record, std::vector<int32_t>& records, uint32_t* error)
{
    CStreetRecordValues values;
    const uint32_t read = m_searcher->ReadStreetRecord(record, nullptr, &values);
    if (read != kEngDone) {
        *error = read;
        return false;
    }
    // The range's count comes from the map: bounded by the table's end and kMaxRecords.
    const int32_t end = m_searcher->EndRecord();
    const int32_t range = std::clamp<int32_t>(m_searcher->CountRecordRange(record, true), 1, kMaxRecords);
    for (int32_t r = record; r < record + range && r <= end && records.size() < static_cast<size_t>(kMaxRecords); ++r)
        records.push_back(r);
    if (records.empty())
        records.push_back(record);
    return true;
}

int32_t CMapCrossStreets::StreetRecordsOfIndex(int32_t streetIndex, std::vector<int32_t>& records)
{
    records.clear();
    if (m_searcher == nullptr || !m_searcher->IsOpen())
        return static_cast<int32_t>(kEngInvalidArgument);
    uint32_t error = kEngFailed;
    return RecordsFrom(streetIndex, records, &error) ? 0 : static_cast<int32_t>(error);
}

bool CMapCrossStreets::StreetRecordsOfKey(const uint32_t key[2], std::vector<std::vector<int32_t>>& groups)
{
    groups.clear();
    if (m_searcher == nullptr || !m_searcher->IsOpen() || key == nullptr)
        return false;
    // A road's two key words are street records of the table: each gives its full-name range.
    for (int k = 0; k < 2; ++k) {
        const auto record = static_cast<int32_t>(key[k]);
        if (record < 1 || (k == 1 && key[1] == key[0]))
            continue;
        std::vector<int32_t> records;
        uint32_t error = kEngFailed;
        if (RecordsFrom(record, records, &error))
            groups.push_back(std::move(records));
    }
    return true;
}

int32_t CMapCrossStreets::StreetFeatures(int32_t record, CrossStreetFeature* out, int capacity, int* count)
{
    *count = 0;
    if (m_searcher == nullptr || out == nullptr || capacity <= 0)
        return static_cast<int32_t>(kEngInvalidArgument);
    CDbRowItem items[CCrossStreetList::kMaxFeatures];
    const uint32_t room = static_cast<uint32_t>(std::min(capacity, CCrossStreetList::kMaxFeatures));
    uint32_t got = 0;
    const uint32_t rc = m_searcher->GetFeatureRefs(record, items, room, &got);
    got = std::min(got, room);
    for (uint32_t i = 0; i < got; ++i)
        out[i] = FeatureOfReference(items[i].mapIndex, m_searcher->FeatureLayerOf(items[i].valueColumn),
                                    items[i].value, items[i].value2);
    *count = static_cast<int>(got);
    return rc == kEngDone ? 0 : static_cast<int32_t>(rc);
}

bool CMapCrossStreets::StreetTexts(int32_t record, char (&name)[101], char (&areas)[4][101])
{
    name[0] = '\0';
    for (auto& area : areas)
        area[0] = '\0';
    if (m_searcher == nullptr)
        return false;
    char stored[kDbNameBuffer] = {};
    CStreetRecordValues values;
    if (m_searcher->ReadStreetRecord(record, stored, &values) != kEngDone)
        return false;
    stored[kDbNameBuffer - 1] = '\0';
    CopyBounded(name, stored);
    // City, state, settlement, zip: the settlement is the one a metro-area name can take.
    char texts[4][kDbNameBuffer] = {};
    const int32_t zipRecord = values.zipRef >= 1 ? values.zipRef : m_searcher->GetRecordZipRef(record);
    if (zipRecord >= 1 &&
        m_searcher->GetAddressParts(zipRecord, texts[1], texts[0], texts[2], texts[3], nullptr, nullptr) == kEngDone) {
        for (int i = 0; i < 4; ++i) {
            texts[i][kDbNameBuffer - 1] = '\0';
            CopyBounded(areas[i], texts[i]);
        }
    }
    return true;
}

bool CMapCrossStreets::IsMetroAreaName(const char* text)
{
    return m_searcher != nullptr && text != nullptr && text[0] != '\0' && ::IsMetroAreaName(text, *m_searcher->Comparator());
}

int32_t CMapCrossStreets::FeatureNameIndex(const CrossStreetFeature& feature)
{
    std::vector<CRoadSegment> segments;
    FeatureSegments(feature, segments);
    return segments.empty() ? -1 : SegmentNameIndex(segments.front());
}

bool CMapCrossStreets::HasRoutingLayer(const CrossStreetFeature& feature)
{
    uint32_t level = 0;
    return RoutingLevelOf(feature, &level);
}

void CMapCrossStreets::FeatureSegments(const CrossStreetFeature& feature, std::vector<CRoadSegment>& out)
{
    CRoadNetwork* network = m_session != nullptr ? m_session->GetRoadNetwork() : nullptr;
    if (network == nullptr)
        return;
    uint32_t level = 0;
    if (!RoutingLevelOf(feature, &level))
        return;
    const CFeatureId id = FeatureIdOf(feature, level);
    uint32_t points = 0;
    for (uint32_t edge = 0; edge < kMaxEdges; ++edge) {
        CRoadSegment segment;
        if (!network->Geometry().FindAtEdge(id, edge, level, segment, points))
            break;
        out.push_back(segment);
        if (edge + 2 >= points)
            break;
    }
}

bool CMapCrossStreets::ReadSegment(const CRoadSegment& segment)
{
    CSegmentAttributes attributes;
    return m_client.IsBound() && m_client.GetSegmentAttributes(segment, &attributes) == kEngDone;
}

void CMapCrossStreets::ConnectedAtEnd(const CRoadSegment& segment, std::vector<CRoadSegment>& out)
{
    ISegmentList* list = nullptr;
    if (!m_client.IsBound() || CreateSegmentList(&list) == nullptr || list == nullptr)
        return;
    uint16_t started = 0;
    if (m_client.EnumConnectedSegments(segment, 0, &list, started) == kEngDone) {
        for (uint32_t i = 0; i < list->GetCount() && i < kMaxEdges; ++i)
            out.push_back(*list->GetAtConst(i));
    }
    ISegmentList::Delete(&list);
}

int32_t CMapCrossStreets::SegmentNameIndex(const CRoadSegment& segment)
{
    const uint16_t levelLayer = CRoutingLayers::GetLevelLayer(segment.LayerId(), segment.Level());
    int32_t offset = -1;
    if (m_session == nullptr || levelLayer == CRoutingLayers::kNone ||
        !m_session->GetSegmentNameOffset(segment, levelLayer, offset) || offset < 0)
        return -1;
    return offset;
}

void CMapCrossStreets::SegmentNames(const CRoadSegment& segment, std::vector<std::string>& out)
{
    CRoadNameList names;
    if (!m_client.IsBound() || m_client.GetSegmentTurnInfo(segment, names, CMapDbClient::kAllNames, 1) != kEngDone)
        return;
    for (uint16_t i = 0; i < names.count && i < CRoadNameList::kCapacity; ++i)
        out.emplace_back(names.names[i], strnlen(names.names[i], sizeof names.names[i] - 1));
}

bool CMapCrossStreets::ToDegrees(int32_t x, int32_t y, MapPoint* out)
{
    GeoPoint geo{0.0, 0.0};
    if (!m_client.IsBound() || m_client.MapPointToGeo(GeoMapPoint{x, y}, geo) != kEngDone)
        return false;
    // The routing configuration gives the second coordinate negated.
    *out = MapPoint{geo.x, -geo.y};
    return true;
}

int CMapCrossStreets::Compare(const char* a, const char* b)
{
    return m_searcher != nullptr ? m_searcher->Comparator()->Compare(a, b, 0) : std::strcmp(a, b);
}

int CMapCrossStreets::CompareN(const char* a, const char* b, size_t n)
{
    return m_searcher != nullptr ? m_searcher->Comparator()->CompareN(a, b, n, 0) : std::strncmp(a, b, n);
}

const std::vector<CrossStreetPrefixWord>& CMapCrossStreets::PrefixWords(size_t* splitIndex)
{
    // The street layer's prefix list, read afresh (the configuration may parse it again): its
    // main words, then the alternatives, each with the main word it stands for; the
    // alternatives start at the split index.
    const CNamePartSet* parts = m_searcher != nullptr ? m_searcher->NameParts() : nullptr;
    m_prefixes.clear();
    size_t split = 0;
    if (parts != nullptr) {
        const CNameWordList& list = parts->List(CNamePartSet::kPrefixes);
        for (uint16_t w = 0; w < list.Count(); ++w) {
            const char* word = list.Word(w);
            m_prefixes.push_back(CrossStreetPrefixWord{word != nullptr ? word : "", list.MainIndex(w)});
        }
        split = std::min<size_t>(list.MainCount(), m_prefixes.size());
    }
    if (splitIndex != nullptr)
        *splitIndex = split;
    return m_prefixes;
}
