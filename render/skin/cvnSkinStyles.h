// The compiled style records the painters read, built from a skin's style nodes. Each record
// starts on 8 bytes of the compiled buffer and is built there by placement new; its references
// to colours, images, fonts and earlier styles are resolved when it is built.
#pragma once

#include <cstdint>

#include "cvnSkinNodes.h"

struct BitmapFont;
struct MapImage;
class cvnBCFontEngine;

namespace cvnSkin {

// The font table of a compilation: four font handles (text types 1-5), then the text renderer
// (types 6-10).
struct StyleFonts {
    const BitmapFont* handles[4] = {};
    cvnBCFontEngine* renderer = nullptr;
};

// A category's image table in the compiled buffer: count offset words from start, each the
// offset of a MapImage from start.
struct StyleImages {
    uint32_t count = 0;
    const uint8_t* start = nullptr;
    const MapImage* At(int32_t index) const;
};

class StyleRecord {
public:
    virtual ~StyleRecord() = default;
    uint32_t kind = 0;
};

class LineStyle : public StyleRecord {
public:
    uint32_t colour = 0;
    uint8_t useStyleColour = 0;
    int32_t painterType = 0;
    uint8_t needsFlatCoordinates = 0;
};
struct LineStyle1 : LineStyle { int32_t p1 = 0; int32_t p2 = 0; uint8_t p3 = 0; };
struct LineStyle2 : LineStyle { int32_t p1 = 0; };
struct LineStyle3 : LineStyle {};
struct LineStyle4 : LineStyle {};
struct LineStyle5 : LineStyle { int32_t p1 = 0; };
struct LineStyle6 : LineStyle {};
struct LineStyle7 : LineStyle { int32_t p1 = 0; };
struct LineStyle8 : LineStyle { int32_t p1 = 0; const StyleRecord* p2 = nullptr; int32_t p3 = 0; const StyleRecord* p4 = nullptr; };
struct LineStyle9 : LineStyle { int32_t p1 = 0; int32_t p2 = 0; uint32_t p3 = 0; uint32_t p4 = 0; uint32_t p5 = 0; uint32_t p6 = 0; };
struct LineStyle10 : LineStyle { int32_t p1 = 0; uint8_t p2 = 0; const StyleRecord* p3 = nullptr; };
struct LineStyle11 : LineStyle { const StyleRecord* p1 = nullptr; int32_t p2 = 0; int32_t p3 = 0; int32_t p4 = 0; int32_t p5 = 0; };
struct LineStyle12 : LineStyle { const StyleRecord* p1 = nullptr; const StyleRecord* p2 = nullptr; int32_t p3 = 0; };
struct LineStyle13 : LineStyle { const StyleRecord* p1 = nullptr; int32_t p2 = 0; const StyleRecord* p3 = nullptr; };
struct LineStyle14 : LineStyle { const StyleRecord* p1 = nullptr; const StyleRecord* p2 = nullptr; };

class AreaStyle : public StyleRecord {
public:
    uint32_t colour = 0;
    uint8_t useStyleColour = 0;
    int32_t painterType = 0;
};
struct AreaStyle1 : AreaStyle {};
struct AreaStyle2 : AreaStyle { int32_t p1 = 0; };
struct AreaStyle3 : AreaStyle { const MapImage* p1 = nullptr; };
struct AreaStyle4 : AreaStyle { int32_t p1 = 0; };
struct AreaStyle5 : AreaStyle {};
struct AreaStyle6 : AreaStyle {};
struct AreaStyle7 : AreaStyle {};
struct AreaStyle8 : AreaStyle { const StyleRecord* p1 = nullptr; int32_t p2 = 0; const StyleRecord* p3 = nullptr; };

class SymbolStyle : public StyleRecord {
public:
    int32_t painterType = 0;
    int32_t value = 0;  // copied for whoever reads it; no painter does
    const MapImage* image = nullptr;
    // The room the symbol takes; 0 x 0 without image.
    virtual void GetSize(int32_t& width, int32_t& height) const;
};
struct SymbolStyle1 : SymbolStyle {};
struct SymbolStyle2 : SymbolStyle {
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    void GetSize(int32_t& width, int32_t& height) const override;
};

class TextStyle : public StyleRecord {
public:
    uint32_t colour = 0;
    uint8_t useStyleColour = 0;
    int32_t painterType = 0;
    const void* font = nullptr;  // a BitmapFont for types 1-5, the cvnBCFontEngine for 6-10
    virtual uint16_t GetTextWidth(const char16_t* text) const = 0;
    virtual uint16_t GetTextHeight() const = 0;
};
// Types 1-5 measure in their font handle.
class HandleTextStyle : public TextStyle {
public:
    uint16_t GetTextWidth(const char16_t* text) const override;
    uint16_t GetTextHeight() const override;
};
// Types 6-10 measure in slot p1 of the text renderer.
class SlotTextStyle : public TextStyle {
public:
    int32_t p1 = 0;
    uint16_t GetTextWidth(const char16_t* text) const override;
    uint16_t GetTextHeight() const override;
};
struct TextStyle1 : HandleTextStyle { const MapImage* p1 = nullptr; int32_t p2_8[7] = {}; int32_t p9 = 0; };
struct TextStyle2 : HandleTextStyle { uint32_t p1 = 0; uint32_t p2 = 0; uint32_t p3 = 0; int32_t p4 = 0; int32_t p5 = 0; int32_t p6 = 0; };
struct TextStyle3 : HandleTextStyle {};
struct TextStyle4 : HandleTextStyle {
    const BitmapFont* p1 = nullptr; const BitmapFont* p2 = nullptr; uint32_t p3 = 0;
    int32_t p4 = 0; int32_t p5 = 0; int32_t p6 = 0; uint8_t p7 = 0; uint32_t p8 = 0;
};
struct TextStyle5 : HandleTextStyle {
    const BitmapFont* p1 = nullptr; const BitmapFont* p2 = nullptr; uint32_t p3 = 0;
    int32_t p4 = 0; int32_t p5 = 0; int32_t p6 = 0;
};
struct TextStyle6 : SlotTextStyle { int16_t p2 = 0; int16_t p3 = 0; uint32_t p4 = 0; int32_t p5 = 0; int32_t p6 = 0; int32_t p7 = 0; };
struct TextStyle7 : SlotTextStyle {
    int16_t p2 = 0; int16_t p3 = 0; uint32_t p4 = 0; int32_t p5 = 0; int32_t p6 = 0; int32_t p7 = 0;
    uint8_t p8 = 0; uint32_t p9 = 0;
};
struct TextStyle8 : SlotTextStyle {};
struct TextStyle9 : SlotTextStyle { uint32_t p2 = 0; uint32_t p3 = 0; uint32_t p4 = 0; int32_t p5 = 0; int32_t p6 = 0; int32_t p7 = 0; };
struct TextStyle10 : SlotTextStyle { const MapImage* p2 = nullptr; int32_t p3_10[8] = {}; };

// Builds the record of a style node at dest + offset (aligned up to 8 first) and advances
// offset past it; without dest only offset advances (the sizing pass). None, and no room, for
// an unknown kind or painter type. styles: the records of the symbol's styles before this one.
// Raises cvnSkinBinaryError for a colour outside the palette or an attribute the node lacks.
const StyleRecord* CompileStyle(uint8_t* dest, uint32_t& offset, const cvnSkinStyleNode& node,
                                const cvnSkinColorList& palette, const StyleRecord* const* styles,
                                uint32_t styleCount, const StyleImages& images, const StyleFonts& fonts);

}  // namespace cvnSkin
