// Routes and tracks are store objects whose text lives in a GPX file a data-file record names.
// Both are made the same way: an id, a data-file slot and its record, then the object's header;
// a failure on the way gives back all that was taken, so no half-made object stays behind.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class UGDS;
class UgdsDataFileRecord;
class UgdsTrackSession;
enum class UgdsPathKey : int;

namespace UgdsGpxObject {

// What one kind of object does while it is made.
struct Steps {
    std::function<uint32_t()> newId;
    // Fills the record of the object's file at slot; false when the object cannot be made.
    std::function<bool(UgdsDataFileRecord& record, uint32_t slot)> fillRecord;
    // Builds and writes the object's header under id.
    std::function<bool(uint32_t id)> storeHeader;
    // After a failure: frees the object's slot when id is not 0, and its header's blocks.
    std::function<void(uint32_t id)> release;
};

// Where a new file the store writes goes: the selected folder of key, made to exist, and in it
// only name's last part, made safe ("/" and ".." cannot leave the folder). storage is the
// folder's (0..3). Empty, with UGDS_ERR_WRONG_DATA, when no folder is selected.
std::u16string NewFilePath(UGDS& engine, UgdsPathKey key, const char16_t* name, uint32_t& storage);

// Runs the steps inside session. On failure frees the data-file slot, releases the object,
// removes the file at removeOnFailure unless it is null, and returns 0; else the new id once
// the session ends well.
uint32_t Create(UGDS& engine, UgdsTrackSession& session, const Steps& steps, const char16_t* removeOnFailure);

// fillRecord's work for a file the store writes itself at path: a fresh record for it, then
// write, whose head length and end offset the record keeps, and on success the file's info.
bool FillWrittenRecord(UgdsDataFileRecord& record, const std::u16string& path, uint32_t kind, uint32_t storage,
                       const std::function<bool(uint32_t& headLength, uint32_t& endOffset)>& write);

}  // namespace UgdsGpxObject
