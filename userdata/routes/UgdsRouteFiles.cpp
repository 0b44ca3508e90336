#include "UgdsRouteFiles.h"

#include "GpxDialect.h"
#include "UGDS.h"
#include "UgdsDataFiles.h"
#include "UgdsGpxObject.h"
#include "UgdsRouteStore.h"
#include "UgdsStrips.h"
#include "UgdsTrackStore.h"
#include "XmlFileReader.h"
#include "XmlText.h"
#include "cvnHost.h"
#include "cvnHostReplace.h"
#include "cvnOSAbstraction.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kRouteFileKind = 0x100;
constexpr char kRteEnd[] = "</rte>";
constexpr char kClosing[] = "</rte></gpx>";
constexpr char16_t kTemporarySuffix[] = u".new~";

bool Valid(cvnHANDLE h) { return h != CVN_INVALID_HANDLE_VALUE && h != nullptr; }

struct FileCloser {
    cvnHANDLE file;
    ~FileCloser()
    {
        if (Valid(file))
            cvnOS_CloseFile(file);
    }
};

// How a file's text is stored: 8-bit, or two bytes a character in either order.
enum class Width { Narrow, Little, Big };

Width WidthOf(const uint8_t* bytes, size_t length)
{
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return Width::Little;
    if (length >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return Width::Big;
    return Width::Narrow;
}

// 8-bit text as the file stores it.
std::string Stored(const std::string& text, Width width)
{
    if (width == Width::Narrow)
        return text;
    std::string out;
    out.reserve(2 * text.size());
    for (char c : text) {
        if (width == Width::Little) {
            out += c;
            out += '\0';
        } else {
            out += '\0';
            out += c;
        }
    }
    return out;
}

std::string Escaped(UGDS& engine, std::u16string text)
{
    XML_EscapeText(&engine, text);
    return cvnHost::ToUtf8(text);
}

std::string PointElement(UGDS& engine, const RoutePoint& p)
{
    std::u16string name;
    for (size_t i = 0; i < std::size(p.name) && p.name[i]; ++i)
        name += p.name[i];
    char symbol[121] = {};
    const UgdsInitParams_t& params = engine.Params();
    if (params.symbolName) {
        uint16_t sym = p.sym;
        params.symbolName(params.user, p.type & 0xF, &sym, symbol);
        symbol[120] = 0;
    }
    char position[96];
    std::snprintf(position, sizeof position, "<rtept lat=\"%3.6f\" lon=\"%3.6f\">\r\n    <ele>%.6f</ele>\r\n",
                  UgdsApi::StoreUnitsToLat(p.lat), UgdsApi::StoreUnitsToLon(p.lon),
                  static_cast<double>(static_cast<float>((p.ele >> 8) / 256.0)));
    // Escaped names can be several times their length: no fixed buffer.
    return std::string(position) + "    <name>" + Escaped(engine, name) + "</name>\r\n    <sym>" +
           Escaped(engine, cvnHost::ToUtf16(symbol)) + "</sym>\r\n    <type>" +
           GpxDialect::RoutePointTypeName(p.type & 0xF) + "</type>\r\n</rtept>\r\n";
}

void StorageFull(UGDS& engine)
{
    if (engine.Params().storageFull)
        engine.Params().storageFull(engine.Params().user);
}

bool ReadHead(const char16_t* path, uint32_t length, std::string& out)
{
    FileCloser file{cvnOS_CreateFile(path, CVN_OPEN_READ)};
    if (!Valid(file.file) || length == 0 || length > 0x100000)
        return false;
    out.assign(length, '\0');
    return cvnOS_ReadFile(file.file, out.data(), length) == static_cast<int32_t>(length);
}

// A route's part in its making; fill writes or reads its file.
UgdsGpxObject::Steps RouteSteps(UGDS& engine, RouteHeader& header, RoutePoint* points, uint32_t count,
                                std::function<bool(UgdsDataFileRecord&, uint32_t)> fill)
{
    return {
        [&engine] { return RTEI_NewRouteID(engine); },
        std::move(fill),
        [&engine, &header, points, count](uint32_t id) {
            return RTEI_BuildHeader(engine, header, points, count) && RTEI_WriteHeader(engine, id, header);
        },
        [&engine, &header](uint32_t id) {
            if (id)
                RTEI_FreeRouteSlot(engine, id);
            RTEI_FreePointBlocks(engine, header);
        },
    };
}

}  // namespace

bool XMLI_WriteRouteGpx(UGDS& engine, const std::u16string& path, const void* text, size_t length,
                        RoutePoint* points, uint32_t count, RouteHeader& header, uint32_t& headLength,
                        uint32_t& endOffset)
{
    if (text == nullptr || length == 0) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return false;
    }
    const std::string route(static_cast<const char*>(text), length);
    const Width width = WidthOf(reinterpret_cast<const uint8_t*>(route.data()), route.size());
    const size_t head = route.find(Stored(kRteEnd, width));
    if (head == std::string::npos || (width != Width::Narrow && head % 2 != 0))
        return false;
    // The header fields come from the text before anything is written.
    std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderGpx);
    if (!reader) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return false;
    }
    RouteHeader parsed = header;
    if (!reader->ReadRouteText(route.data(), route.size(), &parsed))
        return false;
    const std::u16string temporary = path + kTemporarySuffix;
    // The file holds what the store keeps.
    count = points ? std::min(count, UgdsRoutes::MaxPoints(engine)) : 0;
    std::vector<RoutePoint> placed(points, points + count);
    bool ok = false;
    bool writeFailed = false;
    {
        FileCloser file{cvnOS_CreateFile(temporary.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE)};
        if (!Valid(file.file))
            return false;
        std::string body = route.substr(0, head);
        uint64_t at = head;
        for (RoutePoint& p : placed) {
            const std::string element = Stored(PointElement(engine, p), width);
            p.textOffset = static_cast<uint32_t>(at);
            p.textLength = (p.textLength & ~0xFFFFFu) | (static_cast<uint32_t>(element.size()) & 0xFFFFF);
            at += element.size();
            body += element;
        }
        body += Stored(kRteEnd, width);
        const uint64_t end = body.size();
        body += Stored("</gpx>", width);
        // A write or sync the stream refuses is the storage-full callback's cue.
        writeFailed = end <= 0xFFFFFFFFu &&
                      (cvnOS_WriteFile(file.file, body.data(), static_cast<uint32_t>(body.size())) !=
                           static_cast<int32_t>(body.size()) ||
                       cvnOS_FlushFile(file.file) != 1);
        ok = end <= 0xFFFFFFFFu && !writeFailed;
        endOffset = static_cast<uint32_t>(end);
    }
    ok = ok && cvnHost::ReplaceFile(temporary, path);
    if (!ok) {
        if (writeFailed)
            StorageFull(engine);
        cvnOS_DeleteFile(temporary.c_str());
        return false;
    }
    std::copy(placed.begin(), placed.end(), points);
    headLength = static_cast<uint32_t>(head);
    header = parsed;
    return true;
}

int RTEI_RewriteRouteFile(UGDS& engine, RouteHeader& header, RoutePoint* points, uint32_t count)
{
    UgdsXmlSlotAccess access(engine, header.xmlId, true);
    if (header.xmlId == 0 || !access.Ok()) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return 0;
    }
    UgdsDataFileRecord record(access.Data());
    char16_t path[UgdsDataFileRecord::kPathUnits];
    record.Path(path);
    std::string text;
    if (!ReadHead(path, record.U32(UgdsDataFileRecord::kHeadLength), text))
        return 0;
    text += Stored(kClosing, WidthOf(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    uint32_t headLength = 0, endOffset = 0;
    if (!XMLI_WriteRouteGpx(engine, path, text.data(), text.size(), points, count, header, headLength, endOffset))
        return 0;
    record.SetU32(UgdsDataFileRecord::kHeadLength, headLength);
    record.SetU32(UgdsDataFileRecord::kAppendPosition, endOffset);
    record.RefreshInfo();
    access.MarkChanged();
    return 1;
}

uint32_t RTE_ExportGpx(UGDS& engine, const char16_t* name, const void* text, size_t length, RoutePoint* points,
                       uint32_t count)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    if (name == nullptr || text == nullptr || length == 0 || (count > 0 && points == nullptr)) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    uint32_t storage = 0;
    const std::u16string wanted = UgdsGpxObject::NewFilePath(engine, UgdsPathKey::RteFolder, name, storage);
    if (wanted.empty())
        return 0;
    char16_t unique[UgdsDataFileRecord::kPathUnits] = {};
    if (UGDS::MakeUniqueFileName(unique, std::size(unique), wanted.c_str(), false) != 1)
        return 0;
    const std::u16string path = unique;
    UgdsTrackSession session(engine);
    if (!session.Ok()) {
        cvnOS_DeleteFile(path.c_str());
        return 0;
    }
    RouteHeader header;
    const auto fill = [&](UgdsDataFileRecord& record, uint32_t slot) {
        header.xmlId = static_cast<uint16_t>(slot);
        header.flags = static_cast<uint8_t>(RouteHeaderFlags::kShown | (storage << 3));
        return UgdsGpxObject::FillWrittenRecord(
            record, path, kRouteFileKind, storage, [&](uint32_t& headLength, uint32_t& endOffset) {
                return XMLI_WriteRouteGpx(engine, path, text, length, points, count, header, headLength, endOffset);
            });
    };
    return UgdsGpxObject::Create(engine, session, RouteSteps(engine, header, points, count, fill), path.c_str());
}

uint32_t RTE_SwallowXmlFile(UGDS& engine, const char16_t* path, uint32_t storage)
{
    if (path == nullptr || *path == 0)
        return 0;
    UgdsTrackSession session(engine);
    if (!session.Ok())
        return 0;
    RouteHeader header;
    std::vector<RoutePoint> points;
    const auto fill = [&](UgdsDataFileRecord& record, uint32_t slot) {
        std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderGpx);
        if (!reader) {
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return false;
        }
        std::memset(record.Data(), 0, UgdsDataFileRecord::kBytes);
        record.SetPath(path);  // cut to the record's 259 units
        record.SetU32(UgdsDataFileRecord::kKind, kRouteFileKind);
        record.SetU32(UgdsDataFileRecord::kStorage, storage & 3);
        record.SetU32(UgdsDataFileRecord::kLiveEntries, 1);
        bool ok = record.RefreshInfo();
        uint8_t head[UgdsDataFileRecord::kHeadCopyBytes] = {};
        const int headBytes = ok ? reader->ReadHeader(path, head) : 0;
        if (ok && headBytes <= 0) {
            engine.SetError(UGDS_ERR_XML, 0);
            ok = false;
        }
        header.xmlId = static_cast<uint16_t>(slot);
        header.flags = static_cast<uint8_t>(RouteHeaderFlags::kShown | ((storage & 3) << 3));
        uint32_t headLength = 0, endOffset = 0;
        if (ok) {
            record.SetHeadCopy(head, static_cast<uint32_t>(headBytes));
            ok = reader->ReadRouteFile(path, &points, &header, &endOffset, &headLength) > 0;
        }
        record.SetU32(UgdsDataFileRecord::kHeadLength, headLength);
        record.SetU32(UgdsDataFileRecord::kAppendPosition, endOffset);
        return ok;
    };
    // The file is the user's: a failure leaves it where it is. The points are known once it is read.
    UgdsGpxObject::Steps steps = RouteSteps(engine, header, nullptr, 0, fill);
    steps.storeHeader = [&](uint32_t id) {
        return RTEI_BuildHeader(engine, header, points.data(), static_cast<uint32_t>(points.size())) &&
               RTEI_WriteHeader(engine, id, header);
    };
    return UgdsGpxObject::Create(engine, session, steps, nullptr);
}
