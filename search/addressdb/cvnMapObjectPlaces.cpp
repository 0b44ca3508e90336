#include "cvnMapObjectPlaces.h"

#include <cstring>

cvnPlaceKind11::cvnPlaceKind11() : cvnBCPlace(kKind) {}

cvnPlaceKind11::cvnPlaceKind11(int32_t kind) : cvnBCPlace(kind) {}

cvnPlaceKind11::cvnPlaceKind11(const cvnPlaceKind11& other) : cvnBCPlace(other)
{
    CopyFrom(other);
}

void cvnPlaceKind11::Reset()
{
    m_flag = 0;
    m_name[0] = 0;
    m_distance = 0.0f;
    m_value = -1;
    m_categoryIndex = 0xFFFF;
    m_subIndex = 0xFFFF;
    m_mapRef = cvnPlaceMapRef();
    m_secondValue = 0;
    m_lastValue = 0xFFFF;
}

void cvnPlaceKind11::CopyFrom(const cvnPlaceKind11& other)
{
    if (&other == this)
        return;
    cvnBCPlace::operator=(other);
    m_flag = other.m_flag;
    std::memcpy(m_name, other.m_name, sizeof m_name);
    m_distance = other.m_distance;
    m_value = other.m_value;
    m_categoryIndex = other.m_categoryIndex;
    m_subIndex = other.m_subIndex;
    m_objectWord = other.m_objectWord;
    m_mapRef = other.m_mapRef;
    m_secondValue = other.m_secondValue;
    m_lastValue = other.m_lastValue;
}

cvnPlaceKind12::cvnPlaceKind12() : cvnPlaceKind11(kKind) {}

void cvnPlaceKind12::Reset()
{
    m_secondPosition = kPlaceNoPoint;
    m_sections.DeleteAll();
}

void cvnPlaceKind12::CopyFrom(const cvnPlaceKind12& other)
{
    if (&other == this)
        return;
    cvnPlaceKind11::CopyFrom(other);
    m_secondPosition = other.m_secondPosition;
    m_sections.CopyFrom(other.m_sections);
}

cvnPlaceKind16::cvnPlaceKind16() : cvnBCPlace(kKind) {}

void cvnPlaceKind16::Reset()
{
    m_flag = 0;
    m_name[0] = 0;
    m_distance = 0.0f;
    m_value = -1;
    m_recordId = -1;
    m_shortValue = 0;
    m_lastValue = 24;
}

void cvnPlaceKind16Detail::Reset()
{
    m_secondPosition = kPlaceNoPoint;
    m_sections.DeleteAll();
}
