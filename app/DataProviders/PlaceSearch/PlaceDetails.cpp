// The map engine's headers come before any Qt header: some of their members are named
// "slots".
#include "CFeatureAccess.h"
#include "CFeatureReader.h"
#include "CFeatureRecord.h"
#include "CMapList.h"
#include "CMapView.h"
#include "CTextRecord.h"

#include "PlaceDetails.h"

#include "CDisplayMapManagerProvider.h"
#include "CategoryNames.h"
#include "LanguageSortTable.h"
#include "cvnBCRequest.h"
#include "cvnCDestinationSelection.h"
#include "cvnMapObjectPlaces.h"
#include "cvnPlaceSection.h"

namespace ns_PlaceSearch {

namespace {

// Destination fetch failures have every bit of this mask set.
constexpr int32_t kFetchFailureMask = static_cast<int32_t>(0x800F0000u);

QString FromPlaceText(const char16_t* text)
{
    return text != nullptr ? QString::fromUtf16(text) : QString();
}

QString RegionOf(const PlaceResultContext& context)
{
    const char* name = context.map.addressMap != nullptr ? context.map.addressMap->GetName() : nullptr;
    return name != nullptr ? QString::fromLatin1(name) : QString();
}

// The name of the map entry the feature belongs to, as the place results name their maps.
QString RegionOf(const CFeatureAccess& features, CFeatureRecord& feature)
{
    const CFeatureReader* reader = feature.GetGeometryReader();
    const CMapList* maps = features.MapList();
    const CMapInfoEntry* map = reader != nullptr && maps != nullptr ? maps->FindMapByIndex(reader->Position().mapIndex)
                                                                    : nullptr;
    const char* name = map != nullptr ? map->GetName() : nullptr;
    return name != nullptr ? QString::fromLatin1(name) : QString();
}

void AppendAttributes(const cvnBCPlace* place, AddressDetails& details)
{
    const cvnPlaceSectionList* sections = PlaceAttributeEntries(place);
    for (int i = 0; sections != nullptr && i < sections->GetCount(); ++i) {
        const cvnPlaceSection* section = sections->GetAt(i);
        details.attributeNames.append(FromPlaceText(section->GetTitle()));
        details.attributeValues.append(FromPlaceText(section->GetText()));
    }
}

bool IsMediaName(const char16_t* title)
{
    return LanguageSortTable::Compare(LanguageSortTable::Default(), title, u"MEDIA") == 0;
}

// A file item: a media detail of the file value.
const cvnPlaceMediaDetail* AsFileItem(const cvnPlaceDetail* item)
{
    const auto* media = dynamic_cast<const cvnPlaceMediaDetail*>(item);
    return media != nullptr && media->GetValue() == cvnPlaceMediaDetail::kValue ? media : nullptr;
}

}  // namespace

const cvnPlaceSectionList* PlaceAttributeEntries(const cvnBCPlace* place)
{
    if (const auto* detail = dynamic_cast<const cvnPlaceKind12*>(place))
        return &detail->GetSections();
    if (const auto* member = dynamic_cast<const cvnPlaceKind16Detail*>(place))
        return &member->GetSections();
    return nullptr;
}

QString FillAddressDetailsFromFeature(CFeatureRecord& feature, AddressDetails* target)
{
    CMapView* view = CDisplayMapManagerProvider::Instance()->GetMapView();
    if (view == nullptr)
        return QString();
    AddressDetails local;
    AddressDetails& details = target != nullptr ? *target : local;
    const bvCDbStringComparator& codec = feature.Comparator();
    details.region = RegionOf(view->GetFeatureAccess(), feature);
    details.name = GetFeatureDisplayName(feature);
    CTextRecord* text = feature.GetTextRecord();
    if (feature.IsKind16()) {
        details.hasCategory = true;
        details.category = DecodeMapText(codec, feature.GetNameRaw());
        details.subcategory = DecodeMapText(codec, feature.GetName());
    } else {
        details.hasCategory = false;
        details.group = text != nullptr ? DecodeMapText(codec, text->GetKindText()) : QString();
    }
    const uint16_t parts = text != nullptr ? text->GetPartCount() : 0;
    for (uint16_t i = 0; i < parts; ++i) {
        details.attributeNames.append(DecodeMapText(codec, text->GetPartRaw(i)));
        details.attributeValues.append(DecodeMapText(codec, text->GetPart(i)));
    }
    return FormatAddressDetails(details);
}

void FillAddressDetailsFromPlace(CGroupMemberResult& result)
{
    if (result.m_filled)
        return;
    AddressDetails& details = result.m_details;
    details.region = RegionOf(result.m_context);
    result.GetName(details.name);
    details.group = result.m_group ? GetPlaceName(*result.m_group) : QString();
    details.hasCategory = false;
    AppendAttributes(result.m_place.data(), details);
    result.m_filled = true;
}

void FillAddressDetailsWithMedia(CPoiResult& result)
{
    if (result.m_filled)
        return;
    AddressDetails& details = result.m_details;
    details.region = RegionOf(result.m_context);
    result.GetName(details.name);
    if (result.m_category)
        details.category = GetPlaceName(*result.m_category);
    if (result.m_subcategory)
        details.subcategory = GetPlaceName(*result.m_subcategory);
    details.hasCategory = true;
    AppendAttributes(result.m_place.data(), details);

    const cvnPlaceSectionList* sections = PlaceAttributeEntries(result.m_place.data());
    for (int i = 0; sections != nullptr && i < sections->GetCount(); ++i) {
        const cvnPlaceSection* section = sections->GetAt(i);
        if (!IsMediaName(section->GetTitle()))
            continue;
        const cvnPlaceDetailRefList& items = section->GetDetails();
        for (int j = 0; j < items.GetCount(); ++j) {
            const cvnPlaceMediaDetail* media = AsFileItem(items.GetAt(j));
            if (media == nullptr)
                continue;
            const int kind = GetAttachmentKind(QString::fromLatin1(media->GetType()));
            if (kind == kOtherAttachment)
                continue;
            result.m_positions[kind].append({i, j});
            if (kind != kTextAttachment)
                continue;
            const IAttachment_Ptr text = LoadPlaceAttachment(result, {i, j});
            if (text)
                details.extraTexts.append(AttachmentText(text->GetData(), text->GetSize()));
        }
    }
    result.m_description = FormatAddressDetails(details);
    result.m_filled = true;
}

IAttachment_Ptr LoadPlaceAttachment(const CPoiResult& result, const AttachmentPosition& position)
{
    const cvnBCPlace* place = result.Place().data();
    const auto* poi = dynamic_cast<const cvnPlaceKind11*>(place);
    if (poi == nullptr)
        return {};
    // The request reads its copy: the loaded data replaces the copy's media items, not the
    // result's.
    cvnPlaceKind12 copy;
    if (const auto* detail = dynamic_cast<const cvnPlaceKind12*>(poi))
        copy.CopyFrom(*detail);
    else
        copy.cvnPlaceKind11::CopyFrom(*poi);
    copy.SetPosition(poi->GetPosition().x, poi->GetPosition().y);

    cvnPlaceSection* section = copy.GetSection(position.entry);
    if (section == nullptr || AsFileItem(section->GetDetails().GetAt(position.item)) == nullptr)
        return {};
    const QSharedPointer<cvnCDestinationSelection> selection = GetDestinationSelection(result.Context().map);
    if (!selection)
        return {};
    cvnPOIAttrDataRequestParams params;
    params.attributeIndex = static_cast<int16_t>(position.entry);
    params.mediaIndex = static_cast<uint16_t>(position.item);
    cvnCPOIAttrDataRequest request(kRequestSourceSearcher, kFetchNew, kRequestPOIAttrData, -1, nullptr, &copy,
                                   params);
    int32_t count = 0;
    const int32_t status = selection->CreatePOIAttrData(&request, &count);
    if ((status & kFetchFailureMask) == kFetchFailureMask || count <= 0 || section->GetDetails().GetCount() == 0)
        return {};
    cvnPlaceDetail* loaded = section->GetDetails().GetAt(0);
    return IAttachment_Ptr(new CPlaceMediaAttachment(loaded));
}

}  // namespace ns_PlaceSearch
