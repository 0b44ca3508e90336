#include "cvnTrackSaver.h"

#include "UgdsApi.h"

#include "cvnHost.h"
#include "cvnHostFile.h"
#include "cvnHostReplace.h"

#include <algorithm>
#include <bit>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

static_assert(std::endian::native == std::endian::little, "records are read as they lie on disk");

namespace TrackSaver {

namespace {

constexpr uint32_t kMinOutputBuffer = 8192;
constexpr uint32_t kMaxPiece = 4096;
constexpr uint32_t kBytesPerRecord = 128;
// An entry longer than this is no entry the store writes: it is left out.
constexpr std::size_t kMaxEntryChars = 1023;
// The media list is read whole up to this size; the store's list of a track is far smaller.
constexpr uint64_t kMaxMediaListBytes = 64u << 20;
// Seconds from 1970-01-01 to the GPS epoch 1980-01-06.
constexpr int64_t kGpsEpochOffset = 315964800;

constexpr char kGpxNamespace[] = "http://www.topografix.com/GPX/1/1";
constexpr char kGpxSchema[] = "http://www.topografix.com/GPX/1/1/gpx.xsd";
constexpr char kCvnNamespace[] = "http://www.corvana.com/cvnext/0/2";
constexpr char kCvnSchema[] = "http://www.corvana.com/cvnext/0/2/cvn.xsd";
constexpr char kCacheNamespace[] = "http://www.groundspeak.com/cache/1/0";
constexpr char kCacheSchema[] = "http://www.groundspeak.com/cache/1/0/cache.xsd";
constexpr char kSchemaInstance[] = "http://www.w3.org/2001/XMLSchema-instance";
constexpr char kCreator[] = "Corvana Kestra TrackSaver";

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

std::u16string Formatted(const char* format, uint32_t value)
{
    char line[128];
    std::snprintf(line, sizeof line, format, value);
    return cvnHost::ToUtf16(line);
}

// The output: pieces gathered in one large buffer and written in large blocks. A failed
// write is remembered; nothing after it counts.
class Output {
public:
    Output(cvnHost::Ref<cvnHost::File> file, char* buffer, uint32_t size, const LineSink& send)
        : file_(std::move(file)), buffer_(buffer), size_(size), threshold_(size - kMaxPiece), send_(send)
    {
    }

    void Print(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list arguments;
        va_start(arguments, format);
        const int n = std::vsnprintf(buffer_ + fill_, kMaxPiece, format, arguments);
        va_end(arguments);
        if (n > 0)
            fill_ += std::min<uint32_t>(static_cast<uint32_t>(n), kMaxPiece - 1);
        if (fill_ >= threshold_)
            Flush();
    }
    // Text that may be longer than one piece, as it stands.
    void Put(std::string_view text)
    {
        while (!text.empty()) {
            const std::size_t n = std::min<std::size_t>(text.size(), kMaxPiece - 1);
            std::memcpy(buffer_ + fill_, text.data(), n);
            fill_ += static_cast<uint32_t>(n);
            text.remove_prefix(n);
            if (fill_ >= threshold_)
                Flush();
        }
    }
    void Flush()
    {
        if (fill_ == 0)
            return;
        if (ok_) {
            const std::optional<uint32_t> written = file_->Write(buffer_, fill_);
            ok_ = written && *written == fill_;
        }
        send_(u"Flush....");
        fill_ = 0;
    }
    // Everything written and on the medium.
    bool Finish()
    {
        Flush();
        if (ok_)
            ok_ = file_->Flush();
        file_ = {};
        return ok_;
    }

private:
    cvnHost::Ref<cvnHost::File> file_;
    char* buffer_;
    const uint32_t size_;
    const uint32_t threshold_;
    const LineSink& send_;
    uint32_t fill_ = 0;
    bool ok_ = true;
};

uint32_t OutputBufferSize(uint32_t records)
{
    uint32_t v = records * kBytesPerRecord;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    ++v;
    return std::max(v, kMinOutputBuffer);
}

void WriteHeader(Output& out, const char* time)
{
    out.Print("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
    out.Print("<gpx version=\"1.1\" xmlns:xsi=\"%s\" creator=\"%s\" xsi:schemaLocation=\"%s %s %s %s %s %s\" "
              "xmlns=\"%s\">\r\n",
              kSchemaInstance, kCreator, kGpxNamespace, kGpxSchema, kCvnNamespace, kCvnSchema, kCacheNamespace,
              kCacheSchema, kGpxNamespace);
    out.Print("   <trk>\r\n");
    out.Print("      <name>Corvana_ActiveTrack</name>\r\n");
    out.Print("      <desc>From Active Track</desc>\r\n");
    out.Print("      <extensions>\r\n");
    out.Print("         <cvn:extensions xmlns:cvn=\"%s\">\r\n", kCvnNamespace);
    out.Print("            <cvn:favorite>0</cvn:favorite>\r\n");
    out.Print("            <cvn:time>%s</cvn:time>\r\n", time);
    out.Print("            <cvn:reverse>0</cvn:reverse>\r\n");
    out.Print("            <cvn:visibility>1</cvn:visibility>\r\n");
    out.Print("            <cvn:time2find>0</cvn:time2find>\r\n");
    out.Print("         </cvn:extensions>\r\n");
    out.Print("      </extensions>\r\n");
    out.Print("\r\n");
}

void WriteSegmentEnd(Output& out, int onRoute)
{
    out.Print("         <extensions>\r\n");
    out.Print("            <cvn:extensions xmlns:cvn=\"%s\">\r\n", kCvnNamespace);
    out.Print("               <cvn:onroute>%i</cvn:onroute>\r\n", onRoute);
    out.Print("            </cvn:extensions>\r\n");
    out.Print("         </extensions>\r\n");
    out.Print("      </trkseg>\r\n");
}

void WriteTrack(Output& out, const Record* records, uint32_t count)
{
    bool open = true;
    int segments = 0;
    int32_t remembered = count > 0 ? records[0].flags : 0;
    char time[21];
    for (uint32_t i = 0; i < count; ++i) {
        const Record& r = records[i];
        if (open) {
            out.Print("      <trkseg>\r\n");
            open = false;
            ++segments;
        }
        FormatGpsTime(r.time, time);
        const float elevation = static_cast<float>(r.flags >> 8) / 256.0f;
        out.Print("         <trkpt lat=\"%f\" lon=\"%f\"><ele>%f</ele><time>%s</time></trkpt>\r\n",
                  UgdsApi::StoreUnitsToLat(r.lat), UgdsApi::StoreUnitsToLon(r.lon), static_cast<double>(elevation),
                  time);
        if (r.flags & kSegmentEnd) {
            WriteSegmentEnd(out, (r.flags & kOnRoute) ? 1 : 0);
            open = true;
            --segments;
            remembered = r.flags;
        }
    }
    if (segments > 0)
        WriteSegmentEnd(out, (remembered & kOnRoute) ? 1 : 0);
}

std::string ReadMediaList()
{
    cvnHost::Ref<cvnHost::File> file = cvnHost::OpenFile(kMediaListPath, cvnHost::kAccessRead,
                                                         cvnHost::Disposition::OpenExisting,
                                                         cvnHost::Sharing::ReadWrite);
    std::string text;
    if (!file)
        return text;
    char chunk[16384];
    while (text.size() < kMaxMediaListBytes) {
        const std::optional<uint32_t> read = file->Read(chunk, sizeof chunk);
        if (!read || *read == 0)
            break;
        text.append(chunk, *read);
    }
    return text;
}

// The entry as one line: each line break inside it goes, a CR before its LF with it.
std::string Joined(std::string_view entry)
{
    std::string out;
    out.reserve(entry.size());
    for (char c : entry) {
        if (c == '\n') {
            if (!out.empty() && out.back() == '\r')
                out.pop_back();
            continue;
        }
        out += c;
    }
    return out;
}

uint32_t CopyMediaList(Output& out, const Record* records, uint32_t count)
{
    static constexpr std::string_view kStart = "<cvn:media ";
    static constexpr std::string_view kEnd = "</cvn:media>";
    const std::string list = ReadMediaList();
    uint32_t written = 0;
    for (std::size_t at = list.find(kStart); at != std::string::npos; at = list.find(kStart, at)) {
        const std::size_t end = list.find(kEnd, at);
        if (end == std::string::npos)
            break;
        const std::size_t after = end + kEnd.size();
        const bool lineEnd = after < list.size() && (list[after] == '\r' || list[after] == '\n');
        const std::string entry = Joined(std::string_view(list).substr(at, after - at));
        at = after;
        if (entry.size() > kMaxEntryChars || count == 0)
            continue;
        std::string head;
        std::string_view rest;
        if (const std::size_t ptid = entry.find("ptid"); ptid != std::string::npos) {
            const std::size_t first = entry.find('"', ptid);
            const std::size_t second = first == std::string::npos ? first : entry.find('"', first + 1);
            if (second == std::string::npos)
                continue;
            // An old value is replaced, not added to.
            head = entry.substr(0, first + 1);
            rest = std::string_view(entry).substr(second + 1);
        } else {
            const std::size_t close = entry.find('>');
            if (close == std::string::npos)
                continue;
            head = entry.substr(0, close) + " ptid=\"";
            rest = std::string_view(entry).substr(close);
        }
        const uint32_t time = ParseMediaTime(rest);
        if (time == 0)
            continue;
        out.Put("            ");
        out.Put(head);
        out.Print("%u\"", FindNearestPoint(time, records, count));
        out.Put(rest);
        if (lineEnd)
            out.Put("\r\n");
        ++written;
    }
    return written;
}

bool ReadRecords(std::unique_ptr<Record[]>& records, uint32_t& count, const LineSink& send)
{
    cvnHost::Ref<cvnHost::File> source = cvnHost::OpenFile(kSourcePath, cvnHost::kAccessRead,
                                                           cvnHost::Disposition::OpenExisting,
                                                           cvnHost::Sharing::ReadWrite);
    if (!source)
        send(Formatted("Can't open source file: error %i.", cvnHost::LastError()));
    const std::optional<cvnHost::FileStat> stat = source ? source->Stat() : std::nullopt;
    if (!stat) {
        send(Formatted("Src-file read error %i.", cvnHost::LastError()));
        return false;
    }
    const uint64_t whole = stat->size / kRecordBytes;
    count = static_cast<uint32_t>(std::min<uint64_t>(whole, kMaxRecords));
    const uint64_t start = (whole - count) * kRecordBytes;
    const uint32_t bytes = count * kRecordBytes;
    records.reset(new (std::nothrow) Record[count == 0 ? 1 : count]);
    uint32_t got = 0;
    if (records && source->Seek(static_cast<int64_t>(start), 0)) {
        while (got < bytes) {
            const std::optional<uint32_t> read = source->Read(reinterpret_cast<char*>(records.get()) + got, bytes - got);
            if (!read || *read == 0)
                break;
            got += *read;
        }
    }
    if (!records || got != bytes) {
        send(Formatted("Src-file read error %i.", cvnHost::LastError()));
        return false;
    }
    return true;
}

}  // namespace

int Convert(const LineSink& send)
{
    send(u"Start");
    std::unique_ptr<Record[]> records;
    uint32_t count = 0;
    if (!ReadRecords(records, count, send))
        return kSourceUnreadable;

    // Built beside the file and put in its place only when whole: a failed run keeps the
    // earlier file.
    cvnHost::Ref<cvnHost::File> file =
        cvnHost::OpenFile(kPartialPath, cvnHost::kAccessRead | cvnHost::kAccessWrite,
                          cvnHost::Disposition::CreateAlways, cvnHost::Sharing::ReadWrite);
    if (!file) {
        send(Formatted("Can't create destination file: error %i.", cvnHost::LastError()));
        return kOutputNotCreated;
    }
    std::unique_ptr<char, FreeDeleter> buffer;
    uint32_t size = OutputBufferSize(count);
    for (; size > kMaxPiece; size /= 2) {
        buffer.reset(static_cast<char*>(std::malloc(size)));
        if (buffer)
            break;
    }
    if (!buffer || size < kMinOutputBuffer) {
        send(u"No free RAM.");
        file = {};
        cvnHost::DeleteFile(kPartialPath);
        return kNoFreeRam;
    }

    Output out(std::move(file), buffer.get(), size, send);
    char time[21];
    FormatGpsTime(count > 0 ? records[0].time : 0, time);
    WriteHeader(out, time);
    WriteTrack(out, records.get(), count);
    out.Print("   </trk>\r\n");
    out.Print("   <extensions>\r\n");
    out.Print("      <cvn:extensions xmlns:cvn=\"%s\">\r\n", kCvnNamespace);
    out.Print("         <cvn:medialist>\r\n");
    CopyMediaList(out, records.get(), count);
    out.Print("         </cvn:medialist>\r\n");
    out.Print("      </cvn:extensions>\r\n");
    out.Print("   </extensions>\r\n");
    out.Print("</gpx>\r\n");
    if (!out.Finish() || !cvnHost::ReplaceFile(kPartialPath, kOutputPath)) {
        send(Formatted("Can't write destination file: error %i.", cvnHost::LastError()));
        cvnHost::DeleteFile(kPartialPath);
        return kOutputNotWritten;
    }
    send(u"Finish");
    return kWritten;
}

void FormatGpsTime(uint32_t gpsTime, char* text)
{
    // In 64 bits: a late GPS time must not wrap into 1970.
    const int64_t seconds = static_cast<int64_t>(gpsTime) + kGpsEpochOffset;
    int64_t days = seconds / 86400;
    const int64_t of_day = seconds % 86400;
    // The civil date of the day count since 1970-01-01 (Gregorian calendar).
    days += 719468;
    const int64_t era = days / 146097;
    const int64_t doe = days - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    // Years past 9999 do not arise: the time word ends in 2116.
    char whole[64];
    std::snprintf(whole, sizeof whole, "%04i-%02i-%02iT%02i:%02i:%02iZ", static_cast<int>(year), static_cast<int>(month),
                  static_cast<int>(day), static_cast<int>(of_day / 3600), static_cast<int>(of_day / 60 % 60),
                  static_cast<int>(of_day % 60));
    std::memcpy(text, whole, 20);
    text[20] = '\0';
}

uint32_t ParseMediaTime(std::string_view text)
{
    const std::size_t bracket = text.find('[');
    if (bracket == std::string_view::npos)
        return 0;
    const std::size_t t = text.find('T', bracket);
    if (t == std::string_view::npos)
        return 0;
    uint32_t value = 0;
    for (std::size_t i = t + 1; i < text.size(); ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F'           ? c - 'A' + 10
                                                           : -1;
        if (digit < 0)
            break;
        value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return value;
}

uint32_t FindNearestPoint(uint32_t time, const Record* records, uint32_t count)
{
    const uint32_t last = count - 1;
    if (time <= records[0].time)
        return 0;
    if (time >= records[last].time)
        return last;
    uint32_t lo = 0;
    uint32_t hi = last;
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (time <= records[mid].time)
            hi = mid;
        else
            lo = mid + 1;
    }
    return time - records[hi - 1].time < records[hi].time - time ? hi - 1 : hi;
}

}  // namespace TrackSaver
