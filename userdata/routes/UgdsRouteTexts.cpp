#include "UgdsRouteTexts.h"

#include "UGDS.h"
#include "UgdsDataFiles.h"
#include "UgdsRouteFormat.h"
#include "UgdsRouteStore.h"
#include "UgdsStrips.h"
#include "UgdsTrackStore.h"
#include "XmlFileReader.h"
#include "XmlText.h"
#include "cvnGpsTime.h"
#include "cvnHost.h"
#include "cvnHostReplace.h"
#include "cvnOSAbstraction.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char16_t kTemporarySuffix[] = u".new~";
constexpr char kExtensionNamespace[] = "http://www.corvana.com/cvnext/0/2";

bool Valid(cvnHANDLE h) { return h != CVN_INVALID_HANDLE_VALUE && h != nullptr; }

struct FileCloser {
    cvnHANDLE file;
    ~FileCloser()
    {
        if (Valid(file))
            cvnOS_CloseFile(file);
    }
};

bool Wide(const std::string& text)
{
    return text.size() >= 2 && ((static_cast<uint8_t>(text[0]) == 0xFF && static_cast<uint8_t>(text[1]) == 0xFE) ||
                                (static_cast<uint8_t>(text[0]) == 0xFE && static_cast<uint8_t>(text[1]) == 0xFF));
}

std::string Stored(const std::string& text, const std::string& like)
{
    if (!Wide(like))
        return text;
    const bool big = static_cast<uint8_t>(like[0]) == 0xFE;
    std::string out;
    for (char c : text) {
        out += big ? '\0' : c;
        out += big ? c : '\0';
    }
    return out;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return std::string(buffer, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}

const char* Output(UGDS& engine, const std::string& text, size_t* length)
{
    uint8_t* out = engine.GetOutputBuffer(text.size() + 2);
    if (out == nullptr)
        return nullptr;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = out[text.size() + 1] = 0;
    if (length)
        *length = text.size();
    return reinterpret_cast<const char*>(out);
}

std::string EscapedName(UGDS& engine, const char16_t* name, size_t units)
{
    std::u16string text;
    for (size_t i = 0; i < units && name[i]; ++i)
        text += name[i];
    XML_EscapeText(&engine, text);
    return cvnHost::ToUtf8(text);
}

std::string Corner(const char* tag, uint32_t latWord, uint32_t lonWord, uint32_t eleWord)
{
    return Format("    <%s lat=\"%.6f\" lon=\"%.6f\" ele=\"%.6f\"/>\r\n", tag, UgdsApi::StoreUnitsToLat(latWord),
                  UgdsApi::StoreUnitsToLon(lonWord),
                  static_cast<double>(static_cast<float>((static_cast<int32_t>(eleWord) >> 8) / 256.0)));
}

bool Readable(UGDS& engine, uint32_t id, RouteHeader& h)
{
    return RTEI_ReadHeader(engine, id, h) == 1 && UgdsRoutes::Mounted(engine, h);
}

bool ReadBytes(const char16_t* path, uint32_t offset, uint32_t length, std::string& out)
{
    FileCloser file{cvnOS_CreateFile(path, CVN_OPEN_READ)};
    if (!Valid(file.file) || length > 0x1000000)
        return false;
    if (offset != 0 && cvnOS_SeekFile(file.file, static_cast<int32_t>(offset), 0) != offset)
        return false;
    out.assign(length, '\0');
    return length == 0 || cvnOS_ReadFile(file.file, out.data(), length) == static_cast<int32_t>(length);
}

// The route's text without points; false on failure.
bool TextWithoutPoints(UGDS& engine, uint32_t id, const RouteHeader& h, std::string& out)
{
    if (id == UgdsRouteFormat::kFixedRouteId || h.xmlId == 0) {
        // The fixed route has no file: a minimal document that other readers accept too.
        out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<gpx version=\"1.1\" creator=\"Corvana\" xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n"
              "  <rte>\r\n    <name>" +
              EscapedName(engine, h.name, std::size(h.name)) + "</name>\r\n    <extensions><cvn:extensions xmlns:cvn=\"" +
              kExtensionNamespace + "\">\r\n" + Format("      <cvn:color>%x</cvn:color>\r\n", h.color) +
              "    </cvn:extensions></extensions>\r\n  </rte>\r\n</gpx>";
        return true;
    }
    UgdsXmlSlotAccess access(engine, h.xmlId, true);
    if (!access.Ok())
        return false;
    UgdsDataFileRecord record(access.Data());
    const uint32_t head = record.U32(UgdsDataFileRecord::kHeadLength);
    char16_t path[UgdsDataFileRecord::kPathUnits];
    record.Path(path);
    if (head == 0 || !ReadBytes(path, 0, head, out))
        return false;
    out += Stored("</rte></gpx>", out);
    return true;
}

}  // namespace

const char* XML_GetRouteInfo(UGDS& engine, uint32_t id, int flag, size_t* length)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return nullptr;
    }
    if (id == 0) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return nullptr;
    }
    RouteHeader h;
    if (!Readable(engine, id, h))
        return nullptr;
    if (flag != 0) {
        std::string text;
        return TextWithoutPoints(engine, id, h, text) ? Output(engine, text, length) : nullptr;
    }
    char time[24] = {};
    cvnFormatGpsTimeIso(h.creationTime, time);
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n  <RouteHeader>\r\n    <Name>" +
                      EscapedName(engine, h.name, std::size(h.name)) + "</Name>\r\n    <CreationTime>" + time +
                      "</CreationTime>\r\n";
    out += Corner("MinPt", h.maxPt[1], h.minPt[0], h.minPt[2]);
    out += Corner("MaxPt", h.minPt[1], h.maxPt[0], h.maxPt[2]);
    out += Corner("FirstPt", h.firstPt[1], h.firstPt[0], h.firstPt[2]);
    out += Corner("LastPt", h.lastPt[1], h.lastPt[0], h.lastPt[2]);
    out += Format("    <Length>%.3f</Length>\r\n    <NumOfPoints>%i</NumOfPoints>\r\n    <Color>%x</Color>\r\n",
                  static_cast<double>(h.length), h.count, h.color);
    out += Format("    <ShowOnMap>%i</ShowOnMap>\r\n    <Favorite>%i</Favorite>\r\n    <HasAttach>%i</HasAttach>\r\n",
                  (h.flags & RouteHeaderFlags::kShown) ? 1 : 0, (h.flags & RouteHeaderFlags::kFavourite) ? 1 : 0,
                  (h.flags & RouteHeaderFlags::kHasMedia) ? 1 : 0);
    out += Format("    <Area>%.6f</Area>\r\n    <Perimeter>%.6f</Perimeter>\r\n  </RouteHeader>",
                  static_cast<double>(h.area), static_cast<double>(h.perimeter));
    return Output(engine, out, length);
}

const char* XMLI_FetchRoutePointText(UGDS& engine, uint32_t id, int32_t index, size_t* length)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return nullptr;
    }
    RouteHeader h;
    if (!Readable(engine, id, h) || index < 0 || index >= h.count || h.chain == 0 || h.xmlId == 0)
        return nullptr;
    RoutePoint p;
    if (engine.Blocks().ChainReadO(&p, sizeof p, h.chain, static_cast<uint32_t>(index) * sizeof p) != 1)
        return nullptr;
    std::string text;
    if (!TextWithoutPoints(engine, id, h, text))
        return nullptr;
    std::u16string path;
    {
        UgdsXmlSlotAccess access(engine, h.xmlId, true);
        if (!access.Ok())
            return nullptr;
        char16_t stored[UgdsDataFileRecord::kPathUnits];
        UgdsDataFileRecord(access.Data()).Path(stored);
        path = stored;
    }
    std::string element;
    if (!ReadBytes(path.c_str(), p.textOffset, p.textLength & 0xFFFFF, element))
        return nullptr;
    const std::string closing = Stored("</rte></gpx>", text);
    text.insert(text.size() - closing.size(), element);
    return Output(engine, text, length);
}

int XMLI_UpdateRouteHeader(UGDS& engine, uint32_t id, const void* text, size_t length)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    if (id == 0 || text == nullptr || length == 0) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    RouteHeader h;
    if (!Readable(engine, id, h))
        return 0;
    UgdsTrackSession session(engine);
    if (!session.Ok())
        return 0;
    UgdsXmlSlotAccess access(engine, h.xmlId, true);
    if (h.xmlId == 0 || !access.Ok()) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return 0;
    }
    const std::string route(static_cast<const char*>(text), length);
    std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderGpx);
    if (!reader) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return 0;
    }
    RouteHeader parsed = h;
    if (!reader->ReadRouteText(route.data(), route.size(), &parsed))
        return 0;
    const size_t head = route.find(Stored("</rte>", route));
    if (head == std::string::npos)
        return 0;
    UgdsDataFileRecord record(access.Data());
    char16_t stored[UgdsDataFileRecord::kPathUnits];
    record.Path(stored);
    const std::u16string path = stored;
    const uint32_t oldHead = record.U32(UgdsDataFileRecord::kHeadLength);
    const std::u16string temporary = path + kTemporarySuffix;
    bool ok = false;
    bool writeFailed = false;  // a write or sync the stream refused: the storage-full callback's cue
    {
        FileCloser source{cvnOS_CreateFile(path.c_str(), CVN_OPEN_READ)};
        FileCloser target{Valid(source.file) ? cvnOS_CreateFile(temporary.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS |
                                                                                        CVN_OPEN_TRUNCATE)
                                             : nullptr};
        ok = Valid(source.file) && Valid(target.file);
        if (ok && cvnOS_WriteFile(target.file, route.data(), static_cast<uint32_t>(head)) != static_cast<int32_t>(head)) {
            ok = false;
            writeFailed = true;
        }
        // The copy reads as well as writes: only a full medium tells its write failed.
        if (ok && TXT_CopyTail(source.file, target.file, oldHead) != 0) {
            ok = false;
            writeFailed = cvnOS_GetLastError() == cvnHost::kErrorDiskFull;
        }
        if (ok && cvnOS_FlushFile(target.file) != 1) {
            ok = false;
            writeFailed = true;
        }
    }
    ok = ok && cvnHost::ReplaceFile(temporary, path);
    if (!ok) {
        if (writeFailed && engine.Params().storageFull)
            engine.Params().storageFull(engine.Params().user);
        cvnOS_DeleteFile(temporary.c_str());
        return 0;
    }
    const int64_t shift = static_cast<int64_t>(head) - static_cast<int64_t>(oldHead);
    record.SetU32(UgdsDataFileRecord::kHeadLength, static_cast<uint32_t>(head));
    record.SetU32(UgdsDataFileRecord::kAppendPosition,
                  static_cast<uint32_t>(static_cast<int64_t>(record.U32(UgdsDataFileRecord::kAppendPosition)) + shift));
    record.RefreshInfo();
    access.MarkChanged();
    if (parsed.count > 0 && shift != 0 && parsed.chain != 0) {
        const uint32_t bytes = static_cast<uint32_t>(parsed.count) * sizeof(RoutePoint);
        std::vector<RoutePoint> points(static_cast<size_t>(parsed.count));
        UgdsBlockFile& blocks = engine.Blocks();
        if (blocks.ChainReadO(points.data(), bytes, parsed.chain, 0) != 1)
            return 0;
        for (RoutePoint& p : points)
            p.textOffset = static_cast<uint32_t>(static_cast<int64_t>(p.textOffset) + shift);
        const int32_t chain = blocks.FragmentedDataWrite(0, bytes, UgdsFormat::kBatEnd);
        if (chain <= 0 || blocks.WriteBinPart(points.data(), bytes, static_cast<uint32_t>(chain)) != 1) {
            if (chain > 0)
                blocks.ChainFree(static_cast<uint32_t>(chain));
            return 0;
        }
        blocks.ChainFree(parsed.chain);
        parsed.chain = static_cast<uint32_t>(chain);
    }
    if (!RTEI_WriteHeader(engine, id, parsed))
        return 0;
    access.Release();
    return session.End() == 1 ? 1 : 0;
}
