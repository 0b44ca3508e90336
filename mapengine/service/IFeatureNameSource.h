// Where a feature's names come from: the record reader of its layer in the address and place
// database, with that reader's table of record types. The address database implements it;
// the cursor's text record only reads through it. Texts are copied into the caller's buffer,
// cut to its size (terminating zero included); a size of 0 writes nothing.
#pragma once

#include "CRecordDecoder.h"

#include <cstddef>
#include <cstdint>

class IDbCollation;

// An alternative name of a feature's name record, as stored.
struct CAltName {
    static constexpr size_t kBytes = 12;
    uint8_t bytes[kBytes];
};

// The parts of a name record; the texts stay valid until the next read through the source.
struct CNamePartRecord {
    uint16_t count = 0;
    const char* const* rawTexts = nullptr;   // the parts' field names
    const char* const* texts = nullptr;      // the parts' field texts
};

class IFeatureNameSource {
public:
    virtual ~IFeatureNameSource() = default;

    // The record types of the source's table; false when the source has no table.
    virtual bool HasTable() = 0;
    virtual uint32_t RecordTypeCount() = 0;
    // The record type's name, null out of range.
    virtual const char* RecordTypeName(uint32_t type) = 0;
    virtual uint32_t FieldCount(uint32_t type) = 0;
    // The field of the type that a label priority selects; -1 none.
    virtual int32_t PriorityField(uint32_t type, uint8_t priority) = 0;
    // Display texts and field names; 1, or 0 when out of range.
    virtual int RecordTypeText(uint32_t type, char* out, size_t size) = 0;
    virtual int FieldName(uint32_t type, uint32_t field, char* out, size_t size) = 0;
    virtual int FieldText(uint32_t type, uint32_t field, char* out, size_t size) = 0;
    virtual uint8_t FieldKind(uint32_t type, uint32_t field) = 0;
    virtual uint16_t FieldPartTotal(uint32_t type, uint32_t field) = 0;

    // The name record of a name key; -1 when the read fails.
    virtual int32_t ReadRecordById(int32_t key) = 0;
    // The name key of a name record for the feature at pos with its label bytes; -1 none.
    virtual int32_t NameKeyOf(int32_t record, const CFeaturePos& pos, uint8_t labelLayer, uint8_t labelPriority) = 0;
    // The name by key or by record; 1, or 0 when the read fails.
    virtual int ReadNameByKey(int32_t key, char* out, size_t size) = 0;
    virtual int ReadNameByRecord(int32_t record, char* out, size_t size) = 0;
    // The whole stored text of a name record (a note follows character 3); 1 or 0.
    virtual int ReadRecordText(int32_t record, char* out, size_t size) = 0;
    // Alternative names of a name record.
    virtual uint16_t AltCount(int32_t record) = 0;
    virtual int ReadAlt(int32_t record, uint16_t index, CAltName* out) = 0;
    // The label text of record id for a box feature of a layer (at most size - 1 characters)
    // with the record's value and layer byte; 0 when the read fails or the record belongs to
    // another layer.
    virtual int ReadLabelRecord(int32_t id, uint32_t layerIndex, char* out, size_t size, uint16_t* value,
                                uint8_t* layerByte) = 0;
    // The parts of the name key's record; 1 or 0.
    virtual int ReadNameParts(int32_t key, CNamePartRecord* out) = 0;

    // Whether the names are kept in the features themselves (the name table's flag).
    virtual bool TextsInFeatures() = 0;
    // Name groups: their count for a kind and subkind, and the two group values of a name key
    // (1 or 0).
    virtual bool HasGroups() = 0;
    virtual uint16_t GroupCount(int32_t kind, int32_t subkind) = 0;
    virtual int GroupValues(int32_t key, uint16_t* first, uint16_t* second) = 0;

    // The code page of the name key; null none.
    virtual const IDbCollation* KeyCollation() = 0;
};

// The sources of a map set's layers.
class IFeatureNameSources {
public:
    virtual ~IFeatureNameSources() = default;
    // The source of an engine layer; null when the layer has none.
    virtual IFeatureNameSource* Source(uint32_t layerIndex) = 0;
    // The level of a box feature's label: the decoder's when the layer record's level flag is
    // set, else the one its key table gives the record value.
    virtual int16_t LabelLevel(uint32_t layerIndex, uint16_t recordValue, int16_t decoderLevel) = 0;
};
