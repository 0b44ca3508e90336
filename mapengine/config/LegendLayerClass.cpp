#include "LegendLayerClass.h"

#include <cstring>
#include <iterator>

namespace {

constexpr uint16_t kTypeWaterLineFirst = 15;
constexpr uint16_t kTypeWaterLineLast = 18;
constexpr uint16_t kTypeWater = 24;
constexpr uint16_t kTypeParkArea = 23;

// Class names carry a three-character prefix in some maps ("01_Hydrography").
constexpr size_t kClassPrefix = 3;
constexpr size_t kClassWordLength = 4;
constexpr size_t kClassPrefixedMin = kClassPrefix + kClassWordLength;
constexpr size_t kWaterClassLength = 5;

constexpr const char* kWaterClasses[] = {"Hydrography", "Waterway", "Waterways"};
constexpr const char* kWaterWords[] = {"Water", "Hydro", "Ocean", "Sea", "Coast", "Lake", "River", "Stream"};
constexpr const char* kParkClasses[] = {"Parks", "Park", "Park."};

struct RoadTypes {
    uint32_t flags;
    uint16_t types[6];
    int count;
};

constexpr uint32_t kFreeway = kLegendRoad | kLegendRoadFreeway;    // 0x0C
constexpr uint32_t kHighway = kLegendRoad | kLegendRoadHighway;    // 0x14
constexpr uint32_t kMainRoad = kLegendRoad | kLegendRoadMain;      // 0x44
constexpr uint32_t kStreet = kLegendRoad | kLegendRoadStreet;      // 0x84

constexpr RoadTypes kRoadTypes[] = {
    {kFreeway, {2, 40, 44}, 3},
    {kHighway, {3, 4, 11, 37, 41, 45}, 6},
    {kMainRoad, {5, 12, 42, 46}, 4},
    {kStreet, {6, 8, 9, 13, 43, 47}, 6},
};

constexpr const char* kRoadWords[] = {"Hwy", "Fwy", "Highway", "Freeway", "Road", "Trail", "Street"};
constexpr uint32_t kRoadWordFlags[] = {kHighway, kFreeway, kHighway, kFreeway, kMainRoad, kLegendRoad, kStreet};

const char* Text(const char* text)
{
    return text != nullptr ? text : "";
}

// ASCII letters only, the same under every locale.
char Folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A class name with word right after its three-character prefix.
bool HasPrefixedWord(const char* className, const char* word)
{
    return std::strlen(className) >= kClassPrefixedMin &&
           LegendTextEqualNoCase(className + kClassPrefix, word, kClassWordLength);
}

}  // namespace

bool LegendTextEqualNoCase(const char* a, const char* b, size_t count)
{
    a = Text(a);
    b = Text(b);
    for (size_t i = 0; i < count; ++i) {
        if (Folded(a[i]) != Folded(b[i])) {
            return false;
        }
        if (a[i] == '\0') {
            break;
        }
    }
    return true;
}

bool LegendTextContainsNoCase(const char* text, const char* word)
{
    text = Text(text);
    word = Text(word);
    for (const char* start = text; *start != '\0'; ++start) {
        size_t i = 0;
        // The text's end stands for blanks: the rest of the word must be blanks then.
        while (word[i] != '\0' && start[i] != '\0' && Folded(start[i]) == Folded(word[i])) {
            ++i;
        }
        if (start[i] == '\0') {
            while (word[i] == ' ') {
                ++i;
            }
        }
        if (word[i] == '\0') {
            return true;
        }
    }
    return false;
}

bool IsWaterFeatureType(const LegendLayerFacts& facts)
{
    if ((facts.recordKind == kLegendKindLine && facts.semanticType >= kTypeWaterLineFirst &&
         facts.semanticType <= kTypeWaterLineLast) ||
        facts.semanticType == kTypeWater) {
        return true;
    }
    const char* className = Text(facts.className);
    if (std::strlen(className) >= kWaterClassLength) {
        for (const char* water : kWaterClasses) {
            if (LegendTextEqualNoCase(className, water, kWaterClassLength)) {
                return true;
            }
        }
    }
    if (HasPrefixedWord(className, "Hydr")) {
        return true;
    }
    for (const char* word : kWaterWords) {
        if (LegendTextContainsNoCase(facts.name, word)) {
            return true;
        }
    }
    return false;
}

bool IsParkFeatureType(const LegendLayerFacts& facts)
{
    if (facts.recordKind != kLegendKindArea) {
        return false;
    }
    if (facts.semanticType == kTypeParkArea) {
        return true;
    }
    const char* className = Text(facts.className);
    for (const char* park : kParkClasses) {
        if (LegendTextEqualNoCase(className, park)) {
            return true;
        }
    }
    return HasPrefixedWord(className, "Park");
}

int RoadWordIndex(const char* name)
{
    for (int i = 0; i < static_cast<int>(std::size(kRoadWords)); ++i) {
        if (LegendTextContainsNoCase(name, kRoadWords[i])) {
            return i;
        }
    }
    return -1;
}

uint32_t GetRoadFlags(const LegendLayerFacts& facts)
{
    if (facts.recordKind != kLegendKindLine) {
        return 0;
    }
    for (const RoadTypes& road : kRoadTypes) {
        for (int i = 0; i < road.count; ++i) {
            if (road.types[i] != facts.semanticType) {
                continue;
            }
            const char* className = Text(facts.className);
            const bool roadClass = LegendTextEqualNoCase(className, "Transport_Network") ||
                                   LegendTextEqualNoCase(className, "Road", kClassWordLength) ||
                                   HasPrefixedWord(className, "Road");
            return road.flags | (roadClass ? kLegendRoad : 0);
        }
    }
    const int word = RoadWordIndex(facts.name);
    return word >= 0 ? kRoadWordFlags[word] : kLegendRoad;
}

uint32_t ClassifyFeatureType(const LegendLayerFacts& facts)
{
    if (IsWaterFeatureType(facts)) {
        return kLegendClassWater;
    }
    if (IsParkFeatureType(facts)) {
        return kLegendClassPark;
    }
    return GetRoadFlags(facts);
}

uint32_t ClassifyFeatureType(uint32_t layer)
{
    ILegendServices* services = LegendGetServices();
    LegendLayerFacts facts;
    if (services == nullptr || !services->GetLayerFacts(layer, &facts)) {
        return 0;
    }
    return ClassifyFeatureType(facts);
}
