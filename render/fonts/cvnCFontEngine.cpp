#include "cvnCFontEngine.h"

#include <new>

#include "cvnCFontRenderer.h"

cvnCFontEngine::cvnCFontEngine(const char* path, const int* slots, const int* sizes, int count)
    : m_renderer(new (std::nothrow) cvnCFontRenderer)
{
    static const int kSlots[] = {0, 1, 2};
    static const int kSizes[] = {18, 16, 12};
    const int n = slots != nullptr ? count : 3;
    LoadFont(path != nullptr ? path : kDefaultFontPath, slots != nullptr ? slots : kSlots, n);
    SetFontSizes(slots != nullptr ? slots : kSlots, sizes != nullptr ? sizes : kSizes, n);
}

cvnCFontEngine::~cvnCFontEngine() = default;

int cvnCFontEngine::LoadFont(const char* path, const int* slots, int count)
{
    return m_renderer != nullptr ? m_renderer->LoadFont(path, slots, count) : 0;
}

int cvnCFontEngine::SetFontSizes(const int* slots, const int* sizes, int count)
{
    return m_renderer != nullptr ? m_renderer->SetFontSizes(slots, sizes, count) : 0;
}

bool cvnCFontEngine::IsFontReady(int slot) { return m_renderer != nullptr && m_renderer->IsFontReady(slot); }

void cvnCFontEngine::DrawText(uint16_t* pixels, int bitsPerPixel, int width, int height, int slot,
                              const char16_t* text, int x, int y, int dx, int dy, uint32_t colour, int,
                              uint32_t haloColour)
{
    if (m_renderer != nullptr) {
        m_renderer->Draw(pixels, bitsPerPixel, width, height, slot, text, x, y, true, dx, dy, colour, true,
                         haloColour);
    }
}

void cvnCFontEngine::DrawTextHorizontal(uint16_t* pixels, int bitsPerPixel, int width, int height, int slot,
                                        const char16_t* text, int x, int y, uint32_t colour, bool halo,
                                        uint32_t haloColour)
{
    if (m_renderer != nullptr) {
        m_renderer->Draw(pixels, bitsPerPixel, width, height, slot, text, x, y, false, 0, 0, colour, halo,
                         haloColour);
    }
}

uint16_t cvnCFontEngine::GetTextWidth(int slot, const char16_t* text)
{
    return m_renderer != nullptr ? m_renderer->MeasureWidth(slot, text) : 0;
}

uint16_t cvnCFontEngine::GetTextHeight(int slot)
{
    return m_renderer != nullptr ? static_cast<uint16_t>(m_renderer->SlotHeight(slot)) : 0;
}
