#include "GpxDialect.h"

#include <array>

int XmlLookupElement(std::span<const XmlElementRow> table, std::u16string_view name, int parent, int unknownCode)
{
    for (const XmlElementRow& row : table)
        if (row.parent == parent && row.name == name)
            return row.code;
    return unknownCode;
}

int XmlLookupElement(std::span<const XmlElementRow> table, const char16_t* name, int parent, int unknownCode)
{
    for (const XmlElementRow& row : table) {
        if (row.parent != parent)
            continue;
        // The terminator of a shorter name differs from the row's unit there.
        size_t i = 0;
        while (i < row.name.size() && name[i] == row.name[i])
            ++i;
        if (i == row.name.size() && name[i] == u'\0')
            return row.code;
    }
    return unknownCode;
}

namespace GpxDialect {
namespace {

constexpr XmlElementRow kRows[] = {
    {u"trkpt", kTrkSeg, kTrkPt},
    {u"ele", kTrkPt, kEle},
    {u"time", kTrkPt, kTime},
    {u"rtept", kRte, kRtePt},
    {u"name", kRtePt, kName},
    {u"ele", kRtePt, kEle},
    {u"sym", kRtePt, kSym},
    {u"type", kRtePt, kType},
    {u"wpt", kGpx, kWpt},
    {u"name", kWpt, kName},
    {u"time", kWpt, kTime},
    {u"type", kWpt, kType},
    {u"sym", kWpt, kSym},
    {u"desc", kWpt, kDesc},
    {u"url", kWpt, kUrl},
    {u"link", kWpt, kLink},
    {u"extensions", kWpt, kExtensions},
    {u"groundspeak:cache", kExtensions, kGsCache},
    {u"groundspeak:cache", kWpt, kGsCache},
    {u"groundspeak:type", kGsCache, kGsType},
    {u"groundspeak:logs", kGsCache, kGsLogs},
    {u"groundspeak:log", kGsLogs, kGsLog},
    {u"groundspeak:date", kGsLog, kGsLogDate},
    {u"groundspeak:type", kGsLog, kGsLogType},
    {u"groundspeak:text", kGsLog, kGsLogText},
    {u"groundspeak:name", kGsCache, kGsName},
    {u"groundspeak:container", kGsCache, kGsContainer},
    {u"groundspeak:difficulty", kGsCache, kGsDifficulty},
    {u"groundspeak:terrain", kGsCache, kGsTerrain},
    {u"groundspeak:travelbugs", kGsCache, kGsTravelbugs},
    {u"groundspeak:travelbug", kGsTravelbugs, kGsTravelbug},
    {u"groundspeak:favorite_points", kGsCache, kGsFavoritePoints},
    {u"cvn:extensions", kWpt, kCvnExtensions},
    {u"trk", kGpx, kTrk},
    {u"name", kTrk, kTrkName},
    {u"topografix:color", kTrk, kTrkColor},
    {u"extensions", kTrk, kExtensions},
    {u"extensions", kTrkSeg, kExtensions},
    {u"cvn:extensions", kTrk, kCvnExtensions},
    {u"cvn:extensions", kTrkSeg, kCvnExtensions},
    {u"extensions", kGpx, kExtensions},
    {u"cvn:extensions", kGpx, kCvnExtensions},
    {u"cvn:time", kCvnExtensions, kCvnTime},
    {u"cvn:visibility", kCvnExtensions, kCvnVisibility},
    {u"cvn:reverse", kCvnExtensions, kCvnReverse},
    {u"cvn:onroute", kCvnExtensions, kCvnOnRoute},
    {u"cvn:sym1", kCvnExtensions, kCvnSym1},
    {u"cvn:sym2", kCvnExtensions, kCvnSym2},
    {u"cvn:sym3", kCvnExtensions, kCvnSym3},
    {u"cvn:sym4", kCvnExtensions, kCvnSym4},
    {u"trkseg", kTrk, kTrkSeg},
    {u"rte", kGpx, kRte},
    {u"name", kRte, kRteName},
    {u"topografix:color", kRte, kRteColor},
    {u"extensions", kRte, kExtensions},
    {u"cvn:extensions", kRte, kCvnExtensions},
    {u"gpx", kDocument, kGpx},
    {u"time", kGpx, kFileTime},
    {u"cvn:extensions", kExtensions, kCvnExtensions},
    {u"cvn:favorite", kCvnExtensions, kCvnFavorite},
    {u"cvn:medialist", kCvnExtensions, kCvnMediaList},
    {u"cvn:media", kCvnMediaList, kCvnMedia},
    {u"cvn:color", kCvnExtensions, kCvnColor},
    // The colour of a GPX 1.0 track or route, which the import writes within extensions.
    {u"topografix:color", kExtensions, kTrkColor},
};
static_assert(std::size(kRows) == 64);

// The rows of each parent code, in table order: an event's lookup looks at a few rows, not 64.
struct ParentRows {
    uint8_t begin[kUnknown + 2] = {};
    uint8_t rows[std::size(kRows)] = {};
    size_t placed = 0;
};

constexpr ParentRows MakeParentRows()
{
    ParentRows p{};
    for (int parent = 0; parent <= kUnknown; ++parent) {
        p.begin[parent] = static_cast<uint8_t>(p.placed);
        for (size_t i = 0; i < std::size(kRows); ++i)
            if (kRows[i].parent == parent)
                p.rows[p.placed++] = static_cast<uint8_t>(i);
    }
    p.begin[kUnknown + 1] = static_cast<uint8_t>(p.placed);
    return p;
}

constexpr ParentRows kByParent = MakeParentRows();
// Every row's parent is a code, so a parent outside them has no row.
static_assert(kByParent.placed == std::size(kRows));

struct Word {
    std::u16string_view text;
    int value;
};

constexpr Word kContainers[] = {{u"Micro", 1},   {u"Small", 2}, {u"Regular", 3},
                                {u"Large", 4},   {u"Virtual", 5}, {u"Other", 6}};
constexpr Word kRatings[] = {{u"1", 0},   {u"1.0", 0}, {u"1.5", 1}, {u"2", 2},   {u"2.0", 2}, {u"2.5", 3}, {u"3", 4},
                             {u"3.0", 4}, {u"3.5", 5}, {u"4", 6},   {u"4.0", 6}, {u"4.5", 7}, {u"5", 8},   {u"5.0", 8}};
constexpr Word kLogTypes[] = {{u"Found it", kFound}, {u"Didn't find it", kNotFound},
                              {u"Needs Maintenance", kNeedsMaintenance}};
constexpr Word kRoutePointKinds[] = {{u"Point", 1},    {u"POI", 2},       {u"Line", 3},        {u"Area", 4},
                                     {u"Waypoint", 8}, {u"Geocache", 9}, {u"Mediapoint", 10}};

std::optional<int> Find(std::span<const Word> words, std::u16string_view text)
{
    for (const Word& word : words)
        if (word.text == text)
            return word.value;
    return std::nullopt;
}

// Host of the geocaching site in its waypoint addresses.
constexpr std::u16string_view kGeocacheSeek = u"geocaching.com/seek/wpt";

}  // namespace

std::span<const XmlElementRow> ElementTable()
{
    return kRows;
}

int Lookup(const char16_t* name, int parent)
{
    if (parent < 0 || parent > kUnknown)
        return kUnknown;
    for (int k = kByParent.begin[parent]; k < kByParent.begin[parent + 1]; ++k) {
        const XmlElementRow& row = kRows[kByParent.rows[k]];
        // The terminator of a shorter name differs from the row's unit there.
        size_t i = 0;
        while (i < row.name.size() && name[i] == row.name[i])
            ++i;
        if (i == row.name.size() && name[i] == u'\0')
            return row.code;
    }
    return kUnknown;
}

bool VersionAccepted(const char16_t* value)
{
    if (!value)
        return true;
    const std::u16string_view text(value);
    return text == u"1.0" || text == u"1.1";
}

int ContainerSizeCode(std::u16string_view text)
{
    return Find(kContainers, text).value_or(0);
}

int RatingCode(std::u16string_view text)
{
    return Find(kRatings, text).value_or(3);
}

std::optional<int> LogStatus(std::u16string_view type)
{
    return Find(kLogTypes, type);
}

bool ArchivedValue(std::u16string_view value)
{
    return value == u"True";
}

int RoutePointKind(std::u16string_view text)
{
    return Find(kRoutePointKinds, text).value_or(0);
}

const char* RoutePointTypeName(int kind)
{
    switch (kind) {
    case 1: return "Point";
    case 2: return "POI";
    case 3: return "Line";
    case 4: return "Area";
    case 8: return "Waypoint";
    case 9: return "Geocache";
    case 10: return "Mediapoint";
    default: return "Geopoint";
    }
}

bool TrueValue(std::u16string_view text)
{
    if (text == u"1")
        return true;
    if (text.size() != 4)
        return false;
    for (size_t i = 0; i < 4; ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
        if (c != u"true"[i])
            return false;
    }
    return true;
}

bool TypeIsGeocache(std::u16string_view text)
{
    return text.find(u"Geocache") != std::u16string_view::npos;
}

bool IsGeocacheWaypointUrl(std::u16string_view text)
{
    return text.find(kGeocacheSeek) != std::u16string_view::npos;
}

const char kShortHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\">\r\n";
const char kFullHeader[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<gpx xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "version=\"1.1\" creator=\"Corvana\" "
    "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd "
    "http://www.groundspeak.com/cache/1/0 http://www.groundspeak.com/cache/1/0/cache.xsd "
    "http://www.corvana.com/cvnext/0/2 http://www.corvana.com/cvnext/0/2/cvn.xsd\" "
    "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n";
const char kClosingTag[] = "</gpx>";
const char kDeletedCommentStart[] = "<!--cvnDel";
const char kMediaTypeNames[4][8] = {"Picture", "Sound", "Video", "Unknown"};

}  // namespace GpxDialect

namespace LocDialect {
namespace {

constexpr XmlElementRow kRows[] = {
    {u"loc", kDocument, kLoc},    {u"waypoint", kLoc, kWaypoint}, {u"name", kWaypoint, kName},
    {u"coord", kWaypoint, kCoord}, {u"type", kWaypoint, kType},    {u"link", kWaypoint, kLink},
};

}  // namespace

std::span<const XmlElementRow> ElementTable()
{
    return kRows;
}

}  // namespace LocDialect
