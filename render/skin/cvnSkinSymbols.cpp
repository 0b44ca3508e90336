#include "cvnSkinSymbols.h"

#include <array>
#include <cstring>
#include <new>
#include <vector>

#include "MapDrawInterface.h"
#include "MapImage.h"
#include "cvnHeap.h"

namespace cvnSkin {
namespace {

// Records hold pointers: each starts on 8 bytes of the buffer, whose start is aligned.
uint64_t Align8(uint64_t offset) { return (offset + 7u) & ~uint64_t{7}; }

// A running offset that refuses to pass 4 GiB: the buffer's offsets are 32-bit.
void Advance(uint64_t& offset, uint64_t bytes)
{
    offset += bytes;
    if (offset > UINT32_MAX) {
        throw cvnSkinParseError();
    }
}

void PutWord(uint8_t* dest, uint64_t at, uint64_t value)
{
    const auto word = static_cast<uint32_t>(value);
    std::memcpy(dest + at, &word, 4);
}

// The first count children of a node, each subtree walked once; views without record for
// children the node does not have.
template <size_t count>
std::array<cvnSkinNode, count> FirstChildren(const cvnSkinNode& node)
{
    std::array<cvnSkinNode, count> children;
    cvnSkinChildCursor cursor(node);
    for (size_t i = 0; i < count && cursor.Next(children[i]); ++i) {
    }
    return children;
}

uint32_t WordAt(const uint8_t* at)
{
    uint32_t word = 0;
    std::memcpy(&word, at, 4);
    return word;
}

// The level list's length: a trailing run of equal style indexes is kept once.
uint32_t LevelCount(const cvnSkinSymbolNode& symbol, std::vector<int32_t>& levels)
{
    const uint32_t n = symbol.GetLevelCount();
    levels.assign(1, symbol.GetLevelStyle(1));
    for (uint32_t i = 2; i <= n; ++i) {
        levels.push_back(symbol.GetLevelStyle(static_cast<int>(i)));
    }
    if (n < 2) {
        return 1;
    }
    uint32_t c = n;
    while (c > 1 && levels[c - 2] == levels[n - 1]) {
        --c;
    }
    return c;
}

}  // namespace

cvnSkinSymbols::~cvnSkinSymbols() { Release(); }

void cvnSkinSymbols::FreeBuffer()
{
    if (m_buffer != nullptr) {
        if (m_size <= kLargeBuffer) {
            delete[] m_buffer;
        } else {
            cvnHM_freeLarge(m_buffer);
        }
    }
    m_buffer = nullptr;
    m_size = 0;
}

void cvnSkinSymbols::Release()
{
    FreeBuffer();
    m_document.reset();
    for (int t = 0; t < kTableCount; ++t) {
        m_tableOffset[t] = m_symbolCount[t] = m_tableSize[t] = 0;
    }
    m_colorCount = 0;
}

// One walk for both passes: without dest it only counts. The offsets and record sizes are
// the same in both, so the second pass fills exactly the bytes the first one measured.
uint32_t cvnSkinSymbols::Walk(uint8_t* dest, const cvnSkinHeaderNode& root, bool copyPixels,
                              const StyleFonts& fonts)
{
    uint64_t pos = 0;
    // Children are found by walking the subtrees before them: take each list once, in order.
    const auto rootChildren = FirstChildren<8>(root);
    const cvnSkinColorList colours(rootChildren[0]);
    const uint32_t colorCount = colours.GetCount();
    {
        cvnSkinChildCursor cursor(colours);
        cvnSkinNode colour;
        for (uint32_t i = 0; cursor.Next(colour); ++i) {
            if (dest != nullptr) {
                const auto value = static_cast<uint16_t>(cvnSkinColorNode(colour).GetColor());
                std::memcpy(dest + 2 * static_cast<uint64_t>(i), &value, 2);
            }
        }
        Advance(pos, 2 * uint64_t{colorCount} + (colorCount % 2 != 0 ? 2 : 0));
    }
    if (dest != nullptr) {
        m_colorCount = colorCount;
    }

    std::vector<int32_t> levels;
    for (int t = 0; t < kTableCount; ++t) {
        pos = Align8(pos);
        const uint64_t block = pos;
        const cvnSkinNode& category = rootChildren[cvnSkinHeaderNode::kCategoryChild[t]];
        if (!category.HasRecord()) {
            throw cvnSkinBinaryError(false);  // as reading the missing category's lists would
        }
        const auto lists = FirstChildren<2>(category);
        const cvnSkinImageList imageList(lists[0]);
        const cvnSkinSymbolList symbols(lists[1]);
        const uint32_t symbolCount = symbols.GetCount();
        const uint32_t imageCount = imageList.GetCount();

        Advance(pos, 4 * uint64_t{symbolCount});
        const uint64_t imageTable = pos;
        Advance(pos, 4 * uint64_t{imageCount});
        if (dest != nullptr) {
            std::memset(dest + imageTable, 0xFF, 4 * size_t{imageCount});
        }
        {
            cvnSkinChildCursor cursor(imageList);
            cvnSkinNode node;
            for (uint32_t j = 0; cursor.Next(node); ++j) {
                const cvnSkinImageNode image(node);
                const uint8_t* data = image.GetData();
                const uint32_t length = data != nullptr ? static_cast<uint32_t>(image.GetDataLength()) : 0;
                pos = Align8(pos);
                if (dest != nullptr) {
                    PutWord(dest, imageTable + 4 * uint64_t{j}, pos - imageTable);
                    MapImage record;
                    record.flags = image.GetFlags();
                    record.bitsPerPixel = image.GetBitsPerPixel();
                    record.width = static_cast<uint16_t>(image.GetWidth());
                    record.height = static_cast<uint16_t>(image.GetHeight());
                    record.keyColour = static_cast<uint32_t>(image.GetKeyColor());
                    if (data != nullptr && copyPixels) {
                        std::memcpy(dest + pos + sizeof(MapImage), data, length);
                        record.pixels = reinterpret_cast<uint16_t*>(dest + pos + sizeof(MapImage));
                    } else if (data != nullptr) {
                        // The painters only read pixels; the mapping stays read-only.
                        record.pixels = reinterpret_cast<uint16_t*>(const_cast<uint8_t*>(data));
                    }
                    new (dest + pos) MapImage(record);
                }
                Advance(pos, sizeof(MapImage) + (copyPixels ? length : 0));
            }
        }
        const StyleImages images{imageCount, dest != nullptr ? dest + imageTable : nullptr};

        uint32_t largest = 0;
        cvnSkinChildCursor cursor(symbols);
        cvnSkinNode node;
        for (uint32_t i = 0; cursor.Next(node); ++i) {
            const cvnSkinSymbolNode symbol(node);
            pos = Align8(pos);
            const uint64_t start = pos;
            const uint32_t levelCount = LevelCount(symbol, levels);
            const auto parts = FirstChildren<3>(symbol);
            const cvnSkinColorList palette(parts[0]);
            const cvnSkinStyleList styles(parts[1]);
            const cvnSkinImageRefList refs(parts[2]);
            const uint32_t styleCount = styles.GetCount();
            const uint32_t refCount = refs.GetCount();
            const int32_t number = symbol.GetNumber();
            // Numbers outside 0..65535 name no table entry; -1 would wrap the size to 0.
            if (number >= 0 && number <= kMaxSymbolNumber && static_cast<uint32_t>(number) > largest) {
                largest = static_cast<uint32_t>(number);
            }

            Advance(pos, sizeof(SkinSymbolRecord));
            const uint64_t levelList = pos;
            Advance(pos, sizeof(void*) * uint64_t{levelCount});
            const uint64_t stylePointers = pos;
            Advance(pos, sizeof(void*) * uint64_t{styleCount});
            const uint64_t refArray = pos;
            Advance(pos, sizeof(void*) * uint64_t{refCount});

            auto** compiled = dest != nullptr ? reinterpret_cast<const StyleRecord**>(dest + stylePointers) : nullptr;
            {
                cvnSkinChildCursor styleCursor(styles);
                cvnSkinNode style;
                for (uint32_t k = 0; styleCursor.Next(style); ++k) {
                    uint32_t offset = static_cast<uint32_t>(pos);
                    const StyleRecord* record =
                        CompileStyle(dest, offset, cvnSkinStyleNode(style), palette, compiled, k, images, fonts);
                    if (offset < pos) {
                        throw cvnSkinParseError();  // wrapped past 4 GiB
                    }
                    pos = offset;
                    if (compiled != nullptr) {
                        compiled[k] = record;
                    }
                }
            }
            if (dest != nullptr) {
                PutWord(dest, block + 4 * uint64_t{i}, start - block);
                auto** refPointers = reinterpret_cast<const MapImage**>(dest + refArray);
                cvnSkinChildCursor refCursor(refs);
                cvnSkinNode ref;
                for (uint32_t r = 0; refCursor.Next(ref); ++r) {
                    refPointers[r] = images.At(cvnSkinImageRefNode(ref).GetImageIndex());
                }
                auto** levelPointers = reinterpret_cast<const StyleRecord**>(dest + levelList);
                for (uint32_t l = 0; l < levelCount; ++l) {
                    const auto index = static_cast<uint32_t>(levels[l]);
                    levelPointers[l] = index < styleCount ? compiled[index] : nullptr;
                }
                SkinSymbolRecord header;
                header.imageRefCount = refCount;
                header.imageRefOffset = static_cast<uint32_t>(refArray - block);
                header.number = number;
                header.variants.levels = levelPointers;
                header.variants.levelCount = static_cast<int32_t>(levelCount);
                new (dest + start) SkinSymbolRecord(header);
            }
        }
        if (dest != nullptr) {
            m_tableOffset[t] = static_cast<uint32_t>(block);
            m_symbolCount[t] = symbolCount;
            m_tableSize[t] = largest + 1;
        }
    }
    return static_cast<uint32_t>(pos);
}

bool cvnSkinSymbols::Compile(const cvnSkinDocument& document, const StyleFonts& fonts)
{
    if (m_document != nullptr && m_document.get() != &document) {
        m_document.reset();
    }
    FreeBuffer();
    const cvnSkinHeaderNode* root = document.GetRoot();
    if (root == nullptr) {
        Release();
        return false;
    }
    const bool copyPixels = m_document == nullptr;
    try {
        const uint32_t size = Walk(nullptr, *root, copyPixels, fonts);
        if (size == 0) {
            Release();
            return false;
        }
        m_buffer = size <= kLargeBuffer ? new (std::nothrow) uint8_t[size]
                                        : static_cast<uint8_t*>(cvnHM_mallocLarge(size));
        if (m_buffer == nullptr) {
            Release();
            return false;
        }
        m_size = size;
        std::memset(m_buffer, 0, size);
        Walk(m_buffer, *root, copyPixels, fonts);
    } catch (const cvnSkinError&) {
        // A damaged skin: nothing of it is kept.
        Release();
        return false;
    }
    return true;
}

bool cvnSkinSymbols::LoadAndCompile(std::u16string_view path, const StyleFonts& fonts)
{
    Release();
    m_document = std::make_unique<cvnSkinDocument>();
    bool loaded = false;
    try {
        loaded = m_document->Load(path);
    } catch (const cvnSkinError&) {
        loaded = false;
    }
    if (!loaded || !Compile(*m_document, fonts)) {
        Release();
        return false;
    }
    return true;
}

const SkinSymbolRecord* cvnSkinSymbols::GetSymbol(int table, uint32_t index) const
{
    if (m_buffer == nullptr || table < 0 || table >= kTableCount || index >= m_symbolCount[table]) {
        return nullptr;
    }
    const uint8_t* block = m_buffer + m_tableOffset[table];
    return reinterpret_cast<const SkinSymbolRecord*>(block + WordAt(block + 4 * size_t{index}));
}

const SymbolVariants* cvnSkinSymbols::FindSymbol(int table, int32_t number) const
{
    if (table < 0 || table >= kTableCount) {
        return nullptr;
    }
    for (uint32_t i = 0; i < m_symbolCount[table]; ++i) {
        const SkinSymbolRecord* record = GetSymbol(table, i);
        if (record->number == number) {
            return &record->variants;
        }
    }
    return nullptr;
}

const MapImage* cvnSkinSymbols::FindBestImage(int table, int32_t number, int32_t width, int32_t height) const
{
    const SkinSymbolRecord* record = nullptr;
    for (uint32_t i = 0; table >= 0 && table < kTableCount && i < m_symbolCount[table]; ++i) {
        if (GetSymbol(table, i)->number == number) {
            record = GetSymbol(table, i);
            break;
        }
    }
    if (record == nullptr || record->imageRefCount == 0) {
        return nullptr;
    }
    const auto wantedHeight = static_cast<int16_t>(height);
    const auto* refs = reinterpret_cast<const MapImage* const*>(m_buffer + m_tableOffset[table] + record->imageRefOffset);
    const MapImage* best = nullptr;
    for (uint32_t r = 0; r < record->imageRefCount; ++r) {
        const MapImage* image = refs[r];
        if (image == nullptr) {
            continue;
        }
        if (best == nullptr) {
            if (image->width <= width && image->height <= wantedHeight) {
                best = image;
            }
            continue;
        }
        if ((image->width > best->width && image->width <= width) ||
            (image->height > best->height && image->height <= wantedHeight)) {
            best = image;
            if (image->width == width && image->height == wantedHeight) {
                return best;
            }
        }
    }
    return best;
}

bool cvnSkinSymbols::HandOver(MapDrawInterface& target) const
{
    const uint16_t* colours = GetColorTable();
    for (uint32_t i = 0; i < m_colorCount; ++i) {
        target.SetMapColor(static_cast<int32_t>(i), colours[i]);
    }
    for (int t = 0; t < kTableCount; ++t) {
        target.AllocSymbolTable(t, static_cast<int32_t>(m_tableSize[t]));
        for (uint32_t i = 0; i < m_symbolCount[t]; ++i) {
            const SkinSymbolRecord* record = GetSymbol(t, i);
            target.SetSymbol(t, record->number, &record->variants);
        }
    }
    return true;
}

}  // namespace cvnSkin
