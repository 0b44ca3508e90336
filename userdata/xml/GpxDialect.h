// The GPX and LOC dialect of the store as data: the element tables the readers look started
// elements up in (by literal qualified name and parent code; no namespace processing), the
// value vocabularies, and the texts the store's writers emit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// One row of a format's element table.
struct XmlElementRow {
    std::u16string_view name;
    int parent;
    int code;
};

// The code of the first row whose name and parent match, else the format's unknown code.
int XmlLookupElement(std::span<const XmlElementRow> table, std::u16string_view name, int parent, int unknownCode);
// The same for a zero-terminated name (the readers' events), compared without measuring it.
int XmlLookupElement(std::span<const XmlElementRow> table, const char16_t* name, int parent, int unknownCode);

namespace GpxDialect {

enum Code : int {
    kDocument = 0,
    kGpx = 1,
    kFileTime = 2,
    kExtensions = 3,
    kCvnExtensions = 4,
    kCvnFavorite = 5,
    kCvnMediaList = 6,
    kCvnMedia = 7,
    kName = 8,
    kEle = 9,
    kTime = 10,
    kSym = 11,
    kDesc = 12,
    kType = 13,
    kUrl = 14,
    kLink = 15,
    kWpt = 16,
    kGsCache = 17,
    kGsName = 18,
    kGsType = 19,
    kGsContainer = 20,
    kGsDifficulty = 21,
    kGsTerrain = 22,
    kGsLogs = 23,
    kGsLog = 24,
    kGsLogDate = 25,
    kGsLogType = 26,
    kGsLogText = 27,
    kGsTravelbugs = 28,
    kGsTravelbug = 29,
    kGsFavoritePoints = 30,
    kTrk = 31,
    kTrkName = 32,
    kTrkColor = 33,
    kCvnColor = 34,
    kCvnSym1 = 35,
    kCvnSym2 = 36,
    kCvnSym3 = 37,
    kCvnSym4 = 38,
    kCvnTime = 39,
    kCvnVisibility = 40,
    kCvnReverse = 41,
    kCvnOnRoute = 42,
    kTrkSeg = 43,
    kTrkPt = 44,
    kRte = 45,
    kRteName = 46,
    kRteColor = 47,
    kRtePt = 48,
    kUnknown = 49,
};

// The 64 rows in lookup order.
std::span<const XmlElementRow> ElementTable();
inline int Lookup(std::u16string_view name, int parent)
{
    return XmlLookupElement(ElementTable(), name, parent, kUnknown);
}
// The same for a zero-terminated name (the readers' events): only the rows of that parent are
// looked at, in their order.
int Lookup(const char16_t* name, int parent);

// The gpx element's version: absent or "1.0" / "1.1"; anything else stops the reading (20).
bool VersionAccepted(const char16_t* value);

constexpr size_t kMaxNameChars = 119;  // names and descriptions keep this many characters

// Container text to size code 0..6 (the size bit of the query filter is 1 << code).
int ContainerSizeCode(std::u16string_view text);
// Difficulty or terrain text to rating code 0..8; any other text gives 3.
int RatingCode(std::u16string_view text);
// Size, terrain and difficulty as the one number of the flags word's upper half.
constexpr uint32_t PackedGeocacheAttributes(int size, int terrain, int difficulty)
{
    return static_cast<uint32_t>(size * 81 + terrain * 9 + difficulty);
}

enum GeocacheStatus : int { kFound = 0, kNotFound = 1, kNotAttempted = 2, kArchived = 3, kNeedsMaintenance = 4 };
// Log type to the status it sets; nullopt for a type that changes nothing.
std::optional<int> LogStatus(std::u16string_view type);
// "archived" attribute of groundspeak:cache: only "True" (exact).
bool ArchivedValue(std::u16string_view value);

// Route-point type text to the point kind; 0 for any other text. RoutePointTypeName gives the
// text the route writer emits for a kind ("Geopoint" for the kinds without their own word).
int RoutePointKind(std::u16string_view text);
const char* RoutePointTypeName(int kind);

// cvn:favorite, visibility, reverse and on-route: lower-cased, exactly "1" or "true".
bool TrueValue(std::u16string_view text);
// A waypoint type naming a geocache ("Geocache" anywhere, case-sensitive).
bool TypeIsGeocache(std::u16string_view text);
// A waypoint address of the geocaching site: its host followed by "/seek/wpt".
bool IsGeocacheWaypointUrl(std::u16string_view text);

// Texts of the writers. Lines end with CR LF.
extern const char kShortHeader[];  // declaration and <gpx version="1.1">
extern const char kFullHeader[];   // declaration and the gpx start tag with its namespaces
extern const char kClosingTag[];   // "</gpx>"
extern const char kDeletedCommentStart[];  // "<!--cvnDel"
extern const char kMediaTypeNames[4][8];   // Picture, Sound, Video, Unknown

}  // namespace GpxDialect

namespace LocDialect {

enum Code : int { kDocument = 0, kLoc = 1, kWaypoint = 2, kName = 3, kCoord = 4, kType = 5, kLink = 6, kUnknown = 7 };

std::span<const XmlElementRow> ElementTable();
inline int Lookup(std::u16string_view name, int parent)
{
    return XmlLookupElement(ElementTable(), name, parent, kUnknown);
}

}  // namespace LocDialect
