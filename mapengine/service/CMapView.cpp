#include "CMapView.h"

#include "CElevationSource.h"
#include "CLayerState.h"
#include "CMapEngine.h"
#include "CMapListNode.h"
#include "EngUnits.h"
#include "IElevationSource.h"

#include <new>

CMapView* CMapView::Open(const MapSessionSet& set, const MapSessionViewParams& params, const char* clientName,
                         bool withElevation, const MapViewSources& sources)
{
    CMapSession* session = CMapSession::Open(set, params, clientName, withElevation);
    if (session == nullptr)
        return nullptr;
    // The layer access reads the set's scale ranges unless the caller gives its own.
    MapViewSources parts = sources;
    if (parts.scaleRanges == nullptr)
        parts.scaleRanges = set.scaleRanges;
    // And the set's attribute tables.
    if (parts.attrTables == nullptr)
        parts.attrTables = set.attrTables;
    auto* view = new (std::nothrow) CMapView(session, parts);
    if (view == nullptr) {
        delete session;
        return nullptr;
    }
    CMapSetSessions* sessions = set.map != nullptr ? CMapSetSessions::Of(set.map) : nullptr;
    if (CElevationData* elevation = sessions != nullptr ? sessions->GetElevation() : nullptr) {
        view->m_elevationSource = CreateElevationSource(elevation);
        if (view->m_elevationSource == nullptr) {
            delete view;
            return nullptr;
        }
    }
    return view;
}

CMapView::CMapView(CMapSession* session, const MapViewSources& sources)
    : m_session(session),
      m_transform(&session->Projection()),
      m_features(session->GetItemList(), sources.places, sources.mapList, sources.layerCodes, sources.legend),
      m_objects(session),
      m_picker(session),
      m_control(session),
      m_layers(session, sources.attrTables, sources.scaleRanges),
      m_elevation(session),
      m_layerWalks(session)
{
}

CMapView::~CMapView()
{
    // The picker's cursors stand on the session's layer data: they go before it.
    m_picker.Release();
    delete m_elevationSource;
    delete m_session;
}

void CMapView::SetViewRect(const IntRect& rect)
{
    m_session->SetViewRect(rect);
    if (CLayerState* state = m_session->GetLayerState())
        state->MarkRedraw(1);
}

void CMapView::SetUnitSystem(int32_t system) { EngSetUnitSystem(system); }

void CMapView::SetDrawParams(double first, double second, double third, double fourth, int32_t mode,
                             int32_t switchValue, uint32_t flags)
{
    EngDrawParams record;
    record.modeTwo = mode == 2 ? 1 : 0;
    record.modeZero = mode == 0 ? 1 : 0;
    DrawParamSetFirst(record, first);
    record.switchOn = switchValue == 1 ? 1 : 0;
    DrawParamSetSecond(record, second);
    DrawParamSetThird(record, third);
    DrawParamSetFourth(record, fourth);
    record.flags[0] = static_cast<int32_t>(flags & 0xFFu);
    record.flags[1] = 1;
    record.flags[2] = static_cast<int32_t>((flags >> 8) & 0xFFu);
    record.flags[3] = static_cast<int32_t>((flags >> 16) & 0xFFu);
    CMapSession::SetDrawParams(record);
}

CElevationAccess* CMapView::CreateElevationAccess()
{
    CMapEngine* engine = m_session->node != nullptr ? m_session->node->Engine() : nullptr;
    // Forced: a load of its own, never the engine's shared data.
    CElevationData* data = engine != nullptr ? engine->OpenElevation(1) : nullptr;
    auto* access = new (std::nothrow) CElevationAccess(m_session, data);
    if (access == nullptr)
        CElevationData::Close(data);
    return access;
}
