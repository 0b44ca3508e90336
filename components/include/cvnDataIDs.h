// Data identifiers of the data bus: the owning component's prefix in bits 24-31, the item
// number in bits 0-23. A value with only the prefix set names the component itself.
#pragma once

#include <cstdint>

constexpr uint32_t CVN_ID_PREFIX_MASK = 0xFF000000;
constexpr uint32_t CVN_ID_ITEM_MASK = 0x00FFFFFF;

// Component prefixes.
constexpr uint32_t CVN_ID_POSITIONING = 0x02000000;
constexpr uint32_t CVN_ID_NAVINFO = 0x04000000;
constexpr uint32_t CVN_ID_ALARMS = 0x07000000;
constexpr uint32_t CVN_ID_EARLY_COMPONENT = 0x0D000000;  // reserved; no component uses it
constexpr uint32_t CVN_ID_NMEA = 0x14000000;
constexpr uint32_t CVN_ID_SETTINGS = 0x1B000000;
constexpr uint32_t CVN_ID_P2P = 0x1C000000;

// The point-to-point utility's off-road guidance record (cvnOffRoadGuidanceData_t), which
// components and screens besides its owner follow.
constexpr uint32_t CVN_ID_P2P_GUIDANCE = 0x1C000024;

// Items of the application's start-up that no component of the table owns: sends to them
// fail quietly (-1) and nothing waits for them.
constexpr uint32_t CVN_ID_GPS_OFF_NOTICE = 0x1F000005;
constexpr uint32_t CVN_ID_GPS_ON_NOTICE = 0x1F000006;
constexpr uint32_t CVN_ID_STARTUP_ACTIVATION = 0x1F000008;
// The track retrieval after an active suspend: its notices (started, a retrieved position,
// finished) and the request that would start it. No component owns them either.
constexpr uint32_t CVN_ID_TRACK_RETRIEVAL_STARTED = 0x1F000001;
constexpr uint32_t CVN_ID_TRACK_RETRIEVAL_POSITION = 0x1F000002;
constexpr uint32_t CVN_ID_TRACK_RETRIEVAL_FINISHED = 0x1F000004;
constexpr uint32_t CVN_ID_TRACK_RETRIEVAL_REQUEST = 0x1F001000;
constexpr uint32_t CVN_ID_GUIDANCE_CONFIG = 0x05000020;
constexpr uint32_t CVN_ID_CURRENT_MANEUVER = 0x03000009;  // nothing publishes it: subscribers keep the empty record
constexpr uint32_t CVN_ID_SOUND_PLAY = 0x06000002;  // key clicks of model kind 0
constexpr uint32_t CVN_ID_GUIDANCE_SOUND_CONFIG = 0x06000013;
constexpr uint32_t CVN_ID_GUIDANCE_SOUND_RESET = 0x06000014;

// Command items of a component are numbered from here up, grouped by thousands.
constexpr uint32_t CVN_ID_FIRST_COMMAND_ITEM = 0x1000;

constexpr uint32_t cvnDataID_Prefix(uint32_t id) { return id & CVN_ID_PREFIX_MASK; }
constexpr uint32_t cvnDataID_Item(uint32_t id) { return id & CVN_ID_ITEM_MASK; }

// Items whose prefix has the bits 0x0D set are taken over through their byte form only,
// never by direct record copy (0x1F among the prefixes in use).
constexpr bool cvnDataID_IsByteForm(uint32_t id) { return (id & 0x0D000000) == 0x0D000000; }

// Items whose objects are shared, reference-counted route results: the bus holds a
// reference to them instead of copying them.
constexpr bool cvnDataID_IsRefCounted(uint32_t id)
{
    switch (id) {
    case 0x03000013:
    case 0x03000014:
    case 0x03000015:
    case 0x05000002:
    case 0x05000003:
    case 0x05000004:
    case 0x09000003:
        return true;
    default:
        return false;
    }
}
