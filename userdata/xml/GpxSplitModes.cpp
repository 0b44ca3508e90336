// The GPX reader's import modes: classification (4), one kind or not, and the split (5), which
// copies each object's bytes unchanged into store files of its own: one for all waypoints, one
// for all geocaches, one a track, one a route, each with the outside file's head.
//
// A GPX 1.0 file is written as 1.1, since the store's writers add 1.1 elements to the files it
// made: the gpx start tag gets the 1.1 namespace and version, the head's gpx-level fields go
// into metadata, url and urlname become a link, course and speed are dropped, and elements of
// other namespaces are put into extensions. The objects are still copied by byte ranges; only
// those pieces are replaced, with texts in ASCII (character references beyond it), which any
// 8-bit encoding reads the same.
//
// Given a list for them, the split of a 1.1 file also reads its named tracks, so the indexing
// does not parse each track file again: a track-mode reader a track is given the events its
// file will hold (the head's, the track's own and the tail's) at the byte positions they have
// there. A track it cannot give so is read from its file as before. Likewise its waypoints and
// geocaches: a point-mode reader is given each waypoint's events, and the records go to the
// indexing with the file they were copied into.
#include "GpxDialect.h"
#include "LanguageSortTable.h"
#include "UGDS.h"
#include "UgdsImportText.h"
#include "UgdsProducedFile.h"
#include "UgdsTrackFormat.h"
#include "XmlFileReader.h"
#include "XmlParsedPoints.h"
#include "XmlParsedTrack.h"
#include "XmlRunEvents.h"
#include "cvnOSAbstraction.h"

#include <expat.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <list>

using namespace GpxDialect;

namespace {

constexpr uint32_t kAskWaypoints = 0x1;
constexpr uint32_t kAskGeocaches = 0x2;
constexpr uint32_t kAskTracks = 0x80;
constexpr uint32_t kAskRoutes = 0x100;
constexpr int kEntryWaypoint = 1, kEntryGeocache = 2, kEntryChild = 0x20;

// What the 1.0 conversion does with an open element, by depth.
enum ConvertRole : uint8_t {
    kKeep = 0,
    kDrop,         // course, speed
    kLinkUrl,      // url
    kLinkText,     // urlname
    kForeign,      // another namespace's element: copied whole, within extensions
    kHeadName,     // the gpx-level fields of the head
    kHeadDesc,
    kHeadAuthor,
    kHeadEmail,
    kHeadUrl,
    kHeadUrlName,
    kHeadTime,
    kHeadKeywords,
    kHeadBounds,
    kHeadForeign,
};

struct SplitEdit {
    int64_t from = 0, to = 0;  // the source bytes replaced
    std::string text;          // in the file's encoding
};

// An event kept to be given to the track collectors again: of the head (before the first
// object), or of the tail (after the last one).
struct SplitEvent {
    enum Kind : uint8_t { kStart, kEnd, kText } kind = kStart;
    int64_t at = 0;
    std::u16string name;  // the element's, or the text
    std::vector<std::u16string> attributes;
};

// The points the collectors may hold while they wait for the end of the document (16 bytes
// each); a track beyond them is read again from its file.
constexpr size_t kMaxCollectedPoints = 2000000;
// The point records the split may hold for the indexing (772 bytes each); the files of the
// points beyond them are read again.
constexpr size_t kMaxCollectedPointRecords = 65536;
// The kept events of the head or the tail, in UTF-16 units; beyond them the tracks are read
// again from their files.
constexpr size_t kMaxKeptEventUnits = kXmlMaxTextBytes;

struct ByteRange {
    int64_t from = -1, to = -1;
    bool Set() const { return from >= 0; }
};

}  // namespace

// While the events of a collected track go to its collector, the split reader's parser gives
// its starts, ends and texts to these: the split's UTF-8 handlers are asked directly (the reader
// from the parser's user data), the driver's conversion only for what they do not take.
struct CollectedTrackEvents {
    // Sets them on the split reader's parser (on), or the driver's own again.
    static void Switch(GpxFileReader& reader, bool on);
    static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes);
    static void XMLCALL End(void* data, const XML_Char* name);
    static void XMLCALL Text(void* data, const XML_Char* text, int length);
};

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
    bool routeWriteFailed = false;  // a route file is gone by the time the split fails
    bool open[2] = {};
    std::list<UgdsProducedFile> tracks;
    // Syncs each track file once its track is copied; made after the files, so that it is
    // waited for before they go.
    UgdsBackgroundSync sync;
    bool gpxEnded = false;
    bool failed = false;
    std::vector<uint8_t> buffer;

    // The 1.0 conversion.
    bool convert = false;
    bool inObject = false;
    int64_t gpxStart = 0;
    std::string gpxTag;  // the 1.1 start tag, ASCII
    std::vector<SplitEdit> edits, tailEdits;
    uint8_t role[XmlElementStack::kCapacity] = {};
    int64_t startAt[XmlElementStack::kCapacity] = {};
    int64_t tagEnd[XmlElementStack::kCapacity] = {};
    bool extensionsOpen[XmlElementStack::kCapacity] = {};  // by parent depth
    int foreignDepth = 0;  // the open foreign element, 0 none
    std::u16string convertText;
    struct Link {
        int depth = -1;
        size_t edit = 0;
        std::u16string url, text;
        bool hasUrl = false, hasText = false;
    } link;
    // The tracks read while copied (a GPX 1.1 source and a list for them): each track file's
    // collector, a track-mode reader given the events its file will hold: the head's, the
    // track's own and the tail's.
    struct Collector {
        std::unique_ptr<GpxFileReader> reader;  // null: the file is read again by the indexing
        XmlParsedTrack track;
        uint32_t append = 0;
        int64_t tailOut = 0;  // where the tail begins in the track's file
    };
    bool collect = false;
    bool inTrack = false;
    bool keepTail = false;
    size_t headUnits = 0, tailUnits = 0;
    std::vector<SplitEvent> headEvents, tailEvents;
    std::unique_ptr<Collector> reading;  // of the track being copied
    // The reader of `reading` while the track's events go to it (collected, in a track), else
    // null: the per-point events ask this alone. Set again wherever one of those changes.
    GpxFileReader* collecting = nullptr;
    GpxFileReader* owner = nullptr;  // the split reader
    void SetCollecting()
    {
        GpxFileReader* now =
            collect && inTrack && !convert && reading && reading->reader ? reading->reader.get() : nullptr;
        if ((now != nullptr) != (collecting != nullptr))
            CollectedTrackEvents::Switch(*owner, now != nullptr);
        collecting = now;
    }
    // One a file of `tracks`, in their order; each stays where it was made (its reader writes
    // into its track).
    std::list<std::unique_ptr<Collector>> collectors;
    size_t collectedPoints = 0;

    // The waypoints and geocaches read while copied (a GPX 1.1 source and a list for them):
    // one point-mode reader is given the events of each waypoint at positions from its start;
    // at its end, its record goes to the file it is copied into, its offset moved by where it
    // lands there. A file whose points cannot all be given so is read again by the indexing.
    std::unique_ptr<GpxFileReader> pointReader;  // null: no more points are read here
    bool inWaypoint = false;   // the reader is given the events
    uint32_t pointKind = 0;    // the reader's kind word for the waypoint
    bool pointsKept[2] = {};   // waypoints, geocaches
    int inGcFolder[2] = {-1, -1};  // whether the file lies in a geocache folder; -1 not known
    int64_t written[2] = {};   // bytes of each file so far
    XmlParsedPoints points[2];
    size_t pointRecords = 0;

    struct Head {
        ByteRange name, desc, author, time, keywords, bounds;
        std::vector<ByteRange> foreign;
        std::u16string email, url, urlName;
        bool hasEmail = false, hasUrl = false, hasUrlName = false;
    } headFields;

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

// Whether a zero-terminated name is `word`: compared up to the first byte that differs, the
// terminators included.
template <size_t N>
bool NameIs(const char* name, const char (&word)[N])
{
    // Unrolled: a chain of byte tests, each made only after the one before matched.
#pragma GCC unroll 8
    for (size_t i = 0; i < N; ++i)
        if (name[i] != word[i])
            return false;
    return true;
}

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

constexpr char kGpx10Namespace[] = "http://www.topografix.com/GPX/1/0";
constexpr char16_t kGpx10NamespaceWide[] = u"http://www.topografix.com/GPX/1/0";
constexpr char kGpx11Namespace[] = "http://www.topografix.com/GPX/1/1";

// A text as ASCII XML: markup characters as entities, the rest beyond ASCII as character
// references (a surrogate pair as one).
std::string Escaped(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        switch (c) {
        case u'&': out += "&amp;"; break;
        case u'<': out += "&lt;"; break;
        case u'>': out += "&gt;"; break;
        case u'"': out += "&quot;"; break;
        default:
            if (c >= 0x80 || c == u'\r' || c == u'\n' || c == u'\t') {
                char ref[16];
                std::snprintf(ref, sizeof ref, "&#%u;", static_cast<unsigned>(c));
                out += ref;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    return out;
}

size_t Units(const SplitEvent& e)
{
    size_t n = e.name.size() + 8;
    for (const std::u16string& a : e.attributes)
        n += a.size() + 1;
    return n;
}

SplitEvent MakeEvent(SplitEvent::Kind kind, int64_t at, const char16_t* name, const char16_t** attributes, int length)
{
    SplitEvent e;
    e.kind = kind;
    e.at = at;
    if (kind == SplitEvent::kText)
        e.name.assign(name, static_cast<size_t>(std::max(length, 0)));
    else if (name)
        e.name = name;
    for (int i = 0; attributes && attributes[i]; ++i)
        e.attributes.emplace_back(attributes[i]);
    return e;
}

bool IsPointCode(int code)
{
    return code == kWpt || code == kTrkPt || code == kRtePt;
}

// The elements whose children the conversion looks at.
bool IsConvertedParent(int code)
{
    return IsPointCode(code) || code == kTrk || code == kRte || code == kTrkSeg;
}

bool IsForeignName(std::u16string_view name)
{
    return name.find(u':') != std::u16string_view::npos;
}

std::string LinkElement(std::u16string_view url, std::u16string_view text, bool hasText)
{
    std::string out = "<link href=\"" + Escaped(url) + "\"";
    if (!hasText)
        return out + "/>";
    return out + "><text>" + Escaped(text) + "</text></link>";
}

}  // namespace

bool GpxFileReader::SplitBegin()
{
    split_.reset(new (std::nothrow) SplitState);
    if (!split_)
        return false;
    split_->owner = this;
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
    // A source read whole is copied from memory.
    if (wholeInput_) {
        if (from < 0 || to < from || static_cast<uint64_t>(to) > wholeLength_)
            return false;
        return target.Write(wholeInput_ + from, static_cast<size_t>(to - from));
    }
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

bool GpxFileReader::CopyEdited(int64_t from, int64_t to, UgdsProducedFile& target, bool tail)
{
    SplitState& s = *split_;
    if (!s.convert)
        return CopyRange(from, to, target);
    int64_t at = from;
    for (const SplitEdit& e : tail ? s.tailEdits : s.edits) {
        if (e.from < from || e.from >= to)
            continue;
        if (e.from < at || e.to < e.from || e.to > to)
            return false;
        if (!CopyRange(at, e.from, target) || !target.Write(e.text))
            return false;
        at = e.to;
    }
    return CopyRange(at, to, target);
}

// The 1.0 gpx start tag as a 1.1 one, its other attributes kept.
void GpxFileReader::SplitGpxStart(const char16_t** attributes)
{
    SplitState& s = *split_;
    const char16_t* version = nullptr;
    const char16_t* space = nullptr;
    for (int i = 0; attributes[i]; i += 2) {
        const std::u16string_view name(attributes[i]);
        if (name == u"version")
            version = attributes[i + 1];
        else if (name == u"xmlns")
            space = attributes[i + 1];
    }
    s.convert = version ? std::u16string_view(version) == u"1.0"
                        : space && std::u16string_view(space) == kGpx10NamespaceWide;
    s.collect = !s.convert && mode_ == XmlMode::kSplit && parsedTracks_ && (importFlags_ & kAskTracks) != 0 &&
                !folders_[2].empty();
    s.SetCollecting();
    // Texts that nothing keeps are taken in UTF-8 and never converted (TextUnused).
    utf8Events_ = !s.convert;
    if (!s.convert && parsedPoints_ && (importFlags_ & (kAskWaypoints | kAskGeocaches)))
        BeginPointCollection();
    SplitEventSeen(SplitEvent::kStart, u"gpx", attributes, 0);
    if (!s.convert)
        return;
    if (mode_ == XmlMode::kClassify) {
        // Copied whole the file would stay 1.0; the split writes it as 1.1.
        result_ = 0;
        Finish();
        return;
    }
    s.gpxStart = ByteIndex();
    std::string tag = "<gpx";
    bool hasCreator = false;
    for (int i = 0; attributes[i]; i += 2) {
        const std::u16string_view name(attributes[i]);
        std::string value = Escaped(attributes[i + 1]);
        if (name == u"version") {
            value = "1.1";
        } else if (name == u"xmlns") {
            value = kGpx11Namespace;
        } else if (name == u"creator") {
            hasCreator = true;
        } else if (name.ends_with(u":schemaLocation")) {
            for (size_t at = value.find(kGpx10Namespace); at != std::string::npos; at = value.find(kGpx10Namespace, at))
                value.replace(at, sizeof kGpx10Namespace - 1, kGpx11Namespace);
        }
        tag += " " + Escaped(name) + "=\"" + value + "\"";
    }
    if (!version)
        tag += " version=\"1.1\"";
    if (!space)
        tag += std::string(" xmlns=\"") + kGpx11Namespace + "\"";
    if (!hasCreator)
        tag += " creator=\"Corvana\"";
    s.gpxTag = tag + ">";
}

// The head of a 1.0 file as 1.1: what came before the gpx start tag, the new tag, and the
// gpx-level fields in metadata in the order 1.1 gives them.
bool GpxFileReader::ConvertHead()
{
    SplitState& s = *split_;
    SplitState::Head& h = s.headFields;
    const int64_t size = static_cast<int64_t>(s.head.size());
    if (s.gpxStart < 0 || s.gpxStart > size)
        return false;
    std::vector<uint8_t> out(s.head.begin(), s.head.begin() + s.gpxStart);
    const auto put = [&](const std::string& ascii) {
        const std::string bytes = Encoded(ascii, utf16_);
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    const auto raw = [&](const ByteRange& r) {
        if (r.from >= 0 && r.from <= r.to && r.to <= size)
            out.insert(out.end(), s.head.begin() + r.from, s.head.begin() + r.to);
    };
    const auto field = [&](const char* tag, const ByteRange& r) {
        if (!r.Set())
            return;
        put(std::string("<") + tag + ">");
        raw(r);
        put(std::string("</") + tag + ">");
    };
    put(s.gpxTag);
    const bool any = h.name.Set() || h.desc.Set() || h.author.Set() || h.hasEmail || h.hasUrl || h.hasUrlName ||
                     h.time.Set() || h.keywords.Set() || h.bounds.Set() || !h.foreign.empty();
    if (any) {
        put("<metadata>");
        field("name", h.name);
        field("desc", h.desc);
        if (h.author.Set() || h.hasEmail) {
            put("<author>");
            field("name", h.author);
            if (h.hasEmail) {
                const size_t at = h.email.rfind(u'@');
                const std::u16string_view email(h.email);
                put("<email id=\"" + Escaped(email.substr(0, at)) + "\" domain=\"" +
                    Escaped(at == std::u16string::npos ? u"" : email.substr(at + 1)) + "\"/>");
            }
            put("</author>");
        }
        if (h.hasUrl || h.hasUrlName)
            put(LinkElement(h.url, h.urlName, h.hasUrlName));
        field("time", h.time);
        field("keywords", h.keywords);
        raw(h.bounds);
        if (!h.foreign.empty()) {
            put("<extensions>");
            for (const ByteRange& r : h.foreign)
                raw(r);
            put("</extensions>");
        }
        put("</metadata>");
    }
    put("\r\n");
    s.head = std::move(out);
    return true;
}

void GpxFileReader::FinishLink()
{
    SplitState& s = *split_;
    SplitState::Link& k = s.link;
    if (k.depth < 0)
        return;
    if (k.edit < s.edits.size())
        s.edits[k.edit].text = Encoded(LinkElement(k.url, k.text, k.hasText), utf16_);
    k = SplitState::Link{};
}

// A started element of a 1.0 file (already on the stack): its role, and the extensions
// element opened before the first foreign child of a level or closed before the next other one.
void GpxFileReader::ConvertStart(const char16_t* name, int64_t at)
{
    SplitState& s = *split_;
    const int depth = stack_.Depth();
    if (depth <= 0 || depth >= XmlElementStack::kCapacity)
        return;
    s.role[depth] = kKeep;
    s.startAt[depth] = at;
    s.tagEnd[depth] = at + XML_GetCurrentByteCount(parser_);
    if (s.foreignDepth != 0)
        return;
    const std::u16string_view n(name);
    const int parent = stack_.At(depth - 1);
    const bool foreign = IsForeignName(n);
    if (parent == kGpx && !s.inObject) {
        if (!s.headRead) {
            static constexpr struct {
                std::u16string_view name;
                uint8_t role;
            } kHead[] = {{u"name", kHeadName},   {u"desc", kHeadDesc},        {u"author", kHeadAuthor},
                         {u"email", kHeadEmail}, {u"url", kHeadUrl},          {u"urlname", kHeadUrlName},
                         {u"time", kHeadTime},   {u"keywords", kHeadKeywords}, {u"bounds", kHeadBounds}};
            for (const auto& row : kHead)
                if (row.name == n)
                    s.role[depth] = row.role;
            if (foreign)
                s.role[depth] = kHeadForeign;
            s.convertText.clear();
        } else {
            // After an object: the tail, whose foreign elements go into the gpx extensions.
            bool& open = s.extensionsOpen[depth - 1];
            if (foreign && !open)
                s.tailEdits.push_back({at, at, Encoded("<extensions>", utf16_)});
            else if (!foreign && open)
                s.tailEdits.push_back({at, at, Encoded("</extensions>", utf16_)});
            open = foreign;
        }
        if (foreign)
            s.foreignDepth = depth;
        return;
    }
    if (!s.inObject || !IsConvertedParent(parent))
        return;
    bool& open = s.extensionsOpen[depth - 1];
    if (foreign) {
        if (!open)
            s.edits.push_back({at, at, Encoded("<extensions>", utf16_)});
        open = true;
        s.role[depth] = kForeign;
        s.foreignDepth = depth;
        return;
    }
    if (open)
        s.edits.push_back({at, at, Encoded("</extensions>", utf16_)});
    open = false;
    if (IsPointCode(parent) && (n == u"course" || n == u"speed"))
        s.role[depth] = kDrop;
    else if (n == u"url")
        s.role[depth] = kLinkUrl;
    else if (n == u"urlname")
        s.role[depth] = kLinkText;
    if (s.role[depth] == kLinkUrl || s.role[depth] == kLinkText)
        s.convertText.clear();
    else if (s.link.depth == depth)
        FinishLink();
}

// ConvertEnd before the element leaves the stack; `at` is its end tag's first byte.
void GpxFileReader::ConvertEnd(int code, int64_t at)
{
    SplitState& s = *split_;
    const int depth = stack_.Depth();
    if (depth <= 0 || depth >= XmlElementStack::kCapacity)
        return;
    if (s.foreignDepth != 0 && depth > s.foreignDepth)
        return;
    if (s.foreignDepth == depth)
        s.foreignDepth = 0;
    const int64_t start = s.startAt[depth];
    const int64_t content = s.tagEnd[depth];
    const int64_t contentEnd = XML_GetCurrentByteCount(parser_) > 0 ? at : content;
    const int64_t end = EventEnd(content);
    SplitState::Head& h = s.headFields;
    switch (s.role[depth]) {
    case kDrop: s.edits.push_back({start, end, std::string()}); break;
    case kLinkUrl:
    case kLinkText: {
        const bool url = s.role[depth] == kLinkUrl;
        SplitState::Link& k = s.link;
        if (k.depth != depth || (url ? k.hasUrl : k.hasText)) {
            FinishLink();
            k.depth = depth;
            k.edit = s.edits.size();
        }
        s.edits.push_back({start, end, std::string()});
        (url ? k.url : k.text) = s.convertText;
        (url ? k.hasUrl : k.hasText) = true;
        break;
    }
    case kHeadName: if (!h.name.Set()) h.name = {content, contentEnd}; break;
    case kHeadDesc: if (!h.desc.Set()) h.desc = {content, contentEnd}; break;
    case kHeadAuthor: if (!h.author.Set()) h.author = {content, contentEnd}; break;
    case kHeadTime: if (!h.time.Set()) h.time = {content, contentEnd}; break;
    case kHeadKeywords: if (!h.keywords.Set()) h.keywords = {content, contentEnd}; break;
    case kHeadBounds: if (!h.bounds.Set()) h.bounds = {start, end}; break;
    case kHeadForeign: h.foreign.push_back({start, end}); break;
    case kHeadEmail: if (!h.hasEmail) h.email = s.convertText, h.hasEmail = true; break;
    case kHeadUrl: if (!h.hasUrl) h.url = s.convertText, h.hasUrl = true; break;
    case kHeadUrlName: if (!h.hasUrlName) h.urlName = s.convertText, h.hasUrlName = true; break;
    default: break;
    }
    s.role[depth] = kKeep;
    if (IsConvertedParent(code) || code == kGpx) {
        if (s.link.depth == depth + 1)
            FinishLink();
        bool& open = s.extensionsOpen[depth];
        if (open)
            (code == kGpx ? s.tailEdits : s.edits).push_back({at, at, Encoded("</extensions>", utf16_)});
        open = false;
    }
}

// Gives an event to a collector as its file's parse would: at byte `at` of that file.
void GpxFileReader::Collect(GpxFileReader& reader, SplitEventKind kind, int64_t at, const char16_t* name,
                            const char16_t** attributes, int length, int code, int parent)
{
    reader.collectIndex_ = at;
    switch (kind) {
    case SplitEvent::kStart:
        // The lookup depends on the name and the open element only.
        if (code >= 0 && reader.stack_.Top() == parent)
            reader.StartElement(code, name, attributes);
        else
            reader.OnStartElement(name, attributes);
        break;
    // A collector reads a track file (mode 1): its handlers of that mode without the dispatch.
    case SplitEvent::kEnd:
        reader.TrackEndElement(reader.stack_.Top());
        if (!reader.stack_.Pop())
            reader.StopParse();
        break;
    default: reader.TrackCharacterData(reader.stack_.Top(), name, length); break;
    }
}

void GpxFileReader::CollectKept(GpxFileReader& reader, const void* event, int64_t shift)
{
    const SplitEvent& e = *static_cast<const SplitEvent*>(event);
    std::vector<const char16_t*> attributes;
    for (const std::u16string& a : e.attributes)
        attributes.push_back(a.c_str());
    attributes.push_back(nullptr);
    Collect(reader, e.kind, e.at + shift, e.name.c_str(), attributes.data(), static_cast<int>(e.name.size()));
}

// Every event of the split: kept for the head or the tail, or given to the track's collector.
void GpxFileReader::SplitEventSeen(SplitEventKind kind, const char16_t* name, const char16_t** attributes, int length,
                                   int code)
{
    SplitState& s = *split_;
    if (!s.collect)
        return;
    if (s.inTrack) {
        if (s.reading && s.reading->reader)
            Collect(*s.reading->reader, kind, ByteIndex() - s.copyStart + static_cast<int64_t>(s.head.size()), name,
                    attributes, length, code, stack_.At(stack_.Depth() - 1));
        return;
    }
    KeepEvent(kind, name, attributes, length);
}

[[gnu::always_inline]] inline GpxFileReader* GpxFileReader::Collecting() const
{
    if (mode_ != XmlMode::kSplit || !split_)
        return nullptr;
    const SplitState& s = *split_;
    assert(s.collecting == (s.collect && s.inTrack && !s.convert && s.reading && s.reading->reader
                                ? s.reading->reader.get()
                                : nullptr));
    return s.collecting;
}

[[gnu::always_inline]] inline GpxFileReader* GpxFileReader::CollectorAt(int code) const
{
    GpxFileReader* collector = Collecting();
    return collector && stack_.Top() == code && collector->stack_.Top() == code ? collector : nullptr;
}

[[gnu::always_inline]] inline int64_t GpxFileReader::CollectedIndex() const
{
    assert(ByteIndex() == XmlRunEvents::TouchedIndex());
    return XmlRunEvents::TouchedIndex() - split_->copyStart + static_cast<int64_t>(split_->head.size());
}

// A track point's start, and its elevation's or time's, as StartElement, SplitStart and Collect
// would take it (they push its code on both stacks and give its attributes to the collector),
// the point's position read from the input's bytes.
[[gnu::always_inline]] inline bool GpxFileReader::StartUtf8(const char* name, const char** attributes)
{
    const int parent = stack_.Top();
    int code = 0;
    if (parent == kTrkSeg && NameIs(name, "trkpt"))
        code = kTrkPt;
    else if (parent == kTrkPt && NameIs(name, "ele"))
        code = kEle;
    else if (parent == kTrkPt && NameIs(name, "time"))
        code = kTime;
    else
        return false;
    GpxFileReader* collector = CollectorAt(parent);
    if (!collector)
        return false;
    if (!stack_.Push(code)) {
        StopParse();
        return true;
    }
    collector->collectIndex_ = CollectedIndex();
    if (!collector->stack_.Push(code)) {
        collector->StopParse();
        return true;
    }
    if (code == kTrkPt)
        collector->TrackPointStartBytes(attributes);
    return true;
}

// A point's elevation or time text, and a text inside a collected track that neither the split
// nor the collector keeps (the blanks between elements).
[[gnu::always_inline]] inline bool GpxFileReader::TextUtf8(const char* text, size_t length)
{
    const int code = stack_.Top();
    if (code == kEle || code == kTime) {
        GpxFileReader* collector = CollectorAt(code);
        if (collector && stack_.At(stack_.Depth() - 1) == kTrkPt) {
            collector->collectIndex_ = CollectedIndex();
            // Read whole, a text lying in the input stays there until the run ends.
            const auto at = reinterpret_cast<uintptr_t>(text) - reinterpret_cast<uintptr_t>(wholeInput_);
            const bool lasting = wholeInput_ && at < wholeLength_ && length <= wholeLength_ - at;
            collector->TrackCharacterBytes(code, text, length, lasting);
            return true;
        }
    }
    GpxFileReader* collector = Collecting();
    if (!collector)
        return TextUnused(code);
    if (code == kType || code == kUrl || collector->TrackTextKept(collector->stack_.Top()))
        return false;
    collector->collectIndex_ = CollectedIndex();
    return true;
}

// A text outside a collected track that nothing keeps (a log's text, a description, the blanks
// between elements): SplitText would do nothing with it, so it is not converted.
[[gnu::always_inline]] inline bool GpxFileReader::TextUnused(int code) const
{
    if (!IsSplitMode(mode_) || !split_)
        return false;
    const SplitState& s = *split_;
    if (s.convert || code == kType || code == kUrl)
        return false;
    // The head's and the tail's events are kept for the track collectors.
    if (s.collect && (s.inTrack || !s.headRead || s.keepTail))
        return false;
    if (s.inWaypoint) {
        const GpxFileReader& r = *s.pointReader;
        if (r.SlotUsed(r.stack_.Top()))
            return false;
    }
    return true;
}

// The end of an element inside a collected track, as OnEndElement, SplitEnd and Collect would
// take it: the split's stack says which element ends, so its name is not looked at. The ends
// SplitEnd does more for (objects, texts it keeps, the document) and converted files go that way.
[[gnu::always_inline]] inline bool GpxFileReader::EndUtf8()
{
    GpxFileReader* const reader = Collecting();
    const int code = stack_.Top();
    if (!reader || code == kTrk || code == kType || code == kUrl || code == kWpt || code == kRte || code == kGpx)
        return false;
    GpxFileReader& collector = *reader;
    collector.collectIndex_ = CollectedIndex();
    collector.TrackEndElement(collector.stack_.Top());
    if (!collector.stack_.Pop())
        collector.StopParse();
    if (!stack_.Pop())
        StopParse();
    return true;
}

bool GpxFileReader::OnStartElementUtf8(const char* name, const char** attributes)
{
    return StartUtf8(name, attributes);
}

bool GpxFileReader::OnCharacterDataUtf8(const char* text, size_t length)
{
    return TextUtf8(text, length);
}

bool GpxFileReader::OnEndElementUtf8(const char*)
{
    return EndUtf8();
}

void CollectedTrackEvents::Switch(GpxFileReader& reader, bool on)
{
    if (!reader.parser_)
        return;
    if (!on) {
        XmlRunEvents::GiveBack(reader.parser_);
        return;
    }
    XML_SetUserData(reader.parser_, &reader);
    XML_SetElementHandler(reader.parser_, Start, End);
    XML_SetCharacterDataHandler(reader.parser_, Text);
}

// The driver's handlers for a reader taking UTF-8 events, which the split reader is while set.
void XMLCALL CollectedTrackEvents::Start(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto* reader = static_cast<GpxFileReader*>(data);
    assert(reader == XmlFileReader::Current() && reader->utf8Events_);
    if (!XmlRunEvents::Touch(reader))
        return;
    if (reader->StartUtf8(name, attributes)) {
        XmlRunEvents::Untouch();
        return;
    }
    XmlRunEvents::StartConverted(reader, name, attributes);
}

void XMLCALL CollectedTrackEvents::End(void* data, const XML_Char* name)
{
    auto* reader = static_cast<GpxFileReader*>(data);
    assert(reader == XmlFileReader::Current() && reader->utf8Events_);
    if (!XmlRunEvents::Touch(reader))
        return;
    if (reader->EndUtf8()) {
        XmlRunEvents::Untouch();
        return;
    }
    XmlRunEvents::EndConverted(reader, name);
}

// The parser is asked whether it was stopped only after a stop of this run (StopParse is the
// only way one happens).
void XMLCALL CollectedTrackEvents::Text(void* data, const XML_Char* text, int length)
{
    auto* reader = static_cast<GpxFileReader*>(data);
    assert(reader == XmlFileReader::Current() && reader->utf8Events_);
    const size_t total = static_cast<size_t>(length);
    if (!XmlRunEvents::TouchText(reader, text, total))
        return;
    bool finished = false;
    if (reader->parseStopped_) {
        XML_ParsingStatus status{};
        XML_GetParsingStatus(reader->parser_, &status);
        finished = status.parsing == XML_FINISHED;
    }
    if (!finished && reader->TextUtf8(text, total)) {
        XmlRunEvents::Untouch();
        return;
    }
    XmlRunEvents::TextConverted(reader, text, total, finished);
}

// Kept apart from the track's events, which are many and need none of this.
[[gnu::noinline]] void GpxFileReader::KeepEvent(SplitEventKind kind, const char16_t* name, const char16_t** attributes,
                                                int length)
{
    SplitState& s = *split_;
    const int64_t at = ByteIndex();
    const bool head = !s.headRead;
    if (!head && !s.keepTail)
        return;
    SplitEvent e = MakeEvent(static_cast<SplitEvent::Kind>(kind), at, name, attributes, length);
    size_t& units = head ? s.headUnits : s.tailUnits;
    units += Units(e);
    if (units > kMaxKeptEventUnits) {
        // Too much to keep: every track is read again from its file.
        s.collect = false;
        s.headEvents.clear();
        s.tailEvents.clear();
        s.reading.reset();
        for (const std::unique_ptr<SplitState::Collector>& c : s.collectors)
            c->reader.reset();
        s.SetCollecting();
        return;
    }
    (head ? s.headEvents : s.tailEvents).push_back(std::move(e));
}

bool XML_InGeocacheFolder(UGDS& engine, const std::u16string& path)
{
    CPTHI_MutablePath& gc = engine.PathState().Set(UgdsPathKey::GcFolder);
    for (uint32_t i = 0; i < CPTHI_MutablePath::kEntries; ++i) {
        const char16_t* folder = gc.At(i).path;
        if (*folder != 0 && LanguageSortTable::CompareText(LanguageSortTable::Default(), path.c_str(), folder) == 0)
            return true;
    }
    return false;
}

void GpxFileReader::BeginPointCollection()
{
    SplitState& s = *split_;
    s.pointReader.reset(new (std::nothrow) GpxFileReader(engine_));
    MakeCurrent();
    if (!s.pointReader)
        return;
    GpxFileReader& r = *s.pointReader;
    r.utf16_ = utf16_;
    r.fileTime_ = fileTime_;
    // Read as in the geocache file; a point that would read otherwise in its file (a geocache
    // waypoint's link in the other kind of folder) leaves that file to be read again.
    // The classification has no folders: its file is read as in the geocache folder, and the
    // import looks at where the copy lands.
    const bool classify = mode_ == XmlMode::kClassify;
    r.BeginCollectedPoints(classify || XML_InGeocacheFolder(*engine_, folders_[1] + u"\\"), extensions_,
                           &s.pointKind);
    s.pointsKept[0] = s.pointsKept[1] = true;
}

void GpxFileReader::DropPointCollection(int kind)
{
    SplitState& s = *split_;
    if (!s.pointReader)
        return;
    for (int i = 0; i < 2; ++i) {
        if (kind >= 0 && kind != i)
            continue;
        s.pointsKept[i] = false;
        s.points[i].records = {};
    }
    if (!s.pointsKept[0] && !s.pointsKept[1]) {
        s.pointReader.reset();
        s.inWaypoint = false;
    }
}

void GpxFileReader::CollectPointStart(int code, const char16_t* name, const char16_t** attributes)
{
    SplitState& s = *split_;
    GpxFileReader& r = *s.pointReader;
    if (code == kWpt) {
        // The record of a waypoint that was not copied (its kind not asked for) goes.
        bool dependent = false;
        r.TakeCollectedPoint(dependent);
        s.inWaypoint = true;
        s.pointKind = 0;
    }
    r.collectIndex_ = ByteIndex() - s.copyStart;
    // Both stacks hold the same elements below the gpx level: the split's code is the reader's.
    r.StartElement(code, name, attributes);
    if (r.parseStopped_)
        DropPointCollection(-1);
}

void GpxFileReader::CollectPointText(const char16_t* text, int length)
{
    SplitState& s = *split_;
    GpxFileReader& r = *s.pointReader;
    r.collectIndex_ = ByteIndex() - s.copyStart;
    r.OnCharacterData(text, length);
    if (r.parseStopped_)
        DropPointCollection(-1);
}

void GpxFileReader::CollectPointEnd()
{
    SplitState& s = *split_;
    GpxFileReader& r = *s.pointReader;
    r.collectIndex_ = ByteIndex() - s.copyStart;
    const bool point = r.stack_.Top() == kWpt;
    r.OnEndElement(u"");
    if (r.parseStopped_)
        DropPointCollection(-1);
    else if (point)
        s.inWaypoint = false;
}

// The waypoint just read goes to file `kind` at `base`.
void GpxFileReader::TakePoint(int kind, int64_t base)
{
    SplitState& s = *split_;
    if (!s.pointReader || !s.pointsKept[kind])
        return;
    GpxFileReader& r = *s.pointReader;
    XmlParsedPoints& points = s.points[kind];
    bool folderDependent = false;
    const PointRecord* record = r.TakeCollectedPoint(folderDependent);
    if (s.pointKind == 2)
        points.kind = 2;
    if (mode_ == XmlMode::kClassify) {
        // The copy holds the file as it is: positions stay; where it lands is the import's.
        if (points.headLength == 0)
            points.headLength = static_cast<uint32_t>(base);
        points.folderDependent = points.folderDependent || folderDependent;
        points.inGcFolder = r.CollectedInGcFolder();
    } else {
        if (s.inGcFolder[kind] < 0)
            s.inGcFolder[kind] = XML_InGeocacheFolder(*engine_, s.files[kind].Path()) ? 1 : 0;
        if (folderDependent && (s.inGcFolder[kind] != 0) != r.CollectedInGcFolder()) {
            DropPointCollection(kind);
            return;
        }
    }
    if (!record)
        return;
    if (++s.pointRecords > kMaxCollectedPointRecords || base < 0 || base + record->textOffset > 0xFFFFFFFFll) {
        DropPointCollection(kind);
        return;
    }
    s.points[kind].records.push_back(*record);
    s.points[kind].records.back().textOffset += static_cast<uint32_t>(base);
}

// A track starts: its collector is given the head's events.
void GpxFileReader::CollectTrackStart()
{
    SplitState& s = *split_;
    s.reading.reset();
    s.SetCollecting();
    if (!s.collect || s.collectedPoints >= kMaxCollectedPoints)
        return;
    auto c = std::make_unique<SplitState::Collector>();
    c->reader.reset(new (std::nothrow) GpxFileReader(engine_));
    MakeCurrent();
    if (!c->reader)
        return;
    GpxFileReader& r = *c->reader;
    r.collecting_ = true;
    r.path_ = path_;
    r.fileTime_ = fileTime_;
    r.utf16_ = utf16_;
    r.mode_ = XmlMode::kTrackFile;
    r.trackPoints_ = &c->track.points;
    r.trackHeader_ = &c->track.header;
    r.appendPosition_ = &c->append;
    r.headLength_ = &c->track.firstSegment;
    c->track.header.flags = TrackHeaderFlags::kShown;  // as the indexing starts a header
    if (!r.OnBegin())
        return;
    for (const SplitEvent& e : s.headEvents)
        CollectKept(r, &e, 0);
    s.reading = std::move(c);
    s.SetCollecting();
}

// The track ends: its collector waits for the tail with the track's file. None is kept for a
// track without a name (its file gets one the events do not hold) or one its reader refused.
void GpxFileReader::CollectTrackEnd(bool written, int64_t end)
{
    SplitState& s = *split_;
    s.inTrack = false;
    s.SetCollecting();
    if (!written)
        return;
    std::unique_ptr<SplitState::Collector> c = std::move(s.reading);
    if (!c || !c->reader || !s.hasName || c->reader->parseStopped_) {
        c = std::make_unique<SplitState::Collector>();
    } else {
        c->tailOut = static_cast<int64_t>(s.head.size()) + end - s.copyStart;
        s.collectedPoints += c->track.points.size();
    }
    s.collectors.push_back(std::move(c));
}

// The end of the document: every waiting collector is given the tail and the gpx end.
void GpxFileReader::CollectTail()
{
    SplitState& s = *split_;
    const int64_t at = ByteIndex();
    for (const std::unique_ptr<SplitState::Collector>& c : s.collectors) {
        if (!c->reader)
            continue;
        const int64_t shift = c->tailOut - s.tailStart;
        for (const SplitEvent& e : s.tailEvents)
            CollectKept(*c->reader, &e, shift);
        Collect(*c->reader, SplitEvent::kEnd, at + shift, u"gpx", nullptr, 0);
        if (c->reader->parseStopped_)
            c->reader.reset();
    }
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
    bool writeFailed = s.files[0].Failed() || s.files[1].Failed() || s.routeWriteFailed;
    for (const UgdsProducedFile& t : s.tracks)
        writeFailed = writeFailed || t.Failed();
    const UgdsInitParams_t& params = engine_->Params();
    if (writeFailed && params.storageFull)
        params.storageFull(params.user);
    StopParse();
}

void GpxFileReader::SplitStart(int code, const char16_t* name, const char16_t** attributes)
{
    SplitState& s = *split_;
    const int64_t at = ByteIndex();
    const bool convert = s.convert && mode_ == XmlMode::kSplit;
    if (code == kWpt || code == kTrk || code == kRte) {
        if (mode_ == XmlMode::kClassify && code != kWpt) {
            result_ = 0;
            Finish();
            return;
        }
        s.keepTail = false;  // what follows an object is the tail only after the last one
        s.tailEvents.clear();
        s.tailUnits = 0;
        s.entryKind = kEntryWaypoint;
        s.text.clear();
        s.copyStart = at;
        s.startTagEnd = at + XML_GetCurrentByteCount(parser_);
        s.hasName = false;
        if (mode_ == XmlMode::kSplit && !s.headRead) {
            // The head: everything before the first object, held in memory (bounded).
            s.headRead = true;
            if (at > static_cast<int64_t>(kXmlMaxTextBytes) ||
                (wholeInput_ ? static_cast<uint64_t>(at) > wholeLength_ : std::fseek(s.source, 0, SEEK_SET) != 0)) {
                SplitFailed();
                return;
            }
            s.head.resize(static_cast<size_t>(at));
            if (wholeInput_)
                std::copy(wholeInput_, wholeInput_ + at, s.head.begin());
            if ((!wholeInput_ && std::fread(s.head.data(), 1, s.head.size(), s.source) != s.head.size()) ||
                (convert && !ConvertHead())) {
                SplitFailed();
                return;
            }
        }
        if (convert) {
            s.inObject = true;
            s.edits.clear();
            s.tailEdits.clear();
            s.link = SplitState::Link{};
            s.foreignDepth = 0;
            std::fill(std::begin(s.extensionsOpen), std::end(s.extensionsOpen), false);
            ConvertStart(name, at);
        }
        if (code == kWpt && s.pointReader)
            CollectPointStart(code, name, attributes);
        if (code == kTrk && s.collect) {
            CollectTrackStart();
            s.inTrack = true;
            s.SetCollecting();
            SplitEventSeen(SplitEvent::kStart, name, attributes, 0, code);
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
    if (convert)
        ConvertStart(name, at);
    if (s.inWaypoint)
        CollectPointStart(code, name, attributes);
    SplitEventSeen(SplitEvent::kStart, name, attributes, 0, code);
}

void GpxFileReader::SplitText(int code, const char16_t* text, int length)
{
    SplitState& s = *split_;
    SplitEventSeen(SplitEvent::kText, text, nullptr, length);
    if (s.inWaypoint)
        CollectPointText(text, length);
    if ((code == kType || code == kUrl) && stack_.At(stack_.Depth() - 1) == kWpt)
        AppendText(s.text, text, length);
    const int depth = stack_.Depth();
    if (s.convert && s.foreignDepth == 0 && depth > 0 && depth < XmlElementStack::kCapacity) {
        const uint8_t role = s.role[depth];
        if (role == kLinkUrl || role == kLinkText || role == kHeadEmail || role == kHeadUrl || role == kHeadUrlName)
            AppendText(s.convertText, text, length);
    }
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
            s.written[kind] = static_cast<int64_t>(s.head.size());
            s.points[kind].headLength = static_cast<uint32_t>(s.head.size());
        }
        TakePoint(kind, s.written[kind]);
        s.written[kind] += end - s.copyStart;
        return CopyEdited(s.copyStart, end, s.files[kind], false);
    }
    const bool track = code == kTrk;
    if ((importFlags_ & (track ? kAskTracks : kAskRoutes)) == 0 || folders_[track ? 2 : 3].empty())
        return true;
    UgdsProducedFile routeFile;
    struct RouteFailure {
        const UgdsProducedFile& file;
        bool& failed;
        ~RouteFailure() { failed = failed || file.Failed(); }
    } routeFailure{routeFile, s.routeWriteFailed};
    UgdsProducedFile& file = track ? s.tracks.emplace_back() : routeFile;
    if (track)
        CollectTrackEnd(true, end);
    if (!OpenOutput(file, folders_[track ? 2 : 3]))
        return false;
    const int made = track ? ++s.tracksMade : ++s.routesMade;
    if (s.hasName) {
        if (!CopyEdited(s.copyStart, end, file, false))
            return false;
    } else {
        // The start tag as it is (attributes and all), then a name of the file's title and
        // number, then the rest of the object.
        std::u16string title = path_.substr(path_.find_last_of(u"/\\") == std::u16string::npos
                                                ? 0
                                                : path_.find_last_of(u"/\\") + 1);
        title = title.substr(0, title.rfind(u'.'));
        char number[16];
        std::snprintf(number, sizeof number, " %02i", made);
        std::string name = "<name>" + UgdsImportText::Content(engine_, title) + number + "</name>";
        const bool empty = s.startTagEnd >= end;  // <trk/>
        if (empty) {
            name = std::string(track ? "<trk>" : "<rte>") + name + (track ? "</trk>" : "</rte>");
            if (!file.Write(Encoded(name, utf16_)))
                return false;
        } else if (!CopyEdited(s.copyStart, s.startTagEnd, file, false) || !file.Write(Encoded(name, utf16_)) ||
                   !CopyEdited(s.startTagEnd, end, file, false)) {
            return false;
        }
    }
    if (track) {
        // Only the tail follows, at the end of the document: the track's bytes are made
        // durable while the rest is read (the commit waits for that, then syncs the tail).
        s.sync.Sync(file);
        return true;
    }
    if (!file.Write(Encoded(kClosingTag, utf16_)) || !file.Commit(fileTime_))
        return false;
    if (outputs_[3])
        outputs_[3]->push_back(file.Path());
    return true;
}

void GpxFileReader::SplitEnd(int code)
{
    SplitState& s = *split_;
    if (s.inWaypoint)
        CollectPointEnd();
    if (s.convert && mode_ == XmlMode::kSplit)
        ConvertEnd(code, ByteIndex());
    if (code != kGpx)
        SplitEventSeen(SplitEvent::kEnd, u"", nullptr, 0);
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
        if (code == kGpx) {
            s.gpxEnded = true;
            s.points[0].append = s.points[1].append = static_cast<uint32_t>(ByteIndex());
        }
        if (code != kWpt)
            return;
        if ((result_ == 2 && s.entryKind != kEntryGeocache) || (result_ == 1 && s.entryKind != kEntryWaypoint)) {
            result_ = 0;
            Finish();
            return;
        }
        engine_->Progress().Step(static_cast<double>(ByteIndex()));
        result_ = s.entryKind == kEntryWaypoint ? 1 : 2;
        TakePoint(static_cast<int>(result_) - 1, s.copyStart);
        return;
    }
    if (code == kWpt || code == kTrk || code == kRte) {
        if (!WriteObject(code)) {
            SplitFailed();
            return;
        }
        s.inObject = false;
        s.inTrack = false;
        s.reading.reset();
        s.SetCollecting();
        s.keepTail = true;
        s.tailStart = EventEnd(s.startTagEnd);
        return;
    }
    if (code != kGpx)
        return;
    s.gpxEnded = true;
    const std::string closing = Encoded(kClosingTag, utf16_);
    for (int i = 0; i < 2; ++i) {
        s.points[i].append = static_cast<uint32_t>(s.written[i]);
        if (s.open[i] && !s.files[i].Write(closing)) {
            SplitFailed();
            return;
        }
    }
    if (s.collect)
        CollectTail();
    // Every track file ends with what followed the last object, through "</gpx>".
    const int64_t end = ByteIndex() + XML_GetCurrentByteCount(parser_);
    for (UgdsProducedFile& track : s.tracks)
        if (!CopyEdited(s.tailStart, end, track, true)) {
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
        const int kind = static_cast<int>(result_) - 1;
        if (parsedPoints_ && s.gpxEnded && (kind == 0 || kind == 1) && s.pointsKept[kind]) {
            s.points[kind].sourceBytes = fileSize_;
            s.points[kind].sourceTime = fileTime_;
            parsedPoints_->push_back(std::move(s.points[kind]));
        }
    } else {
        // Only a document read to its end gives its files; a failed run leaves none behind.
        std::vector<UgdsSplitOutput> files;
        for (int i = 0; i < 2; ++i)
            if (s.open[i])
                files.emplace_back(&s.files[i], outputs_[i]);
        for (UgdsProducedFile& track : s.tracks)
            files.emplace_back(&track, outputs_[2]);
        const bool ok = s.gpxEnded && !s.failed;
        if (!UgdsFinishSplit(engine_, ok, files, outputs_, fileTime_)) {
            result_ = -1;
        } else if (ok && parsedPoints_) {
            for (int i = 0; i < 2; ++i) {
                if (!s.open[i] || !s.pointsKept[i])
                    continue;
                s.points[i].path = s.files[i].Path();
                parsedPoints_->push_back(std::move(s.points[i]));
            }
        }
        if (ok && parsedTracks_ && result_ >= 0) {
            auto c = s.collectors.begin();
            for (UgdsProducedFile& track : s.tracks) {
                if (c == s.collectors.end())
                    break;
                SplitState::Collector& collector = **c;
                if (collector.reader) {
                    collector.reader->OnEnd();
                    if (!collector.reader->parseStopped_) {
                        collector.track.path = track.Path();
                        collector.track.read = static_cast<int>(collector.reader->result_);
                        parsedTracks_->push_back(std::move(collector.track));
                    }
                }
                ++c;
            }
        }
    }
    engine_->Progress().End();
    split_.reset();
}
