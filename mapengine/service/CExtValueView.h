// The extended values of a feature decoded for display: the raw bytes of its extended record
// (a marine object's payload, big-endian unlike the little-endian map records) read as a
// scaled depth, tenths, a pair of tenths, a pair of hundredths or a level entry, each only for
// its own value kind and byte count.
#pragma once

#include <cstdint>

class CFeatureCursor;
class CFeatureExtRecord;
class ILayerStateView;

// What the decoding reads of an extended record.
struct ExtValueInput {
    uint32_t kind = 6;   // the marine type, 0 to 5; 6 none
    const uint8_t* bytes = nullptr;
    uint16_t count = 0;
    uint8_t first = 255;
    uint8_t second = 255;
    bool hasText = false;
    const char* text = nullptr;

    static ExtValueInput Of(const CFeatureExtRecord& record);
};

// Texts handed out are new[] copies the caller frees with delete[]; null when none.
struct ExtValueText {
    double value = 0.0;
    char* text = nullptr;
};

struct ExtValuePair {
    double first = 0.0;
    double second = 0.0;
    char* text = nullptr;
};

struct ExtHundredthsPair {
    uint16_t first = 0;
    uint16_t second = 0;
    uint8_t flags = 0;
};

struct ExtLevelEntry {
    bool visible = false;
    bool flagB = false;
    int32_t mode = 0;    // 0-3
    int32_t size = 0;    // 0-7
    int32_t angle = 0;   // 0-511
    int32_t high = 0;    // 0 or 512
    int32_t dx = 0;      // -128 to 127
    int32_t dy = 0;
    char* text = nullptr;   // the feature's full name
};

// The current zoom level a level entry is chosen for: the level of the view's scale in the
// zoom table of a map; -1 when it has none.
class IExtValueZoom {
public:
    virtual ~IExtValueZoom() = default;
    virtual int CurrentZoomLevel(uint16_t mapIndex) const = 0;
};

// The level of a view's current scale in the zoom table of the feature's map (the default
// table for a map without one of its own); -1 without a view or beyond the table's top.
class CViewZoomLevels final : public IExtValueZoom {
public:
    explicit CViewZoomLevels(const ILayerStateView* view) : m_view(view) {}
    int CurrentZoomLevel(uint16_t mapIndex) const override;

private:
    const ILayerStateView* m_view;
};

// The value kinds; each decoder answers 0 and leaves out untouched for another kind, another
// byte count or a null out, else 1.
namespace ExtValueDecode {
constexpr uint32_t kScaledKind = 0;
constexpr uint32_t kTenthsKind = 1;
constexpr uint32_t kTenthsPairKind = 2;
constexpr uint32_t kLevelKind = 3;
constexpr uint32_t kHundredthsKind = 4;
constexpr uint32_t kTenthsKind5 = 5;
constexpr uint32_t kMaxLevelSpan = 50;   // levels a level-entry table may cover
constexpr uint8_t kLevelGap = 255;       // a level without an entry

int ScaledValue(const ExtValueInput& in, ExtValueText* out);
int TenthsValue(const ExtValueInput& in, uint32_t kind, ExtValueText* out);
int TenthsPair(const ExtValueInput& in, ExtValuePair* out);
int HundredthsPair(const ExtValueInput& in, ExtHundredthsPair* out);
// The entry of zoomLevel; fullName must not be empty and is copied into out's text.
int LevelEntry(const ExtValueInput& in, int zoomLevel, const char* fullName, ExtLevelEntry* out);
}  // namespace ExtValueDecode

class CExtValueView {
public:
    static constexpr uint32_t kNoRecordKind = 5;

    void Clear() { m_cursor = nullptr; }
    // The level entries are chosen for the cursor's zoom source (none: no level entry).
    void Attach(CFeatureCursor* cursor) { m_cursor = cursor; }
    bool IsEmpty() const { return m_cursor == nullptr; }

    // kNoRecordKind (not "none") when the feature has no extended record.
    uint32_t GetValueKind() const;
    int GetScaledValue(ExtValueText* out) const;
    int GetTenthsValue(ExtValueText* out) const;
    int GetTenthsValueKind5(ExtValueText* out) const;
    int GetTenthsPair(ExtValuePair* out) const;
    int GetHundredthsPair(ExtHundredthsPair* out) const;
    int GetLevelEntry(ExtLevelEntry* out) const;
    bool HasText() const;
    // The record's text; null without a record.
    const char* GetText() const;

private:
    CFeatureExtRecord* Record() const;

    CFeatureCursor* m_cursor = nullptr;
};

// Sort order of tables of (8-bit key, 16-bit value) pairs: by key, then by value.
struct KeyValuePair {
    uint8_t key;
    uint16_t value;
};
int ComparePairKey(const KeyValuePair& a, const KeyValuePair& b);

// Two parallel arrays (new[]) and their count.
struct PairArrays {
    uint8_t* keys = nullptr;
    uint16_t* values = nullptr;
    uint32_t count = 0;
};
void FreePairArrays(PairArrays* record);
