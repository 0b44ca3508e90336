#include "IMapRenderer.h"

#include <atomic>

namespace {

// Until the renderer comes: skins without images, fonts that keep nothing, and ramps that keep
// their entries for the map view.
class EmptySkinDocument : public ISkinDocument {
public:
    bool Load(const std::u16string&) override { return true; }
};

class EmptySkinCache : public ISkinCache {
public:
    void Clear() override {}
    bool Fill(ISkinDocument&, IFontEngine*) override { return true; }
    bool Fill(const std::u16string&, IFontEngine*) override { return true; }
    const SkinImageRecord* FindImage(int, int, int, int) const override { return nullptr; }
};

class IdleFontEngine : public IFontEngine {
public:
    void SetFontFile(const std::string&, const int*, int) override {}
    void SetPixelSizes(const int*, const int*, int) override {}
};

class PlainColourRamp : public IColourRamp {
public:
    PlainColourRamp(int kind, std::vector<ColourRampEntry> entries) : m_kind(kind), m_entries(std::move(entries)) {}
    int Kind() const override { return m_kind; }
    const std::vector<ColourRampEntry>& Entries() const override { return m_entries; }

private:
    int m_kind;
    std::vector<ColourRampEntry> m_entries;
};

class StandInRenderer : public IMapRenderer {
public:
    std::unique_ptr<ISkinCache> CreateSkinCache() override { return std::make_unique<EmptySkinCache>(); }
    std::unique_ptr<ISkinDocument> CreateSkinDocument() override { return std::make_unique<EmptySkinDocument>(); }
    std::unique_ptr<IFontEngine> CreateFontEngine(const std::string&, const int*, const int*, int) override
    {
        return std::make_unique<IdleFontEngine>();
    }
    std::unique_ptr<IColourRamp> CreateColourRamp(int kind, std::vector<ColourRampEntry> entries) override
    {
        return std::make_unique<PlainColourRamp>(kind, std::move(entries));
    }
};

std::atomic<IMapRenderer*> g_installed{nullptr};

}  // namespace

IMapRenderer& MapRenderer()
{
    static StandInRenderer standIn;
    IMapRenderer* installed = g_installed.load();
    return installed != nullptr ? *installed : standIn;
}

void InstallMapRenderer(IMapRenderer* renderer) { g_installed.store(renderer); }
