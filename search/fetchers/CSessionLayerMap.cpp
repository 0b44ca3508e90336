#include "CSessionLayerMap.h"

#include "CDbCollation.h"
#include "CFeatureCursor.h"
#include "CLayerItemRef.h"
#include "CMapSession.h"

#include <new>
#include <utility>

CSessionLayerMap::CSessionLayerMap(CMapSession& session, const char* groupName, std::vector<uint16_t> items,
                                   std::unique_ptr<CFeatureCursor> readCursor,
                                   std::unique_ptr<CFeatureCursor> outCursor)
    : m_session(session), m_readCursor(std::move(readCursor)), m_outCursor(std::move(outCursor))
{
    m_out.reset(new (std::nothrow) CFeatureCursorPlace(*m_outCursor, this));
    m_groups.recordIndex = {0};
    m_records.push_back(PlaceMapRecord{0, groupName, false, std::move(items)});
}

CSessionLayerMap::~CSessionLayerMap() = default;

const CDbCollation& CSessionLayerMap::KeyCollation(int16_t)
{
    return DbNoCaseCollation();
}

const CDbCollation& CSessionLayerMap::DefaultCollation()
{
    return DbNoCaseCollation();
}

std::unique_ptr<CLayerItemRef> CSessionLayerMap::CreateLayerItemRef()
{
    return std::unique_ptr<CLayerItemRef>(m_session.CreateLayerItemRef());
}
