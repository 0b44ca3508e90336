#include "ListRows.h"

#include "AddressDetails.h"
#include "CategoryNames.h"
#include "ObjectIcons.h"
#include "PlaceDatabases.h"
#include "PlaceDetails.h"

#include "cvnBCPlace.h"
#include "cvnCGenericOutput.h"
#include "cvnMapObjectPlaces.h"
#include "cvnPlaceSection.h"

#include <utility>

namespace ns_PlaceSearch {

namespace {

const cvnPlaceKind11* AsPointOfInterest(const cvnBCPlace* place)
{
    return place != nullptr && (place->GetKind() == 11 || place->GetKind() == 12)
               ? dynamic_cast<const cvnPlaceKind11*>(place)
               : nullptr;
}

constexpr int kGroupEntryKind = 15;

}  // namespace

int32_t SourceRegionWord(const SPlaceSource& source)
{
    if (source.database == nullptr || source.region == nullptr)
        return 0;
    const int count = source.database->GetRegionCount();
    for (int i = 0; i < count; ++i) {
        if (source.database->GetRegion(i) == source.region)
            return i;
    }
    return 0;
}

QString PlaceDisplayName(const cvnBCPlace* place, bool translate)
{
    if (place == nullptr)
        return QString();
    return translate ? GetPlaceCategoryName(*place) : GetPlaceName(*place);
}

QString PlaceNameOrCategory(const cvnBCPlace& place)
{
    const QString name = GetPlaceName(place);
    if (!name.isEmpty())
        return name;
    return QStringLiteral("[ %1 ]").arg(GetPlaceCategoryName(place));
}

bool TranslatesCategoryNames(const SSourceQueryParams* params)
{
    return params != nullptr && params->params.context && params->params.context->codedIdentifiers != 0;
}

CSearchByNameRow::CSearchByNameRow(const CListQuery_Ptr& level, int32_t flag)
    : CSpecialRowOf<CSearchByNameEntry>(level, flag != 0), m_flag(flag)
{
}

CPlaceRowBase::CPlaceRowBase(const PlaceOutput* output, int index, const SSourceQueryParams* params)
    : m_place(output != nullptr ? output->GetAt(index) : nullptr), m_params(params)
{
}

QString& CPlaceRowBase::GetName(QString& out)
{
    out = PlaceDisplayName(m_place, TranslatesCategoryNames(m_params));
    return out;
}

int32_t CPlaceRowBase::RegionWord() const
{
    return m_params != nullptr ? SourceRegionWord(m_params->source) : 0;
}

QPixmap& CCategoryRow::GetIcon(QPixmap& out, int width, int height)
{
    if (m_place == nullptr) {
        out = GetDefaultObjectIcon();
        return out;
    }
    out = GetSymbolIcon(5, GetPlaceTypeCode(*m_place), kNoTypeCode, width, height);
    return out;
}

void CCategoryRow::GetIconRef(ObjectIconRef& out)
{
    const int code = m_place != nullptr ? GetPlaceTypeCode(*m_place) : kNoTypeCode;
    out = ObjectIconRef(5, static_cast<uint16_t>(code), static_cast<int16_t>(kNoSpecificCode));
}

QList<SMapRef> CCategoryRow::GetMapRefs()
{
    const PlaceCategoryCodes codes = m_place != nullptr ? GetPlaceCategoryCodes(*m_place) : PlaceCategoryCodes();
    return {SMapRef{codes.category, codes.subcategory, RegionWord()}};
}

QPixmap& CGroupRow::GetIcon(QPixmap& out, int /*width*/, int /*height*/)
{
    out = GetDefaultObjectIcon();
    return out;
}

void CGroupRow::GetIconRef(ObjectIconRef& out)
{
    out = ObjectIconRef(kNoSymbolKind, 0xFFFF, static_cast<int16_t>(kNoSpecificCode));
}

QList<SMapRef> CGroupRow::GetMapRefs()
{
    return {SMapRef{-1, -1, RegionWord()}};
}

CSourceGroupRow::CSourceGroupRow(const QString& name, int32_t number) : m_name(name), m_number(number) {}

QString& CSourceGroupRow::GetName(QString& out)
{
    out = m_name;
    return out;
}

QPixmap& CSourceGroupRow::GetIcon(QPixmap& out, int width, int height)
{
    out = m_iconKind == kNoIconKind ? GetDefaultObjectIcon()
                                    : GetSymbolIcon(m_iconKind, m_iconCategory, kNoSpecificCode, width, height);
    return out;
}

void CSourceGroupRow::GetIconRef(ObjectIconRef& out)
{
    out = ObjectIconRef(static_cast<uint32_t>(m_iconKind), m_iconCategory, static_cast<int16_t>(kNoSpecificCode));
}

QList<SMapRef> CSourceGroupRow::GetMapRefs()
{
    QList<SMapRef> refs;
    refs.reserve(m_references.size());
    for (const SSourceGroupRef& reference : m_references) {
        const PlaceCategoryCodes codes =
            reference.place != nullptr ? GetPlaceCategoryCodes(*reference.place) : PlaceCategoryCodes();
        refs.append(SMapRef{codes.category, codes.subcategory,
                            reference.source != nullptr ? SourceRegionWord(*reference.source) : 0});
    }
    return refs;
}

void CSourceGroupRow::AddReference(const SSourceGroupRef& reference)
{
    if (m_iconKind == kNoIconKind && reference.place != nullptr && reference.place->GetKind() != kGroupEntryKind) {
        m_iconKind = GetPlaceSymbolKind(*reference.place);
        m_iconCategory = static_cast<uint16_t>(GetPlaceTypeCode(*reference.place));
    }
    m_references.append(reference);
}

CPOIDetailItem::CPOIDetailItem(const Place_Ptr& place, const SSourceQueryParams& params, Place_Ptr category,
                               Place_Ptr subcategory)
    : m_place(place), m_params(params), m_category(std::move(category)), m_subcategory(std::move(subcategory))
{
}

void CPOIDetailItem::GetDescription(QString& out)
{
    AddressDetails details;
    if (m_params.source.region != nullptr)
        details.region = QString::fromLatin1(m_params.source.region->GetName());
    GetName(details.name);
    details.category = m_category ? GetPlaceName(*m_category) : QString();
    details.subcategory = m_subcategory ? GetPlaceName(*m_subcategory) : QString();
    details.hasCategory = true;
    const cvnPlaceSectionList* sections = PlaceAttributeEntries(m_place.data());
    for (int i = 0; sections != nullptr && i < sections->GetCount(); ++i) {
        const cvnPlaceSection* section = sections->GetAt(i);
        details.attributeNames.append(QString::fromUtf16(section->GetTitle()));
        details.attributeValues.append(QString::fromUtf16(section->GetText()));
    }
    out = FormatAddressDetails(details);
}

QString& CPOIDetailItem::GetName(QString& out)
{
    out = m_place ? PlaceNameOrCategory(*m_place) : QString();
    return out;
}

QPixmap& CPOIDetailItem::GetIcon(QPixmap& out, int width, int height)
{
    const cvnPlaceKind11* poi = AsPointOfInterest(m_place.data());
    out = poi != nullptr ? GetSymbolIcon(kSymbolSet, GetPlaceTypeCode(*poi), poi->GetLastValue(), width, height)
                         : GetDefaultObjectIcon();
    return out;
}

void CPOIDetailItem::GetIconRef(ObjectIconRef& out)
{
    const cvnPlaceKind11* poi = AsPointOfInterest(m_place.data());
    if (poi == nullptr) {
        out = ObjectIconRef();
        return;
    }
    out = ObjectIconRef(kSymbolSet, static_cast<uint16_t>(GetPlaceTypeCode(*poi)),
                        static_cast<int16_t>(poi->GetLastValue()));
}

QList<SMapRef> CPOIDetailItem::GetMapRefs()
{
    const PlaceCategoryCodes codes = m_place ? GetPlaceCategoryCodes(*m_place) : PlaceCategoryCodes();
    return {SMapRef{codes.category, codes.subcategory, SourceRegionWord(m_params.source)}};
}

double CPOIDetailItem::GetDistance()
{
    const cvnPlaceKind11* poi = AsPointOfInterest(m_place.data());
    return poi != nullptr ? static_cast<double>(poi->GetDistance()) : kDistanceUnknown;
}

double CPOIDetailItem::GetLatitude()
{
    const cvnPlaceKind11* poi = AsPointOfInterest(m_place.data());
    return poi != nullptr ? poi->GetPosition().y : 0.0;
}

double CPOIDetailItem::GetLongitude()
{
    const cvnPlaceKind11* poi = AsPointOfInterest(m_place.data());
    return poi != nullptr ? poi->GetPosition().x : 0.0;
}

void CPOIDetailItem::GetAddressData(IPOIAddressData_Ptr& out)
{
    QString name;
    GetName(name);
    GeoPosition3D position;
    GetPosition(position);
    const cvnPlaceKind11* poi = AsPointOfInterest(m_place.data());
    const int category = m_place ? GetPlaceTypeCode(*m_place) : kNoTypeCode;
    out = MakePOIAddressData(name, position, kSymbolSet, category,
                             poi != nullptr ? poi->GetLastValue() : kNoSpecificCode);
    if (!out)
        return;
    const cvnPlaceSectionList* sections = PlaceAttributeEntries(m_place.data());
    for (int i = 0; sections != nullptr && i < sections->GetCount(); ++i) {
        const cvnPlaceSection* section = sections->GetAt(i);
        out->AddAttribute(QString::fromUtf16(section->GetTitle()), QString::fromUtf16(section->GetText()));
    }
}

}  // namespace ns_PlaceSearch
