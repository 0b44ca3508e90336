#include "CElevationAccess.h"

#include "CLayerState.h"
#include "CMapSession.h"
#include "CScale.h"
#include "IntRect.h"

#include <vector>

CElevationAccess::CElevationAccess(CMapSession* session, CElevationData* owned)
    : m_session(session), m_data(owned), m_owns(1)
{
    // Without a projection the data answers no grid for a screen box.
    if (owned != nullptr && session != nullptr) {
        owned->SetProjection(&session->Projection());
    }
}

CElevationAccess::~CElevationAccess()
{
    if (m_owns != 0) {
        CElevationData::Close(m_data);
    }
}

CElevationData* CElevationAccess::Data() const
{
    if (m_owns != 0) {
        return m_data;
    }
    return m_session != nullptr ? m_session->GetElevation() : nullptr;
}

CElevationCacheParams CElevationAccess::ToInternal(const ElevationCacheSettings& s)
{
    CElevationCacheParams p;
    p.gridSlots = s.gridSlots;
    p.decodedSlots = s.decodedSlots;
    p.indexSlots = s.indexSlots;
    p.memoryKB = s.memoryKB;
    p.windowWidth = s.windowWidth;
    p.windowHeight = s.windowHeight;
    p.meshColumns = s.meshColumns;
    p.meshRows = s.meshRows;
    p.shaded = s.shaded;
    p.shadeExtra = s.shadeExtra;
    p.meshCentres = s.meshCentres;
    p.estimate = s.estimate;
    return p;
}

ElevationCacheSettings CElevationAccess::FromInternal(const CElevationCacheParams& p)
{
    ElevationCacheSettings s;
    s.gridSlots = p.gridSlots;
    s.decodedSlots = p.decodedSlots;
    s.indexSlots = p.indexSlots;
    s.memoryKB = p.memoryKB;
    s.windowWidth = p.windowWidth;
    s.windowHeight = p.windowHeight;
    s.meshColumns = p.meshColumns;
    s.meshRows = p.meshRows;
    s.shaded = p.shaded == 1 ? 1 : 0;
    s.shadeExtra = p.shadeExtra == 1 ? 1 : 0;
    s.meshCentres = p.meshCentres == 1 ? 1 : 0;
    s.estimate = p.estimate;
    return s;
}

int CElevationAccess::GetCacheParams(ElevationCacheSettings* out) const
{
    if (out == nullptr) {
        return 0;
    }
    *out = {};
    CElevationData* data = Data();
    if (data == nullptr) {
        return 0;
    }
    CElevationCacheParams p;
    data->GetCacheParams(&p);
    *out = FromInternal(p);
    return 1;
}

int CElevationAccess::ApplyCacheParams(const ElevationCacheSettings& settings, void* memory, uint32_t size)
{
    CElevationData* data = Data();
    return data != nullptr ? data->ApplyCacheParams(ToInternal(settings), memory, size) : 0;
}

int32_t CElevationAccess::ProposeCacheParams(const int32_t box[4], int type, int mode, ElevationCacheSettings* out,
                                             int32_t step) const
{
    if (out == nullptr) {
        return 0;
    }
    *out = {};
    CElevationData* data = Data();
    if (data == nullptr) {
        return 0;
    }
    CElevationCacheParams p;
    const int32_t result = data->ProposeCacheParams(box, type, mode, &p, step);
    *out = FromInternal(p);
    return result;
}

int CElevationAccess::HeightAt(int32_t x, int32_t y, double* height)
{
    CElevationData* data = Data();
    const CElevationLevels* levels = data != nullptr ? data->Levels() : nullptr;
    if (height == nullptr || levels == nullptr || levels->currentProjection == nullptr) {
        return 0;
    }
    CellPoint cell;
    if (!levels->currentProjection->ScreenToCell(x, y, &cell)) {
        return 0;
    }
    return data->HeightAtCell(cell, height);
}

int CElevationAccess::ReadGrid(const IntRect& box, int32_t size[2], const int32_t** grid, double boxOut[4])
{
    CElevationData* data = Data();
    if (data == nullptr) {
        return 0;
    }
    CellParallelogram cells;
    if (!data->ReadGridForBox(box, size, grid, &cells)) {
        return 0;
    }
    if (boxOut != nullptr) {
        boxOut[0] = cells.x;
        boxOut[1] = static_cast<double>(cells.x) + cells.ux + cells.vx;
        boxOut[2] = cells.y;
        boxOut[3] = static_cast<double>(cells.y) + cells.uy + cells.vy;
    }
    return 1;
}

int CElevationAccess::ChooseLevel(const ElevationGeoBox& box, int type, ILevelChooser* chooser)
{
    CElevationData* data = Data();
    if (data == nullptr) {
        return 0;
    }
    std::vector<CElevationCandidate> candidates;
    if (!data->ListLevelsForBox(box, candidates) || candidates.empty()) {
        return 0;
    }
    CLevelChooserAdapter adapter(chooser);
    int16_t level = -1;
    int16_t step = -1;
    if (!adapter.Choose(type, candidates.data(), static_cast<int32_t>(candidates.size()), &level, &step) ||
        level < 0 || level >= static_cast<int16_t>(data->GetLevelCount())) {
        return 0;
    }
    data->SelectLevel(level);
    return 1;
}

int CElevationAccess::RequestGrid(const IntRect& box, int type, CElevationGridRequest* out, ILevelChooser* chooser)
{
    CElevationData* data = Data();
    if (data == nullptr) {
        return 0;
    }
    CLevelChooserAdapter adapter(chooser);
    return data->RequestGrid(box, type, out, &adapter);
}

int32_t CElevationAccess::GetLevelStep() const
{
    const CElevationData* data = Data();
    return data != nullptr ? data->CurrentStep() : 0;
}

int32_t CElevationAccess::GetLevelResolution() const
{
    const CElevationData* data = Data();
    return data != nullptr ? data->CurrentResolution() : 0;
}

int32_t CElevationAccess::GetEntryValue() const
{
    const CElevationData* data = Data();
    CElevationLevels* levels = data != nullptr ? data->Levels() : nullptr;
    const CElevationLevel* level = levels != nullptr && data->IsLoaded() ? levels->GetCurrent() : nullptr;
    if (level == nullptr || level->scales == nullptr) {
        return 0;
    }
    const int32_t entry = data->GetContourEntryIndex();
    return entry >= 0 && static_cast<uint32_t>(entry) < level->scaleCount ? level->scales[entry].stepMetres : 0;
}

int CElevationAccess::SetStepForAllLevels(int32_t value)
{
    CElevationData* data = Data();
    return data != nullptr ? data->SetStepForAllLevels(value) : 0;
}

int CElevationAccess::HasLevelForScale(double scale) const
{
    const CElevationData* data = Data();
    if (data == nullptr) {
        return 0;
    }
    const IntRect view = m_session != nullptr ? m_session->ViewRect() : IntRect{0, 0, 0, 0};
    return data->HasLevelForScale(view, scale);
}

bool CElevationAccess::IsReady() const
{
    const CElevationData* data = Data();
    return data != nullptr && data->IsReady() != 0;
}

void CElevationAccess::PrepareForBox(const IntRect& box)
{
    if (CElevationData* data = Data(); data != nullptr) {
        data->PrepareForView(box, m_session != nullptr ? m_session->CurrentScale() : 0.0, false);
    }
}

int32_t CElevationAccess::ContourValue(int32_t index) const
{
    const CElevationData* data = Data();
    return data != nullptr ? data->ContourValue(index) : 0;
}

void CElevationAccess::SetViewRect(const IntRect& rect)
{
    if (CElevationData* data = Data(); data != nullptr) {
        data->SetViewRect(rect.left, rect.top, rect.right, rect.bottom);
    }
}

uint16_t CElevationAccess::GetLevelCount() const
{
    const CElevationData* data = Data();
    return data != nullptr ? data->GetLevelCount() : 0;
}

uint16_t CElevationAccess::GetCurrentLevelIndex() const
{
    const CElevationData* data = Data();
    return data != nullptr ? static_cast<uint16_t>(data->GetCurrentLevelIndex()) : kNoIndex;
}

uint16_t CElevationAccess::GetContourEntryIndex() const
{
    const CElevationData* data = Data();
    return data != nullptr ? static_cast<uint16_t>(data->GetContourEntryIndex()) : kNoIndex;
}

bool CElevationAccess::IsCurrentKind1() const
{
    const CElevationData* data = Data();
    return data != nullptr && data->GetCurrentKind() == 1;
}

int CElevationAccess::SetLevelInfo(int32_t index, const ElevationLevelSettings* settings)
{
    CElevationData* data = Data();
    if (data == nullptr || data->Levels() == nullptr || !data->IsLoaded() || settings == nullptr || index < 0 ||
        index >= static_cast<int32_t>(data->GetLevelCount())) {
        return 0;
    }
    if (settings->entryCount > 0 && settings->entries == nullptr) {
        return 0;
    }
    CElevationLevelDesc desc;
    if (!data->GetLevelInfo(index, &desc)) {
        return 0;
    }
    // Zoom levels past the table's last take its last scale.
    CScale scale;
    ScaleTableGetLevelScale(&scale, kDefaultZoomTable, settings->maxZoom);
    desc.maxScale = scale.value;
    scale.value = 0.0;
    ScaleTableGetLevelScale(&scale, kDefaultZoomTable, settings->minZoom);
    desc.minScale = scale.value;
    desc.entries.assign(settings->entryCount, {});
    for (uint16_t i = 0; i < settings->entryCount; ++i) {
        const ElevationLevelSettingsEntry& e = settings->entries[i];
        CScale entryScale;
        ScaleTableGetLevelScale(&entryScale, kDefaultZoomTable, e.zoomLevel);
        desc.entries[i] = {entryScale.value, e.values[0], e.values[1], e.values[2]};
    }
    desc.labelMode = settings->firstValue;
    desc.step = settings->step;
    desc.contourMetres = settings->contourMetres;
    desc.contourFlag = settings->contourFlag;
    return data->SetLevelInfo(index, desc);
}

void CElevationAccess::SetMetric(bool metric)
{
    if (CElevationData* data = Data(); data != nullptr) {
        data->SetMetric(metric);
    }
}

bool CElevationAccess::IsMetric() const
{
    return Data() != nullptr && CElevationData::IsMetric() != 0;
}

void CElevationAccess::SetContourSettingA(int value)
{
    if (CElevationData* data = Data(); data != nullptr) {
        data->SetContourOutline(value);
    }
}

bool CElevationAccess::GetContourSettingA() const
{
    const CElevationData* data = Data();
    return data != nullptr && data->ContourOutline() == 1;
}

void CElevationAccess::SetContourSettingB(int value)
{
    if (CElevationData* data = Data(); data != nullptr) {
        data->SetContourDiagonalCentre(value);
    }
}

bool CElevationAccess::GetContourSettingB() const
{
    const CElevationData* data = Data();
    return data != nullptr && data->ContourDiagonalCentre() == 1;
}

void CElevationAccess::SetShading(int flag)
{
    if (CElevationData* data = Data(); data != nullptr) {
        data->SetShading(flag);
    }
}

bool CElevationAccess::IsShading() const
{
    const CElevationData* data = Data();
    return data != nullptr && data->IsShading() == 1;
}

void CElevationAccess::SetWorkArea(int32_t* heights, uint32_t count)
{
    if (CElevationData* data = Data(); data != nullptr) {
        data->SetWorkArea(heights, count);
    }
}

void CElevationAccess::SetDetail(int value)
{
    CLayerState* state = m_session != nullptr ? m_session->GetLayerState() : nullptr;
    if (state != nullptr && state->IsReady()) {
        state->SetDetail(value);
    }
}
