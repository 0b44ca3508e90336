// The map renderer behind the resource manager's seam (IMapRenderer.h): skin caches that
// compile a skin into the renderer's symbol tables, skin documents mapped by the renderer's
// loader, the FreeType font engine of map texts and colour ramps that the renderer's
// elevation layers take. The program installs one before the first skin loads.
//
// A compiled skin is applied to a map drawing by handing it over (HandOverSkin); the drawing
// then keeps pointers into the cache, so it is handed over again after every fill.
#pragma once

#include "ElevationRampStyle.h"
#include "IMapRenderer.h"
#include "MapViewPort.h"
#include "SymbolVariants.h"
#include "cvnSkinNodes.h"
#include "cvnSkinSymbols.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MapDrawInterface;
class cvnCFontEngine;
struct MapImage;

// Three font slots over one face. Compiled text styles point at the engine, so every skin
// filled with it shares it: the engine lives as long as the last of them.
class MapFontEngine final : public IFontEngine {
public:
    // An empty file: the engine's default font file. Without numbers or sizes, the engine's
    // default slots and sizes.
    MapFontEngine(const std::string& file, const int* numbers, const int* sizes, int count);
    ~MapFontEngine() override;

    void SetFontFile(const std::string& file, const int* numbers, int count) override;
    void SetPixelSizes(const int* numbers, const int* sizes, int count) override;

    const std::shared_ptr<cvnCFontEngine>& Engine() const { return m_engine; }

private:
    std::shared_ptr<cvnCFontEngine> m_engine;
};

// A skin file mapped read-only; unmapped on destruction.
class MapSkinDocument final : public ISkinDocument {
public:
    // Loads a fresh document each time; false (and none kept) when the file does not map or
    // its header is refused.
    bool Load(const std::u16string& path) override;
    // Null unless loaded.
    const cvnSkin::cvnSkinDocument* Document() const { return m_document.get(); }

private:
    std::unique_ptr<cvnSkin::cvnSkinDocument> m_document;
};

class MapSkinCache final : public ISkinCache {
public:
    MapSkinCache() = default;
    ~MapSkinCache() override;
    MapSkinCache(const MapSkinCache&) = delete;
    MapSkinCache& operator=(const MapSkinCache&) = delete;

    void Clear() override;
    // Compiles a document of this renderer (its pixels copied, so it may go afterwards); false,
    // with the cache empty, for another renderer's document or a skin that does not compile.
    bool Fill(ISkinDocument& document, IFontEngine* fonts) override;
    // Loads and compiles the file (a device path); false, with the cache empty, when it does
    // not load or compile.
    bool Fill(const std::u16string& path, IFontEngine* fonts) override;
    // The largest variant of symbol (group, identifier) that fits width x height, an exact
    // fit at once; null when there is none.
    const SkinImageRecord* FindImage(int group, int identifier, int width, int height) const override;
    const SymbolVariants* FindStyles(int category, int identifier) const override;

    // Gives the drawing the skin's colours and replaces its seven symbol tables with the
    // skin's (an empty cache leaves them empty). False for a drawing without engine.
    bool HandOver(MapDrawInterface& target) const;

private:
    // Before every fill: nothing of the last skin is kept, the fonts of the next one are.
    void Reset(IFontEngine* fonts);
    cvnSkin::StyleFonts Fonts() const;

    cvnSkin::cvnSkinSymbols m_symbols;
    // The engine the compiled text styles point at, alive while they are.
    std::shared_ptr<cvnCFontEngine> m_fonts;
    // The records handed out, by the compiled image they describe; valid until the next fill.
    mutable std::mutex m_imagesLock;
    mutable std::map<const MapImage*, SkinImageRecord> m_images;
};

// Hands a cache of this renderer over to the drawing; false for none, another renderer's
// cache, or a drawing without engine.
bool HandOverSkin(const ISkinCache* cache, MapDrawInterface& target);

// A colour ramp as the drawing's symbol set takes it: one ramp record that serves every level,
// its points the entries in their order. Entries whose value is not finite are no points.
class ElevationColourRamp final : public IColourRamp {
public:
    ElevationColourRamp(int kind, std::vector<ColourRampEntry> entries);
    ElevationColourRamp(const ElevationColourRamp&) = delete;
    ElevationColourRamp& operator=(const ElevationColourRamp&) = delete;

    int Kind() const override { return m_kind; }
    const std::vector<ColourRampEntry>& Entries() const override { return m_entries; }
    // For MapDrawInterface::SetElevationRamp; it points into this object.
    const ElevationRamp& Ramp() const { return m_ramp; }

private:
    int m_kind;
    std::vector<ColourRampEntry> m_entries;
    cvnSkin::ElevationRampStyle m_style;
    const cvnSkin::StyleRecord* m_levels[1];
    ElevationRamp m_ramp;
};

// The ramp of a colour ramp of this renderer; null for none or another renderer's.
const ElevationRamp* ElevationRampOf(const IColourRamp* ramp);

class MapRendererResources final : public IMapRenderer {
public:
    std::unique_ptr<ISkinCache> CreateSkinCache() override;
    std::unique_ptr<ISkinDocument> CreateSkinDocument() override;
    std::unique_ptr<IFontEngine> CreateFontEngine(const std::string& file, const int* numbers, const int* sizes,
                                                  int count) override;
    std::unique_ptr<IColourRamp> CreateColourRamp(int kind, std::vector<ColourRampEntry> entries) override;
};
