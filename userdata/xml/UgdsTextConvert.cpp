#include "UgdsTextConvert.h"

#include "GpxDialect.h"
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsImportText.h"
#include "UgdsNumber.h"
#include "UgdsProducedFile.h"
#include "XmlFileReader.h"
#include "cvnGpsTime.h"
#include "cvnOSAbstraction.h"

#include <cmath>
#include <memory>
#include <string_view>

namespace {

constexpr uint32_t kKindWaypoints = 0x1;
constexpr uint32_t kKindTracks = 0x80;
constexpr uint32_t kKindRoutes = 0x100;
constexpr double kFeetToMetres = 0.304799999536704;  // the single-precision 0.3048 of the format
constexpr int kLineBytes = 1000;                         // 999 characters and the terminator

struct StreamCloser {
    std::FILE* file;
    ~StreamCloser()
    {
        if (file)
            std::fclose(file);
    }
};

// Lines as the format's readers see them: at most 999 bytes, a longer line going on as the next.
class LineReader {
public:
    explicit LineReader(std::FILE* source) : source_(source) {}
    // The next line cut at its first CR or LF; false at the end of the stream.
    bool Next(std::string& line)
    {
        char buffer[kLineBytes];
        if (!std::fgets(buffer, sizeof buffer, source_))
            return false;
        ++number_;
        line.assign(buffer);
        const size_t end = line.find_first_of("\r\n");
        if (end != std::string::npos)
            line.resize(end);
        return true;
    }
    int Number() const { return number_; }

private:
    std::FILE* source_;
    int number_ = 0;
};

std::vector<std::string> SplitFields(const std::string& line, size_t wanted)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (fields.size() < wanted) {
        const size_t comma = line.find(',', start);
        if (comma == std::string::npos) {
            fields.push_back(line.substr(std::min(start, line.size())));
            break;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    fields.resize(wanted);
    return fields;
}

class Elevation {
public:
    // -777 means none, however written: track files hold "-777.0" as well.
    double Of(const std::string& altitude)
    {
        const double feet = UgdsNumber::ReadDecimal(std::string_view(altitude)).value_or(0.0);
        if (feet != -777.0)
            last_ = feet * kFeetToMetres;
        return last_;
    }

private:
    double last_ = 0.0;
};

std::string TimeElement(const std::string& date)
{
    std::string time;
    if (!TXT_DayNumberToIsoTime(date, time))
        return {};
    return "    <time>" + time + "</time>\r\n";
}

bool BadLine(UGDS* engine, int line)
{
    if (engine)
        engine->SetError(UGDS_ERR_XML, static_cast<uint32_t>(line));
    return false;
}

bool PointStart(UGDS* engine, UgdsProducedFile& target, const char* element, std::string lat, std::string lon,
                int line)
{
    TXT_RemoveBlanks(lat, false);
    TXT_RemoveBlanks(lon, false);
    const std::optional<std::string> latText = UgdsImportText::Latitude(std::string_view(lat));
    const std::optional<std::string> lonText = UgdsImportText::Longitude(std::string_view(lon));
    if (!latText || !lonText)
        return BadLine(engine, line);
    return target.Write(std::string("<") + element + " lat=\"" + *latText + "\" lon=\"" + *lonText + "\">\r\n");
}

std::string TextField(UGDS* engine, std::string text)
{
    TXT_RemoveBlanks(text, true);
    TXT_RestoreCommas(text);
    return UgdsImportText::ContentOfBytes(engine, text);
}

}  // namespace

bool TXT_DayNumberToIsoTime(const std::string& dayNumber, std::string& output)
{
    output.clear();
    const std::optional<double> days = UgdsNumber::ReadDecimal(std::string_view(dayNumber));
    if (!days)
        return false;
    const double seconds = (*days - 25569.0) * 86400.0;
    // Cut toward zero into 32 unsigned bits; a value outside them has no time.
    if (!std::isfinite(seconds) || seconds <= -1.0 || seconds >= 4294967296.0)
        return false;
    const int64_t whole = static_cast<int64_t>(static_cast<uint32_t>(seconds));
    int64_t year = 0, month = 0, day = 0;
    cvnCivilFromDays(whole / 86400, year, month, day);
    const int64_t rest = whole % 86400;
    char text[32];
    std::snprintf(text, sizeof text, "%04i-%02i-%02iT%02i:%02i:%02iZ", static_cast<int>(year), static_cast<int>(month),
                  static_cast<int>(day), static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    output = text;
    return true;
}

void TXT_RemoveBlanks(std::string& text, bool trimOnly)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (!trimOnly) {
        std::erase_if(text, blank);
        return;
    }
    size_t end = text.size();
    while (end > 0 && blank(text[end - 1]))
        --end;
    size_t start = 0;
    while (start < end && blank(text[start]))
        ++start;
    text = text.substr(start, end - start);
}

void TXT_RestoreCommas(std::string& text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) == 0xD1)
            c = ',';
}

int TXT_ConvertWaypointFile(UGDS* engine, std::FILE* source, UgdsProducedFile& target)
{
    if (!target.Write(GpxDialect::kFullHeader))
        return 0;
    LineReader lines(source);
    Elevation elevation;
    std::string line;
    while (lines.Next(line)) {
        if (lines.Number() <= 4 || line.empty())
            continue;
        std::vector<std::string> f = SplitFields(line, 15);
        TXT_RemoveBlanks(f[4], false);
        TXT_RemoveBlanks(f[14], false);
        if (!PointStart(engine, target, "wpt", f[2], f[3], lines.Number()))
            return 0;
        const std::string text = "    <ele>" + UgdsNumber::WriteFixed(elevation.Of(f[14]), 6) + "</ele>\r\n" +
                                 TimeElement(f[4]) + "    <name>" + TextField(engine, f[1]) + "</name>\r\n" +
                                 "    <cmt>" + TextField(engine, f[10]) + "</cmt>\r\n</wpt>\r\n";
        if (!target.Write(text))
            return 0;
    }
    return target.Write(GpxDialect::kClosingTag) ? 1 : 0;
}

int TXT_ConvertTrackFile(UGDS* engine, std::FILE* source, UgdsProducedFile& target)
{
    if (!target.Write(GpxDialect::kFullHeader) || !target.Write("<trk>\r\n"))
        return 0;
    LineReader lines(source);
    Elevation elevation;
    std::string line;
    bool named = false;
    while (lines.Next(line)) {
        if (lines.Number() == 5) {
            named = true;
            const std::vector<std::string> f = SplitFields(line, 4);
            if (!target.Write("<name>" + TextField(engine, f[3]) + "</name>\r\n<trkseg>\r\n"))
                return 0;
            continue;
        }
        if (lines.Number() <= 6 || line.empty())
            continue;
        std::vector<std::string> f = SplitFields(line, 5);
        TXT_RemoveBlanks(f[3], false);
        TXT_RemoveBlanks(f[4], false);
        if (!PointStart(engine, target, "trkpt", f[0], f[1], lines.Number()))
            return 0;
        const std::string text = "    <ele>" + UgdsNumber::WriteFixed(elevation.Of(f[3]), 6) + "</ele>\r\n" +
                                 TimeElement(f[4]) + "</trkpt>\r\n";
        if (!target.Write(text))
            return 0;
    }
    // A file cut before its name line still gets its segment.
    if (!named && !target.Write("<trkseg>\r\n"))
        return 0;
    return target.Write("</trkseg></trk></gpx>") ? 1 : 0;
}

int TXT_ConvertRouteFile(UGDS* engine, std::FILE* source, UgdsProducedFile& target)
{
    if (!target.Write(GpxDialect::kFullHeader) || !target.Write("<rte>\r\n"))
        return 0;
    LineReader lines(source);
    std::string line;
    int routesSeen = 0;
    while (lines.Next(line)) {
        if (lines.Number() <= 4 || line.empty())
            continue;
        std::string kind = line.substr(0, line.find(','));
        TXT_RemoveBlanks(kind, false);
        if (kind == "R") {
            // One route a file: the points of the first route only.
            if (++routesSeen > 1)
                break;
            const std::vector<std::string> f = SplitFields(line, 3);
            const std::string name = TextField(engine, f[2]);
            if (!name.empty() && !target.Write("<name>" + name + "</name>\r\n"))
                return 0;
            continue;
        }
        if (kind != "W")
            continue;
        std::vector<std::string> f = SplitFields(line, 14);
        TXT_RemoveBlanks(f[7], false);
        if (!PointStart(engine, target, "rtept", f[5], f[6], lines.Number()))
            return 0;
        const std::string text = TimeElement(f[7]) + "    <name>" + TextField(engine, f[4]) + "</name>\r\n" +
                                 "    <cmt>" + TextField(engine, f[13]) + "</cmt>\r\n</rtept>\r\n";
        if (!target.Write(text))
            return 0;
    }
    return target.Write("</rte></gpx>") ? 1 : 0;
}

int TXT_ConvertToGpx(UGDS* engine, int type, const char16_t* source, uint32_t importKinds,
                     const std::u16string& waypointFolder, const std::u16string& trackFolder,
                     const std::u16string& routeFolder, std::vector<std::u16string>* waypoints,
                     std::vector<std::u16string>* tracks, std::vector<std::u16string>* routes)
{
    const std::u16string* folder = nullptr;
    std::vector<std::u16string>* list = nullptr;
    uint32_t kind = 0;
    int (*convert)(UGDS*, std::FILE*, UgdsProducedFile&) = nullptr;
    switch (type) {
    case kXmlFileWpt:
        folder = &waypointFolder, list = waypoints, kind = kKindWaypoints, convert = TXT_ConvertWaypointFile;
        break;
    case kXmlFilePlt:
        folder = &trackFolder, list = tracks, kind = kKindTracks, convert = TXT_ConvertTrackFile;
        break;
    case kXmlFileRte:
        folder = &routeFolder, list = routes, kind = kKindRoutes, convert = TXT_ConvertRouteFile;
        break;
    default:
        return 0;
    }
    if (source == nullptr)
        return 0;
    // A source that does not open is a failed import even when nothing of it was asked for.
    StreamCloser input{cvnOS_OpenStream(source, u"rb")};
    if (!input.file)
        return 0;
    if ((importKinds & kind) == 0 || folder->empty())
        return 1;
    UgdsProducedFile target;
    if (!target.Create(*folder, source, u".gpx"))
        return 0;
    if (convert(engine, input.file, target) != 1 || std::ferror(input.file) || !target.Commit(std::nullopt))
        return 0;
    if (list)
        list->push_back(target.Path());
    return 1;
}
