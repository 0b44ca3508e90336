// The address record of a chosen point of interest: its name, position, icon and seven address
// and contact lines, all copied at construction, so that it stays valid after the search has
// been closed and the maps have been reloaded. The lines come from the place's attributes by
// name (AddAttribute); the record is made through the maker that InstallPOIAddressDataMaker
// installs and not changed after its result object has filled it.
#pragma once

#include "PlaceSearchObjects.h"

#include <QPixmap>
#include <QString>

#include <cstdint>
#include <utility>

namespace ns_PlaceSearch {

class CPOIAddressData : public IPOIAddressData {
public:
    // The icon's side in pixels.
    static constexpr int kIconSide = 38;
    // What a missing POI-specific icon reads as.
    static constexpr uint16_t kNoIconId = 0xFFFF;

    // iconCategory and iconId are kept as 16-bit values: a caller's -1 becomes 0xFFFF. The
    // icon is made here, once: a later change of the map skin leaves the record as it is.
    CPOIAddressData(const QString& name, const GeoPosition3D& position, int iconKind, int iconCategory, int iconId);

    QString GetName() const override { return m_name; }
    QString GetAddress() const override { return m_address; }
    QString GetCity() const override { return m_city; }
    QString GetSettlement() const override { return m_settlement; }
    QString GetState() const override { return m_state; }
    QString GetCountry() const override { return m_country; }
    QString GetZipCode() const override { return m_zipCode; }
    QString GetPhone() const override { return m_phone; }
    GeoPosition3D GetPosition() const override { return m_position; }
    // Longitude, latitude.
    std::pair<double, double> GetPosition2D() const override { return {m_position.longitude, m_position.latitude}; }
    int GetIconKind() const { return m_iconKind; }
    uint16_t GetIconCategory() const { return m_iconCategory; }
    QPixmap GetIcon() const override { return m_icon; }
    uint16_t GetIconId() const { return m_iconId; }

    // The icon numbers under the names the stored routes read.
    int GetSymbolKind() const override { return m_iconKind; }
    int GetTypeCode() const override { return m_iconCategory; }
    int GetSpecificCode() const override { return m_iconId; }

    void SetAddress(const QString& value) { m_address = value; }
    void SetCity(const QString& value) { m_city = value; }
    void SetSettlement(const QString& value) { m_settlement = value; }
    void SetState(const QString& value) { m_state = value; }
    void SetCountry(const QString& value) { m_country = value; }
    void SetZipCode(const QString& value) { m_zipCode = value; }
    void SetPhone(const QString& value) { m_phone = value; }

    // One place attribute into every line whose name it equals by the language sorting table:
    // "Address", "City", "Settle", "State", "Country", "Phone", "Zip code" or "ZIP". Any other
    // name, a longer one that merely begins with one of them included, is ignored; a later
    // attribute of the same line replaces an earlier one.
    void SetField(const char16_t* attributeName, const char16_t* value);
    void AddAttribute(const QString& name, const QString& value) override;

private:
    QString m_name;
    GeoPosition3D m_position;
    int32_t m_iconKind = 0;
    uint16_t m_iconCategory = 0;
    uint16_t m_iconId = kNoIconId;
    QPixmap m_icon;
    QString m_city;
    QString m_address;
    QString m_settlement;
    QString m_state;
    QString m_country;
    QString m_zipCode;
    QString m_phone;
};

// Makes every result's address data a CPOIAddressData (SetPOIAddressDataMaker); at start-up.
void InstallPOIAddressDataMaker();

}  // namespace ns_PlaceSearch
