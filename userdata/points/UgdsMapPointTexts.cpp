#include "UgdsMapPointTexts.h"

#include "UGDS.h"
#include "UgdsAddressBook.h"
#include "UgdsCellGrid.h"
#include "UgdsCommaFile.h"
#include "UgdsDataFiles.h"
#include "UgdsKmlShapes.h"
#include "UgdsMediaPoints.h"
#include "UgdsPointIndex.h"
#include "UgdsPointTexts.h"
#include "UgdsRouteFormat.h"
#include "UgdsRouteStore.h"
#include "UgdsTrackFormat.h"
#include "UgdsTrackStore.h"
#include "UgdsTrace.h"
#include "UgdsUndoJournal.h"
#include "XmlFileReader.h"
#include "cvnCTextBuffer.h"
#include "cvnHost.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using UgdsManager::UgdsID_t;
using Record = UgdsDataFileRecord;

constexpr uint32_t kLengthMask = 0xFFFFF;
constexpr uint32_t kCsvLineLimit = 256;  // comma lines this long or longer are not changed
constexpr uint32_t kStatusMine = 2u << UgdsCpState::kStatusShift;

bool Valid(cvnHANDLE file) { return file != nullptr && file != CVN_INVALID_HANDLE_VALUE; }

struct Closer {
    cvnHANDLE file = nullptr;
    ~Closer() { Close(); }
    void Close()
    {
        if (Valid(file))
            cvnOS_CloseFile(file);
        file = nullptr;
    }
};

std::string Utf8(const char16_t* text)
{
    cvnCTextBuffer buffer;
    return buffer.ToUtf8(text ? text : u"");
}

bool IsUtf16(const Record& record)
{
    return TXT_IsUtf16(record.HeadCopy(), std::min<uint32_t>(record.U32(Record::kHeadCopyLength), 2));
}

std::u16string PathOf(const Record& record)
{
    char16_t path[Record::kPathUnits];
    record.Path(path);
    return path;
}

// A copy of a slot's record; false for a free slot.
bool CopyRecord(UGDS& engine, uint32_t slot, std::array<uint8_t, Record::kBytes>& out)
{
    UgdsXmlSlotAccess access(engine, slot, true);
    if (!access.Ok())
        return false;
    std::memcpy(out.data(), access.Data(), out.size());
    return true;
}

bool StoreRecord(UGDS& engine, uint32_t slot, const uint8_t* copy)
{
    UgdsXmlSlotAccess access(engine, slot, true);
    if (!access.Ok())
        return false;
    std::memcpy(access.Data(), copy, Record::kBytes);
    access.MarkChanged();
    return true;
}

// A failed write of a data file: the low-storage notification, and error 2 with the system
// error unless a reason is recorded already.
void WriteFailed(UGDS& engine, uint32_t error)
{
    const UgdsInitParams_t& params = engine.Params();
    if (params.storageFull)
        params.storageFull(params.user);
    if (engine.LastError() == UGDS_OK)
        engine.SetError(UGDS_ERR_IO, static_cast<int>(error));
}

// Runs an in-place change of an open data file under an undo journal of the ranges it may
// change: the file ends before or after the change, also after a crash. On a failure the
// change is rolled back and reported as a write failure; false.
template <typename Change>
bool ChangeUnderJournal(UGDS& engine, const std::u16string& path, cvnHANDLE file,
                        std::initializer_list<UgdsUndoJournal::Range> ranges, Change&& change)
{
    UgdsUndoJournal journal(path);
    if (!journal.Begin(file, ranges)) {
        WriteFailed(engine, cvnOS_GetLastError());
        return false;
    }
    // A journal left behind would undo the change at the next start: a failed commit undoes it now.
    if (!change() || !journal.Commit()) {
        const uint32_t error = cvnOS_GetLastError();
        journal.RollBack(file);
        WriteFailed(engine, error);
        return false;
    }
    return true;
}

// Reads [offset, offset + length) of the file into out, after checking it lies inside the
// file: a location from the index is never trusted to fit.
bool ReadChecked(cvnHANDLE file, uint32_t offset, uint32_t length, uint8_t* out)
{
    uint32_t size = 0;
    if (cvnOS_GetFileSize(file, &size) != 1 || offset > size || length > size - offset || offset > 0x7FFFFFFF)
        return false;
    return cvnOS_SeekFile(file, static_cast<int32_t>(offset), 0) == offset &&
           (length == 0 || cvnOS_ReadFile(file, out, length) == static_cast<int32_t>(length));
}

// The closing tag stands at the append position, as the record says; after a crash that lost
// the index's last session a record can be out of step with its file, and an append at its
// position would overwrite newer entries.
bool ClosingTagAt(cvnHANDLE file, bool utf16, uint32_t position, uint32_t& size)
{
    const std::string tag = "</gpx>";
    const uint32_t bytes = static_cast<uint32_t>(tag.size() * (utf16 ? 2 : 1));
    std::vector<uint8_t> found(bytes);
    if (cvnOS_GetFileSize(file, &size) != 1 || !ReadChecked(file, position, bytes, found.data()))
        return false;
    for (size_t i = 0; i < tag.size(); ++i) {
        if (utf16 ? (found[2 * i] != static_cast<uint8_t>(tag[i]) || found[2 * i + 1] != 0)
                  : found[i] != static_cast<uint8_t>(tag[i]))
            return false;
    }
    // Only white space may follow the tag; the append drops it.
    std::vector<uint8_t> rest(size - position - bytes);
    if (!ReadChecked(file, position + bytes, static_cast<uint32_t>(rest.size()), rest.data()))
        return false;
    return std::all_of(rest.begin(), rest.end(), [](uint8_t c) { return c == 0 || c == ' ' || c == '\r' || c == '\n' || c == '\t'; });
}

// The first what at or after from, else npos, found by its byte at rare: a byte seldom in GPX
// text ('x') stops the search less often than the '<' every tag starts with.
size_t FindByByte(std::string_view text, std::string_view what, size_t rare, size_t from)
{
    size_t at = from + rare;
    while (at < text.size()) {
        const void* hit = std::memchr(text.data() + at, what[rare], text.size() - at);
        if (hit == nullptr)
            break;
        at = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
        const size_t start = at - rare;
        if (text.size() - start >= what.size() && text.compare(start, what.size(), what) == 0)
            return start;
        ++at;
    }
    return std::string_view::npos;
}

// In a GPX text that declares version 1.1 but holds no extensions, the version becomes 1.0:
// a reader of 1.0 then takes it as it is.
void DeclareVersionTen(uint8_t* text, uint32_t length, bool utf16)
{
    const uint32_t width = utf16 ? 2 : 1;
    const uint32_t n = length / width;
    auto at = [&](uint32_t i) -> uint32_t { return utf16 ? text[2 * i] | (text[2 * i + 1] << 8) : text[i]; };
    const std::string_view narrow(reinterpret_cast<const char*>(text), utf16 ? 0 : n);
    auto find = [&](const char* what, uint32_t from) -> uint32_t {
        if (!utf16) {
            const std::string_view tag(what);
            const size_t rare = tag.find('x');
            const size_t found = from > n                          ? std::string_view::npos
                                 : rare != std::string_view::npos ? FindByByte(narrow, tag, rare, from)
                                                                   : narrow.find(tag, from);
            return found == std::string_view::npos ? n : static_cast<uint32_t>(found);
        }
        const uint32_t k = static_cast<uint32_t>(std::strlen(what));
        for (uint32_t i = from; i + k <= n; ++i) {
            uint32_t j = 0;
            while (j < k && at(i + j) == static_cast<unsigned char>(what[j]))
                ++j;
            if (j == k)
                return i;
        }
        return n;
    };
    const uint32_t gpx = find("<gpx", 0);
    if (gpx == n)
        return;
    const uint32_t close = find(">", gpx);
    const uint32_t version = find("version=", gpx);
    if (version >= close || version + 12 > n)
        return;
    const uint32_t value = version + 9;  // after the quote
    if (at(value) != '1' || at(value + 1) != '.' || at(value + 2) != '1' || at(value + 3) != at(value - 1))
        return;
    if (find("<extensions>", close) != n)
        return;
    text[(value + 2) * width] = '0';
}

// What an 8-bit head copy alone settles of DeclareVersionTen: nothing (Open: the text decides),
// no change (Kept), or the version's byte at value to become '0' unless "<extensions>" follows
// close. The first matches inside the head are the text's first matches.
struct HeadVersion {
    enum Kind { Open, Kept, At } kind = Open;
    uint32_t close = 0;
    uint32_t value = 0;
};

HeadVersion ReadHeadVersion(const uint8_t* head, uint32_t length)
{
    const std::string_view text(reinterpret_cast<const char*>(head), length);
    HeadVersion verdict;
    const size_t gpx = text.find("<gpx");
    const size_t close = gpx == std::string_view::npos ? gpx : text.find('>', gpx);
    const size_t version = gpx == std::string_view::npos ? gpx : text.find("version=", gpx);
    if (close == std::string_view::npos || version == std::string_view::npos)
        return verdict;
    if (version >= close) {
        verdict.kind = HeadVersion::Kept;
        return verdict;
    }
    if (version + 12 >= length)  // the closing quote is the entry's to say
        return verdict;
    const size_t value = version + 9;
    if (text[value] != '1' || text[value + 1] != '.' || text[value + 2] != '1' || text[value + 3] != text[value - 1]) {
        verdict.kind = HeadVersion::Kept;
        return verdict;
    }
    verdict.kind = HeadVersion::At;
    verdict.close = static_cast<uint32_t>(close);
    verdict.value = static_cast<uint32_t>(value);
    return verdict;
}

// DeclareVersionTen over an 8-bit text whose head the verdict is of.
void DeclareVersionTen(uint8_t* text, uint32_t length, const HeadVersion& head)
{
    if (head.kind == HeadVersion::Open) {
        DeclareVersionTen(text, length, false);
        return;
    }
    const std::string_view all(reinterpret_cast<const char*>(text), length);
    if (head.kind == HeadVersion::At && FindByByte(all, "<extensions>", 2, head.close) == std::string_view::npos)
        text[head.value + 2] = '0';
}

// The head copy declares no namespace and no document type: an entry copied out of a file
// carries the declarations of the file's gpx start tag that it uses, and its references to
// entities the file's document type defines are expanded (the others dropped). start: the
// file's first bytes (up to kCopyableScan).
constexpr uint32_t kCopyableScan = 4096;

// Whether an entry needs the work above: a prefix or a reference in it.
bool NeedsCopyWork(std::string_view entry)
{
    return entry.find(':') != std::string_view::npos || entry.find('&') != std::string_view::npos;
}

std::string CopyableEntryFrom(std::string_view start, std::string entry)
{
    if (entry.find('&') != std::string::npos)
        entry = XML_ResolveEntities(std::string(start), entry);
    const size_t gpx = start.find("<gpx");
    if (gpx == std::string::npos)
        return entry;
    return XML_CarryNamespaces(start.substr(gpx), entry);
}

std::string CopyableEntry(cvnHANDLE file, std::string entry)
{
    if (!NeedsCopyWork(entry))
        return entry;
    uint32_t size = 0;
    if (cvnOS_GetFileSize(file, &size) != 1 || size == 0)
        return entry;
    std::string start(std::min(size, kCopyableScan), '\0');
    if (!ReadChecked(file, 0, static_cast<uint32_t>(start.size()), reinterpret_cast<uint8_t*>(start.data())))
        return entry;
    return CopyableEntryFrom(start, std::move(entry));
}

// The data files a run of selections reads, each opened once: with readWhole, read whole when
// no larger than kWholeFileBytes and while the run holds less than kHeldBytes, else read entry
// by entry through the kept handle. At most kOpenFiles stay open; the oldest goes first. A run
// holds the store's lock, so no file changes under it.
class SelectionFiles {
public:
    static constexpr uint32_t kWholeFileBytes = 16u << 20;
    static constexpr size_t kHeldBytes = 32u << 20;
    static constexpr size_t kOpenFiles = 16;

    explicit SelectionFiles(bool readWhole) : m_readWhole(readWhole) {}

    struct Source {
        Closer file;
        std::vector<uint8_t> bytes;
        bool whole = false;

        // [offset, offset + length) into out, checked against the file's size.
        bool Read(uint32_t offset, uint32_t length, uint8_t* out) const
        {
            if (!whole)
                return ReadChecked(file.file, offset, length, out);
            if (offset > bytes.size() || length > bytes.size() - offset)
                return false;
            if (length != 0)
                std::memcpy(out, bytes.data() + offset, length);
            return true;
        }
        // [offset, offset + length) of a file read whole, or null (also when out of it).
        const uint8_t* View(uint32_t offset, uint32_t length) const
        {
            if (!whole || offset > bytes.size() || length > bytes.size() - offset)
                return nullptr;
            return bytes.data() + offset;
        }
        std::string Copyable(std::string entry) const
        {
            if (!whole)
                return CopyableEntry(file.file, std::move(entry));
            if (!NeedsCopyWork(entry) || bytes.empty())
                return entry;
            const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
            return CopyableEntryFrom(all.substr(0, kCopyableScan), std::move(entry));
        }
    };

    // The last slot's record and file in this run: points of one file follow each other.
    const Source* Cached(uint32_t slot, const uint8_t*& record) const
    {
        if (m_cachedSource == nullptr || slot != m_cachedSlot)
            return nullptr;
        record = m_cachedRecord.data();
        return m_cachedSource;
    }
    void Remember(uint32_t slot, const std::array<uint8_t, Record::kBytes>& record, const Source* source)
    {
        m_cachedSlot = slot;
        m_cachedRecord = record;
        m_cachedSource = source;
        m_headVersion.reset();
    }
    // The version verdict of the last slot's head copy, read once.
    const HeadVersion& VersionOf(const uint8_t* head, uint32_t length)
    {
        if (!m_headVersion)
            m_headVersion = ReadHeadVersion(head, length);
        return *m_headVersion;
    }

    // The open file of the path, or null (its last error set) when it does not open.
    const Source* Get(const std::u16string& path)
    {
        m_cachedSource = nullptr;  // an older file may close below
        for (const auto& [known, source] : m_sources)
            if (known == path)
                return source.get();
        auto source = std::make_unique<Source>();
        source->file.file = cvnOS_CreateFile(path.c_str(), CVN_OPEN_READ);
        if (!Valid(source->file.file))
            return nullptr;
        if (m_sources.size() >= kOpenFiles) {
            m_held -= m_sources.front().second->bytes.size();
            m_sources.erase(m_sources.begin());
        }
        uint32_t size = 0;
        if (m_readWhole && cvnOS_GetFileSize(source->file.file, &size) == 1 && size <= kWholeFileBytes &&
            m_held + size <= kHeldBytes) {
            source->bytes.resize(size);
            source->whole = ReadChecked(source->file.file, 0, size, source->bytes.data());
            if (!source->whole)
                source->bytes = {};
            m_held += source->bytes.size();
        }
        m_sources.emplace_back(path, std::move(source));
        return m_sources.back().second.get();
    }

private:
    bool m_readWhole;
    size_t m_held = 0;
    std::vector<std::pair<std::u16string, std::unique_ptr<Source>>> m_sources;
    uint32_t m_cachedSlot = 0;
    std::array<uint8_t, Record::kBytes> m_cachedRecord{};
    const Source* m_cachedSource = nullptr;
    std::optional<HeadVersion> m_headVersion;
};

// Parses a point's text: the GPX reader first, then the comma form of a speed trap.
bool ParseText(UGDS& engine, const char* text, PointRecord& record, bool& comma)
{
    comma = false;
    const size_t length = std::strlen(text);
    if (std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderGpx)) {
        if (reader->ReadPointText(text, length, &record))
            return true;
    }
    UgdsCommaRecord line;
    if (!CSV_ParseEntry(&engine, text, length, line))
        return false;
    record = PointRecord{};
    record.cp.lon = line.lon;
    record.cp.lat = line.lat;
    record.cp.id = line.id & 0xF;
    record.cp.flags = line.flags;
    record.cp.symbol = line.symbol;
    std::memcpy(record.cp.name, line.name, sizeof(record.cp.name));
    record.cp.name[kUgdsCpNameUnits - 1] = 0;
    record.time = line.time;
    comma = true;
    return true;
}

// The head refresh of a file the store did not make: the head goes through the manager's
// callback (which adds its schema) and is put in front of the entries whole.
bool RefreshHead(UGDS& engine, uint32_t slot, Record& record, uint32_t& offset)
{
    const UgdsInitParams_t& params = engine.Params();
    const uint32_t headLength = record.U32(Record::kHeadLength);
    if (IsUtf16(record) || headLength == 0 || headLength > Record::kBytes * 64)
        return true;  // UTF-16 heads keep their head; nothing of the entries depends on it
    const std::u16string path = PathOf(record);
    std::string head(headLength, '\0');
    {
        Closer file{cvnOS_CreateFile(path.c_str(), CVN_OPEN_READ)};
        if (!Valid(file.file) || !ReadChecked(file.file, 0, headLength, reinterpret_cast<uint8_t*>(head.data())))
            return false;
    }
    head += "</gpx>";
    std::string out(head.size() + 1000, '\0');
    uint32_t outLength = static_cast<uint32_t>(out.size());
    if (params.head(params.user, head.data(), static_cast<uint32_t>(head.size()), out.data(), &outLength) != 1 ||
        outLength > out.size())
        return false;
    out.resize(outLength);
    const int64_t newLength = XML_ReplaceFileHead(path.c_str(), headLength, out.c_str(), false);
    if (newLength < 0)
        return false;
    const int32_t difference = static_cast<int32_t>(newLength - headLength);
    record.SetU32(Record::kAppendPosition, record.U32(Record::kAppendPosition) + static_cast<uint32_t>(difference));
    record.SetU32(Record::kHeadLength, static_cast<uint32_t>(newLength));
    record.SetU32(Record::kHeadRefresh, 0);
    if (difference != 0) {
        ChangeOffsetsAllElementsFromFile(engine, slot, difference);
        offset += static_cast<uint32_t>(difference);
    }
    return true;
}

}  // namespace

int XML_UpdateXmlEntry(UGDS& engine, const char* text, uint8_t* data, uint32_t& offset, uint32_t& location)
{
    if (text == nullptr || *text == 0 || data == nullptr) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    Record record(data);
    const uint32_t slot = location >> 20;
    const bool utf16 = IsUtf16(record);
    const std::u16string path = PathOf(record);
    const uint32_t append = record.U32(Record::kAppendPosition);
    const uint32_t oldOffset = offset;
    const uint32_t oldLength = offset != 0 ? location & kLengthMask : 0;
    uint32_t length = 0;
    {
        Closer file{cvnOS_CreateFile(path.c_str(), CVN_OPEN_READWRITE)};
        if (!Valid(file.file)) {
            engine.SetError(UGDS_ERR_IO, static_cast<int>(cvnOS_GetLastError()));
            return 0;
        }
        uint32_t size = 0;
        if (!ClosingTagAt(file.file, utf16, append, size) ||
            (oldLength != 0 && (oldOffset > size || oldLength > size - oldOffset))) {
            UGDS_Trace("XML_UpdateXmlEntry: data file out of step with its record \"%s\"", Utf8(path.c_str()).c_str());
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return 0;
        }
        if (!ChangeUnderJournal(engine, path, file.file, {{append, size - append}, {oldOffset, oldLength}}, [&] {
                return XML_ReplaceEntry(file.file, utf16, append, text, oldOffset, oldLength, length) == 0;
            }))
            return 0;
    }
    if (oldLength != 0)
        record.SetU32(Record::kDeletedBytes, record.U32(Record::kDeletedBytes) + oldLength);
    offset = append;
    location = (slot << 20) | (length & kLengthMask);
    record.SetU32(Record::kAppendPosition, append + length);
    if (oldLength == 0)
        record.SetU32(Record::kLiveEntries, record.U32(Record::kLiveEntries) + 1);
    const uint32_t kind = record.U32(Record::kKind);
    const UgdsInitParams_t& params = engine.Params();
    if (record.U32(Record::kHeadRefresh) != 0 && params.head != nullptr &&
        (kind == 1 || ((kind == 2 || kind == 32) && engine.WriteOption() != 0))) {
        // The entry is written whatever becomes of the head: a failed refresh is tried again
        // with the next update.
        if (!RefreshHead(engine, slot, record, offset))
            UGDS_Trace("XML_UpdateXmlEntry: head refresh failed, %i", static_cast<int>(cvnOS_GetLastError()));
    }
    record.RefreshInfo();
    return 1;
}

int CSV_UpdateXmlEntry(UGDS& engine, const char* text, uint8_t* data, uint32_t& offset, uint32_t& location)
{
    const char* lineStart = text ? std::strstr(text, "\r\n") : nullptr;
    if (lineStart == nullptr || data == nullptr) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    Record record(data);
    const uint32_t slot = location >> 20;
    const std::u16string path = PathOf(record);
    const uint32_t oldLength = offset != 0 ? location & kLengthMask : 0;
    if (oldLength >= kCsvLineLimit) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    const std::string appended(lineStart);
    uint32_t end = 0;
    {
        Closer file{cvnOS_CreateFile(path.c_str(), CVN_OPEN_READWRITE)};
        if (!Valid(file.file) || cvnOS_GetFileSize(file.file, &end) != 1) {
            engine.SetError(UGDS_ERR_IO, static_cast<int>(cvnOS_GetLastError()));
            return 0;
        }
        if (oldLength != 0 && (offset > end || oldLength > end - offset)) {
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return 0;
        }
        // The new line first, synced; only then the old one blanked.
        const std::string blanks(oldLength, ' ');
        if (!ChangeUnderJournal(engine, path, file.file, {{offset, oldLength}}, [&] {
                return TXT_WriteAt(file.file, appended.c_str(), false, end) == 0 && cvnOS_FlushFile(file.file) == 1 &&
                       (oldLength == 0 || TXT_WriteAt(file.file, blanks.c_str(), false, offset) == 0) &&
                       cvnOS_FlushFile(file.file) == 1;
            }))
            return 0;
    }
    const uint32_t written = static_cast<uint32_t>(appended.size());
    offset = end + 2;
    location = (slot << 20) | ((written - 2) & kLengthMask);
    if (oldLength == 0)
        record.SetU32(Record::kLiveEntries, record.U32(Record::kLiveEntries) + 1);
    record.RefreshInfo();
    return 1;
}

namespace {

// The removal of an entry's text: the marking (a comment or blanks) under a journal, then the
// record's counters. A file whose last entry goes is deleted with its record; a default file's
// cached slot is forgotten then, so that the next new point makes the file again.
int DeleteEntry(UGDS& engine, UgdsID_t id, bool comma)
{
    uint32_t offset = 0, location = 0;
    {
        CSmart_IDT_Entry entry(engine, id, true);
        if (!entry.Ok()) {
            engine.SetError(UGDS_ERR_WRONG_ID, 0);
            return 0;
        }
        offset = entry.TextOffset();
        location = entry.Word(1);
    }
    const uint32_t slot = location >> 20;
    const uint32_t length = location & kLengthMask;
    std::array<uint8_t, Record::kBytes> copy{};
    if (slot == 0 || !CopyRecord(engine, slot, copy)) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return 0;
    }
    const Record record(copy.data());
    const std::u16string path = PathOf(record);
    const bool utf16 = IsUtf16(record);
    if (comma && length >= kCsvLineLimit) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    {
        Closer file{cvnOS_CreateFile(path.c_str(), CVN_OPEN_READWRITE)};
        uint32_t size = 0;
        if (!Valid(file.file) || cvnOS_GetFileSize(file.file, &size) != 1) {
            engine.SetError(UGDS_ERR_IO, static_cast<int>(cvnOS_GetLastError()));
            return 0;
        }
        if (offset > size || length > size - offset) {
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return 0;
        }
        const std::string blanks(comma ? length : 0, ' ');
        if (!ChangeUnderJournal(engine, path, file.file, {{offset, length}}, [&] {
                const bool marked = comma ? TXT_WriteAt(file.file, blanks.c_str(), false, offset) == 0
                                          : XML_MarkEntryDeleted(file.file, utf16, offset, length, false) == 0;
                return marked && cvnOS_FlushFile(file.file) == 1;
            }))
            return 0;
    }
    {
        UgdsXmlSlotAccess access(engine, slot, false);
        if (!access.Ok()) {
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return 0;
        }
        Record live(access.Data());
        if (!comma)
            live.SetU32(Record::kDeletedBytes, live.U32(Record::kDeletedBytes) + length);
        live.RefreshInfo();
        access.RemoveEntry();
    }
    if (engine.Strips().XmlSlotNext(slot) != slot) {
        for (uint32_t& cached : engine.PathState().defaultSlots)
            if (cached == slot)
                cached = 0;
    }
    return 1;
}

}  // namespace

int XML_DeleteEntry(UGDS& engine, UgdsID_t id) { return DeleteEntry(engine, id, false); }
int CSV_DeleteEntry(UGDS& engine, UgdsID_t id) { return DeleteEntry(engine, id, true); }

namespace {

// CP_Select's work; files: the open data files of a run, or of this selection alone.
const uint8_t* Select(UGDS& engine, UgdsID_t id, bool extension, bool skipDetails, uint32_t* length,
                      SelectionFiles* files)
{
    UgdsLock lock(engine.Lock());
    uint32_t ignored = 0;
    uint32_t& outLength = length ? *length : ignored;
    outLength = 0;
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return nullptr;
    }
    const UGDS_Object_e kind = UgdsIds::KindOf(id);
    uint32_t offset = 0, location = 0, extensionOffset = 0, extensionLength = 0;
    {
        CSmart_IDT_Entry entry(engine, id, true);
        if (!entry.Ok() || entry.CellReference() == 0) {
            UGDS_Trace("CP_Select: Wrong ID called ? %08X", id);
            engine.SetError(UGDS_ERR_WRONG_ID, 0);
            return nullptr;
        }
        offset = entry.TextOffset();
        location = entry.Word(1);
        if (kind == UGDS_Object_e::Geocache) {
            extensionOffset = entry.Word(4);
            extensionLength = entry.Word(5) & kLengthMask;
        }
    }
    if (location < 0x100000 && !extension) {
        if (kind == UGDS_Object_e::MediaPoint) {
            // A media point has no stored text: it is written from its entry.
            CSmart_IDT_Entry entry(engine, id, true);
            const char* text = entry.Ok() ? MP_SelectAsGpx(engine, entry) : nullptr;
            if (text != nullptr) {
                outLength = static_cast<uint32_t>(std::strlen(text));
                return reinterpret_cast<const uint8_t*>(text);
            }
        }
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return nullptr;
    }
    if (extension) {
        if (kind != UGDS_Object_e::Geocache) {
            engine.SetError(UGDS_ERR_WRONG_DATA, 0);
            return nullptr;
        }
        const uint32_t slot = PTHI_GetGcExtensionsFile(engine);
        if (slot == 0 || extensionOffset == 0 || extensionLength == 0)
            return engine.GetOutputBuffer(1);  // none: an empty text, not null
        offset = extensionOffset;
        location = slot << 20 | extensionLength;
    }
    if (kind == UGDS_Object_e::CustomPoi)
        return CP_CustomPoiText(engine, id, skipDetails, length);
    // A run keeps the last slot's record and file: the store's lock is held, neither changes.
    const uint32_t slot = location >> 20;
    const uint8_t* recordBytes = nullptr;
    const SelectionFiles::Source* file = files->Cached(slot, recordBytes);
    std::array<uint8_t, Record::kBytes> copy;  // filled by CopyRecord before any use
    if (file == nullptr) {
        if (!CopyRecord(engine, slot, copy)) {
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return nullptr;
        }
        recordBytes = copy.data();
        file = files->Get(PathOf(Record(copy.data())));
        if (file == nullptr) {
            const uint32_t error = cvnOS_GetLastError();
            UGDS_Trace("Can't open XML-file, LastError %d;\n", static_cast<int>(error));
            engine.SetError(UGDS_ERR_IO, static_cast<int>(error));
            return nullptr;
        }
        files->Remember(slot, copy, file);
    }
    const Record record(recordBytes);
    const uint32_t entryLength = location & kLengthMask;
    const bool utf16 = IsUtf16(record);
    const bool comma = kind == UGDS_Object_e::SpeedTrap;
    uint32_t headLength = std::min(record.U32(Record::kHeadCopyLength), Record::kHeadCopyBytes);
    const uint8_t* head = record.HeadCopy();
    if (comma)
        while (headLength > 0 && (head[headLength - 1] == '\n' || head[headLength - 1] == '\r'))
            --headLength;
    const std::string_view closing = utf16 ? std::string_view("<\0/\0g\0p\0x\0>\0", 12) : std::string_view("</gpx>");
    const std::string_view between = comma ? "\r\n" : "";
    const std::string_view after = comma ? std::string_view("") : closing;
    // A file read whole lends the entry in place unless it must be made copyable.
    std::string owned;
    std::string_view entry;
    const uint8_t* inPlace = file->View(offset, entryLength);
    if (inPlace != nullptr)
        entry = std::string_view(reinterpret_cast<const char*>(inPlace), entryLength);
    if (inPlace == nullptr || (!comma && !utf16 && NeedsCopyWork(entry))) {
        owned.assign(entryLength, '\0');
        if (!file->Read(offset, entryLength, reinterpret_cast<uint8_t*>(owned.data()))) {
            const uint32_t error = cvnOS_GetLastError();
            UGDS_Trace("Can't read 0x%08X bytes from file, LastError %d;\n", entryLength, static_cast<int>(error));
            engine.SetError(UGDS_ERR_IO, static_cast<int>(error));
            return nullptr;
        }
        if (!comma && !utf16)
            owned = file->Copyable(std::move(owned));
        entry = owned;
    }
    const size_t total = headLength + between.size() + entry.size() + after.size();
    uint8_t* out = engine.GetOutputBuffer(total + (comma ? 4098 : 4096));
    if (out == nullptr) {
        engine.SetError(UGDS_ERR_MEMORY, 0);
        return nullptr;
    }
    std::memcpy(out, head, headLength);
    std::memcpy(out + headLength, between.data(), between.size());
    std::memcpy(out + headLength + between.size(), entry.data(), entry.size());
    std::memcpy(out + headLength + between.size() + entry.size(), after.data(), after.size());
    if (!comma && !utf16)
        DeclareVersionTen(out, static_cast<uint32_t>(total), files->VersionOf(head, headLength));
    else if (!comma)
        DeclareVersionTen(out, static_cast<uint32_t>(total), utf16);
    outLength = static_cast<uint32_t>(total);
    return out;
}

}  // namespace

const uint8_t* CP_Select(UGDS& engine, UgdsID_t id, bool extension, bool skipDetails, uint32_t* length)
{
    SelectionFiles own(false);
    return Select(engine, id, extension, skipDetails, length, &own);
}

size_t CP_SelectEach(UGDS& engine, const UgdsID_t* ids, size_t count, CP_SelectVisit visit, void* context)
{
    if (ids == nullptr || visit == nullptr)
        return 0;
    UgdsLock lock(engine.Lock());
    SelectionFiles files(true);
    for (size_t i = 0; i < count; ++i) {
        uint32_t length = 0;
        const uint8_t* text = Select(engine, ids[i], false, false, &length, &files);
        if (!visit(context, i, text, text != nullptr ? length : 0))
            return i + 1;
    }
    return count;
}

UgdsID_t CP_Update(UGDS& engine, UgdsID_t id, const char* text)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    if (text == nullptr || *text == 0) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    PointRecord record;
    bool comma = false;
    if (!ParseText(engine, text, record, comma)) {
        UGDS_Trace("CP_Update: error XML_FillCellPointEx");
        return 0;
    }
    const bool writeOption = engine.WriteOption() != 0;
    UGDS_Object_e kind = UgdsIds::KindOf(record.cp.id | 0x10);
    uint32_t slot = 0, offset = 0, location = 0;
    bool extensionTarget = false;
    if (id != 0) {
        kind = UgdsIds::KindOf(id);
        record.cp.id = id;
        uint32_t flags = 0;
        {
            CSmart_IDT_Entry entry(engine, id, true);
            if (!entry.Ok() || entry.CellReference() == 0) {
                engine.SetError(UGDS_ERR_WRONG_ID, 0);
                return 0;
            }
            offset = entry.TextOffset();
            location = entry.Word(1);
            if (kind == UGDS_Object_e::Geocache) {
                record.kind.geocache.extensionOffset = entry.Word(4);
                record.kind.geocache.extensionLocation = entry.Word(5) & kLengthMask;
            }
        }
        UgdsCellPoint stored;
        if (CP_GetShortInfo(engine, id, stored) != 1) {
            engine.SetError(UGDS_ERR_WRONG_ID, 0);
            return 0;
        }
        flags = stored.flags;
        record.cp.flags = (record.cp.flags & ~UgdsCpState::kStorageMask) | (flags & UgdsCpState::kStorageMask);
        // Only the kinds whose index entry can be re-registered: a text written for any other
        // would leave the index on the commented-out old entry.
        if (kind != UGDS_Object_e::Waypoint && kind != UGDS_Object_e::Geocache && kind != UGDS_Object_e::SpeedTrap) {
            UGDS_Trace("CP_Update: Unsupported type of object: %i", static_cast<int>(kind));
            engine.SetError(UGDS_ERR_WRONG_DATA, 0);
            return 0;
        }
        if ((kind == UGDS_Object_e::SpeedTrap) != comma) {
            engine.SetError(UGDS_ERR_WRONG_DATA, 0);
            return 0;
        }
        if (kind == UGDS_Object_e::Geocache) {
            const char16_t* code = record.kind.geocache.code;
            if (code[0] == kUgdsOwnGeocachePrefix[0] && code[1] == kUgdsOwnGeocachePrefix[1]) {
                record.cp.flags |= UgdsCpState::kOwnGeocache;
            } else if (writeOption) {
                record.cp.flags &= ~UgdsCpState::kOwnGeocache;
            } else {
                extensionTarget = true;
                slot = PTHI_GetGcExtensionsFile(engine);
                if (slot == 0)
                    return 0;
                offset = record.kind.geocache.extensionOffset;
                location = slot << 20 | (offset != 0 ? record.kind.geocache.extensionLocation : 0);
            }
        }
        if (!extensionTarget)
            slot = location >> 20;
    } else {
        if (kind == UGDS_Object_e::Waypoint) {
            slot = PTHI_GetNewWpFile(engine);
        } else if (kind == UGDS_Object_e::Geocache) {
            slot = PTHI_GetNewGcFile(engine);
            record.cp.flags = (record.cp.flags & ~UgdsCpState::kStatusMask) | kStatusMine |
                              UgdsCpState::kOwnGeocache;
        } else if (kind == UGDS_Object_e::SpeedTrap && comma) {
            slot = PTHI_GetNewStFile(engine);
        } else {
            UGDS_Trace("CP_Update: Unsupported type of object: %i", static_cast<int>(kind));
            engine.SetError(UGDS_ERR_WRONG_DATA, 0);
            return 0;
        }
        if (slot == 0)
            return 0;
        location = slot << 20;
    }
    if (slot == 0) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return 0;
    }
    if (engine.StartSession() != 1)
        return 0;
    engine.SetError(UGDS_OK, 0);
    UgdsID_t result = 0;
    std::array<uint8_t, Record::kBytes> copy{};
    if (!CopyRecord(engine, slot, copy)) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
    } else {
        const bool written = comma ? CSV_UpdateXmlEntry(engine, text, copy.data(), offset, location) == 1
                                   : XML_UpdateXmlEntry(engine, text, copy.data(), offset, location) == 1;
        if (!written) {
            UGDS_Trace(comma ? "CP_Update: can't CSV_UpdateXmlEntry %08X" : "CP_Update: can't XML_UpdateXmlEntry %08X",
                       slot);
        } else {
            Record target(copy.data());
            if (id == 0) {
                const uint32_t storage = target.U32(Record::kStorage) & 3;
                record.cp.flags = (record.cp.flags & ~UgdsCpState::kStorageMask) | (storage << UgdsCpState::kStorageShift);
                // The geocache registration counts the entry it registers.
                if (kind == UGDS_Object_e::Geocache)
                    target.SetU32(Record::kLiveEntries, target.U32(Record::kLiveEntries) - 1);
            }
            if (extensionTarget) {
                record.kind.geocache.extensionOffset = offset;
                record.kind.geocache.extensionLocation = location & kLengthMask;
            } else {
                record.textOffset = offset;
                record.location = location;
            }
            StoreRecord(engine, slot, copy.data());
            if (Point_IndexCPEverywhere(engine, &record, 1) == 1) {
                result = record.cp.id;
                engine.SetError(UGDS_OK, 0);
            } else {
                UGDS_Trace("CP_Update: the text is written, its point could not be registered %08X", record.cp.id);
            }
        }
    }
    engine.EndSession();
    if (result != 0 && kind == UGDS_Object_e::Geocache && !writeOption && !engine.Path(25).empty()) {
        // The logs file follows the geocache-extension file.
        const uint32_t extensions = PTHI_GetGcExtensionsFile(engine);
        std::array<uint8_t, Record::kBytes> ext{};
        if (extensions != 0 && CopyRecord(engine, extensions, ext)) {
            if (std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderGpx))
                reader->WriteGcLogs(PathOf(Record(ext.data())).c_str(), engine.Path(25).c_str());
            engine.SetError(UGDS_OK, 0);
        }
    }
    return result;
}

int CP_Delete(UGDS& engine, const UgdsID_t* ids, int count)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return -1;
    }
    if (ids == nullptr || count <= 0)
        return 0;
    if (engine.StartSession() != 1)
        return 0;
    const UgdsInitParams_t& params = engine.Params();
    uint32_t lastReport = cvnHost::TickCount();
    int deleted = 0;
    for (int i = 0; i < count; ++i) {
        const UgdsID_t id = ids[i];
        const UGDS_Object_e kind = UgdsIds::KindOf(id);
        int (*remove)(UGDS&, UgdsID_t) = nullptr;
        switch (kind) {
        case UGDS_Object_e::Waypoint: remove = PointI_DeleteWP; break;
        case UGDS_Object_e::Geocache: remove = PointI_DeleteGC; break;
        case UGDS_Object_e::SpeedTrap: remove = PointI_DeleteST; break;
        case UGDS_Object_e::GeocacheChild: remove = PointI_DeleteChildWP; break;
        // An address lies inside its entry, in a file that may be scrambled: the address book's own step.
        case UGDS_Object_e::AddressPoint: remove = AB_DeleteAddress; break;
        default: break;
        }
        if (remove == nullptr)
            continue;  // other kinds are passed over and not counted
        bool ok = false;
        if (kind == UGDS_Object_e::AddressPoint) {
            if (remove(engine, id) == 1)
                ++deleted;
            else
                UGDS_Trace("Error during CP_Delete (%08X).", id);
            continue;
        }
        uint32_t reference = 0, slot = 0;
        {
            CSmart_IDT_Entry entry(engine, id, true);
            if (entry.Ok()) {
                reference = entry.CellReference();
                slot = entry.DataFileSlot();
            }
        }
        if (reference != 0) {
            ok = slot == 0 || (kind == UGDS_Object_e::SpeedTrap ? CSV_DeleteEntry(engine, id) : XML_DeleteEntry(engine, id)) == 1;
            ok = ok && remove(engine, id) == 1;
        }
        if (ok)
            ++deleted;
        else
            UGDS_Trace("Error during CP_Delete (%08X).", id);
        if (params.progress && cvnHost::TickCount() - lastReport >= 200) {
            lastReport = cvnHost::TickCount();
            params.progress(params.user, static_cast<int>((i + 1) * int64_t{100} / count));
        }
    }
    engine.EndSession();
    return deleted;
}

int CP_GetObjectFilePath(UGDS& engine, uint32_t kind, UgdsID_t id, char16_t* out)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    const bool track = kind == static_cast<uint32_t>(UGDS_Object_e::Track);
    const bool route = kind == static_cast<uint32_t>(UGDS_Object_e::Route);
    if (out == nullptr || (kind != 1 && kind != 2 && kind != 32 && !track && !route) ||
        static_cast<uint32_t>(UgdsIds::KindOf(id)) != kind) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    uint32_t slot = 0;
    if (track || route) {
        // Tracks and routes name their data file in their header; the active track has none.
        TrackHeader trackHeader;
        RouteHeader routeHeader;
        const bool read = track ? TRKI_ReadHeader(engine, id, trackHeader, true) != 0
                                : RTEI_ReadHeader(engine, id, routeHeader) != 0;
        if (!read) {
            engine.SetError(UGDS_ERR_WRONG_ID, 0);
            return 0;
        }
        slot = track ? trackHeader.xmlId : routeHeader.xmlId;
    } else {
        CSmart_IDT_Entry entry(engine, id, true);
        if (!entry.Ok() || entry.CellReference() == 0) {
            engine.SetError(UGDS_ERR_WRONG_ID, 0);
            return 0;
        }
        slot = entry.DataFileSlot();
    }
    std::array<uint8_t, Record::kBytes> copy{};
    if (slot == 0 || !CopyRecord(engine, slot, copy)) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return 0;
    }
    char16_t path[Record::kPathUnits];
    Record(copy.data()).Path(path);
    std::memcpy(out, path, sizeof(path));
    out[Record::kPathUnits - 1] = 0;
    return 1;
}

bool ChangeOffsetsAllElementsFromFile(UGDS& engine, uint32_t slot, int32_t difference)
{
    if (engine.Strips().XmlSlotNext(slot) != slot || slot == 0) {
        UGDS_Trace("ChangeOffsetsAllElementsFromFile: Wrong XML-ID given: %08X", slot);
        return false;
    }
    for (UGDS_Object_e kind : {UGDS_Object_e::Waypoint, UGDS_Object_e::GeocacheChild, UGDS_Object_e::Geocache}) {
        uint32_t counter = 0, chain = 0, entrySize = 0;
        if (!UGDS::KindTableOf(kind, counter, chain, entrySize))
            continue;
        const uint32_t count = engine.AddU32(counter);
        for (uint32_t n = 1; n <= count; ++n) {
            CSmart_IDT_Entry entry(engine, UgdsIds::Make(kind, n), true);
            if (!entry.Ok() || entry.DataFileSlot() != slot || entry.TextOffset() == 0)
                continue;
            entry.SetWord(0, entry.TextOffset() + static_cast<uint32_t>(difference));
            entry.MarkChanged();
        }
    }
    return true;
}

int PTHI_RecoverDataFiles(UGDS& engine)
{
    UgdsPathState& state = engine.PathState();
    std::set<std::u16string> folders;
    auto addFolderOf = [&](const char16_t* path, bool isFolder) {
        std::u16string p(path);
        if (p.empty())
            return;
        if (!isFolder) {
            const size_t last = p.find_last_of(u"/\\");
            if (last == std::u16string::npos)
                return;
            p.resize(last + 1);
        }
        if (p.back() != u'\\' && p.back() != u'/')
            p += u'\\';
        folders.insert(p);
    };
    for (int k = 0; k < kUgdsPathKeys; ++k) {
        const UgdsPathKey key = static_cast<UgdsPathKey>(k);
        const bool isFile = key == UgdsPathKey::NewWpFile || key == UgdsPathKey::NewGcFile || key == UgdsPathKey::NewSTFile;
        for (uint32_t e = 0; e < CPTHI_MutablePath::kEntries; ++e)
            addFolderOf(state.sets[static_cast<size_t>(k)].At(e).path, !isFile);
    }
    for (const CPTHI_MutablePath& fixed : state.fixed)
        for (uint32_t e = 0; e < CPTHI_MutablePath::kEntries; ++e)
            addFolderOf(fixed.At(e).path, false);
    int failed = 0;
    for (const std::u16string& folder : folders) {
        cvnOSFileInfo_t info;
        if (cvnOS_GetFileInfo(folder.c_str(), &info) != 1)
            continue;  // not mounted, or not made yet
        failed += UgdsUndoJournal::RecoverFolder(folder);
        // What a rewrite beside a data file left: "<file>_" of compaction and head refresh
        // (only beside a data file that is still there), "<file>.new~" of file creation.
        std::vector<std::u16string> leftovers;
        cvnOSFindData_t data;
        cvnHANDLE search = cvnOS_FindFirst((folder + u"*").c_str(), &data);
        if (search == nullptr || search == CVN_INVALID_HANDLE_VALUE)
            continue;
        do {
            if (cvnOS_IsDirectory(&data))
                continue;
            const std::u16string name(data.name);
            if (name.size() > 5 && name.compare(name.size() - 5, 5, u".new~") == 0) {
                leftovers.push_back(folder + name);
            } else if (name.size() > 1 && name.back() == u'_') {
                const std::u16string original = folder + name.substr(0, name.size() - 1);
                std::u16string lower;
                for (char16_t c : original)
                    lower += (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
                const bool dataFile = lower.ends_with(u".gpx") || lower.ends_with(u".abx") ||
                                      lower.ends_with(u".csv") || engine.Strips().XmlSlotFind(original.c_str()) != 0;
                cvnOSFileInfo_t originalInfo;
                if (dataFile && cvnOS_GetFileInfo(original.c_str(), &originalInfo) == 1)
                    leftovers.push_back(folder + name);
            }
        } while (cvnOS_FindNext(search, &data));
        cvnOS_FindClose(search);
        for (const std::u16string& leftover : leftovers) {
            UGDS_Trace("Removing leftover \"%s\"", Utf8(leftover.c_str()).c_str());
            cvnOS_DeleteFile(leftover.c_str());
        }
    }
    return failed;
}
