// Looks at one map feature at a time. A caller moves the cursor onto a feature and asks for its
// facets; each facet is created on first request, bound to the cursor, loaded on demand and
// reset (not freed) by the next move, so a walk over many features allocates its facets once.
// A cursor belongs to one client thread and takes no lock.
#pragma once

#include "CFeatureId.h"
#include "CFeatureRecords.h"
#include "CRecordDecoder.h"

#include <cstdint>

class CAttributeTable;
class CFeatureReader;
class CMapSet;
class CMarineTypeMap;
class IDbCollation;
class IExtValueZoom;
struct CFeaturePlaceRecord;
class IFeatureImages;
class CRoutingAttrRecord;
class CTextRecord;
class IFeatureNameSource;
class IFeatureNameSources;
class IFeatureTables;
struct CLayerData;

// The cursor's geometry facet: it owns the reader and is valid while the reader stands on a
// feature.
class CFeatureGeometry final : public CAttrRecord {
public:
    CFeatureGeometry(CLayerData* layerData, IFeatureTables* tables);
    ~CFeatureGeometry() override;
    void Reset() override;
    int Load() override;
    CFeatureReader* Reader() const { return m_reader; }

private:
    CFeatureReader* m_reader;
};

class CFeatureCursor {
public:
    static constexpr uint8_t kPositioned = 0x01;
    // Positioned from a place record whose names are already in the text record.
    static constexpr uint8_t kFromPlaceRecord = 0x02;

    // mapData (may be null) gives the attribute tables the class words decode through, names
    // (may be null) the layers' name sources.
    CFeatureCursor(CLayerData* layerData, IFeatureTables* tables, const CAttributeTable* mapData = nullptr,
                   IFeatureNameSources* names = nullptr);
    virtual ~CFeatureCursor();
    CFeatureCursor(const CFeatureCursor&) = delete;
    CFeatureCursor& operator=(const CFeatureCursor&) = delete;

    // Not positioned; every existing facet reset.
    void Invalidate();
    // Resets the valid facets but the geometry.
    void ResetValidParts();
    // Stands on the feature; a move to the feature the reader already holds keeps every facet.
    void MoveTo(const CFeaturePos& pos);
    // Stands on a road segment's feature in an engine layer: its record number is the cell,
    // its element the record.
    void MoveToSegment(uint32_t layerIndex, const CFeatureId& segment);
    // Stands on the index-th position of a place record, with the place record's names in the
    // text record and its name and label values in front of the decoded ones. An index past the
    // positions leaves the cursor not positioned.
    void MoveToPosition(const CFeaturePlaceRecord& place, uint16_t index);

    CFeatureGeometry* GetGeometry();
    CFeatureAttrRecord* GetAttributeRecord();
    CFeatureExtRecord* GetExtRecord();
    CTextRecord* GetTextRecord();
    CLabelRecord* GetLabelRecord();
    CIconRefRecord* GetIconRecord();
    // The routing facet of kinds 13 and 17 to 24.
    CRoutingAttrRecord* GetRoutingRecord();
    // The text panel of a kind-22 feature, inside the routing facet.
    CTextPanelRecord* GetPanelRecord();

    // The current feature's decoder after decoding it; null when nothing decodes.
    const CRecordDecoder* DecodedFeature();
    // Kind 16: the decoded text; other kinds: "" when the label flag is set, else null.
    const char* GetFeatureText();
    // The text to draw beside the feature's shape: its own text, else its full name.
    const char* GetShapeText();
    // The code page of the name key of the feature's layer; null when none.
    const IDbCollation* GetNameCollation();

    // The kind of the feature's attribute record; 255 when it has none.
    uint8_t CurrentKind();
    const CAttributeTable* MapData() const { return m_mapData; }
    CLayerData* LayerData() const { return m_layerData; }
    IFeatureTables* Tables() const { return m_tables; }
    IFeatureNameSources* NameSources() const { return m_names; }
    // Not owned; null for none. Facets already loaded keep what they read.
    void SetNameSources(IFeatureNameSources* names) { m_names = names; }
    // The map data's image tables and the session's marine types (either may be null).
    void SetImages(IFeatureImages* images) { m_images = images; }
    IFeatureImages* Images() const { return m_images; }
    void SetMarineTypes(CMarineTypeMap* marine) { m_marine = marine; }
    // The layer records the attribute record takes its display values from (may be null; not
    // owned).
    void SetLayerRecords(const CLayerRecordTable* records) { m_layerRecords = records; }
    const CLayerRecordTable* LayerRecords() const { return m_layerRecords; }
    CMarineTypeMap* MarineTypes() const { return m_marine; }
    // The current zoom level of the view the cursor reads for (may be null: none; not owned).
    void SetZoom(const IExtValueZoom* zoom) { m_zoom = zoom; }
    const IExtValueZoom* Zoom() const { return m_zoom; }
    // The name source of an engine layer; null without sources.
    IFeatureNameSource* NameSource(uint32_t layerIndex) const;

    uint8_t PositionState() const { return m_positionState; }
    bool GeometryReady() const { return m_geometryReady != 0; }
    // The facet held, or null when never created.
    const CAttrRecord* PeekGeometry() const { return m_geometry; }
    const CAttrRecord* PeekAttributeRecord() const { return m_attribute; }
    const CAttrRecord* PeekTextRecord() const;

private:
    template <class T, class Make>
    T* Access(T*& part, Make make);
    bool ReaderStandsOn(const CFeaturePos& pos) const;
    bool ReaderStandsOnSegment(uint32_t layerIndex, const CFeatureId& segment) const;
    // The geometry part, created when missing; null when memory runs out.
    CFeatureGeometry* EnsureGeometryPart();

    CLayerData* m_layerData;
    IFeatureTables* m_tables;
    const CAttributeTable* m_mapData;
    IFeatureNameSources* m_names;
    IFeatureImages* m_images = nullptr;
    CMarineTypeMap* m_marine = nullptr;
    const IExtValueZoom* m_zoom = nullptr;
    const CLayerRecordTable* m_layerRecords = nullptr;
    uint8_t m_positionState = 0;
    int32_t m_geometryReady = 0;
    CFeatureAttrRecord* m_attribute = nullptr;
    CFeatureExtRecord* m_ext = nullptr;
    CTextRecord* m_text = nullptr;
    CFeatureGeometry* m_geometry = nullptr;
    CRoutingAttrRecord* m_routing = nullptr;
    CLabelRecord* m_label = nullptr;
    CIconRefRecord* m_icon = nullptr;
};

// A new cursor over the map set's layer data and the engine's attribute tables; null without a
// map set or when memory runs out.
CFeatureCursor* CreateFeatureCursor(CMapSet* set, IFeatureTables* tables = nullptr, IFeatureNameSources* names = nullptr);
