#include "CMapSession.h"

#include "CDbSearchCursor.h"
#include "CFeatureCursor.h"
#include "CLayerItemRef.h"
#include "CLayerState.h"
#include "CMapContext.h"
#include "CMapEngine.h"
#include "CMapItemList.h"
#include "EngMemory.h"
#include "ExternalDBase.h"

#include <algorithm>
#include <atomic>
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
    if (withElevation)
        session->AttachElevation(plainInUse ? nullptr : sessions->GetElevation());
    session->m_displayFactorX = params.displayFactorX;
    session->m_displayFactorY = params.displayFactorY;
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
    Release();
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
    delete m_context;
    m_context = nullptr;
    if (!m_valid)
        return;
    if (m_ownsElevation && node != nullptr && node->Engine() != nullptr)
        node->Engine()->ReleaseElevation(m_elevation);
    m_elevation = nullptr;
    m_ownsElevation = false;
    m_viewRect = {0, 0, 0, 0};
    m_geoBox = {0, 0, 0, 0};
    m_corners = {};
    delete m_layerState;
    m_layerState = nullptr;
    delete m_snapshot;
    m_snapshot = nullptr;
    m_valid = false;
}

int CMapSession::Rebind(CMapContext* context)
{
    Release();
    m_context = context;
    return context != nullptr ? Attach() : 0;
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

void CMapSession::Refresh(int redraw)
{
    if (!m_valid)
        return;
    ComputeGeoBox();
    m_currentScale = m_projection.MeanScale();
    m_projection.SetBounds(m_viewRect);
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
        m_projection.SetBounds(rect);
        const bool grew = rect.left < old.left || rect.top < old.top || rect.right > old.right || rect.bottom > old.bottom;
        m_layerState->redrawA = grew ? 1 : 0;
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
    m_projection.SetBounds(m_viewRect);
    m_layerState->PrepareView(m_viewRect);
}

CFeatureCursor* CMapSession::CreateFeatureCursor()
{
    if (!m_valid)
        return nullptr;
    return new (std::nothrow) CFeatureCursor(m_context->layerData, nullptr);
}

int CMapSession::ScreenRectToBox(const IntRect& rect, CGeoBox* box)
{
    if (!m_valid || box == nullptr || !m_projection.IsValid())
        return 0;
    const MapBox b = m_projection.ScreenRectToMapBox(rect);
    *box = {b.minX, b.maxX, b.minY, b.maxY};
    return 1;
}

const CScaleList* CMapSession::DetailScales(uint16_t, int) const { return nullptr; }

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
