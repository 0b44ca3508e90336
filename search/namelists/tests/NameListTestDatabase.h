// Address data for the name-list tests: city, postal-code and street names and street records
// held in vectors, compared under a built-in collation; it counts its queries.
#pragma once

#include "CNameListSearch.h"
#include "DbStreetNames.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cvnNameListTesting {

class FakeDatabase final : public INameListDatabase {
public:
    struct Record {
        std::string type, suffix, name;
    };

    CDbCollation collation{kCollationCompositeKey};
    bool hasCollation = true;
    std::string container = "MAPS.IMG";
    std::string code = "XXA";
    bool hasIndex = true;
    bool hasPostal = true;
    bool usingPostal = false;
    std::vector<std::string> cities;
    std::vector<std::string> postalCodes;
    std::map<uint32_t, std::vector<std::string>> streets;
    std::vector<Record> records;
    CNameWordList* words = nullptr;
    int cityQueries = 0;
    std::vector<std::pair<std::string, uint32_t>> recordQueries;   // name field, options

    ~FakeDatabase() override
    {
        if (words != nullptr) {
            words->Release();
        }
    }
    const CDbCollation* NameCollation() override { return hasCollation ? &collation : nullptr; }
    const char* ContainerPath() override { return container.c_str(); }
    const char* MapCode() override { return code.c_str(); }
    bool HasIndex() override { return hasIndex; }
    bool HasPostalIndex() override { return hasPostal; }
    void UsePostalIndex() override { usingPostal = true; }
    bool CityNames(const char* prefix, const NameSink& sink) override
    {
        ++cityQueries;
        for (const auto& name : usingPostal ? postalCodes : cities) {
            if (Begins(name, prefix)) {
                sink(name.c_str());
            }
        }
        return true;
    }
    bool StreetNames(uint32_t areaKey, const char* prefix, const NameSink& sink) override
    {
        for (const auto& name : streets[areaKey & 0x1FFFFFFF]) {
            if (Begins(name, prefix)) {
                sink(name.c_str());
            }
        }
        return true;
    }
    bool StreetRecords(uint32_t, const char* const fields[4], uint32_t options, const RecordSink& sink) override
    {
        recordQueries.emplace_back(fields[3], options);
        for (const auto& r : records) {
            const bool type = fields[0][0] == '\0' || r.type == fields[0];
            const bool name = (options & 0x100) != 0 ? r.name == fields[3] && Begins(r.suffix, fields[2])
                                                     : Begins(r.name, fields[3]);
            if (type && name) {
                const char* parts[4] = {r.type.c_str(), "", r.suffix.c_str(), r.name.c_str()};
                sink(parts);
            }
        }
        return true;
    }
    const CNameWordList* TypeWords() override { return words; }

private:
    bool Begins(const std::string& name, const char* prefix) const
    {
        return collation.CompareN(name.c_str(), prefix, std::strlen(prefix), true) == 0;
    }
};

}  // namespace cvnNameListTesting
