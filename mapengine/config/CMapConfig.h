// The configuration of one map: its main configuration file inside the map's container, an
// optional POI file with further layers and, in the common format, the platform's two settings
// files. Create picks the class: the common classes (by the engine's device flag) when the main
// file asks for the common format, else the styled or the plain class by the shape of the first
// layer line. Callers hold and pass the shared base; the readers of the configuration's
// sections reach the files through the Get*Ini operations.
//
// The objects belong to the map-configuration list and keep their files open for their whole
// life; one thread reads them.
#pragma once

#include "CRefStrStd.h"

#include <cstdint>

class CIniFile;
class CMapFileEntry;
class CMapRecord;
class CProjection;
class CUnpackTable;
class CUShortMap;

class CMapConfig {
public:
    enum : int32_t { kFormatPlain = 0, kFormatStyled = 1, kFormatUndetermined = 2 };
    static constexpr uint16_t kAllLayersInMain = 0xFFFF;
    // Include files are read whole; larger ones are refused.
    static constexpr int32_t kMaxIncludeSize = 4 << 20;

    // A layer group: its first engine-wide draw-order position (-1 when empty) and its size.
    struct LayerGroup {
        int16_t start = -1;
        uint16_t count = 0;
    };

    // The configuration of the entry's map; null when its main file does not open, when neither
    // the main nor the POI file declares layers (outside the common format), or when the
    // common format meets a device flag other than 0 or 1.
    static CMapConfig* Create(const CMapFileEntry& entry);
    virtual ~CMapConfig();
    CMapConfig(const CMapConfig&) = delete;
    CMapConfig& operator=(const CMapConfig&) = delete;

    // The entry's main file (its entry path inside its container), opened; null when it does not open.
    static CIniFile* OpenMainIni(const CMapFileEntry& entry);
    // The POI file named by [POI] POI_CONFIG of the main file: from the container's root when
    // [PATHES] LAYERS_PATH is set, else beside the main file. Null when not named or not opened.
    static CIniFile* OpenPoiIni(const CMapFileEntry& entry, CIniFile& main);
    // (Re)opens the POI file: its layers follow the main file's and the POI index defaults to 0
    // when it adds any, else to -1.
    void LoadPoiIni();
    // Closes and reopens the main file; the main file's layer count, 0 when it does not open.
    uint16_t ReopenMainIni();
    // [PATHES] LAYERS_PATH of the file as a folder, else the folder of the entry path; empty
    // (0) when unusable.
    static int GetLayersDirectory(const CMapFileEntry& entry, CIniFile* file, CRefStrStd& out);
    void RefreshLayersDirectory();
    // A file named in the configuration: joined to the layers directory, or without one to the
    // folder of the base path; an absolute name stands for itself. Empty (0) when unusable.
    int ResolvePath(const char* basePath, const char* name, CRefStrStd& out) const;
    // A value "#name" (blanks after the '#' skipped) names the file directory + name inside the
    // entry's container: 1 and its path. Any other value: 0 and an empty path.
    static int ResolveInclude(const char* directory, const CMapFileEntry& entry, const char* value, CRefStrStd& out);
    // The include file's whole text, NUL-terminated, in an engine pool block the caller frees
    // with EngPoolFree; null when the value is no include or the file cannot be read.
    static char* ReadInclude(const char* directory, const CMapFileEntry& entry, const char* value, CRefStrStd& out);
    // [BRAND_OPT] OPT_FILE of the file, resolved like the POI file and made a path inside the
    // entry's container, cut to size; 0 without a file or a name.
    static int GetBrandOptionsPath(const CMapFileEntry& entry, CIniFile* file, char* out, uint32_t size);

    virtual int IsStyled() const = 0;
    virtual CIniFile* GetMainIni() const { return m_main; }
    virtual CIniFile* GetPoiIni() const { return m_poi; }
    // The files of the platform's colour, symbol, scale and option sections: the main and POI
    // files, or the settings files in the common format.
    virtual CIniFile* GetSettingsIni() const { return m_main; }
    virtual CIniFile* GetPoiSettingsIni() const { return m_poi; }

    const CMapFileEntry& GetEntry() const { return m_entry; }
    const CRefStrStd& GetEntryPath() const { return m_entryPath; }
    const CRefStrStd& GetLayersDirectory() const { return m_layersDirectory; }

    int common = 0;                      // 1 in the common format
    uint16_t layerColourFlag = 0;
    uint16_t layerCount = 0;             // main-file layers plus POI-file layers
    int16_t poiIndex = -1;
    uint16_t mainLayerCount = kAllLayersInMain;   // the main file's layers when a POI file adds some
    uint16_t mapNumber = 0;              // the map's place in the configuration list
    uint16_t firstLayer = 0;             // the engine-wide number of its layer 0
    uint8_t* markedLayers = nullptr;     // owned, one byte per layer, or null
    LayerGroup groups[3];                // regular, marked and kind-15 layers
    uint16_t firstSearchGroup = 0;
    uint16_t searchGroupCount = 0;
    const CUnpackTable* unpackTable = nullptr;
    int32_t formatKind = kFormatUndetermined;

    // ---- Frame keys: where the map lies and how its coordinates relate to geography ----------
    // Read from the main file, the scales and the latitude correction from the settings file.
    // Missing numbers of a value read as 0.

    // [LIMITRECTANGLE] BOUNDRECT, four numbers in their order: 1, or 0 with out unchanged when
    // there is no value or no main file.
    int GetBoundRect(double out[4]) const;
    // [TRANSFORMCOORD] INITIAL_CENTER (west, east, south, north), MINMAXNATIVEZOOM, METRICINFO.
    // The defaults are written first and stay without a main file or a value.
    void GetInitialCenter(double out[4]) const;
    void GetNativeZoom(double& first, double& second) const;
    void GetMetricInfo(double& out) const;
    // [TRANSFORMCOORD] TRANSFORM: a count of 2 or 3, then per control point pixel x and y
    // (integers), longitude and latitude; without a value the built-in three points. The
    // projection from geography to pixels through the points, owned by the caller; null for
    // another count or points that give no projection.
    CProjection* CreateTransform() const;
    // [OM_SCALES] SCALES of the settings file (plain classes; a count, then the numbers, each
    // x 100; a count beyond the numbers given is cut to them), else the class's eight built-in
    // scales. An array for the caller to free with EngFree (null for a count of 0), and its count.
    virtual double* LoadScales(uint32_t& count) const;
    // [COS_LAT_CORRECTION] OPTIONS of the settings file, two numbers (plain classes; the outputs
    // stay without a value). The styled classes write defaultFirst and leave second alone.
    virtual void GetCosLatCorrection(double& first, double& second, double defaultFirst) const;
    // [LAYER_CTRL]: the map's sub-maps (NUM_MAPS lines "MAP0" ..., up to the first missing one,
    // zoom levels of the map's table in the styled classes) as one map-control record over
    // info, added to the list under the map's number. A line whose layers are not a range of
    // the map's layers ends the reading; a record without entries is dropped. Refreshes the
    // map control's no-fallback flag. Always 1.
    int LoadMapControl(CUShortMap& list, const CMapRecord* info) const;

protected:
    explicit CMapConfig(const CMapFileEntry& entry);

private:
    const CMapFileEntry& m_entry;
    CRefStrStd m_entryPath;
    CIniFile* m_main = nullptr;
    CIniFile* m_poi = nullptr;
    CRefStrStd m_layersDirectory;
};

class CMapConfigPlain : public virtual CMapConfig {
public:
    explicit CMapConfigPlain(const CMapFileEntry& entry);
    ~CMapConfigPlain() override;
    int IsStyled() const override { return 0; }

    char* layerNamePrefix = nullptr;          // owned numeric prefix of the layer names, or null
    uint32_t* prefixTaken = nullptr;          // owned, per layer: the prefix was taken off its name
};

class CMapConfigStyled : public virtual CMapConfig {
public:
    explicit CMapConfigStyled(const CMapFileEntry& entry);
    int IsStyled() const override { return 1; }

    int poiIconsBySubcategory = 0;
};

// The common format's settings files.
class CMapConfigCommon : public virtual CMapConfig {
public:
    ~CMapConfigCommon() override;
    CIniFile* GetSettingsIni() const override { return m_settings; }
    CIniFile* GetPoiSettingsIni() const override { return m_poiSettings; }

protected:
    explicit CMapConfigCommon(const CMapFileEntry& entry);

private:
    // The files named by the platform's key of [COMMON_INI_FORMAT] in the main and the POI
    // file, both resolved against the main file's path.
    void OpenSettingsFiles();

    CIniFile* m_settings = nullptr;
    CIniFile* m_poiSettings = nullptr;
};

class CMapConfigCommonPlain final : public CMapConfigCommon, public CMapConfigPlain {
public:
    explicit CMapConfigCommonPlain(const CMapFileEntry& entry);
};

class CMapConfigCommonStyled final : public CMapConfigCommon, public CMapConfigStyled {
public:
    explicit CMapConfigCommonStyled(const CMapFileEntry& entry);
};
