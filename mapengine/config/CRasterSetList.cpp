#include "CRasterSetList.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <new>

#include "CEngPlainArray.h"
#include "CIniFile.h"
#include "CMapData.h"
#include "CMapEngine.h"
#include "CMapRecord.h"
#include "CRegionIndex.h"
#include "EngContainers.h"
#include "EngPathFunctions.h"
#include "EngVirtualPath.h"
#include "IRasterMapList.h"

namespace {

constexpr char kContainerConfig[] = "rmp.ini";
constexpr char kScalesSection[] = "RASTER_SCALES";
constexpr char kZoomTableKey[] = "ZOOM_TBL";
constexpr char kLayersSection[] = "T_Layers";
constexpr uint32_t kZoomTableText = 255;   // at most 254 characters
constexpr uint32_t kRowText = 100;         // at most 99 characters
constexpr uint32_t kNameBuffer = 525;      // the folder and the layer file name together
constexpr uint32_t kVirtualPath = 1024;

// Scale denominators of the built-in zoom table; entry 0 is 0.
constexpr double kBuiltInZoom[] = {0,      50,     100,    200,     500,     1000,    3000,
                                   5000,   10000,  20000,  30000,   60000,   120000,  250000,
                                   500000, 1000000, 2000000, 4000000, 6000000, 8000000};

struct RasterSet {
    CRefStrStd name;
    int32_t kind = kRmpPlainConfig;
    CEngPlainArray<int32_t> images;

    ~RasterSet() { images.Free(); }
};

class CRasterSetList;

// Registered with the engine, which owns it while registered.
class CRasterObserver final : public IRasterMapList {
public:
    void Detach(int reason) override;
    void MapsReopening() override {}
    ~CRasterObserver() override;
};

class CRasterSetList {
public:
    static CRasterSetList& Instance()
    {
        static CRasterSetList list;
        return list;
    }

    // 1 when registered (now or before); 0 without an engine.
    int Register()
    {
        if (m_observer != nullptr) {
            return 1;
        }
        CMapEngine* engine = CMapEngine::Instance();
        if (engine == nullptr) {
            return 0;
        }
        m_observer = new (std::nothrow) CRasterObserver();
        if (m_observer == nullptr) {
            return 0;
        }
        engine->RegisterRasterList(m_observer);
        return 1;
    }
    void ObserverGone(CRasterObserver* observer)
    {
        if (m_observer == observer) {
            m_observer = nullptr;
        }
    }
    void OnEngineEvent(int event)
    {
        if (event != kRmpEngineClose) {
            return;
        }
        if (CRasterObserver* observer = m_observer) {
            m_observer = nullptr;
            if (CMapEngine* engine = CMapEngine::Instance()) {
                engine->UnregisterRasterList(observer);
            }
            // No longer the engine's: freed here.
            delete observer;
        }
        CloseAll();
    }

    RasterSet* AddSet(const char* name, int32_t kind)
    {
        auto* set = new (std::nothrow) RasterSet();
        if (set == nullptr) {
            return nullptr;
        }
        set->name = name;
        set->kind = kind;
        if (!m_sets.Append(set)) {
            delete set;
            return nullptr;
        }
        return set;
    }
    // Drops the last set when a failed reading left it without images.
    void DropIfEmpty(RasterSet* set)
    {
        if (m_sets.count > 0 && m_sets.items[m_sets.count - 1] == set && set->images.count == 0) {
            m_sets.RemoveAt(m_sets.count - 1);
            delete set;
        }
    }
    // Mounts the container and reads its "rmp.ini" into the last set.
    int ReadContainer(const char* path)
    {
        const int container = EngMountContainer(path, nullptr);
        if (container < 0) {
            return 0;
        }
        if (!m_containers.Append(container)) {
            EngReleaseContainer(container);
            return 0;
        }
        char config[kVirtualPath];
        if (!EngMakeVirtualPath(path, kContainerConfig, config, sizeof config)) {
            return 0;
        }
        return RmpSetsReadIni(config, m_sets.count - 1);
    }

    void CloseAll()
    {
        CRegionIndex::DestroyInstance();
        for (uint32_t i = 0; i < m_sets.count; ++i) {
            delete m_sets.items[i];
        }
        m_sets.Free();
        for (uint32_t i = 0; i < m_containers.count; ++i) {
            EngReleaseContainer(m_containers.items[i]);
        }
        m_containers.Free();
    }

    RasterSet* Set(uint32_t index) const { return index < m_sets.count ? m_sets.items[index] : nullptr; }
    uint32_t Count() const { return m_sets.count; }

    double lower = 0.5;
    double upper = 4.0;

private:
    CRasterSetList() = default;

    CRasterObserver* m_observer = nullptr;
    CEngPlainArray<RasterSet*> m_sets;
    CEngPlainArray<int32_t> m_containers;
};

void CRasterObserver::Detach(int reason)
{
    // The last call on this object: the close frees it.
    CRasterSetList::Instance().OnEngineEvent(reason);
}

CRasterObserver::~CRasterObserver()
{
    CRasterSetList::Instance().ObserverGone(this);
}

bool SameLetters(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

// Skips blanks, reads one token as a long; the cursor moves past it. Missing numbers are 0.
long NextInt(const char*& cursor)
{
    char* end = nullptr;
    const long value = std::strtol(cursor, &end, 10);
    cursor = end;
    return value;
}

double NextDouble(const char*& cursor)
{
    char* end = nullptr;
    const double value = std::strtod(cursor, &end);
    cursor = end;
    return value;
}

// The zoom table of the configuration: its N entries, or the built-in table when N is 0 or
// the key is missing. A negative N leaves the table empty, so that no row can refer to it.
std::vector<double> ReadZoomTable(CIniFile& ini)
{
    char text[kZoomTableText] = {};
    ini.GetString(kScalesSection, kZoomTableKey, "", text, sizeof text);
    const char* cursor = text;
    const auto length = static_cast<int16_t>(NextInt(cursor));
    if (length == 0) {
        return std::vector<double>(std::begin(kBuiltInZoom), std::end(kBuiltInZoom));
    }
    std::vector<double> table;
    if (length < 0) {
        return table;
    }
    table.assign(static_cast<size_t>(length), 0.0);
    for (int16_t i = 1; i < length; ++i) {
        table[static_cast<size_t>(i)] = NextDouble(cursor);
    }
    return table;
}

}   // namespace

int RmpSetsReadIni(const char* path, uint32_t setIndex)
{
    CRasterSetList& list = CRasterSetList::Instance();
    RasterSet* set = list.Set(setIndex);
    CIniFile ini;
    if (set == nullptr || path == nullptr || !ini.Open(path)) {
        return 0;
    }
    CRefStrStd folder;
    EngPathFolder(path, folder);
    CRegionIndex* index = CRegionIndex::GetInstance();
    if (index == nullptr) {
        return 0;
    }

    const bool scaleRows = ini.HasKey(kScalesSection, "0");
    std::vector<double> zoom;
    if (scaleRows) {
        zoom = ReadZoomTable(ini);
    }
    const uint32_t folderLength = static_cast<uint32_t>(folder.GetLength());
    const uint32_t nameSize = folderLength < kNameBuffer - 1 ? kNameBuffer - folderLength : 1;
    std::vector<char> name(nameSize);

    int result = 1;
    for (uint32_t n = 0;; ++n) {
        char key[16];
        std::snprintf(key, sizeof key, "%u", n);
        name[0] = '\0';
        ini.GetString(kLayersSection, key, "", name.data(), nameSize);
        // The first empty entry ends the list; only an existing layer needs its scale row.
        if (name[0] == '\0') {
            break;
        }
        double minScale = CRegionIndex::kNoScale;
        double maxScale = CRegionIndex::kNoScale;
        bool usable = true;
        if (scaleRows) {
            char row[kRowText] = {};
            ini.GetString(kScalesSection, key, "", row, sizeof row);
            if (row[0] == '\0') {
                result = 0;
                break;
            }
            const char* cursor = row;
            const long i = NextInt(cursor);
            const long j = NextInt(cursor);
            // A row must name entries of the table.
            const auto entries = static_cast<long>(zoom.size());
            if (i < 0 || i >= entries || j < 0 || j >= entries) {
                usable = false;
            } else {
                minScale = zoom[static_cast<size_t>(i)];
                maxScale = zoom[static_cast<size_t>(j)];
            }
        }
        if (!usable) {
            result = 0;
            continue;
        }
        CRefStrStd file;
        EngPathJoin(folder.c_str(), name.data(), file);
        const int image = index->AddImage(file.c_str(), minScale, maxScale);
        if (image == -1 || !set->images.Append(image)) {
            result = 0;
        }
    }
    index->RelinkImages();
    return result;
}

int RmpSetsAdd(const char* path)
{
    CRasterSetList& list = CRasterSetList::Instance();
    if (path == nullptr || !list.Register()) {
        return 0;
    }
    const char* dot = std::strrchr(path, '.');
    if (dot == nullptr) {
        return 0;
    }
    const char* extension = dot + 1;
    const bool plain = SameLetters(extension, "ini");
    const bool container = SameLetters(extension, "imi") || SameLetters(extension, "rmp");
    RasterSet* set = list.AddSet(path, container ? kRmpContainer : kRmpPlainConfig);
    if (set == nullptr) {
        return 0;
    }
    int result = 0;
    if (plain) {
        result = RmpSetsReadIni(path, list.Count() - 1);
    } else if (container) {
        result = list.ReadContainer(path);
    }
    if (!result) {
        list.DropIfEmpty(set);
    }
    return result;
}

int RmpSetsLoadAll()
{
    CRasterSetList& list = CRasterSetList::Instance();
    if (!list.Register()) {
        return 0;
    }
    CMapData* data = CMapData::Current();
    if (data == nullptr || data->mapRecords == nullptr) {
        return 0;
    }
    int result = 0;
    for (uint16_t m = 0; m < data->mapCount; ++m) {
        const CRefStrStd& container = data->mapRecords[m].texts[CMapRecord::kContainerText];
        if (container.IsEmpty()) {
            continue;
        }
        RasterSet* set = list.AddSet(container.c_str(), kRmpContainer);
        if (set == nullptr) {
            continue;
        }
        if (list.ReadContainer(container.c_str())) {
            result = 1;
        } else {
            list.DropIfEmpty(set);
        }
    }
    return result;
}

void RmpSetsCloseAll()
{
    CRasterSetList::Instance().CloseAll();
}

uint32_t RmpSetsGetCount()
{
    return CRasterSetList::Instance().Count();
}

void RmpSetsOnEngineEvent(int event)
{
    CRasterSetList::Instance().OnEngineEvent(event);
}

std::vector<int32_t> RmpSetsGetImages(uint32_t setIndex)
{
    const RasterSet* set = CRasterSetList::Instance().Set(setIndex);
    if (set == nullptr) {
        return {};
    }
    return std::vector<int32_t>(set->images.items, set->images.items + set->images.count);
}

void RmpSetCacheLimits(uint32_t byteLimit, uint32_t entryLimit)
{
    if (CRegionIndex* index = CRegionIndex::GetInstance()) {
        index->GetTileCache().SetLimits(byteLimit, entryLimit);
    }
}

uint32_t RmpGetRegionCount()
{
    CRegionIndex* index = CRegionIndex::GetInstance();
    return index != nullptr ? index->GetCount() : 0;
}

uint32_t RmpGetImageCount()
{
    CRegionIndex* index = CRegionIndex::GetInstance();
    return index != nullptr ? index->GetImageCount() : 0;
}

void RmpGetMapSetInfo(int32_t imageIndex, RmpImageInfo* out)
{
    CRegionIndex* index = CRegionIndex::GetInstance();
    if (index == nullptr || imageIndex < 0 || out == nullptr) {
        return;
    }
    if (const CRegionIndex::Image* image = index->GetImage(static_cast<uint32_t>(imageIndex))) {
        index->CopyImageEntry(*image, out);
    }
}

void RmpGetScaleRange(double* lower, double* upper)
{
    const CRasterSetList& list = CRasterSetList::Instance();
    if (lower != nullptr) {
        *lower = list.lower;
    }
    if (upper != nullptr) {
        *upper = list.upper;
    }
}

void RmpSetScaleRange(double lower, double upper)
{
    CRasterSetList& list = CRasterSetList::Instance();
    list.lower = lower;
    list.upper = upper;
}

void RmpMapRef::Fill(uint32_t setIndex)
{
    const RasterSet* set = CRasterSetList::Instance().Set(setIndex);
    CRegionIndex* index = CRegionIndex::GetInstance();
    if (set == nullptr || index == nullptr) {
        return;
    }
    name = set->name;
    kind = set->kind;
    images.clear();
    for (uint32_t i = 0; i < set->images.count; ++i) {
        if (const CRegionIndex::Image* image = index->GetImage(static_cast<uint32_t>(set->images.items[i]))) {
            index->CopyImageEntry(*image, &images.emplace_back());
        }
    }
}

MapBox RmpMapRef::GetBounds() const
{
    if (images.empty()) {
        return {0.0, 0.0, 0.0, 0.0};
    }
    MapBox box = images[0].box;
    for (const RmpImageInfo& image : images) {
        box.minX = std::min(box.minX, image.box.minX);
        box.maxX = std::max(box.maxX, image.box.maxX);
        box.minY = std::min(box.minY, image.box.minY);
        box.maxY = std::max(box.maxY, image.box.maxY);
    }
    return box;
}

void RmpRegionRef::Fill(uint32_t regionIndex)
{
    CRegionIndex* index = CRegionIndex::GetInstance();
    const CRegionIndex::RegionEntry* region = index != nullptr ? index->GetAt(regionIndex) : nullptr;
    if (region == nullptr) {
        return;
    }
    xResolution = region->xResolution;
    yResolution = region->yResolution;
    images.clear();
    for (uint32_t i = 0; i < region->images.count; ++i) {
        index->CopyImageEntry(*region->images.items[i], &images.emplace_back());
    }
}
