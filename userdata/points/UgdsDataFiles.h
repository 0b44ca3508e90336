// The data-file record the store keeps for every file it has read or created, the default
// files (new waypoints, geocaches, speed traps, geocache extensions, the address-book files)
// and the byte-level routines of the Parts that write data files.
#pragma once

#include "UgdsPaths.h"
#include "cvnOSAbstraction.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class UGDS;

// A view of one 1024-byte record (little-endian words, as the block file holds them).
class UgdsDataFileRecord {
public:
    enum Field : uint32_t {
        kAppendPosition = 0,
        kHeadLength = 4,
        kLiveEntries = 8,
        kInfo = 12,  // 36 bytes of file information
        kPath = 48,
        kHeadCopyLength = 568,
        kKind = 572,
        kStorage = 576,
        kHeadRefresh = 580,
        kDeletedBytes = 584,
        kHeadCopy = 588,
    };
    static constexpr uint32_t kBytes = 1024;
    static constexpr uint32_t kPathUnits = 260;
    static constexpr uint32_t kHeadCopyBytes = 436;
    static constexpr uint32_t kGcExtensionsKind = 0x10000;

    explicit UgdsDataFileRecord(const uint8_t* data) : data_(const_cast<uint8_t*>(data)) {}

    uint32_t U32(Field field) const
    {
        uint32_t value;
        std::memcpy(&value, data_ + field, 4);
        return value;
    }
    void SetU32(Field field, uint32_t value) { std::memcpy(data_ + field, &value, 4); }
    void Path(char16_t (&out)[kPathUnits]) const
    {
        std::memcpy(out, data_ + kPath, sizeof(out));
        out[kPathUnits - 1] = 0;
    }
    void SetPath(const char16_t* path);
    cvnOSFileInfo_t Info() const
    {
        cvnOSFileInfo_t info;
        std::memcpy(&info, data_ + kInfo, sizeof(info));
        return info;
    }
    void SetInfo(const cvnOSFileInfo_t& info) { std::memcpy(data_ + kInfo, &info, sizeof(info)); }
    // Reads the file's information again after a write; false when the file is gone.
    bool RefreshInfo();
    const uint8_t* HeadCopy() const { return data_ + kHeadCopy; }
    void SetHeadCopy(const void* bytes, uint32_t length);
    // A fresh record of a GPX file the store writes itself (a track or route file): zeroed,
    // with its path, the short GPX head as its head copy, its kind and storage, one entry.
    void InitGpxFile(const char16_t* path, uint32_t kind, uint32_t storage);
    uint8_t* Data() const { return data_; }

private:
    uint8_t* data_;
};
static_assert(sizeof(cvnOSFileInfo_t) == 36);

namespace UgdsDataFileTexts {
extern const char kShortGpxHead[];     // 61 bytes
extern const char kSpeedTrapColumns[];  // byte-order mark and the column line
extern const char kAddressBookHead[];  // 70 bytes
extern const char kAddressBookFooter[];
}  // namespace UgdsDataFileTexts

// Reads a data file the store does not know yet into it (the point-file Part provides it); the
// number of objects read, or a negative value.
using UgdsFileSwallower = int (*)(UGDS& engine, const char16_t* path, uint32_t storage, uint32_t kind);
void PTHI_SetFileSwallower(UgdsFileSwallower swallower);

int PTHI_CreateZeroGpxFile(UGDS& engine, const char16_t* path, const char* head, uint32_t headBytes,
                           const char* footer, uint32_t footerBytes, uint32_t& headLength);
// The slot of the set's file, read in or created when needed; 0 on failure.
uint32_t PTHI_GetOrCreateDataFile(UGDS& engine, uint32_t& slotCache, CPTHI_MutablePath& set, uint32_t kind,
                                  const char* headCopy, uint32_t headCopyBytes, const char* fileHead,
                                  uint32_t fileHeadBytes, const char* footer, uint32_t footerBytes);
uint32_t PTHI_GetNewWpFile(UGDS& engine);
uint32_t PTHI_GetNewGcFile(UGDS& engine);
uint32_t PTHI_GetNewStFile(UGDS& engine);
uint32_t PTHI_GetGcExtensionsFile(UGDS& engine);
uint32_t PTHI_GetAddressBookFile(UGDS& engine, UgdsFixedFile which);

// Byte-level routines; 0 on success, -1 on failure.
int TXT_WriteAt(cvnHANDLE file, const char* text, bool widen, int64_t offset);
bool TXT_IsUtf16(const uint8_t* bytes, size_t length);
int TXT_CopyTail(cvnHANDLE source, cvnHANDLE target, uint32_t offset);
// The logbook file's bytes XORed with one fixed byte (its own inverse): obfuscation that keeps
// the file from reading as plain XML, not protection.
void TXT_Scramble(uint8_t* bytes, size_t length);
constexpr uint8_t kUgdsScrambleKey = 0xA7;
