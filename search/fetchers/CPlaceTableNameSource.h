// The names of a map's place features as its POI table describes them, for the text record of
// the feature cursor the place view's output place stands on: one record type per category (by
// its code, type = code - 1), each subcategory a field (the one a feature's label priority, its
// subcategory code, selects) followed by one field per attribute of the subcategory. The
// attributes' values are the feature's own texts after its name, in order, so that a place's
// text parts are its attributes by name ("Phone", "Address", ...). The table is outside input:
// counts are bounded and every lookup checks its range.
#pragma once

#include "IFeatureNameSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IPlaceCategorySource;

class CPlaceTableNameSource final : public IFeatureNameSource {
public:
    // Attributes beyond these of one subcategory are left out.
    static constexpr size_t kMaxAttributes = 64;

    // The categories are not owned and must outlive the source.
    explicit CPlaceTableNameSource(IPlaceCategorySource& categories);

    bool HasTable() override { return true; }
    uint32_t RecordTypeCount() override;
    const char* RecordTypeName(uint32_t type) override;
    uint32_t FieldCount(uint32_t type) override;
    int32_t PriorityField(uint32_t type, uint8_t priority) override;
    int RecordTypeText(uint32_t type, char* out, size_t size) override;
    int FieldName(uint32_t type, uint32_t field, char* out, size_t size) override;
    int FieldText(uint32_t type, uint32_t field, char* out, size_t size) override;
    uint8_t FieldKind(uint32_t type, uint32_t field) override;
    uint16_t FieldPartTotal(uint32_t type, uint32_t field) override;

    // Place features keep their names in themselves: there are no name records.
    int32_t ReadRecordById(int32_t) override { return -1; }
    int32_t NameKeyOf(int32_t, const CFeaturePos&, uint8_t, uint8_t) override { return -1; }
    int ReadNameByKey(int32_t, char*, size_t) override { return 0; }
    int ReadNameByRecord(int32_t, char*, size_t) override { return 0; }
    int ReadRecordText(int32_t, char*, size_t) override { return 0; }
    uint16_t AltCount(int32_t) override { return 0; }
    int ReadAlt(int32_t, uint16_t, CAltName*) override { return 0; }
    int ReadLabelRecord(int32_t, uint32_t, char*, size_t, uint16_t*, uint8_t*) override { return 0; }
    int ReadNameParts(int32_t, CNamePartRecord*) override { return 0; }
    bool TextsInFeatures() override { return true; }
    // A subcategory's group count is its number of attributes: the text parts the feature
    // itself holds.
    bool HasGroups() override { return true; }
    uint16_t GroupCount(int32_t kind, int32_t subkind) override;
    int GroupValues(int32_t, uint16_t*, uint16_t*) override { return 0; }
    const IDbCollation* KeyCollation() override { return nullptr; }

private:
    struct Field {
        std::string name;
        // A subcategory's field: 1 + its attributes; an attribute's field: 0.
        uint16_t partTotal = 0;
    };
    struct Type {
        bool read = false;
        std::string name;
        std::vector<Field> fields;
        // By subcategory code: its field.
        std::map<uint8_t, int32_t> subcategoryFields;
    };
    // Null out of range; read from the table on first use.
    Type* TypeAt(uint32_t type);
    const Field* FieldAt(uint32_t type, uint32_t field);

    IPlaceCategorySource& m_categories;
    std::vector<Type> m_types;
    bool m_counted = false;
};

// The sources of a map's layers: the place source for the place layers, none for the others.
class CPlaceLayerNameSources final : public IFeatureNameSources {
public:
    // Neither is owned.
    CPlaceLayerNameSources(IFeatureNameSource& places, std::vector<uint16_t> placeLayers)
        : m_places(places), m_placeLayers(std::move(placeLayers))
    {
    }
    IFeatureNameSource* Source(uint32_t layerIndex) override;
    int16_t LabelLevel(uint32_t, uint16_t, int16_t decoderLevel) override { return decoderLevel; }

private:
    IFeatureNameSource& m_places;
    std::vector<uint16_t> m_placeLayers;
};
