// A skin compiled into one flat buffer: the global colour table and, for each of the seven
// symbol tables, the symbol records with their per-level style lists, style records and
// bitmaps. The map drawing reads the records; it never walks the skin's tree.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "SymbolVariants.h"
#include "cvnSkinNodes.h"
#include "cvnSkinStyles.h"

struct MapImage;
class MapDrawInterface;

namespace cvnSkin {

// One symbol in the compiled buffer; its level list, style pointers, image references and
// style records follow it.
struct SkinSymbolRecord {
    uint32_t imageRefCount = 0;
    uint32_t imageRefOffset = 0;  // from the block's start
    int32_t number = 0;
    SymbolVariants variants;
};

class cvnSkinSymbols {
public:
    static constexpr int kTableCount = 7;
    // Symbol numbers above this are no table entries: the table would be that large.
    static constexpr int32_t kMaxSymbolNumber = 65535;
    // Buffers above this come from the system's memory rather than the pool.
    static constexpr uint32_t kLargeBuffer = 0x200000;

    cvnSkinSymbols() = default;
    ~cvnSkinSymbols();
    cvnSkinSymbols(const cvnSkinSymbols&) = delete;
    cvnSkinSymbols& operator=(const cvnSkinSymbols&) = delete;

    // Compiles a document the caller keeps: the pixels are copied. False, with the object
    // empty, for a skin that raises an error, no memory, or nothing to compile.
    bool Compile(const cvnSkinDocument& document, const StyleFonts& fonts);
    // Loads the file (a device path) into a document of its own, which the images then point
    // into; false, with the object empty, when it does not load or compile.
    bool LoadAndCompile(std::u16string_view path, const StyleFonts& fonts);
    void Release();

    const SymbolVariants* FindSymbol(int table, int32_t number) const;
    // The largest image of the symbol that fits width x height, an exact fit at once.
    const MapImage* FindBestImage(int table, int32_t number, int32_t width, int32_t height) const;
    const uint16_t* GetColorTable() const { return reinterpret_cast<const uint16_t*>(m_buffer); }
    uint32_t GetColorCount() const { return m_colorCount; }
    // Gives the engine the colours and every table's symbols. The engine keeps pointers into
    // this object's buffer: hand over again after each compile.
    bool HandOver(MapDrawInterface& target) const;

    uint32_t GetSize() const { return m_size; }
    uint32_t GetSymbolCount(int table) const { return m_symbolCount[table]; }
    uint32_t GetTableSize(int table) const { return m_tableSize[table]; }
    // The symbol records of a table in skin order; index below GetSymbolCount.
    const SkinSymbolRecord* GetSymbol(int table, uint32_t index) const;

private:
    uint32_t Walk(uint8_t* dest, const cvnSkinHeaderNode& root, bool copyPixels, const StyleFonts& fonts);
    void FreeBuffer();

    uint8_t* m_buffer = nullptr;
    uint32_t m_size = 0;
    std::unique_ptr<cvnSkinDocument> m_document;
    uint32_t m_tableOffset[kTableCount] = {};
    uint32_t m_symbolCount[kTableCount] = {};
    uint32_t m_tableSize[kTableCount] = {};
    uint32_t m_colorCount = 0;
};

}  // namespace cvnSkin
