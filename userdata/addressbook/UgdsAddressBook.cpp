#include "UgdsAddressBook.h"

#include "LanguageSortTable.h"
#include "UGDS.h"
#include "UgdsCategories.h"
#include "UgdsDataFiles.h"
#include "UgdsPointIndex.h"
#include "UgdsPointKinds.h"
#include "UgdsPointTexts.h"
#include "UgdsQueryExec.h"
#include "UgdsSessionScope.h"
#include "UgdsStripWords.h"
#include "UgdsSync.h"
#include "UgdsTrace.h"
#include "UgdsUndoJournal.h"
#include "XmlFileReader.h"
#include "cvnHost.h"
#include "cvnXml.h"

#include <array>
#include <string>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

using UgdsManager::UgdsID_t;
using Record = UgdsDataFileRecord;

constexpr std::string_view kFooter = "</cvnAddressBook>";
constexpr std::string_view kDocumentEnd = "\r\n</cvnAddressBook>";
constexpr uint32_t kHeadBytes = 70;
constexpr uint32_t kLengthMask = 0xFFFFF;
constexpr uint32_t kEntryBytes = 64;

// Tables (Part numbers of the strip manager) and the count words beside them.
constexpr int kPrevDests = 33, kMdls = 34, kAbNames = 31, kAbMembers = 30;
constexpr int kTimeOf0 = 35, kNameOf0 = 36, kSymbolOf0 = 37, kPhoneOf0 = 47, kStorageOf0 = 51;
constexpr int kAbNameStrip = 56, kAbIdStrip = 57, kOwnerKeys = 58, kOwnerIds = 59, kPrevDestTimes = 66;
constexpr uint32_t kSubTypeCount0 = 264, kAbCategoryCount = 244, kAbMemberCount = 1164;
constexpr uint32_t kPhoneCounts[] = {1060, 1080, 1100};
constexpr uint32_t kEntryCounter = 200;  // identifiers of kind 0x200 handed out
constexpr uint32_t kPrevDestLimit = UgdsFormat::kAddLimits + 4 * 14;  // init word 17
constexpr uint32_t kNameRecordCount = UgdsFormat::kAddLimits + 4 * 15;  // init word 18
constexpr uint32_t kNameRecordChain = 1176;
constexpr uint32_t kNameRecordBytes = 256;
constexpr int kNameRecordRequest = 68;
constexpr uint32_t kMaxBackupBytes = 64u << 20;

// Flags word (offset 12).
constexpr uint32_t kFlagPrevDest = 1, kFlagMdl = 8, kStorageShift = 6;

struct Closer {
    cvnHANDLE file;
    ~Closer()
    {
        if (file != nullptr && file != CVN_INVALID_HANDLE_VALUE)
            cvnOS_CloseFile(file);
    }
    bool Ok() const { return file != nullptr && file != CVN_INVALID_HANDLE_VALUE; }
};

bool Ready(UGDS& engine)
{
    if (engine.Initialised())
        return true;
    engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
    return false;
}

void AddWord(UGDS& engine, uint32_t word, int delta)
{
    engine.SetAddU32(word, engine.AddU32(word) + static_cast<uint32_t>(delta));
}

// A copy of an entry's 64 bytes, as words.
struct Entry {
    std::array<uint32_t, kEntryBytes / 4> w{};
    uint16_t Flags() const { return static_cast<uint16_t>(w[3]); }
    uint16_t Addresses() const { return static_cast<uint16_t>(w[3] >> 16); }
    uint16_t Symbol() const { return static_cast<uint16_t>(w[9]); }
    uint32_t SubType() const
    {
        const uint32_t f = Flags();
        return (f & 1) ? 1 : (f & 2) ? 2 : (f & 4) ? 3 : 0;
    }
    uint32_t Storage() const { return (Flags() >> kStorageShift) & 3; }
};

bool ReadEntry(UGDS& engine, UgdsID_t id, Entry& out)
{
    if (UgdsIds::KindOf(id) != UGDS_Object_e::AddressEntry)
        return false;
    CSmart_IDT_Entry entry(engine, id, true);
    if (!entry.Ok() || entry.Size() < kEntryBytes)
        return false;
    std::memcpy(out.w.data(), entry.Data(), kEntryBytes);
    return true;
}

bool WriteEntry(UGDS& engine, UgdsID_t id, const Entry& in)
{
    CSmart_IDT_Entry entry(engine, id);
    if (!entry.Ok() || entry.Size() < kEntryBytes)
        return false;
    std::memcpy(entry.Data(), in.w.data(), kEntryBytes);
    entry.MarkChanged();
    return true;
}

// What the store knows of a data file: its record and how its bytes are kept.
struct FileOf {
    uint32_t slot = 0;
    std::array<uint8_t, Record::kBytes> record{};
    std::u16string path;
    bool scrambled = false;
    bool utf16 = false;

    Record View() { return Record(record.data()); }
};

bool LoadFile(UGDS& engine, uint32_t slot, FileOf& out)
{
    out.slot = slot;
    {
        UgdsXmlSlotAccess access(engine, slot, true);
        if (!access.Ok())
            return false;
        std::memcpy(out.record.data(), access.Data(), Record::kBytes);
    }
    char16_t path[Record::kPathUnits];
    out.View().Path(path);
    out.path = path;
    out.scrambled = AB_SubTypeOf(engine, path) == 3;
    return true;
}

bool StoreFile(UGDS& engine, FileOf& file)
{
    UgdsXmlSlotAccess access(engine, file.slot, true);
    if (!access.Ok())
        return false;
    std::memcpy(access.Data(), file.record.data(), Record::kBytes);
    access.MarkChanged();
    return true;
}

// The bytes of a text as the file keeps them: widened in a UTF-16 file, scrambled in the logbook.
std::vector<uint8_t> Stored(std::string_view text, const FileOf& file)
{
    std::vector<uint8_t> bytes;
    if (file.utf16) {
        const std::u16string wide = cvnHost::ToUtf16(text);
        for (char16_t c : wide) {
            bytes.push_back(static_cast<uint8_t>(c));
            bytes.push_back(static_cast<uint8_t>(c >> 8));
        }
    } else {
        bytes.assign(text.begin(), text.end());
    }
    if (file.scrambled)
        TXT_Scramble(bytes.data(), bytes.size());
    return bytes;
}

bool ReadAt(cvnHANDLE file, uint32_t offset, uint32_t length, uint8_t* out)
{
    uint32_t size = 0;
    if (cvnOS_GetFileSize(file, &size) != 1 || offset > size || length > size - offset || offset > 0x7FFFFFFF)
        return false;
    return cvnOS_SeekFile(file, static_cast<int32_t>(offset), 0) == offset &&
           (length == 0 || cvnOS_ReadFile(file, out, length) == static_cast<int32_t>(length));
}

bool WriteAt(cvnHANDLE file, uint32_t offset, const std::vector<uint8_t>& bytes)
{
    return offset <= 0x7FFFFFFF && cvnOS_SeekFile(file, static_cast<int32_t>(offset), 0) == offset &&
           (bytes.empty() ||
            cvnOS_WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size())) ==
                static_cast<int32_t>(bytes.size()));
}

bool IsUtf16File(cvnHANDLE file)
{
    uint8_t mark[2] = {};
    return ReadAt(file, 0, 2, mark) && mark[0] == 0xFF && mark[1] == 0xFE;
}

// A failed write: the low-storage notification and error 2, unless a reason is recorded.
void WriteFailed(UGDS& engine, uint32_t error)
{
    const UgdsInitParams_t& params = engine.Params();
    if (params.storageFull)
        params.storageFull(params.user);
    if (engine.LastError() == UGDS_OK)
        engine.SetError(UGDS_ERR_IO, static_cast<int>(error));
}

// Writes the entry bytes at the append position and the footer after them, cuts the file
// there, syncs and reads it back; only then is the old entry (length 0: none) commented out.
// All of it under an undo journal: on any failure the file is put back as it was.
bool WriteEntryInPlace(UGDS& engine, FileOf& f, cvnHANDLE file, uint32_t append, const std::vector<uint8_t>& entry,
                       uint32_t oldOffset, uint32_t oldLength)
{
    uint32_t size = 0;
    const std::vector<uint8_t> footer = Stored(kFooter, f);
    std::vector<uint8_t> found(footer.size());
    if (cvnOS_GetFileSize(file, &size) != 1 || !ReadAt(file, append, static_cast<uint32_t>(found.size()), found.data()) ||
        found != footer || (oldLength != 0 && (oldOffset > size || oldLength > size - oldOffset)) ||
        entry.size() > kLengthMask) {
        // A record out of step with its file (a crash lost the index's last session) must not
        // be written through: it would overwrite newer entries.
        UGDS_Trace("AB: data file out of step with its record \"%s\"", cvnHost::ToUtf8(f.path).c_str());
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return false;
    }
    UgdsUndoJournal journal(f.path);
    if (!journal.Begin(file, {{append, size - append}, {oldOffset, oldLength}})) {
        WriteFailed(engine, cvnOS_GetLastError());
        return false;
    }
    const uint32_t end = append + static_cast<uint32_t>(entry.size());
    std::vector<uint8_t> back(entry.size() + footer.size());
    bool ok = WriteAt(file, append, entry) && WriteAt(file, end, footer) &&
              cvnOS_TruncateFile(file, end + static_cast<uint32_t>(footer.size())) == 1 && cvnOS_FlushFile(file) == 1 &&
              ReadAt(file, append, static_cast<uint32_t>(back.size()), back.data()) &&
              std::equal(entry.begin(), entry.end(), back.begin()) &&
              std::equal(footer.begin(), footer.end(), back.begin() + static_cast<std::ptrdiff_t>(entry.size()));
    if (ok && oldLength != 0)
        ok = XML_MarkEntryDeleted(file, f.utf16, oldOffset, oldLength, f.scrambled) == 0 && cvnOS_FlushFile(file) == 1;
    if (!ok || !journal.Commit()) {
        const uint32_t error = cvnOS_GetLastError();
        journal.RollBack(file);
        WriteFailed(engine, error);
        return false;
    }
    return true;
}

// Comments an entry (or one address of it) out in place, under the journal.
bool CommentOut(UGDS& engine, FileOf& f, uint32_t offset, uint32_t length, bool wholeEntry)
{
    Closer file{cvnOS_CreateFile(f.path.c_str(), CVN_OPEN_READWRITE)};
    if (!file.Ok()) {
        engine.SetError(UGDS_ERR_IO, static_cast<int>(cvnOS_GetLastError()));
        return false;
    }
    f.utf16 = IsUtf16File(file.file);
    uint32_t size = 0;
    if (cvnOS_GetFileSize(file.file, &size) != 1 || offset > size || length > size - offset) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return false;
    }
    UgdsUndoJournal journal(f.path);
    if (!journal.Begin(file.file, {{offset, length}})) {
        WriteFailed(engine, cvnOS_GetLastError());
        return false;
    }
    if (XML_MarkEntryDeleted(file.file, f.utf16, offset, length, f.scrambled) != 0 || cvnOS_FlushFile(file.file) != 1 ||
        !journal.Commit()) {
        const uint32_t error = cvnOS_GetLastError();
        journal.RollBack(file.file);
        WriteFailed(engine, error);
        return false;
    }
    Record record = f.View();
    record.SetU32(Record::kDeletedBytes, record.U32(Record::kDeletedBytes) + length);
    const uint32_t live = record.U32(Record::kLiveEntries);
    if (wholeEntry)
        record.SetU32(Record::kLiveEntries, live > 0 ? live - 1 : 0);
    return true;
}

// The entry part of a document: from the first "<" after "cvnAddressBook" to the footer, and
// the length of the element itself (without what separates it from the footer).
bool EntryPart(std::string_view text, std::string_view& part, uint32_t& elementLength)
{
    const size_t root = text.find("cvnAddressBook");
    const size_t start = root == std::string_view::npos ? root : text.find('<', root);
    const size_t footer = start == std::string_view::npos ? start : text.find(kFooter, start);
    if (footer == std::string_view::npos || footer == start)
        return false;
    part = text.substr(start, footer - start);
    size_t end = part.size();
    while (end > 0 && (part[end - 1] == '\r' || part[end - 1] == '\n' || part[end - 1] == ' ' || part[end - 1] == '\t'))
        --end;
    elementLength = static_cast<uint32_t>(end);
    return end != 0;
}

// The entry of the sub-type whose time is the oldest, as "search(prev_dests), sort_by(date)"
// lists it last; 0 when none.
UgdsID_t OldestPreviousDestination(UGDS& engine)
{
    UgdsQueryResult* result = UGDS_Query(engine, u"search(prev_dests),sort_by(date)");
    UgdsID_t oldest = 0;
    if (result != nullptr) {
        if (result->count > 0 && result->ids != nullptr)
            oldest = result->ids[result->count - 1];
        UGDS_FreeQueryResult(engine);
        return oldest;
    }
    // A query the caller holds refuses this one: the smallest time of the list's time table.
    std::vector<uint32_t> times, ids;
    if (!UgdsStripWords::Read(engine.Strips(), kPrevDestTimes, times) ||
        !UgdsStripWords::Read(engine.Strips(), kPrevDestTimes + 1, ids))
        return 0;
    uint32_t best = 0xFFFFFFFF;
    for (size_t i = 0; i < times.size() && i < ids.size(); ++i)
        if (oldest == 0 || times[i] < best) {
            best = times[i];
            oldest = ids[i];
        }
    return oldest;
}

bool DeleteEntry(UGDS& engine, UgdsID_t id)
{
    Entry e;
    if (!ReadEntry(engine, id, e) || e.w[2] == 0) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return false;
    }
    FileOf f;
    if (!LoadFile(engine, e.w[1] >> 20, f)) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return false;
    }
    if (!CommentOut(engine, f, e.w[0], e.w[1] & kLengthMask, true))
        return false;
    f.View().RefreshInfo();
    return StoreFile(engine, f) && ABI_UnindexEntry(engine, id) == 1;
}

// One entry written and indexed (the caller holds the lock and runs a session).
UgdsID_t UpdateOne(UGDS& engine, UgdsID_t id, const char* text, uint32_t subType)
{
    if (text == nullptr || subType >= kUgdsAbSubTypes) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    const std::string_view document(text);
    std::string_view part;
    uint32_t elementLength = 0;
    AbEntryInfo info;
    info.subType = subType;
    std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderAddressBook);
    if (!reader) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return 0;
    }
    // The text is parsed before anything is written or deleted: one that does not parse costs
    // nothing.
    if (!EntryPart(document, part, elementLength) ||
        !reader->ReadAddressBookEntry(document.data(), document.size(), &info)) {
        engine.SetError(UGDS_ERR_XML, 0);
        return 0;
    }
    // A new entry of a special kind whose identifier is taken replaces that entry: its old text
    // is commented out as in an update, so the file never holds two live entries of one kind.
    if (id == 0) {
        Entry taken;
        const UgdsID_t special = AB_SpecialId(info.special, subType);
        if (special != 0 && ReadEntry(engine, special, taken) && taken.w[2] != 0 && taken.SubType() == subType)
            id = special;
    }
    uint32_t slot = 0, oldOffset = 0, oldLength = 0;
    if (id > 15) {
        Entry e;
        if (!ReadEntry(engine, id, e) || e.w[2] == 0) {
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return 0;
        }
        slot = e.w[1] >> 20;
        oldOffset = e.w[0];
        oldLength = e.w[1] & kLengthMask;
        info.subType = e.SubType();
    } else {
        slot = PTHI_GetAddressBookFile(engine, static_cast<UgdsFixedFile>(subType + 1));
    }
    FileOf f;
    if (slot == 0 || !LoadFile(engine, slot, f)) {
        if (engine.LastError() == UGDS_OK)
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return 0;
    }
    // The oldest previous destination goes only once the new one is stored.
    UgdsID_t dropped = 0;
    if (subType == 1 && id == 0 && engine.AddU32(kSubTypeCount0 + 4) >= engine.AddU32(kPrevDestLimit))
        dropped = OldestPreviousDestination(engine);
    Record record = f.View();
    const uint32_t append = record.U32(Record::kAppendPosition);
    {
        Closer file{cvnOS_CreateFile(f.path.c_str(), CVN_OPEN_READWRITE)};
        if (!file.Ok()) {
            engine.SetError(UGDS_ERR_IO, static_cast<int>(cvnOS_GetLastError()));
            return 0;
        }
        f.utf16 = IsUtf16File(file.file);
        if (!WriteEntryInPlace(engine, f, file.file, append, Stored(part, f), oldOffset, oldLength))
            return 0;
    }
    const uint32_t unit = f.utf16 ? 2 : 1;
    const uint32_t written = static_cast<uint32_t>(Stored(part, f).size());
    const uint32_t stored = f.utf16 ? static_cast<uint32_t>(Stored(part.substr(0, elementLength), f).size())
                                    : elementLength * unit;
    record.SetU32(Record::kAppendPosition, append + written);
    if (oldLength != 0)
        record.SetU32(Record::kDeletedBytes, record.U32(Record::kDeletedBytes) + oldLength);
    else
        record.SetU32(Record::kLiveEntries, record.U32(Record::kLiveEntries) + 1);
    record.RefreshInfo();
    if (!StoreFile(engine, f))
        return 0;
    info.textOffset = append;
    info.location = slot << 20 | (stored & kLengthMask);
    info.storage = static_cast<uint16_t>(record.U32(Record::kStorage) & 3);
    // Address positions were read in the document: moved to where its entry now lies.
    const uint32_t entryStart = static_cast<uint32_t>(part.data() - document.data());
    for (PointRecord& point : info.addresses)
        point.textOffset = append + (point.textOffset - entryStart) * unit;
    const UgdsID_t result = ABI_IndexEntry(engine, id > 15 ? id : 0, info);
    if (result != 0 && !info.category.empty())
        CAT_Add(engine, info.category.c_str());
    if (result != 0 && dropped != 0 && dropped != result && !DeleteEntry(engine, dropped))
        UGDS_Trace("AB_UpdateEntry: the oldest previous destination %08X stays.", static_cast<unsigned>(dropped));
    return result;
}

bool FixedPathOf(UGDS& engine, uint32_t subType, std::u16string& out)
{
    if (subType >= kUgdsAbSubTypes)
        return false;
    out = engine.Path(26 + static_cast<int>(subType));
    if (out.empty()) {
        const CPTHI_MutablePath& set = engine.PathState().fixed[subType + 1];
        out = set.At(0).path;
    }
    return !out.empty();
}

}  // namespace

// ---- Helpers -------------------------------------------------------------------------------

uint32_t AB_SubTypeOf(UGDS& engine, const char16_t* path)
{
    if (path == nullptr || *path == 0)
        return 4;
    for (uint32_t k = 0; k < kUgdsAbSubTypes; ++k) {
        const std::u16string& configured = engine.Path(26 + static_cast<int>(k));
        const char16_t* parsed = engine.PathState().fixed[k + 1].At(0).path;
        if ((!configured.empty() && configured == path) || (*parsed != 0 && std::u16string_view(parsed) == path))
            return k;
    }
    return 4;
}

std::u16string AB_PhoneKey(std::u16string_view text)
{
    std::u16string digits;
    for (char16_t c : text)
        if (c >= u'0' && c <= u'9' && digits.size() < 32)
            digits.push_back(c);
    return digits.size() > 7 ? digits.substr(digits.size() - 7) : digits;
}

UgdsID_t AB_SpecialId(uint32_t special, uint32_t subType)
{
    const bool allowed = (special == 1 || special == 2 || special == 5) ? subType != 1
                         : (special == 3 || special == 4)               ? subType == 1
                                                                        : false;
    return allowed ? (special << 4) | 9 : 0;
}

// ---- Index -----------------------------------------------------------------------------------

UgdsID_t ABI_IndexEntry(UGDS& engine, UgdsID_t id, const AbEntryInfo& info)
{
    if (info.subType >= kUgdsAbSubTypes)
        return 0;
    // The five special identifiers come first, so that ordinary entries never get them.
    if (engine.AddU32(kEntryCounter) == 0) {
        for (int n = 0; n < 5; ++n) {
            const UgdsID_t special = engine.IDTEntryCreate(UGDS_Object_e::AddressEntry);
            if (special == 0 || !WriteEntry(engine, special, Entry{}))
                return 0;
        }
    }
    if (id > 15) {
        if (ABI_UnindexEntry(engine, id) != 1)
            return 0;
    } else if (const UgdsID_t special = AB_SpecialId(info.special, info.subType); special != 0) {
        // A second entry of a special kind takes the identifier over: the first leaves the tables.
        if (ABI_UnindexEntry(engine, special) != 1)
            return 0;
        id = special;
    } else {
        id = engine.IDTEntryCreate(UGDS_Object_e::AddressEntry);
        if (id == 0) {
            engine.SetError(UGDS_ERR_NO_ID, 0);
            return 0;
        }
    }
    UgdsStrips& strips = engine.Strips();
    const int k = static_cast<int>(info.subType);
    Entry e;
    e.w[0] = info.textOffset;
    e.w[1] = info.location;
    uint32_t flags = 0;
    bool ok = true;
    if (info.subType == 1) {
        ok = strips.TM0_Add(kPrevDests, id) >= 0;
        flags |= kFlagPrevDest;
    } else if (info.subType >= 2) {
        flags |= 1u << (info.subType - 1);
    }
    if (ok && info.mdl) {
        ok = strips.TM0_Add(kMdls, id) >= 0;
        flags |= kFlagMdl;
    }
    const bool unnamed = info.special == 4 || info.special == 5;
    const std::u16string name = info.name.substr(0, kUgdsAbNameUnits);
    if (ok && !unnamed) {
        ok = strips.TM2_Add(kTimeOf0 + 3 * k, info.time, id) >= 0;
        const int position = ok ? strips.TM3_Add(kNameOf0 + 3 * k, name.c_str(), id) : 0;
        ok = ok && position > 0 && strips.TM1_Add(kSymbolOf0 + 3 * k, info.symbol, id) >= 0;
        e.w[2] = static_cast<uint32_t>(position);
        e.w[4] = info.time;
        e.w[9] = info.symbol;
        if (ok)
            AddWord(engine, kSubTypeCount0 + 4 * info.subType, 1);
    } else {
        e.w[2] = 0xFFFFFFFF;
    }
    if (ok && info.subType == 0 && !info.mdl) {
        // One key of each kind: the first home, work and mobile phone.
        for (const std::u16string& phone : info.phones) {
            if (phone.size() < 2 || phone[1] != u':')
                continue;
            const int which = phone[0] == u'H' ? 0 : phone[0] == u'W' ? 1 : phone[0] == u'M' ? 2 : -1;
            const std::u16string key = AB_PhoneKey(std::u16string_view(phone).substr(2));
            if (which < 0 || key.empty() || e.w[6 + which] != 0)
                continue;
            const int position = strips.TM3_Add(kPhoneOf0 + which, key.c_str(), id);
            if (position <= 0) {
                ok = false;
                break;
            }
            e.w[6 + which] = static_cast<uint32_t>(position);
            AddWord(engine, kPhoneCounts[which], 1);
        }
    }
    flags |= (info.storage & 3u) << kStorageShift;
    ok = ok && strips.TM0_Add(kStorageOf0 + (info.storage & 3), id) >= 0;
    const std::u16string category = info.category.substr(0, kUgdsAbNameUnits);
    if (ok && !category.empty()) {
        UgdsID_t categoryId = 0;
        const int at = strips.TM3_Find(kAbNameStrip, category.c_str());
        std::vector<uint32_t> ids;
        if (at >= 0 && UgdsStripWords::Read(strips, kAbIdStrip, ids) && static_cast<size_t>(at) < ids.size())
            categoryId = ids[static_cast<size_t>(at)];
        if (categoryId == 0) {
            categoryId = engine.IDTEntryCreate(UGDS_Object_e::AddressName);
            const int position = categoryId ? strips.TM3_Add(kAbNames, category.c_str(), categoryId) : 0;
            CSmart_IDT_Entry entry(engine, categoryId);
            ok = position > 0 && entry.Ok();
            if (ok) {
                std::memset(entry.Data(), 0, entry.Size());
                entry.SetWord(0, static_cast<uint32_t>(position));
                entry.MarkChanged();
                AddWord(engine, kAbCategoryCount, 1);
            }
        }
        ok = ok && strips.TM1_Add(kAbMembers, categoryId, id) >= 0;
        if (ok) {
            AddWord(engine, kAbMemberCount, 1);
            e.w[5] = categoryId;
        }
    }
    std::vector<PointRecord> points;
    if (ok && engine.Params().addressIndexing != 0) {
        points = info.addresses;
        for (PointRecord& p : points) {
            p.cp.id = UGDS_MakeId(0, UGDS_Object_e::AddressPoint);
            p.location = (info.location & ~kLengthMask) | (p.location & kLengthMask);
            p.cp.flags = (p.cp.flags & ~UgdsCpState::kStorageMask & ~UgdsCpState::kFlag8) |
                         (static_cast<uint32_t>(info.storage & 3) << UgdsCpState::kStorageShift) |
                         (info.subType == 1 ? UgdsCpState::kFlag8 : 0);
            p.kind.addressPoint.owner = id;
        }
    }
    e.w[3] = flags | static_cast<uint32_t>(points.size()) << 16;
    ok = ok && WriteEntry(engine, id, e);
    ok = ok && (points.empty() || Point_IndexCPEverywhere(engine, points.data(), static_cast<int>(points.size())) ==
                                      static_cast<int>(points.size()));
    if (!ok) {
        UGDS_Trace("ABI_IndexEntry: Error during indexing entry %08X.", static_cast<unsigned>(id));
        return 0;
    }
    return id;
}

int ABI_UnindexEntry(UGDS& engine, UgdsID_t id)
{
    Entry e;
    if (!ReadEntry(engine, id, e) || e.w[2] == 0)
        return 1;
    UgdsStrips& strips = engine.Strips();
    const uint32_t k = e.SubType();
    bool ok = true;
    if (e.w[2] != 0xFFFFFFFF) {
        char16_t name[kUgdsCpNameUnits] = {};
        ok = strips.NameAt(e.w[2], name, kUgdsCpNameUnits) &&
             strips.TM2_Remove(kTimeOf0 + 3 * static_cast<int>(k), e.w[4], id) == 1 &&
             strips.TM3_Remove(kNameOf0 + 3 * static_cast<int>(k), name, id) == 1 &&
             strips.TM1_Remove(kSymbolOf0 + 3 * static_cast<int>(k), e.Symbol(), id) == 1;
        if (ok)
            AddWord(engine, kSubTypeCount0 + 4 * k, -1);
    }
    for (int which = 0; ok && which < 3; ++which) {
        if (e.w[6 + which] == 0)
            continue;
        char16_t key[kUgdsCpNameUnits] = {};
        ok = strips.NameAt(e.w[6 + which], key, kUgdsCpNameUnits) && strips.TM3_Remove(kPhoneOf0 + which, key, id) == 1;
        if (ok)
            AddWord(engine, kPhoneCounts[which], -1);
    }
    if (ok && e.w[5] != 0) {
        ok = strips.TM1_Remove(kAbMembers, e.w[5], id) == 1;
        if (ok)
            AddWord(engine, kAbMemberCount, -1);
    }
    ok = ok && strips.TM0_Remove(kStorageOf0 + static_cast<int>(e.Storage()), id) == 1;
    if (ok && (e.Flags() & kFlagPrevDest))
        ok = strips.TM0_Remove(kPrevDests, id) == 1;
    if (ok && (e.Flags() & kFlagMdl))
        ok = strips.TM0_Remove(kMdls, id) == 1;
    if (ok) {
        // The entry's address points, from the owners' table.
        std::vector<uint32_t> keys, ids, owned;
        ok = UgdsStripWords::Read(strips, kOwnerKeys, keys) && UgdsStripWords::Read(strips, kOwnerIds, ids);
        for (size_t i = 0; ok && i < keys.size() && i < ids.size(); ++i)
            if (keys[i] == id)
                owned.push_back(ids[i]);
        for (uint32_t point : owned)
            ok = ok && Point_DeleteABAddress(engine, point) == 1;
    }
    if (!ok) {
        UGDS_Trace("ABI_UnindexEntry: Error during removing entry %08X.", static_cast<unsigned>(id));
        return 0;
    }
    e.w[2] = 0;
    return WriteEntry(engine, id, e) ? 1 : 0;
}

// ---- Name records ---------------------------------------------------------------------------

namespace {

uint32_t NameRecordCount(UGDS& engine) { return engine.AddU32(kNameRecordCount); }

bool ReadNameRecord(UGDS& engine, uint32_t index, char16_t (&out)[kNameRecordBytes / 2])
{
    uint8_t* record = engine.Strips().TableRequest(kNameRecordRequest, index * kNameRecordBytes);
    if (record == nullptr)
        return false;
    std::memcpy(out, record, sizeof out);
    engine.Blocks().BlockRelease(record - (index * kNameRecordBytes) % engine.Blocks().BlockSize());
    out[kNameRecordBytes / 2 - 1] = 0;
    return true;
}

bool WriteNameRecord(UGDS& engine, uint32_t index, const std::u16string& name)
{
    uint8_t* record = engine.Strips().TableRequest(kNameRecordRequest, index * kNameRecordBytes);
    if (record == nullptr)
        return false;
    std::memset(record, 0, kNameRecordBytes);
    std::memcpy(record, name.data(), 2 * std::min<size_t>(name.size(), kUgdsAbNameUnits));
    return engine.Blocks().BlockPut(record - (index * kNameRecordBytes) % engine.Blocks().BlockSize(), true) == 1;
}

int SetNameRecord(UGDS& engine, int index, const char16_t* name)
{
    if (name == nullptr)
        return -1;
    const uint32_t count = NameRecordCount(engine);
    if (index == -1) {
        if (engine.AddU32(kNameRecordChain) == 0) {
            const int32_t chain = engine.Blocks().FragmentedDataWrite(0, count * kNameRecordBytes, 0);
            if (chain <= 0)
                return -1;
            engine.SetAddU32(kNameRecordChain, static_cast<uint32_t>(chain));
            for (uint32_t r = 0; r < count; ++r)
                if (!WriteNameRecord(engine, r, u""))
                    return -1;
        }
        for (uint32_t r = 0; r < count && index < 0; ++r) {
            char16_t stored[kNameRecordBytes / 2];
            if (!ReadNameRecord(engine, r, stored))
                return -1;
            if (stored[0] == 0)
                index = static_cast<int>(r);
        }
    }
    if (index < 0 || static_cast<uint32_t>(index) >= count || engine.AddU32(kNameRecordChain) == 0)
        return -1;
    if (!WriteNameRecord(engine, static_cast<uint32_t>(index), name))
        return -1;
    engine.MarkTableChanged(1);  // the additional header
    return index;
}

int FindNameRecord(UGDS& engine, const char16_t* name)
{
    if (name == nullptr || engine.AddU32(kNameRecordChain) == 0)
        return -1;
    const uint16_t* table = LanguageSortTable::Default();
    const uint32_t count = NameRecordCount(engine);
    for (uint32_t r = 0; r < count; ++r) {
        char16_t stored[kNameRecordBytes / 2];
        if (!ReadNameRecord(engine, r, stored))
            return -1;
        if (stored[0] != 0 && LanguageSortTable::Compare(table, stored, name) == 0)
            return static_cast<int>(r);
    }
    return -1;
}

}  // namespace

int AB_FindOrAddNameRecord(UGDS& engine, const std::u16string& name)
{
    const std::u16string cut = name.substr(0, kUgdsAbNameUnits);
    const int found = FindNameRecord(engine, cut.c_str());
    return found >= 0 ? found : SetNameRecord(engine, -1, cut.c_str());
}

int AB_SetNameRecord(UGDS& engine, int index, const char16_t* name)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return -1;
    UgdsSessionScope session(engine);
    if (!session.Ok() || name == nullptr)
        return -1;
    const std::u16string cut = std::u16string(name).substr(0, kUgdsAbNameUnits);
    return SetNameRecord(engine, index, cut.c_str());
}

int AB_FindNameRecord(UGDS& engine, const char16_t* name)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return -1;
    return FindNameRecord(engine, name);
}

// ---- Operations -------------------------------------------------------------------------------

const char* AB_GetEntryText(UGDS& engine, UgdsID_t id)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return nullptr;
    Entry e;
    FileOf f;
    if (!ReadEntry(engine, id, e) || e.w[2] == 0 || !LoadFile(engine, e.w[1] >> 20, f))
        return nullptr;
    const uint32_t length = e.w[1] & kLengthMask;
    std::vector<uint8_t> bytes(length);
    {
        Closer file{cvnOS_CreateFile(f.path.c_str(), CVN_OPEN_READ)};
        if (!file.Ok()) {
            engine.SetError(UGDS_ERR_IO, static_cast<int>(cvnOS_GetLastError()));
            return nullptr;
        }
        f.utf16 = IsUtf16File(file.file);
        if (!ReadAt(file.file, e.w[0], length, bytes.data()))
            return nullptr;
    }
    if (f.scrambled)
        TXT_Scramble(bytes.data(), bytes.size());
    std::string entry;
    if (f.utf16) {
        std::u16string wide(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < wide.size(); ++i)
            wide[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        entry = cvnHost::ToUtf8(wide);
    } else {
        entry.assign(bytes.begin(), bytes.end());
    }
    const std::string_view head(UgdsDataFileTexts::kAddressBookHead, kHeadBytes);
    const size_t total = head.size() + entry.size() + kDocumentEnd.size() + 1;
    uint8_t* out = engine.GetOutputBuffer(std::max<size_t>(total, length + 89));
    if (out == nullptr)
        return nullptr;
    std::memcpy(out, head.data(), head.size());
    std::memcpy(out + head.size(), entry.data(), entry.size());
    std::memcpy(out + head.size() + entry.size(), kDocumentEnd.data(), kDocumentEnd.size());
    out[total - 1] = 0;
    return reinterpret_cast<const char*>(out);
}

UgdsID_t AB_UpdateEntry(UGDS& engine, UgdsID_t id, const char* text, uint32_t subType)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    UgdsSessionScope session(engine);
    if (!session.Ok())
        return 0;
    return UpdateOne(engine, id, text, subType);
}

int AB_AddEntries(UGDS& engine, UgdsID_t* ids, const char* const* texts, int count, uint32_t subType)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    UgdsSessionScope session(engine);
    if (!session.Ok() || ids == nullptr || texts == nullptr || count < 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        const UgdsID_t stored = UpdateOne(engine, ids[i], texts[i], subType);
        if (stored == 0)
            return 0;
        ids[i] = stored;
    }
    return 1;
}

int AB_UpdateEntries(UGDS& engine, const UgdsID_t* ids, const char* const* texts, const uint32_t* lengths, int count,
                     uint32_t subType)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    UgdsSessionScope session(engine);
    if (!session.Ok() || ids == nullptr || texts == nullptr || lengths == nullptr || count < 0)
        return 0;
    for (int i = 0; i < count; ++i) {
        if (texts[i] == nullptr || (ids[i] != 0 && ids[i] <= 15)) {
            engine.SetError(UGDS_ERR_WRONG_DATA, 0);
            return 0;
        }
        // The texts come with their lengths, not terminated: each is copied to end where it says.
        const std::string text(texts[i], lengths[i]);
        if (ids[i] > 15) {
            Entry e;
            if (!ReadEntry(engine, ids[i], e) || e.w[2] == 0) {
                engine.SetError(UGDS_ERR_INCONSISTENT, 0);
                return 0;
            }
        }
        if (UpdateOne(engine, ids[i], text.c_str(), subType) == 0)
            return 0;
    }
    return 1;
}

int AB_DeleteEntries(UGDS& engine, const UgdsID_t* ids, int count)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    UgdsSessionScope session(engine);
    if (!session.Ok() || ids == nullptr || count < 0)
        return 0;
    for (int i = 0; i < count; ++i)
        if (!DeleteEntry(engine, ids[i]))
            return 0;
    return 1;
}

int AB_IsEntryUsed(UGDS& engine, UgdsID_t id)
{
    UgdsLock lock(engine.Lock());
    Entry e;
    return Ready(engine) && ReadEntry(engine, id, e) && e.w[2] != 0 ? 1 : 0;
}

uint32_t AB_GetEntryOfMapPoint(UGDS& engine, UgdsID_t id)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    CSmart_IDT_Entry entry(engine, id, true);
    return entry.Ok() && entry.Size() >= 20 ? entry.Word(4) : 0;
}

int AB_GetListCount(UGDS& engine)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    const int length = engine.Strips().StripGetLength(61);
    return length < 0 ? 0 : length;
}

int AB_BackupFile(UGDS& engine)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    std::u16string path;
    if (!FixedPathOf(engine, 0, path))
        return 0;
    // Copied whole through a temporary file, so an old copy is replaced only by a complete one.
    std::string bytes;
    {
        Closer file{cvnOS_CreateFile(path.c_str(), CVN_OPEN_READ)};
        uint32_t size = 0;
        if (!file.Ok() || cvnOS_GetFileSize(file.file, &size) != 1 || size > kMaxBackupBytes)
            return 0;
        bytes.resize(size);
        if (size != 0 && cvnOS_ReadFile(file.file, bytes.data(), size) != static_cast<int32_t>(size))
            return 0;
    }
    const std::u16string backup = path + u".bak";
    return cvnXml_SafeWriteFile(backup.c_str(), bytes.data(), bytes.size()) == 1 ? 1 : 0;
}

int AB_SwallowXmlFile(UGDS& engine, const char16_t* path, uint32_t storage)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine) || path == nullptr)
        return -1;
    if (AB_SubTypeOf(engine, path) >= kUgdsAbSubTypes) {
        UGDS_Trace("AB_SwallowXmlFile: \"%s\" is no address-book file.", cvnHost::ToUtf8(path).c_str());
        return -1;
    }
    UgdsSessionScope session(engine);
    if (!session.Ok())
        return -1;
    const uint32_t slot = engine.Strips().XmlSlotAlloc();
    {
        UgdsXmlSlotAccess access(engine, slot, true);
        if (slot == 0 || !access.Ok()) {
            UGDS_Trace("AB_SwallowXmlFile: Error #1");
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return -1;
        }
        std::memset(access.Data(), 0, Record::kBytes);
        Record record(access.Data());
        record.SetPath(path);
        record.RefreshInfo();
        record.SetU32(Record::kStorage, storage);
        record.SetU32(Record::kKind, 512);
        record.SetHeadCopy(UgdsDataFileTexts::kAddressBookHead, kHeadBytes);
        access.MarkChanged();
    }
    uint32_t append = 0, deleted = 0;
    std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderAddressBook);
    const int result = reader ? reader->ReadAddressBookFile(path, static_cast<int>(slot), static_cast<int>(storage),
                                                            &append, &deleted)
                              : -1;
    if (result < 0 || append == 0) {
        // A file that does not read leaves no entry and no record behind.
        AB_DropFileEntries(engine, slot);
        engine.Strips().XmlSlotFree(slot);
        if (engine.LastError() == UGDS_OK)
            engine.SetError(UGDS_ERR_XML, 0);
        return -1;
    }
    UgdsXmlSlotAccess access(engine, slot, true);
    if (!access.Ok())
        return -1;
    Record record(access.Data());
    record.SetU32(Record::kAppendPosition, append);
    record.SetU32(Record::kDeletedBytes, deleted);
    record.SetU32(Record::kLiveEntries, static_cast<uint32_t>(result));
    access.MarkChanged();
    return 1;
}

int AB_DropFileEntries(UGDS& engine, uint32_t slot)
{
    UgdsSessionScope session(engine);
    if (!session.Ok())
        return 0;
    const uint32_t last = engine.AddU32(kEntryCounter);
    for (uint32_t n = 1; n <= last; ++n) {
        const UgdsID_t id = UgdsIds::Make(UGDS_Object_e::AddressEntry, n);
        Entry e;
        if (!ReadEntry(engine, id, e) || e.w[2] == 0 || (e.w[1] >> 20) != slot)
            continue;
        if (ABI_UnindexEntry(engine, id) != 1)
            return 0;
    }
    return 1;
}

int AB_DeleteSubtype(UGDS& engine, uint32_t subType)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    std::u16string path;
    if (!FixedPathOf(engine, subType, path) || cvnOS_DeleteFile(path.c_str()) != 1)
        return 0;
    // The file is gone: its cached slot is forgotten, and the synchronisation drops its entries.
    engine.PathState().defaultSlots[3 + 1 + subType] = 0;
    return SynchronizeDBWithGPXs(engine, engine.MountedStorages()) ? 1 : 0;
}

int AB_DeleteSubtypes(UGDS& engine, uint32_t mask)
{
    for (uint32_t k = 0; k < kUgdsAbSubTypes; ++k) {
        std::u16string path;
        cvnOSFileInfo_t info;
        // A list whose file does not exist has nothing to delete.
        if ((mask & (1u << k)) == 0 || !FixedPathOf(engine, k, path) || cvnOS_GetFileInfo(path.c_str(), &info) != 1)
            continue;
        if (AB_DeleteSubtype(engine, k) != 1)
            return 0;
    }
    return 1;
}

int AB_DeleteAddress(UGDS& engine, UgdsID_t id)
{
    if (UgdsIds::KindOf(id) != UGDS_Object_e::AddressPoint)
        return 0;
    uint32_t offset = 0, location = 0, owner = 0;
    {
        CSmart_IDT_Entry entry(engine, id, true);
        if (!entry.Ok() || entry.CellReference() == 0)
            return 0;
        offset = entry.Word(0);
        location = entry.Word(1);
        owner = entry.Word(4);
    }
    FileOf f;
    if ((location >> 20) != 0 && (location & kLengthMask) != 0) {
        if (!LoadFile(engine, location >> 20, f) || !CommentOut(engine, f, offset, location & kLengthMask, false))
            return 0;
        f.View().RefreshInfo();
        if (!StoreFile(engine, f))
            return 0;
    }
    if (Point_DeleteABAddress(engine, id) != 1)
        return 0;
    Entry e;
    if (ReadEntry(engine, owner, e) && e.w[2] != 0 && e.Addresses() > 0) {
        e.w[3] = (e.w[3] & 0xFFFF) | static_cast<uint32_t>(e.Addresses() - 1) << 16;
        return WriteEntry(engine, owner, e) ? 1 : 0;
    }
    return 1;
}
