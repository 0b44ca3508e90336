// The address database's search groups as a test double: groups that record what the map
// configuration sets, a definition parser that keeps the rules of the real one (name, layer
// count within the map's, per layer an unused map-local number and a parenthesised field list,
// at most 256 fields, one data-base reference for all layers), search-group list texts of
// numbers, and sort tables by name and by file.
#pragma once

#include "CEngLayerRecord.h"
#include "INameGroupTable.h"
#include "CStringPairArray.h"
#include "EngMemory.h"
#include "IMapSearchGroups.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace cvnConfigTesting {

class SearchGroupDouble final : public INameGroupTable {
public:
    bool HasIndexMap() const override { return indexMap; }
    int16_t GetDbTable() const override { return table; }

    void Reset() override
    {
        ++resets;
        name.clear();
        layers.clear();
        fields.clear();
        table = -1;
        indexMap = false;
        for (auto& list : words) {
            list.clear();
        }
    }

    int ParseDefinition(char* text, uint8_t* marks, CEngLayerRecord* records, uint32_t layerCount,
                        uint32_t engineGroup, uint32_t firstLayer, bool poi) override
    {
        definitions.push_back(text);
        poiFlag = poi;
        std::vector<std::string> tokens = Tokens(text);
        size_t at = 0;
        const auto next = [&]() -> std::string { return at < tokens.size() ? tokens[at++] : std::string(); };
        std::string groupName = next();
        if (groupName.empty()) {
            groupName = "not_defined";
        }
        const size_t underscore = groupName.find('_');
        if (mapNumber != 0 && !poi && underscore != std::string::npos && underscore != 0 &&
            groupName.find_first_not_of("0123456789") == underscore) {
            groupName.erase(0, underscore + 1);
        }
        const long n = std::strtol(next().c_str(), nullptr, 10);
        if (n < 0 || static_cast<uint32_t>(n) > layerCount) {
            return 0;
        }
        std::vector<uint32_t> local;
        std::vector<std::vector<int>> lists;
        std::set<uint32_t> seen;
        uint32_t fieldTotal = 0;
        for (long i = 0; i < n; ++i) {
            const std::string number = next();
            char* end = nullptr;
            const long layer = std::strtol(number.c_str(), &end, 10);
            if (number.empty() || *end != '\0' || layer < 0 || static_cast<uint32_t>(layer) >= layerCount ||
                marks[layer] != 0 || !seen.insert(static_cast<uint32_t>(layer)).second || next() != "(") {
                return 0;
            }
            std::vector<int> list;
            for (std::string field = next();; field = next()) {
                if (field == ")") {
                    break;
                }
                const long value = std::strtol(field.c_str(), &end, 10);
                if (field.empty() || *end != '\0' || value < 0 || ++fieldTotal > 256) {
                    return 0;
                }
                list.push_back(static_cast<int>(value));
            }
            local.push_back(static_cast<uint32_t>(layer));
            lists.push_back(list);
        }
        int16_t reference = -1;
        for (size_t i = 0; i < local.size(); ++i) {
            if (i != 0 && records[local[i]].dbReference != reference) {
                return 0;
            }
            reference = records[local[i]].dbReference;
        }
        name = groupName;
        table = reference;
        fields = lists;
        for (uint32_t layer : local) {
            marks[layer] = 1;
            records[layer].searchGroup = static_cast<uint16_t>(engineGroup);
            layers.push_back(static_cast<uint16_t>(firstLayer + layer));
        }
        return 1;
    }
    void SetSingleLayer(uint16_t engineLayer, uint16_t code, int16_t dbTable, const char* layerName) override
    {
        layers = {engineLayer};
        tableCode = code;
        table = dbTable;
        name = layerName != nullptr ? layerName : "";
        single = true;
    }
    void SetAdditionalFields(const char* text) override { additionalFields = text; }
    void SetWordList(int kind, const char* text, const char* alternative, bool fromFile,
                     const char* includePath) override
    {
        words[kind] = text;
        alternatives[kind] = alternative != nullptr ? alternative : "(none)";
        wordsFromFile[kind] = fromFile;
        includePaths[kind] = includePath != nullptr ? includePath : "";
    }
    bool HasWordList(int kind) const override { return !words[kind].empty(); }
    void SetApostropheAsSpace(int value) override { apostropheAsSpace = value; }
    int SetCategoryDistribution(const char* text) override
    {
        categories = text;
        indexMap = true;
        return 1;
    }
    int SetBrandTables(const CStringPairArray& categoryBrands, const CStringPairArray& subcategoryBrands,
                       const char* optionsPath) override
    {
        brands = Pairs(categoryBrands);
        subcategoryBrandPairs = Pairs(subcategoryBrands);
        brandOptions = optionsPath != nullptr ? optionsPath : "(none)";
        return refuseBrands ? 0 : 1;
    }

    static std::vector<std::string> Tokens(const char* text)
    {
        std::vector<std::string> tokens;
        std::string token;
        for (const char* c = text; ; ++c) {
            const bool bracket = *c == '(' || *c == ')';
            if (*c == '\0' || *c == ' ' || *c == '\t' || bracket) {
                if (!token.empty()) {
                    tokens.push_back(token);
                    token.clear();
                }
                if (bracket) {
                    tokens.emplace_back(1, *c);
                }
                if (*c == '\0') {
                    return tokens;
                }
                continue;
            }
            token += *c;
        }
    }
    static std::vector<std::pair<std::string, std::string>> Pairs(const CStringPairArray& array)
    {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (uint32_t i = 0; i < array.GetCount(); ++i) {
            pairs.emplace_back(array.GetAt(i).key.c_str(), array.GetAt(i).value.c_str());
        }
        return pairs;
    }

    bool indexMap = false;
    int16_t table = -1;
    bool refuseBrands = false;
    int resets = 0;
    bool poiFlag = false;
    bool single = false;
    uint16_t tableCode = 0;
    std::string name;
    std::vector<uint16_t> layers;             // engine layers
    std::vector<std::vector<int>> fields;
    std::vector<std::string> definitions;     // every text given to parse
    std::string additionalFields;
    std::string words[3];
    std::string alternatives[3];
    bool wordsFromFile[3] = {};
    std::string includePaths[3];
    int apostropheAsSpace = -1;
    std::string categories;
    std::vector<std::pair<std::string, std::string>> brands;
    std::vector<std::pair<std::string, std::string>> subcategoryBrandPairs;
    std::string brandOptions;
};

class SearchGroupsDouble final : public IMapSearchGroups {
public:
    explicit SearchGroupsDouble(uint32_t capacity = 64) : groups(capacity) {}

    INameGroupTable* GetGroup(uint32_t group) override { return group < groups.size() ? &groups[group] : nullptr; }
    SearchGroupDouble& operator[](uint32_t group) { return groups.at(group); }

    // Numbers separated by blanks; any other token refuses the text.
    bool ParseGroupList(const char* text, const CMapRecord&, CMapRecord::SearchGroupList& list) override
    {
        const std::vector<std::string> tokens = SearchGroupDouble::Tokens(text);
        std::vector<uint16_t> numbers;
        for (const std::string& token : tokens) {
            if (token.find_first_not_of("0123456789") != std::string::npos) {
                return false;
            }
            numbers.push_back(static_cast<uint16_t>(std::atoi(token.c_str())));
        }
        list.groups = static_cast<uint16_t*>(EngAlloc(sizeof(uint16_t) * (numbers.empty() ? 1 : numbers.size())));
        for (uint16_t number : numbers) {
            list.groups[list.count++] = number;
        }
        return true;
    }
    int32_t FindSortTable(const char* name) const override
    {
        for (size_t i = 0; i < sortTables.size(); ++i) {
            if (sortTables[i] == name) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    int32_t SortTableOfFile(const char* path) override
    {
        sortFiles.push_back(path);
        return sortFileNumber;
    }

    std::deque<SearchGroupDouble> groups;
    std::vector<std::string> sortTables;
    std::vector<std::string> sortFiles;
    int32_t sortFileNumber = 7;
};

}  // namespace cvnConfigTesting
