// Hourly traffic speeds on the cost of a traffic segment: the cost grows by the ratio of the
// segment's free speed to the speed recorded for the hour of travel.
#pragma once

#include "CDateTime.h"
#include "CRoadSegment.h"

#include <cstdint>

constexpr uint32_t kRCTrafficHours = 24;

// The map's hourly speed tables of a traffic record; 1 with the table filled, 0 when there is
// none. Direction 1 is travel from the lower end-node number to the higher.
class IHourlySpeedSource {
public:
    virtual ~IHourlySpeedSource() = default;
    virtual int GetHourlySpeeds(uint32_t layerId, uint32_t speedClass, uint32_t trafficRecord, uint32_t direction,
                                uint32_t dayClass, uint8_t (&table)[kRCTrafficHours]) = 0;
    virtual int GetHourlySpeedsBothWays(uint32_t layerId, uint32_t speedClass, uint32_t trafficRecord,
                                        uint32_t dayClass, uint8_t (&table)[kRCTrafficHours]) = 0;
};

// What a listener is shown of each lookup that found a table.
struct cvnRCTrafficWorkRecord {
    CRoadSegment segment;
    uint8_t reserved[24] = {};
    uint16_t freeSpeed = 0;
    uint16_t trafficSpeed = 0;
};

class ITrafficLookupListener {
public:
    virtual ~ITrafficLookupListener() = default;
    virtual void TrafficLooked(const cvnRCTrafficWorkRecord& record, const CDateTime& time) = 0;
};

class cvnRCTrafficLookupState {
public:
    // freeSpeeds: km/h by speed category; null takes the routing layers' table. speedUp 1 lets a
    // traffic speed above the free speed lower the cost.
    cvnRCTrafficLookupState(IHourlySpeedSource& source, ITrafficLookupListener* listener, uint32_t speedUp,
                            const int16_t* freeSpeeds = nullptr, uint32_t freeSpeedCount = 0);

    // 1 when the cost was changed. A recorded speed of 0 closes the segment for that hour: the
    // cost becomes excluded (0xFFFFFFFF). Scaled costs saturate at 0xFFFFFFFE.
    int ApplyTraffic(const CRoadSegment& segment, uint32_t trafficRecord, const CDateTime& time, bool reversed,
                     uint32_t& cost, bool bothWays);

    const uint8_t (&HourlyTable() const)[kRCTrafficHours] { return m_hourly; }

private:
    IHourlySpeedSource& m_source;
    ITrafficLookupListener* m_listener;
    uint32_t m_speedUp;
    const int16_t* m_freeSpeeds;
    uint32_t m_freeSpeedCount;
    uint8_t m_hourly[kRCTrafficHours] = {};
    cvnRCTrafficWorkRecord m_work;
};
