#include "UgdsTrackFiles.h"

#include "UGDS.h"
#include "UgdsActiveTrack.h"
#include "UgdsDataFiles.h"
#include "UgdsGpxObject.h"
#include "UgdsPointTexts.h"
#include "UgdsStrips.h"
#include "UgdsTrace.h"
#include "UgdsTrackStore.h"
#include "UgdsUndoJournal.h"
#include "XmlFileReader.h"
#include "XmlParsedTrack.h"
#include "XmlText.h"
#include "cvnGpsTime.h"
#include "cvnHost.h"
#include "cvnHostReplace.h"
#include "cvnOSAbstraction.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace UgdsTrackFormat;

namespace UgdsTrackTexts {
const char kExtensionNamespace[] = "http://www.corvana.com/cvnext/0/2";
// Peers refuse prefixes nobody declared: the GPX namespace on gpx, the maker's on the
// cvn:extensions element (the part a track file's tail copies).
const char kMediaListSkeleton[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<gpx version=\"1.1\" creator=\"Corvana\" xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n"
    "  <extensions>\r\n"
    "    <cvn:extensions xmlns:cvn=\"http://www.corvana.com/cvnext/0/2\">\r\n"
    "      <cvn:medialist>\r\n"
    "      </cvn:medialist>\r\n"
    "    </cvn:extensions>\r\n"
    "  </extensions>\r\n"
    "</gpx>";
const char kMediaListClosing[] = "      </cvn:medialist>\r\n    </cvn:extensions>\r\n  </extensions>\r\n</gpx>";
static_assert(sizeof(kMediaListClosing) - 1 == kClosingBytes);
}  // namespace UgdsTrackTexts

namespace {

using namespace UgdsTrackTexts;

constexpr char kTrkEnd[] = "</trk>";
constexpr char16_t kTemporarySuffix[] = u".new~";
constexpr uint32_t kTrackFileKind = 128;  // object kind of a track data file
constexpr size_t kCopyChunk = 51200;
const char kEmptyDocument[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\">\r\n</gpx>";


bool Valid(cvnHANDLE h) { return h != CVN_INVALID_HANDLE_VALUE && h != nullptr; }

struct FileCloser {
    cvnHANDLE file;
    ~FileCloser()
    {
        if (Valid(file))
            cvnOS_CloseFile(file);
    }
};

// failed, when given, learns of a write the stream refused (the storage-full callback's cue).
bool WriteAll(cvnHANDLE file, const void* data, size_t length, bool* failed = nullptr)
{
    const bool ok =
        length == 0 || cvnOS_WriteFile(file, data, static_cast<uint32_t>(length)) == static_cast<int32_t>(length);
    if (!ok && failed)
        *failed = true;
    return ok;
}

bool WriteText(cvnHANDLE file, const std::string& text, bool* failed = nullptr)
{
    return WriteAll(file, text.data(), text.size(), failed);
}

bool Flush(cvnHANDLE file, bool* failed)
{
    const bool ok = cvnOS_FlushFile(file) == 1;
    if (!ok)
        *failed = true;
    return ok;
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

std::string TimeText(uint32_t gps)
{
    char text[24] = {};
    cvnFormatGpsTimeIso(gps, text);
    return text;
}

double Elevation(int32_t word) { return static_cast<float>((word >> 8) / 256.0); }

std::string SegmentEnd(int32_t flags)
{
    return Format("  <extensions>\r\n    <cvn:extensions xmlns:cvn=\"%s\">\r\n      <cvn:onroute>%i</cvn:onroute>\r\n"
                  "    </cvn:extensions>\r\n  </extensions>\r\n</trkseg>\r\n",
                  kExtensionNamespace, (flags & TrackFlags::kOnRoute) ? 1 : 0);
}

bool ReadWhole(const char16_t* path, std::string& out)
{
    FileCloser file{cvnOS_CreateFile(path, CVN_OPEN_READ)};
    if (!Valid(file.file))
        return false;
    uint32_t size = 0;
    if (cvnOS_GetFileSize(file.file, &size) != 1 || size > 0x4000000)
        return false;
    out.assign(size, '\0');
    return size == 0 || cvnOS_ReadFile(file.file, out.data(), size) == static_cast<int32_t>(size);
}

// The file begins with a UTF-16 byte-order mark.
bool Utf16File(const std::u16string& path)
{
    FileCloser file{cvnOS_CreateFile(path.c_str(), CVN_OPEN_READ)};
    uint8_t mark[2] = {};
    return Valid(file.file) && cvnOS_ReadFile(file.file, mark, 2) == 2 && TXT_IsUtf16(mark, 2);
}

// 8-bit text in the width and byte order of a file whose text begins with head.
std::string LikeHead(const std::string& text, const std::string& head)
{
    if (!TXT_IsUtf16(reinterpret_cast<const uint8_t*>(head.data()), head.size()))
        return text;
    const bool big = static_cast<uint8_t>(head[0]) == 0xFE;
    std::string out;
    for (char c : text) {
        out += big ? '\0' : c;
        out += big ? c : '\0';
    }
    return out;
}

void StorageFull(UGDS& engine)
{
    if (engine.Params().storageFull)
        engine.Params().storageFull(engine.Params().user);
}

std::string Utf8Name(const char16_t* name)
{
    std::u16string text;
    for (int i = 0; i < 120 && name[i]; ++i)
        text += name[i];
    return cvnHost::ToUtf8(text);
}

std::string EscapedUtf8(UGDS& engine, const std::string& utf8)
{
    std::u16string text = cvnHost::ToUtf16(utf8);
    XML_EscapeText(&engine, text);
    return cvnHost::ToUtf8(text);
}

// "_" and 8 characters drawn from digits and letters before the extension, until no file has
// the name.
std::u16string UniqueName(const std::u16string& wanted)
{
    static const char16_t kAlphabet[] = u"0123456789abcdefghijklmnopqrstuvwxyz";
    static thread_local std::minstd_rand random(cvnHost::TickCount() ^ cvnHost::CurrentProcessId());
    const size_t separator = wanted.find_last_of(u"/\\");
    size_t dot = wanted.find_last_of(u'.');
    if (dot == std::u16string::npos || (separator != std::u16string::npos && dot < separator))
        dot = wanted.size();
    for (int draw = 0; draw < 100; ++draw) {
        std::u16string name = wanted.substr(0, dot) + u'_';
        for (int i = 0; i < 8; ++i)
            name += kAlphabet[random() % 36];
        name += wanted.substr(dot);
        cvnOSFileInfo_t info;
        if (cvnOS_GetFileInfo(name.c_str(), &info) != 1 &&
            cvnOS_GetFileInfo((name + kTemporarySuffix).c_str(), &info) != 1)
            return name;
    }
    return {};
}

// Name, colour, symbols and flags of a head text into the header; false when it is not one.
bool ReadHeadText(UGDS& engine, const char* text, size_t length, TrackHeader& header)
{
    std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderGpx);
    if (!reader) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return false;
    }
    return reader->ReadTrackText(text, length, &header);
}

// The point index of every medium of a media list (-1 where none matched); false when the
// text is not a readable list, which must not become a track file's tail.
bool MatchMedia(UGDS& engine, uint32_t id, const std::string& text, std::vector<int32_t>& indexes)
{
    std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderGpx);
    if (!reader) {
        engine.SetError(UGDS_ERR_INCONSISTENT, 0);
        return false;
    }
    std::vector<uint32_t> found;
    if (reader->ReadMediaList(text.data(), text.size(), id, &found) < 0)
        return false;
    // A medium's ptid may name a point the track no longer has: it then belongs to none.
    uint32_t count = 0;
    TrackHeader header;
    if (id == kActiveTrackId)
        count = engine.ActiveTrack().saving ? static_cast<uint32_t>(engine.ActiveTrack().saving->size()) : 0;
    else if (TRKI_ReadHeader(engine, id, header, false))
        count = static_cast<uint32_t>(std::max(header.count, 0));
    indexes.clear();
    for (uint32_t index : found)
        indexes.push_back(index < count ? static_cast<int32_t>(index) : -1);
    return true;
}

// The list as the application wants it stored, each medium annotated with its point; as given
// without the callback or when it declines.
std::string AnnotatedList(UGDS& engine, const std::string& text, const std::vector<int32_t>& indexes)
{
    const UgdsInitParams_t& params = engine.Params();
    if (params.mediaList == nullptr || indexes.empty())
        return text;
    std::vector<uint8_t> out(text.size() + 50 * indexes.size() + 1, 1);
    uint32_t outLength = static_cast<uint32_t>(out.size() - 1);
    const std::vector<uint32_t> words(indexes.begin(), indexes.end());
    if (params.mediaList(params.user, text.data(), static_cast<uint32_t>(text.size()), out.data(), &outLength,
                         words.data(), static_cast<uint32_t>(words.size())) == 0 ||
        outLength > out.size() - 1)
        return text;
    const auto begin = reinterpret_cast<const char*>(out.data());
    return std::string(begin, std::find(begin, begin + outLength, '\0'));
}

}  // namespace

bool XMLI_WriteTrackGpx(UGDS& engine, const std::u16string& path, const char* info, size_t infoLength,
                        const TrackPoint* points, uint32_t count, TrackHeader& header, uint32_t& pointsOffset,
                        uint32_t& endOffset)
{
    if (info == nullptr || infoLength == 0 || points == nullptr || count < 1) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return false;
    }
    const std::string text(info, infoLength);
    // A UTF-16 head makes the whole file UTF-16: every line written in its width and byte order.
    const size_t unit = LikeHead(" ", text).size();
    const size_t trk = text.find(LikeHead(kTrkEnd, text));
    if (trk == std::string::npos || trk % unit != 0)
        return false;
    bool ok = false;
    bool writeFailed = false;
    {
        FileCloser file{cvnOS_CreateFile(path.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE)};
        if (!Valid(file.file))
            return false;
        const auto put = [&](const std::string& line) {
            return WriteText(file.file, LikeHead(line, text), &writeFailed);
        };
        ok = WriteAll(file.file, text.data(), trk, &writeFailed);
        header.reserve = kReserve;
        pointsOffset = static_cast<uint32_t>(trk + unit * kReserve);
        ok = ok && put(std::string(kReserve, ' ')) && put("\r\n<trkseg>\r\n");
        for (uint32_t i = 0; ok && i < count; ++i) {
            const TrackPoint& p = points[i];
            ok = put(Format("  <trkpt lat=\"%3.6f\" lon=\"%3.6f\"><ele>%.6f</ele><time>%s</time></trkpt>\r\n",
                            UgdsApi::StoreUnitsToLat(p.lat), UgdsApi::StoreUnitsToLon(p.lon), Elevation(p.flags),
                            TimeText(p.time).c_str()));
            const bool last = i + 1 == count;
            if (ok && ((p.flags & TrackFlags::kSegmentEnd) || last)) {
                ok = put(SegmentEnd(p.flags));
                if (ok && !last)
                    ok = put("<trkseg>\r\n");
            }
        }
        const uint32_t at = ok ? cvnOS_SeekFile(file.file, 0, 1) : 0xFFFFFFFF;
        ok = ok && at != 0xFFFFFFFF && put(kTrkEnd);
        header.trkEndOffset = at;
        endOffset = at + static_cast<uint32_t>(unit * 6);
        ok = ok && put("</gpx>") && Flush(file.file, &writeFailed);
    }
    ok = ok && ReadHeadText(engine, info, infoLength, header);
    if (!ok) {
        if (writeFailed)
            StorageFull(engine);
        cvnOS_DeleteFile(path.c_str());
    }
    return ok;
}

uint32_t TRK_CreateTrack(UGDS& engine, const char16_t* name, const char* info, size_t infoLength, TrackPoint* points,
                         uint32_t count, uint8_t flags)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    if (name == nullptr || info == nullptr || points == nullptr || count == 0) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    uint32_t storage = 0;
    const std::u16string wanted = UgdsGpxObject::NewFilePath(engine, UgdsPathKey::TrkFolder, name, storage);
    if (wanted.empty())
        return 0;
    // The file is written beside its name and put in place whole: a crash leaves the whole
    // file or none (start-up removes a "<file>.new~" leftover). So the name is only drawn here.
    const std::u16string path = UniqueName(wanted);
    if (path.empty() || path.size() >= CPTHI_MutablePath::kPathUnits)
        return 0;
    const std::u16string temporary = path + kTemporarySuffix;
    UgdsTrackSession session(engine);
    if (!session.Ok())
        return 0;
    TrackHeader header;
    const auto write = [&](uint32_t& pointsOffset, uint32_t& endOffset) {
        bool ok = XMLI_WriteTrackGpx(engine, temporary, info, infoLength, points, count, header, pointsOffset,
                                     endOffset);
        if (ok && engine.ActiveTrack().saving != nullptr && points == engine.ActiveTrack().saving->data()) {
            const std::u16string& list = engine.Path(23);
            std::string text;
            std::vector<int32_t> indexes;
            // Matching marks the media points in the points being saved. A list that does
            // not read is left out: the new file stays whole.
            if (!list.empty() && ReadWhole(list.c_str(), text) && !text.empty()) {
                if (MatchMedia(engine, kActiveTrackId, text, indexes))
                    ok = XML_RewriteTail(temporary.c_str(), header.trkEndOffset,
                                         AnnotatedList(engine, text, indexes).c_str()) == 0;
                else
                    UGDS_Trace("XMLI_CopyActiveMediaList: the media list does not read");
            }
        }
        ok = ok && cvnHost::ReplaceFile(temporary, path);
        if (!ok)
            cvnOS_DeleteFile(temporary.c_str());
        return ok;
    };
    const UgdsGpxObject::Steps steps{
        [&] { return TRKI_NewTrackID(engine); },
        [&](UgdsDataFileRecord& record, uint32_t slot) {
            header.xmlId = static_cast<uint16_t>(slot);
            header.flags = static_cast<uint8_t>(TrackHeaderFlags::kShown | (flags & 1) | (storage << 3));
            // The name shown until the head is read: the file's name.
            const size_t base = path.find_last_of(u"/\\") + 1;
            const size_t dot = path.find_last_of(u'.');
            const std::u16string shown = path.substr(base, dot > base && dot != std::u16string::npos ? dot - base : std::u16string::npos);
            std::copy_n(shown.begin(), std::min<size_t>(shown.size(), 119), header.name);
            return UgdsGpxObject::FillWrittenRecord(record, path, kTrackFileKind, storage, write);
        },
        [&](uint32_t id) {
            return TRKI_UpdateBin(engine, header, points, count) && TRKI_WriteHeader(engine, id, header, false);
        },
        [&](uint32_t id) {
            if (id)
                TRKI_FreeTrackSlot(engine, id);
            TRKI_FreeScales(engine, header);
        },
    };
    return UgdsGpxObject::Create(engine, session, steps, path.c_str());
}

namespace {

// Record fields of a track's data file: where the points begin and where the tail begins.
bool RecordOffsets(UGDS& engine, uint32_t slot, std::u16string& path, uint32_t& pointsOffset,
                   std::string* fileHead = nullptr)
{
    UgdsXmlSlotAccess access(engine, slot, true);
    if (!access.Ok())
        return false;
    UgdsDataFileRecord record(access.Data());
    char16_t stored[UgdsDataFileRecord::kPathUnits];
    record.Path(stored);
    path = stored;
    pointsOffset = record.U32(UgdsDataFileRecord::kHeadLength);
    if (fileHead != nullptr) {
        const uint32_t length = std::min(record.U32(UgdsDataFileRecord::kHeadCopyLength), UgdsDataFileRecord::kHeadCopyBytes);
        fileHead->assign(reinterpret_cast<const char*>(record.HeadCopy()), length);
    }
    return !path.empty();
}

void RefreshRecord(UGDS& engine, uint32_t slot, uint32_t pointsOffset, uint32_t endOffset)
{
    UgdsXmlSlotAccess access(engine, slot, true);
    if (!access.Ok())
        return;
    UgdsDataFileRecord record(access.Data());
    record.SetU32(UgdsDataFileRecord::kHeadLength, pointsOffset);
    record.SetU32(UgdsDataFileRecord::kAppendPosition, endOffset);
    record.RefreshInfo();
    access.MarkChanged();
}

// A longer head than the reserve holds: the file is written again beside it, synced, and put
// in place in one step, so that a crash leaves the old file or the new one whole.
bool RewriteWithHead(UGDS& engine, const std::u16string& path, const std::string& head, uint32_t pointsOffset,
                     TrackHeader& header)
{
    const std::u16string temporary = path + kTemporarySuffix;
    bool ok = false;
    bool writeFailed = false;
    {
        FileCloser in{cvnOS_CreateFile(path.c_str(), CVN_OPEN_READ)};
        FileCloser out{cvnOS_CreateFile(temporary.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE)};
        ok = Valid(in.file) && Valid(out.file) && WriteText(out.file, head, &writeFailed) &&
             WriteText(out.file, std::string(kReserve, ' '), &writeFailed) &&
             cvnOS_SeekFile(in.file, static_cast<int32_t>(pointsOffset), 0) == pointsOffset;
        std::vector<uint8_t> chunk(kCopyChunk);
        while (ok) {
            const int32_t n = cvnOS_ReadFile(in.file, chunk.data(), static_cast<uint32_t>(chunk.size()));
            if (n < 0)
                ok = false;
            if (n <= 0)
                break;
            ok = WriteAll(out.file, chunk.data(), static_cast<size_t>(n), &writeFailed);
        }
        ok = ok && Flush(out.file, &writeFailed);
    }
    if (!ok || !cvnHost::ReplaceFile(temporary, path)) {
        if (writeFailed)
            StorageFull(engine);
        cvnOS_DeleteFile(temporary.c_str());
        return false;
    }
    header.trkEndOffset = header.trkEndOffset + kReserve + static_cast<uint32_t>(head.size()) - pointsOffset;
    header.reserve = kReserve;
    return true;
}

int UpdateTrackHeader(UGDS& engine, uint32_t id, const char* text)
{
    TrackHeader header;
    if (!TRKI_ReadHeader(engine, id, header, false) || !UgdsTracks::Mounted(engine, header) ||
        !ReadHeadText(engine, text, std::strlen(text), header))
        return -1;
    UgdsTrackSession session(engine);
    if (!session.Ok())
        return -1;
    if (id == kActiveTrackId)
        return TRKI_WriteHeader(engine, id, header, true) ? 0 : -1;
    const std::string value(text);
    const size_t trk = value.find(kTrkEnd);
    std::u16string path;
    uint32_t pointsOffset = 0;
    if (trk == std::string::npos || !RecordOffsets(engine, header.xmlId, path, pointsOffset))
        return -1;
    // A head of 8-bit text written into a file of 16-bit characters (a track found on the card
    // written so) would leave a file that reads as neither.
    if (Utf16File(path)) {
        UGDS_Trace("XMLI_UpdateTrackHeader: the file is UTF-16");
        return -1;
    }
    const std::string head = value.substr(0, trk);
    const uint32_t length = static_cast<uint32_t>(head.size());
    if (length <= pointsOffset) {
        // In place: one write within the reserve, journalled so that a crash undoes it whole.
        FileCloser file{cvnOS_CreateFile(path.c_str(), CVN_OPEN_READWRITE)};
        if (!Valid(file.file))
            return -1;
        UgdsUndoJournal journal(path);
        if (!journal.Begin(file.file, {{0, pointsOffset}}))
            return -1;
        std::string bytes = head + std::string(pointsOffset - length, ' ');
        const bool written = cvnOS_SeekFile(file.file, 0, 0) == 0 && WriteText(file.file, bytes) &&
                             cvnOS_FlushFile(file.file) == 1;
        if (!written || !journal.Commit()) {
            journal.RollBack(file.file);
            return -1;
        }
        header.reserve = pointsOffset - length;
    } else {
        if (!RewriteWithHead(engine, path, head, pointsOffset, header))
            return -1;
        pointsOffset = length + kReserve;
    }
    RefreshRecord(engine, header.xmlId, pointsOffset, header.trkEndOffset + 6);
    return TRKI_WriteHeader(engine, id, header, false) ? 0 : -1;
}

int UpdateMediaList(UGDS& engine, uint32_t id, const char* text)
{
    UgdsTrackSession session(engine);
    if (!session.Ok())
        return -1;
    const std::string value(text);
    TrackHeader header;
    if (id == kActiveTrackId) {
        const size_t end = value.find("</cvn:medialist>");
        const std::u16string& list = engine.Path(23);
        if (end == std::string::npos || list.empty())
            return -1;
        const std::string bytes = value.substr(0, end) + kMediaListClosing;
        std::u16string temporary = list + u"_";
        {
            FileCloser out{cvnOS_CreateFile(temporary.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE)};
            if (!Valid(out.file) || !WriteText(out.file, bytes) || cvnOS_FlushFile(out.file) != 1)
                return -1;
        }
        if (!cvnHost::ReplaceFile(temporary, list)) {
            cvnOS_DeleteFile(temporary.c_str());
            return -1;
        }
        header = engine.ActiveTrack().header;
        header.flags = value.find("</cvn:media>") != std::string::npos
                           ? static_cast<uint8_t>(header.flags | TrackHeaderFlags::kHasMedia)
                           : static_cast<uint8_t>(header.flags & ~TrackHeaderFlags::kHasMedia);
        return TRKI_WriteHeader(engine, id, header, true) ? 0 : -1;
    }
    if (!TRKI_ReadHeader(engine, id, header, false) || !UgdsTracks::Mounted(engine, header))
        return -1;
    std::vector<int32_t> indexes;
    if (!MatchMedia(engine, id, value, indexes))
        return -1;
    std::u16string path;
    uint32_t pointsOffset = 0;
    if (!RecordOffsets(engine, header.xmlId, path, pointsOffset))
        return -1;
    if (XML_RewriteTail(path.c_str(), header.trkEndOffset, AnnotatedList(engine, value, indexes).c_str()) != 0)
        return -1;
    const bool media = !indexes.empty();
    if (media != ((header.flags & TrackHeaderFlags::kHasMedia) != 0)) {
        header.flags = media ? static_cast<uint8_t>(header.flags | TrackHeaderFlags::kHasMedia)
                             : static_cast<uint8_t>(header.flags & ~TrackHeaderFlags::kHasMedia);
        if (!TRKI_WriteHeader(engine, id, header, false))
            return -1;
    }
    if (!TRKI_MarkMediaPoints(engine, id, indexes))
        return -1;
    RefreshRecord(engine, header.xmlId, pointsOffset, header.trkEndOffset + 6);
    return 0;
}

// Two zero bytes end the text, so that a UTF-16 text ends with a whole terminator too.
const char* Output(UGDS& engine, const std::string& text)
{
    uint8_t* out = engine.GetOutputBuffer(text.size() + 2);
    if (out == nullptr)
        return nullptr;
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = out[text.size() + 1] = 0;
    return reinterpret_cast<const char*>(out);
}


std::string PointAttributes(double lat, double lon, int32_t elevationWord, uint32_t time)
{
    return Format("lat=\"%.6f\" lon=\"%.6f\" ele=\"%.6f\" time=\"%s\"", lat, lon, Elevation(elevationWord),
                  TimeText(time).c_str());
}

std::string Summary(UGDS& engine, uint32_t id, const TrackHeader& h, const TrackPoint* position)
{
    float length = h.length, area = h.area, perimeter = h.perimeter;
    int32_t count = h.count;
    if (id == kActiveTrackId) {
        TrackStatistics stats = engine.ActiveTrack().stats;
        if (position != nullptr && !(h.lastPt.flags & TrackFlags::kSegmentEnd)) {
            if (h.count == 0 || engine.ActiveTrack().Count() == 0)
                UGDS_Trace("XMLI_FetchTrackSummaryHeader: Assert #1.");
            else
                TRKI_StatAddPoint(stats, position->lon, position->lat, true);
        }
        length = TRKI_StatLength(stats);
        area = TRKI_StatArea(stats);
        perimeter = TRKI_StatPerimeter(stats);
        count = std::min<int32_t>(count, static_cast<int32_t>(UgdsTracks::MaxPoints(engine)));
    }
    const std::string name = EscapedUtf8(engine, Utf8Name(h.name));
    auto lat = [](uint32_t w) { return UgdsApi::StoreUnitsToLat(w); };
    auto lon = [](uint32_t w) { return UgdsApi::StoreUnitsToLon(w); };
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n  <TrackHeader>\r\n    <Name>" + name +
                      "</Name>\r\n    <CreationTime>" + TimeText(h.creationTime) + "</CreationTime>\r\n";
    out += "    <MinPt " + PointAttributes(lat(h.maxPt[1]), lon(h.minPt[0]), static_cast<int32_t>(h.minPt[3]), h.minPt[2]) + "/>\r\n";
    out += "    <MaxPt " + PointAttributes(lat(h.minPt[1]), lon(h.maxPt[0]), static_cast<int32_t>(h.maxPt[3]), h.maxPt[2]) + "/>\r\n";
    out += "    <FirstPt " + PointAttributes(lat(h.firstPt.lat), lon(h.firstPt.lon), h.firstPt.flags, h.firstPt.time) + "/>\r\n";
    out += "    <LastPt " + PointAttributes(lat(h.lastPt.lat), lon(h.lastPt.lon), h.lastPt.flags, h.lastPt.time) + "/>\r\n";
    out += Format("    <Length>%.3f</Length>\r\n    <NumOfPoints>%i</NumOfPoints>\r\n    <Color>%x</Color>\r\n", length,
                  count, h.color);
    out += Format("    <Sym1>%x</Sym1>\r\n    <Sym2>%x</Sym2>\r\n    <Sym3>%x</Sym3>\r\n    <Sym4>%x</Sym4>\r\n", h.sym[0],
                  h.sym[1], h.sym[2], h.sym[3]);
    out += Format("    <ShowOnMap>%i</ShowOnMap>\r\n    <Favorite>%i</Favorite>\r\n    <HasAttach>%i</HasAttach>\r\n",
                  (h.flags & TrackHeaderFlags::kShown) ? 1 : 0, (h.flags & TrackHeaderFlags::kFavourite) ? 1 : 0,
                  (h.flags & TrackHeaderFlags::kHasMedia) ? 1 : 0);
    out += Format("    <Area>%.6f</Area>\r\n    <Perimeter>%.6f</Perimeter>\r\n  </TrackHeader>", area, perimeter);
    return out;
}

}  // namespace

const char* XML_GetTrackInfo(UGDS& engine, uint32_t id, int type, const TrackPoint* position)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return nullptr;
    }
    if (id == 0 || type < 0 || type > 2) {
        if (type < 0 || type > 2)
            UGDS_Trace("XML_GetTrackInfo: What the heck is this?");
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return nullptr;
    }
    TrackHeader h;
    const bool active = id == kActiveTrackId;
    if (active)
        h = engine.ActiveTrack().header;
    else if (!TRKI_ReadHeader(engine, id, h, false) || !UgdsTracks::Mounted(engine, h))
        return nullptr;
    if (type == 2)
        return Output(engine, Summary(engine, id, h, position));
    if (active) {
        if (type == 1) {
            std::string text;
            const std::u16string& list = engine.Path(23);
            if (list.empty() || !ReadWhole(list.c_str(), text))
                text = kEmptyDocument;
            return Output(engine, text);
        }
        const std::string name = EscapedUtf8(engine, Utf8Name(h.name));
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                           "<gpx version=\"1.1\" creator=\"Corvana\" xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n"
                           "  <trk>\r\n      <name>" + name + "</name>\r\n      <extensions><cvn:extensions xmlns:cvn=\"" +
                           std::string(kExtensionNamespace) + "\">\r\n" +
                           Format("      <cvn:color>%x</cvn:color>\r\n      <cvn:visibility>%i</cvn:visibility>\r\n"
                                  "      <cvn:reverse>%i</cvn:reverse>\r\n",
                                  h.color, (h.flags & TrackHeaderFlags::kShown) ? 1 : 0,
                                  (h.flags & TrackHeaderFlags::kReverse) ? 1 : 0) +
                           "      </cvn:extensions></extensions>\r\n  </trk>\r\n</gpx>";
        return Output(engine, text);
    }
    std::u16string path;
    uint32_t pointsOffset = 0;
    std::string stored;
    if (!RecordOffsets(engine, h.xmlId, path, pointsOffset, &stored))
        return nullptr;
    std::string file;
    if (!ReadWhole(path.c_str(), file))
        return nullptr;
    if (type == 0) {
        // The reserve counts characters: two bytes each in a UTF-16 file.
        const uint32_t reserve = static_cast<uint32_t>(LikeHead(" ", file).size()) * h.reserve;
        const uint32_t head = pointsOffset >= reserve ? pointsOffset - reserve : 0;
        if (head > file.size())
            return nullptr;
        return Output(engine, file.substr(0, head) + LikeHead("</trk></gpx>", file));
    }
    // The file's own declaration: its encoding holds for the tail.
    const uint32_t trkEnd = static_cast<uint32_t>(LikeHead(kTrkEnd, file).size());
    if (h.trkEndOffset == 0 || stored.empty() || h.trkEndOffset + trkEnd > file.size())
        return nullptr;
    return Output(engine, stored + file.substr(h.trkEndOffset + trkEnd));
}

int XML_SetTrackInfo(UGDS& engine, uint32_t id, int type, const char* text)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    if (id == 0 || text == nullptr || (type != 0 && type != 1)) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    return (type == 0 ? UpdateTrackHeader(engine, id, text) : UpdateMediaList(engine, id, text)) == 0 ? 1 : 0;
}

int TRK_AddActiveTrackMedia(UGDS& engine, uint32_t kind, const char* path)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    const std::u16string& list = engine.Path(23);
    if (path == nullptr || list.empty())
        return 0;
    // The path is element text: an "&" or "<" in it would break the list and the tail of every
    // track file it is copied into.
    const std::string escaped = EscapedUtf8(engine, path);
    std::string text;
    if (ReadWhole(list.c_str(), text)) {
        if (text.find(">" + escaped + "<") != std::string::npos)
            return 1;
    } else {
        FileCloser out{cvnOS_CreateFile(list.c_str(), CVN_OPEN_WRITE | CVN_OPEN_ALWAYS | CVN_OPEN_TRUNCATE)};
        if (!Valid(out.file) || !WriteText(out.file, kMediaListSkeleton) || cvnOS_FlushFile(out.file) != 1)
            return 0;
    }
    const char* type = kind == 1 ? "Picture" : kind == 2 ? "Sound" : kind == 4 ? "Video" : "Unknown";
    {
        FileCloser file{cvnOS_CreateFile(list.c_str(), CVN_OPEN_READWRITE)};
        uint32_t size = 0;
        if (!Valid(file.file) || cvnOS_GetFileSize(file.file, &size) != 1 || size < kClosingBytes ||
            cvnOS_SeekFile(file.file, static_cast<int32_t>(size - kClosingBytes), 0) != size - kClosingBytes)
            return 0;
        const std::string line = std::string("        <cvn:media type=\"") + type + "\">" + escaped + "</cvn:media>\r\n";
        if (!WriteText(file.file, line) || !WriteText(file.file, kMediaListClosing) || cvnOS_FlushFile(file.file) != 1)
            return 0;
    }
    TrackHeader& h = engine.ActiveTrack().header;
    if (!(h.flags & TrackHeaderFlags::kHasMedia)) {
        TrackHeader changed = h;
        changed.flags |= TrackHeaderFlags::kHasMedia;
        UgdsTrackSession session(engine);
        if (!session.Ok() || !TRKI_WriteHeader(engine, kActiveTrackId, changed, true))
            return 0;
    }
    return 1;
}

void UGDS_WcsCopy(char16_t* destination, const char16_t* source)
{
    constexpr size_t kMostUnits = 0xFFFFF;
    if (destination == nullptr || source == nullptr)
        return;
    size_t i = 0;
    for (; i < kMostUnits && source[i] != 0; ++i)
        destination[i] = source[i];
    destination[i] = 0;
}

int TRKI_DeleteActiveMediaList(UGDS& engine)
{
    const std::u16string& list = engine.Path(23);
    return list.empty() ? 0 : cvnOS_DeleteFile(list.c_str());
}

uint32_t TRK_SaveActiveTrack(UGDS& engine, const char* info, const char16_t* name, const TrackPoint* q, bool deleteAfter)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    UgdsActiveTrackState& a = engine.ActiveTrack();
    const int32_t n = std::min<int32_t>(a.header.count, static_cast<int32_t>(UgdsTracks::MaxPoints(engine)));
    if (n <= 0 || info == nullptr)
        return 0;
    std::vector<TrackPoint> points;
    try {
        points.resize(static_cast<size_t>(n) + 1);
    } catch (const std::bad_alloc&) {
        engine.SetError(UGDS_ERR_MEMORY2, (n + 1) * 16);
        UGDS_Trace("m_TRKI.pPoints_tmp memory allocation error (0x%08X bytes) - exit;\n", (n + 1) * 16);
        return 0;
    }
    int32_t count = n;
    if (!TRKI_ReadTrackPoints(engine, kActiveTrackId, points.data(), count, 0) || count <= 0)
        return 0;
    points.resize(static_cast<size_t>(count));
    const TrackPoint& last = points.back();
    if (q != nullptr && q->time != 0 && !(last.flags & TrackFlags::kSegmentEnd) &&
        (q->lon != last.lon || q->lat != last.lat)) {
        TrackPoint final = *q;
        final.time = q->time < last.time ? last.time + 1 : q->time;
        final.flags |= a.onRoute;
        points.push_back(final);
    }
    a.saving = &points;
    a.mediaSearch = 0;
    const uint32_t id = TRK_CreateTrack(engine, name ? name : u"Track.gpx", info, std::strlen(info), points.data(),
                                        static_cast<uint32_t>(points.size()), a.header.flags);
    a.saving = nullptr;
    if (id != 0 && deleteAfter)
        TRK_ClearActiveTrack(engine, nullptr);
    return id;
}


uint32_t TRK_SwallowXmlFile(UGDS& engine, const char16_t* path, uint32_t storage)
{
    return TRK_SwallowParsedTrack(engine, path, storage, nullptr);
}

uint32_t TRK_SwallowParsedTrack(UGDS& engine, const char16_t* path, uint32_t storage, XmlParsedTrack* parsed)
{
    UgdsLock lock(engine.Lock());
    if (!engine.Initialised()) {
        engine.SetError(UGDS_ERR_NOT_INITIALISED, 0);
        return 0;
    }
    if (path == nullptr || *path == 0 || std::char_traits<char16_t>::length(path) >= UgdsDataFileRecord::kPathUnits) {
        engine.SetError(UGDS_ERR_WRONG_DATA, 0);
        return 0;
    }
    UgdsTrackSession session(engine);
    if (!session.Ok())
        return 0;
    const uint32_t id = TRKI_NewTrackID(engine);
    if (id == 0)
        return 0;
    const uint32_t slot = engine.Strips().XmlSlotAlloc();
    // The file is the user's: a failure frees the slots and leaves it where it is.
    auto fail = [&]() -> uint32_t {
        if (slot)
            engine.Strips().XmlSlotFree(slot);
        TRKI_FreeTrackSlot(engine, id);
        return 0;
    };
    if (slot == 0)
        return fail();
    TrackHeader header;
    header.flags = TrackHeaderFlags::kShown;
    std::vector<TrackPoint> points;
    {
        UgdsXmlSlotAccess access(engine, slot, true);
        if (!access.Ok()) {
            UGDS_Trace("TRK_SwallowXmlFile: pXmlInfo == NULL; xmlID = %i", static_cast<int>(slot));
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return fail();
        }
        std::memset(access.Data(), 0, UgdsDataFileRecord::kBytes);
        UgdsDataFileRecord record(access.Data());
        record.SetPath(path);
        record.RefreshInfo();
        record.SetU32(UgdsDataFileRecord::kStorage, storage & 3);
        record.SetU32(UgdsDataFileRecord::kKind, kTrackFileKind);
        record.SetU32(UgdsDataFileRecord::kLiveEntries, 1);
        access.MarkChanged();
        std::unique_ptr<XmlFileReader> reader = XML_CreateReader(&engine, kXmlReaderGpx);
        if (!reader) {
            engine.SetError(UGDS_ERR_INCONSISTENT, 0);
            return fail();
        }
        uint8_t head[kXmlHeadBytes];
        const int headLength = reader->ReadHeader(path, head);
        uint32_t append = 0, firstSegment = 0;
        int read = -1;
        if (headLength <= 0) {
            engine.SetError(UGDS_ERR_XML, 0);
        } else {
            record.SetHeadCopy(head, static_cast<uint32_t>(headLength));
            if (parsed) {
                points = std::move(parsed->points);
                header = parsed->header;
                firstSegment = parsed->firstSegment;
                read = parsed->read;
            } else {
                read = reader->ReadTrackFile(path, &points, &header, &append, &firstSegment);
            }
        }
        if (read <= 0 || points.empty() || header.trkEndOffset == 0 || firstSegment == 0) {
            UGDS_Trace("TRK_SwallowXmlFile: XML_ImportTrackFromXml fail \"%s\"", cvnHost::ToUtf8(path).c_str());
            return fail();
        }
        // The head is what stands before the first segment; it has no reserve of its own yet.
        record.SetU32(UgdsDataFileRecord::kHeadLength, firstSegment);
        record.SetU32(UgdsDataFileRecord::kAppendPosition, header.trkEndOffset + 6);
        header.reserve = 0;
    }
    header.flags = static_cast<uint8_t>((header.flags & ~TrackHeaderFlags::kStorageMask) | ((storage & 3) << 3));
    header.xmlId = static_cast<uint16_t>(slot);
    if (!TRKI_UpdateBin(engine, header, points.data(), static_cast<uint32_t>(points.size())) ||
        !TRKI_WriteHeader(engine, id, header, false)) {
        UGDS_Trace("TRK_SwallowXmlFile: TRKI_UpdateBin*** error.");
        TRKI_FreeScales(engine, header);
        return fail();
    }
    return session.End() == 1 ? id : 0;
}
