// The FreeType text renderer behind cvnBCFontEngine.
#pragma once

#include <memory>

#include "cvnBCFontEngine.h"

class cvnCFontRenderer;

class cvnCFontEngine final : public cvnBCFontEngine {
public:
    static constexpr const char* kDefaultFontPath = "\\HDD\\APP\\BT_Bold.ttf";

    // Null arguments take the defaults: the font above, slots 0 to 2 with count 3, sizes 18,
    // 16 and 12.
    cvnCFontEngine(const char* path = nullptr, const int* slots = nullptr, const int* sizes = nullptr,
                   int count = 0);
    ~cvnCFontEngine() override;
    cvnCFontEngine(const cvnCFontEngine&) = delete;
    cvnCFontEngine& operator=(const cvnCFontEngine&) = delete;

    int LoadFont(const char* path, const int* slots, int count) override;
    int SetFontSizes(const int* slots, const int* sizes, int count) override;
    bool IsFontReady(int slot) override;
    void DrawText(uint16_t* pixels, int bitsPerPixel, int width, int height, int slot, const char16_t* text, int x,
                  int y, int dx, int dy, uint32_t colour, int flag, uint32_t haloColour) override;
    void DrawTextHorizontal(uint16_t* pixels, int bitsPerPixel, int width, int height, int slot,
                            const char16_t* text, int x, int y, uint32_t colour, bool halo,
                            uint32_t haloColour) override;
    uint16_t GetTextWidth(int slot, const char16_t* text) override;
    uint16_t GetTextHeight(int slot) override;

private:
    // Null when it could not be allocated: then every operation fails quietly.
    std::unique_ptr<cvnCFontRenderer> m_renderer;
};
