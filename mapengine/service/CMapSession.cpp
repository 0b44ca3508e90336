#include "CMapSession.h"

#include "CElevationData.h"
#include "CDbSearchCursor.h"
#include "CFeatureCursor.h"
#include "CLayerItemRef.h"
#include "CLayerScaleRefs.h"
#include "CLayerState.h"
#include "CMapData.h"
#include "CMapContext.h"
#include "CMapEngine.h"
#include "CMarineTypeMap.h"
#include "CMapItemList.h"
#include "EngMemory.h"
#include "ExternalDBase.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Option 0 is engine-wide: a value set through one session holds for all of them.
std::atomic<uint8_t> g_searchFlag{0};

char* CopyName(const char* name)
{
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    auto* copy = static_cast<char*>(EngPoolAlloc(length + 1, 0));
    if (copy != nullptr) {
        std::memcpy(copy, name != nullptr ? name : "", length);
        copy[length] = '\0';
    }
    return copy;
}

// The context's doubles: the scale at or below which the local projection is used, the
// distance that makes it stale, and the ground factor of the scale measures.
constexpr int kLocalScale = 0;
constexpr int kRecentreDistance = 1;
constexpr int kGroundFactor = 2;

CProjection* NewProjection(const CProjection& from)
{
    void* block = EngPoolAlloc(sizeof(CProjection), 0);
    return block != nullptr ? new (block) CProjection(from) : nullptr;
}

void DeleteProjection(CProjection*& projection)
{
    if (projection == nullptr)
        return;
    projection->~CProjection();
    EngPoolFree(projection);
    projection = nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

CMapSession* CMapSession::Open(const MapSessionSet& set, const MapSessionViewParams& params, const char* clientName,
                               bool withElevation)
{
    CMapListNode* map = set.map;
    if (map == nullptr || map->Context() == nullptr || set.layerState == nullptr || !set.layerState->IsReady())
        return nullptr;
    CMapSetSessions* sessions = CMapSetSessions::Of(map);
    if (sessions == nullptr)
        return nullptr;

    // At most one session works on a plain copy of the map's data at a time: while one lives,
    // the next gets its own.
    bool plainInUse = false;
    sessions->ForEachSession(CMapSetSessions::kViewRing, [&](CMapSessionBase& s) {
        if (auto* view = dynamic_cast<CMapSession*>(&s); view != nullptr && view->m_context != nullptr &&
                                                          !view->HasOwnCopy())
            plainInUse = true;
    });
    CMapContext* context = plainInUse ? CMapContext::CloneForSession(*map->Context(), 0, 0)
                                      : CMapContext::Clone(*map->Context());
    if (context == nullptr)
        return nullptr;
    auto* session = new (std::nothrow) CMapSession(set, context, clientName);
    if (session == nullptr) {
        delete context;
        return nullptr;
    }
    if (!session->m_valid) {
        delete session;
        return nullptr;
    }
    if (withElevation) {
        session->m_elevationWanted = true;
        session->AttachElevation(plainInUse ? nullptr : sessions->GetElevation());
    }
    session->m_displayFactorX = params.displayFactorX;
    session->m_displayFactorY = params.displayFactorY;
    session->LeaveLocalProjection();
    session->HandFactorsToProjection();
    session->Refresh(1);
    sessions->AddSession(session, CMapSetSessions::kViewRing);
    return session;
}

void* CMapSession::operator new(std::size_t size, const std::nothrow_t&) noexcept { return EngPoolAlloc(size, 0); }

void CMapSession::operator delete(void* block) noexcept { EngPoolFree(block); }

void CMapSession::operator delete(void* block, const std::nothrow_t&) noexcept { EngPoolFree(block); }

CMapSession::CMapSession(const MapSessionSet& set, CMapContext* context, const char* clientName)
    : m_set(set), m_context(context)
{
    node = set.map;
    next = this;   // not in a ring until Open links it
    m_clientName = CopyName(clientName);
    if (m_clientName != nullptr)
        Attach();
}

CMapSession::~CMapSession()
{
    CMapItemList::Delete(m_itemList);
    m_itemList = nullptr;
    delete m_objectWalker;
    m_objectWalker = nullptr;
    delete m_mediaReader;
    m_mediaReader = nullptr;
    Release();
    SetVisibleLayers(nullptr, 0);
    CMapSessionBase* before = this;
    while (before->next != this)
        before = before->next;
    before->next = next;
    next = this;
    EngPoolFree(m_clientName);
}

int CMapSession::Attach()
{
    m_geoBox = {0, 0, 0, 0};
    m_corners = {};
    CLayerState* state = CLayerState::CloneForView(*m_set.layerState);
    if (state == nullptr)
        return 0;
    state->Bind(m_set.mapData, this, this);
    if (!state->IsReady()) {
        delete state;
        return 0;
    }
    state->MarkRedraw(1);
    if (m_itemList == nullptr)
        m_itemList = CMapItemList::Create(this, m_set.layers, m_set.layerCount);
    if (m_objectWalker == nullptr)
        m_objectWalker = new (std::nothrow) CObjectLayerWalker(this);
    if (m_itemList == nullptr || m_objectWalker == nullptr) {
        delete state;
        return 0;
    }
    // The cursors read the records of the context's own database handle.
    m_cursors = new (std::nothrow) CDbSearchCursorSet(dynamic_cast<ExternalDBase*>(m_context->addressDb));
    if (m_cursors == nullptr) {
        delete state;
        return 0;
    }
    m_snapshot = new (std::nothrow) CViewSnapshot(*this);
    if (m_snapshot == nullptr) {
        delete m_cursors;
        m_cursors = nullptr;
        delete state;
        return 0;
    }
    m_itemList->CreateQueries(m_context);
    m_layerState = state;
    m_snapshot->Capture();
    m_valid = true;
    return 1;
}

void CMapSession::Release()
{
    // Before the context: the cursors stand on its database's readers.
    delete m_cursors;
    m_cursors = nullptr;
    if (m_itemList != nullptr) {
        m_itemList->CreateQueries(nullptr);
        m_itemList->SetElevation(nullptr);
    }
    DropFeatureWalk();
    delete m_context;
    m_context = nullptr;
    if (!m_valid)
        return;
    if (m_ownsElevation && node != nullptr && node->Engine() != nullptr)
        node->Engine()->ReleaseElevation(m_elevation);
    m_elevation = nullptr;
    m_ownsElevation = false;
    DeleteProjection(m_spareProjection);
    m_localActive = false;
    m_localAllowed = true;
    m_localReference = 1.0;
    m_viewRect = {0, 0, 0, 0};
    m_geoBox = {0, 0, 0, 0};
    m_corners = {};
    delete m_layerState;
    m_layerState = nullptr;
    delete m_snapshot;
    m_snapshot = nullptr;
    m_marked.Clear();
    m_valid = false;
}

int CMapSession::Rebind(CMapContext* context)
{
    Release();
    m_context = context;
    return context != nullptr ? Attach() : 0;
}

int CMapSession::RebindWithElevation(CMapContext* context, bool withElevation)
{
    if (Rebind(context) == 0)
        return 0;
    if (withElevation) {
        CMapSetSessions* sessions = CMapSetSessions::Of(node);
        AttachElevation(HasOwnCopy() || sessions == nullptr ? nullptr : sessions->GetElevation());
    }
    return 1;
}

CElevationData* CMapSession::AttachElevation(CElevationData* elevation)
{
    if (!m_valid)
        return nullptr;
    bool owns = false;
    if (elevation == nullptr && node != nullptr && node->Engine() != nullptr) {
        elevation = node->Engine()->OpenElevation(0);
        owns = elevation != nullptr;
    }
    if (m_ownsElevation && elevation != m_elevation && node->Engine() != nullptr)
        node->Engine()->ReleaseElevation(m_elevation);
    m_elevation = elevation;
    m_ownsElevation = owns;
    m_itemList->SetElevation(elevation);
    if (elevation != nullptr)
        m_layerState->SetElevationWanted(1);
    return elevation;
}

bool CMapSession::HasOwnCopy() const { return m_context != nullptr && m_context->session == 1; }

void CMapSession::ComputeGeoBox()
{
    m_projection.ViewBoxToGeoBox(m_viewRect, &m_corners);
    m_geoBox = m_projection.ScreenRectToMapBox(m_viewRect);
}

void CMapSession::SetBoundsAll(const IntRect& rect)
{
    m_projection.SetBounds(rect);
    if (m_spareProjection != nullptr)
        m_spareProjection->SetBounds(rect);
}

// The local form is the latitude aspect of the view's centre; its reference value is the
// cosine it was built with. Without a spare projection the session stays in the plain one.
void CMapSession::EnterLocalProjection()
{
    if (!m_valid || m_localActive || !m_localAllowed || !m_projection.IsValid() ||
        !(m_projection.MeanScale() <= m_context->values[kLocalScale]))
        return;
    if (SetSpare(&m_projection) == 0)
        return;
    double reference = 1.0;
    m_localActive = m_projection.ApplyLatitudeAspect(m_viewRect, &reference) != 0;
    if (m_localActive)
        m_localReference = reference;
    else
        m_projection = *m_spareProjection;
}

int CMapSession::SetSpare(const CProjection* from)
{
    if (from == nullptr) {
        DeleteProjection(m_spareProjection);
        return 1;
    }
    if (m_spareProjection != nullptr)
        *m_spareProjection = *from;
    else
        m_spareProjection = NewProjection(*from);
    return m_spareProjection != nullptr ? 1 : 0;
}

void CMapSession::LeaveLocalProjection()
{
    if (!m_valid || !m_localActive)
        return;
    m_projection = *m_spareProjection;
    m_localActive = false;
}

void CMapSession::EnableLocalProjection(int allowed)
{
    m_localAllowed = allowed != 0;
    if (!m_localAllowed)
        LeaveLocalProjection();
}

int CMapSession::IsLocalProjectionStale(ScreenPoint point) const
{
    double value = 0.0;
    if (!m_valid || !m_localActive || m_projection.LatitudeCosAt(point, &value) == 0)
        return 0;
    return std::fabs(value - m_localReference) >= m_context->values[kRecentreDistance] ? 1 : 0;
}

void CMapSession::SetLocalProjectionScale(double scale)
{
    if (m_context != nullptr)
        m_context->values[kLocalScale] = scale;
}

double CMapSession::GetLocalProjectionScale() const { return m_context != nullptr ? m_context->values[kLocalScale] : 0.0; }

void CMapSession::SetRecentreDistance(double distance)
{
    if (m_context != nullptr)
        m_context->values[kRecentreDistance] = distance;
}

double CMapSession::GetRecentreDistance() const
{
    return m_context != nullptr ? m_context->values[kRecentreDistance] : 0.0;
}

void CMapSession::HandFactorsToProjection()
{
    if (!m_valid)
        return;
    m_projection.SetUnitFactors(m_displayFactorX, m_displayFactorY, m_context->values[kGroundFactor]);
    m_projection.UpdateScale();
}

void CMapSession::Refresh(int redraw)
{
    if (!m_valid)
        return;
    EnterLocalProjection();
    ComputeGeoBox();
    m_currentScale = m_projection.MeanScale();
    SetBoundsAll(m_viewRect);
    if (redraw != 0)
        m_layerState->MarkRedraw(1);
}

void CMapSession::ApplyViewRect(const IntRect& rect)
{
    if (!m_valid)
        return;
    const IntRect old = m_viewRect;
    m_viewRect = rect;
    if (!BoxEquals(old, rect)) {
        ComputeGeoBox();
        SetBoundsAll(rect);
        const bool grew = rect.left < old.left || rect.top < old.top || rect.right > old.right || rect.bottom > old.bottom;
        m_layerState->redrawA = grew || m_localActive ? 1 : 0;
        m_itemList->ClearSavedBox();
    }
    m_layerState->redrawB = 0;
}

int32_t CMapSession::SetItemMode(int32_t mode)
{
    const int32_t previous = m_itemMode;
    m_itemMode = mode;
    return previous;
}

void CMapSession::SetSearchFlag(uint8_t flag) { g_searchFlag.store(flag, std::memory_order_relaxed); }

uint8_t CMapSession::GetSearchFlag() { return g_searchFlag.load(std::memory_order_relaxed); }

int CMapSession::IsSlotVisibleByName(const char* name, uint16_t classNumber) const
{
    return m_valid && m_layerState->IsSlotVisibleByName(name, classNumber) ? 1 : 0;
}

int CMapSession::SetSlotVisibleByName(const char* name, int flag, uint16_t classNumber)
{
    return m_valid ? m_layerState->SetSlotVisibleByName(name, flag, classNumber) : 0;
}

int CMapSession::IsGroupVisible(const char* name, uint16_t classNumber) const
{
    return m_valid ? m_layerState->IsGroupVisible(name, classNumber) : 0;
}

int CMapSession::SetGroupVisibleChecked(const char* name, int flag, uint16_t classNumber)
{
    return m_valid ? m_layerState->SetGroupVisibleChecked(name, flag, classNumber) : 0;
}

int CMapSession::SetSlotDisplay(uint16_t slot, int on)
{
    if (!m_valid || slot >= m_layerState->SlotCount())
        return 0;
    m_layerState->overrides[slot] = on != 0 ? CLayerState::kOverrideOn : CLayerState::kOverrideOff;
    return 1;
}

int CMapSession::GetIncludeLayer0() const { return m_valid ? m_itemList->includeLayer0 : 0; }

CLayerItemRef* CMapSession::CreateLayerItemRef() const
{
    if (!m_valid)
        return nullptr;
    auto* ref = new (std::nothrow) CLayerItemRef(m_context->layerData);
    if (ref != nullptr)
        ref->SetLayerTable(m_set.layers, m_set.layerCount);
    return ref;
}

bool CMapSession::ItemSessionUsable() const
{
    return m_valid && m_context != nullptr && m_set.itemData != nullptr && m_projection.IsValid();
}

void CMapSession::PropagateView()
{
    if (!m_valid)
        return;
    SetGeoBoundsAll();
    if (m_elevation != nullptr) {
        m_elevation->SetProjection(&m_projection);
        m_elevation->PrepareForView(m_viewRect, m_currentScale, false);
    }
}

void CMapSession::ItemWords(int32_t* mode, int32_t* layerWord, int32_t* lastWord) const
{
    *mode = m_itemMode;
    *layerWord = m_layerWord;
    *lastWord = m_lastWord;
}

void CMapSession::HideItemTypeRanges()
{
    if (m_valid)
        m_layerState->HideItemTypeRanges();
}

bool CMapSession::ShowsItemType(uint16_t index) const
{
    const LayerStateMapData* data = m_set.mapData;
    if (!m_valid || data == nullptr || data->slots == nullptr)
        return false;
    for (uint16_t slot = 0; slot < data->slotCount; ++slot)
        if (data->slots[slot].itemType == index && m_layerState->IsSlotVisible(slot))
            return true;
    return false;
}

// The layer state has no switch for elevation under every layer: the elevation it shows
// comes with the first shown layer after layer 0.
MapItemElevationSwitches CMapSession::ElevationSwitches() const
{
    return {0, m_valid ? m_layerState->elevationShown : 0, 0};
}

double CMapSession::CurrentScale() const { return m_valid ? m_currentScale : 0.0; }

MapPoint CMapSession::Centre() const
{
    return {(m_corners.topRight.x + m_corners.bottomLeft.x) * 0.5, (m_corners.topRight.y + m_corners.bottomLeft.y) * 0.5};
}

MapBox CMapSession::ViewRectToGeoBox(const IntRect& rect) const { return m_projection.ScreenRectToMapBox(rect); }

void CMapSession::ZoomAboutCentre(double factor)
{
    if (!m_valid || factor <= 0.0)
        return;
    const MapPoint centre = Centre();
    m_projection.Zoom(factor);
    ComputeGeoBox();
    const MapPoint moved = Centre();
    m_projection.Offset(centre.x - moved.x, centre.y - moved.y);
    Refresh(1);
}

CLayerData* CMapSession::Context() { return m_valid ? m_context->layerData : nullptr; }

void CMapSession::SetGeoBoundsAll()
{
    if (!m_valid)
        return;
    SetBoundsAll(m_viewRect);
    m_layerState->PrepareView(m_viewRect);
}

CFeatureCursor* CMapSession::CreateFeatureCursor()
{
    if (!m_valid)
        return nullptr;
    auto* cursor = new (std::nothrow) CFeatureCursor(m_context->layerData, nullptr, AttributeTable(), m_set.nameSources);
    // Records of marine charts are told apart by the session's marine types; their level
    // entries are those of this view's zoom level.
    if (cursor != nullptr) {
        cursor->SetMarineTypes(dynamic_cast<CMarineTypeMap*>(m_context->marineTable));
        cursor->SetZoom(&m_zoomLevels);
    }
    return cursor;
}

const CAttributeTable* CMapSession::AttributeTable()
{
    return CAttributeTable::Current();
}

int CMapSession::ScreenRectToBox(const IntRect& rect, CGeoBox* box)
{
    if (!m_valid || box == nullptr || !m_projection.IsValid())
        return 0;
    const MapBox b = m_projection.ScreenRectToMapBox(rect);
    *box = {b.minX, b.maxX, b.minY, b.maxY};
    return 1;
}

// The four resolution lists of a 3D-building layer are its objects' levels of detail; a slot
// is its engine layer.
const CScaleList* CMapSession::DetailScales(uint16_t slot, int level) const
{
    if (!m_valid || level < 0 || level >= static_cast<int>(CLayerScaleRefs::kBlockSize))
        return nullptr;
    const CAttributeTable* data = CAttributeTable::Current();
    const CLayerScaleRefs* refs = data != nullptr ? data->configLists.buildingScales : nullptr;
    const CScaleList* block = refs != nullptr ? refs->Block(slot) : nullptr;
    return block != nullptr ? &block[level] : nullptr;
}

int ClassifyRoadName(const char* text)
{
    if (text == nullptr)
        return 3;
    const auto length = static_cast<uint16_t>(std::strlen(text));
    if (const char* canal = std::strstr(text, "Canal")) {
        const char after = canal[5];
        if ((canal == text || canal[-1] == ' ') && (after == '\0' || after == ' '))
            return 5;
    }
    if (length > 1) {
        if (text[0] == 'I' && text[1] == '-')
            return 0;
        if (text[0] == 'S' && text[1] == '-')
            return 1;
        if (text[0] == 'U' && text[1] == 'S')
            return 2;
    }
    if (length > 3 && IsDigit(text[3]) && std::strncmp(text, "HW-", 3) == 0)
        return 4;
    if (length != 0 && IsDigit(text[0]) && IsDigit(text[length - 1]))
        return 4;
    if (length > 1 && IsDigit(text[1]) && IsUpper(text[0]))
        return 4;
    if (length > 2 && IsDigit(text[2]) && IsUpper(text[0]) && (IsUpper(text[1]) || text[1] == '-'))
        return 4;
    if (length > 3 && IsDigit(text[3]) && IsUpper(text[0]) && IsUpper(text[1]) && text[2] == '-')
        return 4;
    return 5;
}

bool BoxIsEmpty(const IntRect& box) { return box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0; }

bool BoxEquals(const IntRect& a, const IntRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

IntRect BoxIntersect(const IntRect& a, const IntRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
