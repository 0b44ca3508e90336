// The GPX reader's import modes: classification (4), one kind or not, and the split (5), which
// copies each object's bytes unchanged into store files of its own: one for all waypoints, one
// for all geocaches, one a track, one a route, each with the outside file's head.
#include "GpxDialect.h"
#include "UGDS.h"
#include "UgdsImportText.h"
#include "UgdsProducedFile.h"
#include "XmlFileReader.h"
#include "cvnOSAbstraction.h"

#include <expat.h>

#include <cstdio>
#include <list>

using namespace GpxDialect;

namespace {

constexpr uint32_t kAskWaypoints = 0x1;
constexpr uint32_t kAskGeocaches = 0x2;
constexpr uint32_t kAskTracks = 0x80;
constexpr uint32_t kAskRoutes = 0x100;
constexpr int kEntryWaypoint = 1, kEntryGeocache = 2, kEntryChild = 0x20;

}  // namespace

struct GpxFileReader::SplitState {
    int entryKind = kEntryWaypoint;
    std::u16string text;  // of the waypoint's type or url
    std::FILE* source = nullptr;
    std::vector<uint8_t> head;
    bool headRead = false;
    int64_t copyStart = 0;
    int64_t startTagEnd = 0;  // just after the start tag of the object being read
    int64_t tailStart = 0;
    bool hasName = false;
    int tracksMade = 0, routesMade = 0;
    UgdsProducedFile files[2];  // waypoints, geocaches
    bool open[2] = {};
    std::list<UgdsProducedFile> tracks;
    bool gpxEnded = false;
    bool failed = false;
    std::vector<uint8_t> buffer;

    ~SplitState()
    {
        if (source)
            std::fclose(source);
    }
};

void GpxFileReader::SplitStateDeleter::operator()(SplitState* state) const
{
    delete state;
}

namespace {

// A text in the file's encoding: bytes, or UTF-16LE units.
std::string Encoded(std::string_view utf8, bool utf16)
{
    if (!utf16)
        return std::string(utf8);
    std::u16string wide;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t code = c;
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (more)
            code = c & (0x3F >> more);
        ++i;
        for (; more > 0 && i < utf8.size(); --more, ++i)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        if (code >= 0x10000) {
            code -= 0x10000;
            wide.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            wide.push_back(static_cast<char16_t>(code));
        }
    }
    std::string out;
    for (char16_t u : wide) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

}  // namespace

bool GpxFileReader::SplitBegin()
{
    split_.reset(new (std::nothrow) SplitState);
    if (!split_)
        return false;
    engine_->Progress().Begin(4, static_cast<double>(fileSize_));
    result_ = mode_ == XmlMode::kSplit ? 1 : 0;
    if (mode_ == XmlMode::kSplit) {
        split_->source = cvnOS_OpenStream(path_.c_str(), u"rb");
        split_->buffer.resize(kXmlPieceBytes);
        if (!split_->source) {
            engine_->SetError(UGDS_ERR_IO, static_cast<int>(cvnOS_GetLastError()));
            errorReported_ = true;
            return false;
        }
    }
    return true;
}

// The end of the current event's bytes: an empty element's end event has none of its own.
int64_t GpxFileReader::EventEnd(int64_t startOfEmpty) const
{
    const int count = XML_GetCurrentByteCount(parser_);
    return count > 0 ? ByteIndex() + count : startOfEmpty;
}

bool GpxFileReader::CopyRange(int64_t from, int64_t to, UgdsProducedFile& target)
{
    SplitState& s = *split_;
    if (from < 0 || to < from || std::fseek(s.source, static_cast<long>(from), SEEK_SET) != 0)
        return false;
    for (int64_t left = to - from; left > 0;) {
        const size_t n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(s.buffer.size())));
        if (std::fread(s.buffer.data(), 1, n, s.source) != n || !target.Write(s.buffer.data(), n))
            return false;
        left -= static_cast<int64_t>(n);
    }
    return true;
}

bool GpxFileReader::OpenOutput(UgdsProducedFile& file, const std::u16string& folder)
{
    SplitState& s = *split_;
    return file.Create(folder, path_, u"") && file.Write(s.head.data(), s.head.size());
}

void GpxFileReader::SplitFailed()
{
    SplitState& s = *split_;
    s.failed = true;
    bool writeFailed = s.files[0].Failed() || s.files[1].Failed();
    for (const UgdsProducedFile& t : s.tracks)
        writeFailed = writeFailed || t.Failed();
    const UgdsInitParams_t& params = engine_->Params();
    if (writeFailed && params.storageFull)
        params.storageFull(params.user);
    StopParse();
}

void GpxFileReader::SplitStart(int code, const char16_t** attributes)
{
    SplitState& s = *split_;
    const int64_t at = ByteIndex();
    if (code == kWpt || code == kTrk || code == kRte) {
        if (mode_ == XmlMode::kClassify && code != kWpt) {
            result_ = 0;
            Finish();
            return;
        }
        s.entryKind = kEntryWaypoint;
        s.text.clear();
        s.copyStart = at;
        s.startTagEnd = at + XML_GetCurrentByteCount(parser_);
        s.hasName = false;
        if (mode_ == XmlMode::kSplit && !s.headRead) {
            // The head: everything before the first object, held in memory (bounded).
            s.headRead = true;
            if (at > static_cast<int64_t>(kXmlMaxTextBytes) || std::fseek(s.source, 0, SEEK_SET) != 0) {
                SplitFailed();
                return;
            }
            s.head.resize(static_cast<size_t>(at));
            if (std::fread(s.head.data(), 1, s.head.size(), s.source) != s.head.size()) {
                SplitFailed();
                return;
            }
        }
        return;
    }
    switch (code) {
    case kGsCache: s.entryKind = kEntryGeocache; break;
    case kLink:
        if ((importFlags_ & kAskGeocaches) != 0) {
            for (int i = 0; attributes[i]; i += 2)
                if (std::u16string_view(attributes[i]) == u"href" && IsGeocacheWaypointUrl(attributes[i + 1]))
                    s.entryKind = kEntryChild;
        }
        break;
    case kTrkName:
    case kRteName: s.hasName = true; break;
    case kType:
    case kUrl: s.text.clear(); break;
    default: break;
    }
}

void GpxFileReader::SplitText(int code, const char16_t* text, int length)
{
    if ((code == kType || code == kUrl) && stack_.At(stack_.Depth() - 1) == kWpt)
        AppendText(split_->text, text, length);
}

bool GpxFileReader::WriteObject(int code)
{
    SplitState& s = *split_;
    const int64_t end = EventEnd(s.startTagEnd);
    engine_->Progress().Step(static_cast<double>(ByteIndex()));
    if (code == kWpt) {
        const bool geocache = s.entryKind != kEntryWaypoint;
        if ((importFlags_ & (geocache ? kAskGeocaches : kAskWaypoints)) == 0 || folders_[geocache ? 1 : 0].empty())
            return true;
        const int kind = geocache ? 1 : 0;
        if (!s.open[kind]) {
            if (!OpenOutput(s.files[kind], folders_[kind]))
                return false;
            s.open[kind] = true;
        }
        return CopyRange(s.copyStart, end, s.files[kind]);
    }
    const bool track = code == kTrk;
    if ((importFlags_ & (track ? kAskTracks : kAskRoutes)) == 0 || folders_[track ? 2 : 3].empty())
        return true;
    UgdsProducedFile routeFile;
    UgdsProducedFile& file = track ? s.tracks.emplace_back() : routeFile;
    if (!OpenOutput(file, folders_[track ? 2 : 3]))
        return false;
    const int made = track ? ++s.tracksMade : ++s.routesMade;
    if (s.hasName) {
        if (!CopyRange(s.copyStart, end, file))
            return false;
    } else {
        // The start tag as it is (attributes and all), then a name of the file's title and
        // number, then the rest of the object.
        std::u16string title = path_.substr(path_.find_last_of(u"/\\") == std::u16string::npos
                                                ? 0
                                                : path_.find_last_of(u"/\\") + 1);
        title = title.substr(0, title.rfind(u'.'));
        char number[16];
        std::snprintf(number, sizeof number, " %02i", std::min(made, 99));
        std::string name = "<name>" + UgdsImportText::Content(engine_, title) + number + "</name>";
        const bool empty = s.startTagEnd >= end;  // <trk/>
        if (empty) {
            name = std::string(track ? "<trk>" : "<rte>") + name + (track ? "</trk>" : "</rte>");
            if (!file.Write(Encoded(name, utf16_)))
                return false;
        } else if (!CopyRange(s.copyStart, s.startTagEnd, file) || !file.Write(Encoded(name, utf16_)) ||
                   !CopyRange(s.startTagEnd, end, file)) {
            return false;
        }
    }
    if (track)
        return true;  // the tail follows at the end of the document
    if (!file.Write(Encoded(kClosingTag, utf16_)) || !file.Commit(fileTime_))
        return false;
    if (outputs_[3])
        outputs_[3]->push_back(file.Path());
    return true;
}

void GpxFileReader::SplitEnd(int code)
{
    SplitState& s = *split_;
    if (code == kType || code == kUrl) {
        if (stack_.At(stack_.Depth() - 1) == kWpt) {
            if (code == kType && TypeIsGeocache(s.text))
                s.entryKind = kEntryGeocache;
            else if (code == kUrl && (importFlags_ & kAskGeocaches) != 0 && IsGeocacheWaypointUrl(s.text))
                s.entryKind = kEntryChild;
        }
        s.text.clear();
        return;
    }
    if (mode_ == XmlMode::kClassify) {
        if (code != kWpt)
            return;
        if ((result_ == 2 && s.entryKind != kEntryGeocache) || (result_ == 1 && s.entryKind != kEntryWaypoint)) {
            result_ = 0;
            Finish();
            return;
        }
        engine_->Progress().Step(static_cast<double>(ByteIndex()));
        result_ = s.entryKind == kEntryWaypoint ? 1 : 2;
        return;
    }
    if (code == kWpt || code == kTrk || code == kRte) {
        if (!WriteObject(code)) {
            SplitFailed();
            return;
        }
        s.tailStart = EventEnd(s.startTagEnd);
        return;
    }
    if (code != kGpx)
        return;
    s.gpxEnded = true;
    const std::string closing = Encoded(kClosingTag, utf16_);
    for (int i = 0; i < 2; ++i)
        if (s.open[i] && !s.files[i].Write(closing)) {
            SplitFailed();
            return;
        }
    // Every track file ends with what followed the last object, through "</gpx>".
    const int64_t end = ByteIndex() + XML_GetCurrentByteCount(parser_);
    for (UgdsProducedFile& track : s.tracks)
        if (!CopyRange(s.tailStart, end, track)) {
            SplitFailed();
            return;
        }
}

void GpxFileReader::SplitFinish()
{
    SplitState& s = *split_;
    if (mode_ == XmlMode::kClassify) {
        if (kindResult_)
            *kindResult_ = static_cast<uint32_t>(result_);
    } else {
        // Only a document read to its end gives its files; a failed run leaves none behind.
        std::vector<UgdsSplitOutput> files;
        for (int i = 0; i < 2; ++i)
            if (s.open[i])
                files.emplace_back(&s.files[i], outputs_[i]);
        for (UgdsProducedFile& track : s.tracks)
            files.emplace_back(&track, outputs_[2]);
        if (!UgdsFinishSplit(engine_, s.gpxEnded && !s.failed, files, outputs_, fileTime_))
            result_ = -1;
    }
    engine_->Progress().End();
    split_.reset();
}
