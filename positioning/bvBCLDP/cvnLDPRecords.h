// The positioning component's own records on the data bus (items 0x02000006, 0x02000008, 0x0200000A,
// 0x0200000E, 0x0200000F, 0x02000010, 0x02000011, 0x02000014, command 0x02007001) and the receiver
// blocks the controllers share with the component.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "CRoadSegment.h"
#include "cvnCDataItem.h"
#include "cvnDetailedPVTData.h"
#include "cvnMGUpcomingList.h"
#include "cvnManeuver.h"
#include "cvnSatelliteInfo.h"
#include "cvnSerialFields.h"
#include "cvnSerialObject.h"

// The detailed record and the satellites of one epoch. Byte form: each in its own.
class cvnPVTSatellitesData_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return detailed.Serialize(buffer) == 0 && satellites.Serialize(buffer) == 0 ? 0 : -1;
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return detailed.DeSerialize(buffer) == 0 && satellites.DeSerialize(buffer) == 0 ? 0 : -1;
    }

    cvnDetailedPVTData_t detailed;
    cvnSatelliteInfo_t satellites;
};

// Receiver information from the chipset controller. Byte form 124 bytes: three words, the
// 80 text bytes, eight words.
class cvnLDPReceiverInfo_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 124;
    static constexpr size_t kFirmwareChars = 80;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, readyWord, confirmedProfile, engineMode, firmware, words);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        const int read = cvnReadFields(buffer, readyWord, confirmedProfile, engineMode, firmware, words);
        firmware[kFirmwareChars - 1] = '\0';
        return read;
    }

    int32_t readyWord = 0;
    int32_t confirmedProfile = 0;  // 0 unknown, 1 vehicle, 2 outdoor
    int32_t engineMode = 1;
    char firmware[kFirmwareChars] = {};
    int32_t words[8] = {};
};

// Status of the component. Byte form 6 bytes.
class cvnLDPStatus_t : public cvnSerialObject {
public:
    static constexpr int32_t kLive = 0;
    static constexpr int32_t kReplaying = 1;
    static constexpr int32_t kReplayPaused = 2;
    static constexpr int32_t kSimulating = 3;
    static constexpr int32_t kSimulationPaused = 4;

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, mode, receiverInput, recording);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, mode, receiverInput, recording); }

    int32_t mode = kLive;
    uint8_t receiverInput = 1;
    uint8_t recording = 0;
};

// One byte: receiver activity (0x02000014), on a flagged road (0x0200000E).
class cvnLDPByte_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override { return cvnWriteFields(buffer, value); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, value); }
    uint8_t value = 0;
};

// The value of item 0x0200000C: the generator's road description with the maneuver ahead and
// the one after it, at the generator's text capacity.
class cvnManeuverItem_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override { return list.Serialize(buffer); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return list.DeSerialize(buffer); }

    cvnManeuverList list;
    cvnManeuver current;
    cvnManeuver next;
};

// The road segments ahead as the maneuver generator lists them (item 0x0200000F). No byte
// form: the list stays in the process. Copies are deep, so a subscriber's copy outlives the
// generator's next list.
class cvnSegmentListData_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer&) const override { return 0; }
    int DeSerialize(cvnCSerialBuffer&) override { return 0; }
    void Clear()
    {
        segments.clear();
        value = -1;
        upcoming = cvnMGUpcomingList{};
        distance = 0xFFFFFFFFu;
    }

    std::vector<CRoadSegment> segments;  // every path's segments in order
    int32_t value = -1;  // the generator's value beside the list; -1 when empty
    cvnMGUpcomingList upcoming;          // the paths with their labels and exit names
    uint32_t distance = 0xFFFFFFFFu;     // metres to the fork
};

// Speed limit of the matched road. Byte form 12 bytes.
class cvnSpeedLimitData_t : public cvnSerialObject {
public:
    static constexpr int32_t kUnknown = 3;
    int Serialize(cvnCSerialBuffer& buffer) const override { return cvnWriteFields(buffer, limit, speed, state); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, limit, speed, state); }
    float limit = 0.0f;  // km/h
    float speed = 0.0f;  // km/h
    int32_t state = kUnknown;
};

// State of an external position source. Byte form 5 bytes.
class cvnExtSimState_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override { return cvnWriteFields(buffer, first, second, flag); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, first, second, flag); }
    int16_t first = 0;
    int16_t second = 0;
    uint8_t flag = 0;
};

// Configuration handed to the maneuver generator. Byte form 9 bytes: the 4-byte reference
// of the text buffer (a number the owner gives it, never the pointer), capacity, last value.
class cvnMGConfig_t : public cvnSerialObject {
public:
    static constexpr uint32_t kByteFormSize = 9;
    using TextCallback = void (*)(int32_t, const char16_t*);

    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, textBufferRef, textCapacity, lastValue);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, textBufferRef, textCapacity, lastValue);
    }

    uint32_t textBufferRef = 0;
    uint8_t textCapacity = 80;
    int32_t lastValue = 2;
    // Process-local, not part of the byte form.
    char16_t* textBuffer = nullptr;
    TextCallback textCallback = nullptr;
};

// Parameters of simulation and playback (item 0x02005003): the speed factor and the two
// integers handed to the simulator or the player's seek. Byte form 12 bytes.
class cvnSimulationParams_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override { return cvnWriteFields(buffer, speedFactor, first, second); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, speedFactor, first, second); }
    float speedFactor = 1.0f;
    int32_t first = 0;
    int32_t second = 0;
};

// The player commands' five integers: object, start index, first option, second option,
// interval. Byte form 20 bytes.
class cvnPlayerParams_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override { return cvnWriteFields(buffer, values); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, values); }
    int32_t values[5] = {};
};

// Two integers of the command items that carry a pair. Byte form 8 bytes.
class cvnIntPairData_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override { return cvnWriteFields(buffer, first, second); }
    int DeSerialize(cvnCSerialBuffer& buffer) override { return cvnReadFields(buffer, first, second); }
    int32_t first = 0;
    int32_t second = 0;
};

// The last known position as the saved settings keep it. Byte form 42 bytes.
class cvnLastPositionData_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, latitude, longitude, altitude, gpsWeek, secondsOfWeek, value, heading);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, latitude, longitude, altitude, gpsWeek, secondsOfWeek, value, heading);
    }
    double longitude = 0.0;
    double latitude = 0.0;
    double altitude = 0.0;
    int16_t gpsWeek = 0;
    double secondsOfWeek = 0.0;
    int32_t value = 0;
    float heading = 0.0f;
};

// Speed-limit tolerances read from 0x0D000034. Byte form 7 bytes.
class cvnSpeedLimitSettings_t : public cvnSerialObject {
public:
    int Serialize(cvnCSerialBuffer& buffer) const override
    {
        return cvnWriteFields(buffer, byte0, byte1, byte2, toleranceA, toleranceB);
    }
    int DeSerialize(cvnCSerialBuffer& buffer) override
    {
        return cvnReadFields(buffer, byte0, byte1, byte2, toleranceA, toleranceB);
    }
    uint8_t byte0 = 0;
    uint8_t byte1 = 1;
    uint8_t byte2 = 0;
    int16_t toleranceA = 10;
    int16_t toleranceB = 5;
};

// Receiver settings from section LDP, handed to the controllers by reference.
struct cvnLDPGpsSettings_t {
    int32_t OutdoorElevationMaskAngle = 8;
    int32_t OutdoorSNRPowerMask = 23;
    int32_t OutdoorUseTrackSmoothing = 0;
    int32_t OutdoorUseStaticNavigation = 0;
    int32_t VehicleNavElevationMaskAngle = 10;
    int32_t VehicleNavSNRPowerMask = 8;
    int32_t VehicleNavUseTrackSmoothing = 1;
    int32_t VehicleNavUseStaticNavigation = 1;
    int32_t GpsDelayBeforeSwitchToNMEA = 300;  // ms
    int32_t GpsDelayAfterCommand = 100;        // ms
    int32_t GpsDelayAfterNmeaWrite = 100;      // ms
    int32_t GpsDelayAfterModeSwitch = 300;     // ms
    int32_t GpsDisableNmeaBeforeSwitch = 1;
    int32_t GpsEnableVTGmessage = 0;
    int32_t GpsAcceptNofixPosition = 0;
    int32_t GpsComReadBufferSize = 100;  // bytes
    int32_t GpsComReadTimeout = 200;     // ms
    int32_t GpsUseTwoPorts = 0;
    int32_t GpsNoActivityTimeout = 10000;  // ms
};

// Port and chipset from section LDP.
struct cvnLDPPortConfig_t {
    char16_t portName[11] = u"COM1:";
    uint32_t baudRate = 9600;
    uint8_t byteSize = 8;
    uint8_t parity = 0;
    uint8_t stopBits = 0;
    int32_t chipsetKind = 0;
    int32_t engineMode = 1;
};
