// The LOC reader: the import split (mode 5) writes its waypoints and geocaches as the store's
// own GPX files, one for each kind.
#include "GpxDialect.h"
#include "UGDS.h"
#include "UgdsImportText.h"
#include "UgdsProducedFile.h"
#include "XmlFileReader.h"

#include <optional>

namespace {

constexpr char kLocHead[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<gpx xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "version=\"1.1\" creator=\"Corvana\" "
    "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd "
    "http://www.groundspeak.com/cache/1/0 http://www.groundspeak.com/cache/1/0/cache.xsd\" "
    "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";

}  // namespace

struct LocFileReader::SplitState {
    struct Waypoint {
        std::u16string lat, lon, name, nameId, type, link, linkText;
        bool hasLinkText = false;
    } waypoint;
    UgdsProducedFile files[2];  // waypoints, geocaches
    bool open[2] = {};
    bool rootEnded = false;
    bool failed = false;
};

LocFileReader::LocFileReader(UGDS* engine) : XmlFileReader(engine)
{
    endNames_ = false;  // the element stack says which element ends
}
LocFileReader::~LocFileReader() = default;

bool LocFileReader::OnBegin()
{
    stack_.Reset();
    split_.reset();
    if (mode_ != XmlMode::kSplit)
        return false;
    if ((importFlags_ & 0x3) == 0) {
        stopped_ = true;
        return false;
    }
    split_ = std::make_shared<SplitState>();
    engine_->Progress().Begin(4, static_cast<double>(fileSize_));
    result_ = 1;
    return true;
}

void LocFileReader::OnEnd()
{
    if (!split_)
        return;
    SplitState& s = *split_;
    // Only a document read to its end gives its files; a failed run leaves none behind.
    std::vector<UgdsSplitOutput> files;
    for (int i = 0; i < 2; ++i)
        if (s.open[i])
            files.emplace_back(&s.files[i], outputs_[i]);
    if (!UgdsFinishSplit(engine_, s.rootEnded && !s.failed, files, outputs_, fileTime_))
        result_ = -1;
    engine_->Progress().End();
    split_.reset();
}

int LocFileReader::OnStartElement(const char16_t* name, const char16_t** attributes)
{
    if (!stack_.Push(LocDialect::Lookup(name, stack_.Top()))) {
        StopParse();
        return 0;
    }
    if (!split_)
        return 0;
    SplitState::Waypoint& w = split_->waypoint;
    const auto attribute = [attributes](std::u16string_view wanted) -> const char16_t* {
        for (int i = 0; attributes[i]; i += 2)
            if (wanted == attributes[i])
                return attributes[i + 1];
        return nullptr;
    };
    switch (stack_.Top()) {
    case LocDialect::kWaypoint: w = SplitState::Waypoint(); break;
    case LocDialect::kName:
        if (const char16_t* id = attribute(u"id"))
            w.nameId = id;
        break;
    case LocDialect::kCoord:
        if (const char16_t* lat = attribute(u"lat"))
            w.lat = lat;
        if (const char16_t* lon = attribute(u"lon"))
            w.lon = lon;
        break;
    case LocDialect::kLink:
        if (const char16_t* text = attribute(u"text")) {
            w.linkText = text;
            w.hasLinkText = true;
        }
        break;
    default: break;
    }
    return 0;
}

int LocFileReader::OnCharacterData(const char16_t* text, int length)
{
    if (!split_)
        return 0;
    SplitState::Waypoint& w = split_->waypoint;
    switch (stack_.Top()) {
    case LocDialect::kName: AppendText(w.name, text, length); break;
    case LocDialect::kType: AppendText(w.type, text, length); break;
    case LocDialect::kLink: AppendText(w.link, text, length); break;
    default: break;
    }
    return 0;
}

bool LocFileReader::WriteWaypoint()
{
    SplitState& s = *split_;
    const SplitState::Waypoint& w = s.waypoint;
    const bool geocache = w.type.find(u"Geocache") != std::u16string::npos;
    if ((importFlags_ & (geocache ? 0x2 : 0x1)) == 0 || folders_[geocache ? 1 : 0].empty())
        return true;
    const std::optional<std::string> lat = UgdsImportText::Latitude(w.lat);
    const std::optional<std::string> lon = UgdsImportText::Longitude(w.lon);
    if (!lat || !lon)
        return true;  // a waypoint without a position is passed over
    const int kind = geocache ? 1 : 0;
    if (!s.open[kind]) {
        if (!s.files[kind].Create(folders_[kind], path_, u".gpx") || !s.files[kind].Write(kLocHead))
            return false;
        s.open[kind] = true;
    }
    const auto text = [this](const std::u16string& value) { return UgdsImportText::Content(engine_, value); };
    std::string entry = "    <wpt lat=\"" + *lat + "\" lon=\"" + *lon + "\">\r\n";
    if (!w.nameId.empty())
        entry += "      <name>" + text(w.nameId) + "</name>\r\n";
    if (!w.name.empty())
        entry += "      <cmt>" + text(w.name) + "</cmt>\r\n      <desc>" + text(w.name) + "</desc>\r\n";
    if (!w.linkText.empty())
        entry += "      <link href=\"" + text(w.link) + "\"><text>" + text(w.linkText) + "</text></link>\r\n";
    if (!w.type.empty())
        entry += "      <sym>" + text(w.type) + "</sym>\r\n      <type>" + text(w.type) + "</type>\r\n";
    if (geocache)
        entry += "      <extensions>\r\n"
                 "         <groundspeak:cache id=\"0\" xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\">\r\n"
                 "            <groundspeak:name>" + text(w.name) + "</groundspeak:name>\r\n"
                 "         </groundspeak:cache>\r\n"
                 "      </extensions>\r\n";
    entry += "    </wpt>\r\n";
    return s.files[kind].Write(entry);
}

int LocFileReader::OnEndElement(const char16_t*)
{
    if (split_) {
        SplitState& s = *split_;
        bool ok = true;
        switch (stack_.Top()) {
        case LocDialect::kLoc:
            s.rootEnded = true;
            for (int i = 0; i < 2; ++i)
                if (s.open[i] && !s.files[i].Write(GpxDialect::kClosingTag))
                    ok = false;
            break;
        case LocDialect::kWaypoint:
            ok = WriteWaypoint();
            engine_->Progress().Step(static_cast<double>(ByteIndex()));
            break;
        default: break;
        }
        if (!ok) {
            s.failed = true;
            StopParse();
        }
    }
    if (!stack_.Pop())
        StopParse();
    return 0;
}
