#include "cvnAddressPlaces.h"

#include <cstring>

namespace {

template <size_t N>
void CopyBlock(char16_t (&to)[N], const char16_t (&from)[N])
{
    std::memcpy(to, from, sizeof to);
}

}   // namespace

cvnCCity::cvnCCity() : cvnBCPlace(kKind)
{
    Reset();
    m_entryId = kNoEntry;
}

cvnCCity::cvnCCity(const cvnCCity& other) : cvnBCPlace(other)
{
    *this = other;
}

cvnCCity& cvnCCity::operator=(const cvnCCity& other)
{
    if (&other == this)
        return *this;
    cvnBCPlace::operator=(other);
    CopyBlock(m_cityName, other.m_cityName);
    CopyBlock(m_stateName, other.m_stateName);
    CopyBlock(m_settlementName, other.m_settlementName);
    CopyBlock(m_zipCode, other.m_zipCode);
    m_settlementFlag = other.m_settlementFlag;
    m_sourceFlag = other.m_sourceFlag;
    m_requestFlag = other.m_requestFlag;
    m_placeRecord = other.m_placeRecord;
    m_entryId = other.m_entryId;
    m_requestValue = other.m_requestValue;
    m_position = other.m_position;
    return *this;
}

void cvnCCity::Reset()
{
    m_cityName[0] = 0;
    m_stateName[0] = 0;
    m_settlementName[0] = 0;
    m_zipCode[0] = 0;
    m_settlementFlag = 0;
    m_sourceFlag = 1;
    m_requestFlag = 0;
    m_placeRecord = -1;
    m_entryId |= kNoEntry;
    m_requestValue = 1;
}

bool cvnCCity::IsEmpty() const
{
    return m_placeRecord == -1 && (m_entryId & kNoEntry) == kNoEntry;
}

cvnCRoadCFS::cvnCRoadCFS() : cvnBCPlace(kKind)
{
    Reset();
}

void cvnCRoadCFS::Reset()
{
    m_name[0] = 0;
    m_searchArea = -1;
    m_recordId = -1;
    m_recordIdSecond = 0;
}

cvnPlaceKind4::cvnPlaceKind4() : cvnBCPlace(kKind)
{
    Reset();
}

void cvnPlaceKind4::Reset()
{
    m_name[0] = 0;
    m_reference = -1;
    m_recordId = -1;
    m_recordIdSecond = 0;
}

cvnPlaceKind7::cvnPlaceKind7() : cvnBCPlace(kKind)
{
    Reset();
}

void cvnPlaceKind7::Reset()
{
    m_lowest[0] = 0;
    m_highest[0] = 0;
}

cvnPlaceKind8::cvnPlaceKind8() : cvnBCPlace(kKind)
{
    Reset();
}

void cvnPlaceKind8::Reset()
{
    m_stateName[0] = 0;
    m_cityName[0] = 0;
    m_zipCode[0] = 0;
    m_settlementName[0] = 0;
    m_street[0] = 0;
    m_houseNumber[0] = 0;
    m_reference = -1;
    m_position = kPlaceNoPoint;
}

bool cvnPlaceKind8::IsEmpty() const
{
    return m_cityName[0] == 0 && (m_position.x == kPlaceNoPosition || m_position.y == kPlaceNoPosition);
}

void cvnPlaceKind8::CopyFrom(const cvnPlaceKind8& other)
{
    if (&other == this)
        return;
    cvnBCPlace::operator=(other);
    CopyBlock(m_stateName, other.m_stateName);
    CopyBlock(m_cityName, other.m_cityName);
    CopyBlock(m_zipCode, other.m_zipCode);
    CopyBlock(m_settlementName, other.m_settlementName);
    CopyBlock(m_street, other.m_street);
    CopyBlock(m_houseNumber, other.m_houseNumber);
    m_reference = other.m_reference;
    m_position = other.m_position;
}

cvnPlaceKind9::cvnPlaceKind9() : cvnBCPlace(kKind)
{
    Reset();
}

void cvnPlaceKind9::Reset()
{
    for (auto& text : m_texts)
        text[0] = 0;
    m_shortText[0] = 0;
    m_position = kPlaceNoPoint;
    m_firstReference = -1;
    m_secondReference = -1;
}

const char16_t* cvnPlaceKind9::GetText(int number) const
{
    if (number < 1 || number > 4)
        return nullptr;
    return m_texts[number - 1];
}
