// The map's text renderer as the skins and the canvas see it: three font slots over one face,
// texts measured and drawn into 16-bit RGB565 pixel rows.
#pragma once

#include <cstdint>

class cvnBCFontEngine {
public:
    static constexpr int kSlotCount = 3;

    virtual ~cvnBCFontEngine() = default;
    // Opens the font file (a device path) for the listed slots (all three without a list);
    // every slot's size is cleared. 1 on success, else 0.
    virtual int LoadFont(const char* path, const int* slots, int count) = 0;
    // With a list, slot slots[i] gets sizes[i]; without one, count must be 1 and every slot
    // gets sizes[0]. 1 on success, else 0.
    virtual int SetFontSizes(const int* slots, const int* sizes, int count) = 0;
    // The slot has a face and a size.
    virtual bool IsFontReady(int slot) = 0;
    // The text's box centred on (x, y), turned to the direction (dx, dy), with a halo.
    virtual void DrawText(uint16_t* pixels, int bitsPerPixel, int width, int height, int slot, const char16_t* text,
                          int x, int y, int dx, int dy, uint32_t colour, int flag, uint32_t haloColour) = 0;
    // The text from x on the baseline y.
    virtual void DrawTextHorizontal(uint16_t* pixels, int bitsPerPixel, int width, int height, int slot,
                                    const char16_t* text, int x, int y, uint32_t colour, bool halo,
                                    uint32_t haloColour) = 0;
    // 2 + the text box's width rounded up; 0 when nothing can be measured.
    virtual uint16_t GetTextWidth(int slot, const char16_t* text) = 0;
    // The slot's size + 2; 0 when the slot is not ready.
    virtual uint16_t GetTextHeight(int slot) = 0;
};
