// The thin layer between the keyboard address entry and the destination selection: each
// operation builds one request, switches the selection into the mode the step needs, runs one
// fetch into the caller's output and reduces the result code to a yes or no answer, with too
// many matches and an exact house number reported on their own.
//
// It keeps no state but the selection, which it does not own. The operations are virtual so the
// search iterators can be driven against a recorded selection.
#pragma once

#include "cvnBCRequest.h"
#include "cvnCPlaceDBFetcher.h"

#include <cstddef>
#include <cstdint>
#include <string>

class bvCDbStringComparator;
class cvnCCity;
class cvnCDestinationSelection;

class CAddressSelection {
public:
    explicit CAddressSelection(cvnCDestinationSelection* selection) : m_selection(selection) {}
    virtual ~CAddressSelection() = default;
    CAddressSelection(const CAddressSelection&) = delete;
    CAddressSelection& operator=(const CAddressSelection&) = delete;

    cvnCDestinationSelection* GetSelection() const { return m_selection; }

    // 0 without a selection; else the selection's split result.
    virtual int32_t SplitStreetName(const char* name, cvnStreetTextParts* parts);
    virtual bool RequestAddressRange(cvnBCPlace* road, cvnCDestinationOutput* output);
    virtual bool RequestHouseNumbers(cvnBCPlace* road, int32_t count, const std::u16string& text, int32_t* countOut,
                                     uint8_t* exactOut, cvnCDestinationOutput* output);
    virtual bool RequestNearbyCities(bool useIndex, bool postalCode, int32_t count, const std::u16string& text,
                                     double refLongitude, double refLatitude, int32_t* countOut,
                                     cvnCDestinationOutput* output);
    virtual bool RequestCityLetters(bool useIndex, bool postalCode, const std::u16string& text, int32_t fetchMode,
                                    uint8_t* tooManyOut, cvnCDestinationOutput* output);
    virtual bool RequestCities(bool useIndex, int32_t count, const std::u16string& text, bool postalCode,
                               int32_t fetchMode, bool withPosition, int32_t* countOut,
                               cvnCDestinationOutput* output);
    virtual bool RequestRoads(cvnBCPlace* city, bool altCityNames, int32_t count, const std::u16string& text,
                              int32_t fetchMode, int32_t* countOut, cvnCDestinationOutput* output);
    virtual bool RequestRoadLetters(cvnBCPlace* city, bool altCityNames, const std::u16string& text,
                                    int32_t fetchMode, uint8_t* tooManyOut, cvnCDestinationOutput* output);

    // The city iterator's completion of a proposed city: the index switch as asked, name texts
    // on, then the selection's FillCityNames. kFetchFailed without a selection.
    virtual int32_t CompleteCity(bool useIndex, cvnCCity* city);
    // The comparator of the address searcher in use (the map's code page), made on demand;
    // null when there is none. Street names cross into 8-bit text only through it.
    virtual const bvCDbStringComparator* StreetComparator();

protected:
    enum class FetchOp { Generic, Roads, Addresses, AddressRanges, CityLetters, RoadLetters };
    // Where every request goes; tests replace it to answer with chosen codes.
    virtual int32_t RunFetch(FetchOp op, cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count);

private:
    void UseIndex(bool on);

    cvnCDestinationSelection* m_selection;
};
