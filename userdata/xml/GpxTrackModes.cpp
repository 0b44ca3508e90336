// The GPX reader's handlers for tracks: a saved track's file into its point list and header
// (mode 1), a track's info text into a header (mode 7), and a track's media list into the
// indexes of the points its media belong to (mode 12).
#include "GpxDialect.h"
#include "GpxPointTime.h"
#include "UGDS.h"
#include "UgdsMediaPoints.h"
#include "UgdsNumber.h"
#include "UgdsTrackStore.h"
#include "XmlFileReader.h"
#include "cvnGpsTime.h"
#include "cvnXmlString.h"

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>
#include <string_view>

namespace {

using namespace GpxDialect;

// Compared unit by unit, so that no attribute name is measured first: the terminator of a
// shorter one differs from the name's unit there. UTF-16 units or the input's UTF-8 bytes.
template <class Char>
[[gnu::always_inline]] inline bool IsAttributeName(const Char* text, std::string_view name)
{
    // Unrolled into a chain of tests of constant units.
#pragma GCC unroll 8
    for (const char unit : name)
        if (*text++ != static_cast<Char>(unit))
            return false;
    return *text == Char{};
}

// Inlined, so that each name is compared as a constant.
template <class Char>
[[gnu::always_inline]] inline const Char* AttributeOf(const Char** attributes, std::string_view name)
{
    for (int i = 0; attributes && attributes[i]; i += 2)
        if (IsAttributeName(attributes[i], name))
            return attributes[i + 1];
    return nullptr;
}

// Latitude and longitude of a point element; false when either is missing or unreadable.
template <class Char>
bool Position(const Char** attributes, double& lat, double& lon)
{
    static constexpr Char kNone[1] = {};
    const Char* latText = AttributeOf(attributes, "lat");
    const Char* lonText = AttributeOf(attributes, "lon");
    return UgdsNumber::ReadDecimalExactTo(std::basic_string_view<Char>(latText ? latText : kNone), lat) &&
           UgdsNumber::ReadDecimalExactTo(std::basic_string_view<Char>(lonText ? lonText : kNone), lon);
}

bool TrackSlot(int mode, int code)
{
    if (mode == XmlMode::kMediaList)
        return code == kCvnMedia;
    switch (code) {
    case kFileTime: case kCvnTime: case kCvnFavorite: case kEle: case kTime: case kTrkName: case kTrkColor:
    case kCvnColor: case kCvnSym1: case kCvnSym2: case kCvnSym3: case kCvnSym4: case kCvnVisibility:
    case kCvnReverse: case kCvnOnRoute:
        return true;
    default:
        return false;
    }
}

// Elevation in 1/256 m in the upper 24 bits of a point's flag word. Values outside the 24 bits
// are held at their ends rather than wrapping into the flag byte.
template <class Char>
int32_t ElevationWord(int32_t flags, std::basic_string_view<Char> text)
{
    double metres = 0.0;
    UgdsNumber::ReadDecimalTo(text, metres);
    const float scaled = static_cast<float>(metres) * 256.0f;
    const float bounded = std::clamp(scaled, -8388608.0f, 8388607.0f);
    const int32_t value = static_cast<int32_t>(bounded);
    return static_cast<int32_t>((static_cast<uint32_t>(value) << 8) | (static_cast<uint32_t>(flags) & 0xFF));
}

// The general time reader of a text in the input's UTF-8 bytes.
std::u16string Widened(std::string_view utf8);
[[gnu::noinline]] uint32_t GeneralTime(std::string_view utf8)
{
    return cvnParseTimeToGpsSeconds(Widened(utf8).c_str(), false);
}
// A slot's whole text: its view ends at the string's terminator.
uint32_t GeneralTime(std::u16string_view slot)
{
    return cvnParseTimeToGpsSeconds(slot.data(), false);
}

// A point's time: the common "YYYY-MM-DDThh:mm:ssZ" read at once, any other form by the
// general reader (which gives the same for this one). In UTF-8 a byte of a non-ASCII character
// matches no character of the form, so both forms of a text go the same way.
template <class Char>
uint32_t PointTime(std::basic_string_view<Char> text)
{
    const Char* t = text.data();
    if (text.size() < 20)
        return GeneralTime(text);
    const auto two = [t](int at) __attribute__((always_inline)) {
        const unsigned high = static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(t[at])) - u'0';
        const unsigned low = static_cast<unsigned>(static_cast<std::make_unsigned_t<Char>>(t[at + 1])) - u'0';
        return high <= 9 && low <= 9 ? static_cast<int>(high * 10 + low) : -1;
    };
    const int century = two(0), year = two(2);
    if (century < 0 || year < 0 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' ||
        t[19] != 'Z')
        return GeneralTime(text);
    const int month = two(5), day = two(8), hour = two(11), minute = two(14), second = two(17);
    if (month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return GeneralTime(text);
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    return cvnUnixToGpsSeconds(GpxPointTime::UnixSeconds(century * 100 + year, month, day, hour, minute, second));
}

// UTF-16 units of UTF-8 bytes: one a lead byte, two for a four-byte sequence.
size_t Utf16Units(const char* utf8, size_t bytes)
{
    size_t units = 0;
    for (size_t i = 0; i < bytes; ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        units += (b & 0xC0) != 0x80 ? (b >= 0xF0 ? 2 : 1) : 0;
    }
    return units;
}

std::u16string Widened(std::string_view utf8)
{
    std::u16string units(cvnXmlString::MaxUtf16Units(utf8.size()), u'\0');
    units.resize(cvnXmlString::Utf8ToUtf16(utf8.data(), utf8.size(), units.data()));
    return units;
}

void SetFlag(uint8_t& flags, uint8_t bit, bool on)
{
    flags = on ? static_cast<uint8_t>(flags | bit) : static_cast<uint8_t>(flags & ~bit);
}

}  // namespace

struct GpxFileReader::TrackState {
    std::u16string slots[kUnknown + 1];
    // A point's elevation and time (0, 1) as the input's UTF-8 bytes, when the split gave them
    // so, and their length in UTF-16 units (bounded as a slot is). A text is held one way only:
    // bytes are widened into the slot when a UTF-16 piece of the same text follows.
    std::string bytes[2];
    // Or, while the text is one lasting piece within the bound, that piece where it lies (then
    // `bytes` is empty).
    std::string_view lasting[2];
    size_t byteUnits[2] = {};     // of the bytes counted so far
    size_t countedBytes[2] = {};
    std::string_view Held(int which) const { return bytes[which].empty() ? lasting[which] : bytes[which]; }
    std::vector<TrackPoint> points;  // mode 1 without a caller's list
    TrackHeader header;              // without a caller's header
    TrackPoint point;
    bool inPoint = false;
    bool headerTime = false;
    size_t segmentStart = 0;
    bool segmentOnRoute = false;
    int64_t mediaPoint = -1;
    bool progress = false;
    size_t limit = 0;  // points a track keeps
};

void GpxFileReader::TrackStateDeleter::operator()(TrackState* state) const { delete state; }

bool GpxFileReader::TrackLevel() const
{
    for (int level = 1; level <= stack_.Depth(); ++level) {
        const int code = stack_.At(level);
        if (code == kTrkSeg || code == kTrkPt || code == kWpt || code == kRte || code == kRtePt)
            return false;
    }
    return true;
}

bool GpxFileReader::TrackBegin()
{
    if (!track_state_)
        track_state_.reset(new TrackState);
    TrackState& t = *track_state_;
    for (std::u16string& slot : t.slots)
        slot.clear();
    for (int i = 0; i < 2; ++i)
        ClearBytes(i);
    t.inPoint = false;
    t.headerTime = false;
    t.segmentStart = 0;
    t.segmentOnRoute = false;
    t.mediaPoint = -1;
    t.limit = mode_ == XmlMode::kTrackFile ? UgdsTracks::MaxPoints(*engine_) : 0;
    if (mode_ == XmlMode::kMediaList) {
        if (mediaIds_)
            mediaIds_->clear();
        return true;
    }
    TrackHeader& h = trackHeader_ ? *trackHeader_ : t.header;
    if (mode_ == XmlMode::kTrackFile) {
        if (!collecting_) {
            engine_->Progress().Begin(4, static_cast<double>(fileSize_));
            t.progress = true;
        }
        h.creationTime = 0;
        (trackPoints_ ? *trackPoints_ : t.points).clear();
    }
    std::fill(std::begin(h.name), std::end(h.name), u'\0');
    h.color = 0;
    std::fill(std::begin(h.sym), std::end(h.sym), uint16_t{0});
    return true;
}

void GpxFileReader::TrackEnd()
{
    if (!track_state_ || mode_ != XmlMode::kTrackFile)
        return;
    TrackState& t = *track_state_;
    TrackHeader& h = trackHeader_ ? *trackHeader_ : t.header;
    if (h.creationTime == 0 && fileTime_ > 0)
        h.creationTime = cvnUnixToGpsSeconds(static_cast<cvnTime_t>(fileTime_));
    if (t.progress)
        engine_->Progress().End();
    t.progress = false;
}

inline void GpxFileReader::ClearBytes(int which)
{
    track_state_->bytes[which].clear();
    track_state_->lasting[which] = {};
    track_state_->byteUnits[which] = 0;
    track_state_->countedBytes[which] = 0;
}

bool GpxFileReader::TrackTextKept(int code) const
{
    return TrackSlot(mode_, code);
}

void GpxFileReader::TrackCharacterData(int code, const char16_t* text, int length)
{
    if (!TrackSlot(mode_, code))
        return;
    TrackState& t = *track_state_;
    if ((code == kEle || code == kTime) && !t.Held(code == kTime).empty()) {
        t.slots[code] = Widened(t.Held(code == kTime));
        ClearBytes(code == kTime);
    }
    AppendText(t.slots[code], text, length);
}

void GpxFileReader::TrackCharacterBytes(int code, const char* text, size_t length, bool lasting)
{
    TrackState& t = *track_state_;
    const int which = code == kTime;
    // The usual text, one piece: held where it lies.
    if (lasting && length != 0 && length * sizeof(char16_t) <= kXmlMaxTextBytes && t.lasting[which].empty() &&
        t.bytes[which].empty() && t.slots[code].empty()) {
        t.lasting[which] = std::string_view(text, length);
        return;
    }
    TrackCharacterPiece(code, text, length);
}

// Any other piece: copied after what the element holds.
[[gnu::noinline]] void GpxFileReader::TrackCharacterPiece(int code, const char* text, size_t length)
{
    TrackState& t = *track_state_;
    if (length == 0)
        return;
    std::u16string& slot = t.slots[code];
    if (!slot.empty()) {
        const std::u16string units = Widened(std::string_view(text, length));
        AppendText(slot, units.data(), static_cast<int>(units.size()));
        return;
    }
    const int which = code == kTime;
    std::string& held = t.bytes[which];
    std::string_view& view = t.lasting[which];
    if (!view.empty()) {
        held.assign(view);
        view = {};
    }
    const size_t before = held.size();
    held.append(text, length);
    // The bound counts UTF-16 units, never more than the bytes: they are counted only once the
    // bytes are past it, as the UTF-16 slot refuses a piece beyond it.
    if (held.size() * sizeof(char16_t) <= kXmlMaxTextBytes)
        return;
    size_t& counted = t.countedBytes[which];
    size_t& units = t.byteUnits[which];
    units += Utf16Units(held.data() + counted, held.size() - counted);
    counted = held.size();
    if (units * sizeof(char16_t) > kXmlMaxTextBytes) {
        units -= Utf16Units(text, length);
        held.resize(before);
        counted = before;
        StopParse();
    }
}

void GpxFileReader::TrackPointStart(bool positioned, double lat, double lon)
{
    TrackState& t = *track_state_;
    if (!positioned) {
        StopParse();
        return;
    }
    t.point = TrackPoint{};
    UgdsStorePoint_t store;
    t.point.lat = UgdsApi::LatToStoreUnits(store, lat);
    t.point.lon = UgdsApi::LonToStoreUnits(store, lon);
    t.inPoint = true;
    t.slots[kTime].clear();
    t.slots[kEle].clear();
    ClearBytes(0);
    ClearBytes(1);
}

void GpxFileReader::TrackPointStartBytes(const char** attributes)
{
    double lat = 0, lon = 0;
    const bool positioned = Position(attributes, lat, lon);
    TrackPointStart(positioned, lat, lon);
}

void GpxFileReader::TrackStartElement(int code, const char16_t** attributes)
{
    TrackState& t = *track_state_;
    if (code == kCvnMedia) {
        const char16_t* id = AttributeOf(attributes, "ptid");
        const std::optional<uint32_t> index = id ? UgdsNumber::ReadDigits(id) : std::nullopt;
        t.mediaPoint = index ? static_cast<int64_t>(*index) : -1;
        t.slots[kCvnMedia].clear();
        return;
    }
    if (mode_ == XmlMode::kMediaList)
        return;
    std::vector<TrackPoint>& points = trackPoints_ ? *trackPoints_ : t.points;
    switch (code) {
    case kTrk:
        ++result_;
        // One track a file: a second one with points before it is refused whole.
        if (mode_ == XmlMode::kTrackFile && !points.empty()) {
            points.clear();
            StopParse();
        }
        break;
    case kTrkSeg:
        if (mode_ == XmlMode::kTrackText) {
            StopParse();  // an info text holds no segments
            break;
        }
        t.segmentStart = points.size();
        t.segmentOnRoute = false;
        if (headLength_ && *headLength_ == 0)
            *headLength_ = static_cast<uint32_t>(ByteIndex());
        break;
    case kWpt:
    case kRtePt: {
        // Not read here, but a point without its position is a damaged file in every mode.
        double lat = 0, lon = 0;
        if (!Position(attributes, lat, lon))
            StopParse();
        break;
    }
    case kTrkPt: {
        double lat = 0, lon = 0;
        const bool positioned = Position(attributes, lat, lon);
        TrackPointStart(positioned, lat, lon);
        break;
    }
    default:
        break;
    }
}

// Every point's elevation, time and end, without the setup the other ends take; every other
// end, and every end while media are listed, is TrackEndOther's.
void GpxFileReader::TrackEndElement(int code)
{
    if ((code != kEle && code != kTime && code != kTrkPt) || mode_ == XmlMode::kMediaList) {
        TrackEndOther(code);
        return;
    }
    TrackState& t = *track_state_;
    std::u16string& text = t.slots[code];
    switch (code) {
    case kTime:
        if (t.inPoint) {
            TrackHeader& h = trackHeader_ ? *trackHeader_ : t.header;
            const std::string_view held = t.Held(1);
            t.point.time = held.empty() ? PointTime(std::u16string_view(text)) : PointTime(held);
            if (!t.headerTime)
                h.creationTime = std::max(h.creationTime, t.point.time);
        }
        ClearBytes(1);
        break;
    case kEle:
        if (t.inPoint) {
            const std::string_view held = t.Held(0);
            t.point.flags = held.empty() ? ElevationWord(t.point.flags, std::u16string_view(text))
                                         : ElevationWord(t.point.flags, held);
        }
        ClearBytes(0);
        break;
    default: {
        std::vector<TrackPoint>& points = trackPoints_ ? *trackPoints_ : t.points;
        if (t.inPoint && points.size() < t.limit)
            points.push_back(t.point);
        t.inPoint = false;
        if (t.progress)
            engine_->Progress().Step(static_cast<double>(ByteIndex()));
        break;
    }
    }
    text.clear();
}

[[gnu::noinline]] void GpxFileReader::TrackEndOther(int code)
{
    TrackState& t = *track_state_;
    std::u16string& text = t.slots[code];
    if (mode_ == XmlMode::kMediaList) {
        if (code != kCvnMedia)
            return;
        int64_t index = t.mediaPoint;
        if (index < 0) {
            UgdsMediaTag tag;
            if (MP_ParseName(text.c_str(), tag) == 1)
                index = TRKI_FindPointByTime(*engine_, trackId_, tag.time);
        }
        if (mediaIds_)
            mediaIds_->push_back(static_cast<uint32_t>(index < 0 ? -1 : index));
        ++result_;
        text.clear();
        t.mediaPoint = -1;
        return;
    }
    TrackHeader& h = trackHeader_ ? *trackHeader_ : t.header;
    std::vector<TrackPoint>& points = trackPoints_ ? *trackPoints_ : t.points;
    const UgdsInitParams_t& params = engine_->Params();
    switch (code) {
    case kFileTime:
    case kCvnTime:
        if (TrackLevel() && h.creationTime == 0) {
            h.creationTime = cvnParseTimeToGpsSeconds(text.c_str(), false);
            t.headerTime = h.creationTime != 0;
        }
        break;
    case kTrkName: {
        const size_t n = std::min(text.size(), kMaxNameChars);
        std::fill(std::begin(h.name), std::end(h.name), u'\0');
        std::copy_n(text.begin(), n, h.name);
        break;
    }
    // The maker's colour is read first; topografix:color is taken only while none was given.
    case kCvnColor:
        h.color = UgdsNumber::ReadHex(text).value_or(0);
        break;
    case kTrkColor:
        if (h.color == 0)
            h.color = UgdsNumber::ReadHex(text).value_or(0);
        break;
    case kCvnSym1:
    case kCvnSym2:
    case kCvnSym3:
    case kCvnSym4:
        if (params.symbolLookup)
            params.symbolLookup(params.user, 0x80, text.c_str(), &h.sym[code - kCvnSym1]);
        break;
    case kCvnFavorite: SetFlag(h.flags, TrackHeaderFlags::kFavourite, TrueValue(text)); break;
    case kCvnVisibility: SetFlag(h.flags, TrackHeaderFlags::kShown, TrueValue(text)); break;
    case kCvnReverse: SetFlag(h.flags, TrackHeaderFlags::kReverse, TrueValue(text)); break;
    case kCvnOnRoute:
        if (TrueValue(text))
            t.segmentOnRoute = true;
        break;
    case kCvnMedia:
        if (t.mediaPoint >= 0 && static_cast<size_t>(t.mediaPoint) < points.size())
            points[static_cast<size_t>(t.mediaPoint)].flags |= TrackFlags::kMedia;
        h.flags |= TrackHeaderFlags::kHasMedia;
        t.mediaPoint = -1;
        break;
    case kTrkSeg:
        if (points.size() > t.segmentStart) {
            points.back().flags |= TrackFlags::kSegmentEnd;
            if (t.segmentOnRoute)
                for (size_t i = t.segmentStart; i < points.size(); ++i)
                    points[i].flags |= TrackFlags::kOnRoute;
        }
        t.segmentOnRoute = false;
        break;
    case kTrk:
        if (mode_ == XmlMode::kTrackFile)
            h.trkEndOffset = static_cast<uint32_t>(ByteIndex());
        break;
    case kGpx:
        if (mode_ == XmlMode::kTrackFile && appendPosition_)
            *appendPosition_ = static_cast<uint32_t>(ByteIndex());
        break;
    default:
        break;
    }
    text.clear();
}
