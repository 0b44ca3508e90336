#include "TownMapSet.h"

#include "CCellIndexWriter.h"
#include "CIniTextWriter.h"
#include "CItemBlockWriter.h"
#include "CMapSetListWriter.h"
#include "CellGrid.h"
#include "KindDecoder.h"

#include <algorithm>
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

// The record's payload by its kind; the style index is the type byte the layer's name group
// maps to the class. A point's record is its two type bytes, the style index and 0, with no
// feature code after them (the point decoder reads no type byte from a shorter one). Steps
// too long for a byte escape to 16-bit or absolute form, which the layers allow
// (kCoordEscapes); a record whose box is a point has no escapes.
std::string Payload(uint8_t kind, const Feature& feature, const std::vector<MapPoint>& points, const RecordBox& box)
{
    if (kind == kPointRecord)
        return std::string{static_cast<char>(feature.style), '\0'};
    const bool escapes = box[0] != box[2] || box[1] != box[3];
    if (kind == kAreaRecord) {
        Writer::Area area;
        area.classByte = static_cast<uint8_t>(feature.style);
        area.rings = {Writer::Ring{points, 0, {}}};
        area.escapes = escapes;
        return Writer::AreaPayload(area, box);
    }
    Writer::Line line;
    line.classByte = static_cast<uint8_t>(feature.style);
    line.points = points;
    line.escapes = escapes;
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

cvnMapTesting::MapSetLayer BuildLayer(const Scene& scene, Stage stage)
{
    const uint8_t kind = kLayers[stage].recordKind;
    const RecordBox extent = Extent(scene, stage);
    std::map<uint32_t, BlockContent> cells;
    for (const Feature& feature : scene.stages[stage]) {
        const std::vector<MapPoint> points = ToMap(feature.points);
        const RecordBox box = Writer::BoundingBox(points);
        const uint32_t cell = CellOf(box, extent);
        const RecordBox o = CellRectOf(cell, extent);
        BlockContent& content = cells[cell];
        if (content.items.size() >= 0xFFFF)
            throw std::invalid_argument("more features in a cell than a block numbers");
        content.items.push_back(
            BlockItem{{box[0] - o[0], box[1] - o[1], box[2] - o[0], box[3] - o[1]}, Payload(kind, feature, points, box), -1});
        content.itemCount = static_cast<uint16_t>(content.items.size());
    }

    cvnMapTesting::MapSetLayer layer;
    layer.header.cellNumber = static_cast<uint16_t>(stage + 1);
    layer.header.recordKind = kind;
    layer.header.unused = kCoordEscapes;   // the coordinate flags: delta runs may escape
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
    layer.cacheRecordCount = static_cast<uint32_t>(scene.stages[stage].size());
    return layer;
}

cvnMapTesting::MapSet BuildMapSet(const Scene& scene)
{
    cvnMapTesting::IniSection layers{"LAYERS", {{"NUMBER", std::to_string(kStages)}}};
    for (int32_t s = 0; s < kStages; ++s)
        layers.keys.push_back({std::to_string(s), std::string(kLayers[s].name) + " L" + std::to_string(s)});
    // A group a layer: "<name> 1 <layer> ( <class of type byte 0> <of 1> ... )".
    cvnMapTesting::IniSection groups{"GROUPS", {{"NUMBER", std::to_string(kStages)}}};
    for (int32_t s = 0; s < kStages; ++s) {
        std::string text = std::string(kLayers[s].name) + " 1 " + std::to_string(s) + " (";
        for (const uint16_t c : kClasses[s])
            text += " " + std::to_string(c);
        groups.keys.push_back({std::to_string(s), text + " )"});
    }
    const std::string box = Degrees(kWest) + " " + Degrees(kWest + kWidth * kUnitsPerPixel * kDegreesPerUnit) + " " +
                            Degrees(kSouth) + " " + Degrees(kSouth + kHeight * kUnitsPerPixel * kDegreesPerUnit);
    const cvnMapTesting::IniContent ini{{layers,
                                         {"MAP_INFO", {{"BND_BOX", box}}},
                                         {"LIMITRECTANGLE", {{"BOUNDRECT", box}}},
                                         {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "500000 100"}}},
                                         {"COPYRIGHT", {{"1", "town"}}},
                                         groups}};
    cvnMapTesting::MapSetMap map;
    map.container = "town.cvi";
    map.configName = CMapSetListWriter::kBaseMapInfo;
    map.configuration = cvnMapTesting::CIniTextWriter::Build(ini);
    for (int32_t s = 0; s < kStages; ++s)
        map.layers.push_back(BuildLayer(scene, static_cast<Stage>(s)));
    map.files = {CMapSetListWriter::LanguageList(CMapSetListWriter::kBaseMapList, {{"40", CMapSetListWriter::kBaseMapInfo}})};
    for (size_t s = 0; s < map.layers.size(); ++s)
        map.files.push_back({"L" + std::to_string(s) + ".clt", map.layers[s].index});
    cvnMapTesting::MapSet set;
    set.maps = {map};
    set.layerCache = true;
    return set;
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
