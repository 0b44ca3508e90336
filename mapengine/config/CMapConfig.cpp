#include "CMapConfig.h"

#include "CIniFile.h"
#include "CMapEngine.h"
#include "CMapSetConfig.h"
#include "CTokenizer.h"
#include "EngFileStream.h"
#include "EngMemory.h"
#include "EngPathFunctions.h"
#include "EngVirtualPath.h"

#include <cstring>
#include <new>

namespace {

constexpr char kCommonSection[] = "COMMON_INI_FORMAT";
constexpr char kLayersSection[] = "LAYERS";
constexpr char kPathsSection[] = "PATHES";
constexpr char kLayersPathKey[] = "LAYERS_PATH";
// A layer line is read whole for its first three tokens.
constexpr uint32_t kLineSize = 2048;
constexpr uint32_t kPathSize = kEngMaxPath + 1;

// [LAYERS] NUMBER as a 16-bit count; values outside 0 .. 0xFFFF count as none.
uint16_t LayerNumber(CIniFile& file)
{
    const int number = file.GetInt(kLayersSection, "NUMBER", 0);
    return number > 0 && number <= 0xFFFF ? static_cast<uint16_t>(number) : 0;
}

bool HasLayersPath(CIniFile& file)
{
    return file.HasKey(kPathsSection, kLayersPathKey);
}

// A styled layer line has a third token.
bool FirstLayerIsStyled(CIniFile& file)
{
    char line[kLineSize];
    file.GetString(kLayersSection, "0", "", line, sizeof line);
    CTokenizer tokens(line);
    char token[kLineSize];
    tokens.ReadToken(token, sizeof token);
    tokens.ReadToken(token, sizeof token);
    return tokens.ReadToken(token, sizeof token) > 0;
}

int EntryFileName(const CMapFileEntry& entry, CRefStrStd& out)
{
    return entry.owner != nullptr ? entry.owner->GetEntryFileName(entry, out) : out.AssignShared(entry.fileName);
}

// The file inside the entry's container (a plain path for a map without one), opened.
CIniFile* OpenInContainer(const CMapFileEntry& entry, const char* name)
{
    char path[kPathSize];
    if (!EngMakeVirtualPath(entry.container.c_str(), name, path, sizeof path)) {
        return nullptr;
    }
    auto* file = new (std::nothrow) CIniFile;
    if (file != nullptr && !file->Open(path)) {
        delete file;
        file = nullptr;
    }
    return file;
}

// A name given by the configuration: from the container's root when the file has a layers
// path, else beside the map's configuration file.
int NamedFilePath(CIniFile& file, const char* folder, const char* name, CRefStrStd& out)
{
    if (HasLayersPath(file)) {
        return out.Assign(name, std::strlen(name));
    }
    return EngPathJoinToFolder(folder, name, out);
}

CIniFile* OpenPath(const CRefStrStd& path)
{
    if (path.IsEmpty()) {
        return nullptr;
    }
    auto* file = new (std::nothrow) CIniFile;
    if (file != nullptr && !file->Open(path.c_str())) {
        delete file;
        file = nullptr;
    }
    return file;
}

}  // namespace

// ---- Choosing the class ------------------------------------------------------------------

CMapConfig* CMapConfig::Create(const CMapFileEntry& entry)
{
    CIniFile* main = OpenMainIni(entry);
    if (main == nullptr) {
        return nullptr;
    }
    CMapConfig* config = nullptr;
    int commonFormat = 0;
    int32_t kind = kFormatUndetermined;
    if (main->HasKey(kCommonSection, "USE_COMMON_INI_FORMAT")) {
        commonFormat = 1;
        kind = EngGetDeviceFlag();
    } else if (LayerNumber(*main) != 0) {
        kind = FirstLayerIsStyled(*main) ? kFormatStyled : kFormatPlain;
    } else if (CIniFile* poi = OpenPoiIni(entry, *main)) {
        if (LayerNumber(*poi) != 0) {
            kind = FirstLayerIsStyled(*poi) ? kFormatStyled : kFormatPlain;
        }
        delete poi;
    }
    // The object opens files of its own.
    delete main;

    if (commonFormat) {
        if (kind == 0) {
            config = new (std::nothrow) CMapConfigCommonPlain(entry);
        } else if (kind == 1) {
            config = new (std::nothrow) CMapConfigCommonStyled(entry);
        }
    } else if (kind == kFormatStyled) {
        config = new (std::nothrow) CMapConfigStyled(entry);
    } else if (kind == kFormatPlain) {
        config = new (std::nothrow) CMapConfigPlain(entry);
    }
    if (config != nullptr) {
        config->common = commonFormat;
        config->formatKind = kind;
    }
    return config;
}

// ---- The shared part ---------------------------------------------------------------------

CMapConfig::CMapConfig(const CMapFileEntry& entry) : m_entry(entry)
{
    EntryFileName(entry, m_entryPath);
    m_main = OpenMainIni(entry);
    layerCount = m_main != nullptr ? LayerNumber(*m_main) : 0;
    GetLayersDirectory(entry, m_main, m_layersDirectory);
    LoadPoiIni();
}

CMapConfig::~CMapConfig()
{
    delete m_main;
    delete m_poi;
    EngFree(markedLayers);
}

CIniFile* CMapConfig::OpenMainIni(const CMapFileEntry& entry)
{
    CRefStrStd path;
    if (entry.owner == nullptr || !entry.owner->GetEntryPath(entry, path)) {
        return nullptr;
    }
    return OpenPath(path);
}

CIniFile* CMapConfig::OpenPoiIni(const CMapFileEntry& entry, CIniFile& main)
{
    char name[kPathSize];
    main.GetString("POI", "POI_CONFIG", "", name, sizeof name);
    if (name[0] == '\0') {
        return nullptr;
    }
    CRefStrStd entryPath;
    CRefStrStd folder;
    CRefStrStd path;
    EntryFileName(entry, entryPath);
    EngPathFolder(entryPath.c_str(), folder);
    if (!NamedFilePath(main, folder.c_str(), name, path) || path.IsEmpty()) {
        return nullptr;
    }
    return OpenInContainer(entry, path.c_str());
}

void CMapConfig::LoadPoiIni()
{
    // Layers an earlier POI file added go with it.
    if (mainLayerCount != kAllLayersInMain) {
        layerCount = mainLayerCount;
        mainLayerCount = kAllLayersInMain;
    }
    delete m_poi;
    m_poi = m_main != nullptr ? OpenPoiIni(m_entry, *m_main) : nullptr;
    const uint16_t poiLayers = m_poi != nullptr ? LayerNumber(*m_poi) : 0;
    const bool added = poiLayers != 0 && layerCount <= 0xFFFF - poiLayers;
    if (added) {
        mainLayerCount = layerCount;
        layerCount = static_cast<uint16_t>(layerCount + poiLayers);
    }
    const int defaultIndex = added ? 0 : -1;
    poiIndex = static_cast<int16_t>(
        m_main != nullptr ? m_main->GetInt(kLayersSection, "POI_INDEX", defaultIndex) : defaultIndex);
}

uint16_t CMapConfig::ReopenMainIni()
{
    delete m_main;
    m_main = OpenMainIni(m_entry);
    return m_main != nullptr ? LayerNumber(*m_main) : 0;
}

int CMapConfig::GetLayersDirectory(const CMapFileEntry& entry, CIniFile* file, CRefStrStd& out)
{
    char layersPath[kPathSize];
    layersPath[0] = '\0';
    if (file != nullptr) {
        file->GetString(kPathsSection, kLayersPathKey, "", layersPath, sizeof layersPath);
    }
    if (layersPath[0] != '\0') {
        return EngPathJoin(layersPath, "", out);
    }
    CRefStrStd entryPath;
    EntryFileName(entry, entryPath);
    return EngPathFolder(entryPath.c_str(), out);
}

void CMapConfig::RefreshLayersDirectory()
{
    GetLayersDirectory(m_entry, m_main, m_layersDirectory);
}

int CMapConfig::ResolvePath(const char* basePath, const char* name, CRefStrStd& out) const
{
    CRefStrStd base;
    if (!m_layersDirectory.IsEmpty()) {
        base.AssignShared(m_layersDirectory);
    } else {
        EngPathFolder(basePath, base);
    }
    if (name == nullptr || name[0] == '\0' || !EngPathJoinToFolder(base.c_str(), name, out)) {
        out.Release();
        return 0;
    }
    return 1;
}

int CMapConfig::ResolveInclude(const char* directory, const CMapFileEntry& entry, const char* value, CRefStrStd& out)
{
    out.Release();
    if (value == nullptr || value[0] != '#') {
        return 0;
    }
    const char* name = value + 1;
    while (*name == ' ') {
        ++name;
    }
    CRefStrStd file(directory != nullptr ? directory : "");
    file.Append(name);
    char path[kPathSize];
    if (!EngMakeVirtualPath(entry.container.c_str(), file.c_str(), path, sizeof path)) {
        return 0;
    }
    return out.Assign(path, std::strlen(path));
}

char* CMapConfig::ReadInclude(const char* directory, const CMapFileEntry& entry, const char* value, CRefStrStd& out)
{
    if (!ResolveInclude(directory, entry, value, out)) {
        return nullptr;
    }
    CEngineStream stream;
    if (!EngFileOpen(out.c_str(), &stream) || !EngFileMap(&stream)) {
        return nullptr;
    }
    char* text = nullptr;
    const int32_t length = EngFileSeek(&stream, 2, 0);
    if (length >= 0 && length <= kMaxIncludeSize) {
        text = static_cast<char*>(EngPoolAlloc(static_cast<size_t>(length) + 1, 0));
        if (text != nullptr && length > 0 && EngFileReadExact(&stream, 0, 0, length, text) != length) {
            EngPoolFree(text);
            text = nullptr;
        }
        if (text != nullptr) {
            text[length] = '\0';
        }
    }
    EngFileClose(&stream);
    return text;
}

int CMapConfig::GetBrandOptionsPath(const CMapFileEntry& entry, CIniFile* file, char* out, uint32_t size)
{
    if (file == nullptr || out == nullptr || size == 0) {
        return 0;
    }
    char name[kPathSize];
    file->GetString("BRAND_OPT", "OPT_FILE", "", name, sizeof name);
    if (name[0] == '\0') {
        return 0;
    }
    CRefStrStd directory;
    CRefStrStd path;
    GetLayersDirectory(entry, file, directory);
    NamedFilePath(*file, directory.c_str(), name, path);
    // A path too long for the output arrives cut.
    EngMakeVirtualPath(entry.container.c_str(), path.c_str(), out, size);
    return 1;
}

// ---- The classes -------------------------------------------------------------------------

CMapConfigPlain::CMapConfigPlain(const CMapFileEntry& entry) : CMapConfig(entry) {}

CMapConfigPlain::~CMapConfigPlain()
{
    EngFree(layerNamePrefix);
    EngFree(prefixTaken);
}

CMapConfigStyled::CMapConfigStyled(const CMapFileEntry& entry) : CMapConfig(entry) {}

CMapConfigCommon::CMapConfigCommon(const CMapFileEntry& entry) : CMapConfig(entry)
{
    OpenSettingsFiles();
}

CMapConfigCommon::~CMapConfigCommon()
{
    delete m_settings;
    delete m_poiSettings;
}

void CMapConfigCommon::OpenSettingsFiles()
{
    CRefStrStd mainPath;
    if (GetEntry().owner == nullptr || !GetEntry().owner->GetEntryPath(GetEntry(), mainPath)) {
        return;
    }
    const char* key = EngGetDeviceFlag() ? "UNIT_INI_FILE_REF" : "PC_INI_FILE_REF";
    const auto open = [&](CIniFile* file) -> CIniFile* {
        char name[kPathSize];
        file->GetString(kCommonSection, key, "", name, sizeof name);
        CRefStrStd path;
        return name[0] != '\0' && ResolvePath(mainPath.c_str(), name, path) ? OpenPath(path) : nullptr;
    };
    if (CMapConfig::GetMainIni() != nullptr) {
        m_settings = open(CMapConfig::GetMainIni());
    }
    if (CMapConfig::GetPoiIni() != nullptr) {
        m_poiSettings = open(CMapConfig::GetPoiIni());
    }
}

CMapConfigCommonPlain::CMapConfigCommonPlain(const CMapFileEntry& entry)
    : CMapConfig(entry), CMapConfigCommon(entry), CMapConfigPlain(entry)
{
}

CMapConfigCommonStyled::CMapConfigCommonStyled(const CMapFileEntry& entry)
    : CMapConfig(entry), CMapConfigCommon(entry), CMapConfigStyled(entry)
{
}
