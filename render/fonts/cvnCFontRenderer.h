// FreeType behind the font engine: one face shared by the slots, glyph images from FreeType's
// cache, per-call glyph copies laid out, measured and blended into RGB565 rows.
#pragma once

#include <cstdint>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H

class cvnCFontRenderer {
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kGlyphBuffer = 256;

    cvnCFontRenderer();
    virtual ~cvnCFontRenderer();
    cvnCFontRenderer(const cvnCFontRenderer&) = delete;
    cvnCFontRenderer& operator=(const cvnCFontRenderer&) = delete;

    virtual uint16_t MeasureWidth(int slot, const char16_t* text);
    virtual int32_t SlotHeight(int slot);

    int LoadFont(const char* path, const int* slots, int count);
    int SetFontSizes(const int* slots, const int* sizes, int count);
    bool IsFontReady(int slot) const;
    // rotate: DrawText's centring and turning; else the horizontal form from its baseline.
    void Draw(uint16_t* pixels, int bitsPerPixel, int width, int height, int slot, const char16_t* text, int x, int y,
              bool rotate, int dx, int dy, uint32_t colour, bool halo, uint32_t haloColour);

private:
    struct FontSlot {
        FT_Face face = nullptr;
        int32_t size = 0;
        uint8_t registered = 0;
    };
    struct GlyphEntry {
        FT_Vector pen{};
        FT_Glyph image = nullptr;
    };
    // The glyph copies of one call, freed when it ends.
    class Layout;

    static FT_Error RequestFace(FTC_FaceID faceId, FT_Library library, FT_Pointer requestData, FT_Face* face);
    void Close(bool full);
    FTC_ScalerRec ScalerOf(int slot) const;
    void LayoutText(const char16_t* text, FT_Face face, FTC_ScalerRec& scaler, Layout& out);
    static FT_BBox TextBox(const Layout& glyphs);
    static void BlitGlyph(const FT_Bitmap& bitmap, int x, int y, uint16_t colour, uint16_t* pixels, int width,
                          int height);

    GlyphEntry m_glyphs[kGlyphBuffer];
    FT_Library m_library = nullptr;
    FTC_Manager m_cacheManager = nullptr;
    FTC_ImageCache m_imageCache = nullptr;
    FontSlot m_slots[kSlotCount];
};
