// What a session's map-item list walks of the engine's real objects: the features of one item
// type through a layer reference over the session's layer data, and the cursor a feature
// item's shapes are built from.
//
// A walked feature is named by an identifier whose record number is its cell, its element its
// record in the cell and its layer word its engine layer (as the feature cursor's segment moves
// read it). Records past 65,535 in a cell cannot be named so and are passed over.
#pragma once

#include "CFeatureCursor.h"
#include "CLayerItemRef.h"
#include "IMapItemSources.h"

#include <cstdint>
#include <vector>

class CFeatureReader;
class CMapSession;
struct CLayerData;

// The cell frames of the engine layers met, one per layer, each kept where it was made for
// the walk's life: a feature item holds on to its frame.
class CSessionCellFrames {
public:
    CSessionCellFrames() = default;
    ~CSessionCellFrames();
    CSessionCellFrames(const CSessionCellFrames&) = delete;
    CSessionCellFrames& operator=(const CSessionCellFrames&) = delete;
    // The frame of the selected layer of ref; null when memory runs out.
    const CCellFrame* Of(const CLayerItemRef& ref, uint16_t layer);

private:
    struct Node {
        CCellFrame frame;
        Node* next;
    };
    Node* m_first = nullptr;
};

class CSessionFeatureWalk final : public IMapItemFeatureWalk {
public:
    CSessionFeatureWalk(CMapSession& session, CLayerData* layerData);
    ~CSessionFeatureWalk() override = default;

    int Open(uint16_t itemType, uint16_t* layerId, uint8_t* flagByte) override;
    int Position(const int32_t box[4], const int32_t* filter) override;
    const MapItemFeature* Current() override { return m_hasCurrent ? &m_current : nullptr; }
    void Advance() override;

    // The feature of an identifier as the walk hands it on, its item type the first of its
    // layer; 0 when the identifier names no decodable feature.
    int Describe(const CFeatureId& id, MapItemFeature* out);

private:
    // Fills out from the reader standing on a feature of the layer; false when it cannot be
    // named or has no frame.
    bool Fill(CFeatureReader& reader, CLayerItemRef& ref, uint16_t layer, uint16_t itemType, MapItemFeature* out);
    void Step();

    CMapSession& m_session;
    CLayerData* m_layerData;
    CLayerItemRef m_ref;
    CLayerItemRef m_describeRef;
    CFeatureCursor m_cursor;
    CFeatureCursor m_describeCursor;
    CSessionCellFrames m_frames;
    CCursorFeatureIterator* m_iterator = nullptr;   // m_ref's
    uint16_t m_itemType = 0xFFFF;
    uint16_t m_layer = 0xFFFF;
    uint8_t m_kind = 255;
    MapItemFeature m_current{};
    bool m_hasCurrent = false;
};

// A feature item's cursor: stands on a named feature and hands out its decoded geometry in the
// map units of its layer.
class CSessionShapeSource final : public IShapeFeatureSource {
public:
    // attributes (may be null) decode the features' class words, names (may be null) give
    // their names.
    CSessionShapeSource(CLayerData* layerData, const CAttributeTable* attributes, IFeatureNameSources* names)
        : m_cursor(layerData, nullptr, attributes, names)
    {
    }
    bool MoveToFeature(const CFeatureId& id, uint16_t layer) override;
    void Invalidate() override;
    const ShapeFeatureRecord* Current() const override { return m_hasCurrent ? &m_record : nullptr; }
    CFeatureCursor* FeatureCursor() override { return &m_cursor; }

private:
    CFeatureCursor m_cursor;
    ShapeFeatureRecord m_record;
    std::vector<ScreenPoint> m_points;   // the record's, in map units
    std::vector<uint8_t> m_edgeFlags;    // an area record's
    bool m_hasCurrent = false;
};
