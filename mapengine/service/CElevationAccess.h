// A map view's way to the session's elevation data for the renderer: contour and shading
// set-up, cache planning, grids and heights, and the level descriptions the elevation screens
// edit. Every operation answers a neutral value while there is no elevation data, and turns
// the renderer's public records into the elevation data's own and back.
#pragma once

#include "CElevationData.h"

#include <cstdint>

class CMapSession;
struct IntRect;

// The renderer's form of the cache parameters.
struct ElevationCacheSettings {
    int32_t gridSlots = 0;
    int32_t decodedSlots = 0;
    int32_t indexSlots = 0;
    int32_t memoryKB = 0;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    int32_t meshColumns = 0;
    int32_t meshRows = 0;
    uint8_t shaded = 0;   // 1 = set
    uint8_t shadeExtra = 0;
    uint8_t meshCentres = 0;
    int32_t estimate = 0;
};

struct ElevationLevelSettingsEntry {
    uint8_t zoomLevel = 0;
    int16_t values[3] = {};   // metres step, feet step, mark
};

// The screens' form of a level description; zoom levels of the default zoom table.
struct ElevationLevelSettings {
    uint8_t minZoom = 0;
    uint8_t maxZoom = 0;
    uint16_t entryCount = 0;
    const ElevationLevelSettingsEntry* entries = nullptr;
    int16_t firstValue = 0;
    int32_t step = 0;
    int32_t contourMetres = 0;
    uint8_t contourFlag = 0;
};

// A caller's level chooser, given the values the elevation data passes.
class ILevelChooser {
public:
    virtual ~ILevelChooser() = default;
    virtual int Choose(int type, const CElevationCandidate* candidates, int32_t count, int16_t* level,
                       int16_t* step) = 0;
};

// Puts a caller's chooser behind the elevation data's interface; without one it chooses nothing.
class CLevelChooserAdapter final : public IElevationLevelChooser {
public:
    explicit CLevelChooserAdapter(ILevelChooser* chooser) : m_chooser(chooser) {}
    int Choose(int type, const CElevationCandidate* candidates, int32_t count, int16_t* level,
               int16_t* step) override
    {
        return m_chooser != nullptr ? m_chooser->Choose(type, candidates, count, level, step) : 0;
    }

private:
    ILevelChooser* m_chooser;
};

class CElevationAccess {
public:
    static constexpr uint16_t kNoIndex = 0xFFFF;
    static constexpr uint16_t kDefaultZoomTable = 0xFFFF;

    // On the session's own elevation data, as the session has it at each call (not owned).
    explicit CElevationAccess(CMapSession* session) : m_session(session) {}
    // On elevation data of its own, closed with the access; the data works in the session's
    // projection, as the session's own data does.
    CElevationAccess(CMapSession* session, CElevationData* owned);
    virtual ~CElevationAccess();
    CElevationAccess(const CElevationAccess&) = delete;
    CElevationAccess& operator=(const CElevationAccess&) = delete;

    bool IsValid() const { return Data() != nullptr; }
    bool OwnsData() const { return m_owns != 0; }

    // ---- Cache planning ----
    int GetCacheParams(ElevationCacheSettings* out) const;
    int ApplyCacheParams(const ElevationCacheSettings& settings, void* memory, uint32_t size);
    int32_t ProposeCacheParams(const int32_t box[4], int type, int mode, ElevationCacheSettings* out,
                               int32_t step) const;

    // ---- Heights and grids ----
    // The height in metres at a screen point of the current level's view; 1 when there is one.
    int HeightAt(int32_t x, int32_t y, double* height);
    // boxOut (may be null): the cells covered, origin x, its far x, origin y, its far y.
    int ReadGrid(const IntRect& box, int32_t size[2], const int32_t** grid, double boxOut[4]);
    int ChooseLevel(const ElevationGeoBox& box, int type, ILevelChooser* chooser);
    int RequestGrid(const IntRect& box, int type, CElevationGridRequest* out, ILevelChooser* chooser);

    // ---- Levels ----
    int32_t GetLevelStep() const;
    int32_t GetLevelResolution() const;
    int32_t GetEntryValue() const;
    int SetStepForAllLevels(int32_t value);
    int HasLevelForScale(double scale) const;
    bool IsReady() const;
    void PrepareForBox(const IntRect& box);
    int32_t ContourValue(int32_t index) const;
    void SetViewRect(const IntRect& rect);
    uint16_t GetLevelCount() const;
    uint16_t GetCurrentLevelIndex() const;
    uint16_t GetContourEntryIndex() const;
    bool IsCurrentKind1() const;
    int SetLevelInfo(int32_t index, const ElevationLevelSettings* settings);

    // ---- Contours and shading ----
    void SetMetric(bool metric);
    bool IsMetric() const;
    void SetContourSettingA(int value);
    bool GetContourSettingA() const;
    void SetContourSettingB(int value);
    bool GetContourSettingB() const;
    void SetShading(int flag);
    bool IsShading() const;
    void SetWorkArea(int32_t* heights, uint32_t count);
    // The detail value of the session's layer state, when that is ready.
    void SetDetail(int value);

    static CElevationCacheParams ToInternal(const ElevationCacheSettings& settings);
    static ElevationCacheSettings FromInternal(const CElevationCacheParams& params);

private:
    CElevationData* Data() const;

    CMapSession* m_session;
    CElevationData* m_data = nullptr;
    uint8_t m_owns = 0;
};
