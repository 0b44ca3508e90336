// A decoded record's identity and name, and the reader of a record's text: identifiers in
// hexadecimal F8000000 .. F8FFFFFF refer to address-database records (external id = the low
// 24 bits + 1); other identifiers are plain.
#pragma once

#include <cstddef>
#include <cstdint>

struct CLayerData;
struct CRecordDecoder;

// The address database's names of records (installed by its start-up).
class IRecordNameServices {
public:
    virtual ~IRecordNameServices() = default;
    // 1 when the record's name was written (NUL-terminated within size).
    virtual int ReadName(void* recordReader, int32_t id, bool external, bool expand, char* text, size_t size) = 0;
    // Expands abbreviations of a text in place, within size.
    virtual void Expand(char* text, size_t size) = 0;
};

void EngSetRecordNameServices(IRecordNameServices* services);
IRecordNameServices* EngGetRecordNameServices();

class CRecordIdentity {
public:
    static constexpr uint32_t kReferenceFirst = 0xF8000000u;
    static constexpr uint32_t kReferenceLast = 0xF8FFFFFFu;

    // The identifier (+ 1 for a reference); hasId 0 for kinds without identifiers.
    static int32_t GetTypeInfo(const CRecordDecoder* decoder, int* hasId, int* plain, int32_t* external);
    // 1 when a text was written: empty for a labelled record, a kind-16 record's text (expanded
    // on request), else the address database's name unless noDatabase.
    static int GetName(const CRecordDecoder* decoder, void* recordReader, char* text, size_t size, bool expand,
                       bool noDatabase);
    // The text of one record of a layer cell, read with a text decoder of its own.
    static int ReadRecord(CLayerData* layerData, uint32_t layer, uint32_t cell, uint32_t record, char* text,
                          size_t size);
};
