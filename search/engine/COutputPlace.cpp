#include "COutputPlace.h"

#include "CImageList.h"

#include <cmath>
#include <cstring>

namespace {

bool IsPointLike(uint8_t kind)
{
    return kind == 11 || kind == 16 || kind == 19;
}

MapPoint ToEngine(const MapPoint& p)
{
    return MapPoint{p.x, -p.y};
}

} // namespace

void COutputPlace::SetOwner(IOutputPlaceOwner* owner)
{
    m_owner = owner;
    m_recordLoaded = false;
}

bool COutputPlace::Refresh(int placeIndex)
{
    if (m_owner == nullptr)
        return false;
    if (m_reference.HasPosition())
        return m_owner->MoveToFeature(m_reference.position);
    if (m_reference.recordNumber == -1)
        return false;
    if (placeIndex < 0)
        placeIndex = 0;
    if (placeIndex > 0xFFFF)
        return false;
    const int table = m_owner->SelectedTable();
    if (!m_recordLoaded || m_recordNumber != m_reference.recordNumber || m_recordTable != table) {
        m_recordLoaded = false;
        ++m_recordReads;
        if (!m_owner->ReadRecord(m_reference.recordNumber))
            return false;
        m_recordLoaded = true;
        m_recordNumber = m_reference.recordNumber;
        m_recordTable = table;
    }
    return m_owner->MoveToRecordPosition(static_cast<uint16_t>(placeIndex));
}

int32_t COutputPlace::GetNameOffset()
{
    return Refresh(0) ? m_owner->NameOffset() : -1;
}

int32_t* COutputPlace::GetNameIndex(int32_t* out)
{
    if (out != nullptr)
        *out = Refresh(0) ? m_owner->NameIndex() : -1;
    return out;
}

const char* COutputPlace::GetShapeText()
{
    return Refresh(0) ? m_owner->ShapeText() : nullptr;
}

uint16_t COutputPlace::GetPositionCount()
{
    return Refresh(0) ? m_owner->PositionCount() : 0;
}

int COutputPlace::GetPositions(PlacePosition* out, int capacity, int* countOut)
{
    int written = 0;
    const int n = GetPositionCount();
    if (capacity < 0 || (out == nullptr && capacity > 0))
        capacity = 0;
    for (int i = 0; i < n && i < capacity; ++i) {
        uint32_t words[3] = {0, 0, 0};
        if (!m_owner->PositionAt(static_cast<uint16_t>(i), words))
            break;
        out[i].firstLow = static_cast<uint16_t>(words[0] & 0xFFFF);
        out[i].firstHigh = static_cast<uint16_t>(words[0] >> 16);
        out[i].second = words[1];
        out[i].third = words[2];
        written = i + 1;
    }
    if (countOut != nullptr)
        *countOut = written;
    return capacity < n ? kPlaceOutputTooSmall : kPlaceOk;
}

bool COutputPlace::MeasuringPoint(const MapPoint* reference, MapPoint* r)
{
    if (m_owner != nullptr && m_owner->NearSearchCentre(r))
        return true;
    if (reference == nullptr)
        return false;
    *r = ToEngine(*reference);
    return true;
}

float COutputPlace::PartDistance(const MapPoint& r, int placeIndex, MapPoint* nearestOut)
{
    if (!Refresh(placeIndex))
        return kPlaceNoDistanceKm;
    const uint8_t kind = m_owner->GeometryKind();
    MapPoint nearest{};   // map's sense
    if (IsPointLike(kind)) {
        if (!m_owner->Centre(&nearest))
            return kPlaceNoDistanceKm;
    } else if (kind == kPlaceKindArea && m_owner->ContainsPoint(ToEngine(r))) {
        if (nearestOut != nullptr)
            *nearestOut = ToEngine(r);
        return 0.0f;
    } else if (!m_owner->NearestPoint(ToEngine(r), &nearest)) {
        return kPlaceNoDistanceKm;
    }
    if (nearestOut != nullptr)
        *nearestOut = nearest;
    return PlaceDistanceKm(ToEngine(nearest), r);
}

float COutputPlace::GetDistance(const MapPoint* reference, int placeIndex, MapPoint* nearestOut)
{
    MapPoint r{};
    if (!MeasuringPoint(reference, &r))
        return kPlaceNoDistanceKm;
    if (m_reference.HasPosition() || placeIndex >= 0)
        return PartDistance(r, placeIndex, nearestOut);

    float best = kPlaceNoDistanceKm;
    MapPoint bestPoint{};
    bool found = false;
    const int n = GetPositionCount();
    for (int i = 0; i < n; ++i) {
        MapPoint p{};
        const float d = PartDistance(r, i, &p);
        if (d == kPlaceNoDistanceKm)
            continue;
        if (!found || d < best) {
            best = d;
            bestPoint = p;
            found = true;
        }
        if (d == 0.0f)
            break;
    }
    if (found && nearestOut != nullptr)
        *nearestOut = bestPoint;
    return best;
}

float COutputPlace::GetDistanceWithin(int placeIndex, float* best, const MapPoint* reference, MapPoint* nearestOut)
{
    if (best == nullptr)
        return kPlaceNoDistanceKm;
    if (placeIndex < 0)
        return *best;
    MapPoint r{};
    if (!MeasuringPoint(reference, &r))
        return *best;
    if (!Refresh(placeIndex))
        return *best;
    const uint8_t kind = m_owner->GeometryKind();
    PlaceBox box;
    if (*best != kPlaceNoDistanceKm && (kind == kPlaceKindArea || kind == kPlaceKindLine) && m_owner->Extent(&box)) {
        // The spans of the planar distance at r's latitude; a zero cosine (the pole) spans
        // every longitude, so nothing is skipped there.
        const double metres = static_cast<double>(*best) * 1000.0;
        const double latSpan = std::fabs(metres / (kPlaceKmPerDegree * 1000.0));
        const double cosine = PlaceCosine(r.y);
        const double lonSpan = cosine != 0.0 ? std::fabs(latSpan / cosine) : HUGE_VAL;
        const MapPoint c = ToEngine(r);   // the box is in the map's sense
        if (box.maxX < c.x - lonSpan || box.minX > c.x + lonSpan || box.maxY < c.y - latSpan ||
            box.minY > c.y + latSpan)
            return *best;
    }
    const float d = PartDistance(r, placeIndex, nearestOut);
    if (d < *best)
        *best = d;
    return *best;
}

int COutputPlace::GetLocation(MapPoint* out, int placeIndex)
{
    PlaceBox box;
    if (m_reference.HasPosition() || placeIndex >= 0) {
        if (!Refresh(placeIndex) || !m_owner->Extent(&box))
            return kPlaceNoFurtherEntry;
    } else {
        if (!Refresh(0) || !m_owner->Extent(&box))
            return kPlaceNoFurtherEntry;
        // The count a derived place answers decides the parts, as for the distance.
        const int n = GetPositionCount();
        for (int i = 1; i < n; ++i) {
            PlaceBox part;
            if (!Refresh(i) || !m_owner->Extent(&part))
                continue;
            box.minX = std::fmin(box.minX, part.minX);
            box.maxX = std::fmax(box.maxX, part.maxX);
            box.minY = std::fmin(box.minY, part.minY);
            box.maxY = std::fmax(box.maxY, part.maxY);
        }
    }
    if (out != nullptr) {
        out->x = (box.minX + box.maxX) * 0.5;
        out->y = (box.minY + box.maxY) * 0.5;
    }
    return kPlaceOk;
}

bool COutputPlace::HasMedia()
{
    const char* media = FindTextPart(kMediaKey);
    return media != nullptr && media[0] != '\0';
}

std::unique_ptr<CMediaEntryHandle> COutputPlace::CreateMediaItem()
{
    const char* media = FindTextPart(kMediaKey);
    if (media == nullptr || media[0] == '\0')
        return nullptr;
    return m_owner->FindMediaImage(media);
}

bvCDbStringComparator* COutputPlace::GetComparator() const
{
    return m_owner != nullptr ? m_owner->Comparator() : nullptr;
}

uint16_t COutputPlace::GetAttributeWord()
{
    return Refresh(0) ? m_owner->AttributeWord() : 0xFFFF;
}

uint8_t COutputPlace::GetAttributeByte()
{
    return Refresh(0) ? m_owner->AttributeByte() : 24;
}

uint16_t COutputPlace::GetTextPartCount()
{
    return Refresh(0) ? m_owner->TextPartCount() : 0;
}

const char* COutputPlace::GetTextPartKey(int index)
{
    if (index < 0 || index >= GetTextPartCount())
        return nullptr;
    return m_owner->TextPartKey(static_cast<uint16_t>(index));
}

const char* COutputPlace::GetTextPartValue(int index)
{
    if (index < 0 || index >= GetTextPartCount())
        return nullptr;
    return m_owner->TextPartValue(static_cast<uint16_t>(index));
}

const char* COutputPlace::FindTextPart(const char* key)
{
    if (key == nullptr)
        return nullptr;
    const int n = GetTextPartCount();
    for (int i = 0; i < n; ++i) {
        const char* k = m_owner->TextPartKey(static_cast<uint16_t>(i));
        if (k != nullptr && std::strcmp(k, key) == 0)
            return m_owner->TextPartValue(static_cast<uint16_t>(i));
    }
    return nullptr;
}
