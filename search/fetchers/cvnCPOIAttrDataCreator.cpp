#include "cvnCPOIAttrDataCreator.h"

#include "CImageList.h"
#include "COutputPlace.h"
#include "CPlaceSearcher.h"
#include "PlaceDBFetcherPlaces.h"
#include "cvnCDestinationSelection.h"
#include "cvnCPlaceDBFetcher.h"
#include "cvnPlaceSection.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>

namespace {

constexpr int32_t kDetailKind = 12;
constexpr char16_t kMediaLabel16[] = u"MEDIA";

bool IsMediaItem(const cvnPlaceSection& item)
{
    return std::u16string_view(item.GetTitle()) == kMediaLabel16;
}

// The entry's type is its four-character name without the padding blanks.
std::string TypeOf(const char* name)
{
    std::string type = name != nullptr ? name : "";
    while (!type.empty() && type.back() == ' ') {
        type.pop_back();
    }
    return type;
}

// A media item with the entry's type and name; null when memory runs out.
cvnPlaceMediaDetail* NewMediaItem(const CMediaEntryHandle& entry, uint32_t index)
{
    auto* media = new (std::nothrow) cvnPlaceMediaDetail;
    if (media != nullptr) {
        media->SetType(TypeOf(entry.GetItemName(index)).c_str());
        media->SetName(entry.GetItemText(index));
    }
    return media;
}

}  // namespace

int32_t AttachMediaItems(COutputPlace& record, cvnPlaceSection& item)
{
    if (item.GetText()[0] == 0 || !IsMediaItem(item)) {
        return kFetchNotRead;
    }
    const std::unique_ptr<CMediaEntryHandle> entry = record.CreateMediaItem();
    if (entry == nullptr) {
        return kFetchNotRead;
    }
    for (uint32_t i = 0; i < entry->GetItemCount(); ++i) {
        cvnPlaceMediaDetail* media = NewMediaItem(*entry, i);
        if (media != nullptr && !item.AddDetail(media)) {
            delete media;
        }
    }
    return 0;
}

int32_t cvnCPOIAttrDataCreator::Fetch(cvnBCRequest* request, CPlaceSearcherSet* set, CPlaceSearcher* searcher,
                                      int32_t* count)
{
    auto* dataRequest = dynamic_cast<cvnCPOIAttrDataRequest*>(request);
    auto* parent = request != nullptr ? dynamic_cast<cvnPlaceKind12*>(request->GetParent()) : nullptr;
    if (dataRequest == nullptr || request->GetKind() != kRequestPOIAttrData || parent == nullptr ||
        parent->GetKind() != kDetailKind) {
        return kFetchBadRequest;
    }
    const cvnPOIAttrDataRequestParams& params = dataRequest->GetParams();
    CPlaceSearcher* reader = params.allMaps != 0 && set != nullptr ? set->At(parent->GetSecondValue()) : searcher;
    COutputPlace* record = nullptr;
    if (reader == nullptr ||
        reader->LoadReference(cvnPlaceFetch::ReferenceOf(parent->GetMapRef()), &record) != 0 || record == nullptr) {
        return kFetchFailed;
    }
    cvnPlaceSection* item = parent->GetSection(params.attributeIndex);
    if (item == nullptr) {
        return kFetchFailed;
    }
    if (!IsMediaItem(*item)) {
        return 0;
    }
    LoadMediaData(*record, *item, params.mediaIndex, count);
    return 0;
}

int32_t cvnCPOIAttrDataCreator::LoadMediaData(COutputPlace& record, cvnPlaceSection& item, uint16_t mediaIndex,
                                              int32_t* count)
{
    if (count != nullptr) {
        *count = 0;
    }
    const std::unique_ptr<CMediaEntryHandle> entry = record.CreateMediaItem();
    if (entry == nullptr) {
        return kFetchNotRead;
    }
    const uint32_t entries = entry->GetItemCount();
    int32_t result = kFetchNotRead;
    if (entries > 0) {
        item.ReleaseDetails();
        result = 0;
    }
    const int32_t limit = m_owner != nullptr ? m_owner->NameLengthOption() : 0;
    for (uint32_t i = 0; i < entries; ++i) {
        if (mediaIndex != cvnPOIAttrDataRequestParams::kAllMedia && mediaIndex != i) {
            continue;
        }
        const std::unique_ptr<CMediaStreamHandle> data = entry->OpenItemStream(i);
        if (data == nullptr || !data->Open()) {
            continue;
        }
        const uint32_t size = data->GetSize();
        if (size > 0) {
            std::unique_ptr<cvnPlaceMediaDetail> media(NewMediaItem(*entry, i));
            uint32_t wanted = size;
            if (media != nullptr && std::string_view(media->GetType()) == "TXT" && limit > 0) {
                wanted = std::min(size, static_cast<uint32_t>(limit));
            }
            uint8_t* buffer = media != nullptr ? media->GetBuffer(wanted) : nullptr;
            if (buffer != nullptr) {
                const int32_t read = data->Read(buffer, wanted);
                media->SetValues(static_cast<int32_t>(size), std::max<int32_t>(read, 0));
                if (item.AddDetail(media.get())) {
                    media.release();
                }
            }
        }
        data->Close();
    }
    if (count != nullptr) {
        *count = static_cast<int32_t>(entries);
    }
    return result;
}

int32_t cvnCPlaceDBFetcher::FetchPOIAttrData(cvnBCRequest* request, int32_t* count)
{
    if (m_attrDataCreator == nullptr) {
        if (m_owner == nullptr) {
            return kFetchFailed;
        }
        m_attrDataCreator = {new (std::nothrow) cvnCPOIAttrDataCreator(m_owner),
                             [](cvnCPOIAttrDataCreator* creator) { delete creator; }};
        if (m_attrDataCreator == nullptr) {
            return kFetchFailed;
        }
    }
    return m_attrDataCreator->Fetch(request, GetPlaceSearcherSet(), GetPlaceSearcher(), count);
}
