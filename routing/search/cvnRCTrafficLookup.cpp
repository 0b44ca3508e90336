#include "cvnRCTrafficLookup.h"

#include "CRoutingLayers.h"
#include "cvnRCSegmentCost.h"

cvnRCTrafficLookupState::cvnRCTrafficLookupState(IHourlySpeedSource& source, ITrafficLookupListener* listener,
                                                 uint32_t speedUp, const int16_t* freeSpeeds, uint32_t freeSpeedCount)
    : m_source(source), m_listener(listener), m_speedUp(speedUp), m_freeSpeeds(freeSpeeds),
      m_freeSpeedCount(freeSpeedCount)
{
    if (m_freeSpeeds == nullptr) {
        m_freeSpeeds = CRoutingLayers::GetSpeedTable();
        m_freeSpeedCount = m_freeSpeeds == nullptr ? 0 : CRoutingLayers::GetSpeedTableCount();
    }
}

int cvnRCTrafficLookupState::ApplyTraffic(const CRoadSegment& segment, uint32_t trafficRecord, const CDateTime& time,
                                          bool reversed, uint32_t& cost, bool bothWays)
{
    const uint32_t dayClass = time.GetDayClass();
    const uint32_t layer = segment.LayerId();
    const uint32_t speedClass = segment.LevelSlot();
    if (time.IsValid() == 0 || time.hour >= kRCTrafficHours) {
        return 0;   // no hour to read: an unset time must not read as standing traffic
    }
    int found = 0;
    if (bothWays) {
        found = m_source.GetHourlySpeedsBothWays(layer, speedClass, trafficRecord, dayClass, m_hourly);
    } else {
        const bool lowToHigh = segment.PointIndexA() < segment.PointIndexB();
        found = m_source.GetHourlySpeeds(layer, speedClass, trafficRecord, lowToHigh != reversed ? 1u : 0u, dayClass,
                                         m_hourly);
    }
    if (found == 0) {
        return 0;
    }
    const uint32_t category = segment.SpeedCategory();
    const int32_t free = category < m_freeSpeedCount ? m_freeSpeeds[category] : 0;
    const uint32_t traffic = time.GetTableValue(m_hourly);
    if (m_listener != nullptr) {
        m_work.segment = segment;
        m_work.freeSpeed = static_cast<uint16_t>(free);
        m_work.trafficSpeed = static_cast<uint16_t>(traffic);
        m_listener->TrafficLooked(m_work, time);
    }
    // Without a free speed there is nothing to compare with.
    if (free <= 0 || cost == kRCExcludedCost) {
        return 0;
    }
    const uint32_t f = static_cast<uint32_t>(free);
    if (traffic == 0) {
        cost = kRCExcludedCost;   // standing traffic: no way through this hour
        return 1;
    }
    if (traffic == f || (traffic > f && m_speedUp != 1)) {
        return 0;
    }
    cost = cvnRCSegmentCost::Scale(cost, f, traffic);
    return 1;
}
