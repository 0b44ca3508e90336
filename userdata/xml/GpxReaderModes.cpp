// The GPX reader's handlers for the point modes: a data file's points into the index in
// batches (0), one point's text into the caller's record (6), the geocache-extension entries
// (9) and the geocache logs file (11). The track modes and the media list are in
// GpxTrackModes.cpp; the other modes only keep the element stack here.
#include "GpxDialect.h"
#include "UGDS.h"
#include "UgdsNumber.h"
#include "UgdsPointIndex.h"
#include "UgdsPointKinds.h"
#include "UgdsPointRecord.h"
#include "XmlFileReader.h"
#include "XmlParsedPoints.h"
#include "cvnGpsTime.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace {

using namespace GpxDialect;

constexpr size_t kBatch = 100;
constexpr uint32_t kStatusNotAttempted = static_cast<uint32_t>(kNotAttempted) << UgdsCpState::kStatusShift;
constexpr uint32_t kHasMedia = 0x1;
constexpr uint32_t kTravelBug = 0x100;

// Compared unit by unit, so that no attribute name is measured first: the terminator of a
// shorter one differs from the name's unit there.
bool IsAttributeName(const char16_t* text, std::u16string_view name)
{
    for (const char16_t unit : name)
        if (*text++ != unit)
            return false;
    return *text == u'\0';
}

const char16_t* AttributeOf(const char16_t** attributes, std::u16string_view name)
{
    for (int i = 0; attributes && attributes[i]; i += 2)
        if (IsAttributeName(attributes[i], name))
            return attributes[i + 1];
    return nullptr;
}

void CopyName(char16_t (&out)[kUgdsCpNameUnits], std::u16string_view text)
{
    const size_t n = std::min(text.size(), kMaxNameChars);
    std::memset(out, 0, sizeof(out));
    std::memcpy(out, text.data(), n * sizeof(char16_t));
}

uint32_t StatusBits(int status) { return static_cast<uint32_t>(status) << UgdsCpState::kStatusShift; }

uint32_t LogDate(const std::u16string& text)
{
    return text.empty() ? 0 : cvnParseTimeToGpsSeconds(text.c_str(), true);
}

}  // namespace

struct GpxFileReader::PointState {
    std::u16string slots[kUnknown + 1];
    std::vector<PointRecord> batch;
    size_t used = 0;
    PointRecord* record = nullptr;
    int entryKind = 0;
    bool inGcFolder = false;
    // The point met a geocache waypoint's link or url, which make it a child only in a
    // geocache folder's file.
    bool folderDependent = false;
    bool inPoint = false;
    int64_t start = 0;
    std::u16string logDate, logType, logText;
    GcExtension extension;
    FILE* output = nullptr;
    PointRecord scratch;  // mode 6 without a caller's record
    std::unordered_map<std::u16string, size_t> codeIndex;  // mode 10: the caller's codes
    bool progress = false;  // mode 0 opened a progress level
};

GpxFileReader::GpxFileReader(UGDS* engine) : XmlFileReader(engine), point_state_(std::make_unique<PointState>())
{
    endNames_ = false;  // the element stack says which element ends
}

GpxFileReader::~GpxFileReader()
{
    if (point_state_->output)
        std::fclose(point_state_->output);
}

bool GpxFileReader::SlotUsed(int code) const
{
    switch (mode_) {
    case XmlMode::kPointFile:
    case XmlMode::kPointText:
        switch (code) {
        case kCvnFavorite: case kName: case kTime: case kSym: case kDesc: case kType: case kUrl: case kGsName:
        case kGsType: case kGsContainer: case kGsDifficulty: case kGsTerrain: case kGsLogDate: case kGsLogType:
        case kGsFavoritePoints:
            return true;
        default:
            return false;
        }
    case XmlMode::kGcExtensions:
    case XmlMode::kGcUpdate:
        return code == kCvnFavorite || code == kName || code == kGsLogDate || code == kGsLogType;
    case XmlMode::kGcLogs:
        return code == kName || code == kGsLogDate || code == kGsLogType || code == kGsLogText;
    default:
        return false;
    }
}

bool GpxFileReader::OnBegin()
{
    stack_.Reset();
    PointState& s = *point_state_;
    for (std::u16string& slot : s.slots)
        slot.clear();
    s.logDate.clear();
    s.logType.clear();
    s.logText.clear();
    s.inPoint = false;
    s.used = 0;
    s.record = nullptr;
    if (IsTrackMode(mode_))
        return TrackBegin();
    if (IsRouteMode(mode_))
        return RouteBegin();
    if (IsSplitMode(mode_))
        return SplitBegin();
    switch (mode_) {
    case XmlMode::kKmlFile:
    case XmlMode::kAddressBook:
    case XmlMode::kAddressEntry:
        return false;
    case XmlMode::kGcUpdate:
        if (!gcCodes_ || !gcIds_ || gcCodes_->size() != gcIds_->size())
            return false;
        s.codeIndex.clear();
        for (size_t i = 0; i < gcCodes_->size(); ++i)
            s.codeIndex.emplace((*gcCodes_)[i], i);
        return true;
    case XmlMode::kPointFile: {
        s.batch.assign(kBatch, PointRecord{});
        engine_->Progress().Begin(4, static_cast<double>(fileSize_));
        s.progress = true;
        s.inGcFolder = XML_InGeocacheFolder(*engine_, path_);
        return true;
    }
    case XmlMode::kPointText:
        return true;
    case XmlMode::kGcExtensions:
        extensions_.clear();
        return true;
    case XmlMode::kGcLogs: {
        s.output = cvnOS_OpenStream(outputPath_.c_str(), u"wb");
        static const uint8_t kMark[2] = {0xFF, 0xFE};
        if (!s.output || std::fwrite(kMark, 1, 2, s.output) != 2) {
            engine_->SetError(UGDS_ERR_WRONG_DATA, 0);
            return false;
        }
        return true;
    }
    default:
        return mode_ >= XmlMode::kPointFile && mode_ <= XmlMode::kRoutePointText;
    }
}

void GpxFileReader::OnEnd()
{
    PointState& s = *point_state_;
    if (IsTrackMode(mode_)) {
        TrackEnd();
    } else if (IsRouteMode(mode_)) {
        RouteFinish();
    } else if (IsSplitMode(mode_)) {
        if (split_)
            SplitFinish();
    } else if (mode_ == XmlMode::kPointFile) {
        FlushBatch();
        s.batch.clear();
        s.batch.shrink_to_fit();
        if (s.progress)
            engine_->Progress().End();
        s.progress = false;
    } else if (mode_ == XmlMode::kGcExtensions) {
        result_ = static_cast<int64_t>(extensions_.size());
    } else if (mode_ == XmlMode::kGcLogs && s.output) {
        std::fclose(s.output);
        s.output = nullptr;
    }
}

int GpxFileReader::OnCharacterData(const char16_t* text, int length)
{
    const int code = stack_.Top();
    if (IsTrackMode(mode_))
        TrackCharacterData(code, text, length);
    else if (IsRouteMode(mode_))
        RouteText(text, length);
    else if (IsSplitMode(mode_) && split_)
        SplitText(code, text, length);
    else if (SlotUsed(code))
        AppendText(point_state_->slots[code], text, length);
    return 0;
}

void GpxFileReader::StartPoint(const char16_t** attributes)
{
    PointState& s = *point_state_;
    const char16_t* latText = AttributeOf(attributes, u"lat");
    const char16_t* lonText = AttributeOf(attributes, u"lon");
    const auto lat = UgdsNumber::ReadDecimalExact(std::u16string_view(latText ? latText : u""));
    const auto lon = UgdsNumber::ReadDecimalExact(std::u16string_view(lonText ? lonText : u""));
    if (!lat || !lon) {
        StopParse();
        return;
    }
    for (std::u16string& slot : s.slots)
        slot.clear();
    s.record = mode_ != XmlMode::kPointText ? &s.batch[s.used] : point_ ? point_ : &s.scratch;
    *s.record = PointRecord{};
    UgdsStorePoint_t point;
    s.record->cp.lat = UgdsApi::LatToStoreUnits(point, *lat);
    s.record->cp.lon = UgdsApi::LonToStoreUnits(point, *lon);
    s.record->cp.id = static_cast<uint32_t>(UgdsIds::BitIndex(UGDS_Object_e::Waypoint));
    s.entryKind = 1;
    s.inPoint = true;
    s.folderDependent = false;
    s.start = ByteIndex();
    if (mode_ == XmlMode::kPointFile) {
        s.record->textOffset = static_cast<uint32_t>(s.start);
        s.record->location = static_cast<uint32_t>(fileNumber_) << 20;
        if (headLength_ && *headLength_ == 0)
            *headLength_ = static_cast<uint32_t>(s.start);
    }
}

void GpxFileReader::ApplyLogType(const std::u16string& type)
{
    PointState& s = *point_state_;
    PointRecord& r = *s.record;
    if ((r.cp.flags & UgdsCpState::kStatusMask) != kStatusNotAttempted)
        return;
    const std::optional<int> status = LogStatus(type);
    if (!status)
        return;
    r.cp.flags = (r.cp.flags & ~UgdsCpState::kStatusMask) | StatusBits(*status);
    if (*status == kFound && r.kind.geocache.found == 0)
        r.kind.geocache.found = LogDate(s.logDate);
}

int GpxFileReader::OnStartElement(const char16_t* name, const char16_t** attributes)
{
    return StartElement(Lookup(name, stack_.Top()), name, attributes);
}

int GpxFileReader::StartElement(int code, const char16_t* name, const char16_t** attributes)
{
    if (!stack_.Push(code)) {
        StopParse();
        return 0;
    }
    if (code == kGpx) {
        if (!VersionAccepted(AttributeOf(attributes, u"version")))
            StopParse();
        else if (kindResult_ && mode_ != XmlMode::kClassify)
            *kindResult_ = 1;
        else if (IsSplitMode(mode_) && split_)
            SplitGpxStart(attributes);
        return 0;
    }
    if (IsTrackMode(mode_)) {
        TrackStartElement(code, attributes);
        return 0;
    }
    if (IsRouteMode(mode_)) {
        RouteStart(code, attributes);
        return 0;
    }
    if (IsSplitMode(mode_)) {
        if (split_)
            SplitStart(code, name, attributes);
        return 0;
    }
    PointState& s = *point_state_;
    if (mode_ == XmlMode::kPointFile || mode_ == XmlMode::kPointText) {
        if (code == kWpt) {
            StartPoint(attributes);
        } else if (s.inPoint && code == kGsCache) {
            s.entryKind = 2;
            s.record->cp.id = static_cast<uint32_t>(UgdsIds::BitIndex(UGDS_Object_e::Geocache));
            const char16_t* archived = AttributeOf(attributes, u"archived");
            s.record->cp.flags = (s.record->cp.flags & ~UgdsCpState::kStatusMask) |
                                 StatusBits(archived && ArchivedValue(archived) ? kArchived : kNotAttempted);
        } else if (s.inPoint && code == kLink && (s.inGcFolder || collecting_)) {
            const char16_t* href = AttributeOf(attributes, u"href");
            if (href && IsGeocacheWaypointUrl(href)) {
                s.folderDependent = true;
                if (s.inGcFolder)
                    s.record->cp.id = static_cast<uint32_t>(UgdsIds::BitIndex(UGDS_Object_e::GeocacheChild));
            }
        }
    } else if (mode_ == XmlMode::kGcExtensions || mode_ == XmlMode::kGcUpdate) {
        if (code == kWpt) {
            for (std::u16string& slot : s.slots)
                slot.clear();
            s.extension = GcExtension{};
            s.extension.start = static_cast<uint32_t>(ByteIndex());
            s.inPoint = true;
        } else if (s.inPoint && code == kGsCache) {
            const char16_t* archived = AttributeOf(attributes, u"archived");
            s.extension.flags = (s.extension.flags & ~UgdsCpState::kStatusMask) |
                                StatusBits(archived && ArchivedValue(archived) ? kArchived : kNotAttempted);
        }
    }
    return 0;
}

void GpxFileReader::EndPoint()
{
    PointState& s = *point_state_;
    PointRecord& r = *s.record;
    s.inPoint = false;
    const UGDS_Object_e kind = UgdsIds::KindOf(r.cp.id | 0x10);
    if (kind == UGDS_Object_e::Waypoint && s.entryKind == 2)
        r.cp.flags = (r.cp.flags & ~UgdsCpState::kStatusMask) | kStatusNotAttempted;
    const std::u16string& wptName = s.slots[kName];
    const std::u16string& gcName = s.slots[kGsName];
    if (!gcName.empty()) {
        CopyName(r.cp.name, gcName);
        CopyName(r.kind.geocache.code, wptName);
    } else {
        CopyName(r.cp.name, wptName);
        if (s.entryKind == 2)
            CopyName(r.kind.geocache.code, wptName);
        else if (kind == UGDS_Object_e::GeocacheChild)
            CopyName(r.kind.parentCode, s.slots[kDesc]);
    }
    const UgdsInitParams_t& params = engine_->Params();
    uint16_t symbol = 0;
    if (params.symbolLookup) {
        if (s.entryKind != 2)
            params.symbolLookup(params.user, 1, s.slots[kSym].c_str(), &symbol);
        else if (!s.slots[kGsType].empty())
            params.symbolLookup(params.user, 2, s.slots[kGsType].c_str(), &symbol);
    }
    r.cp.symbol = symbol;
    ++result_;
    if (mode_ == XmlMode::kPointText) {
        for (std::u16string& slot : s.slots)
            slot.clear();
        return;
    }
    const int64_t length = ByteIndex() + (utf16_ ? 12 : 6) - s.start;
    if (length <= 0 || length > 0xFFFFF) {
        --result_;
        r = PointRecord{};
        return;
    }
    r.location |= static_cast<uint32_t>(length);
    if (!collecting_)
        engine_->Progress().Step(static_cast<double>(ByteIndex()));
    if (s.entryKind == 2) {
        for (const GcExtension& e : extensions_) {
            if (e.name == std::u16string_view(r.kind.geocache.code)) {
                r.kind.geocache.extensionOffset = e.start;
                r.kind.geocache.extensionLocation = e.length & 0xFFFFF;
                r.cp.flags = (r.cp.flags & ~(UgdsCpState::kStatusMask | UgdsCpState::kFavourite | kHasMedia)) |
                             (e.flags & (UgdsCpState::kStatusMask | UgdsCpState::kFavourite | kHasMedia));
                r.kind.geocache.found = e.found;
                break;
            }
        }
    }
    r.cp.flags = (r.cp.flags & ~UgdsCpState::kStorageMask) |
                 ((static_cast<uint32_t>(storage_) & 3) << UgdsCpState::kStorageShift);
    for (std::u16string& slot : s.slots)
        slot.clear();
    if (++s.used == kBatch)
        FlushBatch();
}

void GpxFileReader::BeginCollectedPoints(bool inGcFolder, const std::vector<GcExtension>& extensions,
                                         uint32_t* kindResult)
{
    collecting_ = true;
    mode_ = XmlMode::kPointFile;
    kindResult_ = kindResult;
    extensions_ = extensions;
    stack_.Reset();
    stack_.Push(kGpx);
    PointState& s = *point_state_;
    for (std::u16string& slot : s.slots)
        slot.clear();
    s.batch.assign(1, PointRecord{});
    s.used = 0;
    s.inPoint = false;
    s.inGcFolder = inGcFolder;
    s.progress = false;
}

const PointRecord* GpxFileReader::TakeCollectedPoint(bool& folderDependent)
{
    PointState& s = *point_state_;
    folderDependent = s.folderDependent;
    s.folderDependent = false;
    if (s.used == 0)
        return nullptr;
    // The next point's start sets the record afresh.
    s.used = 0;
    return &s.batch[0];
}

bool GpxFileReader::CollectedInGcFolder() const
{
    return point_state_->inGcFolder;
}

void GpxFileReader::FlushBatch()
{
    PointState& s = *point_state_;
    if (s.used == 0 || s.batch.empty())
        return;
    const int added = Point_IndexCPEverywhere(*engine_, s.batch.data(), static_cast<int>(s.used));
    if (added < 0) {
        errorReported_ = true;
        StopParse();
        return;
    }
    result_ += added - static_cast<int64_t>(s.used);
    s.used = 0;
    std::fill(s.batch.begin(), s.batch.end(), PointRecord{});
}

void GpxFileReader::WriteLogLine()
{
    PointState& s = *point_state_;
    // One line a log: name, date, type and the text quoted, its quotation marks doubled so
    // that a log holding one still reads as one field.
    std::u16string line = s.slots[kName] + u"," + s.logDate + u"," + s.logType + u",\"";
    for (char16_t c : s.logText) {
        line += c;
        if (c == u'"')
            line += u'"';
    }
    line += u"\"\r\n";
    std::vector<uint8_t> bytes;
    bytes.reserve(2 * line.size());
    for (char16_t c : line) {
        bytes.push_back(static_cast<uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<uint8_t>(c >> 8));
    }
    if (std::fwrite(bytes.data(), 1, bytes.size(), s.output) != bytes.size()) {
        Fail(UGDS_ERR_IO, 0);
        return;
    }
    ++result_;
}

int GpxFileReader::OnEndElement(const char16_t*)
{
    const int code = stack_.Top();
    PointState& s = *point_state_;
    const bool pointMode = mode_ == XmlMode::kPointFile || mode_ == XmlMode::kPointText;
    const bool extensionMode = mode_ == XmlMode::kGcExtensions || mode_ == XmlMode::kGcUpdate;
    if (IsTrackMode(mode_)) {
        TrackEndElement(code);
    } else if (IsSplitMode(mode_)) {
        if (split_)
            SplitEnd(code);
    } else if (pointMode && s.inPoint) {
        PointRecord& r = *s.record;
        std::u16string& text = s.slots[code];
        switch (code) {
        case kTime: r.time = cvnParseTimeToGpsSeconds(text.c_str(), false); break;
        case kType:
            if (TypeIsGeocache(text)) {
                s.entryKind = 2;
                if (kindResult_)
                    *kindResult_ = 2;
            }
            break;
        case kUrl:
            if (collecting_ && IsGeocacheWaypointUrl(text))
                s.folderDependent = true;
            if (s.inGcFolder && IsGeocacheWaypointUrl(text)) {
                if (kindResult_)
                    *kindResult_ = 2;
                r.cp.id = static_cast<uint32_t>(UgdsIds::BitIndex(UGDS_Object_e::GeocacheChild));
            }
            break;
        case kCvnFavorite:
            r.cp.flags = TrueValue(text) ? (r.cp.flags | UgdsCpState::kFavourite) : (r.cp.flags & ~UgdsCpState::kFavourite);
            break;
        case kCvnMedia: r.cp.flags |= kHasMedia; break;
        case kGsTravelbug: r.cp.flags |= kTravelBug; break;
        case kGsFavoritePoints:
            r.kind.geocache.favouritePoints = static_cast<uint32_t>(std::max<int64_t>(0, UgdsNumber::ReadInteger(text)));
            break;
        case kGsContainer:
        case kGsDifficulty:
        case kGsTerrain: {
            uint32_t attributes = r.cp.flags >> UgdsCpState::kAttributesShift;
            int size = static_cast<int>(attributes / 81), terrain = static_cast<int>(attributes / 9 % 9),
                difficulty = static_cast<int>(attributes % 9);
            if (code == kGsContainer)
                size = ContainerSizeCode(text);
            else if (code == kGsDifficulty)
                difficulty = RatingCode(text);
            else
                terrain = RatingCode(text);
            r.cp.flags = (r.cp.flags & 0xFFFF) | (PackedGeocacheAttributes(size, terrain, difficulty)
                                                   << UgdsCpState::kAttributesShift);
            break;
        }
        case kGsLog: s.logDate.clear(); break;
        case kGsLogDate:
            s.logDate = text;
            if (r.kind.geocache.updated == 0)
                r.kind.geocache.updated = LogDate(text);
            s.slots[kTime].clear();
            text.clear();
            break;
        case kGsLogType: {
            const bool own = r.kind.geocache.code[0] == u'C' && r.kind.geocache.code[1] == u'V';
            const bool wptOwn = s.slots[kName].size() >= 2 && s.slots[kName][0] == u'C' && s.slots[kName][1] == u'V';
            bool counts = own || wptOwn;
            if (mode_ == XmlMode::kPointText) {
                counts = engine_->WriteOption() == 0 &&
                         (counts || (r.cp.flags & UgdsCpState::kStatusMask) == kStatusNotAttempted);
            }
            if (counts)
                ApplyLogType(text);
            text.clear();
            break;
        }
        case kWpt: EndPoint(); break;
        default: break;
        }
    } else if (extensionMode && s.inPoint) {
        std::u16string& text = s.slots[code];
        GcExtension& e = s.extension;
        switch (code) {
        case kCvnFavorite: e.flags = TrueValue(text) ? (e.flags | UgdsCpState::kFavourite) : (e.flags & ~UgdsCpState::kFavourite); break;
        case kCvnMedia: e.flags |= kHasMedia; break;
        case kGsLog: s.logDate.clear(); break;
        case kGsLogDate: s.logDate = text; text.clear(); break;
        case kGsLogType:
            if ((e.flags & UgdsCpState::kStatusMask) == kStatusNotAttempted) {
                if (const std::optional<int> status = LogStatus(text)) {
                    e.flags = (e.flags & ~UgdsCpState::kStatusMask) | StatusBits(*status);
                    if (*status == kFound && e.found == 0)
                        e.found = LogDate(s.logDate);
                }
            }
            text.clear();
            break;
        case kWpt: {
            s.inPoint = false;
            e.length = static_cast<uint32_t>(ByteIndex() + (utf16_ ? 12 : 6) - e.start);
            e.name = s.slots[kName].substr(0, kMaxNameChars);
            if (mode_ == XmlMode::kGcExtensions) {
                extensions_.push_back(e);
            } else if (e.name.size() >= 3) {
                // The entry belongs to the cache of exactly its code, as when the point files
                // are read: GC1ABC's entry is not OC1ABC's.
                const auto found = s.codeIndex.find(e.name);
                if (found != s.codeIndex.end() &&
                    PointI_SetGCExtension(*engine_, (*gcIds_)[found->second], e.start, e.length, e.flags) == 1)
                    ++result_;
            }
            for (std::u16string& slot : s.slots)
                slot.clear();
            break;
        }
        default: break;
        }
    } else if (mode_ == XmlMode::kGcLogs) {
        std::u16string& text = s.slots[code];
        switch (code) {
        case kGsLogDate: s.logDate = text; text.clear(); break;
        case kGsLogType: s.logType = text; text.clear(); break;
        case kGsLogText: s.logText = text; text.clear(); break;
        case kGsLog:
            WriteLogLine();
            s.logDate.clear();
            s.logType.clear();
            s.logText.clear();
            break;
        case kWpt: s.slots[kName].clear(); break;
        default: break;
        }
    }
    if (IsRouteMode(mode_))
        RouteEnd(code);
    if (code == kGpx && appendPosition_ && (mode_ == XmlMode::kPointFile || mode_ == XmlMode::kGcUpdate))
        *appendPosition_ = static_cast<uint32_t>(ByteIndex());
    if (!stack_.Pop())
        StopParse();
    return 0;
}

int GpxFileReader::OnComment(const char16_t* text, int length)
{
    if (mode_ == XmlMode::kPointFile || mode_ == XmlMode::kGcUpdate)
        CountDeletedComment(text, length);
    else if (IsSplitMode(mode_) && split_ && length > 6 && std::u16string_view(text, 6) == u"cvnDel")
        DropPointCollection(-1);  // the files count such comments as they read them
    return 0;
}
