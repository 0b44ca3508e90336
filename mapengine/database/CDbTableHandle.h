// One phoneme table of a phoneme database: a name table over the table's texts and a data file
// of two-value records (an identifier and a text offset) found by the identifier's text.
#pragma once

#include "CDbRecordBase.h"
#include "CNameTable.h"

#include <cstdint>

class IDbKeySearch;

class CDbTableHandle : public CDbRecordBase {
public:
    // Until a language is assigned.
    static constexpr int32_t kDefaultLanguage = 40;

    CDbTableHandle() = default;
    ~CDbTableHandle() override;
    CDbTableHandle(const CDbTableHandle&) = delete;
    CDbTableHandle& operator=(const CDbTableHandle&) = delete;

    // The record's identifier as eight upper-case hexadecimal digits, cut to size - 1: 1, or 0
    // (text empty) when size is 0 or the record cannot be read.
    virtual int GetIdText(uint32_t slot, char* text, uint32_t size);

    // Sets the handle up on the task; with a source, its name-table count and record count
    // are taken over instead of counting again. The cache is the set's record cache.
    void Open(EngDbTask dbTask, const int32_t* key, int32_t databaseNumber, int16_t nameFile, int32_t nameType,
              int16_t dataFileNumber, int32_t dataType, const CDbTableHandle* source, CDbRecordCache* cache);
    // 1 and the record's two values when slot lies in 1 to the record count and the record
    // reads; else 0 and (-1, -1).
    int ReadRecord(uint32_t slot, int32_t (&out)[2]) const;
    // The second value of the one record whose identifier text is that of id; -1 when none or
    // several match, or without a key search.
    int32_t LookupId(uint32_t id);
    // The phonetic text at a name offset of the table's name file; 0 (text empty) when it
    // cannot be read.
    int ReadText(uint32_t offset, char* text, uint32_t size);

    EngDbTask task = nullptr;
    int32_t database = 0;
    const int32_t* sharedKey = nullptr;   // the set's, three values
    CNameTable names;
    int16_t dataFile = -1;
    int32_t dataRecordType = 0;
    uint32_t recordCount = 0;
    IDbKeySearch* keySearch = nullptr;    // owned
    int32_t language = kDefaultLanguage;
    int32_t phonemeType = 0;
};
