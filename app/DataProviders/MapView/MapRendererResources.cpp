#include "MapRendererResources.h"

#include "MapDrawInterface.h"
#include "MapImage.h"
#include "bvErrorLog.h"
#include "cvnCFontEngine.h"

#include <cmath>
#include <utility>

namespace {

constexpr const char* kSource = "MapRendererResources";

const char* FontPath(const std::string& file)
{
    return file.empty() ? cvnCFontEngine::kDefaultFontPath : file.c_str();
}

std::shared_ptr<cvnCFontEngine> EngineOf(IFontEngine* fonts)
{
    auto* ours = dynamic_cast<MapFontEngine*>(fonts);
    return ours != nullptr ? ours->Engine() : nullptr;
}

}  // namespace

MapFontEngine::MapFontEngine(const std::string& file, const int* numbers, const int* sizes, int count)
{
    // Slots and sizes come as a pair: with either missing the engine's defaults serve both.
    const bool listed = numbers != nullptr && sizes != nullptr && count > 0;
    m_engine = std::make_shared<cvnCFontEngine>(FontPath(file), listed ? numbers : nullptr, listed ? sizes : nullptr,
                                                listed ? count : 0);
}

MapFontEngine::~MapFontEngine() = default;

void MapFontEngine::SetFontFile(const std::string& file, const int* numbers, int count)
{
    m_engine->LoadFont(FontPath(file), numbers, count);
}

void MapFontEngine::SetPixelSizes(const int* numbers, const int* sizes, int count)
{
    m_engine->SetFontSizes(numbers, sizes, count);
}

bool MapSkinDocument::Load(const std::u16string& path)
{
    m_document = std::make_unique<cvnSkin::cvnSkinDocument>();
    bool loaded = false;
    try {
        loaded = m_document->Load(path);
    } catch (const cvnSkin::cvnSkinError&) {
        loaded = false;  // a header record too short to read
    }
    if (!loaded)
        m_document.reset();
    return loaded;
}

MapSkinCache::~MapSkinCache() = default;

void MapSkinCache::Reset(IFontEngine* fonts)
{
    m_symbols.Release();
    {
        const std::lock_guard<std::mutex> lock(m_imagesLock);
        m_images.clear();
    }
    m_fonts = EngineOf(fonts);
}

cvnSkin::StyleFonts MapSkinCache::Fonts() const
{
    // No bitmap fonts in this system: text styles draw through the font engine.
    cvnSkin::StyleFonts fonts;
    fonts.renderer = m_fonts.get();
    return fonts;
}

void MapSkinCache::Clear() { Reset(nullptr); }

bool MapSkinCache::Fill(ISkinDocument& document, IFontEngine* fonts)
{
    Reset(fonts);
    const auto* ours = dynamic_cast<const MapSkinDocument*>(&document);
    if (ours == nullptr || ours->Document() == nullptr || !m_symbols.Compile(*ours->Document(), Fonts())) {
        bvErrorLog_Write(kSource, __LINE__, "A skin document did not compile.");
        Reset(nullptr);
        return false;
    }
    return true;
}

bool MapSkinCache::Fill(const std::u16string& path, IFontEngine* fonts)
{
    Reset(fonts);
    if (!m_symbols.LoadAndCompile(path, Fonts())) {
        bvErrorLog_Write(kSource, __LINE__, "A skin file did not load or compile.");
        Reset(nullptr);
        return false;
    }
    return true;
}

const SkinImageRecord* MapSkinCache::FindImage(int group, int identifier, int width, int height) const
{
    const MapImage* image = m_symbols.FindBestImage(group, identifier, width, height);
    if (image == nullptr)
        return nullptr;
    const std::lock_guard<std::mutex> lock(m_imagesLock);
    SkinImageRecord& record = m_images[image];
    record.flags = image->flags;
    record.bitsPerPixel = image->bitsPerPixel;
    record.width = image->width;
    record.height = image->height;
    record.colourKey = image->keyColour;
    record.pixels = image->pixels;
    return &record;
}

const SymbolVariants* MapSkinCache::FindStyles(int category, int identifier) const
{
    return m_symbols.FindSymbol(category, identifier);
}

bool MapSkinCache::HandOver(MapDrawInterface& target) const
{
    // The facade's symbol operations reach into its engine unchecked.
    return target.HasEngine() && m_symbols.HandOver(target);
}

bool HandOverSkin(const ISkinCache* cache, MapDrawInterface& target)
{
    const auto* ours = dynamic_cast<const MapSkinCache*>(cache);
    return ours != nullptr && ours->HandOver(target);
}

ElevationColourRamp::ElevationColourRamp(int kind, std::vector<ColourRampEntry> entries)
    : m_kind(kind), m_entries(std::move(entries)), m_levels{&m_style}, m_ramp{m_levels, 1}
{
    // The palette interpolates between neighbouring points: an infinite value would turn
    // that into a division of infinities.
    for (const ColourRampEntry& entry : m_entries) {
        if (!std::isfinite(entry.value))
            continue;
        ElevationRampPoint point;
        point.position = entry.value;
        point.red = entry.red;
        point.green = entry.green;
        point.blue = entry.blue;
        m_style.points.push_back(point);
    }
}

const ElevationRamp* ElevationRampOf(const IColourRamp* ramp)
{
    const auto* ours = dynamic_cast<const ElevationColourRamp*>(ramp);
    return ours != nullptr ? &ours->Ramp() : nullptr;
}

std::unique_ptr<ISkinCache> MapRendererResources::CreateSkinCache() { return std::make_unique<MapSkinCache>(); }

std::unique_ptr<ISkinDocument> MapRendererResources::CreateSkinDocument()
{
    return std::make_unique<MapSkinDocument>();
}

std::unique_ptr<IFontEngine> MapRendererResources::CreateFontEngine(const std::string& file, const int* numbers,
                                                                   const int* sizes, int count)
{
    return std::make_unique<MapFontEngine>(file, numbers, sizes, count);
}

std::unique_ptr<IColourRamp> MapRendererResources::CreateColourRamp(int kind, std::vector<ColourRampEntry> entries)
{
    return std::make_unique<ElevationColourRamp>(kind, std::move(entries));
}
