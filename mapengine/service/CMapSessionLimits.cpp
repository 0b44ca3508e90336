// The map data's scale limits, held alike by every session on the map.
#include "CMapSession.h"

void CMapSession::SetMapScaleLimits(double minScale, double maxScale)
{
    m_set.minScale = minScale;
    m_set.maxScale = maxScale;
    CMapSetSessions* sessions = m_set.map != nullptr ? CMapSetSessions::Of(m_set.map) : nullptr;
    if (sessions == nullptr)
        return;
    sessions->ForEachSession(CMapSetSessions::kViewRing, [&](CMapSessionBase& base) {
        if (auto* session = dynamic_cast<CMapSession*>(&base); session != nullptr && session->m_set.map == m_set.map) {
            session->m_set.minScale = minScale;
            session->m_set.maxScale = maxScale;
        }
    });
}
