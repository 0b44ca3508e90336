#include "CMapView.h"

#include "CElevationSource.h"
#include "CLayerState.h"
#include "EngUnits.h"
#include "IElevationSource.h"

#include <new>

CMapView* CMapView::Open(const MapSessionSet& set, const MapSessionViewParams& params, const char* clientName,
                         bool withElevation, const MapViewSources& sources)
{
    CMapSession* session = CMapSession::Open(set, params, clientName, withElevation);
    if (session == nullptr)
        return nullptr;
    auto* view = new (std::nothrow) CMapView(session, sources);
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
      m_features(session->GetItemList(), sources.places, sources.mapList),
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
