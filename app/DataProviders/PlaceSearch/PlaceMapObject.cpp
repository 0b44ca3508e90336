#include "PlaceMapObject.h"

#include "CQuery_EventsMngrImpl.h"
#include "CategoryNames.h"
#include "ObjectIcons.h"
#include "PlaceDetails.h"
#include "cvnMapObjectPlaces.h"
#include "cvnPlaceSection.h"

#include <QObject>

#include <new>

namespace ns_PlaceSearch {

namespace {

cvnPlacePoint PositionOf(const cvnBCPlace* place)
{
    if (const auto* poi = dynamic_cast<const cvnPlaceKind11*>(place))
        return poi->GetPosition();
    if (const auto* member = dynamic_cast<const cvnPlaceKind16*>(place))
        return member->GetPosition();
    return {};
}

std::unique_ptr<cvnBCPlace> CopyDetail(const cvnPlaceKind12& place)
{
    std::unique_ptr<cvnPlaceKind12> copy(new (std::nothrow) cvnPlaceKind12());
    if (!copy)
        return nullptr;
    copy->CopyFrom(place);
    copy->SetPosition(place.GetPosition().x, place.GetPosition().y);
    copy->SetKind(place.GetKind());
    return copy;
}

std::unique_ptr<cvnBCPlace> CopyMemberDetail(const cvnPlaceKind16Detail& place)
{
    std::unique_ptr<cvnPlaceKind16Detail> copy(new (std::nothrow) cvnPlaceKind16Detail());
    if (!copy)
        return nullptr;
    // The member's fields and kind; then what the detail adds.
    static_cast<cvnPlaceKind16&>(*copy) = place;
    copy->GetSections().CopyFrom(place.GetSections());
    copy->SetSecondPosition(place.GetSecondPosition().x, place.GetSecondPosition().y);
    return copy;
}

}  // namespace

std::unique_ptr<cvnBCPlace> CopyMapObjectPlace(const cvnBCPlace& place)
{
    if (const auto* detail = dynamic_cast<const cvnPlaceKind12*>(&place))
        return CopyDetail(*detail);
    if (const auto* poi = dynamic_cast<const cvnPlaceKind11*>(&place)) {
        std::unique_ptr<cvnPlaceKind11> copy(new (std::nothrow) cvnPlaceKind11(*poi));
        if (copy)
            copy->SetPosition(poi->GetPosition().x, poi->GetPosition().y);
        return copy;
    }
    if (const auto* detail = dynamic_cast<const cvnPlaceKind16Detail*>(&place))
        return CopyMemberDetail(*detail);
    if (const auto* member = dynamic_cast<const cvnPlaceKind16*>(&place))
        return std::unique_ptr<cvnBCPlace>(new (std::nothrow) cvnPlaceKind16(*member));
    return nullptr;
}

CPlaceMapObject::CPlaceMapObject(std::unique_ptr<cvnBCPlace> place, const SSourceQueryParams& params,
                                 Place_Ptr category, CQuery_EventsMngrImpl* events)
    : m_place(std::move(place)), m_params(params), m_category(std::move(category)), m_events(events)
{
    LoadTexts();
}

void CPlaceMapObject::LoadTexts()
{
    if (m_textsLoaded)
        return;
    m_texts = AddressDetails();
    m_texts.region = PlaceSourceRegionName(m_params.source);
    GetName(m_texts.name);
    // The searched category stands in the group's line.
    m_texts.group = m_category ? GetPlaceName(*m_category) : QString();
    m_texts.hasCategory = false;
    const cvnPlaceSectionList* sections = PlaceAttributeEntries(m_place.get());
    for (int i = 0; sections != nullptr && i < sections->GetCount(); ++i) {
        const cvnPlaceSection* section = sections->GetAt(i);
        m_texts.attributeNames.append(QString::fromUtf16(section->GetTitle()));
        m_texts.attributeValues.append(QString::fromUtf16(section->GetText()));
    }
    m_textsLoaded = true;
}

QString& CPlaceMapObject::GetName(QString& out)
{
    out = m_place ? GetPlaceName(*m_place) : QString();
    if (out.isEmpty() && m_place)
        out = QStringLiteral("[ %1 ]").arg(GetPlaceCategoryName(*m_place));
    return out;
}

int CPlaceMapObject::IconSet() const
{
    return m_place ? GetPlaceSymbolKind(*m_place) : kNoSymbolKind;
}

int CPlaceMapObject::CategoryNumber() const
{
    return m_place ? GetPlaceTypeCode(*m_place) : kNoTypeCode;
}

QPixmap& CPlaceMapObject::GetIcon(QPixmap& out, int width, int height)
{
    out = GetSymbolIcon(IconSet(), CategoryNumber(), kNoSpecificCode, width, height);
    return out;
}

void CPlaceMapObject::GetIconRef(ObjectIconRef& out)
{
    out = ObjectIconRef(static_cast<uint32_t>(IconSet()), static_cast<uint16_t>(CategoryNumber()), ObjectIconRef::kNoId);
}

QList<SMapRef> CPlaceMapObject::GetMapRefs()
{
    return {SMapRef{-1, -1, SourceRegionWord(m_params.source)}};
}

void CPlaceMapObject::GetCategoryCodes(QList<uint32_t>& out)
{
    out.clear();
    if (!m_place)
        return;
    const PlaceCategoryCodes codes = GetPlaceCategoryCodes(*m_place);
    out.append(CategoryCode(static_cast<uint16_t>(codes.category), static_cast<uint16_t>(codes.subcategory)));
}

void CPlaceMapObject::GetDescription(QString& out)
{
    out = FormatAddressDetails(m_texts);
}

void CPlaceMapObject::GetAttributeValue(QString& out, const QString& key)
{
    out = GetAddressDetailsAttribute(m_texts, key);
}

int CPlaceMapObject::ConnectPositionChanged(QObject* receiver, const char* member, int type)
{
    const int answer = CMapObjectBase::ConnectPositionChanged(receiver, member, type);
    return FollowItemInfoCompleted(m_events.data(), answer, receiver, member, type);
}

double CPlaceMapObject::GetDistance()
{
    return m_place ? static_cast<double>(GetPlaceDistance(*m_place)) : kDistanceUnknown;
}

double CPlaceMapObject::GetLatitude()
{
    return PositionOf(m_place.get()).y;
}

double CPlaceMapObject::GetLongitude()
{
    return PositionOf(m_place.get()).x;
}

void CPlaceMapObject::GetAddressData(IPOIAddressData_Ptr& out)
{
    QString name;
    GetName(name);
    GeoPosition3D position;
    GetPosition(position);
    out = MakePOIAddressData(name, position, IconSet(), CategoryNumber(), kNoSpecificCode);
    if (!out)
        return;
    const cvnPlaceSectionList* sections = PlaceAttributeEntries(m_place.get());
    for (int i = 0; sections != nullptr && i < sections->GetCount(); ++i) {
        const cvnPlaceSection* section = sections->GetAt(i);
        out->AddAttribute(QString::fromUtf16(section->GetTitle()), QString::fromUtf16(section->GetText()));
    }
}

}  // namespace ns_PlaceSearch
