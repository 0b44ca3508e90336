// The per-session record of the layer slots: which are switched on, which lie inside their
// scale range at the current scale, how much the renderer has to redraw, the scale thresholds
// of the current scale-list row, the elevation request, keyed items, the name keys of the view
// and the attribute filter.
//
// The engine builds one state (Init over the map data); each session clones it for its view
// (CloneForView). Every operation is a no-op with a neutral answer while the state is not
// ready (map data, view and item-type table present). A state belongs to its session's thread.
#pragma once

#include "CAttrFilterTable.h"
#include "ILayerStateSources.h"

#include <cstdint>

class CLayerState {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    static constexpr int kRows = 5;
    static constexpr uint8_t kOverrideRules = 1;
    static constexpr uint8_t kOverrideOff = 0;
    static constexpr uint8_t kOverrideOn = 2;

    CLayerState() = default;
    ~CLayerState();
    CLayerState(const CLayerState&) = delete;
    CLayerState& operator=(const CLayerState&) = delete;

    // ---- Lifecycle and view preparation ----
    // Arrays for slotCount slots (visible, enabled, inRange 0, override 1), a filter, the row
    // thresholds 8000. 0 when memory runs out.
    int Init(uint16_t slotCount);
    // Binds the map data and the session's parts; ready when data, view and item types are
    // given. Copies the map data's defaults in.
    void Bind(LayerStateMapData* data, ILayerStateView* view, const void* session);
    // A clone for a session's view, or null unless source is ready (or memory runs out).
    static CLayerState* CloneForView(const CLayerState& source);
    void PrepareView(const IntRect& rect);
    bool UpdateForBox(const IntRect& rect);
    void UpdateScaleEnabling();
    void HideItemTypeRanges();
    int GetGroupVisibility(const char* name, int all, uint16_t classNumber) const;
    int SetGroupVisible(const char* name, int flag, uint16_t classNumber);
    int IsGroupVisible(const char* name, uint16_t classNumber) const;
    int SetGroupVisibleChecked(const char* name, int flag, uint16_t classNumber);
    // Texts of kind-16 features pass the owner's filter on their label layer and priority;
    // other kinds always pass, and without owner or filter a kind-16 text does not.
    static int IsTextFeatureAllowed(const CLayerState* owner, const LayerTextFeature& feature);

    // ---- Redraw marks ----
    void MarkRedraw(int flag);
    void MarkScrolled() { redrawB = 1; redrawA = 2; }
    bool NeedsFullRedraw() const { return redrawB == 2 || (redrawA == 1 && thresholdActive != 0); }
    bool NeedsRedraw() const { return redrawB != 0 || redrawA != 0; }
    bool IsScrolled() const { return redrawB == 1 && redrawA == 2; }

    // ---- Slot switches ----
    void SetDefaults(const uint8_t* bytes);
    void ResetRanges();
    bool IsSlotVisible(uint16_t slot) const;
    int SetSlotVisible(uint16_t slot, int flag);
    uint16_t FindSlotByName(const char* name, uint16_t classNumber) const;
    uint16_t FindTypeByName(const char* name, uint16_t classNumber) const;
    bool IsSlotVisibleByName(const char* name, uint16_t classNumber) const;
    int SetSlotVisibleByName(const char* name, int flag, uint16_t classNumber);
    int SetMapVisible(uint16_t map, int flag);
    bool IsCellVisible(uint32_t layer, uint32_t cell) const;
    void HideKind15();

    // ---- Scale thresholds and visibility ----
    void LoadRowThresholds(const CScaleList& source);
    void SetRowThresholds(const double values[kRows]);
    void SetAllRowThresholds(double value);
    const double* GetRowThreshold() const;
    void SetThresholdOn(int flag);
    int UpdateScaleVisibility();
    void SetScale(double scale);
    void ComputeMapScaleLimits();
    void ComputeKind15Limits();

    // ---- Elevation and detail ----
    void SetElevationWanted(int value);
    int UpdateElevation();
    bool ElevationChanged() const;
    void SetDetail(int value);

    // ---- Keyed items and name keys ----
    const LayerKeyedEntry* FindKeyedEntry(uint16_t key) const;
    uint16_t GetKeyedItemCount(uint16_t key) const;
    int GetKeyedItem(uint16_t key, uint16_t index, LayerKeyedItem* out) const;
    void GetCurrentKeyedPair(int32_t* index, int32_t* value) const;
    int ReloadNameKeys();

    bool IsReady() const { return m_ready; }
    bool IsClone() const { return m_clone; }
    uint16_t SlotCount() const { return slotCount; }
    const LayerStateMapData* Data() const { return m_data; }
    ILayerStateView* View() const { return m_view; }
    const void* Session() const { return m_session; }
    uint8_t CurrentRow() const;

    int32_t redrawA = 0;
    int32_t redrawB = 0;
    int32_t thresholdOn = 0;
    int32_t thresholdActive = 0;
    int32_t elevationWanted = 1;
    int32_t elevationShown = 0;
    int32_t detail = 0;
    uint32_t listenerValue = 0;
    ILayerStateListener* listener = nullptr;
    ILayerLabelCache* labelCache = nullptr;   // owned
    ILayerNameKeys* nameKeys = nullptr;       // owned unless clone
    ILayerElevation* elevation = nullptr;     // the session's
    const ILayerCellSlots* cells = nullptr;
    CAttrFilterTable* filter = nullptr;       // owned
    double rowThresholds[kRows] = {};
    uint16_t* nameKeyEntries = nullptr;       // slotCount entries
    uint16_t nameKeyCount = 0;
    uint16_t slotCount = 0;
    uint8_t* visible = nullptr;
    uint8_t* enabled = nullptr;
    uint8_t* inRange = nullptr;
    uint8_t* pending = nullptr;
    uint8_t* overrides = nullptr;

private:
    bool ScaleBelowThreshold() const;
    bool ComputeElevationShown() const;
    void RunViewUpdates();
    int AllocArrays(uint16_t count);
    void FreeArrays();
    const LayerTypeRecord* Type(uint16_t index) const;

    LayerStateMapData* m_data = nullptr;
    ILayerStateView* m_view = nullptr;
    const void* m_session = nullptr;
    bool m_clone = false;
    bool m_ready = false;
};

// True when the list set has no rows, the row (clamped to the last) is empty, or it admits
// scale.
bool ScaleListContains(const CScaleList* lists, double scale, uint16_t row);

// Three arrays of 128 bytes, for slot kinds 11, 12 and 13.
struct LayerKindFlags {
    static constexpr uint32_t kPositions = 128;
    uint8_t kinds[3][kPositions];
};
void KindFlagsClear(LayerKindFlags& set);
bool KindFlagsIsFree(const LayerKindFlags& set, uint8_t kind, uint32_t position);
void KindFlagsMark(LayerKindFlags& set, uint8_t kind, uint32_t position);

// The engine-wide table of kind flag sets, made once.
struct KindFlagTable {
    uint32_t count;
    LayerKindFlags* sets;
    static void Mark(KindFlagTable* table, uint32_t set, uint8_t kind, uint32_t position);
};
// Creates the table of count cleared sets once; later calls do nothing. 0 on no memory.
int EngCreateKindFlagTable(uint32_t count);
void EngFreeKindFlagTable();
KindFlagTable* EngGetKindFlagTable();
