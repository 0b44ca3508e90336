// The typed house number for one chosen street: loads the street's house-number range once and
// works out locally which characters may follow the typed text, cached per typed text.
#pragma once

#include "CSmartCitySearch.h"
#include "cvnAddressPlaces.h"

#include <string>

class CAddressSelection;

class CStreetNumberSearch : public CAddressSearchIterator {
public:
    // Keys of a range that is not purely numeric, in the keyboard's order.
    static constexpr const char16_t* kFreeAlphabet = u"0123456789ABCDEFGHIKJLMNOPQRSTUVWXYZ.;*#<>-";
    // The digit buffers hold 50 characters and the terminator.
    static constexpr size_t kDigitBufferChars = 51;

    CStreetNumberSearch(CAddressSelection* selection, const cvnCRoadCFS& road);
    virtual ~CStreetNumberSearch() = default;

    bool GetAllowedChars(std::u16string* allowed);
    bool CheckHouseNumber(cvnCDestinationOutput* output, uint8_t* notExact);
    bool LoadRange(cvnPlaceKind7* rangeOut);
    bool HasRange() const;

    // The digits that may follow typed inside the range from..to, then "-" for hyphenated
    // numbers; nothing for a text longer than the digit buffers.
    static std::u16string NextDigits(const std::u16string& from, const std::u16string& to,
                                     const std::u16string& typed);

    const cvnPlaceKind7& GetRange() const { return m_range; }
    bool IsFreeAlphabet() const { return m_freeAlphabet != 0; }

private:
    bool ComputeAllowed();

    std::u16string m_computedFor;
    std::u16string m_allowed;
    cvnCRoadCFS m_road;
    cvnPlaceKind7 m_range;
    uint8_t m_freeAlphabet = 0;
    CAddressSelection* m_selection;
};
