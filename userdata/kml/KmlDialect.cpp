#include "KmlDialect.h"

namespace KmlDialect {
namespace {

constexpr XmlElementRow kRows[] = {
    {u"kml", kDocumentLevel, kKml},
    {u"Document", kKml, kDocument},
    {u"Document", kFolder, kDocument},
    {u"name", kDocument, kDocumentName},
    {u"Style", kKml, kStyle},
    {u"Style", kDocument, kStyle},
    {u"Style", kPair, kStyle},
    {u"Style", kPlacemark, kStyle},
    {u"StyleMap", kKml, kStyleMap},
    {u"StyleMap", kDocument, kStyleMap},
    {u"StyleMap", kPlacemark, kStyleMap},
    {u"Pair", kStyleMap, kPair},
    {u"key", kPair, kPairKey},
    {u"styleUrl", kPair, kPairStyleUrl},
    {u"IconStyle", kStyle, kIconStyle},
    {u"Icon", kIconStyle, kIcon},
    {u"href", kIcon, kIconHref},
    {u"LineStyle", kStyle, kLineStyle},
    {u"color", kLineStyle, kLineColor},
    {u"width", kLineStyle, kLineWidth},
    {u"PolyStyle", kStyle, kPolyStyle},
    {u"color", kPolyStyle, kPolyColor},
    {u"fill", kPolyStyle, kPolyFill},
    {u"Folder", kKml, kFolder},
    {u"Folder", kDocument, kFolder},
    {u"Folder", kFolder, kFolder},
    {u"name", kFolder, kFolderName},
    {u"styleUrl", kFolder, kFolderStyleUrl},
    {u"drawOrder", kFolder, kFolderDrawOrder},
    {u"Placemark", kDocument, kPlacemark},
    {u"Placemark", kFolder, kPlacemark},
    {u"name", kPlacemark, kPlacemarkName},
    {u"Point", kPlacemark, kPoint},
    {u"TimeStamp", kPlacemark, kTimeStamp},
    {u"styleUrl", kPlacemark, kPlacemarkStyleUrl},
    {u"when", kTimeStamp, kWhen},
    {u"coordinates", kPoint, kPointCoordinates},
    {u"LineString", kPlacemark, kLineString},
    {u"LineString", kMultiGeometry, kLineString},
    {u"coordinates", kLineString, kLineCoordinates},
    {u"Polygon", kPlacemark, kPolygon},
    {u"Polygon", kMultiGeometry, kPolygon},
    {u"outerBoundaryIs", kPolygon, kOuterBoundary},
    {u"LinearRing", kOuterBoundary, kLinearRing},
    {u"coordinates", kLinearRing, kRingCoordinates},
    {u"ExtendedData", kPlacemark, kExtendedData},
    {u"Data", kExtendedData, kData},
    {u"value", kData, kDataValue},
    {u"MultiGeometry", kPlacemark, kMultiGeometry},
    {u"description", kPlacemark, kDescription},
    {u"gx:Track", kPlacemark, kGxTrack},
    {u"when", kGxTrack, kGxWhen},
    {u"gx:coord", kGxTrack, kGxCoord},
};

}  // namespace

std::span<const XmlElementRow> ElementTable()
{
    return kRows;
}

void KML_NormalizeCoordinates(std::u16string& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char16_t c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c == u' ' && (out.empty() || out.back() == u' '))
            continue;
        out.push_back(c);
    }
    while (!out.empty() && out.back() == u' ')
        out.pop_back();
    text = std::move(out);
}

std::vector<std::u16string> KML_SplitAtChar(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const size_t next = text.find(separator, start);
        if (next == std::u16string_view::npos || next + 1 == text.size()) {
            pieces.emplace_back(text.substr(start));
            break;
        }
        pieces.emplace_back(text.substr(start, next - start));
        start = next + 1;
    }
    return pieces;
}

std::u16string KML_FileTitle(std::u16string_view path, bool keepExtension)
{
    size_t separator = path.rfind(u'\\');
    if (separator == std::u16string_view::npos)
        separator = path.rfind(u'/');
    std::u16string_view name = separator == std::u16string_view::npos ? path : path.substr(separator + 1);
    if (!keepExtension) {
        const size_t dot = name.rfind(u'.');
        if (dot != std::u16string_view::npos)
            name = name.substr(0, dot);
    }
    return std::u16string(name);
}

}  // namespace KmlDialect
