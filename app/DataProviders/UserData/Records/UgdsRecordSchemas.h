// The 22 field lists of the stored record texts and the record types that choose them. Each
// list is entry 0 (the root element) followed by the fields in mask order: field k is mask bit
// k. A record's field set remembers its list's number so that the record can tell its type and
// GPX form (0 plain XML, 1 the GPX 1.0 layout, 2 the GPX 1.1 layout).
#pragma once

#include "XmlValueSet.h"

#include <cstdint>
#include <memory>

// The request types: which stored text of an object is meant, and the record that holds it.
enum UGDS_Record_e : int {
    UGDS_REC_NONE = 0,
    UGDS_REC_WAYPOINT = 1,
    UGDS_REC_GEOCACHE = 2,
    UGDS_REC_NEW_GEOCACHE = 3,
    UGDS_REC_GEOCACHE_LOG = 4,
    UGDS_REC_GEOCACHE_SUMMARY = 5,
    UGDS_REC_TRACK_HEADER = 6,
    UGDS_REC_TRACK = 7,
    UGDS_REC_ROUTE_HEADER = 8,
    UGDS_REC_ROUTE = 9,
    UGDS_REC_ADDRESS_BOOK_ITEM = 10,
    UGDS_REC_ADDRESS_BOOK_ITEM2 = 11,
    UGDS_REC_ADDRESS = 12,
    UGDS_REC_MEDIA = 13,
    UGDS_REC_SHORT_POINT = 14,
    UGDS_REC_ROUTE_POINT = 15,
    UGDS_REC_MAP_POINT = 16,
    UGDS_REC_KML_MAP_OBJECT = 17,
    UGDS_REC_CATEGORY = 18,
};

constexpr int kRecordSchemaCount = 22;

// A field set bound to one of the lists.
class UgdsRecordFieldSet : public XmlValueSet {
public:
    UgdsRecordFieldSet(const XmlValueEntry* table, uint32_t count, int schema);
    int Schema() const { return m_schema; }
    void SetSchema(int schema) { m_schema = schema; }

private:
    int m_schema = 0;
};

// 1..22, or 0 when the type (or the type and form) has no list.
int SchemaOfRecordType(int recordType, int gpxForm);
// False and (0, 0) outside 1..22.
bool RecordTypeOfSchema(int schema, int& recordType, int& gpxForm);
// The list of a schema and its entry count (root included); null outside 1..22.
const XmlValueEntry* RecordSchemaTable(int schema, uint32_t& count);
// A field set with a parser; null for a schema outside 1..22 or an invalid set.
std::unique_ptr<UgdsRecordFieldSet> CreateRecordFieldSet(int schema);
bool IsFieldSetValid(const XmlValueSet* set);
// 1 when the set now uses the schema, 0 for an invalid schema or a refused switch.
int SwitchRecordSchema(UgdsRecordFieldSet* set, int schema);
