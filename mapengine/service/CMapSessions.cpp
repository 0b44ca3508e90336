#include "CMapSessions.h"

#include "AddressStreetText.h"
#include "CFeatureCursor.h"
#include "CFeatureRecords.h"
#include "CFeatureReader.h"
#include "CMapContext.h"
#include "CMapEngine.h"
#include "CMapNameTables.h"
#include "CMapSession.h"
#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "CTextRecord.h"

#include <new>

namespace {

IMapSetParts* g_parts = nullptr;

}  // namespace

CDefaultSession::CDefaultSession(CMapListNode* map, IMapSetParts* parts) : m_set(map, parts) { node = map; }

CDefaultSession::~CDefaultSession()
{
    GetTileInfo(0);
    CMapSessionBase* before = this;
    while (before->next != this)
        before = before->next;
    before->next = next;
    next = this;
}

CRoadNetwork* CDefaultSession::GetRoadNetwork()
{
    auto* part = static_cast<CRoadNetworkPart*>(m_set.GetRoadNetwork());
    return part == nullptr ? nullptr : &part->Network();
}

CConnectionFinderHolder* CDefaultSession::GetConnectionFinder()
{
    GetConnectionFinderHolder(&m_finder, m_set);
    return &m_finder;
}

ISegmentNameReader* CDefaultSession::GetConnectionState()
{
    return static_cast<CNameReaderPart*>(m_set.GetConnectionSession(static_cast<IMapDbSession*>(this)));
}

int CDefaultSession::GetSegmentNameRecord(const CRoadSegment& segment, CSegmentNameRecord& out, int)
{
    out = CSegmentNameRecord{};
    // The segment's attribute record is its road feature in the level's layer. A segment
    // without one names nothing, as an unnamed road: nothing to read, not a failure (a
    // failure would fail every name question about it).
    const uint16_t levelLayer = segment.IsFilled() ? CRoutingLayers::GetLevelLayer(segment.LayerId(), segment.Level())
                                                   : CRoutingLayers::kNone;
    if (levelLayer == CRoutingLayers::kNone)
        return 1;
    CFeatureCursor* cursor = CreateFeatureCursor(&m_set);
    if (cursor == nullptr)
        return 0;
    cursor->MoveToSegment(levelLayer, segment.featureId);
    const CFeatureAttrRecord* record = cursor->GetAttributeRecord();
    int result = 1;
    if (record != nullptr) {
        out.nameId = record->NameReference();
        out.firstCode = record->ClassWord() >= 0 ? static_cast<uint16_t>(record->ClassWord()) : uint16_t{0};
        if (record->SecondWord() >= 0)
            out.secondCode = static_cast<uint16_t>(record->SecondWord());
        // A feature whose label flag is clear keeps its name hidden: nothing to read.
        const CFeatureReader* reader = record->Reader();
        const bool hidden = reader == nullptr || reader->HasLabelFlag() == 0;
        if (out.nameId < 0 || hidden) {
            result = 1;
        } else {
            CMapNameTables* names = Names();
            IPlaceTable* table = names == nullptr || record->LayerIndex() < 0
                                     ? nullptr
                                     : names->GetTable(static_cast<uint16_t>(record->LayerIndex()));
            result = table != nullptr &&
                             table->ReadField(static_cast<uint32_t>(out.nameId), out.text, kEngNameRoom) != 0
                         ? 1
                         : 0;
            if (result == 0)
                out.text[0] = '\0';
        }
    }
    delete cursor;
    return result;
}

CMapNameTables* CDefaultSession::Names()
{
    if (!m_namesTried) {
        m_namesTried = true;
        CMapEngine* engine = node == nullptr ? nullptr : node->Engine();
        try {
            m_names = CMapNameTables::ForEngine(engine);
        } catch (const std::bad_alloc&) {
            m_names.reset();
        }
    }
    return m_names.get();
}

int CDefaultSession::GetLayerCode(uint32_t, uint16_t&)
{
    // The map set's attribute table keeps no layer codes yet.
    return 0;
}

int CDefaultSession::GetSegmentNameOffset(const CRoadSegment& segment, uint32_t levelLayer, int32_t& offset)
{
    CFeatureCursor* cursor = CreateFeatureCursor(&m_set);
    if (cursor == nullptr)
        return 0;
    cursor->MoveToSegment(levelLayer, segment.featureId);
    CTextRecord* text = cursor->GetTextRecord();
    offset = text == nullptr ? -1 : text->GetNameOffset();
    delete cursor;
    return offset >= 0 ? 1 : 0;
}

int CDefaultSession::ReadAddressRecord(uint32_t, int32_t, CAddressRecord&)
{
    // No text table of the map set reads address records yet.
    return 0;
}

CLayerTableEntry* CDefaultSession::GetLayerTable() const
{
    CMapEngine* engine = node == nullptr ? nullptr : node->Engine();
    return engine == nullptr || !engine->IsOpen() ? nullptr : engine->MapData().layerTable;
}

IDbCollation* CDefaultSession::GetLayerCodePage(uint32_t layer)
{
    CMapNameTables* names = layer < 0xFFFF ? Names() : nullptr;
    IPlaceTable* table = names != nullptr ? names->GetTable(static_cast<uint16_t>(layer)) : nullptr;
    return table != nullptr ? table->Collation() : nullptr;
}

bool CDefaultSession::IsMetroAreaName(const char* name, const bvCDbStringComparator& comparator)
{
    return ::IsMetroAreaName(name, comparator);
}

void CMapSetSessions::SetPartsFactory(IMapSetParts* parts) { g_parts = parts; }

IMapSetParts* CMapSetSessions::GetPartsFactory() { return g_parts; }

CMapSetSessions* CMapSetSessions::Of(CMapListNode* map)
{
    if (map == nullptr)
        return nullptr;
    if (map->Sessions() == nullptr)
        map->SetSessions(new (std::nothrow) CMapSetSessions(map));
    // Only this class installs sessions on a lent map.
    return static_cast<CMapSetSessions*>(map->Sessions());
}

CDefaultSession* CMapSetSessions::GetDefaultSession(CMapListNode* map)
{
    CMapSetSessions* sessions = Of(map);
    if (sessions == nullptr)
        return nullptr;
    if (!sessions->IsRingEmpty(kDefaultRing))
        return static_cast<CDefaultSession*>(sessions->FirstSession(kDefaultRing));
    if (map->Context() == nullptr || (map->Engine() != nullptr && !map->Engine()->IsOpen()) || g_parts == nullptr)
        return nullptr;
    auto* session = new (std::nothrow) CDefaultSession(map, g_parts);
    if (session == nullptr)
        return nullptr;
    sessions->AddSession(session, kDefaultRing);
    return session;
}

CRoadNetwork* CMapSetSessions::GetDefaultRoadNetwork(CMapListNode* map)
{
    CDefaultSession* session = GetDefaultSession(map);
    return session == nullptr ? nullptr : session->GetRoadNetwork();
}

CMapSetSessions::~CMapSetSessions()
{
    DestroySessions(true);
    ReturnElevation();
}

void CMapSetSessions::AddSession(CMapSessionBase* session, uint32_t ring)
{
    if (session == nullptr)
        return;
    CMapSessionBase* first = FirstSession(ring);
    CMapSessionBase* behind = first == RingEnd(ring) ? RingEnd(ring) : first;
    session->next = behind->next;
    behind->next = session;
    session->node = m_map;
}

void CMapSetSessions::DeleteRing(uint32_t ring)
{
    // Each session unlinks itself as it goes.
    while (!IsRingEmpty(ring))
        delete FirstSession(ring);
}

void CMapSetSessions::DestroySessions(bool deleteViews)
{
    if (deleteViews)
        DeleteRing(kViewRing);
    else
        ForEachSession(kViewRing, [](CMapSessionBase& s) { s.Release(); });
    DeleteRing(kDefaultRing);
}

CElevationData* CMapSetSessions::GetElevation()
{
    if (!m_elevationTried) {
        m_elevationTried = true;
        CMapEngine* engine = m_map == nullptr ? nullptr : m_map->Engine();
        m_elevation = engine == nullptr ? nullptr : engine->OpenElevation(0);
        m_elevationHolder = m_elevation;
    }
    return m_elevation;
}

CElevationData** CMapSetSessions::GetElevationHolder()
{
    return GetElevation() == nullptr ? nullptr : &m_elevationHolder;
}

void CMapSetSessions::ReturnElevation()
{
    if (m_elevation != nullptr && m_map != nullptr && m_map->Engine() != nullptr)
        m_map->Engine()->ReleaseElevation(m_elevation);
    m_elevation = nullptr;
    m_elevationHolder = nullptr;
    m_elevationTried = false;
}

void CMapSetSessions::OnContextReleased()
{
    DestroySessions(false);
    ReturnElevation();
}

void CMapSetSessions::OnContextAttached()
{
    CMapContext* context = m_map == nullptr ? nullptr : m_map->Context();
    if (context == nullptr)
        return;
    bool first = true;
    ForEachSession(kViewRing, [&](CMapSessionBase& s) {
        auto* view = dynamic_cast<CMapSession*>(&s);
        if (view == nullptr)
            return;
        CMapContext* copy = first ? CMapContext::Clone(*context) : CMapContext::CloneForSession(*context, 0, 0);
        first = false;
        // No copy: the session stays released, answering as one that lost its map.
        if (copy != nullptr)
            view->RebindWithElevation(copy, view->WantsElevation());
    });
    // A default session works on the map set it was made over: none outlives the old context.
    DeleteRing(kDefaultRing);
}
