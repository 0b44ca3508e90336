// The output place: one per engine, pointed at the current hit, through which the fetchers
// read the hit's names, text parts, positions, distance, location and media. Pointing it at
// another hit only writes its reference; the feature cursor and the record reader it reads
// through belong to the engine and are only moved.
#pragma once

#include "CMergedPlaceSearch.h"
#include "PlaceSearchDistance.h"

#include <cstdint>
#include <memory>

class bvCDbStringComparator;
class CMediaEntryHandle;

constexpr int kPlaceOutputTooSmall = static_cast<int>(0x80040008u);
// No distance, as a float: its bits are 0x7F7FFFFF.
constexpr float kPlaceNoDistanceKm = 3.4028235e38f;

// A feature position as handed out: the first word as two halves (low first), then the other
// two words; 12 bytes.
struct PlacePosition {
    uint16_t firstLow = 0;
    uint16_t firstHigh = 0;
    uint32_t second = 0;
    uint32_t third = 0;
};
static_assert(sizeof(PlacePosition) == 12);

// A box in degrees, latitude in the map's sense.
struct PlaceBox {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
};

// Geometry kinds the distance tells apart.
constexpr uint8_t kPlaceKindArea = 12;
constexpr uint8_t kPlaceKindLine = 13;

// The engine an output place reads through: its feature cursor, its selected table and the
// record reader's reads. Points and boxes are in the map's sense (latitude not negated).
class IOutputPlaceOwner {
public:
    virtual ~IOutputPlaceOwner() = default;

    // Moves the feature cursor onto a feature position; false when it cannot stand there.
    virtual bool MoveToFeature(const int32_t position[3]) = 0;
    // The table the owner's selected cursor reads, and a read of one of its records into the
    // record reader; false when the record cannot be read.
    virtual int SelectedTable() = 0;
    virtual bool ReadRecord(int32_t recordNumber) = 0;
    // Moves the feature cursor to the index-th position of the record last read.
    virtual bool MoveToRecordPosition(uint16_t index) = 0;

    // The feature the cursor stands on. Kind 255 when there is no geometry.
    virtual uint8_t GeometryKind() = 0;
    virtual bool Extent(PlaceBox* out) = 0;
    virtual bool Centre(MapPoint* out) = 0;
    virtual bool ContainsPoint(const MapPoint& p) = 0;
    virtual bool NearestPoint(const MapPoint& p, MapPoint* out) = 0;

    // The feature's text record (-1 / 0 / null when there is none).
    virtual int32_t NameOffset() = 0;
    virtual int32_t NameIndex() = 0;
    virtual const char* ShapeText() = 0;
    virtual uint16_t PositionCount() = 0;
    // Position entry index of the text record as its three words; false past the entries.
    virtual bool PositionAt(uint16_t index, uint32_t words[3]) = 0;
    virtual uint16_t TextPartCount() = 0;
    virtual const char* TextPartKey(uint16_t index) = 0;
    virtual const char* TextPartValue(uint16_t index) = 0;

    // The feature's attribute record; absent: 0xFFFF and 24.
    virtual uint16_t AttributeWord() = 0;
    virtual uint8_t AttributeByte() = 0;

    // The owner's image list looked up with its image-list keys: a visitor over the named
    // image, or null.
    virtual std::unique_ptr<CMediaEntryHandle> FindMediaImage(const char* imageName) = 0;
    virtual bvCDbStringComparator* Comparator() = 0;

    // The centre of the owner's near search (latitude negated) when it has run one.
    virtual bool NearSearchCentre(MapPoint* centre) = 0;
};

class COutputPlace {
public:
    static constexpr const char* kMediaKey = "MEDIA";

    explicit COutputPlace(IOutputPlaceOwner* owner = nullptr) : m_owner(owner) {}
    virtual ~COutputPlace() = default;

    void SetOwner(IOutputPlaceOwner* owner);
    // Points at a hit; the owner's cursor follows at the next read.
    void SetReference(const PlaceReference& reference) { m_reference = reference; }
    // Moves the owner's cursor onto the place (placeIndex selects a position of a record);
    // false when the place points at nothing or the cursor cannot stand there.
    bool Refresh(int placeIndex);
    // Forgets the record last read, so the next point at a record reads it again.
    void ForgetRecord() { m_recordLoaded = false; }

    const PlaceReference* GetReference() const { return &m_reference; }
    int32_t GetNameOffset();
    int32_t* GetNameIndex(int32_t* out);
    const char* GetShapeText();
    virtual uint16_t GetPositionCount();
    // 0, or 0x80040008 when the record has more positions than capacity (the first capacity
    // written).
    virtual int GetPositions(PlacePosition* out, int capacity, int* countOut);
    // Kilometres from reference (caller's sense; null: only a near search's centre) to the
    // place; placeIndex -1 takes the nearest of a record's positions. The nearest point goes
    // out in the map's sense. kPlaceNoDistanceKm when it cannot be measured.
    float GetDistance(const MapPoint* reference, int placeIndex, MapPoint* nearestOut);
    // The smaller of *best and the distance of position placeIndex, skipping lines and areas
    // whose box lies beyond *best. No best: no distance.
    float GetDistanceWithin(int placeIndex, float* best, const MapPoint* reference, MapPoint* nearestOut);
    // The centre of the place's box; placeIndex -1 takes the union of every position's box.
    // 0, or 0x80040000 when there is no box to take.
    int GetLocation(MapPoint* out, int placeIndex);
    bool HasMedia();
    std::unique_ptr<CMediaEntryHandle> CreateMediaItem();
    bvCDbStringComparator* GetComparator() const;
    uint16_t GetAttributeWord();
    uint8_t GetAttributeByte();
    uint16_t GetTextPartCount();
    const char* GetTextPartKey(int index);
    const char* GetTextPartValue(int index);
    const char* FindTextPart(const char* key);

    // How often a record was read (the reader is reused while record and table stay).
    int RecordReads() const { return m_recordReads; }

protected:
    IOutputPlaceOwner* Owner() const { return m_owner; }

private:
    // r in the engine's sense: the near search's centre, else the reference negated.
    bool MeasuringPoint(const MapPoint* reference, MapPoint* r);
    float PartDistance(const MapPoint& r, int placeIndex, MapPoint* nearestOut);

    IOutputPlaceOwner* m_owner = nullptr;
    PlaceReference m_reference;
    bool m_recordLoaded = false;
    int32_t m_recordNumber = -1;
    int m_recordTable = -1;
    int m_recordReads = 0;
};
