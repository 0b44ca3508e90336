// What a keyboard screen asks of the address search: it hands its key signals over, listens to
// the field label, the display text, the next-letter state and the sort order, and reads the
// result list on request. The sort orders are the values the search fields store.
#pragma once

#include "AddressSearchFields.h"

#include <QList>
#include <QMetaType>
#include <QString>

class QObject;

// One row of the result list; the distance text is empty when the row has no distance.
struct AddressSearchResult {
    QString name;
    QString address;
    QString distance;
};

// The sort orders (SortType, NoSort, SortByName, SortByDistance) are the fields' own.
class IAddressSearch : public IAddressSearchSortTypes {
public:
    virtual ~IAddressSearch() = default;

    // Each returns what QObject::connect (automatic connection) returned.
    virtual bool ConnectKeyPressed(QObject* sender, const char* signal) = 0;
    virtual bool ConnectControlKeyPressed(QObject* sender, const char* signal) = 0;
    virtual bool ConnectNLTstateChanged(QObject* receiver, const char* member) = 0;
    virtual bool ConnectTextChanged(QObject* receiver, const char* member) = 0;
    virtual bool ConnectLabelChanged(QObject* receiver, const char* member) = 0;
    virtual bool ConnectBackspace(QObject* sender, const char* signal) = 0;
    virtual bool ConnectSortChanged(QObject* receiver, const char* member) = 0;
    // Flips the current field's requested order; it takes effect at the next GetResultList.
    virtual bool ToggleSort() = 0;
    // Sends the label, the display and the sort order again.
    virtual bool Refresh() = 0;
    // Valid until the next key, backspace, control key or selection and the next call.
    virtual QList<AddressSearchResult>& GetResultList() = 0;
    // -1 drops the field's results (false); another index takes that result (true).
    virtual bool SelectItem(int index) = 0;
    virtual int GetCountryCount() = 0;
    // Empty for a bad index; a code of fewer than 4 characters comes translated.
    virtual QString GetCountryName(int index) = 0;
    // Makes the fields again; false when the country could not be opened (the former one
    // stays, with its searches).
    virtual bool SetCountry(int index) = 0;
    // -1 when none.
    virtual int GetCurrentCountry() = 0;
};

Q_DECLARE_METATYPE(IAddressSearchSortTypes::SortType)
