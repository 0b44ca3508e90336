#include "UgdsMediaPoints.h"
#include "UgdsSessionScope.h"

#include "LanguageSortTable.h"
#include "UGDS.h"
#include "UgdsCellGrid.h"
#include "UgdsNumber.h"
#include "UgdsPointIndex.h"
#include "UgdsTrace.h"
#include "XmlText.h"
#include "cvnCTextBuffer.h"
#include "cvnGpsTime.h"
#include "cvnHostFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using UgdsManager::UgdsID_t;

constexpr uint32_t kPathUnits = 260;       // a path and its terminator
constexpr uint32_t kNamePoolUnits = 256;   // the longest name the pool keeps, terminator included
constexpr uint32_t kMediaEntryBytes = 520;  // a published path: 260 UTF-16 units
constexpr uint32_t kOtherEntryBytes = 240;  // other kinds: 120 units, left empty
constexpr size_t kGpxBufferBytes = 5472;
// Tables and strips of the media points.
constexpr int kTypeTable = 7, kTimeTable = 8, kPathTable = 9;
constexpr int kTypeIds = 16, kPathPositions = 19, kPathIds = 20;
constexpr int kStorageTable = 51, kStorageStrip = 93;

const uint16_t* Collation() { return LanguageSortTable::Default(); }

using SessionScope = UgdsSessionScope;

bool Ready(UGDS& engine)
{
    if (engine.Initialised())
        return true;
    engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
    return false;
}

size_t Length(const char16_t* text)
{
    return text ? std::char_traits<char16_t>::length(text) : 0;
}

std::string Utf8(const char16_t* text)
{
    cvnCTextBuffer buffer(4 * kPathUnits + 16);
    return buffer.ToUtf8(text ? text : u"");
}

// Degrees in units of 0.00001, rounded: the store units are finer, so a tag read and built
// again keeps its digits.
uint32_t TagDigits(double degrees)
{
    return static_cast<uint32_t>(std::floor(std::fabs(degrees) * 100000.0 + 0.5));
}

// count decimal or hexadecimal digits from text; false when one is missing.
bool ReadDigits(const char16_t*& text, int count, uint32_t base, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < count; ++i, ++text) {
        const char16_t c = *text;
        uint32_t digit = 0;
        if (c >= u'0' && c <= u'9')
            digit = static_cast<uint32_t>(c - u'0');
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = static_cast<uint32_t>(c - u'a' + 10);
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = static_cast<uint32_t>(c - u'A' + 10);
        else
            return false;
        value = value * base + digit;
    }
    return true;
}

int SignOf(char16_t c, char16_t plus, char16_t minus)
{
    if (c == plus || c == plus + 32)
        return 1;
    if (c == minus || c == minus + 32)
        return -1;
    return 0;
}

const char* SymbolNameOf(uint32_t type)
{
    switch (type) {
    case UgdsMediaType::kPicture: return "PICTURES";
    case UgdsMediaType::kSound: return "MUSIC";
    case UgdsMediaType::kVideo: return "VIDEO";
    default: return nullptr;
    }
}

std::vector<uint32_t> StripWords(UgdsStrips& strips, int strip, bool& ok)
{
    std::vector<uint32_t> words;
    const int length = strips.StripGetLength(strip);
    if (length <= 0)
        return words;
    const void* data = strips.StripGetConst(strip);
    if (data == nullptr) {
        ok = false;
        return words;
    }
    words.resize(static_cast<size_t>(length));
    std::memcpy(words.data(), data, 4 * words.size());
    strips.StripFree(data);
    return words;
}

UgdsID_t AddInSession(UGDS& engine, const char16_t* path, uint32_t type, uint32_t storage)
{
    if (storage > 3 || Length(path) >= kPathUnits) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    PointRecord record;
    record.cp.id = static_cast<uint32_t>(UgdsIds::BitIndex(UGDS_Object_e::MediaPoint));
    record.cp.flags = (type & 7) << UgdsMediaType::kShift | storage << UgdsCpState::kStorageShift;
    std::memcpy(record.kind.mediaPath, path, 2 * Length(path));
    return Point_IndexCPEverywhere(engine, &record, 1) == 1 ? record.cp.id : 0;
}

}  // namespace

int MP_BuildName(const UgdsMediaTag& tag, char16_t* out)
{
    const double lat = std::fmod(UgdsApi::StoreUnitsToLat(tag.lat), 90.0);
    const double lon = std::fmod(UgdsApi::StoreUnitsToLon(tag.lon), 180.0);
    // The letter follows the digits written: a latitude that reads 0 is S, whatever store
    // unit it came from.
    const uint32_t latDigits = TagDigits(lat), lonDigits = TagDigits(lon);
    char text[kUgdsMediaTagChars + 1];
    std::snprintf(text, sizeof(text), "[%c%07u%c%08uT%08XH%06X]", lat > 0 && latDigits > 0 ? 'N' : 'S', latDigits,
                  lon > 0 && lonDigits > 0 ? 'E' : 'W', lonDigits, tag.time, (tag.elevation >> 8) & 0xFFFFFF);
    for (uint32_t i = 0; i <= kUgdsMediaTagChars; ++i)
        out[i] = static_cast<unsigned char>(text[i]);
    return 1;
}

int MP_ParseName(const char16_t* path, UgdsMediaTag& tag)
{
    if (path == nullptr)
        return 0;
    const std::u16string_view text(path);
    const size_t open = text.find(u'[');
    const size_t close = text.find(u']');
    if (open == std::u16string_view::npos || close == std::u16string_view::npos ||
        close != open + kUgdsMediaTagChars - 1)
        return 0;
    const char16_t* c = path + open + 1;
    const int latSign = SignOf(*c++, u'N', u'S');
    uint32_t latDigits = 0, lonDigits = 0, time = 0, elevation = 0;
    if (latSign == 0 || !ReadDigits(c, 7, 10, latDigits) || latDigits > 9000000)
        return 0;
    const int lonSign = SignOf(*c++, u'E', u'W');
    if (lonSign == 0 || !ReadDigits(c, 8, 10, lonDigits) || lonDigits > 18000000)
        return 0;
    if (SignOf(*c++, u'T', 0) != 1 || !ReadDigits(c, 8, 16, time))
        return 0;
    if (SignOf(*c++, u'H', 0) != 1 || !ReadDigits(c, 6, 16, elevation))
        return 0;
    if (*c != u']')
        return 0;
    UgdsStorePoint_t point;
    tag.lat = UgdsApi::LatToStoreUnits(point, latSign * (latDigits / 100000.0));
    tag.lon = UgdsApi::LonToStoreUnits(point, lonSign * (lonDigits / 100000.0));
    tag.time = time;
    tag.elevation = elevation << 8;
    return 1;
}

UgdsID_t MP_FindIdByPath(UGDS& engine, const char16_t* path)
{
    if (path == nullptr || *path == 0 || Length(path) >= kNamePoolUnits)
        return 0;
    UgdsStrips& strips = engine.Strips();
    const int at = strips.TM3_Find(kPathPositions, path);
    if (at < 0 || at >= strips.StripGetLength(kPathIds))
        return 0;
    bool ok = true;
    const std::vector<uint32_t> ids = StripWords(strips, kPathIds, ok);
    return static_cast<size_t>(at) < ids.size() ? ids[static_cast<size_t>(at)] : 0;
}

UgdsID_t Point_AddMP(UGDS& engine, PointRecord& record)
{
    char16_t* path = record.kind.mediaPath;
    path[kPathUnits - 1] = 0;
    if (MP_FindIdByPath(engine, path) != 0) {
        UGDS_Trace("Try to add same MediaPoint twice: %s", Utf8(path).c_str());
        return 0;
    }
    // The path is the point's name: one the name pool cannot keep is refused before anything
    // is filed, so no half-made point stays behind.
    if (*path == 0 || Length(path) >= kNamePoolUnits) {
        UGDS_Trace("PointI_AddMP: Error during indexing.");
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    // A type the type table has no section for could never be filed whole: refused before
    // a cell point is placed that no table would know.
    const uint32_t type = (record.cp.flags >> UgdsMediaType::kShift) & 7;
    const char* symbol = SymbolNameOf(type);
    if (symbol == nullptr) {
        UGDS_Trace("MP_AddNewMP: Unsupported MediaPoint type (%i).", static_cast<int>(type));
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    const UgdsID_t id = engine.IDTEntryCreate(UGDS_Object_e::MediaPoint);
    if (id == 0)
        return 0;
    record.cp.id = id;
    CSmart_IDT_Entry entry(engine, id);
    if (!entry.Ok()) {
        UGDS_Trace("Point_AddMP: Strange internal error 1...");
        return 0;
    }
    std::memset(entry.Data(), 0, entry.Size());
    entry.MarkChanged();
    const uint32_t storage = (record.cp.flags & UgdsCpState::kStorageMask) >> UgdsCpState::kStorageShift;
    bool ok = true;
    UgdsMediaTag tag;
    if (MP_ParseName(path, tag) == 1) {
        record.cp.lon = tag.lon;
        record.cp.lat = tag.lat;
        if (const UgdsInitParams_t& params = engine.Params(); params.symbolLookup) {
            std::u16string name(symbol, symbol + std::strlen(symbol));
            params.symbolLookup(params.user, static_cast<uint32_t>(UGDS_Object_e::MediaPoint), name.c_str(),
                                &record.cp.symbol);
        }
        uint32_t reference = 0;
        ok = CPI_PlaceNewCPToCell(engine, reference, record.cp) == 1;
        entry.SetCellReference(reference);
    }
    UgdsStrips& strips = engine.Strips();
    ok = ok && strips.TM1_Add(kTypeTable, type, id) >= 0;
    entry.SetWord(3, tag.time);
    ok = ok && strips.TM2_Add(kTimeTable, tag.time, id) >= 0;
    const int position = ok ? strips.TM3_Add(kPathTable, path, id) : 0;
    ok = ok && position > 0;
    entry.SetWord(0, static_cast<uint32_t>(position));
    entry.SetWord(1, (type & 0xF) | storage << 4);
    if (!ok) {
        UGDS_Trace("PointI_AddMP: Error during indexing.");
        return 0;
    }
    engine.SetAddU32(kUgdsMediaCount, engine.AddU32(kUgdsMediaCount) + 1);
    return id;
}

int Point_DeleteMPs(UGDS& engine, const UgdsID_t* ids, uint32_t count)
{
    UgdsStrips& strips = engine.Strips();
    for (uint32_t i = 0; i < count; ++i) {
        const UgdsID_t id = ids[i];
        uint32_t position = 0, location = 0, reference = 0, time = 0;
        {
            CSmart_IDT_Entry entry(engine, id, true);
            if (!entry.Ok() || UgdsIds::KindOf(id) != UGDS_Object_e::MediaPoint || entry.Word(0) == 0) {
                UGDS_Trace("Can't retrieve MediaPoint ID %08X", id);
                return 0;
            }
            position = entry.Word(0);
            location = entry.Word(1);
            reference = entry.CellReference();
            time = entry.Word(3);
        }
        char16_t path[kNamePoolUnits];
        bool ok = strips.NameAt(position, path, kNamePoolUnits);
        ok = ok && strips.TM1_Remove(kTypeTable, location & 0xF, id) == 1;
        ok = ok && strips.TM2_Remove(kTimeTable, time, id) == 1;
        ok = ok && strips.TM3_Remove(kPathTable, path, id) == 1;
        ok = ok && strips.TM0_Remove(kStorageTable + static_cast<int>((location >> 4) & 3), id) == 1;
        if (ok && reference != 0)
            ok = CPI_DeleteCPFromCell(engine, reference) == 1;
        if (!ok)
            return 0;
        {
            // A removed point keeps no path: a later lookup of its id finds nothing.
            CSmart_IDT_Entry entry(engine, id);
            if (entry.Ok()) {
                std::memset(entry.Data(), 0, entry.Size());
                entry.MarkChanged();
            }
        }
        engine.SetAddU32(kUgdsMediaCount, engine.AddU32(kUgdsMediaCount) - 1);
    }
    return 1;
}

int MP_Add(UGDS& engine, const char16_t* path, uint32_t type, uint32_t storage)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    SessionScope session(engine);
    if (!session.Ok() || path == nullptr)
        return 0;
    return AddInSession(engine, path, type, storage) != 0 ? 1 : 0;
}

UgdsID_t MP_GetByFile(UGDS& engine, const char16_t* path)
{
    UgdsLock lock(engine.Lock());
    return Ready(engine) ? MP_FindIdByPath(engine, path) : 0;
}

int MP_DeleteByPath(UGDS& engine, const char16_t* path)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    const UgdsID_t id = MP_FindIdByPath(engine, path);
    if (id == 0)
        return 0;
    SessionScope session(engine);
    return session.Ok() ? Point_DeleteMPs(engine, &id, 1) : 0;
}

const char* MP_SelectAsGpx(UGDS& engine, const CSmart_IDT_Entry& entry)
{
    const uint32_t type = entry.Word(1) & 0xF;
    const char* typeName = "Mediapoint_Unknown";
    switch (type) {
    case UgdsMediaType::kPicture: typeName = "Mediapoint_Picture"; break;
    case UgdsMediaType::kSound: typeName = "Mediapoint_Sound"; break;
    case UgdsMediaType::kVideo: typeName = "Mediapoint_Movie"; break;
    default: UGDS_Trace("CP_Select: Unsupported mediatype! %i", static_cast<int>(type)); break;
    }
    char16_t path[kNamePoolUnits] = {};
    if (entry.Word(0) == 0 || !engine.Strips().NameAt(entry.Word(0), path, kNamePoolUnits)) {
        UGDS_Trace("CP_Select: error read MP name (%08X).", entry.Word(0));
        return nullptr;
    }
    const std::u16string_view full(path);
    const size_t slash = full.find_last_of(u"\\/");
    std::u16string_view file = slash == std::u16string_view::npos ? full : full.substr(slash + 1);
    std::u16string shortName(file);
    const size_t open = file.find(u'[');
    const size_t close = open == std::u16string_view::npos ? open : file.find(u']', open);
    if (close != std::u16string_view::npos) {
        shortName = std::u16string(file.substr(0, open)) + std::u16string(file.substr(close + 1));
    } else {
        UGDS_Trace("CP_Select: This MP (without SqBrackets) can't be select on Map!");
    }
    UgdsMediaTag tag;
    MP_ParseName(path, tag);
    char time[32] = {};
    cvnFormatGpsTimeIso(tag.time, time);
    // Names are user text: escaped, so that a file called "a&b.jpg" still makes a GPX text.
    std::u16string name(full);
    XML_EscapeText(&engine, name);
    XML_EscapeText(&engine, shortName);
    const double elevation = static_cast<int32_t>(tag.elevation) / 256 / 256.0;
    const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<gpx version=\"1.0\">\r\n   <wpt lat=\"" +
                             UgdsNumber::WriteFixed(UgdsApi::StoreUnitsToLat(tag.lat), 6) + "\" lon=\"" +
                             UgdsNumber::WriteFixed(UgdsApi::StoreUnitsToLon(tag.lon), 6) +
                             "\">\r\n      <name>" + Utf8(name.c_str()) + "</name>\r\n      <time>" + time +
                             "</time>\r\n      <ele>" + UgdsNumber::WriteFixed(elevation, 6) +
                             "</ele>\r\n      <type>" + typeName + "</type>\r\n      <short_name>" +
                             Utf8(shortName.c_str()) + "</short_name>\r\n   </wpt>\r\n</gpx>";
    uint8_t* out = engine.GetOutputBuffer(std::max(kGpxBufferBytes, text.size() + 1));
    if (out == nullptr) {
        engine.SetError(UGDS_ERR_MEMORY, 0);
        return nullptr;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return reinterpret_cast<const char*>(out);
}

int MP_ExportGpx(UGDS& engine, uint32_t typeMask, const char* path)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    if (path == nullptr || path[0] == '\0') {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    bool ok = true;
    const std::vector<uint32_t> ids = StripWords(engine.Strips(), kTypeIds, ok);
    if (!ok) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return 0;
    }
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<gpx version=\"1.1\" creator=\"Corvana\" xmlns=\"http://www.topografix.com/GPX/1/1\" "
                       "xmlns:cvn=\"http://www.corvana.com/cvnext/0/2\">\r\n";
    for (const uint32_t id : ids) {
        uint32_t type = 0, reference = 0;
        {
            CSmart_IDT_Entry entry(engine, id, true);
            if (!entry.Ok() || UgdsIds::KindOf(id) != UGDS_Object_e::MediaPoint)
                continue;
            type = entry.Word(1) & 0xF;
            reference = entry.Word(0);
        }
        char16_t name[kNamePoolUnits] = {};
        if ((type & typeMask) == 0 || reference == 0 || !engine.Strips().NameAt(reference, name, kNamePoolUnits))
            continue;
        name[kNamePoolUnits - 1] = 0;
        UgdsMediaTag tag;
        MP_ParseName(name, tag);
        char time[32] = {};
        cvnFormatGpsTimeIso(tag.time, time);
        std::u16string escaped(name);
        XML_EscapeText(&engine, escaped);
        const double elevation = static_cast<int32_t>(tag.elevation) / 256 / 256.0;
        text += "  <wpt lat=\"" + UgdsNumber::WriteFixed(UgdsApi::StoreUnitsToLat(tag.lat), 6) + "\" lon=\"" +
                UgdsNumber::WriteFixed(UgdsApi::StoreUnitsToLon(tag.lon), 6) + "\">\r\n    <ele>" +
                UgdsNumber::WriteFixed(elevation, 6) + "</ele>\r\n    <time>" + time +
                "</time>\r\n    <extensions>\r\n      <cvn:extensions>\r\n        <cvn:medialist>\r\n"
                "          <cvn:media>" + Utf8(escaped.c_str()) +
                "</cvn:media>\r\n        </cvn:medialist>\r\n      </cvn:extensions>\r\n    </extensions>\r\n"
                "  </wpt>\r\n";
    }
    text += "</gpx>\r\n";
    cvnCTextBuffer wide(4 * kPathUnits + 16);
    const char16_t* target = wide.FromUtf8(path);
    FILE* file = target != nullptr ? cvnHost::OpenStream(target, u"wb") : nullptr;
    if (file == nullptr) {
        engine.SetError(UGDS_ERR_IO, 0);
        return 0;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        engine.SetError(UGDS_ERR_IO, 0);
        return 0;
    }
    return 1;
}

int MP_MapResultNames(UGDS& engine, const char16_t* name, const UgdsID_t* ids, uint32_t count, UGDS_Object_e kind)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    UGDS::Publication& publication = engine.MediaPublication();
    if (publication.mapping != nullptr)
        return 0;
    const bool media = kind == UGDS_Object_e::MediaPoint;
    const uint32_t entryBytes = media ? kMediaEntryBytes : kOtherEntryBytes;
    const uint32_t perEntry = entryBytes + 4;
    if (name == nullptr || (count > 0 && ids == nullptr) ||
        count > (std::numeric_limits<uint32_t>::max() - 8) / perEntry) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    const uint32_t size = perEntry * count + 8;
    cvnHANDLE mapping = cvnOS_CreateSharedMemory(name, size);
    void* view = mapping ? cvnOS_MapSharedMemory(mapping, size) : nullptr;
    if (view == nullptr) {
        if (mapping)
            cvnOS_CloseFile(mapping);
        engine.SetError(UGDS_ERR_IO, static_cast<int>(cvnOS_GetLastError()));
        return 0;
    }
    uint8_t* bytes = static_cast<uint8_t*>(view);
    std::memset(bytes, 0, size);
    std::memcpy(bytes, &count, 4);
    bool ok = true;
    for (uint32_t i = 0; i < count && ok; ++i) {
        const uint32_t offset = 4 + 4 * count + entryBytes * i;
        std::memcpy(bytes + 4 + 4 * i, &offset, 4);
        if (!media)
            continue;
        uint32_t reference = 0;
        char16_t path[kNamePoolUnits] = {};
        {
            CSmart_IDT_Entry entry(engine, ids[i], true);
            ok = entry.Ok() && UgdsIds::KindOf(ids[i]) == UGDS_Object_e::MediaPoint;
            reference = ok ? entry.Word(0) : 0;
        }
        ok = ok && reference != 0 && engine.Strips().NameAt(reference, path, kNamePoolUnits);
        if (!ok) {
            UGDS_Trace("Wrong MediaPoint: NLI = %08X", reference);
            break;
        }
        std::memcpy(bytes + offset, path, 2 * (Length(path) + 1));
    }
    if (!ok) {
        cvnOS_UnmapSharedMemory(view);
        cvnOS_CloseFile(mapping);
        return 0;
    }
    publication.mapping = mapping;
    publication.view = view;
    return 1;
}

int MP_UnmapResultNames(UGDS& engine, int what)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return 0;
    UGDS::Publication& publication = engine.MediaPublication();
    if (what != 1 || publication.mapping == nullptr)
        return 0;
    cvnOS_UnmapSharedMemory(publication.view);
    cvnOS_CloseFile(publication.mapping);
    publication = UGDS::Publication();
    return 1;
}

namespace {

struct NewMediaFile {
    std::u16string path;
    uint32_t storage;
    uint32_t type;
};

// The media points on the storages of the mask, sorted; false when a table cannot be read.
bool MediaIdsOn(UgdsStrips& strips, uint32_t mask, std::vector<UgdsID_t>& out)
{
    bool ok = true;
    std::vector<uint32_t> all = StripWords(strips, kTypeIds, ok);
    std::sort(all.begin(), all.end());
    std::vector<bool> marked(all.size(), false);
    for (int storage = 0; storage < 4 && ok; ++storage) {
        if ((mask & (1u << storage)) == 0)
            continue;
        for (uint32_t id : StripWords(strips, kStorageStrip + storage, ok)) {
            const auto at = std::lower_bound(all.begin(), all.end(), id);
            if (at != all.end() && *at == id)
                marked[static_cast<size_t>(at - all.begin())] = true;
        }
    }
    for (size_t i = 0; i < all.size(); ++i)
        if (marked[i])
            out.push_back(all[i]);
    return ok;
}

int FindPath(const std::vector<std::u16string>& paths, const char16_t* path)
{
    int low = 0, high = static_cast<int>(paths.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int c = LanguageSortTable::Compare(Collation(), paths[static_cast<size_t>(middle)].c_str(), path);
        if (c == 0)
            return middle;
        if (c < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return -1;
}

std::u16string FolderOf(const char16_t* path)
{
    std::u16string folder(path);
    if (!folder.empty() && folder.back() != u'\\' && folder.back() != u'/')
        folder += u'\\';
    return folder;
}

// Lists one media folder; false when it could not be read (a folder that is not there, or
// holds nothing, is read: it has no files).
bool ListFolder(const std::u16string& folder, std::vector<std::u16string>& files)
{
    cvnOSFindData_t data;
    const std::u16string pattern = folder + u"*.*";
    cvnHANDLE search = cvnOS_FindFirst(pattern.c_str(), &data);
    if (search == CVN_INVALID_HANDLE_VALUE || search == nullptr) {
        const uint32_t error = cvnOS_GetLastError();
        constexpr uint32_t kFileNotFound = 2, kPathNotFound = 3, kNoMoreFiles = 18;
        return error == kFileNotFound || error == kPathNotFound || error == kNoMoreFiles;
    }
    do {
        data.name[CVN_MAX_PATH - 1] = 0;
        if (data.name[0] == u'.' || cvnOS_IsDirectory(&data))
            continue;
        files.push_back(folder + data.name);
    } while (cvnOS_FindNext(search, &data));
    cvnOS_FindClose(search);
    return true;
}

}  // namespace

bool SynchroWithMediaFiles(UGDS& engine, uint32_t storageMask)
{
    UgdsLock lock(engine.Lock());
    if (!Ready(engine))
        return false;
    SessionScope session(engine);
    if (!session.Ok())
        return false;
    UgdsStrips& strips = engine.Strips();
    std::vector<UgdsID_t> checked;
    if (!MediaIdsOn(strips, storageMask, checked))
        return false;
    // The paths of those points in path order, and their ids beside them.
    bool ok = true;
    const std::vector<uint32_t> positions = StripWords(strips, kPathPositions, ok);
    const std::vector<uint32_t> pathIds = StripWords(strips, kPathIds, ok);
    if (!ok || positions.size() != pathIds.size())
        return false;
    std::vector<std::u16string> paths;
    std::vector<UgdsID_t> gone;
    for (size_t i = 0; i < positions.size(); ++i) {
        if (!std::binary_search(checked.begin(), checked.end(), pathIds[i]))
            continue;
        char16_t path[kNamePoolUnits];
        if (!strips.NameAt(positions[i], path, kNamePoolUnits))
            return false;
        paths.emplace_back(path);
        gone.push_back(pathIds[i]);
    }
    static constexpr struct {
        UgdsPathKey key;
        uint32_t type;
    } kFolders[] = {{UgdsPathKey::MediaImageFolder, UgdsMediaType::kPicture},
                    {UgdsPathKey::MediaSoundFolder, UgdsMediaType::kSound},
                    {UgdsPathKey::MediaVideoFolder, UgdsMediaType::kVideo}};
    std::vector<NewMediaFile> fresh;
    std::vector<std::u16string> unreadable;
    for (const auto& f : kFolders) {
        const CPTHI_MutablePath& set = engine.PathState().Set(f.key);
        for (uint32_t i = 0; i < CPTHI_MutablePath::kEntries; ++i) {
            const CPTHI_MutablePath::Entry& entry = set.At(i);
            if (entry.path[0] == 0 || entry.storage > 3 || (storageMask & (1u << entry.storage)) == 0)
                continue;
            const std::u16string folder = FolderOf(entry.path);
            std::vector<std::u16string> files;
            if (!ListFolder(folder, files)) {
                // Not known to be gone: its points stay until the folder reads again.
                unreadable.push_back(folder);
                continue;
            }
            for (const std::u16string& file : files) {
                const int at = FindPath(paths, file.c_str());
                if (at >= 0)
                    gone[static_cast<size_t>(at)] = 0;
                else
                    fresh.push_back({file, entry.storage, f.type});
            }
        }
    }
    for (size_t i = 0; i < gone.size(); ++i) {
        if (gone[i] == 0)
            continue;
        const bool kept = std::any_of(unreadable.begin(), unreadable.end(), [&](const std::u16string& folder) {
            return LanguageSortTable::CompareText(Collation(), paths[i].c_str(), folder.c_str()) == 0;
        });
        if (!kept)
            Point_DeleteMPs(engine, &gone[i], 1);
    }
    for (const NewMediaFile& file : fresh)
        AddInSession(engine, file.path.c_str(), file.type, file.storage);
    return true;
}
