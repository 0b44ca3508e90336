// What the export flow asks of the export of stored objects into GPX files: the export of one
// list of ids of one store kind, the card and space questions before it, and the connections
// of its two signals (progress in percent, and the end with the target path and status).
#pragma once

#include "UgdsObjects.h"

#include <QSharedPointer>
#include <QVector>

#include <cstdint>

class QObject;

// The status of an export: kExportOk, kExportPartial (stopped for lack of space) or
// kExportFailed.
using cvnStatus_t = int32_t;

namespace ns_Export {

constexpr cvnStatus_t kExportOk = 0;
constexpr cvnStatus_t kExportPartial = 507;
constexpr cvnStatus_t kExportFailed = -1;

class IExportManager {
public:
    virtual ~IExportManager() = default;
    // Runs to its end on the calling thread; the signals come on the way. kind is the store
    // kind of every id: 1 waypoints, 2 geocaches, 0x80 tracks, 0x100 routes.
    virtual void Export(UGDS_Object_e kind, QVector<uint> ids) = 0;
    virtual bool IsSdCardPresent() = 0;
    // More than 20 MiB free on the target volume; an unreadable volume has none.
    virtual bool HasEnoughSpace() = 0;
    // The slot text as SLOT() writes it; false when the connection cannot be made.
    virtual bool ConnectExportCompleted(QObject* receiver, const char* slot) = 0;
    virtual bool ConnectExportProgress(QObject* receiver, const char* slot) = 0;
};

using IExportManagerPtr = QSharedPointer<IExportManager>;

// A manager for one export to the SD card (true) or the device.
IExportManagerPtr CreateExportManager(bool toSdCard);

}  // namespace ns_Export
