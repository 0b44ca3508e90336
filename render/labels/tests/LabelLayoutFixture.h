// A label layout over a 240 x 320 canvas with hand-made text styles (6 pixels a unit, 10 high),
// a recording drawer of every kind and a map view double with a linear transform and a name
// table.
#pragma once

#include "GroundProjection.h"
#include "LabelDrawer.h"
#include "MapLabelLayout.h"
#include "MapSymbolSet.h"
#include "PainterSet.h"
#include "SolidCanvas.h"
#include "cvnSkinStyles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace labeltest {

class FixedTextStyle final : public cvnSkin::TextStyle {
public:
    FixedTextStyle() { kind = 3; }
    uint16_t GetTextWidth(const char16_t* text) const override
    {
        size_t n = 0;
        while (text != nullptr && text[n] != 0)
            ++n;
        return static_cast<uint16_t>(n * unit);
    }
    uint16_t GetTextHeight() const override { return height; }
    uint16_t unit = 6;
    uint16_t height = 10;
};

struct Drawn {
    int32_t drawer;
    int32_t x, y;
    std::u16string text;
    std::array<int32_t, 4> box;
    uint32_t colour;
    const cvnSkin::StyleRecord* style;
};

class RecordingDrawer final : public LabelDrawer {
public:
    RecordingDrawer(PainterSet* set, int32_t kind, std::vector<Drawn>* log)
        : LabelDrawer(set), m_kind(kind), m_log(log)
    {
    }
    int32_t Draw(LabelItem* label, const cvnSkin::StyleRecord* style) override
    {
        m_log->push_back({m_kind, label->anchor[0], label->anchor[1], std::u16string(label->text),
                          {label->box[0], label->box[1], label->box[2], label->box[3]}, label->colour,
                          style});
        return 0;
    }

private:
    int32_t m_kind;
    std::vector<Drawn>* m_log;
};

// View plane to pixels: 1000 pixels a degree from (0, 0); names are Latin-1.
class FakeLabelView final : public LabelMapView {
public:
    void GeoToView(double x, double y, int32_t* sx, int32_t* sy) const override
    {
        *sx = static_cast<int32_t>(std::lround(x * 1000.0));
        *sy = static_cast<int32_t>(std::lround(y * 1000.0));
    }
    bool GetFieldText(int32_t id, uint16_t layer, char* out, size_t size) override
    {
        ++nameReads;
        lastSize = size;
        const auto it = names.find({id, layer});
        if (it == names.end()) {
            out[0] = 0;
            return false;
        }
        const size_t n = std::min(it->second.size(), size - 1);
        it->second.copy(out, n);
        out[n] = 0;
        return true;
    }
    void DecodeString(uint16_t, const char* text, char16_t* out, size_t outSize) override
    {
        size_t n = 0;
        for (; text[n] != 0 && n + 1 < outSize; ++n)
            out[n] = static_cast<unsigned char>(text[n]);
        out[n] = 0;
    }

    std::map<std::pair<int32_t, uint16_t>, std::string> names;
    int nameReads = 0;
    size_t lastSize = 0;
};

class LabelLayoutTest : public ::testing::Test {
protected:
    static constexpr int32_t kWidth = 240;
    static constexpr int32_t kHeight = 320;
    static constexpr int32_t kLabelSymbols = 22;
    static constexpr int32_t kShieldSymbols = 8;
    // Left empty, so labels of them have no symbol.
    static constexpr int32_t kMissingLabel = 16;
    static constexpr int32_t kMissingShield = 6;

    LabelLayoutTest() : canvas(pixels.data(), kWidth, kHeight), symbols(0)
    {
        painters.canvas = &canvas;
        painters.projection = &projection;
        for (int32_t k = 0; k < PainterSet::kLabelDrawers; ++k) {
            delete painters.labelDrawers[k];
            painters.labelDrawers[k] = new RecordingDrawer(&painters, k, &drawn);
        }
        symbols.AllocSymbolTable(MapSymbolSet::kLabel, kLabelSymbols);
        symbols.AllocSymbolTable(MapSymbolSet::kShield, kShieldSymbols);
        for (int32_t i = 0; i < kLabelSymbols; ++i)
            Install(MapSymbolSet::kLabel, i, labelStyles[i], labelLevels[i], labelVariants[i],
                    i != kMissingLabel);
        for (int32_t i = 0; i < kShieldSymbols; ++i)
            Install(MapSymbolSet::kShield, i, shieldStyles[i], shieldLevels[i], shieldVariants[i],
                    i != kMissingShield);
        layout = std::make_unique<MapLabelLayout>(&painters, &symbols);
    }

    void Install(int32_t table, int32_t index, FixedTextStyle& style,
                 const cvnSkin::StyleRecord*& level, SymbolVariants& variants, bool present)
    {
        style.painterType = (index % 10) + 1;
        level = &style;
        variants.levels = &level;
        variants.levelCount = 1;
        if (present)
            symbols.SetSymbol(table, index, &variants);
    }

    static std::u16string Text(const MapLabel& label) { return std::u16string(label.text); }

    const MapLabel* Find(int32_t id, uint16_t subKey) const
    {
        const auto it = layout->Current().find(MapLabelKey{id, subKey, 0});
        return it != layout->Current().end() ? it->second.get() : nullptr;
    }

    using KeyList = std::vector<std::pair<int32_t, uint16_t>>;

    KeyList StoredKeys() const
    {
        KeyList keys;
        for (const auto& [key, label] : layout->Current())
            keys.emplace_back(key.id, key.subKey);
        return keys;
    }

    // A label as the placement along lines stores it.
    static std::unique_ptr<MapLabel> LineLabel(int32_t id, int32_t priority, int32_t state,
                                               std::array<int32_t, 4> chord, int32_t height,
                                               int32_t runLength, const char16_t* text)
    {
        auto label = std::make_unique<MapLabel>();
        label->key = MapLabelKey{id, 1, 0};
        label->priority = priority;
        label->alongLine = 1;
        label->position.state = state;
        label->position.runLength = runLength;
        MapLabelLayout::MakeLabelBox(chord[0], chord[1], chord[2], chord[3],
                                     static_cast<int32_t>(std::lround(std::hypot(
                                         chord[2] - chord[0], chord[3] - chord[1]))),
                                     height, false, label->quad, label->box);
        label->anchor = {(chord[0] + chord[2]) / 2, (chord[1] + chord[3]) / 2};
        MapLabelLayout::CopyLabelText(text, label->text);
        return label;
    }

    // A straight label whose quad is its box.
    static std::unique_ptr<MapLabel> BoxLabel(int32_t id, uint16_t subKey, int32_t priority,
                                              int32_t state, std::array<int32_t, 4> box,
                                              const char16_t* text)
    {
        auto label = std::make_unique<MapLabel>();
        label->key = MapLabelKey{id, subKey, 0};
        label->priority = priority;
        label->position.state = state;
        label->box = box;
        label->anchor = {box[0], box[3]};
        label->quad = {LabelPoint{box[0], box[1]}, LabelPoint{box[0], box[3]},
                       LabelPoint{box[2], box[3]}, LabelPoint{box[2], box[1]}};
        MapLabelLayout::CopyLabelText(text, label->text);
        return label;
    }

    std::vector<uint16_t> pixels = std::vector<uint16_t>(size_t(kWidth) * kHeight);
    SolidCanvas canvas;
    PerspectiveProjection projection;
    std::vector<Drawn> drawn;
    PainterSet painters;
    std::array<FixedTextStyle, kLabelSymbols> labelStyles;
    std::array<const cvnSkin::StyleRecord*, kLabelSymbols> labelLevels{};
    std::array<SymbolVariants, kLabelSymbols> labelVariants{};
    std::array<FixedTextStyle, kShieldSymbols> shieldStyles;
    std::array<const cvnSkin::StyleRecord*, kShieldSymbols> shieldLevels{};
    std::array<SymbolVariants, kShieldSymbols> shieldVariants{};
    MapSymbolSet symbols;
    FakeLabelView view;
    std::unique_ptr<MapLabelLayout> layout;
};

}  // namespace labeltest
