// The two things the store calls categories: the category tree of the custom points of
// interest and KML shapes (objects of kind 0x400 under the root "\", each counting its
// sub-categories and items, removing itself when both fall to zero), and the plain list of
// names the address-book screens offer, kept in memory and in a UTF-8 text file.
#pragma once

#include "UgdsObjects.h"
#include "UgdsPointKinds.h"

#include <cstdint>
#include <string>
#include <vector>

class UGDS;

constexpr UgdsManager::UgdsID_t kUgdsRootCategory = 0x1A;
constexpr char16_t kUgdsCategoryNamesPath[] = u"\\HDD\\USR\\cats.txt";

// Where a category's source text (a KML folder) lies: offset and (data-file slot << 20) | length.
struct UgdsTextPosition {
    uint32_t offset = 0;
    uint32_t location = 0;
};

// The category-name list of an engine.
struct UgdsCategoryNames {
    std::u16string path;
    std::vector<std::u16string> names;
    size_t cursor = 0;
};

// Tree operations; the caller holds the engine lock and runs a write session. 1 or 0.
int CAT_CreateCategory(UGDS& engine, UgdsManager::UgdsID_t id, const char16_t* name, UgdsManager::UgdsID_t parent,
                       const UgdsTextPosition* source, uint32_t flags, uint16_t mnemonic);
// The category of that name under the parent, made when missing (the root first on an empty
// tree); 0 on failure.
UgdsManager::UgdsID_t CAT_FindOrCreate(UGDS& engine, const char16_t* name, UgdsManager::UgdsID_t parent,
                                       const UgdsTextPosition* source, uint32_t flags, uint16_t mnemonic);
// Adds the changes to the category (first level when asked) and to the subtree counts of it
// and every category above it; a category other than the root whose subtree counts both end
// at zero is removed, and so its parent loses a sub-category. Category 0 changes nothing.
int CAT_UpdateCounts(UGDS& engine, UgdsManager::UgdsID_t category, int subCategories, int items, bool firstLevel);
// The category's XML text in the engine's output buffer; null (last error 15 for another kind).
const char* CAT_GetText(UGDS& engine, UgdsManager::UgdsID_t id);

// The counts the custom points of interest keep through Point_SetCategoryCounts.
class UgdsCategoryCounts final : public IUgdsCategoryCounts {
public:
    int UpdateCounts(UGDS& engine, uint32_t category, int subCategories, int items) override
    {
        return CAT_UpdateCounts(engine, category, subCategories, items, true);
    }
};

// The name list. Facade operations take the engine lock; 0 and last error 1 before Init.
int CAT_LoadNames(UGDS& engine);
int CAT_SaveNames(UGDS& engine);
int CAT_Add(UGDS& engine, const char16_t* name);
int CAT_Delete(UGDS& engine, const char16_t* name);
void CAT_Rewind(UGDS& engine);
const char16_t* CAT_GetNext(UGDS& engine);
int CAT_DeleteAll(UGDS& engine);
// The address-book reader's step: appends a name not yet listed (exact compare), unsaved.
bool CAT_AddListedName(UGDS& engine, const std::u16string& name);  // true when added
