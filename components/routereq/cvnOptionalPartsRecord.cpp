#include "cvnOptionalPartsRecord.h"

cvnOptionalPartsRecord_t& cvnOptionalPartsRecord_t::operator=(const cvnOptionalPartsRecord_t& other)
{
    if (&other != this) {
        // The other record's parts live in its own storage: copy them, never the pointers.
        Set(other.first, other.second, other.third, other.fourth);
    }
    return *this;
}

void cvnOptionalPartsRecord_t::Set(const cvnOptionalPart1_t* firstPart, const cvnOptionalPart2_t* secondPart,
                                   const cvnOptionalPart3_t* thirdPart, const cvnOptionalPart4_t* fourthPart)
{
    first = nullptr;
    second = nullptr;
    third = nullptr;
    fourth = nullptr;
    if (firstPart != nullptr) {
        m_first = *firstPart;
        first = &m_first;
    }
    if (secondPart != nullptr) {
        m_second = *secondPart;
        second = &m_second;
    }
    if (thirdPart != nullptr) {
        m_third = *thirdPart;
        third = &m_third;
    }
    if (fourthPart != nullptr) {
        m_fourth = *fourthPart;
        fourth = &m_fourth;
    }
}
