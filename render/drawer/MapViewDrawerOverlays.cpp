// User overlay items: the five overlay lists, how the drawer walks an item's records through the
// part record of its kind, how each kind is drawn, the symbol groups of point items and the hit
// test on their records.
#include "MapViewDrawer.h"

#include "CViewTransform.h"
#include "MapCanvas.h"
#include "MapLabelLayout.h"
#include "MapSymbolSet.h"
#include "SymbolClusterIndex.h"
#include "cvnSkinStyles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr int64_t kFixedOne = int64_t{1} << 20;  // the projection's 1.0 of sine and cosine
constexpr uint32_t kLineStyle = 0;
constexpr uint32_t kAreaStyle = 1;
constexpr uint32_t kPointSymbol = 2;
constexpr int32_t kLineLabelKind = 9;
constexpr int32_t kPointLabelKind = 15;
constexpr int32_t kPointLabelSymbol = 5;
// A heading within this many degrees of the map's draws the shape as it is.
constexpr int32_t kUnrotatedDegrees = 4;
constexpr float kRadiansPerDegree = -0.0174532924f;  // negative: screen y grows downwards
// A group whose first symbol is more important than this shows that symbol alone.
constexpr uint32_t kAloneImportance = 10000;

int32_t Saturate(__int128 v)
{
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// An item's box (west, north, east, south) as the view plane has it: y is minus the latitude.
MapBox PlaneBox(const double box[4]) { return MapBox{box[0], box[2], -box[1], -box[3]}; }

MapViewDrawer::OverlayRecordPoints StyledPoints(const OverlayPart& part, uint8_t)
{
    const auto& record = static_cast<const OverlayPartC&>(part);
    return {record.points, record.count};
}

MapViewDrawer::OverlayRecordPoints AreaPoints(const OverlayPart& part, uint8_t)
{
    const auto& record = static_cast<const OverlayPartD&>(part);
    return {record.points, record.count};
}

// Kinds 2 and 3 hold one point: in map units for format 1, else as doubles.
MapViewDrawer::OverlayRecordPoints PointPoints(const OverlayPart& part, uint8_t format)
{
    const auto& record = static_cast<const OverlayPartA&>(part);
    if (format == MapDrawKindItem::kMapUnits)
        return {record.mapPoint, 1};
    return {record.point, 1};
}

MapViewDrawer::OverlayRecordPoints SymbolPoints(const OverlayPart& part, uint8_t format)
{
    const auto& record = static_cast<const OverlayPartB&>(part);
    if (format == MapDrawKindItem::kMapUnits)
        return {record.mapPoint, 1};
    return {record.point, 1};
}

}  // namespace

void MapViewDrawer::InitItemProtocol()
{
    itemProtocol[MapDrawKindItem::kStyled] = {&polylineReader, &StyledPoints, nullptr, &MapViewDrawer::FetchRecord,
                                              &MapViewDrawer::DrawStyledRecord};
    itemProtocol[MapDrawKindItem::kArea] = {&areaReader, &AreaPoints, nullptr, &MapViewDrawer::FetchRecord,
                                            &MapViewDrawer::DrawAreaRecord};
    itemProtocol[MapDrawKindItem::kPoint] = {&pointReader, &PointPoints, &MapViewDrawer::PreparePointItem,
                                             &MapViewDrawer::FetchPointRecord, &MapViewDrawer::DrawPointRecord};
    itemProtocol[MapDrawKindItem::kSymbol] = {&symbolReader, &SymbolPoints, nullptr, &MapViewDrawer::FetchRecord,
                                              &MapViewDrawer::DrawSymbolRecord};
    pointConverters[MapDrawKindItem::kGeographic] = &MapViewDrawer::ConvertGeographic;
    pointConverters[MapDrawKindItem::kMapUnits] = &MapViewDrawer::ConvertMapUnits;
    pointConverters[MapDrawKindItem::kProjected] = &MapViewDrawer::ConvertProjected;
}

void MapViewDrawer::AddOverlayItem(MapDrawItem* item, int32_t list)
{
    if (list < kFirstOverlayList || list > kLastOverlayList)
        return;
    overlayLists[static_cast<size_t>(list - kFirstOverlayList)].push_back(item);
}

void MapViewDrawer::RemoveOverlayItem(MapDrawItem* item, int32_t list)
{
    if (list < kFirstOverlayList || list > kLastOverlayList)
        return;
    auto& items = overlayLists[static_cast<size_t>(list - kFirstOverlayList)];
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
}

const std::vector<MapDrawItem*>& MapViewDrawer::OverlayList(int32_t list) const
{
    static const std::vector<MapDrawItem*> kNone;
    if (list < kFirstOverlayList || list > kLastOverlayList)
        return kNone;
    return overlayLists[static_cast<size_t>(list - kFirstOverlayList)];
}

int32_t MapViewDrawer::DrawOverlayList(int32_t list)
{
    const CViewTransform* view = ViewTransform();
    if (view == nullptr || list < kFirstOverlayList || list > kLastOverlayList)
        return 1;
    const auto& items = overlayLists[static_cast<size_t>(list - kFirstOverlayList)];
    CViewTransform transform(*view);
    bool altered = false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (altered) {
            transform = *view;
            altered = false;
        }
        DrawOverlayItem(items[i], transform, &altered);
        painters.DrawQueueLevel(0);
        painters.ClearQueue(false);
    }
    return 1;
}

int32_t MapViewDrawer::DrawOverlayItem(MapDrawItem* base, CViewTransform& transform, bool* altered)
{
    auto* item = dynamic_cast<MapDrawKindItem*>(base);
    if (item == nullptr || item->GetItemKind() >= kItemKinds || item->GetItemFormat() >= kCoordinateFormats)
        return 0;
    const ItemKindProtocol& protocol = itemProtocol[item->GetItemKind()];
    if (protocol.prepare != nullptr && (this->*protocol.prepare)(*item) == 0)
        return 0;
    const double area[4] = {visibleArea.west, visibleArea.north, visibleArea.east, visibleArea.south};
    if (PrepareItem(*item, area, transform, altered) == 0)
        return 0;

    const uint8_t format = item->GetItemFormat();
    const PointConvertRoutine convert = pointConverters[format];
    OverlayPart& part = *protocol.part;
    part.Reset(false);
    // Points of an earlier item are never taken for this one's.
    part.Clear(false);
    symbolRotationRead = false;
    while ((this->*protocol.fetch)(*item, part) != 0) {
        const OverlayRecordPoints record = protocol.points(part, format);
        if (record.points == nullptr || record.count <= 0)
            continue;
        overlayScreen.resize(static_cast<size_t>(record.count));
        if ((this->*convert)(transform, record.points, record.count, overlayScreen.data()) != 0)
            (this->*protocol.draw)(*item, overlayScreen.data(), record.count, transform);
    }
    item->Finish();
    return 1;
}

int32_t MapViewDrawer::PrepareItem(MapDrawKindItem& item, const double area[4], CViewTransform& transform,
                                   bool* altered)
{
    if (item.Prepare(area, ZoomLevel(), homePosition.data()) == 0)
        return 0;
    double box[4] = {};
    if (item.GetBox(box) != 0) {
        double reference[4] = {};
        if (item.GetReferenceBox(reference) == 0) {
            const double world[4] = {-180.0, 90.0, 180.0, -90.0};
            std::copy(world, world + 4, reference);
        }
        transform.ProjectPoint(PlaneBox(box), PlaneBox(reference));
        if (altered != nullptr)
            *altered = true;
    }
    return 1;
}

int32_t MapViewDrawer::PreparePointItem(MapDrawKindItem& item)
{
    std::unique_ptr<SymbolClusterIndex> index(new (std::nothrow) SymbolClusterIndex);
    if (index == nullptr)
        return 0;
    index->SetProjection(clusterTransform.get());
    index->SetMaxRefs(static_cast<MapDrawPointItem&>(item).GetReference());
    hitRecords.push_back(std::move(index));
    return 1;
}

int32_t MapViewDrawer::FetchRecord(MapDrawKindItem& item, OverlayPart& part) { return item.Next(&part); }

int32_t MapViewDrawer::FetchPointRecord(MapDrawKindItem& item, OverlayPart& part)
{
    const int32_t more = item.Next(&part);
    // At the item's end its groups are drawn, while labels and clusters are on.
    if (more == 0 && labelsFlag != 0 && !hitRecords.empty())
        DrawPointGroups(*hitRecords.back());
    return more;
}

int32_t MapViewDrawer::ZoomLevel() const { return symbolSet != nullptr ? symbolSet->GetLevel() : 0; }

int32_t MapViewDrawer::ConvertGeographic(const CViewTransform& transform, const void* points, int32_t count,
                                         ScreenPoint* out)
{
    overlayPlane.resize(static_cast<size_t>(count));
    std::memcpy(overlayPlane.data(), points, static_cast<size_t>(count) * sizeof(MapPoint));
    for (MapPoint& p : overlayPlane)
        p.y = -p.y;
    return transform.GeoToViewPoints(overlayPlane.data(), overlayPlane.size(), out);
}

// Map-unit words are unsigned (the user store's southernmost latitudes and easternmost
// longitudes reach 2^31): they go onto the plane as they are, and the item's box carries them
// where they belong.
int32_t MapViewDrawer::ConvertMapUnits(const CViewTransform& transform, const void* points, int32_t count,
                                       ScreenPoint* out)
{
    overlayPlane.resize(static_cast<size_t>(count));
    const auto* bytes = static_cast<const uint8_t*>(points);
    for (size_t i = 0; i < overlayPlane.size(); ++i) {
        uint32_t words[2];
        std::memcpy(words, bytes + i * sizeof words, sizeof words);
        overlayPlane[i] = MapPoint{static_cast<double>(words[0]), static_cast<double>(words[1])};
    }
    return transform.GeoToViewPoints(overlayPlane.data(), overlayPlane.size(), out);
}

int32_t MapViewDrawer::ConvertProjected(const CViewTransform& transform, const void* points, int32_t count,
                                        ScreenPoint* out)
{
    overlayPlane.resize(static_cast<size_t>(count));
    std::memcpy(overlayPlane.data(), points, static_cast<size_t>(count) * sizeof(MapPoint));
    return transform.GeoToViewPoints(overlayPlane.data(), overlayPlane.size(), out);
}

void MapViewDrawer::DrawStyledRecord(MapDrawKindItem&, const ScreenPoint* points, int32_t count,
                                     const CViewTransform&)
{
    const cvnSkin::StyleRecord* style = polylineReader.styles.ForLevel(ZoomLevel());
    if (style == nullptr || style->kind != kLineStyle)
        return;
    overlayPainter.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        overlayPainter[static_cast<size_t>(i)] = PainterPoint{points[i].x, points[i].y};
    painters.DrawFeature(style, overlayPainter.data(), static_cast<uint32_t>(count), 0, nullptr, &polylineReader.blob,
                         static_cast<uint32_t>(currentBucket));
    const char16_t* label = polylineReader.label;
    if (label != nullptr && label[0] != 0 && labelLayout != nullptr) {
        std::vector<LabelPoint> along(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            along[static_cast<size_t>(i)] = LabelPoint{points[i].x, points[i].y};
        labelLayout->PlaceRepeatedLabels(along.data(), count, label, kLineLabelKind);
    }
}

void MapViewDrawer::DrawAreaRecord(MapDrawKindItem&, const ScreenPoint* points, int32_t count, const CViewTransform&)
{
    const cvnSkin::StyleRecord* style = areaReader.styles.ForLevel(ZoomLevel());
    if (style == nullptr || style->kind != kAreaStyle)
        return;
    overlayPainter.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        overlayPainter[static_cast<size_t>(i)] = PainterPoint{points[i].x, points[i].y};
    painters.DrawFeature(style, overlayPainter.data(), static_cast<uint32_t>(count), 0, areaReader.edgeFlags, nullptr,
                         static_cast<uint32_t>(currentBucket));
}

void MapViewDrawer::DrawPointRecord(MapDrawKindItem&, const ScreenPoint* points, int32_t, const CViewTransform&)
{
    const cvnSkin::StyleRecord* style = pointReader.styles.ForLevel(ZoomLevel());
    const auto* symbolStyle = style != nullptr && style->kind == kPointSymbol
                                  ? dynamic_cast<const cvnSkin::SymbolStyle*>(style)
                                  : nullptr;
    // Grouped as the points of interest are, by the style's importance.
    const SpotSymbol* symbol = symbolStyle != nullptr ? SpotSymbolOf(symbolStyle) : nullptr;
    if (symbol == nullptr || hitRecords.empty())
        return;
    int32_t x = points[0].x;
    int32_t y = points[0].y;
    if (painters.perspective)
        projection.Project(points[0].x, points[0].y, &x, &y);
    hitRecords.back()->AddSymbolAt(x, y, symbol, false, nullptr, nullptr);
    const char16_t* label = pointReader.label;
    if (label != nullptr && label[0] != 0 && labelLayout != nullptr)
        labelLayout->PlacePointLabel(points[0].x, points[0].y, label, kPointLabelKind, kPointLabelSymbol);
}

void MapViewDrawer::DrawSymbolRecord(MapDrawKindItem&, const ScreenPoint* points, int32_t,
                                     const CViewTransform& transform)
{
    const OverlayPartB& record = symbolReader;
    if (canvas == nullptr || record.shape == nullptr || record.shapeCount <= 0)
        return;
    if (!symbolRotationRead) {
        const double rotation = transform.GetRotation();
        const int32_t degrees = std::isfinite(rotation) && std::fabs(rotation) < 1e9 ? static_cast<int32_t>(rotation) : 0;
        symbolRotation = (degrees % 360 + 360) % 360;
        symbolRotationRead = true;
    }
    const int32_t d = ((360 - record.heading % 360) % 360) - symbolRotation;
    const bool rotate = std::abs(d % 360) > kUnrotatedDegrees;
    const double angle = static_cast<double>(static_cast<float>(d) * kRadiansPerDegree);
    const double cosine = std::cos(angle);
    const double sine = std::sin(angle);

    const auto count = static_cast<size_t>(record.shapeCount);
    overlayShape.resize(count * 2);
    for (size_t i = 0; i < count; ++i) {
        const OverlayShapePoint& p = record.shape[i];
        int64_t x = p.x;
        int64_t y = p.y;
        if (rotate) {
            x = static_cast<int64_t>(p.x * cosine - p.y * sine);
            y = static_cast<int64_t>(p.x * sine + p.y * cosine);
        }
        ProjectAtHeight(projection, Saturate(__int128{x} + points[0].x), Saturate(__int128{y} + points[0].y), p.z,
                        &overlayShape[i * 2], &overlayShape[i * 2 + 1]);
    }
    const uint32_t colour = record.colour;
    if (record.fill != 0)
        canvas->FillPolygon(overlayShape.data(), record.shapeCount, colour);
    const int32_t width = record.lineWidth;
    if (width <= 0)
        return;
    for (size_t i = 1; i < count; ++i) {
        const int32_t* a = &overlayShape[(i - 1) * 2];
        const int32_t* b = &overlayShape[i * 2];
        canvas->DrawWideLine(a[0], a[1], b[0], b[1], width, colour);
        // Round joints, and the open end, for wide outlines.
        if (width > 1)
            canvas->DrawDot(b[0], b[1], width, colour);
    }
}

void MapViewDrawer::ProjectAtHeight(const PerspectiveProjection& p, int32_t x, int32_t y, int32_t z, int32_t* outX,
                                    int32_t* outY)
{
    const __int128 dy = int64_t{p.ReferenceRow()} - y;
    const __int128 d = __int128{z} * p.Cosine() + dy * p.Sine() + __int128{p.Distance()} * kFixedOne;
    if (d <= 0) {
        *outX = x;
        *outY = y;
        return;
    }
    const __int128 focal = __int128{p.Focal()} * kFixedOne;
    *outX = Saturate(p.CentreX() + focal * (int64_t{x} - p.CentreX()) / d);
    *outY = Saturate(p.ReferenceRow() - (dy * p.Cosine() - __int128{z} * p.Sine()) * p.Focal() / d);
}

void MapViewDrawer::DrawPointGroups(SymbolClusterIndex& index) { DrawPointGroups(index.GetItems()); }

void MapViewDrawer::DrawPointGroups(SymbolClusterIndex::Items& items)
{
    for (SymbolClusterItem& item : items) {
        std::array<const ClusterSymbol*, SymbolClusterItem::kMaxRefs> refs{};
        size_t n = 0;
        while (n < refs.size() && item.refs[n] != nullptr) {
            refs[n] = item.refs[n];
            ++n;
        }
        if (n == 0)
            continue;
        if (item.byGeo != 0)
            item.settled = 1;
        int32_t w = 0;
        int32_t h = 0;
        refs[0]->GetSize(&w, &h);
        const int32_t s = std::max(w, h) / 2 + 2;
        const int32_t x = item.x;
        const int32_t y = item.y;
        std::array<PainterPoint, SymbolClusterItem::kMaxRefs> at{};
        if (refs[0]->Importance() > kAloneImportance) {
            n = 1;
            at[0] = {x, y};
        } else {
            std::stable_sort(refs.begin(), refs.begin() + static_cast<std::ptrdiff_t>(n),
                             [](const ClusterSymbol* a, const ClusterSymbol* b) {
                                 return a->Importance() > b->Importance();
                             });
            switch (n) {
            case 1: at = {{{x, y}}}; break;
            case 2: at = {{{x - s, y}, {x + s, y}}}; break;
            case 3: at = {{{x, y - s}, {x - s, y + s}, {x + s, y + s}}}; break;
            default: at = {{{x - s, y - s}, {x + s, y - s}, {x - s, y + s}, {x + s, y + s}}}; break;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            const auto* symbol = dynamic_cast<const SpotSymbol*>(refs[i]);
            const cvnSkin::SymbolStyle* style = symbol != nullptr ? symbol->Style() : nullptr;
            SymbolPainter* painter = style != nullptr ? painters.SymbolPainterOf(style->painterType) : nullptr;
            if (painter != nullptr)
                painter->Draw(at[i], style);
        }
    }
}

int32_t MapViewDrawer::HitTestOverlayItem(MapDrawItem* base, int32_t x, int32_t y, int32_t tolerance,
                                          std::vector<int32_t>* ids)
{
    auto* item = dynamic_cast<MapDrawKindItem*>(base);
    const CViewTransform* view = ViewTransform();
    if (item == nullptr || view == nullptr || item->GetItemKind() >= kItemKinds ||
        item->GetItemFormat() >= kCoordinateFormats)
        return 0;
    int32_t px = x;
    int32_t py = y;
    if (painters.perspective)
        projection.Unproject(x, y, &px, &py);
    const int64_t left = int64_t{px} - tolerance;
    const int64_t right = int64_t{px} + tolerance;
    const int64_t top = int64_t{py} - tolerance;
    const int64_t bottom = int64_t{py} + tolerance;
    const RasterViewArea box = GetVisibleBox(Saturate(left), Saturate(top), Saturate(right), Saturate(bottom));
    const double area[4] = {box.west, box.north, box.east, box.south};
    CViewTransform transform(*view);
    if (PrepareItem(*item, area, transform, nullptr) == 0)
        return 0;

    int32_t found = 0;
    if (item->GetItemKind() == MapDrawKindItem::kPoint) {
        const uint8_t format = item->GetItemFormat();
        OverlayPart& part = pointReader;
        part.Reset(false);
        part.Clear(false);
        while (item->Next(&part) != 0) {
            const OverlayRecordPoints record = PointPoints(part, format);
            ScreenPoint at{};
            if ((this->*pointConverters[format])(transform, record.points, 1, &at) == 0)
                continue;
            if (at.x >= left && at.x <= right && at.y >= top && at.y <= bottom) {
                if (ids != nullptr)
                    ids->push_back(part.id);
                found = 1;
            }
        }
    }
    item->Finish();
    return found;
}
