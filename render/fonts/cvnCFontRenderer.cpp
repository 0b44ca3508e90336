#include "cvnCFontRenderer.h"

#include <algorithm>
#include <string>

#include FT_BITMAP_H

#include "RenderArithmetic.h"
#include "cvnHost.h"

class cvnCFontRenderer::Layout {
public:
    Layout(GlyphEntry* shared, size_t length)
    {
        if (length <= kGlyphBuffer) {
            m_entries = shared;
        } else {
            m_own.reset(new (std::nothrow) GlyphEntry[length]);
            m_entries = m_own.get();
        }
    }
    ~Layout()
    {
        for (size_t i = 0; i < m_count; ++i) {
            FT_Done_Glyph(m_entries[i].image);
            m_entries[i].image = nullptr;
        }
    }
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    bool Usable() const { return m_entries != nullptr; }
    void Add(FT_Vector pen, FT_Glyph image) { m_entries[m_count++] = GlyphEntry{pen, image}; }
    size_t Count() const { return m_count; }
    const GlyphEntry& operator[](size_t i) const { return m_entries[i]; }

private:
    GlyphEntry* m_entries = nullptr;
    std::unique_ptr<GlyphEntry[]> m_own;
    size_t m_count = 0;
};

namespace {

size_t TextLength(const char16_t* text)
{
    size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

// A glyph copy freed at the end of its scope.
struct GlyphCopy {
    FT_Glyph glyph = nullptr;
    ~GlyphCopy() { FT_Done_Glyph(glyph); }
};

}  // namespace

cvnCFontRenderer::cvnCFontRenderer()
{
    if (FT_Init_FreeType(&m_library) != 0) {
        m_library = nullptr;
    } else if (FTC_Manager_New(m_library, 3, 3, 0, &RequestFace, this, &m_cacheManager) != 0) {
        m_cacheManager = nullptr;
    } else if (FTC_ImageCache_New(m_cacheManager, &m_imageCache) != 0) {
        m_imageCache = nullptr;
    }
    const int32_t defaults[kSlotCount] = {12, 14, 18};
    for (int i = 0; i < kSlotCount; ++i) {
        m_slots[i].size = defaults[i];
    }
}

cvnCFontRenderer::~cvnCFontRenderer() { Close(true); }

FT_Error cvnCFontRenderer::RequestFace(FTC_FaceID faceId, FT_Library library, FT_Pointer requestData, FT_Face* face)
{
    auto* self = static_cast<cvnCFontRenderer*>(requestData);
    if (faceId == nullptr || library == nullptr || self == nullptr || face == nullptr) {
        return FT_Err_Invalid_Handle;
    }
    if (library != self->m_library) {
        return FT_Err_Invalid_Argument;
    }
    *face = static_cast<FT_Face>(faceId);
    for (FontSlot& slot : self->m_slots) {
        if (slot.face == *face) {
            slot.registered = 1;
        }
    }
    return 0;
}

void cvnCFontRenderer::Close(bool full)
{
    for (int i = 0; i < kSlotCount; ++i) {
        FT_Face face = m_slots[i].face;
        if (face == nullptr || m_slots[i].registered != 0) {
            continue;
        }
        for (int later = i + 1; later < kSlotCount; ++later) {
            if (m_slots[later].face == face) {
                m_slots[later].face = nullptr;
            }
        }
        FT_Done_Face(face);
    }
    for (FontSlot& slot : m_slots) {
        slot = FontSlot{};
    }
    if (full) {
        if (m_cacheManager != nullptr) {
            FTC_Manager_Done(m_cacheManager);
        }
        if (m_library != nullptr) {
            FT_Done_FreeType(m_library);
        }
        m_cacheManager = nullptr;
        m_imageCache = nullptr;
        m_library = nullptr;
    } else if (m_cacheManager != nullptr) {
        FTC_Manager_Reset(m_cacheManager);
    }
}

int cvnCFontRenderer::LoadFont(const char* path, const int* slots, int count)
{
    Close(false);
    if (m_library == nullptr || (slots != nullptr && count <= 0) || path == nullptr) {
        return 0;
    }
    bool named[kSlotCount] = {slots == nullptr, slots == nullptr, slots == nullptr};
    for (int i = 0; slots != nullptr && i < count; ++i) {
        if (static_cast<unsigned>(slots[i]) < kSlotCount) {
            named[slots[i]] = true;
        }
    }
    // 8-bit device path: one character per byte; FreeType opens the host file it names.
    std::u16string devicePath;
    for (const char* c = path; *c != '\0'; ++c) {
        devicePath.push_back(static_cast<unsigned char>(*c));
    }
    const std::optional<std::string> hostPath = cvnHost::ResolvePath(devicePath);
    FT_Face face = nullptr;
    if (!hostPath || FT_New_Face(m_library, hostPath->c_str(), 0, &face) != 0) {
        return 0;
    }
    bool used = false;
    for (int i = 0; i < kSlotCount; ++i) {
        if (named[i]) {
            m_slots[i].face = face;
            used = true;
        }
    }
    if (!used) {
        FT_Done_Face(face);
    }
    return 1;
}

int cvnCFontRenderer::SetFontSizes(const int* slots, const int* sizes, int count)
{
    if (m_library == nullptr || sizes == nullptr || count <= 0) {
        return 0;
    }
    if (slots == nullptr) {
        if (count != 1) {
            return 0;
        }
        for (FontSlot& slot : m_slots) {
            slot.size = sizes[0];
        }
        return 1;
    }
    for (int i = 0; i < count; ++i) {
        if (static_cast<unsigned>(slots[i]) < kSlotCount) {
            m_slots[slots[i]].size = sizes[i];
        }
    }
    return 1;
}

// Unsigned: a style's "no slot" of -1 is no slot here either.
bool cvnCFontRenderer::IsFontReady(int slot) const
{
    return m_library != nullptr && m_imageCache != nullptr && static_cast<unsigned>(slot) < kSlotCount &&
           m_slots[slot].face != nullptr && m_slots[slot].size > 0;
}

int32_t cvnCFontRenderer::SlotHeight(int slot) { return IsFontReady(slot) ? m_slots[slot].size + 2 : 0; }

FTC_ScalerRec cvnCFontRenderer::ScalerOf(int slot) const
{
    FTC_ScalerRec scaler{};
    scaler.face_id = m_slots[slot].face;
    scaler.width = 0;
    scaler.height = static_cast<FT_UInt>(m_slots[slot].size);
    scaler.pixel = 1;
    scaler.x_res = 0;
    scaler.y_res = 0;
    return scaler;
}

void cvnCFontRenderer::LayoutText(const char16_t* text, FT_Face face, FTC_ScalerRec& scaler, Layout& out)
{
    FT_Pos pen = 0;
    FT_UInt previous = 0;
    const bool kerning = FT_HAS_KERNING(face);
    for (const char16_t* c = text; *c != 0; ++c) {
        const FT_UInt index = FT_Get_Char_Index(face, *c);
        if (index == 0) {
            continue;
        }
        if (kerning && previous != 0) {
            FT_Vector delta{};
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) == 0) {
                pen += delta.x;
            }
        }
        FT_Glyph cached = nullptr;
        FTC_Node node = nullptr;
        if (FTC_ImageCache_LookupScaler(m_imageCache, &scaler, FT_LOAD_NO_BITMAP, index, &cached, &node) != 0) {
            continue;
        }
        FT_Glyph copy = nullptr;
        const FT_Error copied = FT_Glyph_Copy(cached, &copy);
        FTC_Node_Unref(node, m_cacheManager);
        if (copied != 0) {
            continue;
        }
        FT_Vector delta{pen, 0};
        FT_Glyph_Transform(copy, nullptr, &delta);
        out.Add(FT_Vector{pen, 0}, copy);
        previous = index;
        pen += copy->advance.x >> 10;
    }
}

FT_BBox cvnCFontRenderer::TextBox(const Layout& glyphs)
{
    FT_BBox box{0, 0, 0, 0};
    for (size_t i = 0; i < glyphs.Count(); ++i) {
        FT_BBox glyph{};
        FT_Glyph_Get_CBox(glyphs[i].image, FT_GLYPH_BBOX_UNSCALED, &glyph);
        if (i == 0) {
            box = glyph;
            continue;
        }
        box.xMin = std::min(box.xMin, glyph.xMin);
        box.yMin = std::min(box.yMin, glyph.yMin);
        box.xMax = std::max(box.xMax, glyph.xMax);
        box.yMax = std::max(box.yMax, glyph.yMax);
    }
    if (box.xMin > box.xMax || box.yMin > box.yMax) {
        return FT_BBox{0, 0, 0, 0};
    }
    return box;
}

uint16_t cvnCFontRenderer::MeasureWidth(int slot, const char16_t* text)
{
    if (text == nullptr || text[0] == 0 || !IsFontReady(slot)) {
        return 0;
    }
    FTC_ScalerRec scaler = ScalerOf(slot);
    FT_Size size = nullptr;
    if (FTC_Manager_LookupSize(m_cacheManager, &scaler, &size) != 0) {
        return 0;
    }
    Layout glyphs(m_glyphs, TextLength(text));
    if (!glyphs.Usable()) {
        return 0;
    }
    LayoutText(text, size->face, scaler, glyphs);
    const FT_BBox box = TextBox(glyphs);
    return static_cast<uint16_t>(2 + (box.xMax - box.xMin + 63) / 64);
}

void cvnCFontRenderer::Draw(uint16_t* pixels, int bitsPerPixel, int width, int height, int slot,
                            const char16_t* text, int x, int y, bool rotate, int dx, int dy, uint32_t colour,
                            bool halo, uint32_t haloColour)
{
    if (text == nullptr || pixels == nullptr || bitsPerPixel != 16 || width <= 0 || height <= 0 ||
        !IsFontReady(slot) || text[0] == 0) {
        return;
    }
    FTC_ScalerRec scaler = ScalerOf(slot);
    FT_Size size = nullptr;
    if (FTC_Manager_LookupSize(m_cacheManager, &scaler, &size) != 0) {
        return;
    }
    Layout glyphs(m_glyphs, TextLength(text));
    if (!glyphs.Usable()) {
        return;
    }
    LayoutText(text, size->face, scaler, glyphs);
    const FT_BBox box = TextBox(glyphs);

    FT_Vector origin{int64_t{x} * 64, (int64_t{height} - y) * 64};
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};
    if (rotate) {
        // No direction is no turn; a long one is shortened so that its squares stay in 64 bits.
        int64_t u = dx;
        int64_t w = dy;
        if (u == 0 && w == 0) {
            u = 1;
        }
        while (u > (1 << 20) || u < -(1 << 20) || w > (1 << 20) || w < -(1 << 20)) {
            u /= 2;
            w /= 2;
        }
        u *= 64;
        w *= 64;
        const uint64_t square = static_cast<uint64_t>(u * u + w * w);
        const int64_t v = std::max<int64_t>(
            1, IntSqrt64(static_cast<uint32_t>(square), static_cast<uint32_t>(square >> 32)));
        const int64_t boxW = box.xMax - box.xMin;
        const int64_t boxH = box.yMax - box.yMin;
        origin.x -= (u * boxW - w * boxH) / (2 * v);
        origin.y -= (u * boxH + w * boxW) / (2 * v);
        matrix.xx = matrix.yy = static_cast<FT_Fixed>(u * 65536 / v);
        matrix.yx = static_cast<FT_Fixed>(w * 65536 / v);
        matrix.xy = -matrix.yx;
    }

    const auto text565 = static_cast<uint16_t>(colour);
    const auto halo565 = static_cast<uint16_t>(haloColour);
    for (size_t i = 0; i < glyphs.Count(); ++i) {
        GlyphCopy glyph;
        if (FT_Glyph_Copy(glyphs[i].image, &glyph.glyph) != 0) {
            continue;
        }
        FT_Glyph_Transform(glyph.glyph, rotate ? &matrix : nullptr, &origin);
        FT_BBox pixelsBox{};
        FT_Glyph_Get_CBox(glyph.glyph, FT_GLYPH_BBOX_PIXELS, &pixelsBox);
        if (pixelsBox.xMax < 1 || pixelsBox.xMin >= width || pixelsBox.yMax < 1 || pixelsBox.yMin >= height) {
            continue;
        }
        if (FT_Glyph_To_Bitmap(&glyph.glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
            continue;
        }
        const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph.glyph);
        if (rotate || halo) {
            GlyphCopy outline;
            if (FT_Glyph_Copy(glyph.glyph, &outline.glyph) == 0 &&
                FT_Glyph_To_Bitmap(&outline.glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
                auto* haloGlyph = reinterpret_cast<FT_BitmapGlyph>(outline.glyph);
                if (FT_Bitmap_Embolden(m_library, &haloGlyph->bitmap, 128, 128) == 0) {
                    BlitGlyph(haloGlyph->bitmap, bitmapGlyph->left - 1, height - bitmapGlyph->top - 1, halo565,
                              pixels, width, height);
                }
            }
        }
        BlitGlyph(bitmapGlyph->bitmap, bitmapGlyph->left, height - bitmapGlyph->top, text565, pixels, width, height);
    }
}

void cvnCFontRenderer::BlitGlyph(const FT_Bitmap& bitmap, int x, int y, uint16_t colour, uint16_t* pixels, int width,
                                 int height)
{
    if (bitmap.buffer == nullptr || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return;
    }
    const auto rows = static_cast<int64_t>(bitmap.rows);
    const auto columns = static_cast<int64_t>(bitmap.width);
    const int64_t pitch = bitmap.pitch;
    // Rows are pitch bytes apart; a negative pitch stores the bottom row first.
    for (int64_t r = 0; r < rows; ++r) {
        const int64_t py = int64_t{y} + r;
        if (py < 0 || py >= height) {
            continue;
        }
        const uint8_t* row = bitmap.buffer + (pitch >= 0 ? r * pitch : (rows - 1 - r) * -pitch);
        for (int64_t c = 0; c < columns; ++c) {
            const int64_t px = int64_t{x} + c;
            if (px < 0 || px >= width) {
                continue;
            }
            const uint32_t a = row[c];
            uint16_t& pixel = pixels[py * width + px];
            if (a == 0) {
                continue;
            }
            if (a == 255) {
                pixel = colour;
                continue;
            }
            const uint32_t old = pixel;
            const uint32_t red = (((old >> 11) & 0x1F) * (255 - a) + ((colour >> 11) & 0x1F) * a) / 255;
            const uint32_t green = (((old >> 5) & 0x3F) * (255 - a) + ((colour >> 5) & 0x3F) * a) / 255;
            const uint32_t blue = ((old & 0x1F) * (255 - a) + (colour & 0x1F) * a) / 255;
            pixel = static_cast<uint16_t>((red << 11) | (green << 5) | blue);
        }
    }
}
