// The KML the store reads: the element table (literal names with their prefix, looked up by the
// parent's code) and the text operations of coordinates and file titles.
#pragma once

#include "GpxDialect.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace KmlDialect {

enum Code : int {
    kDocumentLevel = 0,
    kKml = 1,
    kDocument = 2,
    kDocumentName = 3,
    kStyle = 4,
    kStyleMap = 5,
    kPair = 6,
    kPairKey = 7,
    kPairStyleUrl = 8,
    kIconStyle = 9,
    kIcon = 10,
    kIconHref = 11,
    kLineStyle = 12,
    kLineColor = 13,
    kLineWidth = 14,
    kPolyStyle = 15,
    kPolyColor = 16,
    kPolyFill = 17,
    kFolder = 18,
    kFolderName = 19,
    kFolderStyleUrl = 20,
    kFolderDrawOrder = 21,
    kPlacemark = 22,
    kPlacemarkName = 23,
    kPoint = 24,
    kTimeStamp = 25,
    kPlacemarkStyleUrl = 26,
    kWhen = 27,
    kPointCoordinates = 28,
    kLineString = 29,
    kLineCoordinates = 30,
    kPolygon = 31,
    kOuterBoundary = 32,
    kLinearRing = 33,
    kRingCoordinates = 34,
    kExtendedData = 35,
    kData = 36,
    kDataValue = 37,
    kMultiGeometry = 38,
    kDescription = 39,
    kGxTrack = 40,
    kGxWhen = 41,
    kGxCoord = 42,
    kUnknown = 43,
};

std::span<const XmlElementRow> ElementTable();
inline int Lookup(std::u16string_view name, int parent)
{
    return XmlLookupElement(ElementTable(), name, parent, kUnknown);
}

// Tabs and line ends removed, runs of blanks kept as one, blanks at both ends removed.
void KML_NormalizeCoordinates(std::u16string& text);
// The pieces between separators; an empty text gives none; a separator at the end stays on
// the last piece.
std::vector<std::u16string> KML_SplitAtChar(std::u16string_view text, char16_t separator);
inline std::vector<std::u16string> KML_SplitAtCommas(std::u16string_view text)
{
    return KML_SplitAtChar(text, u',');
}
// The name after the path's last '\' (else its last '/'), without its extension unless kept.
std::u16string KML_FileTitle(std::u16string_view path, bool keepExtension);

}  // namespace KmlDialect
