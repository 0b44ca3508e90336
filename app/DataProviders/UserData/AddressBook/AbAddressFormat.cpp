#include "AbAddressFormat.h"

namespace AddressBook {

QString FormatAddressLine(const AbAddressParts& p, const QString& coordinates)
{
    QString line1;
    if (!p.street.isEmpty()) {
        const bool noNumber = p.houseNumber.isEmpty() || p.houseNumber == QLatin1String("0");
        line1 = noNumber ? p.street : p.houseNumber + QLatin1Char(' ') + p.street;
    }
    QString line2;
    if (!p.city.isEmpty())
        line2 = p.state.isEmpty() ? p.city : p.city + QLatin1String(", ") + p.state;

    QString result;
    if (!line1.isEmpty() && !line2.isEmpty())
        result = line1 + QLatin1String(", ") + line2 + QLatin1Char(' ') + p.zipCode;
    else if (!line2.isEmpty())
        result = line2 + QLatin1Char(' ') + p.zipCode;
    else
        result = p.zipCode;
    if (result.isEmpty())
        result = coordinates;
    return result;
}

}  // namespace AddressBook
