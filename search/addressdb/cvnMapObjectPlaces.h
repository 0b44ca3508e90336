// Places of map objects: an object (kind 11), an object with detail sections (12), a point of
// interest (16) and a point of interest with detail sections (16).
#pragma once

#include "cvnBCPlace.h"
#include "cvnPlaceSection.h"

#include <cstdint>

// Where the destination search found a map object; it defines the words past the record.
struct cvnPlaceMapRef {
    int32_t record = -1;
    uint16_t word1 = 0xFFFF;
    uint16_t word2 = 0;
    uint32_t word3 = 0;
    uint16_t word4 = 0;

    // Unset while it names no record.
    bool IsSet() const { return record != -1; }
    bool operator==(const cvnPlaceMapRef&) const = default;
};

class cvnPlaceKind11 : public cvnBCPlace {
public:
    static constexpr int32_t kKind = 11;

    cvnPlaceKind11();
    // Copies all but the position, which starts at zero.
    cvnPlaceKind11(const cvnPlaceKind11& other);
    cvnPlaceKind11& operator=(const cvnPlaceKind11&) = delete;

    // Keeps the position and the object word.
    void Reset() override;
    bool IsEmpty() const override { return !m_mapRef.IsSet(); }
    // Copies all but the position, which stays as it is.
    void CopyFrom(const cvnPlaceKind11& other);

    void SetFlag(uint8_t flag) { m_flag = flag; }
    void SetName(const char16_t* name) { CopyPlaceText(m_name, name); }
    // From the search position.
    void SetDistance(float distance) { m_distance = distance; }
    void SetValue(int32_t value) { m_value = value; }
    void SetPosition(double x, double y) { m_position = {x, y}; }
    void SetCategoryIndex(uint16_t index) { m_categoryIndex = index; }
    void SetSubIndex(uint16_t index) { m_subIndex = index; }
    // Written by the destination search for every object it lists.
    void SetObjectWord(uint32_t word) { m_objectWord = word; }
    void SetMapRef(const cvnPlaceMapRef& ref) { m_mapRef = ref; }
    void SetSecondValue(int32_t value) { m_secondValue = value; }
    void SetLastValue(uint16_t value) { m_lastValue = value; }

    uint8_t GetFlag() const { return m_flag; }
    const char16_t* GetName() const { return m_name; }
    float GetDistance() const { return m_distance; }
    int32_t GetValue() const { return m_value; }
    cvnPlacePoint GetPosition() const { return m_position; }
    uint16_t GetCategoryIndex() const { return m_categoryIndex; }
    uint16_t GetSubIndex() const { return m_subIndex; }
    uint32_t GetObjectWord() const { return m_objectWord; }
    const cvnPlaceMapRef& GetMapRef() const { return m_mapRef; }
    int32_t GetSecondValue() const { return m_secondValue; }
    uint16_t GetLastValue() const { return m_lastValue; }

protected:
    explicit cvnPlaceKind11(int32_t kind);

private:
    uint8_t m_flag = 0;
    char16_t m_name[kPlaceNameUnits] = {};
    float m_distance = 0.0f;
    int32_t m_value = -1;
    cvnPlacePoint m_position;
    uint16_t m_categoryIndex = 0xFFFF;
    uint16_t m_subIndex = 0xFFFF;
    uint32_t m_objectWord = 0;
    cvnPlaceMapRef m_mapRef;
    int32_t m_secondValue = 0;
    uint16_t m_lastValue = 0xFFFF;
};

class cvnPlaceKind12 : public cvnPlaceKind11 {
public:
    static constexpr int32_t kKind = 12;

    cvnPlaceKind12();
    cvnPlaceKind12(const cvnPlaceKind12&) = delete;

    // Deletes the sections and clears the second position; the object's fields stay.
    void Reset() override;
    bool IsEmpty() const override { return m_sections.IsEmpty(); }
    // The object's fields as cvnPlaceKind11::CopyFrom, the second position, and a new copy of
    // every section in place of this place's own.
    void CopyFrom(const cvnPlaceKind12& other);

    void SetSecondPosition(double x, double y) { m_secondPosition = {x, y}; }
    cvnPlacePoint GetSecondPosition() const { return m_secondPosition; }
    // Null out of range.
    cvnPlaceSection* GetSection(int index) const { return m_sections.GetAt(index); }
    // Takes the section (deleted when it cannot be kept).
    bool AddSection(cvnPlaceSection* section) { return m_sections.Add(section); }
    cvnPlaceSectionList& GetSections() { return m_sections; }
    const cvnPlaceSectionList& GetSections() const { return m_sections; }

private:
    cvnPlaceSectionList m_sections;
    cvnPlacePoint m_secondPosition = kPlaceNoPoint;
};

// A point of interest.
class cvnPlaceKind16 : public cvnBCPlace {
public:
    static constexpr int32_t kKind = 16;
    // What SetDistance stores for an object without a distance.
    static constexpr float kNoDistance = -1.0f;

    cvnPlaceKind16();
    // Keeps the position.
    void Reset() override;
    bool IsEmpty() const override { return m_recordId == -1; }

    void SetFlag(uint8_t flag) { m_flag = flag; }
    void SetName(const char16_t* name) { CopyPlaceText(m_name, name); }
    void SetDistance(float distance) { m_distance = distance; }
    void SetValue(int32_t value) { m_value = value; }
    void SetPosition(double x, double y) { m_position = {x, y}; }
    void SetRecordId(int32_t id) { m_recordId = id; }
    void SetShortValue(uint16_t value) { m_shortValue = value; }
    void SetLastValue(int32_t value) { m_lastValue = value; }

    uint8_t GetFlag() const { return m_flag; }
    const char16_t* GetName() const { return m_name; }
    float GetDistance() const { return m_distance; }
    int32_t GetValue() const { return m_value; }
    cvnPlacePoint GetPosition() const { return m_position; }
    int32_t GetRecordId() const { return m_recordId; }
    uint16_t GetShortValue() const { return m_shortValue; }
    int32_t GetLastValue() const { return m_lastValue; }

private:
    uint8_t m_flag = 0;
    char16_t m_name[kPlaceNameUnits] = {};
    float m_distance = 0.0f;
    int32_t m_value = -1;
    cvnPlacePoint m_position;
    int32_t m_recordId = -1;
    uint16_t m_shortValue = 0;
    int32_t m_lastValue = 24;
};

// A point of interest with detail sections.
class cvnPlaceKind16Detail : public cvnPlaceKind16 {
public:
    cvnPlaceKind16Detail() = default;
    cvnPlaceKind16Detail(const cvnPlaceKind16Detail&) = delete;
    cvnPlaceKind16Detail& operator=(const cvnPlaceKind16Detail&) = delete;

    // Deletes the sections and clears the second position; the point's fields stay.
    void Reset() override;
    bool IsEmpty() const override { return m_sections.IsEmpty(); }

    void SetSecondPosition(double x, double y) { m_secondPosition = {x, y}; }
    cvnPlacePoint GetSecondPosition() const { return m_secondPosition; }
    cvnPlaceSection* GetSection(int index) const { return m_sections.GetAt(index); }
    bool AddSection(cvnPlaceSection* section) { return m_sections.Add(section); }
    cvnPlaceSectionList& GetSections() { return m_sections; }
    const cvnPlaceSectionList& GetSections() const { return m_sections; }

private:
    cvnPlaceSectionList m_sections;
    cvnPlacePoint m_secondPosition = kPlaceNoPoint;
};
