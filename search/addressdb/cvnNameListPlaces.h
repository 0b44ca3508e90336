// Places of the name list: a label (kind 0), a category (10), an entry (15) and a value of a
// category (23).
#pragma once

#include "cvnBCPlace.h"

#include <cstdint>
#include <string>

class cvnPlaceLabel : public cvnBCPlace {
public:
    static constexpr int32_t kKind = 0;

    explicit cvnPlaceLabel(const char16_t* text = nullptr, int32_t first = 0, int32_t second = 0);
    void Reset() override;
    bool IsEmpty() const override { return m_text.empty(); }

    void SetText(const char16_t* text);
    void SetValues(int32_t first, int32_t second)
    {
        m_first = first;
        m_second = second;
    }
    const std::u16string& GetText() const { return m_text; }
    int32_t GetFirstValue() const { return m_first; }
    int32_t GetSecondValue() const { return m_second; }

private:
    std::u16string m_text;
    int32_t m_first = 0;
    int32_t m_second = 0;
};

// A category of the name list with its sub-entries.
class cvnPlaceKind10 : public cvnBCPlace {
public:
    static constexpr int32_t kKind = 10;

    cvnPlaceKind10();
    void Reset() override;
    bool IsEmpty() const override { return m_text.empty(); }

    void SetText(const char16_t* text);
    void SetCount(int32_t count) { m_count = count; }
    // The category's value data; not owned.
    void SetValues(const void* values) { m_values = values; }
    void SetCategoryIndex(int16_t index) { m_categoryIndex = index; }
    void SetSubIndex(int16_t index) { m_subIndex = index; }
    void SetValueType(int32_t type) { m_valueType = type; }
    // How many subcategories the category has (a POI category of the place search).
    void SetSubcategoryCount(int32_t count) { m_subcategoryCount = count; }

    const std::u16string& GetText() const { return m_text; }
    int32_t GetCount() const { return m_count; }
    const void* GetValues() const { return m_values; }
    // The category index and the sub-index.
    int16_t GetIdPart1() const { return m_categoryIndex; }
    int16_t GetIdPart2() const { return m_subIndex; }
    int32_t GetValueType() const { return m_valueType; }
    int32_t GetSubcategoryCount() const { return m_subcategoryCount; }

private:
    std::u16string m_text;
    int32_t m_count = 0;
    int32_t m_subcategoryCount = 0;
    const void* m_values = nullptr;
    int16_t m_categoryIndex = -1;
    int16_t m_subIndex = -1;
    int32_t m_valueType = 0;
};

// An entry of the name list. It never counts as a result; IsNameEmpty tells whether it names
// anything.
class cvnPlaceKind15 : public cvnBCPlace {
public:
    static constexpr int32_t kKind = 15;

    cvnPlaceKind15();
    void Reset() override;
    virtual bool IsNameEmpty() const { return m_name[0] == 0; }

    void SetName(const char16_t* name) { CopyPlaceText(m_name, name); }
    // The name-list entry the place stands for; not owned.
    void SetEntry(const void* entry) { m_entry = entry; }
    void SetIndex(int32_t index) { m_index = index; }
    // The value of a place group the place search lists.
    void SetValue(int32_t value) { m_value = value; }

    const char16_t* GetName() const { return m_name; }
    const void* GetEntry() const { return m_entry; }
    int32_t GetIndex() const { return m_index; }
    int32_t GetValue() const { return m_value; }

private:
    char16_t m_name[kPlaceNameUnits] = {};
    const void* m_entry = nullptr;
    int32_t m_index = 0;
    int32_t m_value = 0;
};

// A value of a name-list category.
class cvnPlaceKind23 : public cvnBCPlace {
public:
    static constexpr int32_t kKind = 23;

    cvnPlaceKind23();
    void Reset() override;
    bool IsEmpty() const override { return m_name[0] == 0; }

    void SetValue(uint16_t value) { m_value = value; }
    void SetName(const char16_t* name) { CopyPlaceText(m_name, name); }
    void SetCategoryIndex(int16_t index) { m_categoryIndex = index; }
    void SetSubIndex(int16_t index) { m_subIndex = index; }

    uint16_t GetValue() const { return m_value; }
    const char16_t* GetName() const { return m_name; }
    int16_t GetCategoryIndex() const { return m_categoryIndex; }
    int16_t GetSubIndex() const { return m_subIndex; }

private:
    uint16_t m_value = 0;
    char16_t m_name[kPlaceNameUnits] = {};
    int16_t m_categoryIndex = -1;
    int16_t m_subIndex = -1;
};
