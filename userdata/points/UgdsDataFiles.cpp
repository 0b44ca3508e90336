#include "UgdsDataFiles.h"

#include "GpxDialect.h"
#include "UGDS.h"
#include "UgdsAddressBook.h"
#include "UgdsPointFiles.h"
#include "UgdsSync.h"
#include "UgdsTrace.h"
#include "cvnCTextBuffer.h"
#include "cvnHostReplace.h"
#include "cvnUtfConvert.h"

#include <atomic>
#include <string>
#include <vector>

namespace UgdsDataFileTexts {
const char kShortGpxHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\">\r\n";
const char kSpeedTrapColumns[] = "\xEF\xBB\xBFX,Y,TYPE,SPEED,DIRTYPE,DIRECTION,NAME,TIME\r\n";
const char kAddressBookHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<cvnAddressBook version=\"1\">\r\n";
const char kAddressBookFooter[] = "</cvnAddressBook>";
}  // namespace UgdsDataFileTexts

namespace {

static_assert(sizeof(UgdsDataFileTexts::kShortGpxHead) - 1 == 61);
static_assert(sizeof(UgdsDataFileTexts::kAddressBookHead) - 1 == 70);

constexpr char kGpxFooter[] = "</gpx>";

std::atomic<UgdsFileSwallower> swallower{nullptr};

std::string Utf8(const char16_t* text)
{
    cvnCTextBuffer buffer;
    return buffer.ToUtf8(text ? text : u"");
}

bool WriteAll(cvnHANDLE file, const void* bytes, uint32_t count)
{
    return count == 0 || cvnOS_WriteFile(file, bytes, count) == static_cast<int32_t>(count);
}

}  // namespace

void UgdsDataFileRecord::SetPath(const char16_t* path)
{
    char16_t units[kPathUnits] = {};
    UGDS::CopyWide(units, path ? path : u"", kPathUnits);
    units[kPathUnits - 1] = 0;
    std::memcpy(data_ + kPath, units, sizeof(units));
}

bool UgdsDataFileRecord::RefreshInfo()
{
    char16_t path[kPathUnits];
    Path(path);
    cvnOSFileInfo_t info;
    if (cvnOS_GetFileInfo(path, &info) != 1)
        return false;
    SetInfo(info);
    return true;
}

void UgdsDataFileRecord::SetHeadCopy(const void* bytes, uint32_t length)
{
    length = std::min(length, kHeadCopyBytes);
    std::memset(data_ + kHeadCopy, 0, kHeadCopyBytes);
    std::memcpy(data_ + kHeadCopy, bytes, length);
    SetU32(kHeadCopyLength, length);
}

void UgdsDataFileRecord::InitGpxFile(const char16_t* path, uint32_t kind, uint32_t storage)
{
    std::memset(data_, 0, kBytes);
    SetPath(path);
    SetHeadCopy(UgdsDataFileTexts::kShortGpxHead, 61);
    SetU32(kKind, kind);
    SetU32(kStorage, storage);
    SetU32(kLiveEntries, 1);
}

void PTHI_SetFileSwallower(UgdsFileSwallower function) { swallower.store(function); }

int PTHI_CreateZeroGpxFile(UGDS& engine, const char16_t* path, const char* head, uint32_t headBytes,
                           const char* footer, uint32_t footerBytes, uint32_t& headLength)
{
    (void)engine;
    // Written beside the target and put in place whole: a crash never leaves a file holding
    // only part of its head, which would no longer parse.
    const std::u16string target(path ? path : u"");
    const std::u16string temporary = target + u".new~";
    cvnHANDLE file = cvnOS_CreateFile(temporary.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE);
    if (target.empty() || file == CVN_INVALID_HANDLE_VALUE || file == nullptr) {
        UGDS_Trace("Error create(open) file \"%s\", %i", Utf8(target.c_str()).c_str(),
                   static_cast<int>(cvnOS_GetLastError()));
        return 0;
    }
    const int32_t written = headBytes ? cvnOS_WriteFile(file, head, headBytes) : 0;
    if (written != static_cast<int32_t>(headBytes))
        UGDS_Trace("PTHI_CreateZeroGpxFile: numWritten = %i != (sizeof (UGDS_Default_Full_XML_Header) - 1)", written);
    headLength = written > 0 ? static_cast<uint32_t>(written) : 0;
    const bool ok = written == static_cast<int32_t>(headBytes) && WriteAll(file, footer, footerBytes) &&
                    cvnOS_FlushFile(file) == 1;
    cvnOS_CloseFile(file);
    if (!ok || !cvnHost::ReplaceFile(temporary, target)) {
        const uint32_t error = cvnOS_GetLastError();
        cvnOS_DeleteFile(temporary.c_str());
        UGDS_Trace("Error create(open) file \"%s\", %i", Utf8(target.c_str()).c_str(), static_cast<int>(error));
        return 0;
    }
    return 1;
}

uint32_t PTHI_GetOrCreateDataFile(UGDS& engine, uint32_t& slotCache, CPTHI_MutablePath& set, uint32_t kind,
                                  const char* headCopy, uint32_t headCopyBytes, const char* fileHead,
                                  uint32_t fileHeadBytes, const char* footer, uint32_t footerBytes)
{
    if (slotCache != 0 && !set.Changed())
        return slotCache;
    set.SetChanged(false);
    slotCache = 0;
    const int index = set.SelectIndex();
    const char16_t* path = index < 0 ? nullptr : set.At(static_cast<uint32_t>(index)).path;
    const uint32_t storage = index < 0 ? 0 : set.At(static_cast<uint32_t>(index)).storage;
    if (path == nullptr || *path == 0) {
        UGDS_Trace("Error create(open) file \"%s\"", "");
        return 0;
    }
    if (const uint32_t known = engine.Strips().XmlSlotFind(path)) {
        slotCache = known;
        return known;
    }
    cvnOSFileInfo_t info;
    if (cvnOS_GetFileInfo(path, &info) == 1) {
        // A file of the user's on disk: its points are read in first, and new ones go after them.
        if (UgdsFileSwallower read = swallower.load())
            read(engine, path, storage, kind);
        else if (kind == 512)
            AB_SwallowXmlFile(engine, path, storage);
        else if (kind == 8)
            PTHI_SwallowSpeedTrapFile(engine, path, storage);  // a comma file, never GPX
        else if (kind == UgdsDataFileRecord::kGcExtensionsKind)
            PTHI_ReadGcExtensionsFile(engine, path);  // entries of stored caches, no points
        else
            Point_SwallowXmlFile(engine, path, storage);
        slotCache = engine.Strips().XmlSlotFind(path);
        return slotCache;
    }
    const bool opened = (engine.Flags() & UGDS::kFlagSession) == 0;
    if (opened && engine.StartSession() != 1)
        return 0;
    uint32_t slot = engine.Strips().XmlSlotAlloc();
    uint32_t headLength = 0;
    if (slot != 0 && PTHI_CreateZeroGpxFile(engine, path, fileHead, fileHeadBytes, footer, footerBytes, headLength)) {
        UgdsXmlSlotAccess access(engine, slot, true);
        if (access.Ok()) {
            std::memset(access.Data(), 0, UgdsDataFileRecord::kBytes);
            UgdsDataFileRecord record(access.Data());
            record.SetU32(UgdsDataFileRecord::kKind, kind);
            record.SetU32(UgdsDataFileRecord::kStorage, storage);
            record.SetPath(path);
            record.SetU32(UgdsDataFileRecord::kAppendPosition, headLength);
            record.SetHeadCopy(headCopy, headCopyBytes);
            record.RefreshInfo();
            access.MarkChanged();
        } else {
            cvnOS_DeleteFile(path);
            slot = 0;
        }
    } else if (slot != 0) {
        engine.Strips().XmlSlotFree(slot);
        slot = 0;
    }
    if (slot == 0)
        UGDS_Trace("Error create(open) file \"%s\"", Utf8(path).c_str());
    if (opened)
        engine.EndSession();
    slotCache = slot;
    return slot;
}

namespace {

uint32_t GpxDefault(UGDS& engine, size_t cacheIndex, CPTHI_MutablePath& set, uint32_t kind)
{
    return PTHI_GetOrCreateDataFile(engine, engine.PathState().defaultSlots[cacheIndex], set, kind,
                                    UgdsDataFileTexts::kShortGpxHead, sizeof(UgdsDataFileTexts::kShortGpxHead) - 1,
                                    GpxDialect::kFullHeader, static_cast<uint32_t>(std::strlen(GpxDialect::kFullHeader)),
                                    kGpxFooter, sizeof(kGpxFooter) - 1);
}

}  // namespace

uint32_t PTHI_GetNewWpFile(UGDS& engine)
{
    return GpxDefault(engine, 0, engine.PathState().Set(UgdsPathKey::NewWpFile), 1);
}

uint32_t PTHI_GetNewGcFile(UGDS& engine)
{
    return GpxDefault(engine, 1, engine.PathState().Set(UgdsPathKey::NewGcFile), 2);
}

uint32_t PTHI_GetNewStFile(UGDS& engine)
{
    const uint32_t n = sizeof(UgdsDataFileTexts::kSpeedTrapColumns) - 1;
    return PTHI_GetOrCreateDataFile(engine, engine.PathState().defaultSlots[2],
                                    engine.PathState().Set(UgdsPathKey::NewSTFile), 8,
                                    UgdsDataFileTexts::kSpeedTrapColumns, n, UgdsDataFileTexts::kSpeedTrapColumns, n,
                                    "", 0);
}

uint32_t PTHI_GetGcExtensionsFile(UGDS& engine)
{
    return GpxDefault(engine, 3, engine.PathState().fixed[static_cast<size_t>(UgdsFixedFile::GcExtensions)],
                      UgdsDataFileRecord::kGcExtensionsKind);
}

uint32_t PTHI_GetAddressBookFile(UGDS& engine, UgdsFixedFile which)
{
    if (which == UgdsFixedFile::GcExtensions)
        return 0;
    const size_t i = static_cast<size_t>(which);
    std::string head(UgdsDataFileTexts::kAddressBookHead);
    std::string footer(UgdsDataFileTexts::kAddressBookFooter);
    if (which == UgdsFixedFile::LogBook) {
        TXT_Scramble(reinterpret_cast<uint8_t*>(head.data()), head.size());
        TXT_Scramble(reinterpret_cast<uint8_t*>(footer.data()), footer.size());
    }
    return PTHI_GetOrCreateDataFile(engine, engine.PathState().defaultSlots[3 + i], engine.PathState().fixed[i], 512,
                                    UgdsDataFileTexts::kAddressBookHead,
                                    sizeof(UgdsDataFileTexts::kAddressBookHead) - 1, head.data(),
                                    static_cast<uint32_t>(head.size()), footer.data(),
                                    static_cast<uint32_t>(footer.size()));
}

int TXT_WriteAt(cvnHANDLE file, const char* text, bool widen, int64_t offset)
{
    if (file == nullptr || file == CVN_INVALID_HANDLE_VALUE || text == nullptr)
        return -1;
    if (offset >= 0) {
        if (offset > 0x7FFFFFFF || cvnOS_SeekFile(file, static_cast<int32_t>(offset), 0) != static_cast<uint32_t>(offset))
            return -1;
    }
    if (!widen)
        return WriteAll(file, text, static_cast<uint32_t>(std::strlen(text))) ? 0 : -1;
    constexpr size_t kMaxWide = 4095;
    std::vector<char16_t> wide;
    const char* at = text;
    const char* end = text + std::strlen(text);
    wide.resize(kMaxWide + 1);
    char16_t* target = wide.data();
    if (cvnConvertUtf8ToUtf16(&at, end, &target, wide.data() + kMaxWide, 0) != 0)
        return -1;
    const uint32_t bytes = static_cast<uint32_t>((target - wide.data()) * 2);
    return WriteAll(file, wide.data(), bytes) ? 0 : -1;
}

bool TXT_IsUtf16(const uint8_t* bytes, size_t length)
{
    return bytes != nullptr && length >= 2 &&
           ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF));
}

int TXT_CopyTail(cvnHANDLE source, cvnHANDLE target, uint32_t offset)
{
    if (cvnOS_SeekFile(source, static_cast<int32_t>(offset), 0) != offset)
        return -1;
    std::vector<uint8_t> chunk(51200);
    for (;;) {
        const int32_t n = cvnOS_ReadFile(source, chunk.data(), static_cast<uint32_t>(chunk.size()));
        if (n < 0)
            return -1;
        if (n == 0)
            return 0;
        if (!WriteAll(target, chunk.data(), static_cast<uint32_t>(n)))
            return -1;
    }
}

void TXT_Scramble(uint8_t* bytes, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(bytes[i] ^ kUgdsScrambleKey);
}
