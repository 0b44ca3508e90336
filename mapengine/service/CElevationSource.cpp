#include "CElevationSource.h"

#include "CElevationData.h"
#include "CScale.h"

#include <new>
#include <vector>

namespace {

constexpr uint16_t kDefaultScaleRow = 0xFFFF;
constexpr int32_t kAutomaticLevel = -1;

uint8_t Zoom(double scale)
{
    return ScaleTableLevelOfScale(scale, kDefaultScaleRow);
}

}  // namespace

uint16_t CElevationSource::GetLevelCount()
{
    if (m_data == nullptr || !m_data->IsLoaded()) {
        return 0;
    }
    return m_data->GetLevelCount();
}

int CElevationSource::GetLevelInfo(int32_t level, CElevationLevelInfo* info)
{
    if (info == nullptr || level < 0 || level >= GetLevelCount()) {
        return 0;
    }
    CElevationLevelDesc desc;
    if (m_data->GetLevelInfo(level, &desc) == 0) {
        return 0;
    }
    auto* entries = new (std::nothrow) CElevationLevelInfo::Entry[desc.entries.size() + 1];
    if (entries == nullptr) {
        return 0;
    }
    for (size_t i = 0; i < desc.entries.size(); ++i) {
        const CElevationLevelEntry& e = desc.entries[i];
        entries[i].zoom = Zoom(e.scale);
        entries[i].values[0] = e.stepMetres;
        entries[i].values[1] = e.stepFeet;
        entries[i].values[2] = e.mark;
    }
    info->minZoom = Zoom(desc.minScale);
    info->maxZoom = Zoom(desc.maxScale);
    info->entryCount = static_cast<uint16_t>(desc.entries.size());
    info->entries = entries;
    info->firstValue = static_cast<int16_t>(desc.labelMode);
    info->step = desc.step;
    info->contourMetres = desc.contourMetres;
    info->contourFlag = desc.contourFlag == 1 ? 1 : 0;
    return 1;
}

uint32_t CElevationSource::GetElevations(const double* points, int32_t count, int16_t* elevations)
{
    if (GetLevelCount() == 0 || points == nullptr || elevations == nullptr || count <= 0) {
        return kNoElevationData;
    }
    std::vector<ElevationGeoPoint> geo;
    try {
        geo.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return kNoElevationData;
    }
    // The callers' form carries the latitude negated.
    for (int32_t i = 0; i < count; ++i) {
        geo[i] = {points[2 * i], -points[2 * i + 1]};
    }
    // A point without a height would read as a real one: only a full answer counts.
    return m_data->ElevationsAtPoints(geo.data(), count, elevations, kAutomaticLevel) == CElevationProfile::kAllFound
               ? kElevationsFilled
               : kNoElevationData;
}

double CElevationSource::GetElevationValue(const double* point)
{
    if (GetLevelCount() == 0 || point == nullptr) {
        return 0.0;
    }
    const double height = m_data->HeightAtPoint({point[0], -point[1]}, kAutomaticLevel);
    return height == CElevationData::kNoHeight ? 0.0 : height;
}

IElevationProfile* CElevationSource::CreateProfile()
{
    return new (std::nothrow) CProfileHandle(m_data);
}

IElevationSource* CreateElevationSource(CElevationData* data)
{
    return new (std::nothrow) CElevationSource(data);
}

// ---- Profiles ----------------------------------------------------------------------------

CProfileHandle::CProfileHandle(CElevationData* data) : m_builder(new (std::nothrow) CElevationProfileBuilder(data)) {}

int CProfileHandle::SetPath(const double* points, int32_t count)
{
    if (m_builder == nullptr || points == nullptr || count < 2) {
        return 0;
    }
    std::vector<ElevationGeoPoint> path;
    try {
        path.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (int32_t i = 0; i < count; ++i) {
        path[i] = {points[2 * i], points[2 * i + 1]};
    }
    return m_builder->SetPath(path.data(), count);
}

double CProfileHandle::GetLength()
{
    return m_builder != nullptr ? m_builder->GetTotalKm() : 0.0;
}

int CProfileHandle::Compute(double from, double to)
{
    return m_builder != nullptr ? m_builder->Compute(from, to) : 0;
}

void CProfileHandle::Clear()
{
    if (m_builder != nullptr) {
        m_builder->Reset();
    }
}

double CProfileHandle::GetPartLength()
{
    return m_builder != nullptr ? m_builder->GetPartKm() : 0.0;
}

double CProfileHandle::GetMinElevation()
{
    return m_builder != nullptr ? m_builder->GetMinHeight() : 32767.0;
}

double CProfileHandle::GetMaxElevation()
{
    return m_builder != nullptr ? m_builder->GetMaxHeight() : -32767.0;
}

double CProfileHandle::GetSampleElevation(int32_t index)
{
    return m_builder != nullptr ? m_builder->HeightAt(index) : CElevationProfileBuilder::kNoHeight;
}

void CProfileHandle::GetSamplePoint(double* out, int32_t index)
{
    if (out == nullptr) {
        return;
    }
    ElevationGeoPoint p{CElevationProfileBuilder::kNoPosition[0], CElevationProfileBuilder::kNoPosition[1]};
    if (m_builder != nullptr) {
        p = m_builder->PointAt(index);
    }
    out[0] = p.lon;
    out[1] = p.lat;
}

void CProfileHandle::SetSampleCount(int32_t count)
{
    if (m_builder != nullptr) {
        m_builder->SetSampleCount(count);
    }
}

int32_t CProfileHandle::GetSampleCount()
{
    return m_builder != nullptr ? m_builder->GetSampleCount() : 0;
}

int CProfileHandle::GetProfileLevel(CElevationProfileLevel* out)
{
    ElevationProfileLevel level;
    const int result = m_builder != nullptr ? m_builder->GetSelectedLevel(&level) : 1;
    if (out != nullptr) {
        *out = {level.level, level.tiles, level.decodeMs};
    }
    return result;
}

void CProfileHandle::SetTimeBudget(double seconds)
{
    if (m_builder != nullptr) {
        m_builder->SetTimeBudget(seconds);
    }
}

void CProfileHandle::SetLevelLimit(int32_t tiles)
{
    if (m_builder != nullptr) {
        m_builder->SetLevelLimit(tiles);
    }
}
