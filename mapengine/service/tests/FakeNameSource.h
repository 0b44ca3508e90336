// A layer's name source held in plain tables, counting the reads that matter to the tests.
#pragma once

#include "IFeatureNameSource.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace cvnNameTesting {

inline int CopyOut(const std::string& text, char* out, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return 1;
}

struct FakeField {
    std::string name;
    std::string text;
    uint8_t kind = 1;
    uint16_t partTotal = 0;
};

struct FakeRecordType {
    std::string name;
    std::string text;
    std::vector<FakeField> fields;
    std::map<uint8_t, int32_t> priorityFields;
};

struct FakeNameParts {
    std::vector<std::string> raw;
    std::vector<std::string> texts;
};

struct FakeLabel {
    std::string text;
    uint16_t value = 0;
    uint8_t layerByte = 0;
    uint32_t layer = 0;
};

class FakeNameSource final : public IFeatureNameSource {
public:
    bool HasTable() override { return hasTable; }
    uint32_t RecordTypeCount() override { return static_cast<uint32_t>(types.size()); }
    const char* RecordTypeName(uint32_t type) override { return type < types.size() ? types[type].name.c_str() : nullptr; }
    uint32_t FieldCount(uint32_t type) override
    {
        return type < types.size() ? static_cast<uint32_t>(types[type].fields.size()) : 0;
    }
    int32_t PriorityField(uint32_t type, uint8_t priority) override
    {
        if (type >= types.size()) {
            return -1;
        }
        auto found = types[type].priorityFields.find(priority);
        return found != types[type].priorityFields.end() ? found->second : -1;
    }
    int RecordTypeText(uint32_t type, char* out, size_t size) override
    {
        ++typeTextReads;
        return type < types.size() ? CopyOut(types[type].text, out, size) : 0;
    }
    int FieldName(uint32_t type, uint32_t field, char* out, size_t size) override
    {
        const FakeField* f = Field(type, field);
        return f != nullptr ? CopyOut(f->name, out, size) : 0;
    }
    int FieldText(uint32_t type, uint32_t field, char* out, size_t size) override
    {
        const FakeField* f = Field(type, field);
        return f != nullptr ? CopyOut(f->text, out, size) : 0;
    }
    uint8_t FieldKind(uint32_t type, uint32_t field) override
    {
        const FakeField* f = Field(type, field);
        return f != nullptr ? f->kind : 0;
    }
    uint16_t FieldPartTotal(uint32_t type, uint32_t field) override
    {
        const FakeField* f = Field(type, field);
        return f != nullptr ? f->partTotal : 0;
    }
    int32_t ReadRecordById(int32_t key) override
    {
        auto found = recordOfKey.find(key);
        return found != recordOfKey.end() ? found->second : -1;
    }
    int32_t NameKeyOf(int32_t record, const CFeaturePos&, uint8_t, uint8_t) override
    {
        for (const auto& [key, value] : recordOfKey) {
            if (value == record) {
                return key;
            }
        }
        return -1;
    }
    int ReadNameByKey(int32_t key, char* out, size_t size) override
    {
        auto found = namesByKey.find(key);
        return found != namesByKey.end() ? CopyOut(found->second, out, size) : 0;
    }
    int ReadNameByRecord(int32_t record, char* out, size_t size) override
    {
        auto found = recordTexts.find(record);
        return found != recordTexts.end() ? CopyOut(found->second, out, size) : 0;
    }
    int ReadRecordText(int32_t record, char* out, size_t size) override { return ReadNameByRecord(record, out, size); }
    uint16_t AltCount(int32_t record) override
    {
        auto found = alternatives.find(record);
        return found != alternatives.end() ? static_cast<uint16_t>(found->second.size()) : 0;
    }
    int ReadAlt(int32_t record, uint16_t index, CAltName* out) override
    {
        auto found = alternatives.find(record);
        if (found == alternatives.end() || index >= found->second.size()) {
            return 0;
        }
        *out = found->second[index];
        return 1;
    }
    int ReadLabelRecord(int32_t id, uint32_t layerIndex, char* out, size_t size, uint16_t* value,
                        uint8_t* layerByte) override
    {
        auto found = labels.find(id);
        if (found == labels.end() || found->second.layer != layerIndex) {
            return 0;
        }
        *value = found->second.value;
        *layerByte = found->second.layerByte;
        return CopyOut(found->second.text, out, size);
    }
    int ReadNameParts(int32_t key, CNamePartRecord* out) override
    {
        ++partReads;
        auto found = parts.find(key);
        if (found == parts.end()) {
            return 0;
        }
        m_raw.clear();
        m_texts.clear();
        for (const std::string& s : found->second.raw) {
            m_raw.push_back(s.c_str());
        }
        for (const std::string& s : found->second.texts) {
            m_texts.push_back(s.c_str());
        }
        out->count = static_cast<uint16_t>(found->second.texts.size());
        out->rawTexts = m_raw.data();
        out->texts = m_texts.data();
        return 1;
    }
    bool TextsInFeatures() override { return textsInFeatures; }
    bool HasGroups() override { return groupCount != 0; }
    uint16_t GroupCount(int32_t, int32_t) override { return groupCount; }
    int GroupValues(int32_t key, uint16_t* first, uint16_t* second) override
    {
        auto found = groupValues.find(key);
        if (found == groupValues.end()) {
            return 0;
        }
        *first = found->second.first;
        *second = found->second.second;
        return 1;
    }
    const IDbCollation* KeyCollation() override { return collation; }

    bool hasTable = true;
    bool textsInFeatures = false;
    uint16_t groupCount = 0;
    std::vector<FakeRecordType> types;
    std::map<int32_t, int32_t> recordOfKey;           // name key -> name record
    std::map<int32_t, std::string> namesByKey;
    std::map<int32_t, std::string> recordTexts;       // name record -> stored text
    std::map<int32_t, std::vector<CAltName>> alternatives;
    std::map<int32_t, FakeNameParts> parts;
    std::map<int32_t, std::pair<uint16_t, uint16_t>> groupValues;
    std::map<int32_t, FakeLabel> labels;              // by record id + 1
    const IDbCollation* collation = nullptr;
    int typeTextReads = 0;
    int partReads = 0;

private:
    const FakeField* Field(uint32_t type, uint32_t field) const
    {
        return type < types.size() && field < types[type].fields.size() ? &types[type].fields[field] : nullptr;
    }
    std::vector<const char*> m_raw;
    std::vector<const char*> m_texts;
};

// One source for the layers listed, none for the others; label levels from a table.
class FakeNameSources final : public IFeatureNameSources {
public:
    IFeatureNameSource* Source(uint32_t layerIndex) override
    {
        auto found = sources.find(layerIndex);
        return found != sources.end() ? found->second : nullptr;
    }
    int16_t LabelLevel(uint32_t, uint16_t recordValue, int16_t decoderLevel) override
    {
        auto found = levels.find(recordValue);
        return found != levels.end() ? found->second : decoderLevel;
    }
    std::map<uint32_t, IFeatureNameSource*> sources;
    std::map<uint16_t, int16_t> levels;
};

}  // namespace cvnNameTesting
