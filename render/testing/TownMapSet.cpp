#include "TownMapSet.h"

#include "CCellIndexWriter.h"
#include "CIniTextWriter.h"
#include "CItemBlockWriter.h"
#include "CLayerRecordField.h"
#include "CMapSetListWriter.h"
#include "CRoutingConfig.h"
#include "RouteAttributes.h"
#include "CellGrid.h"
#include "KindDecoder.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace town {

namespace {

using cvnMapTesting::BlockContent;
using cvnMapTesting::BlockItem;
using cvnMapTesting::CCellIndexWriter;
using cvnMapTesting::CellIndexEntry;
using cvnMapTesting::CItemBlockWriter;
using cvnMapTesting::CLayerFileWriter;
using cvnMapTesting::CMapSetListWriter;
using cvnMapTesting::MapPoint;
using cvnMapTesting::RecordBox;
using Writer = cvnMapTesting::CRecordPayloadWriter;

const MapLayerFacts kLayers[kStages] = {
    {"Town_Areas", kAreaRecord}, {"Town_Roads", kLineRecord}, {"Town_Lines", kLineRecord},
    {"Town_Icons", kPointRecord}, {"Town_Track", kLineRecord}, {"Town_Route", kLineRecord},
};

// Classes by stage and style index, in the order of the style indexes.
const std::vector<uint16_t> kClasses[kStages] = {
    {1, 2, 3}, {20, 21, 22}, {23, 24, 25, 26, 27, 28, 29}, {36, 37}, {30}, {31},
};

std::vector<MapPoint> ToMap(const std::vector<Point>& points)
{
    std::vector<MapPoint> out;
    out.reserve(points.size());
    for (const Point& p : points)
        out.push_back(town::ToMap(p));
    return out;
}

// The bytes behind a named feature's geometry: its code, then the extended pair whose second
// byte is the record's flag byte with the label bit.
std::string NamedCode(uint32_t code)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>(code >> shift & 0xFF);
    bytes += static_cast<char>(0xFF);
    bytes += static_cast<char>(kLabelFlagByte);
    return bytes;
}

// The record's payload by its kind; the style index is the type byte the layer's name group
// maps to the class. A point's record is its two type bytes, the style index and 0, with no
// feature code after them (the point decoder reads no type byte from a shorter one); a named
// point's first type byte is the marker of its code and pair instead. A named road's type
// byte is that of its named class. Steps too long for a byte escape to 16-bit or absolute
// form, which the layers allow (kCoordEscapes); a record whose box is a point has no escapes.
std::string Payload(Stage stage, size_t index, const Feature& feature, const std::vector<MapPoint>& points,
                    const RecordBox& box)
{
    const uint8_t kind = kLayers[stage].recordKind;
    const bool named = IsNamed(stage, feature);
    if (kind == kPointRecord) {
        if (named)
            return std::string{static_cast<char>(kNamedMarker), '\0'} + NamedCode(FeatureCode(index));
        return std::string{static_cast<char>(feature.style), '\0'};
    }
    const bool escapes = box[0] != box[2] || box[1] != box[3];
    if (kind == kAreaRecord) {
        Writer::Area area;
        area.classByte = static_cast<uint8_t>(feature.style);
        area.rings = {Writer::Ring{points, 0, {}}};
        area.escapes = escapes;
        return Writer::AreaPayload(area, box);
    }
    Writer::Line line;
    line.classByte = static_cast<uint8_t>(named ? NamedTypeByte(stage, feature.style) : feature.style);
    line.points = points;
    line.escapes = escapes;
    if (named) {
        line.marker = kNamedMarker;
        line.code = NamedCode(FeatureCode(index));
    }
    return Writer::LinePayload(line, box);
}

std::string Degrees(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.5f", v);
    return text;
}

}  // namespace

const MapLayerFacts& LayerOf(Stage stage)
{
    return kLayers[stage];
}

uint16_t ClassOf(Stage stage, int32_t style)
{
    return kClasses[stage].at(static_cast<size_t>(style));
}

bool IsNamed(Stage stage, const Feature& feature)
{
    return (stage == kRoads && (feature.style == kCasedRoad || feature.style == kWideRoad)) ||
           (stage == kIcons && feature.style == kCentredIcon);
}

uint8_t NamedTypeByte(Stage stage, int32_t style)
{
    return stage == kRoads && style == kWideRoad ? kNamedWideRoad : kNamedCasedRoad;
}

std::string NameOf(Stage stage, size_t index)
{
    // Some in other languages, with accents, letters beyond A to Z and a lower-case start, as
    // the address search meets them.
    static const char* const kStreets[] = {"Mill",   "Church", "Station", "Market", "Bridge", "Schloß", "Église",
                                           "Harbour", "Oak",   "Elm",     "Linden", "School", "Garden", "Hill",
                                           "Lake",   "de la Forge", "Þingvellir"};
    static const char* const kKinds[] = {" Street", " Road", " Lane", " Avenue"};
    static const char* const kPlaces[] = {"Town Hall", "Old Mill", "Clock Tower", "Museum", "Lookout Tower",
                                          "Chapel",    "Library",  "Watermill",   "Theatre", "Fountain"};
    constexpr size_t kStreetCount = std::size(kStreets), kKindCount = std::size(kKinds);
    constexpr size_t kPlaceCount = std::size(kPlaces);
    if (stage == kRoads) {
        const size_t n = index % (kStreetCount * kKindCount);
        return std::string(kStreets[n % kStreetCount]) + kKinds[n / kStreetCount];
    }
    static const char* const kQuarters[] = {"", "North ", "South ", "East ", "West ", "Upper ", "Lower "};
    const size_t round = index / kPlaceCount;
    const std::string place = kPlaces[index % kPlaceCount];
    return round < std::size(kQuarters) ? kQuarters[round] + place : place + " " + std::to_string(round + 1);
}

MapPoint ToMap(Point p)
{
    return {p.x * kUnitsPerPixel, (kHeight - p.y) * kUnitsPerPixel};
}

RecordBox BoxOf(const Feature& feature)
{
    return Writer::BoundingBox(ToMap(feature.points));
}

RecordBox Extent(const Scene& scene, Stage stage)
{
    RecordBox all{0, 0, kWidth * kUnitsPerPixel, kHeight * kUnitsPerPixel};
    for (const Feature& feature : scene.stages[stage]) {
        const RecordBox box = BoxOf(feature);
        all = {std::min(all[0], box[0]), std::min(all[1], box[1]), std::max(all[2], box[2]), std::max(all[3], box[3])};
    }
    return all;
}

int FinestLevel(const RecordBox& extent)
{
    const int64_t sizeX = int64_t{extent[2]} - extent[0], sizeY = int64_t{extent[3]} - extent[1];
    const int64_t least = int64_t{kCellPixels} * kUnitsPerPixel;
    int level = 0;
    while (level + 1 < kCellLevels && (sizeX >> (level + 1)) >= least && (sizeY >> (level + 1)) >= least)
        ++level;
    return level;
}

uint32_t CellOf(const RecordBox& box, const RecordBox& extent)
{
    const CMapBox e{extent[0], extent[1], extent[2], extent[3]};
    for (int level = FinestLevel(extent); level >= 1; --level) {
        // The aligned grid first, then the shifted one, each cell's rectangle edges included.
        for (int code : {2 * level, 2 * level + 1}) {
            const int64_t w = (int64_t{e.maxX} - e.minX) >> level, t = (int64_t{e.maxY} - e.minY) >> level;
            const int64_t dx = (code & 1) != 0 ? w / 2 : 0, dy = (code & 1) != 0 ? t / 2 : 0;
            const int64_t column = (int64_t{box[0]} - e.minX + dx) / w, row = (int64_t{box[1]} - e.minY + dy) / t;
            const uint32_t cell = CellNumber(column, row, code);
            CMapBox r{};
            if (cell == kNoCell || !CellBounds(cell, e, &r))
                continue;
            if (box[0] >= r.minX && box[1] >= r.minY && box[2] <= r.maxX && box[3] <= r.maxY)
                return cell;
        }
    }
    return 1;
}

RecordBox CellRectOf(uint32_t cell, const RecordBox& extent)
{
    CMapBox r{};
    if (!CellBounds(cell, CMapBox{extent[0], extent[1], extent[2], extent[3]}, &r))
        throw std::invalid_argument("no such cell");
    return {r.minX, r.minY, r.maxX, r.maxY};
}

namespace {

// The stage's features in cells, with the shapes given in map units (null: the scene's own).
std::map<uint32_t, BlockContent> CellsOf(const Scene& scene, Stage stage, const RecordBox& extent,
                                         const std::vector<std::vector<MapPoint>>* shapes)
{
    std::map<uint32_t, BlockContent> cells;
    for (size_t f = 0; f < scene.stages[stage].size(); ++f) {
        const Feature& feature = scene.stages[stage][f];
        const std::vector<MapPoint> points = shapes != nullptr ? shapes->at(f) : ToMap(feature.points);
        const RecordBox box = Writer::BoundingBox(points);
        const uint32_t cell = CellOf(box, extent);
        const RecordBox o = CellRectOf(cell, extent);
        BlockContent& content = cells[cell];
        if (content.items.size() >= 0xFFFF)
            throw std::invalid_argument("more features in a cell than a block numbers");
        content.items.push_back(BlockItem{
            {box[0] - o[0], box[1] - o[1], box[2] - o[0], box[3] - o[1]}, Payload(stage, f, feature, points, box), -1});
        content.itemCount = static_cast<uint16_t>(content.items.size());
    }
    return cells;
}

// A layer over extent with the cells' blocks stored one after the other behind the header and
// a version 0 index of them.
cvnMapTesting::MapSetLayer MakeLayer(uint16_t number, uint8_t kind, uint8_t coordFlags, const RecordBox& extent,
                                     const std::map<uint32_t, BlockContent>& cells, uint32_t records)
{
    cvnMapTesting::MapSetLayer layer;
    layer.header.cellNumber = number;
    layer.header.recordKind = kind;
    layer.header.unused = coordFlags;
    // The walks take the grid's levels from the first and last cell present.
    layer.header.firstParameter = cells.empty() ? 1 : cells.begin()->first;
    layer.header.secondParameter = cells.empty() ? 1 : cells.rbegin()->first;
    layer.header.workSize = 1u << 16;
    layer.header.box = extent;
    layer.header.xScale = layer.header.yScale = kDegreesPerUnit;
    layer.header.xOffset = static_cast<float>(kWest);
    layer.header.yOffset = static_cast<float>(kSouth);
    layer.header.bounds = {static_cast<float>(kWest + extent[0] * kDegreesPerUnit),
                           static_cast<float>(kWest + extent[2] * kDegreesPerUnit),
                           static_cast<float>(kSouth + extent[1] * kDegreesPerUnit),
                           static_cast<float>(kSouth + extent[3] * kDegreesPerUnit)};
    layer.cells.clear();
    std::vector<CellIndexEntry> entries;
    for (const auto& [cell, content] : cells) {
        const std::string stored = CItemBlockWriter::Content(content);
        entries.push_back({cell, static_cast<uint32_t>(CLayerFileWriter::kHeaderSize + layer.cells.size()),
                           static_cast<uint32_t>(stored.size()), 0});
        layer.cells += stored;
    }
    layer.index = CCellIndexWriter::Entries(entries, false);
    layer.cacheRecordCount = records;
    return layer;
}

}  // namespace

std::vector<std::pair<uint32_t, uint32_t>> RoadPositions(const Scene& scene, const Streets& streets)
{
    const RecordBox extent = Extent(scene, kRoads);
    // As CellsOf numbers them: a cell's records from 1 in road order.
    std::vector<std::pair<uint32_t, uint32_t>> positions;
    std::map<uint32_t, uint32_t> counts;
    for (const std::vector<MapPoint>& shape : streets.shapes) {
        const uint32_t cell = CellOf(Writer::BoundingBox(shape), extent);
        positions.emplace_back(cell, ++counts[cell]);
    }
    return positions;
}

cvnMapTesting::MapSetLayer BuildLayer(const Scene& scene, Stage stage)
{
    const RecordBox extent = Extent(scene, stage);
    // The coordinate flags: delta runs may escape.
    return MakeLayer(static_cast<uint16_t>(stage + 1), kLayers[stage].recordKind, kCoordEscapes, extent,
                   CellsOf(scene, stage, extent, nullptr), static_cast<uint32_t>(scene.stages[stage].size()));
}

namespace {

std::string Word(const std::vector<uint8_t>& values)
{
    std::string text = std::to_string(values.size());
    for (const uint8_t v : values)
        text += " " + std::to_string(v);
    return text;
}

// The arc layer: a road-link record a piece of street, its ends the corners of its box, its
// feature's cell and record as its link values, the level in its extra byte and its class in
// the route bytes, laid out as the map's routing section gives them (the standard layout).
cvnMapTesting::MapSetLayer ArcLayer(const Scene& scene, const Streets& streets)
{
    const RecordBox extent = Extent(scene, kRoads);
    const std::vector<std::pair<uint32_t, uint32_t>> positions = RoadPositions(scene, streets);
    CMapRoutingRecord record;
    record.mapType = CMapRoutingRecord::kDetail;
    ApplyStandardRouteLayout(record);
    std::map<uint32_t, BlockContent> cells;
    uint32_t linkId = 0;
    for (const StreetPiece& piece : streets.pieces) {
        const std::vector<MapPoint>& shape = streets.shapes.at(piece.road);
        const MapPoint a = shape.at(piece.firstNode), b = shape.at(piece.secondNode);
        CLayerRecordField field;
        field.Init(&record);
        field.SetSpeedCategory(piece.speedCategory);
        Writer::LinkHeader header;
        header.firstNode = piece.firstNode;
        header.secondNode = piece.secondNode;
        header.linkValue = piece.oneWay;
        header.bit31 = true;   // the extra byte follows the tail
        header.longValue = positions[piece.road].first;
        header.shortValue = static_cast<uint16_t>(positions[piece.road].second);
        std::string payload = Writer::LinkWord(++linkId, (a.x > b.x ? 1 : 0) + (a.y > b.y ? 2 : 0)) +
                              Writer::LinkHeaderBytes(header) + Writer::ShortTail({});
        payload += '\0';   // extra byte: level 0
        payload.append(reinterpret_cast<const char*>(field.RouteBytes()), kRouteByteCount);
        const RecordBox box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        const uint32_t cell = CellOf(box, extent);
        const RecordBox o = CellRectOf(cell, extent);
        BlockContent& content = cells[cell];
        if (content.items.size() >= 0xFFFF)
            throw std::invalid_argument("more arcs in a cell than a block numbers");
        content.items.push_back(BlockItem{{box[0] - o[0], box[1] - o[1], box[2] - o[0], box[3] - o[1]}, payload, -1});
        content.itemCount = static_cast<uint16_t>(content.items.size());
    }
    return MakeLayer(static_cast<uint16_t>(kArcLayer + 1), kArcRecord, 0, extent, cells,
                     static_cast<uint32_t>(streets.pieces.size()));
}

// "routing.cfg": distances scaled by the cosine of the town's latitude, one routing set, the
// speeds of the categories in km/h. The cosine is scaled by 4096, so the multiplier that weighs
// north-south distance is 2^12: both axes count in the same units.
std::string RoutingCfg()
{
    const long cosine = std::lround(4096 * std::cos(kSouth * M_PI / 180));
    cvnMapTesting::IniSection speeds{"SPEED", {{"CATEGORIES_QTY", std::to_string(kRoadSpeeds.size())}}};
    for (size_t c = 0; c < kRoadSpeeds.size(); ++c)
        speeds.keys.push_back({"V_CAT_" + std::to_string(c), std::to_string(kRoadSpeeds[c])});
    return cvnMapTesting::CIniTextWriter::Build(cvnMapTesting::IniContent{
        {{"COS_LAT_TABLE_INFO", {{"STEP", "100"}, {"BITS_QTY", "12"}, {"ORIGIN_INDEX", "0"}, {"TABLE_SIZE", "1"}}},
         {"COS_LAT_TABLE", {{"0", std::to_string(cosine)}}},
         {"ROUTING", {{"ROUTING_SETS", "1"}}},
         speeds}});
}

// "rte_bm.cfg": the endpoint search's growing area (map units), which a routable map carries
// beside its routing configuration; the routing engine refuses a map set without it.
std::string SearchAreaCfg()
{
    return cvnMapTesting::CIniTextWriter::Build(cvnMapTesting::IniContent{
        {{"SEARCH_AREA",
          {{"INITIAL_RADIUS", "20000"}, {"INCREASE_VAL", "10000"}, {"MAX_SIZE", "100000"}, {"MAX_CONNECTS_QTY", "10"}}}}});
}

// The classes by type byte of a layer's name group: the styles' own, then, for the layers with
// names, the classes of the named type bytes (a named road's, a named point's marker).
std::vector<uint16_t> NamedClassList(Stage stage)
{
    std::vector<uint16_t> classes = kClasses[stage];
    const auto place = [&](uint8_t typeByte, uint16_t value) {
        if (classes.size() <= typeByte)
            classes.resize(typeByte + 1u, kClasses[stage][0]);
        classes[typeByte] = value;
    };
    if (stage == kRoads) {
        place(kNamedCasedRoad, ClassOf(kRoads, kCasedRoad));
        place(kNamedWideRoad, ClassOf(kRoads, kWideRoad));
    } else if (stage == kIcons) {
        place(kNamedMarker, ClassOf(kIcons, kCentredIcon));
    }
    return classes;
}

cvnMapTesting::MapSet MapSetOf(const Scene& scene, const Streets* streets)
{
    const int32_t layerCount = streets != nullptr ? kArcLayer + 1 : kStages;
    cvnMapTesting::IniSection layers{"LAYERS", {{"NUMBER", std::to_string(layerCount)}}};
    for (int32_t s = 0; s < kStages; ++s)
        layers.keys.push_back({std::to_string(s), std::string(kLayers[s].name) + " L" + std::to_string(s)});
    if (streets != nullptr)
        layers.keys.push_back({std::to_string(kArcLayer), std::string(kArcLayerName) + " L" + std::to_string(kArcLayer)});
    // A group a layer: "<name> 1 <layer> ( <class of type byte 0> <of 1> ... )".
    cvnMapTesting::IniSection groups{"GROUPS", {{"NUMBER", std::to_string(kStages)}}};
    for (int32_t s = 0; s < kStages; ++s) {
        std::string text = std::string(kLayers[s].name) + " 1 " + std::to_string(s) + " (";
        for (const uint16_t c : NamedClassList(static_cast<Stage>(s)))
            text += " " + std::to_string(c);
        groups.keys.push_back({std::to_string(s), text + " )"});
    }
    const std::string box = Degrees(kWest) + " " + Degrees(kWest + kWidth * kUnitsPerPixel * kDegreesPerUnit) + " " +
                            Degrees(kSouth) + " " + Degrees(kSouth + kHeight * kUnitsPerPixel * kDegreesPerUnit);
    cvnMapTesting::IniContent ini{{layers,
                                   {"MAP_INFO", {{"BND_BOX", box}}},
                                   {"LIMITRECTANGLE", {{"BOUNDRECT", box}}},
                                   {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "500000 100"}}},
                                   {"COPYRIGHT", {{"1", "town"}}},
                                   groups}};
    // The names by feature code, a section a named layer.
    for (const Stage stage : {kRoads, kIcons}) {
        cvnMapTesting::IniSection names{"NAMES_L" + std::to_string(static_cast<int>(stage)), {}};
        for (size_t f = 0; f < scene.stages[stage].size(); ++f)
            if (IsNamed(stage, scene.stages[stage][f]))
                names.keys.push_back({std::to_string(FeatureCode(f)), NameOf(stage, f)});
        if (!names.keys.empty())
            ini.sections.push_back(names);
    }
    if (streets != nullptr) {
        // The roads layer is the one group of the one routing set, the arcs its road links;
        // the arcs cover it whole.
        ini.sections.push_back({"ROUTING",
                                {{"RTE_MAP_TYPE", "DETAIL"},
                                 {"ROUTING_GRP", Word({static_cast<uint8_t>(kRoads)})},
                                 {"ROUTING_SETS", Word({1})},
                                 {"RDB_LAYERS", std::to_string(kArcLayer)},
                                 {"PRIM_LS_QTY", "1"},
                                 {"IS_RIGHT_SIDE_MOVING", "Y"}}});
    }
    cvnMapTesting::MapSetMap map;
    map.container = "town.cvi";
    map.configName = CMapSetListWriter::kBaseMapInfo;
    map.configuration = cvnMapTesting::CIniTextWriter::Build(ini);
    for (int32_t s = 0; s < kStages; ++s) {
        const auto stage = static_cast<Stage>(s);
        if (streets != nullptr && stage == kRoads) {
            const RecordBox extent = Extent(scene, stage);
            map.layers.push_back(MakeLayer(static_cast<uint16_t>(stage + 1), kLayers[stage].recordKind, kCoordEscapes,
                                           extent, CellsOf(scene, stage, extent, &streets->shapes),
                                           static_cast<uint32_t>(scene.stages[stage].size())));
        } else {
            map.layers.push_back(BuildLayer(scene, stage));
        }
    }
    if (streets != nullptr)
        map.layers.push_back(ArcLayer(scene, *streets));
    map.files = {CMapSetListWriter::LanguageList(CMapSetListWriter::kBaseMapList, {{"40", CMapSetListWriter::kBaseMapInfo}})};
    for (size_t s = 0; s < map.layers.size(); ++s)
        map.files.push_back({"L" + std::to_string(s) + ".clt", map.layers[s].index});
    if (streets != nullptr) {
        map.files.push_back({"routing.cfg", RoutingCfg()});
        map.files.push_back({"rte_bm.cfg", SearchAreaCfg()});
    }
    cvnMapTesting::MapSet set;
    set.maps = {map};
    set.layerCache = true;
    return set;
}

}  // namespace

cvnMapTesting::MapSet BuildMapSet(const Scene& scene)
{
    return MapSetOf(scene, nullptr);
}

cvnMapTesting::MapSet BuildRoutingMapSet(const Scene& scene)
{
    const Streets streets = BuildStreets(scene);
    return MapSetOf(scene, &streets);
}

Scene MakeScene(uint32_t seed)
{
    Scene scene;
    std::FILE* file = std::tmpfile();
    if (file == nullptr)
        std::abort();
    WriteScene(file, seed);
    std::rewind(file);
    const bool read = ReadScene(file, &scene);
    std::fclose(file);
    if (!read)
        std::abort();
    return scene;
}

}  // namespace town
