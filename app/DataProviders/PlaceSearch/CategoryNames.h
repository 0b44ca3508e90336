// Category names of the place search: the type codes that the map, the place database and the
// map renderer's drawing resources share become translated names here. The category index
// over the drawing-resource file of [ZANTRO] DrawResPath, the special entries' names, the coded
// identifiers of saved searches, a map feature's display name, and the accessors that read a
// place result's type code, name, distance and category codes by its place kind.
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

class bvCDbStringComparator;
class cvnBCPlace;
class CFeatureRecord;
class DrawResourceTable;
struct DrawResourceRecord;

namespace ns_PlaceSearch {

// What the tables answer for a category without a name table or a map symbol.
constexpr int kNoNameTable = 6;
constexpr int kNoSymbolKind = 7;
constexpr uint16_t kNoTypeCode = 0xFFFF;
// Translation context of the drawing resources' names.
constexpr const char* kCategoryNameContext = "MAP_POIs";
// Map texts are decoded into this many UTF-16 units (the terminating zero included); longer
// ones are cut there.
constexpr int kMapTextUnits = 512;

// The special entries' codes.
constexpr int kSearchByNameCode = 0x1;
constexpr int kAllSubcategoriesCode = 0x2;
constexpr int kNextMapCode = 0x10;
constexpr int kAaaCode = 0x1000000;
constexpr int kTravelAgentCode = 0x2000000;

// The six record tables of the drawing-resource file, each indexed from a type code to the
// position of its first record with that code. Made on first use and destroyed at exit; every
// operation takes the index's own lock, so a lookup never meets a half-done Clear.
class CategoryIndex {
public:
    static constexpr int kTableCount = 6;

    // The index, loaded when it holds no table and no load has failed since the last Clear.
    static CategoryIndex& Instance();
    // Clears the index without loading it first (a map reload).
    static void ClearShared();

    // Null when no file is loaded, the table is above 5 or the code is not in it. The record
    // lives until the next Clear.
    const DrawResourceRecord* Find(uint16_t code, int table) const;
    // The translated name of Find's record; a null text when there is none.
    QString FindName(uint16_t code, int table) const;
    // Empties the maps and drops the table; the next Instance loads the file again.
    void Clear();
    // False after a failed load, until the next Clear.
    bool IsEnabled() const;

    CategoryIndex(const CategoryIndex&) = delete;
    CategoryIndex& operator=(const CategoryIndex&) = delete;
    ~CategoryIndex();

private:
    CategoryIndex();
    static CategoryIndex& Storage();
    void LoadLocked();
    void ClearLocked();
    const DrawResourceRecord* FindLocked(uint16_t code, int table) const;

    mutable std::mutex m_lock;
    std::unique_ptr<DrawResourceTable> m_table;
    std::map<uint16_t, uint32_t> m_positions[kTableCount];
    bool m_enabled = true;
};

// The text in the codec's code page as UTF-16, cut at kMapTextUnits - 1 units; a null text
// for a null input.
QString DecodeMapText(const bvCDbStringComparator& codec, const char* text);

// A map feature's own text, else "[ %1 ]" with the translated name of its type code in the
// table of its feature category; empty when neither exists or the place search has no map
// view.
QString GetFeatureDisplayName(CFeatureRecord& feature);
// The same from the feature's parts, without the map-view check.
QString GetFeatureDisplayName(const bvCDbStringComparator& codec, const char* ownText, int featureCategory,
                              uint16_t typeCode);

// Kind 0 names table 5, 1 table 0, 2 table 1, 3 table 2; any other kind, or a code without a
// record, gives a null text.
QString GetCategoryNameByKind(int kind, uint16_t code);
// The name of the place's type code in the place's name table; a null text without one.
QString GetPlaceCategoryName(const cvnBCPlace& place);
// A saved identifier (a letter and a decimal number) as its category name when coded; the
// identifier itself when not coded or its letter is none of s, p, d, l, a.
QString GetCategoryIdDisplayName(const QString& id, bool coded);
// "Search by Name", "All subcategories", "Next Map", "AAA", "Travel Agent"; a null text for
// any other code.
QString GetSpecialCategoryName(int specialCode);

// From the category byte of a map feature.
int FeatureCategoryToNameTable(int featureCategory);
int FeatureCategoryToSymbolKind(int featureCategory);

// A category code, a subcategory code and a value; (-1, -1, 0) marks a place without them.
struct PlaceCategoryCodes {
    int16_t category = -1;
    int16_t subcategory = -1;
    int32_t value = 0;
    bool operator==(const PlaceCategoryCodes&) const = default;
};

// By place kind: 10 a POI category, 11 and 12 a POI, 15 a group, 16 and 17 a group member.
// A place whose class does not match its kind answers as a place of another kind.
int GetPlaceTypeCode(const cvnBCPlace& place);  // 16 bits; kNoTypeCode without one
int GetPlaceNameTable(const cvnBCPlace& place);
int GetPlaceSymbolKind(const cvnBCPlace& place);
float GetPlaceDistance(const cvnBCPlace& place);
QString GetPlaceName(const cvnBCPlace& place);  // a null text for other kinds
const char16_t* GetPlaceNameText(const cvnBCPlace& place);  // null for other kinds
PlaceCategoryCodes GetPlaceCategoryCodes(const cvnBCPlace& place);

}  // namespace ns_PlaceSearch
