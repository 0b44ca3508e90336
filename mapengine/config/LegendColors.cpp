#include "LegendColors.h"

#include <cstring>

namespace {

struct NamedColor {
    const char* name;
    uint32_t color;
    uint16_t color4;
};

constexpr NamedColor kColors[] = {
    {"BLACK", 0x000000, 7},
    {"LIGHT_GRAY", 0xB0B0B0, 5},
    {"DARK_GRAY", 0x606060, 6},
    {"WHITE", 0xFFFFFF, 4},
    {"BLUE", 0xFF0000, 8},
    {"GREEN", 0x008000, 9},
    {"DARK_BLUE", 0x8B0000, 10},
    {"RED", 0x0000FF, 11},
    {"YELLOW", 0x00FFFF, 12},
    {"ORANGE", 0xFF000001, 13},
    {"CYAN", 0xFF000002, 14},
    {"BROWN", 0xFF000003, 15},
    {"PAIL_YELLOW", 0xFF000004, 16},
    {"PAIL_GREEN", 0xFF000005, 17},
    {"DARK_RED", 0xFF000006, 18},
    {"MAGENTA", 0xFF00FF, 19},
    {"TOPO_THICK_COLOR", 0xFF000007, 262},
    {"TOPO_THIN_COLOR", 0xFF000008, 263},
};

// "CUST_COLOR1" ... "CUST_COLOR6": palette entries 1-6, 4-bit colours 256-261.
constexpr char kCustomPrefix[] = "CUST_COLOR";
constexpr size_t kCustomPrefixLength = sizeof kCustomPrefix - 1;
constexpr int kCustomColors = 6;
constexpr uint32_t kPaletteBase = 0xFF000000;
constexpr uint16_t kCustom4BitBase = 255;

constexpr uint32_t kFallbackMarked = 0xC0F0F0;
constexpr uint32_t kFallbackPlain = 0x008000;

// The custom colour number 1-6 a name gives, 0 for any other name. The number is read from
// the digits after the prefix, as far as they go.
int CustomColor(const char* name)
{
    if (std::strncmp(name, kCustomPrefix, kCustomPrefixLength) != 0) {
        return 0;
    }
    int number = 0;
    for (const char* c = name + kCustomPrefixLength; *c >= '0' && *c <= '9' && number <= kCustomColors; ++c) {
        number = number * 10 + (*c - '0');
    }
    return number >= 1 && number <= kCustomColors ? number : 0;
}

const NamedColor* Find(const char* name)
{
    for (const NamedColor& color : kColors) {
        if (std::strcmp(name, color.name) == 0) {
            return &color;
        }
    }
    return nullptr;
}

}  // namespace

uint32_t LegendColorFromName(const char* name)
{
    if (name == nullptr || *name == '\0') {
        return kLegendColorEmpty;
    }
    if (const int custom = CustomColor(name); custom != 0) {
        return kPaletteBase + static_cast<uint32_t>(custom);
    }
    const NamedColor* color = Find(name);
    return color != nullptr ? color->color : kLegendColorUnknown;
}

uint16_t LegendColor4BitFromName(const char* name)
{
    if (name == nullptr || *name == '\0') {
        return kLegendColor4BitDefault;
    }
    if (const int custom = CustomColor(name); custom != 0) {
        return static_cast<uint16_t>(kCustom4BitBase + custom);
    }
    const NamedColor* color = Find(name);
    return color != nullptr ? color->color4 : kLegendColor4BitUnknown;
}

uint32_t LegendFallbackColor(int flag)
{
    return flag != 0 ? kFallbackMarked : kFallbackPlain;
}
