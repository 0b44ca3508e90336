#include "UgdsPointFiles.h"

#include "UGDS.h"
#include "UgdsDataFiles.h"
#include "UgdsSync.h"
#include "UgdsTrace.h"
#include "XmlFileReader.h"

#include <cstring>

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

int Point_SwallowXmlFile(UGDS& engine, const char16_t* path, uint32_t storage)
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
                read = PTHI_ReadGpxPointFile(engine, access.Data(), slot);
            }
        }
        // A file that did not read is not the store's: no record of it stays, so no new entry
        // is ever appended to it, and none of the points registered before the failure stays
        // either (their texts would be read from whatever file takes the slot next).
        if (read < 0) {
            const int error = engine.LastError(), details = engine.LastErrorDetails();
            // Should some stay, so does the record they point into, for the next
            // synchronisation to drop.
            if (PTHI_DeleteFileObjects(engine, slot, 1) != 1)
                UGDS_Trace("Point_SwallowXmlFile: Error #2");
            engine.SetError(error, details);
        }
    }
    if (opened)
        engine.EndSession();
    return read;
}
