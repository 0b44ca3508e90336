// The highlight pass, which draws the features of the highlight set in the highlight colour
// after the display list, and feature picking: the distinct map features under a tapped point,
// as result records for the map's information pop-ups.
#include "MapViewDrawer.h"

#include "CFeatureHandle.h"
#include "CFeatureId.h"
#include "CMapView.h"
#include "CViewTransform.h"
#include "FeaturePicker.h"
#include "MapCanvas.h"
#include "MapSymbolSet.h"
#include "cvnSkinStyles.h"

#include <algorithm>
#include <new>
#include <optional>

namespace {

constexpr int32_t kPointCategory = 11;
constexpr int32_t kAreaCategory = 12;
constexpr int32_t kLineCategory = 13;
constexpr uint32_t kPointSymbolKind = 2;
// The shapes of the full geometry, with the view taken from the feature's cell.
constexpr int kFullShape = 0;

}  // namespace

void MapViewDrawer::DrawHighlights()
{
    if (mapView == nullptr || canvas == nullptr)
        return;
    for (const MarkedFeature& marker : markers) {
        CFeatureId id;
        id.recordNumber = static_cast<uint32_t>(marker.record);
        id.elementIndex = static_cast<uint16_t>(marker.kind);
        id.layerWord = static_cast<uint16_t>(marker.layer);
        std::unique_ptr<CFeatureHandle> feature(mapView->GetFeatureAccess().CreateFeatureHandle(id));
        // An identifier that no longer resolves is passed over.
        if (feature == nullptr || feature->Item() == nullptr)
            continue;
        HighlightedFeature shape;
        shape.category = feature->GetRecord()->GetGeometryKind();
        shape.typeCode = feature->GetTypeCode();
        const CShapeSet* shapes = feature->GetShapeSet(kFullShape, true);
        if (shapes == nullptr)
            continue;
        const CShapeRef* ref = nullptr;
        if (shape.category == kPointCategory || shape.category == kSpotCategory) {
            ref = shapes->GetPointRef();
            if (const CPointShape* point = ref != nullptr ? ref->GetPoints() : nullptr) {
                shape.points = &point->point;
                shape.count = 1;
            }
        } else if (shape.category == kAreaCategory) {
            ref = shapes->GetAreaRef();
            if (const CAreaShape* area = ref != nullptr ? ref->GetAreas() : nullptr) {
                shape.points = area->points.data();
                shape.count = static_cast<int32_t>(area->points.size());
                shape.edgeFlags = area->flags.size() == area->points.size() ? area->flags.data() : nullptr;
            }
        } else if (shape.category == kLineCategory) {
            ref = shapes->GetLineRef();
            if (const CLineShape* line = ref != nullptr ? ref->GetLines() : nullptr) {
                shape.points = line->points.data();
                shape.count = static_cast<int32_t>(line->points.size());
                if (line->partStarts.size() >= 2) {
                    shape.partStarts = line->partStarts.data();
                    shape.parts = static_cast<int32_t>(line->partStarts.size()) - 1;
                }
            }
        }
        DrawHighlightedFeature(shape);
    }
}

void MapViewDrawer::DrawHighlightedFeature(const HighlightedFeature& feature)
{
    if (canvas == nullptr || feature.points == nullptr || feature.count <= 0)
        return;
    const uint32_t colour = MapSymbolSet::GetMapColor(kHighlightColour);
    switch (feature.category) {
    case kPointCategory:
        DrawHighlightPoint(feature.points[0].x, feature.points[0].y,
                           symbolSet != nullptr ? symbolSet->GetPointSymbol(feature.typeCode) : nullptr, colour);
        return;
    case kSpotCategory: {
        const cvnSkin::StyleRecord* symbol = nullptr;
        if (symbolSet != nullptr && feature.brandNumber >= 0)
            symbol = symbolSet->GetBrandSymbol(feature.brandNumber);
        if (symbol == nullptr && symbolSet != nullptr)
            symbol = symbolSet->GetPoiSymbol(feature.typeCode);
        DrawHighlightPoint(feature.points[0].x, feature.points[0].y, symbol, colour);
        return;
    }
    case kAreaCategory:
    case kLineCategory: {
        if (symbolSet == nullptr)
            return;
        const bool area = feature.category == kAreaCategory;
        const cvnSkin::StyleRecord* style =
            area ? symbolSet->GetAreaSymbol(kHighlightAreaSymbol) : symbolSet->GetLineSymbol(kHighlightLineSymbol);
        overlayPainter.resize(static_cast<size_t>(feature.count));
        for (int32_t i = 0; i < feature.count; ++i)
            overlayPainter[static_cast<size_t>(i)] = PainterPoint{feature.points[i].x, feature.points[i].y};
        const auto bucket = static_cast<uint32_t>(currentBucket);
        if (area || feature.partStarts == nullptr) {
            painters.DrawFeature(style, overlayPainter.data(), static_cast<uint32_t>(feature.count), colour,
                                 area ? feature.edgeFlags : nullptr, nullptr, bucket);
            return;
        }
        // Each part of a line on its own, so that no segment joins two parts.
        for (int32_t p = 0; p < feature.parts; ++p) {
            const int32_t first = feature.partStarts[p];
            const int32_t end = std::min<int32_t>(feature.partStarts[p + 1], feature.count);
            if (end - first >= 2)
                painters.DrawFeature(style, overlayPainter.data() + first, static_cast<uint32_t>(end - first), colour,
                                     nullptr, nullptr, bucket);
        }
        return;
    }
    default:
        return;  // texts and the rest are not highlighted
    }
}

void MapViewDrawer::DrawHighlightPoint(int32_t x, int32_t y, const cvnSkin::StyleRecord* symbol, uint32_t colour)
{
    if (painters.perspective)
        projection.Project(x, y, &x, &y);
    const auto* style = symbol != nullptr && symbol->kind == kPointSymbolKind
                            ? dynamic_cast<const cvnSkin::SymbolStyle*>(symbol)
                            : nullptr;
    SymbolPainter* painter = style != nullptr ? painters.SymbolPainterOf(style->painterType) : nullptr;
    if (painter != nullptr)
        painter->Draw(PainterPoint{x, y}, style);
    else
        canvas->DrawDot(x, y, kHighlightDot, colour);
}

int32_t MapViewDrawer::PickFeatures(ScreenPoint point, std::vector<std::unique_ptr<PickedFeature>>* results,
                                    bool poisOnly)
{
    if (results == nullptr)
        return 0;
    const CViewTransform* transform = ViewTransform();
    std::optional<MapServiceFeaturePicker> own;
    FeaturePicker* picker = pickSource;
    if (picker == nullptr && mapView != nullptr)
        picker = &own.emplace(mapView->GetPicker());
    if (transform == nullptr || picker == nullptr)
        return results->empty() ? 0 : 1;

    ScreenPoint flat = point;
    if (painters.perspective)
        projection.Unproject(point.x, point.y, &flat.x, &flat.y);
    const MapPoint plane = transform->ViewToGeo(flat);
    int32_t radius = poisOnly ? kPoiPickRadius : kPickRadius;
    if (painters.perspective)
        radius *= 2;

    const int32_t count = picker->PickAt(flat, radius);
    for (int32_t i = 0; i < count; ++i) {
        PickCandidate c;
        if (!picker->GetAt(i, &c))
            continue;
        if (poisOnly && c.category != kSpotCategory)
            continue;
        if (c.description == nullptr || c.description[0] == 0)
            continue;
        const bool known = std::any_of(results->begin(), results->end(), [&](const auto& r) {
            return r != nullptr && r->objectNumber == c.objectNumber;
        });
        if (known)
            continue;
        std::unique_ptr<PickedFeature> record(new (std::nothrow) PickedFeature);
        if (record == nullptr)
            continue;
        record->category = c.category;
        record->extent = c.extent;
        record->objectNumber = c.objectNumber;
        record->typeCode = c.typeCode;
        record->brandNumber = c.brandNumber;
        record->description = picker->Decode(i, c.description);
        record->layerName = picker->Decode(i, c.layerName);
        if (c.category == kSpotCategory) {
            record->nameKind = c.nameKind;
            record->nameFlags = c.nameFlags;
        }
        // Points and spots stand at the middle of their box; everything else at the tap.
        if (c.category == kPointCategory || c.category == kSpotCategory) {
            record->x = (c.box[0] + c.box[2]) * 0.5;
            record->y = (c.box[1] + c.box[3]) * -0.5;
        } else {
            record->x = plane.x;
            record->y = -plane.y;
        }
        results->push_back(std::move(record));
    }
    picker->Clear();
    return results->empty() ? 0 : 1;
}
