// The KML reader's element stack and its import split (mode 5): placemarks written as the
// store's own GPX files, one for all waypoints, one for all geocaches, one a track or route.
// Mode 3 (the custom-POI data file) is in KmlDataFileReader.cpp.
#include "KmlDialect.h"
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsImportText.h"
#include "UgdsProducedFile.h"
#include "UgdsRouteStore.h"
#include "UgdsTrackStore.h"
#include "XmlFileReader.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using namespace KmlDialect;

constexpr char kKmlHead[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<gpx xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "version=\"1.1\" creator=\"Corvana KML importer\" "
    "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\" "
    "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";
constexpr char kSampleIndent[] = "                                  ";  // 34 blanks
// A tuple or sample longer than this is no coordinate; it is never collected whole.
constexpr size_t kMaxTupleUnits = 256;

enum GcText : int {
    kGcNum,
    kGcName,
    kGcPlacer,
    kGcPlacerId,
    kGcDiffStars,
    kGcTerrStars,
    kGcContIcon,
    kGcType,
    kGcShortDesc,
    kGcLongDesc,
    kGcTexts
};
constexpr std::u16string_view kGcNames[kGcTexts] = {u"gc_num",        u"gc_name",       u"gc_placer",    u"gc_placer_id",
                                                    u"gc_diff_stars", u"gc_terr_stars", u"gc_cont_icon", u"gc_type",
                                                    u"gc_short_desc", u"gc_long_desc"};

struct Tuple {
    std::string lat, lon, ele;  // checked texts; ele may be empty
};

}  // namespace

struct KmlFileReader::SplitState {
    struct Placemark {
        std::u16string lat, lon, name, description, time, styleUrl;
        std::u16string gc[kGcTexts];
        bool kindDecided = false;
        bool geocache = false;
        void Clear() { *this = Placemark(); }
        bool IsGeocache()
        {
            if (!kindDecided) {
                geocache = !gc[kGcNum].empty() || !gc[kGcName].empty() || styleUrl.find(u"geocache") != std::u16string::npos;
                kindDecided = true;
            }
            return geocache;
        }
    } placemark;

    // One entry a open folder: its name, empty until its name element ended.
    std::vector<std::u16string> folders;
    std::u16string folderName;
    std::u16string dataName;
    int dataSlot = -1;

    // Coordinates are taken tuple by tuple as their text arrives, never as one text.
    std::u16string pending;
    std::vector<Tuple> tuples;
    uint32_t tupleLimit = 0;
    bool tupleTooLong = false;
    bool anyCoordinate = false;

    struct Sample {
        std::optional<Tuple> where;
        std::optional<std::string> time;
    };
    std::vector<Sample> samples;
    uint32_t whenCount = 0, coordCount = 0;
    std::u16string sampleText;

    UgdsProducedFile waypoints, geocaches;
    bool waypointsOpen = false, geocachesOpen = false;
    bool rootEnded = false;
    bool failed = false;
    int madeLines = 0;
};

namespace {

// Latitude and longitude of a tuple's values (longitude first), elevation when there is one.
std::optional<Tuple> TupleOf(const std::vector<std::u16string>& values)
{
    if (values.size() < 2)
        return std::nullopt;
    std::optional<std::string> lon = UgdsImportText::Longitude(values[0]);
    std::optional<std::string> lat = UgdsImportText::Latitude(values[1]);
    if (!lat || !lon)
        return std::nullopt;
    Tuple tuple{*lat, *lon, {}};
    if (values.size() >= 3)
        tuple.ele = UgdsImportText::Decimal(values[2]).value_or(std::string());
    return tuple;
}

std::string Utf8(UGDS* engine, const std::u16string& text)
{
    return UgdsImportText::Content(engine, text);
}

}  // namespace

KmlFileReader::KmlFileReader(UGDS* engine) : XmlFileReader(engine) {}
KmlFileReader::~KmlFileReader() = default;

bool KmlFileReader::OnBegin()
{
    stack_.Reset();
    split_.reset();
    data_.reset();
    if (mode_ == XmlMode::kKmlFile)
        return DataBegin();
    if (mode_ != XmlMode::kSplit)
        return false;
    split_ = std::make_shared<SplitState>();
    engine_->Progress().Begin(4, static_cast<double>(fileSize_));
    result_ = 1;
    return true;
}

void KmlFileReader::OnEnd()
{
    if (data_)
        DataFinish();
    if (!split_)
        return;
    SplitState& s = *split_;
    // Only a document read to its end gives its files; a failed run leaves none behind.
    std::vector<UgdsSplitOutput> files;
    if (s.waypointsOpen)
        files.emplace_back(&s.waypoints, outputs_[0]);
    if (s.geocachesOpen)
        files.emplace_back(&s.geocaches, outputs_[1]);
    if (!UgdsFinishSplit(engine_, s.rootEnded && !s.failed, files, outputs_, fileTime_))
        result_ = -1;
    engine_->Progress().End();
    split_.reset();
}

int KmlFileReader::OnStartElement(const char16_t* name, const char16_t** attributes)
{
    if (!stack_.Push(Lookup(name, stack_.Top()))) {
        StopParse();
        return 0;
    }
    if (data_)
        return OnDataFileStart(attributes);
    if (!split_)
        return 0;
    SplitState& s = *split_;
    switch (stack_.Top()) {
    case kFolder:
        s.folders.emplace_back();
        s.folderName.clear();
        break;
    case kPlacemark:
        s.placemark.Clear();
        break;
    case kData:
        s.dataName.clear();
        for (int i = 0; attributes[i]; i += 2)
            if (std::u16string_view(attributes[i]) == u"name")
                s.dataName = attributes[i + 1];
        s.dataSlot = -1;
        for (int i = 0; i < kGcTexts; ++i)
            if (s.dataName == kGcNames[i])
                s.dataSlot = i;
        break;
    case kPointCoordinates:
    case kLineCoordinates:
        s.pending.clear();
        s.tuples.clear();
        s.tupleTooLong = false;
        s.anyCoordinate = false;
        s.tupleLimit = stack_.Top() == kPointCoordinates ? 1
                       : (importFlags_ & 0x80)           ? UgdsTracks::MaxPoints(*engine_)
                                                         : UgdsRoutes::MaxPoints(*engine_);
        break;
    case kGxTrack:
        s.samples.clear();
        s.whenCount = s.coordCount = 0;
        break;
    case kGxWhen:
    case kGxCoord:
        s.sampleText.clear();
        break;
    default:
        break;
    }
    return 0;
}

void KmlFileReader::TakeTuples(bool final)
{
    SplitState& s = *split_;
    size_t start = 0;
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    for (;;) {
        while (start < s.pending.size() && blank(s.pending[start]))
            ++start;
        size_t end = start;
        while (end < s.pending.size() && !blank(s.pending[end]))
            ++end;
        if (start == s.pending.size() || (end == s.pending.size() && !final))
            break;
        s.anyCoordinate = true;
        if (s.tuples.size() < s.tupleLimit && end - start <= kMaxTupleUnits)
            if (std::optional<Tuple> tuple =
                    TupleOf(KML_SplitAtCommas(std::u16string_view(s.pending).substr(start, end - start))))
                s.tuples.push_back(std::move(*tuple));
        start = end;
    }
    s.pending.erase(0, start);
    if (s.pending.size() > kMaxTupleUnits) {
        // One tuple without end: the rest of it is passed over.
        s.pending.clear();
        s.tupleTooLong = true;
    }
}

int KmlFileReader::OnCharacterData(const char16_t* text, int length)
{
    if (data_) {
        OnDataFileText(text, length);
        return 0;
    }
    if (!split_)
        return 0;
    SplitState& s = *split_;
    switch (stack_.Top()) {
    case kFolderName: AppendText(s.folderName, text, length); break;
    case kPlacemarkName: AppendText(s.placemark.name, text, length); break;
    case kPlacemarkStyleUrl: AppendText(s.placemark.styleUrl, text, length); break;
    case kWhen: AppendText(s.placemark.time, text, length); break;
    case kDescription: AppendText(s.placemark.description, text, length); break;
    case kDataValue:
        if (s.dataSlot >= 0)
            AppendText(s.placemark.gc[s.dataSlot], text, length);
        break;
    case kPointCoordinates:
    case kLineCoordinates:
        if (s.tupleTooLong) {
            // Skip to the next blank.
            int i = 0;
            while (i < length && text[i] != u' ' && text[i] != u'\t' && text[i] != u'\r' && text[i] != u'\n')
                ++i;
            if (i == length)
                break;
            s.tupleTooLong = false;
            text += i;
            length -= i;
        }
        s.pending.append(text, static_cast<size_t>(length));
        TakeTuples(false);
        break;
    case kGxWhen:
    case kGxCoord:
        if (s.sampleText.size() + static_cast<size_t>(length) <= kMaxTupleUnits)
            s.sampleText.append(text, static_cast<size_t>(length));
        else
            s.sampleText.assign(kMaxTupleUnits + 1, u'?');  // no coordinate or time any more
        break;
    default:
        break;
    }
    return 0;
}

bool KmlFileReader::WriteWaypoint()
{
    SplitState& s = *split_;
    SplitState::Placemark& p = s.placemark;
    if (s.tuples.empty())
        return true;  // a point without two numbers is passed over
    const bool geocache = p.IsGeocache();
    if (folders_[geocache ? 1 : 0].empty())
        return true;  // no folder of that kind: nothing of it is made
    UgdsProducedFile& file = geocache ? s.geocaches : s.waypoints;
    bool& open = geocache ? s.geocachesOpen : s.waypointsOpen;
    if (!open) {
        if (!file.Create(folders_[geocache ? 1 : 0], path_, u".gpx") || !file.Write(kKmlHead))
            return false;
        open = true;
    }
    const Tuple& at = s.tuples.front();
    std::string entry = "    <wpt lat=\"" + at.lat + "\" lon=\"" + at.lon + "\">\r\n";
    if (!at.ele.empty())
        entry += "      <ele>" + at.ele + "</ele>\r\n";
    if (const std::optional<std::string> time = UgdsImportText::Time(p.time))
        entry += "      <time>" + *time + "</time>\r\n";
    if (!p.name.empty())
        entry += "      <name>" + Utf8(engine_, p.name) + "</name>\r\n";
    // GPX 1.1 orders cmt before type.
    if (!p.description.empty())
        entry += "      <cmt>" + Utf8(engine_, p.description) + "</cmt>\r\n";
    if (!p.gc[kGcType].empty())
        entry += "      <type>" + std::string(geocache ? "Geocache|" : "") + Utf8(engine_, p.gc[kGcType]) + "</type>\r\n";
    if (!geocache)
        return file.Write(entry + "    </wpt>\r\n");
    // Stars texts such as "stars2_5" give 2.5; a container's first letter in upper case.
    for (int i : {kGcDiffStars, kGcTerrStars}) {
        std::u16string& stars = p.gc[i];
        stars.erase(0, std::min<size_t>(5, stars.size()));
        std::replace(stars.begin(), stars.end(), u'_', u'.');
    }
    if (!p.gc[kGcContIcon].empty() && p.gc[kGcContIcon][0] >= u'a' && p.gc[kGcContIcon][0] <= u'z')
        p.gc[kGcContIcon][0] = static_cast<char16_t>(p.gc[kGcContIcon][0] - 32);
    const auto gc = [&](int i) { return Utf8(engine_, p.gc[i]); };
    entry += "      <extensions>\r\n"
             "        <groundspeak:cache id=\"0\" available=\"True\" archived=\"False\" "
             "xmlns:groundspeak=\"http://www.groundspeak.com/cache/1/0\">\r\n"
             "          <groundspeak:name>" + gc(kGcName) + "</groundspeak:name>\r\n"
             "          <groundspeak:owner id=\"" + gc(kGcPlacerId) + "\">" + gc(kGcPlacer) + "</groundspeak:owner>\r\n"
             "          <groundspeak:type>" + gc(kGcType) + "</groundspeak:type>\r\n"
             "          <groundspeak:container>" + gc(kGcContIcon) + "</groundspeak:container>\r\n"
             "          <groundspeak:difficulty>" + gc(kGcDiffStars) + "</groundspeak:difficulty>\r\n"
             "          <groundspeak:terrain>" + gc(kGcTerrStars) + "</groundspeak:terrain>\r\n"
             "          <groundspeak:short_description html=\"True\">" + gc(kGcShortDesc) +
             "</groundspeak:short_description>\r\n"
             "          <groundspeak:long_description html=\"True\">" + gc(kGcLongDesc) +
             "</groundspeak:long_description>\r\n"
             "        </groundspeak:cache>\r\n"
             "      </extensions>\r\n"
             "    </wpt>\r\n";
    return file.Write(entry);
}

std::string KmlFileReader::LineName() const
{
    const SplitState& s = *split_;
    if (!s.placemark.name.empty())
        return Utf8(engine_, s.placemark.name);
    for (auto it = s.folders.rbegin(); it != s.folders.rend(); ++it)
        if (!it->empty())
            return Utf8(engine_, *it);
    // Outside any named folder: the file's title and the line's number.
    char number[16];
    std::snprintf(number, sizeof number, " %02i", std::min(split_->madeLines, 99));
    return Utf8(engine_, KML_FileTitle(path_, false)) + number;
}

bool KmlFileReader::WriteLineString()
{
    SplitState& s = *split_;
    const bool track = (importFlags_ & 0x80) != 0;
    if ((!track && (importFlags_ & 0x100) == 0) || folders_[track ? 2 : 3].empty())
        return true;
    if (!s.anyCoordinate)
        return false;
    ++s.madeLines;
    UgdsProducedFile file;
    if (!file.Create(folders_[track ? 2 : 3], path_, u".gpx"))
        return false;
    const char* point = track ? "trkpt" : "rtept";
    std::string text = std::string(kKmlHead) + (track ? "  <trk>\r\n" : "  <rte>\r\n") + "    <name>" + LineName() +
                       "</name>\r\n    <desc>" + Utf8(engine_, s.placemark.description) + "</desc>\r\n" +
                       (track ? "    <trkseg>\r\n" : "");
    for (const Tuple& t : s.tuples) {
        text += std::string("      <") + point + " lat=\"" + t.lat + "\" lon=\"" + t.lon + "\">\r\n";
        if (!t.ele.empty())
            text += "        <ele>" + t.ele + "</ele>\r\n";
        text += std::string("      </") + point + ">\r\n";
        if (text.size() >= 65536) {
            if (!file.Write(text))
                return false;
            text.clear();
        }
    }
    text += track ? "    </trkseg>\r\n  </trk>\r\n</gpx>" : "  </rte>\r\n</gpx>";
    if (!file.Write(text) || !file.Commit(fileTime_))
        return false;
    if (outputs_[track ? 2 : 3])
        outputs_[track ? 2 : 3]->push_back(file.Path());
    return true;
}

bool KmlFileReader::WriteGxTrack()
{
    SplitState& s = *split_;
    if (s.samples.empty())
        return false;
    if (folders_[2].empty())
        return true;
    ++s.madeLines;
    UgdsProducedFile file;
    if (!file.Create(folders_[2], path_, u".gpx"))
        return false;
    std::string text = std::string(kKmlHead) + "  <trk>\r\n    <name>" + LineName() + "</name>\r\n    <desc>" +
                       Utf8(engine_, s.placemark.description) + "</desc>\r\n    <trkseg>\r\n";
    const std::string indent = kSampleIndent;
    for (const SplitState::Sample& sample : s.samples) {
        if (!sample.where || sample.where->ele.empty())
            continue;
        text += indent + "<trkpt lat=\"" + sample.where->lat + "\" lon=\"" + sample.where->lon + "\">\r\n" + indent +
                "<ele>" + sample.where->ele + "</ele>\r\n";
        if (sample.time)
            text += indent + "<time>" + *sample.time + "</time>\r\n";
        text += indent + "</trkpt>\r\n";
        if (text.size() >= 65536) {
            if (!file.Write(text))
                return false;
            text.clear();
        }
    }
    text += "    </trkseg>\r\n  </trk>\r\n</gpx>";
    if (!file.Write(text) || !file.Commit(fileTime_))
        return false;
    if (outputs_[2])
        outputs_[2]->push_back(file.Path());
    return true;
}

int KmlFileReader::OnEndElement(const char16_t*)
{
    if (data_)
        OnDataFileEnd();
    if (split_ && !SplitEnd()) {
        split_->failed = true;
        StopParse();
    }
    if (!stack_.Pop())
        StopParse();
    return 0;
}

bool KmlFileReader::SplitEnd()
{
    SplitState& s = *split_;
    switch (stack_.Top()) {
    case kKml:
        s.rootEnded = true;
        for (auto [file, open] : {std::pair{&s.waypoints, s.waypointsOpen}, std::pair{&s.geocaches, s.geocachesOpen}})
            if (open && !file->Write(GpxDialect::kClosingTag))
                return false;
        return true;
    case kFolder:
        if (!s.folders.empty())
            s.folders.pop_back();
        return true;
    case kFolderName:
        if (!s.folders.empty())
            s.folders.back() = s.folderName;
        s.folderName.clear();
        return true;
    case kPlacemark:
        engine_->Progress().Step(static_cast<double>(ByteIndex()));
        return true;
    case kPointCoordinates:
        TakeTuples(true);
        s.pending.clear();
        return (importFlags_ & 0x1) == 0 || WriteWaypoint();
    case kLineCoordinates:
        TakeTuples(true);
        s.pending.clear();
        return WriteLineString();
    case kGxTrack:
        if (s.whenCount == s.coordCount)
            return WriteGxTrack();
        return true;
    case kGxWhen:
    case kGxCoord: {
        engine_->Progress().Step(static_cast<double>(ByteIndex()));
        const bool when = stack_.Top() == kGxWhen;
        uint32_t& count = when ? s.whenCount : s.coordCount;
        // Samples past the store's limit of a track are counted, not kept.
        if (count < UgdsTracks::MaxPoints(*engine_)) {
            if (count >= s.samples.size())
                s.samples.emplace_back();
            SplitState::Sample& sample = s.samples[count];
            if (when) {
                sample.time = UgdsImportText::Time(s.sampleText);
            } else {
                std::u16string coordinate = s.sampleText;
                const std::vector<std::u16string> values = KML_SplitAtChar(coordinate, u' ');
                if (values.size() == 3)
                    sample.where = TupleOf(values);
            }
        }
        ++count;
        s.sampleText.clear();
        return true;
    }
    default:
        return true;
    }
}
