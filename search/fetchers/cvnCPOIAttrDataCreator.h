// The multimedia of a POI: an attribute item labelled "MEDIA" lists the media entries its
// record carries, each a type text ("TXT", "JPG", ...), a name and a block of data. The POI
// detail fetch attaches the entries' names; an attribute-data request (kind 14) loads the data
// of one entry, or of every entry, into the item. The creator makes no searcher of its own: it
// reads through those the POI detail fetch left in the fetcher.
#pragma once

#include "cvnBCRequest.h"

#include <cstdint>

class COutputPlace;
class CPlaceSearcher;
class CPlaceSearcherSet;
class cvnCDestinationSelection;
class cvnPlaceSection;

// The label of a media attribute.
constexpr const char* kMediaAttributeLabel = "MEDIA";

// A media item (type and name, no data) per entry of the record's media list when the item is
// a MEDIA item with a value: 0; any other item, or no list: kFetchNotRead (the detail fetch
// keeps the item all the same).
int32_t AttachMediaItems(COutputPlace& record, cvnPlaceSection& item);

class cvnCPOIAttrDataCreator {
public:
    explicit cvnCPOIAttrDataCreator(cvnCDestinationSelection* owner) : m_owner(owner) {}
    virtual ~cvnCPOIAttrDataCreator() = default;
    cvnCPOIAttrDataCreator(const cvnCPOIAttrDataCreator&) = delete;
    cvnCPOIAttrDataCreator& operator=(const cvnCPOIAttrDataCreator&) = delete;

    // Kind 14 with a POI detail parent (else kFetchBadRequest); kFetchFailed without a searcher,
    // a readable record or the attribute item; 0 otherwise, whatever the loading gives (a
    // non-MEDIA item loads nothing).
    int32_t Fetch(cvnBCRequest* request, CPlaceSearcherSet* set, CPlaceSearcher* searcher, int32_t* count);
    // Loads entry mediaIndex (0xFFFF: every entry) of the item's media list into the item, in
    // place of its media items: 0 when the list has entries, else kFetchNotRead. A TXT entry
    // loads at most the owner's name length option (0: no limit) of bytes. count receives the
    // number of entries.
    int32_t LoadMediaData(COutputPlace& record, cvnPlaceSection& item, uint16_t mediaIndex, int32_t* count);

private:
    cvnCDestinationSelection* m_owner;
};
