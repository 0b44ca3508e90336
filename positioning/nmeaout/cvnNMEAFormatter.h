// The NMEA 0183 sentences the navigator writes for a connected computer: GLL, VTG, GGA, RMC,
// GSA, GSV from the epoch's detailed record and satellites, RMB, BWC, APA, APB, XTE from the
// point-to-point guidance. Each sentence is appended to a caller's text at its length, which
// grows by the bytes written; a sentence that does not fit is left out whole. Numbers are
// written without the locale.
#pragma once

#include <cstddef>
#include <cstdint>

#include "cvnAlarmsGuidance.h"
#include "cvnDetailedPVTData.h"
#include "cvnSatelliteInfo.h"

// Writes value in exactly the format's width (no terminator): an optional "%", "+", "0",
// the width and optionally "." and decimals, as "05", "04.1", "+06.3". Integer digits that
// do not fit show "*". False for a format it cannot read.
bool cvnNMEAFormatNumber(double value, const char* format, char* buffer);

class cvnNMEAFormatter {
public:
    static constexpr int16_t kTextBytes = 256;

    // 3 writes latitude and longitude minutes with four decimals, 1 and 2 with two.
    void SetProtocol(int protocol) { m_protocol = protocol == 1 || protocol == 2 ? protocol : 3; }
    int Protocol() const { return m_protocol; }

    void Gll(const cvnDetailedPVTData_t& fix, char* text, int16_t& length);
    void Vtg(const cvnDetailedPVTData_t& fix, char* text, int16_t& length);
    void Gga(const cvnDetailedPVTData_t& fix, char* text, int16_t& length);
    void Rmc(const cvnDetailedPVTData_t& fix, char* text, int16_t& length);
    void Gsa(const cvnDetailedPVTData_t& fix, const cvnSatelliteInfo_t& satellites, char* text, int16_t& length);
    // Three sentences.
    void Gsv(const cvnSatelliteInfo_t& satellites, char* text, int16_t& length);
    void Rmb(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& guidance, char* text, int16_t& length);
    void Bwc(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& guidance, char* text, int16_t& length);
    void Apa(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& guidance, char* text, int16_t& length);
    void Apb(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& guidance, char* text, int16_t& length);
    void Xte(const cvnDetailedPVTData_t& fix, const cvnOffRoadGuidanceData_t& guidance, char* text, int16_t& length);

    // Height of the geoid above the ellipsoid, metres, from a 10-degree grid. A position within
    // 0.02 degrees of the previous one gets the previous result.
    float GeoidSeparation(double latitude, double longitude);

private:
    int m_protocol = 3;
    bool m_geoidKnown = false;
    double m_geoidLatitude = 0.0;
    double m_geoidLongitude = 0.0;
    float m_geoidResult = 0.0f;
};
