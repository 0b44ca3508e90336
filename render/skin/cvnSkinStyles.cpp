#include "cvnSkinStyles.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "BitmapFont.h"
#include "MapImage.h"
#include "RenderArithmetic.h"
#include "cvnBCFontEngine.h"

namespace cvnSkin {

const MapImage* StyleImages::At(int32_t index) const
{
    if (start == nullptr || static_cast<uint32_t>(index) >= count) {
        return nullptr;
    }
    uint32_t offset = 0;
    std::memcpy(&offset, start + 4 * static_cast<size_t>(static_cast<uint32_t>(index)), 4);
    return reinterpret_cast<const MapImage*>(start + offset);
}

void SymbolStyle::GetSize(int32_t& width, int32_t& height) const
{
    width = image != nullptr ? image->width : 0;
    height = image != nullptr ? image->height : 0;
}

void SymbolStyle2::GetSize(int32_t& width, int32_t& height) const
{
    if (image == nullptr) {
        width = height = 0;
        return;
    }
    width = image->width + std::abs(xOffset);
    height = image->height + std::abs(yOffset);
}

uint16_t HandleTextStyle::GetTextWidth(const char16_t* text) const
{
    const auto* handle = static_cast<const BitmapFont*>(font);
    return handle != nullptr && text != nullptr ? static_cast<uint16_t>(BitmapTextWidth(text, handle)) : 0;
}

uint16_t HandleTextStyle::GetTextHeight() const
{
    const auto* handle = static_cast<const BitmapFont*>(font);
    return handle != nullptr ? handle->height : 0;
}

uint16_t SlotTextStyle::GetTextWidth(const char16_t* text) const
{
    auto* renderer = static_cast<cvnBCFontEngine*>(const_cast<void*>(font));
    return renderer != nullptr ? renderer->GetTextWidth(p1, text) : 0;
}

uint16_t SlotTextStyle::GetTextHeight() const
{
    auto* renderer = static_cast<cvnBCFontEngine*>(const_cast<void*>(font));
    return renderer != nullptr ? renderer->GetTextHeight(p1) : 0;
}

namespace {

// What a builder reads from its node and resolves against the symbol and category.
struct Source {
    const cvnSkinStyleNode& node;
    const cvnSkinColorList& palette;
    const StyleRecord* const* styles;
    uint32_t styleCount;
    const StyleImages& images;
    const StyleFonts& fonts;

    int32_t Int(uint32_t offset) const { return node.ReadInt32(offset); }
    int16_t Short(uint32_t offset) const { return static_cast<int16_t>(node.ReadInt16(offset)); }
    uint8_t Byte(uint32_t offset) const { return node.ReadBool(offset) ? 1 : 0; }
    // A colour index outside the palette reads a view without record and raises.
    uint32_t Colour(uint32_t offset) const
    {
        return static_cast<uint32_t>(palette.GetItem(static_cast<uint32_t>(Int(offset))).GetColor());
    }
    const StyleRecord* Style(uint32_t offset) const
    {
        const auto index = static_cast<uint32_t>(Int(offset));
        return index < styleCount ? styles[index] : nullptr;
    }
    const MapImage* Image(uint32_t offset) const { return images.At(Int(offset)); }
    const BitmapFont* Font(uint32_t offset) const
    {
        const auto index = static_cast<uint32_t>(Int(offset));
        return index < 4 ? fonts.handles[index] : nullptr;
    }
    uint32_t UnsignedSlot(uint32_t offset) const { return static_cast<uint16_t>(Short(offset)); }
};

uint32_t Align8(uint32_t offset) { return (offset + 7u) & ~7u; }

// One sizeof for both passes; the node is read only when the record is built.
template <class Record, class Fill>
const StyleRecord* Place(uint8_t* dest, uint32_t& offset, Fill fill)
{
    offset = Align8(offset);
    if (dest == nullptr) {
        offset += sizeof(Record);
        return nullptr;
    }
    Record record;
    fill(record);
    const Record* placed = new (dest + offset) Record(record);
    offset += sizeof(Record);
    return placed;
}

template <class Record>
void LineCommon(Record& r, const Source& s, bool fromNode)
{
    r.kind = 0;
    r.painterType = s.Int(8);
    if (fromNode) {
        r.colour = s.Colour(16);
        r.useStyleColour = s.Byte(20);
    }
    r.needsFlatCoordinates = r.painterType >= 8 ? 1 : 0;
}

const StyleRecord* Line(uint8_t* dest, uint32_t& offset, const Source& s)
{
    switch (s.Int(8)) {
    case 1: return Place<LineStyle1>(dest, offset, [&](LineStyle1& r) { LineCommon(r, s, true); r.p1 = s.Int(24); r.p2 = s.Int(28); r.p3 = s.Byte(32); });
    case 2: return Place<LineStyle2>(dest, offset, [&](LineStyle2& r) { LineCommon(r, s, true); r.p1 = s.Int(24); });
    case 3: return Place<LineStyle3>(dest, offset, [&](LineStyle3& r) { LineCommon(r, s, true); });
    case 4: return Place<LineStyle4>(dest, offset, [&](LineStyle4& r) { LineCommon(r, s, true); });
    case 5: return Place<LineStyle5>(dest, offset, [&](LineStyle5& r) { LineCommon(r, s, true); r.p1 = s.Int(24); });
    case 6: return Place<LineStyle6>(dest, offset, [&](LineStyle6& r) { LineCommon(r, s, true); });
    case 7: return Place<LineStyle7>(dest, offset, [&](LineStyle7& r) { LineCommon(r, s, true); r.p1 = s.Int(24); });
    case 8: return Place<LineStyle8>(dest, offset, [&](LineStyle8& r) { LineCommon(r, s, false); r.p1 = s.Int(24); r.p2 = s.Style(28); r.p3 = s.Int(32); r.p4 = s.Style(36); });
    case 9: return Place<LineStyle9>(dest, offset, [&](LineStyle9& r) { LineCommon(r, s, false); r.p1 = s.Int(24); r.p2 = s.Int(28); r.p3 = s.Colour(32); r.p4 = s.Colour(36); r.p5 = s.Colour(40); r.p6 = s.Colour(44); });
    case 10: return Place<LineStyle10>(dest, offset, [&](LineStyle10& r) { LineCommon(r, s, false); r.p1 = s.Int(24); r.p2 = s.Byte(32); r.p3 = s.Style(28); });
    case 11: return Place<LineStyle11>(dest, offset, [&](LineStyle11& r) { LineCommon(r, s, true); r.p1 = s.Style(40); r.p2 = s.Int(24); r.p3 = s.Int(28); r.p4 = s.Int(32); r.p5 = s.Int(36); });
    case 12: return Place<LineStyle12>(dest, offset, [&](LineStyle12& r) { LineCommon(r, s, true); r.p1 = s.Style(28); r.p2 = s.Style(32); r.p3 = s.Int(24); });
    case 13: return Place<LineStyle13>(dest, offset, [&](LineStyle13& r) { LineCommon(r, s, false); r.p1 = s.Style(24); r.p2 = s.Int(28); r.p3 = s.Style(32); });
    case 14: return Place<LineStyle14>(dest, offset, [&](LineStyle14& r) { LineCommon(r, s, false); r.p1 = s.Style(24); r.p2 = s.Style(28); });
    default: return nullptr;
    }
}

template <class Record>
void AreaCommon(Record& r, const Source& s, bool fromNode)
{
    r.kind = 1;
    r.painterType = s.Int(8);
    if (fromNode) {
        r.colour = s.Colour(16);
        r.useStyleColour = s.Byte(20);
    }
}

const StyleRecord* Area(uint8_t* dest, uint32_t& offset, const Source& s)
{
    switch (s.Int(8)) {
    case 1: return Place<AreaStyle1>(dest, offset, [&](AreaStyle1& r) { AreaCommon(r, s, true); });
    case 2: return Place<AreaStyle2>(dest, offset, [&](AreaStyle2& r) { AreaCommon(r, s, true); r.p1 = s.Int(24); });
    case 3: return Place<AreaStyle3>(dest, offset, [&](AreaStyle3& r) { AreaCommon(r, s, true); r.p1 = s.Image(24); });
    case 4: return Place<AreaStyle4>(dest, offset, [&](AreaStyle4& r) { AreaCommon(r, s, true); r.p1 = s.Int(24); });
    case 5: return Place<AreaStyle5>(dest, offset, [&](AreaStyle5& r) { AreaCommon(r, s, true); });
    case 6: return Place<AreaStyle6>(dest, offset, [&](AreaStyle6& r) { AreaCommon(r, s, true); });
    case 7: return Place<AreaStyle7>(dest, offset, [&](AreaStyle7& r) { AreaCommon(r, s, true); });
    case 8: return Place<AreaStyle8>(dest, offset, [&](AreaStyle8& r) { AreaCommon(r, s, false); r.p1 = s.Style(24); r.p2 = s.Int(28); r.p3 = s.Style(32); });
    default: return nullptr;
    }
}

const StyleRecord* Symbol(uint8_t* dest, uint32_t& offset, const Source& s)
{
    auto common = [&](SymbolStyle& r) {
        r.kind = 2;
        r.painterType = s.Int(8);
        r.value = s.Int(16);
        r.image = s.Image(20);
    };
    switch (s.Int(8)) {
    case 1: return Place<SymbolStyle1>(dest, offset, [&](SymbolStyle1& r) { common(r); });
    case 2: return Place<SymbolStyle2>(dest, offset, [&](SymbolStyle2& r) { common(r); r.xOffset = s.Int(24); r.yOffset = s.Int(28); });
    default: return nullptr;
    }
}

template <class Record>
void TextCommon(Record& r, const Source& s)
{
    r.kind = 3;
    r.painterType = s.Int(8);
    r.colour = s.Colour(16);
    r.useStyleColour = s.Byte(20);
}

const StyleRecord* Text(uint8_t* dest, uint32_t& offset, const Source& s)
{
    const void* renderer = s.fonts.renderer;
    switch (s.Int(8)) {
    case 1: return Place<TextStyle1>(dest, offset, [&](TextStyle1& r) {
        TextCommon(r, s); r.font = s.Font(56); r.p1 = s.Image(24);
        for (uint32_t i = 0; i < 7; ++i) r.p2_8[i] = s.Int(28 + 4 * i);
        r.p9 = s.Int(60); });
    case 2: return Place<TextStyle2>(dest, offset, [&](TextStyle2& r) {
        TextCommon(r, s); r.font = s.Font(44); r.p1 = s.Colour(24); r.p2 = s.Colour(28); r.p3 = s.Colour(32);
        r.p4 = s.Int(36); r.p5 = s.Int(40); r.p6 = s.Int(48); });
    case 3: return Place<TextStyle3>(dest, offset, [&](TextStyle3& r) { TextCommon(r, s); r.font = s.Font(24); });
    case 4: return Place<TextStyle4>(dest, offset, [&](TextStyle4& r) {
        TextCommon(r, s); r.font = s.Font(28); r.p1 = s.Font(32); r.p2 = s.Font(36); r.p3 = s.Colour(24);
        r.p4 = s.Int(40); r.p5 = s.Int(44); r.p6 = s.Int(48); r.p7 = s.Byte(56); r.p8 = s.Colour(52); });
    case 5: return Place<TextStyle5>(dest, offset, [&](TextStyle5& r) {
        TextCommon(r, s); r.font = s.Font(28); r.p1 = s.Font(32); r.p2 = s.Font(36); r.p3 = s.Colour(24);
        r.p4 = s.Int(40); r.p5 = s.Int(44); r.p6 = s.Int(48); });
    case 6: return Place<TextStyle6>(dest, offset, [&](TextStyle6& r) {
        TextCommon(r, s); r.font = renderer; r.p1 = static_cast<int32_t>(s.UnsignedSlot(40)); r.p2 = s.Short(42);
        r.p3 = s.Short(44); r.p4 = s.Colour(24); r.p5 = s.Int(28); r.p6 = s.Int(32); r.p7 = s.Int(36); });
    case 7: return Place<TextStyle7>(dest, offset, [&](TextStyle7& r) {
        TextCommon(r, s); r.font = renderer; r.p1 = static_cast<int32_t>(s.UnsignedSlot(44)); r.p2 = s.Short(46);
        r.p3 = s.Short(48); r.p4 = s.Colour(24); r.p5 = s.Int(28); r.p6 = s.Int(32); r.p7 = s.Int(36);
        r.p8 = s.Byte(50); r.p9 = s.Colour(40); });
    case 8: return Place<TextStyle8>(dest, offset, [&](TextStyle8& r) { TextCommon(r, s); r.font = renderer; r.p1 = s.Short(24); });
    case 9: return Place<TextStyle9>(dest, offset, [&](TextStyle9& r) {
        TextCommon(r, s); r.font = renderer; r.p1 = static_cast<int32_t>(s.UnsignedSlot(48)); r.p2 = s.Colour(24);
        r.p3 = s.Colour(28); r.p4 = s.Colour(32); r.p5 = s.Int(36); r.p6 = s.Int(40); r.p7 = s.Int(44); });
    case 10: return Place<TextStyle10>(dest, offset, [&](TextStyle10& r) {
        TextCommon(r, s); r.font = renderer; r.p1 = static_cast<int32_t>(s.UnsignedSlot(60)); r.p2 = s.Image(24);
        for (uint32_t i = 0; i < 8; ++i) r.p3_10[i] = s.Int(28 + 4 * i); });
    default: return nullptr;
    }
}

}  // namespace

const StyleRecord* CompileStyle(uint8_t* dest, uint32_t& offset, const cvnSkinStyleNode& node,
                                const cvnSkinColorList& palette, const StyleRecord* const* styles,
                                uint32_t styleCount, const StyleImages& images, const StyleFonts& fonts)
{
    const Source source{node, palette, styles, styleCount, images, fonts};
    switch (node.GetKind()) {
    case cvnSkinStyleNode::kLine: return Line(dest, offset, source);
    case cvnSkinStyleNode::kArea: return Area(dest, offset, source);
    case cvnSkinStyleNode::kSymbol: return Symbol(dest, offset, source);
    case cvnSkinStyleNode::kText: return Text(dest, offset, source);
    default: return nullptr;
    }
}

}  // namespace cvnSkin
