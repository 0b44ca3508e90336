#include "cvnNameListPlaces.h"

cvnPlaceLabel::cvnPlaceLabel(const char16_t* text, int32_t first, int32_t second)
    : cvnBCPlace(kKind), m_first(first), m_second(second)
{
    SetText(text);
}

void cvnPlaceLabel::Reset()
{
    m_text.clear();
    m_first = 0;
    m_second = 0;
}

void cvnPlaceLabel::SetText(const char16_t* text)
{
    if (text == nullptr)
        m_text.clear();
    else
        m_text = text;
}

cvnPlaceKind10::cvnPlaceKind10() : cvnBCPlace(kKind) {}

void cvnPlaceKind10::Reset()
{
    m_text.clear();
    m_count = 0;
    m_values = nullptr;
    m_categoryIndex = -1;
    m_subIndex = -1;
    m_valueType = 0;
    m_subcategoryCount = 0;
}

void cvnPlaceKind10::SetText(const char16_t* text)
{
    if (text == nullptr)
        m_text.clear();
    else
        m_text = text;
}

cvnPlaceKind15::cvnPlaceKind15() : cvnBCPlace(kKind) {}

void cvnPlaceKind15::Reset()
{
    m_name[0] = 0;
    m_entry = nullptr;
    m_index = 0;
    m_value = 0;
}

cvnPlaceKind23::cvnPlaceKind23() : cvnBCPlace(kKind) {}

void cvnPlaceKind23::Reset()
{
    m_value = 0;
    m_name[0] = 0;
    m_categoryIndex = -1;
    m_subIndex = -1;
}
