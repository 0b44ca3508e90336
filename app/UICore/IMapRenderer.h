// What the resource manager uses of the map renderer: skin caches, skin documents, the font
// engine of map texts and the colour ramp of a skin's colour file. The program installs the
// renderer's implementation (MapRendererResources, in the data providers) at start-up; until
// one is installed, and in tests that install none, a stand-in whose skins hold no images
// serves (MapRenderer()).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SymbolVariants;

// One image of a skin, as a skin cache finds it.
struct SkinImageRecord {
    static constexpr uint8_t kAlphaInTopByte = 0x80;   // 32-bit pixels carry alpha in bits 24-31
    static constexpr uint8_t kKeyIsTransparent = 0x10;  // 16-bit pixels equal to the key are clear

    uint8_t flags = 0;
    uint8_t bitsPerPixel = 0;  // 16 or 32
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t colourKey = 0;
    // width x height pixels of bitsPerPixel bits, RGB 5-6-5 in the low 16 bits of each.
    const void* pixels = nullptr;
};

class IFontEngine {
public:
    virtual ~IFontEngine() = default;
    // file: 8-bit path; numbers and sizes: count entries each.
    virtual void SetFontFile(const std::string& file, const int* numbers, int count) = 0;
    virtual void SetPixelSizes(const int* numbers, const int* sizes, int count) = 0;
};

class ISkinDocument {
public:
    virtual ~ISkinDocument() = default;
    // True when the file was mapped read-only and its header accepted; unmapped on destruction.
    virtual bool Load(const std::u16string& path) = 0;
};

class ISkinCache {
public:
    virtual ~ISkinCache() = default;
    virtual void Clear() = 0;
    virtual bool Fill(ISkinDocument& document, IFontEngine* fonts) = 0;
    // The cache reads the file itself.
    virtual bool Fill(const std::u16string& path, IFontEngine* fonts) = 0;
    // The variant of exactly that size, else the nearest by the skin's rule; null when the
    // group has no such image.
    virtual const SkinImageRecord* FindImage(int group, int identifier, int width, int height) const = 0;
    // The drawing styles of symbol (category, identifier), one per zoom level; null when the
    // skin has no such symbol (and in a cache that keeps images only).
    virtual const SymbolVariants* FindStyles(int category, int identifier) const
    {
        (void)category;
        (void)identifier;
        return nullptr;
    }
};

struct ColourRampEntry {
    float value = 0.0f;
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

class IColourRamp {
public:
    virtual ~IColourRamp() = default;
    virtual int Kind() const = 0;
    virtual const std::vector<ColourRampEntry>& Entries() const = 0;
};

// The list of colour ramps handed to the map view.
using ColourTable = std::vector<std::unique_ptr<IColourRamp>>;

class IMapRenderer {
public:
    virtual ~IMapRenderer() = default;
    virtual std::unique_ptr<ISkinCache> CreateSkinCache() = 0;
    virtual std::unique_ptr<ISkinDocument> CreateSkinDocument() = 0;
    // An empty file: the engine's default font file.
    virtual std::unique_ptr<IFontEngine> CreateFontEngine(const std::string& file, const int* numbers,
                                                          const int* sizes, int count) = 0;
    virtual std::unique_ptr<IColourRamp> CreateColourRamp(int kind, std::vector<ColourRampEntry> entries) = 0;
};

// The installed renderer (not owned), else the stand-in. Install before the resource manager
// loads skins; null brings the stand-in back.
IMapRenderer& MapRenderer();
void InstallMapRenderer(IMapRenderer* renderer);
