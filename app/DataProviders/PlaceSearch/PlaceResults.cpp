#include "PlaceResults.h"

#include "CQuery_EventsMngrImpl.h"
#include "CategoryNames.h"
#include "ObjectIcons.h"
#include "PlaceDetails.h"
#include "cvnMapObjectPlaces.h"
#include "cvnPlaceSection.h"

#include <QObject>

#include <cstring>
#include <new>

namespace ns_PlaceSearch {

namespace {

void AddAttributes(const cvnBCPlace* place, IPOIAddressData& data)
{
    const cvnPlaceSectionList* sections = PlaceAttributeEntries(place);
    for (int i = 0; sections != nullptr && i < sections->GetCount(); ++i) {
        const cvnPlaceSection* section = sections->GetAt(i);
        data.AddAttribute(QString::fromUtf16(section->GetTitle()), QString::fromUtf16(section->GetText()));
    }
}

void CategoryCodesOf(const Place_Ptr& place, QList<uint32_t>& out)
{
    out.clear();
    if (!place)
        return;
    const PlaceCategoryCodes codes = GetPlaceCategoryCodes(*place);
    out.append(CategoryCode(static_cast<uint16_t>(codes.category), static_cast<uint16_t>(codes.subcategory)));
}

QString NameOf(const Place_Ptr& place)
{
    return place ? GetPlaceName(*place) : QString();
}

// The copy a shared reference needs of an item its creator keeps for itself, data and all.
cvnPlaceDetail* CountedCopy(const cvnPlaceDetail& item)
{
    const auto* media = dynamic_cast<const cvnPlaceMediaDetail*>(&item);
    if (media == nullptr)
        return item.CopyBasePart();
    auto* copy = new (std::nothrow) cvnPlaceMediaDetail();
    if (copy == nullptr)
        return nullptr;
    copy->SetName(media->GetName());
    copy->SetType(media->GetType());
    copy->SetValues(media->GetFirstValue(), media->GetSecondValue());
    if (media->GetData() != nullptr && media->GetLength() > 0) {
        uint8_t* buffer = copy->GetBuffer(media->GetLength());
        if (buffer == nullptr) {
            delete copy;
            return nullptr;
        }
        std::memcpy(buffer, media->GetData(), media->GetLength());
    }
    return copy;
}

}  // namespace

cvnPlaceDetail* AcquirePlaceMediaItem(cvnPlaceDetail* item)
{
    if (item == nullptr)
        return nullptr;
    if (!item->IsShareable()) {
        item = CountedCopy(*item);
        if (item == nullptr)
            return nullptr;
    }
    item->AddRef();
    return item;
}

CPlaceMediaAttachment::CPlaceMediaAttachment(cvnPlaceDetail* item) : m_reference(AcquirePlaceMediaItem(item))
{
    const auto* media = dynamic_cast<const cvnPlaceMediaDetail*>(m_reference);
    if (media != nullptr && media->GetValue() == cvnPlaceMediaDetail::kValue) {
        m_media = media;
        m_type = QString::fromLatin1(media->GetType());
        m_kind = GetAttachmentKind(m_type);
    }
}

CPlaceMediaAttachment::~CPlaceMediaAttachment()
{
    if (m_reference != nullptr)
        m_reference->ReleasePlaceDetail();
}

int CPlaceMediaAttachment::GetSize()
{
    return m_media != nullptr && m_media->GetData() != nullptr ? static_cast<int>(m_media->GetLength()) : 0;
}

const void* CPlaceMediaAttachment::GetData()
{
    return GetSize() > 0 ? m_media->GetData() : nullptr;
}

CPoiResult::CPoiResult(Place_Ptr place, const PlaceResultContext& context, Place_Ptr category, Place_Ptr subcategory)
    : m_place(std::move(place)), m_context(context), m_category(std::move(category)),
      m_subcategory(std::move(subcategory))
{
}

QString& CPoiResult::GetName(QString& out)
{
    out = NameOf(m_place);
    return out;
}

QPixmap& CPoiResult::GetIcon(QPixmap& out, int width, int height)
{
    out = m_place ? GetSymbolIcon(GetPlaceSymbolKind(*m_place), GetPlaceTypeCode(*m_place), kNoSpecificCode, width,
                                  height)
                  : GetDefaultObjectIcon();
    return out;
}

void CPoiResult::GetCategoryCodes(QList<uint32_t>& out)
{
    CategoryCodesOf(m_place, out);
}

const AddressDetails& CPoiResult::Details()
{
    FillAddressDetailsWithMedia(*this);
    return m_details;
}

const AttachmentPositions& CPoiResult::Positions(int kind)
{
    static const AttachmentPositions none;
    FillAddressDetailsWithMedia(*this);
    return kind >= 0 && kind < kAttachmentListCount ? m_positions[kind] : none;
}

void CPoiResult::GetDescription(QString& out)
{
    FillAddressDetailsWithMedia(*this);
    out = m_description;
}

void CPoiResult::GetAttributeValue(QString& out, const QString& key)
{
    out = GetAddressDetailsAttribute(Details(), key);
}

int CPoiResult::GetAttachmentCount(int kind)
{
    return static_cast<int>(Positions(kind).size());
}

void CPoiResult::GetAttachment(IAttachment_Ptr& out, int kind, int index)
{
    out.reset();
    const AttachmentPositions& positions = Positions(kind);
    if (index >= 0 && index < positions.size())
        out = LoadPlaceAttachment(*this, positions.at(index));
}

double CPoiResult::GetLatitude()
{
    const auto* poi = dynamic_cast<const cvnPlaceKind11*>(m_place.data());
    return poi != nullptr ? poi->GetPosition().y : 0.0;
}

double CPoiResult::GetLongitude()
{
    const auto* poi = dynamic_cast<const cvnPlaceKind11*>(m_place.data());
    return poi != nullptr ? poi->GetPosition().x : 0.0;
}

void CPoiResult::GetAddressData(IPOIAddressData_Ptr& out)
{
    QString name;
    GetName(name);
    GeoPosition3D position;
    GetPosition(position);
    const auto* poi = dynamic_cast<const cvnPlaceKind11*>(m_place.data());
    const int type = m_place ? GetPlaceTypeCode(*m_place) : kNoTypeCode;
    const int specific = poi != nullptr ? poi->GetLastValue() : kNoSpecificCode;
    out = MakePOIAddressData(name, position, kSymbolKind, type, specific);
    if (out)
        AddAttributes(m_place.data(), *out);
}

CGroupMemberResult::CGroupMemberResult(Place_Ptr place, const PlaceResultContext& context, Place_Ptr group,
                                       CQuery_EventsMngrImpl* events)
    : m_place(std::move(place)), m_context(context), m_group(std::move(group)), m_events(events)
{
    FillAddressDetailsFromPlace(*this);
}

QString& CGroupMemberResult::GetName(QString& out)
{
    out = NameOf(m_place);
    return out;
}

QPixmap& CGroupMemberResult::GetIcon(QPixmap& out, int width, int height)
{
    out = m_place ? GetSymbolIcon(GetPlaceSymbolKind(*m_place), GetPlaceTypeCode(*m_place), kNoSpecificCode, width,
                                  height)
                  : GetDefaultObjectIcon();
    return out;
}

void CGroupMemberResult::GetCategoryCodes(QList<uint32_t>& out)
{
    CategoryCodesOf(m_place, out);
}

void CGroupMemberResult::GetDescription(QString& out)
{
    out = FormatAddressDetails(m_details);
}

void CGroupMemberResult::GetAttributeValue(QString& out, const QString& key)
{
    out = GetAddressDetailsAttribute(m_details, key);
}

int CGroupMemberResult::ConnectPositionChanged(QObject* receiver, const char* member, int type)
{
    const int answer = CMapObjectBase::ConnectPositionChanged(receiver, member, type);
    return FollowItemInfoCompleted(m_events.data(), answer, receiver, member, type);
}

double CGroupMemberResult::GetLatitude()
{
    const auto* poi = dynamic_cast<const cvnPlaceKind16*>(m_place.data());
    return poi != nullptr ? poi->GetPosition().y : 0.0;
}

double CGroupMemberResult::GetLongitude()
{
    const auto* poi = dynamic_cast<const cvnPlaceKind16*>(m_place.data());
    return poi != nullptr ? poi->GetPosition().x : 0.0;
}

void CGroupMemberResult::GetAddressData(IPOIAddressData_Ptr& out)
{
    QString name;
    GetName(name);
    GeoPosition3D position;
    GetPosition(position);
    const auto* poi = dynamic_cast<const cvnPlaceKind16*>(m_place.data());
    const int kind = FeatureCategoryToSymbolKind(poi != nullptr ? poi->GetValue() : -1);
    const int type = m_place ? GetPlaceTypeCode(*m_place) : kNoTypeCode;
    out = MakePOIAddressData(name, position, kind, type, kNoSpecificCode);
    if (out)
        AddAttributes(m_place.data(), *out);
}

}  // namespace ns_PlaceSearch
