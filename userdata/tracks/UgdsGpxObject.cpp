#include "UgdsGpxObject.h"

#include "UGDS.h"
#include "UgdsDataFiles.h"
#include "UgdsStrips.h"
#include "UgdsTrackStore.h"
#include "cvnOSAbstraction.h"

#include <algorithm>

namespace UgdsGpxObject {

std::u16string NewFilePath(UGDS& engine, UgdsPathKey key, const char16_t* name, uint32_t& storage)
{
    CPTHI_MutablePath& folders = engine.PathState().Set(key);
    const char16_t* folder = folders.GetSelectedPath();
    if (folder == nullptr || *folder == 0) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return {};
    }
    storage = static_cast<uint32_t>(std::max(folders.GetSelectedStorage(), 0)) & 3;
    PTHI_CheckDir(folder, true);
    return UGDS::SafeFilePath(folder, name);
}

uint32_t Create(UGDS& engine, UgdsTrackSession& session, const Steps& steps, const char16_t* removeOnFailure)
{
    const uint32_t id = steps.newId();
    const uint32_t slot = id ? engine.Strips().XmlSlotAlloc() : 0;
    bool ok = slot != 0;
    if (ok) {
        UgdsXmlSlotAccess access(engine, slot, true);
        if (!access.Ok()) {
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            ok = false;
        } else {
            UgdsDataFileRecord record(access.Data());
            ok = steps.fillRecord(record, slot);
            access.MarkChanged();
        }
    }
    ok = ok && steps.storeHeader(id);
    if (!ok) {
        if (slot)
            engine.Strips().XmlSlotFree(slot);
        steps.release(id);
        if (removeOnFailure != nullptr)
            cvnOS_DeleteFile(removeOnFailure);
        return 0;
    }
    return session.End() == 1 ? id : 0;
}

bool FillWrittenRecord(UgdsDataFileRecord& record, const std::u16string& path, uint32_t kind, uint32_t storage,
                       const std::function<bool(uint32_t& headLength, uint32_t& endOffset)>& write)
{
    record.InitGpxFile(path.c_str(), kind, storage);
    uint32_t headLength = 0, endOffset = 0;
    const bool ok = write(headLength, endOffset);
    record.SetU32(UgdsDataFileRecord::kHeadLength, headLength);
    record.SetU32(UgdsDataFileRecord::kAppendPosition, endOffset);
    if (ok)
        record.RefreshInfo();
    return ok;
}

}  // namespace UgdsGpxObject
