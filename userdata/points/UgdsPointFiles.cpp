#include "UgdsPointFiles.h"

#include "UGDS.h"
#include "UgdsCommaFile.h"
#include "UgdsDataFiles.h"
#include "UgdsPointIndex.h"
#include "UgdsSessionScope.h"
#include "UgdsSync.h"
#include "UgdsTrace.h"
#include "XmlFileReader.h"
#include "XmlParsedPoints.h"
#include "cvnOSAbstraction.h"

#include <algorithm>
#include <cstring>
#include <vector>

int PTHI_ReadGpxPointFile(UGDS& engine, uint8_t* data, uint32_t slot)
{
    if (data == nullptr) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return -1;
    }
    UgdsDataFileRecord record(data);
    record.SetU32(UgdsDataFileRecord::kHeadRefresh, 1);
    std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderGpx);
    if (!reader) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return -1;
    }
    char16_t path[UgdsDataFileRecord::kPathUnits];
    record.Path(path);
    uint8_t head[kXmlHeadBytes];
    const int headLength = reader->ReadHeader(path, head);
    if (headLength <= 0) {
        // Not a GPX file: never taken as an empty one, which new points would be written into.
        engine.SetError(UGDS_ERR_XML, 0);
        return -1;
    }
    record.SetHeadCopy(head, static_cast<uint32_t>(headLength));
    uint32_t append = 0, entriesStart = 0, kind = 0, deleted = 0;
    const int read = reader->ReadPointFile(path, static_cast<int>(slot),
                                           static_cast<int>(record.U32(UgdsDataFileRecord::kStorage)), &append,
                                           &entriesStart, &kind, &deleted);
    record.SetU32(UgdsDataFileRecord::kKind, kind);
    record.SetU32(UgdsDataFileRecord::kDeletedBytes, deleted);
    record.SetU32(UgdsDataFileRecord::kAppendPosition, append);
    record.SetU32(UgdsDataFileRecord::kHeadLength, entriesStart);
    if (read >= 0)
        record.SetU32(UgdsDataFileRecord::kLiveEntries, static_cast<uint32_t>(read));
    return read;
}

namespace {

// The points of a parsed file, registered as its reading registers them: in file order, in
// batches of the reading's size.
int IndexParsedPoints(UGDS& engine, uint8_t* data, uint32_t slot, XmlParsedPoints& parsed)
{
    constexpr size_t kBatch = 100;
    UgdsDataFileRecord record(data);
    record.SetU32(UgdsDataFileRecord::kHeadRefresh, 1);
    std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderGpx);
    if (!reader) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return -1;
    }
    char16_t path[UgdsDataFileRecord::kPathUnits];
    record.Path(path);
    uint8_t head[kXmlHeadBytes];
    const int headLength = reader->ReadHeader(path, head);
    if (headLength <= 0) {
        engine.SetError(UGDS_ERR_XML, 0);
        return -1;
    }
    record.SetHeadCopy(head, static_cast<uint32_t>(headLength));
    const uint32_t storage = record.U32(UgdsDataFileRecord::kStorage) & 3;
    int read = 0;
    std::vector<PointRecord>& points = parsed.records;
    for (size_t at = 0; at < points.size(); at += kBatch) {
        const size_t count = std::min(kBatch, points.size() - at);
        for (size_t i = at; i < at + count; ++i) {
            PointRecord& r = points[i];
            r.location |= slot << 20;
            r.cp.flags = (r.cp.flags & ~UgdsCpState::kStorageMask) | (storage << UgdsCpState::kStorageShift);
        }
        read += Point_IndexCPEverywhere(engine, points.data() + at, static_cast<int>(count));
    }
    record.SetU32(UgdsDataFileRecord::kKind, parsed.kind);
    record.SetU32(UgdsDataFileRecord::kDeletedBytes, 0);
    record.SetU32(UgdsDataFileRecord::kAppendPosition, parsed.append);
    record.SetU32(UgdsDataFileRecord::kHeadLength, parsed.headLength);
    record.SetU32(UgdsDataFileRecord::kLiveEntries, static_cast<uint32_t>(read));
    return read;
}

// A new data-file record for the path and its reading; on failure no record and none of the
// points stay.
template <class Read>
int SwallowPointFile(UGDS& engine, const char16_t* path, uint32_t storage, Read readFile, uint32_t kind = 1)
{
    const bool opened = (engine.Flags() & UGDS::kFlagSession) == 0;
    if (opened && engine.StartSession() != 1)
        return -1;
    int read = -1;
    const uint32_t slot = engine.Strips().XmlSlotAlloc();
    if (slot != 0) {
        {
            UgdsXmlSlotAccess access(engine, slot, false);
            if (!access.Ok()) {
                UGDS_Trace("Point_SwallowXmlFile: Error #1");
                engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            } else {
                std::memset(access.Data(), 0, UgdsDataFileRecord::kBytes);
                UgdsDataFileRecord record(access.Data());
                record.SetPath(path);
                record.RefreshInfo();
                record.SetU32(UgdsDataFileRecord::kStorage, storage);
                access.MarkChanged();
                read = readFile(access.Data(), slot);
            }
        }
        // A file that did not read is not the store's: no record of it stays, so no new entry
        // is ever appended to it, and none of the points registered before the failure stays
        // either (their texts would be read from whatever file takes the slot next).
        if (read < 0) {
            const int error = engine.LastError(), details = engine.LastErrorDetails();
            // Should some stay, so does the record they point into, for the next
            // synchronisation to drop.
            if (PTHI_DeleteFileObjects(engine, slot, kind) != 1)
                UGDS_Trace("Point_SwallowXmlFile: Error #2");
            engine.SetError(error, details);
        }
    }
    if (opened)
        engine.EndSession();
    return read;
}

}  // namespace

int Point_SwallowXmlFile(UGDS& engine, const char16_t* path, uint32_t storage)
{
    return SwallowPointFile(engine, path, storage,
                            [&](uint8_t* data, uint32_t slot) { return PTHI_ReadGpxPointFile(engine, data, slot); });
}

int Point_SwallowParsedPoints(UGDS& engine, XmlParsedPoints& parsed, uint32_t storage)
{
    return SwallowPointFile(engine, parsed.path.c_str(), storage, [&](uint8_t* data, uint32_t slot) {
        return IndexParsedPoints(engine, data, slot, parsed);
    });
}

int PTHI_SwallowSpeedTrapFile(UGDS& engine, const char16_t* path, uint32_t storage)
{
    constexpr uint32_t kSpeedTraps = 8, kByteOrderMark = 3;
    uint32_t headLength = 0;
    UgdsSessionScope session(engine);
    const int read = SwallowPointFile(
        engine, path, storage,
        [&](uint8_t* data, uint32_t slot) {
            UgdsDataFileRecord record(data);
            record.SetU32(UgdsDataFileRecord::kKind, kSpeedTraps);
            UgdsCommaFileInfo file;
            file.path = path;
            std::vector<UgdsCommaRecord> lines;
            if (!CSV_ReadFile(&engine, static_cast<int>(slot), file, lines))
                return -1;
            // The column line goes in front of a speed trap's line when its text is asked for.
            record.SetHeadCopy(file.head, file.headLength);
            headLength = file.headLength;
            std::vector<PointRecord> points(lines.size());
            for (size_t i = 0; i < lines.size(); ++i) {
                const UgdsCommaRecord& line = lines[i];
                PointRecord& r = points[i];
                r.cp.lon = line.lon;
                r.cp.lat = line.lat;
                r.cp.id = line.id & 0xF;
                r.cp.flags = (line.flags & ~UgdsCpState::kStorageMask) | (storage & 3) << UgdsCpState::kStorageShift;
                r.cp.symbol = line.symbol;
                std::memcpy(r.cp.name, line.name, sizeof(r.cp.name));
                r.cp.name[kUgdsCpNameUnits - 1] = 0;
                r.time = line.time;
                r.textOffset = line.textOffset;
                r.location = line.location;
            }
            const int read = points.empty() ? 0 : Point_IndexCPEverywhere(engine, points.data(), static_cast<int>(points.size()));
            if (read >= 0)
                record.SetU32(UgdsDataFileRecord::kLiveEntries, static_cast<uint32_t>(read));
            return read;
        },
        kSpeedTraps);
    if (read == 0) {
        // A file of nothing but its column line is no data file of the store's; one with lines
        // that give no speed trap is the user's and stays.
        const uint32_t slot = engine.Strips().XmlSlotFind(path);
        cvnOSFileInfo_t info;
        if (slot != 0 && cvnOS_GetFileInfo(path, &info) == 1 && info.sizeHigh == 0 &&
            info.sizeLow <= kByteOrderMark + headLength + 2) {
            engine.Strips().XmlSlotFree(slot);
            cvnOS_DeleteFile(path);
        }
    }
    return read;
}
