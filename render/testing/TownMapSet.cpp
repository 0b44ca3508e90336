#include "TownMapSet.h"

#include "CCellIndexWriter.h"
#include "CIniTextWriter.h"
#include "CItemBlockWriter.h"
#include "CMapSetListWriter.h"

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

std::vector<MapPoint> ToMap(const std::vector<Point>& points)
{
    std::vector<MapPoint> out;
    out.reserve(points.size());
    for (const Point& p : points)
        out.push_back(town::ToMap(p));
    return out;
}

// The record's payload by its kind; the style index is the class byte, or for a point its
// one type byte.
std::string Payload(uint8_t kind, const Feature& feature, const std::vector<MapPoint>& points, const RecordBox& box)
{
    if (kind == kPointRecord)
        return std::string(1, static_cast<char>(feature.style));
    if (kind == kAreaRecord) {
        Writer::Area area;
        area.classByte = static_cast<uint8_t>(feature.style);
        area.rings = {Writer::Ring{points, 0, {}}};
        return Writer::AreaPayload(area, box);
    }
    Writer::Line line;
    line.classByte = static_cast<uint8_t>(feature.style);
    line.points = points;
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

MapPoint ToMap(Point p)
{
    return {p.x * kUnitsPerPixel, (kHeight - p.y) * kUnitsPerPixel};
}

uint32_t CellOf(const RecordBox& box)
{
    const int32_t cell = kCellPixels * kUnitsPerPixel;
    // Halves first: the sea's box spans far more than an int32 sum allows.
    const int32_t cx = box[0] / 2 + box[2] / 2, cy = box[1] / 2 + box[3] / 2;
    const int32_t column = std::clamp(cx / cell, 0, kCellColumns - 1);
    const int32_t row = std::clamp(cy / cell, 0, kCellRows - 1);
    return kFirstCell + static_cast<uint32_t>(row * kCellColumns + column);
}

MapPoint CellOrigin(uint32_t cell)
{
    const int32_t n = static_cast<int32_t>(cell - kFirstCell);
    const int32_t size = kCellPixels * kUnitsPerPixel;
    return {n % kCellColumns * size, n / kCellColumns * size};
}

cvnMapTesting::MapSetLayer BuildLayer(const Scene& scene, Stage stage)
{
    const uint8_t kind = kLayers[stage].recordKind;
    std::map<uint32_t, BlockContent> cells;
    RecordBox all{0, 0, kWidth * kUnitsPerPixel, kHeight * kUnitsPerPixel};
    for (const Feature& feature : scene.stages[stage]) {
        const std::vector<MapPoint> points = ToMap(feature.points);
        const RecordBox box = Writer::BoundingBox(points);
        const uint32_t cell = CellOf(box);
        const MapPoint o = CellOrigin(cell);
        BlockContent& content = cells[cell];
        if (content.items.size() >= 0xFFFF)
            throw std::invalid_argument("more features in a cell than a block numbers");
        content.items.push_back(
            BlockItem{{box[0] - o.x, box[1] - o.y, box[2] - o.x, box[3] - o.y}, Payload(kind, feature, points, box), -1});
        content.itemCount = static_cast<uint16_t>(content.items.size());
        all = {std::min(all[0], box[0]), std::min(all[1], box[1]), std::max(all[2], box[2]), std::max(all[3], box[3])};
    }

    cvnMapTesting::MapSetLayer layer;
    layer.header.cellNumber = static_cast<uint16_t>(stage + 1);
    layer.header.recordKind = kind;
    layer.header.firstParameter = kFirstCell;
    layer.header.secondParameter = kLastCell;
    layer.header.workSize = 1u << 16;
    layer.header.box = {all[0], all[1], all[2], all[3]};
    layer.header.xScale = layer.header.yScale = kDegreesPerUnit;
    layer.header.xOffset = static_cast<float>(kWest);
    layer.header.yOffset = static_cast<float>(kSouth);
    layer.header.bounds = {static_cast<float>(kWest + all[0] * kDegreesPerUnit),
                           static_cast<float>(kWest + all[2] * kDegreesPerUnit),
                           static_cast<float>(kSouth + all[1] * kDegreesPerUnit),
                           static_cast<float>(kSouth + all[3] * kDegreesPerUnit)};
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
    const std::string box = Degrees(kWest) + " " + Degrees(kWest + kWidth * kUnitsPerPixel * kDegreesPerUnit) + " " +
                            Degrees(kSouth) + " " + Degrees(kSouth + kHeight * kUnitsPerPixel * kDegreesPerUnit);
    const cvnMapTesting::IniContent ini{{layers,
                                         {"MAP_INFO", {{"BND_BOX", box}}},
                                         {"LIMITRECTANGLE", {{"BOUNDRECT", box}}},
                                         {"TRANSFORMCOORD", {{"MINMAXNATIVEZOOM", "500000 100"}}},
                                         {"COPYRIGHT", {{"1", "town"}}}}};
    cvnMapTesting::MapSetMap map;
    map.container = "town.cvi";
    map.configName = CMapSetListWriter::kBaseMapInfo;
    map.configuration = cvnMapTesting::CIniTextWriter::Build(ini);
    for (int32_t s = 0; s < kStages; ++s)
        map.layers.push_back(BuildLayer(scene, static_cast<Stage>(s)));
    map.files = {CMapSetListWriter::LanguageList(CMapSetListWriter::kBaseMapList, {{"40", CMapSetListWriter::kBaseMapInfo}})};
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
