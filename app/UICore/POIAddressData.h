// The address data of a selected place-search result, as the place search makes it and the
// stored routes read it. Kept apart from the place search's objects so that the user-data
// libraries below the place search see the same one.
#pragma once

#include <QPixmap>
#include <QSharedPointer>
#include <QString>

#include <utility>

namespace ns_PlaceSearch {

// Longitude and latitude in degrees, altitude in metres (kNoAltitude: none).
struct GeoPosition3D {
    static constexpr double kNoAltitude = -9999.0;
    double longitude = 0.0;
    double latitude = 0.0;
    double altitude = kNoAltitude;
};

// The address data of a selected result. Made by the maker the address-data owner installs;
// without one there is none.
// The receiving flows read the address and contact lines and the icon through it as well; a
// record that carries none answers them empty.
class IPOIAddressData {
public:
    virtual ~IPOIAddressData() = default;
    virtual QString GetName() const = 0;
    virtual QString GetAddress() const { return {}; }
    virtual QString GetCity() const { return {}; }
    virtual QString GetSettlement() const { return {}; }
    virtual QString GetState() const { return {}; }
    virtual QString GetCountry() const { return {}; }
    virtual QString GetZipCode() const { return {}; }
    virtual QString GetPhone() const { return {}; }
    virtual GeoPosition3D GetPosition() const = 0;
    // Longitude, latitude.
    virtual std::pair<double, double> GetPosition2D() const
    {
        const GeoPosition3D position = GetPosition();
        return {position.longitude, position.latitude};
    }
    // The icon set, the category within it and the POI-specific icon (0xFFFF: none).
    virtual int GetSymbolKind() const = 0;
    virtual int GetTypeCode() const = 0;
    virtual QPixmap GetIcon() const { return {}; }
    virtual int GetSpecificCode() const = 0;
    virtual void AddAttribute(const QString& name, const QString& value) = 0;
};
using IPOIAddressData_Ptr = QSharedPointer<IPOIAddressData>;

}  // namespace ns_PlaceSearch
