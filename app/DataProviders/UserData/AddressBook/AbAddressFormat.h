#pragma once

#include <QString>

namespace AddressBook {

struct AbAddressParts {
    QString state;
    QString city;
    QString street;
    QString houseNumber;
    QString zipCode;
};

// The one-line address; coordinates stands in when the address gives no text.
QString FormatAddressLine(const AbAddressParts& parts, const QString& coordinates = QString());

}  // namespace AddressBook
