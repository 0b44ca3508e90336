// Places of the address search: a city (kind 3), roads (kind 4, which road builders turn into
// 5), the house-number bounds of a street (7), an address (8) and kind 9. Each class's
// constructor and Reset give its empty state; IsEmpty tells whether it holds a result.
#pragma once

#include "cvnBCPlace.h"

#include <cstdint>

class cvnCCity : public cvnBCPlace {
public:
    static constexpr int32_t kKind = 3;
    // The low 29 bits of an entry id all set: no entry of a city-name index.
    static constexpr uint32_t kNoEntry = 0x1FFFFFFF;

    cvnCCity();
    cvnCCity(const cvnCCity& other);
    // Copies everything, the kind included.
    virtual cvnCCity& operator=(const cvnCCity& other);

    // Keeps the position and the top three bits of the entry id.
    void Reset() override;
    bool IsEmpty() const override;

    void SetCityName(const char16_t* name) { CopyPlaceText(m_cityName, name); }
    void SetStateName(const char16_t* name) { CopyPlaceText(m_stateName, name); }
    void SetSettlementName(const char16_t* name) { CopyPlaceText(m_settlementName, name); }
    void SetZipCode(const char16_t* zip) { CopyPlaceText(m_zipCode, zip); }
    // 1 when the entry is a settlement whose name was filled in.
    void SetSettlementFlag(uint8_t flag) { m_settlementFlag = flag; }
    // 1 for an entry from a map set's place groups, 0 for one from a map's city-name index.
    void SetSourceFlag(uint8_t flag) { m_sourceFlag = flag; }
    void SetRequestFlag(uint8_t flag) { m_requestFlag = flag; }
    // The city's record in the zip/city table.
    void SetPlaceRecord(int32_t record) { m_placeRecord = record; }
    void SetEntryId(uint32_t id) { m_entryId = id; }
    // 2 when the request flag is set, else 1.
    void SetRequestValue(int32_t value) { m_requestValue = value; }
    void SetPosition(double x, double y) { m_position = {x, y}; }

    const char16_t* GetCityName() const { return m_cityName; }
    const char16_t* GetStateName() const { return m_stateName; }
    const char16_t* GetSettlementName() const { return m_settlementName; }
    const char16_t* GetZipCode() const { return m_zipCode; }
    uint8_t GetSettlementFlag() const { return m_settlementFlag; }
    uint8_t GetSourceFlag() const { return m_sourceFlag; }
    uint8_t GetRequestFlag() const { return m_requestFlag; }
    int32_t GetPlaceRecord() const { return m_placeRecord; }
    uint32_t GetEntryId() const { return m_entryId; }
    int32_t GetRequestValue() const { return m_requestValue; }
    cvnPlacePoint GetPosition() const { return m_position; }

private:
    char16_t m_cityName[kPlaceNameUnits] = {};
    char16_t m_stateName[kPlaceNameUnits] = {};
    char16_t m_settlementName[kPlaceNameUnits] = {};
    char16_t m_zipCode[kPlaceShortUnits] = {};
    uint8_t m_settlementFlag;
    uint8_t m_sourceFlag;
    uint8_t m_requestFlag;
    int32_t m_placeRecord;
    uint32_t m_entryId = kNoEntry;
    int32_t m_requestValue;
    cvnPlacePoint m_position;
};

// A road of a road search, with both words of its record id pair.
class cvnCRoadCFS : public cvnBCPlace {
public:
    static constexpr int32_t kKind = 4;

    cvnCRoadCFS();
    void Reset() override;
    bool IsEmpty() const override { return m_recordId == -1; }

    void SetName(const char16_t* name) { CopyPlaceText(m_name, name); }
    // The reference the road search ran in.
    void SetSearchArea(int32_t reference) { m_searchArea = reference; }
    void SetRecordId(int32_t id) { m_recordId = id; }
    void SetRecordIdSecond(int32_t id) { m_recordIdSecond = id; }

    const char16_t* GetName() const { return m_name; }
    int32_t GetSearchArea() const { return m_searchArea; }
    int32_t GetRecordId() const { return m_recordId; }
    int32_t GetRecordIdSecond() const { return m_recordIdSecond; }

private:
    char16_t m_name[kPlaceNameUnits] = {};
    int32_t m_searchArea;
    int32_t m_recordId;
    int32_t m_recordIdSecond;
};

// A road with only the first word of its record id pair; a reader takes the second as 0.
class cvnPlaceKind4 : public cvnBCPlace {
public:
    static constexpr int32_t kKind = 4;

    cvnPlaceKind4();
    void Reset() override;
    bool IsEmpty() const override { return m_recordId == -1; }

    void SetName(const char16_t* name) { CopyPlaceText(m_name, name); }
    void SetReference(int32_t reference) { m_reference = reference; }
    void SetRecordId(int32_t id) { m_recordId = id; }
    // The road's second key word (an index road's entry count): its house numbers need it.
    void SetRecordIdSecond(int32_t id) { m_recordIdSecond = id; }

    const char16_t* GetName() const { return m_name; }
    int32_t GetReference() const { return m_reference; }
    int32_t GetRecordId() const { return m_recordId; }
    int32_t GetRecordIdSecond() const { return m_recordIdSecond; }

private:
    char16_t m_name[kPlaceNameUnits] = {};
    int32_t m_reference;
    int32_t m_recordId;
    int32_t m_recordIdSecond;
};

// The house-number bounds of a street.
class cvnPlaceKind7 : public cvnBCPlace {
public:
    static constexpr int32_t kKind = 7;

    cvnPlaceKind7();
    void Reset() override;
    bool IsEmpty() const override { return m_lowest[0] == 0 && m_highest[0] == 0; }

    void SetBounds(const char16_t* lowest, const char16_t* highest)
    {
        CopyPlaceText(m_lowest, lowest);
        CopyPlaceText(m_highest, highest);
    }
    const char16_t* GetLowest() const { return m_lowest; }
    const char16_t* GetHighest() const { return m_highest; }

private:
    char16_t m_lowest[kPlaceNameUnits] = {};
    char16_t m_highest[kPlaceNameUnits] = {};
};

// An address: a house number on a street.
class cvnPlaceKind8 : public cvnBCPlace {
public:
    static constexpr int32_t kKind = 8;

    cvnPlaceKind8();
    void Reset() override;
    // Empty with no city and at least one coordinate missing.
    bool IsEmpty() const override;
    // The kind, the six texts, the reference and the position.
    void CopyFrom(const cvnPlaceKind8& other);

    void SetStateName(const char16_t* name) { CopyPlaceText(m_stateName, name); }
    void SetCityName(const char16_t* name) { CopyPlaceText(m_cityName, name); }
    void SetZipCode(const char16_t* zip) { CopyPlaceText(m_zipCode, zip); }
    void SetSettlementName(const char16_t* name) { CopyPlaceText(m_settlementName, name); }
    // The street's display name: its name parts joined by single spaces.
    void SetStreet(const char16_t* street) { CopyPlaceText(m_street, street); }
    // The number as the user typed it.
    void SetHouseNumber(const char16_t* number) { CopyPlaceText(m_houseNumber, number); }
    void SetPosition(double x, double y) { m_position = {x, y}; }

    const char16_t* GetStateName() const { return m_stateName; }
    const char16_t* GetCityName() const { return m_cityName; }
    const char16_t* GetZipCode() const { return m_zipCode; }
    const char16_t* GetSettlementName() const { return m_settlementName; }
    const char16_t* GetStreet() const { return m_street; }
    const char16_t* GetHouseNumber() const { return m_houseNumber; }
    int32_t GetReference() const { return m_reference; }
    cvnPlacePoint GetPosition() const { return m_position; }

private:
    char16_t m_stateName[kPlaceNameUnits] = {};
    char16_t m_cityName[kPlaceNameUnits] = {};
    char16_t m_zipCode[kPlaceShortUnits] = {};
    char16_t m_settlementName[kPlaceNameUnits] = {};
    char16_t m_street[kPlaceNameUnits] = {};
    char16_t m_houseNumber[kPlaceNameUnits] = {};
    int32_t m_reference;
    cvnPlacePoint m_position;
};

class cvnPlaceKind9 : public cvnBCPlace {
public:
    static constexpr int32_t kKind = 9;

    cvnPlaceKind9();
    void Reset() override;
    bool IsEmpty() const override { return m_firstReference == -1 && m_secondReference == -1; }

    // The cross street's name (the fetcher builds it from the crossing's name parts).
    void SetText1(const char16_t* text) { CopyPlaceText(m_texts[0], text); }
    void SetText2(const char16_t* text) { CopyPlaceText(m_texts[1], text); }
    void SetText3(const char16_t* text) { CopyPlaceText(m_texts[2], text); }
    void SetText4(const char16_t* text) { CopyPlaceText(m_texts[3], text); }
    void SetShortText(const char16_t* text) { CopyPlaceText(m_shortText, text); }
    void SetPosition(double x, double y) { m_position = {x, y}; }
    void SetFirstReference(int32_t reference) { m_firstReference = reference; }
    void SetSecondReference(int32_t reference) { m_secondReference = reference; }

    // Texts 1 to 4; null for any other number.
    const char16_t* GetText(int number) const;
    const char16_t* GetShortText() const { return m_shortText; }
    cvnPlacePoint GetPosition() const { return m_position; }
    int32_t GetFirstReference() const { return m_firstReference; }
    int32_t GetSecondReference() const { return m_secondReference; }

private:
    char16_t m_texts[4][kPlaceNameUnits] = {};
    char16_t m_shortText[kPlaceShortUnits] = {};
    cvnPlacePoint m_position;
    int32_t m_firstReference;
    int32_t m_secondReference;
};
