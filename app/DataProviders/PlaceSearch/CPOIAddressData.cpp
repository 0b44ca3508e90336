#include "CPOIAddressData.h"

#include "LanguageSortTable.h"
#include "ObjectIcons.h"

namespace ns_PlaceSearch {

namespace {

using Setter = void (CPOIAddressData::*)(const QString&);

struct FieldName {
    const char16_t* name;
    Setter set;
};

// In this order; every row is tried.
const FieldName kFieldNames[] = {
    {u"Address", &CPOIAddressData::SetAddress}, {u"City", &CPOIAddressData::SetCity},
    {u"Settle", &CPOIAddressData::SetSettlement}, {u"State", &CPOIAddressData::SetState},
    {u"Country", &CPOIAddressData::SetCountry}, {u"Phone", &CPOIAddressData::SetPhone},
    {u"Zip code", &CPOIAddressData::SetZipCode}, {u"ZIP", &CPOIAddressData::SetZipCode},
};

}  // namespace

CPOIAddressData::CPOIAddressData(const QString& name, const GeoPosition3D& position, int iconKind, int iconCategory,
                                 int iconId)
    : m_name(name), m_position(position), m_iconKind(iconKind), m_iconCategory(static_cast<uint16_t>(iconCategory)),
      m_iconId(static_cast<uint16_t>(iconId))
{
    // Without a POI-specific icon the skin is not asked for one numbered 0xFFFF.
    const int specific = m_iconId == kNoIconId ? kNoSpecificCode : m_iconId;
    m_icon = GetSymbolIcon(m_iconKind, m_iconCategory, specific, kIconSide, kIconSide);
}

void CPOIAddressData::SetField(const char16_t* attributeName, const char16_t* value)
{
    const QString text = value != nullptr ? QString::fromUtf16(value) : QString();
    for (const FieldName& field : kFieldNames) {
        if (LanguageSortTable::Compare(LanguageSortTable::Default(), attributeName, field.name) == 0)
            (this->*field.set)(text);
    }
}

void CPOIAddressData::AddAttribute(const QString& name, const QString& value)
{
    SetField(reinterpret_cast<const char16_t*>(name.utf16()), reinterpret_cast<const char16_t*>(value.utf16()));
}

void InstallPOIAddressDataMaker()
{
    SetPOIAddressDataMaker(
        [](const QString& name, const GeoPosition3D& position, int kind, int type, int specific) -> IPOIAddressData_Ptr {
            return IPOIAddressData_Ptr(new CPOIAddressData(name, position, kind, type, specific));
        });
}

}  // namespace ns_PlaceSearch
