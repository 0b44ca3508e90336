// The commands of the positioning component as data-bus sends: receiver power, SBAS, and the
// log recorder and player. Each is true when the positioning component took the item.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

#include "cvnDataIDs.h"
#include "cvnSerialObject.h"

// A log command's record: the path (at most 260 wide characters) and the repeat flag.
class cvnLdpLogCommand_t : public cvnSerialObject {
public:
    static constexpr size_t kMaxPathChars = 260;
    int Serialize(cvnCSerialBuffer& buffer) const override;
    int DeSerialize(cvnCSerialBuffer& buffer) override;

    std::u16string path;
    int32_t repeat = 0;
};

class LdpCommandsManager : public QObject {
    Q_OBJECT
public:
    static constexpr uint32_t kGpsOn = 0x02001001;
    static constexpr uint32_t kGpsOff = 0x02001002;
    static constexpr uint32_t kSbasOn = 0x02001003;
    static constexpr uint32_t kSbasOff = 0x02001004;
    static constexpr uint32_t kStartRecordLog = 0x02004001;
    static constexpr uint32_t kStartPlayLog = 0x02004003;
    static constexpr uint32_t kStopPlayLog = 0x02004004;
    static constexpr uint32_t kPlayLogRepeat = 0x02004005;
    // Announced alongside the receiver power; no component owns them.
    static constexpr uint32_t kGpsOnNotice = CVN_ID_GPS_ON_NOTICE;
    static constexpr uint32_t kGpsOffNotice = CVN_ID_GPS_OFF_NOTICE;

    // Always succeeds.
    bool Initialize() { return true; }

    bool SetGpsPower(bool on);
    bool SetSbas(bool on);
    bool StartRecordLog(const QString& path);
    // Stops a running replay first.
    bool StartPlayLog(const QString& path, bool repeat);
    bool SetPlayLogRepeat(bool repeat);
};
