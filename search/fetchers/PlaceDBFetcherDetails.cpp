// The details of one POI with its attribute items, the groups of the place data, the members
// of a group by name or near a position, a member's nearest entry point and a member's details.
#include "cvnCPlaceDBFetcher.h"

#include "CAddressLocator.h"
#include "CDGNearSearchNotifyer.h"
#include "CPlaceEngineBase.h"
#include "CPlaceSearcher.h"
#include "PlaceDBFetcherPlaces.h"
#include "cvnCDestinationSelection.h"
#include "cvnCPOIAttrDataCreator.h"
#include "cvnMapObjectPlaces.h"
#include "cvnNameListPlaces.h"
#include "cvnPlaceSection.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <strings.h>

namespace {

// Group searches: flag 16 always, 4 for the fourth name test.
constexpr uint32_t kGroupSearchFlags = 16;
// Entries with more points than this are measured only when forced.
constexpr uint16_t kMeasuredEntryPoints = 20;
constexpr int kGroupTickFeatures = 10;
constexpr int kMemberKind = 16;
constexpr int kMemberDetailKind = 17;
// The composed address fits the attribute text with its blank and terminator.
constexpr size_t kAddressTextRoom = 253;
// The area texts of the structured address: 100 characters and the terminator each.
constexpr size_t kAreaTextBytes = 101;
constexpr int kAreaTextCount = 6;

// Attribute names of the structured (Phone/Address) layout.
constexpr const char* kPhone = "Phone";
constexpr const char* kAddress = "Address";

size_t WideLength(const char16_t* text)
{
    size_t n = 0;
    while (text != nullptr && text[n] != 0) {
        ++n;
    }
    return n;
}

// An 8-bit text of the record as UTF-16 (a long block).
void DecodeLong(const bvCDbStringComparator* comparator, const char* text, char16_t (&out)[kPlaceLongUnits])
{
    cvnCPlaceDBFetcher::DecodeToField(comparator, text, out, kPlaceLongUnits);
}

// Adds an attribute item (label, value), its media names attached when it is a MEDIA item.
void AddItem(cvnPlaceKind12& place, COutputPlace& record, const char16_t* label, const char16_t* value)
{
    std::unique_ptr<cvnPlaceSection> item(new (std::nothrow) cvnPlaceSection(label, value));
    if (item == nullptr) {
        return;
    }
    AttachMediaItems(record, *item);
    place.AddSection(item.release());
}

// The same for a member detail.
void AddItem(cvnPlaceKind16Detail& place, const char16_t* label, const char16_t* value)
{
    auto* item = new (std::nothrow) cvnPlaceSection(label, value);
    if (item != nullptr) {
        place.AddSection(item);
    }
}

// Every attribute with a value, in record order.
template <class Add>
void AddEveryAttribute(COutputPlace& record, const bvCDbStringComparator* comparator, Add add)
{
    const int n = record.GetTextPartCount();
    for (int i = 0; i < n; ++i) {
        const char* value = record.GetTextPartValue(i);
        if (value == nullptr || value[0] == '\0') {
            continue;
        }
        char16_t label16[kPlaceLongUnits] = {};
        char16_t value16[kPlaceLongUnits] = {};
        DecodeLong(comparator, record.GetTextPartKey(i), label16);
        DecodeLong(comparator, value, value16);
        add(label16, value16);
    }
}

// The six area texts of the record's address, each copied into its 101-byte field with at most
// limit bytes (terminator included). The request's limit is the size of the caller's buffer,
// 512 from the place search, which a field cannot hold: the field's size bounds it.
void ReadAreaTexts(COutputPlace& record, int32_t limit, char texts[kAreaTextCount][kAreaTextBytes])
{
    for (int k = 0; k < kAreaTextCount; ++k) {
        texts[k][0] = '\0';
    }
    auto* address = dynamic_cast<IPlaceAddress*>(&record);
    if (address == nullptr || limit <= 0) {
        return;
    }
    char block[CAddressLocator::kFieldCount][CAddressLocator::kTextBytes] = {};
    if (address->GetAddressFields(block, kAddressSkipTextParts) != 0) {
        return;
    }
    const size_t room = std::min<size_t>(static_cast<size_t>(limit), kAreaTextBytes);
    for (int k = 0; k < kAreaTextCount; ++k) {
        const size_t n = ::strnlen(block[k], room - 1);
        std::memcpy(texts[k], block[k], n);
        texts[k][n] = '\0';
    }
}

}  // namespace

namespace cvnPlaceFetch {

int FindAttributeByName(COutputPlace& record, const char* name)
{
    const int n = record.GetTextPartCount();
    for (int i = 0; name != nullptr && i < n; ++i) {
        const char* key = record.GetTextPartKey(i);
        if (key != nullptr && ::strcasecmp(key, name) == 0) {
            return i;
        }
    }
    return -1;
}

bool IsPhoneAddressLayout(COutputPlace& record)
{
    static const char* const kTwo[] = {kPhone, kAddress};
    static const char* const kFour[] = {"Regional Type", "Restaurant Type", kPhone, kAddress};
    const auto matches = [&record](const char* const* names, int count) {
        if (record.GetTextPartCount() != count) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const char* key = record.GetTextPartKey(i);
            if (key == nullptr || ::strcasecmp(key, names[i]) != 0) {
                return false;
            }
        }
        return true;
    };
    return matches(kTwo, 2) || matches(kFour, 4);
}

}  // namespace cvnPlaceFetch

int32_t cvnCPlaceDBFetcher::FetchPOIDetail(cvnBCRequest* request, cvnCDestinationOutput* output)
{
    auto* detailRequest = dynamic_cast<cvnCPOIDetailRequest*>(request);
    if (detailRequest == nullptr || request->GetKind() != kRequestPOIDetail || request->GetParent() == nullptr) {
        return kFetchBadRequest;
    }
    auto* parent = dynamic_cast<cvnPlaceKind11*>(request->GetParent());
    const cvnPlaceMapRef ref =
        parent != nullptr && parent->GetKind() == cvnPlaceKind11::kKind ? parent->GetMapRef() : cvnPlaceMapRef{};
    if (cvnPlaceFetch::IsEmptyPlaceReference(ref)) {
        return kFetchBadRequest;
    }
    const cvnPOIDetailRequestParams& params = detailRequest->GetParams();
    const bool allMaps = params.allMaps != 0;
    CPlaceSearcher* searcher = nullptr;
    int16_t mapIndex = -1;
    if (allMaps) {
        if (EnsurePlaceSearcherSet() != 0) {
            return kFetchNoSearcher;
        }
        mapIndex = static_cast<int16_t>(parent->GetSecondValue());
        searcher = GetPlaceSearcherSet()->At(mapIndex);
    } else {
        if (EnsurePlaceSearcher() != 0) {
            return kFetchNoSearcher;
        }
        searcher = GetPlaceSearcher();
    }
    COutputPlace* record = nullptr;
    if (searcher == nullptr || searcher->LoadReference(cvnPlaceFetch::ReferenceOf(ref), &record) != 0 ||
        record == nullptr) {
        return kFetchNotRead;
    }
    std::unique_ptr<cvnPlaceKind12> place(new (std::nothrow) cvnPlaceKind12);
    if (place == nullptr) {
        return kFetchFailed;
    }
    cvnPlaceFetch::FillPOIPlace(*place, *searcher, *record, mapIndex, FillNames(), &params.position);
    const bvCDbStringComparator* comparator = searcher->Engine() != nullptr ? searcher->Engine()->Comparator() : nullptr;

    if (!m_owner->IsKovaMap() && cvnPlaceFetch::IsPhoneAddressLayout(*record)) {
        char texts[kAreaTextCount][kAreaTextBytes];
        ReadAreaTexts(*record, params.textLimit, texts);
        const int phone = cvnPlaceFetch::FindAttributeByName(*record, kPhone);
        if (phone >= 0 && record->GetTextPartValue(phone) != nullptr && record->GetTextPartValue(phone)[0] != '\0') {
            char16_t label[kPlaceLongUnits] = {};
            char16_t value[kPlaceLongUnits] = {};
            DecodeLong(comparator, record->GetTextPartKey(phone), label);
            DecodeLong(comparator, record->GetTextPartValue(phone), value);
            AddItem(*place, *record, label, value);
        }
        const int address = cvnPlaceFetch::FindAttributeByName(*record, kAddress);
        const char* addressValue = address >= 0 ? record->GetTextPartValue(address) : nullptr;
        if (addressValue != nullptr && addressValue[0] != '\0' && (texts[0][0] != '\0' || texts[1][0] != '\0')) {
            char16_t value[kPlaceLongUnits] = {};
            DecodeLong(comparator, addressValue, value);
            char16_t* attr = AttrText();
            attr[0] = 0;
            const size_t valueUnits = WideLength(value);
            if (valueUnits + std::strlen(texts[1]) <= kAddressTextRoom) {
                char16_t street[kPlaceLongUnits] = {};
                DecodeLong(comparator, texts[1], street);
                std::u16string composed(value, valueUnits);
                composed += u' ';
                composed.append(street, WideLength(street));
                CopyPlaceText(attr, kAttrTextUnits, composed.c_str());
            }
            if (attr[0] != 0) {
                char16_t label[kPlaceLongUnits] = {};
                DecodeLong(comparator, record->GetTextPartKey(address), label);
                AddItem(*place, *record, label, attr);
            }
        }
        const struct {
            const char16_t* label;
            int text;
        } areas[] = {{u"City", 2}, {u"Settlement", 4}, {u"State", 3}};
        for (const auto& area : areas) {
            if (texts[area.text][0] == '\0') {
                continue;
            }
            char16_t value[kPlaceLongUnits] = {};
            DecodeLong(comparator, texts[area.text], value);
            AddItem(*place, *record, area.label, value);
        }
    } else {
        AddEveryAttribute(*record, comparator, [&](const char16_t* label, const char16_t* value) {
            AddItem(*place, *record, label, value);
        });
    }
    place->SetSecondPosition(place->GetPosition().x, place->GetPosition().y);
    if (!cvnPlaceFetch::HandTo(output, place)) {
        return kFetchFailed;
    }
    return 0;
}

int32_t cvnCPlaceDBFetcher::FetchGroups(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    auto* groupsRequest = dynamic_cast<cvnCGroupsRequest*>(request);
    if (groupsRequest == nullptr || request->GetKind() != kRequestGroups) {
        return kFetchBadRequest;
    }
    const bool allMaps = groupsRequest->GetParams().allMaps != 0;
    if (allMaps && EnsureGroupSearcherSet() != 0) {
        return kFetchNoSearcher;
    }
    if (EnsureGroupSearcher() != 0) {
        return kFetchNoSearcher;
    }
    CGroupSearcher* searcher = GetGroupSearcher();
    CGroupSearcherSet* set = allMaps ? GetGroupSearcherSet() : nullptr;
    const int n = set != nullptr ? set->GetGroupCount() : searcher->GetGroupCount();
    for (int i = 0; i < n; ++i) {
        if (!(set != nullptr ? set->IsGroupListed(i) : searcher->IsGroupListed(i))) {
            continue;
        }
        std::unique_ptr<cvnPlaceKind15> place(new (std::nothrow) cvnPlaceKind15);
        if (place == nullptr) {
            return kFetchFailed;
        }
        if (FillNames()) {
            char16_t name[kPlaceNameUnits] = {};
            DecodeToField(searcher->GetComparator(),
                          set != nullptr ? set->GetGroupName(i) : searcher->GetGroupName(i), name, kPlaceNameUnits);
            place->SetName(name);
        }
        int32_t value = 0;
        if (set != nullptr ? set->SelectGroup(i) == 0 : searcher->SelectGroup(i) == 0) {
            const uint32_t* size = set == nullptr ? searcher->GetTableSize() : nullptr;
            value = set != nullptr ? static_cast<int32_t>(set->GetTableSize())
                                   : size != nullptr ? static_cast<int32_t>(*size) : 0;
        }
        place->SetValue(value);
        place->SetIndex(i);
        if (!cvnPlaceFetch::HandTo(output, place)) {
            return kFetchFailed;
        }
    }
    if (count != nullptr) {
        *count = n;
    }
    return 0;
}

namespace {

// A member's name, icon word, value word and, when measured, distance and position from the
// entry the output place stands on.
void FillMember(cvnPlaceKind16& member, CPlaceEngineBase& engine, COutputPlace& out, bool fillNames)
{
    if (fillNames) {
        IPlaceFeature* feature = engine.Map() != nullptr ? engine.Map()->CurrentFeature() : nullptr;
        const char* name = feature != nullptr && feature->Name() != nullptr ? feature->Name() : "";
        char16_t text[kPlaceNameUnits] = {};
        cvnCPlaceDBFetcher::DecodeToField(engine.Comparator(), name, text, kPlaceNameUnits);
        member.SetName(text);
    }
    member.SetShortValue(out.GetAttributeWord());
    member.SetValue(out.GetAttributeByte());
}

void MeasureMember(cvnPlaceKind16& member, COutputPlace& out, const MapPoint& centre)
{
    MapPoint nearest{};
    const float km = out.GetDistance(&centre, -1, &nearest);
    if (km == kPlaceNoDistanceKm) {
        member.SetDistance(cvnPlaceKind16::kNoDistance);
        return;
    }
    member.SetDistance(km);
    member.SetPosition(nearest.x, nearest.y);
}

}  // namespace

int32_t cvnCPlaceDBFetcher::FetchGroupMembers(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count,
                                              cvnPlaceProgressCallback callback, void* userData)
{
    auto* groupRequest = dynamic_cast<cvnCGroupRequest*>(request);
    if (groupRequest == nullptr || request->GetKind() != kRequestGroup) {
        return kFetchBadRequest;
    }
    // The notifier of a group search only asks the callback.
    SetPoiSearch(nullptr, nullptr);
    const cvnPOIRequestParams& params = groupRequest->GetParams();
    const bool allMaps = params.allMaps != 0;
    const uint16_t groupNumber = groupRequest->GetGroupNumber();
    if (allMaps && (EnsureGroupSearcherSet() != 0 || GetGroupSearcherSet()->SelectGroup(groupNumber) != 0)) {
        return kFetchNoSearcher;
    }
    if (EnsureGroupSearcher() != 0 || GetGroupSearcher()->SelectGroup(groupNumber) != 0) {
        return kFetchNoSearcher;
    }
    CGroupSearcher* searcher = GetGroupSearcher();
    CGroupSearcherSet* set = allMaps ? GetGroupSearcherSet() : nullptr;

    int stepMode = StepModeOf(request->GetFetchMode());
    if (request->GetFetchMode() == kFetchNew) {
        uint32_t flags = params.nameTest4 != 0 ? kGroupSearchFlags | 4u : kGroupSearchFlags;
        if (params.nameTest1 != 0) {
            flags |= 1u;
        }
        if (params.nameTest2 != 0) {
            flags |= 2u;
        }
        char text[kFetchTextBytes] = {};
        EncodeRequestText(searcher->GetComparator(), request->GetText(), text, sizeof text);
        const char* name = text[0] != '\0' ? text : nullptr;
        int started = -1;
        int32_t matches = 0;
        if (params.searchStyle == cvnPOIRequestParams::kByName && !allMaps) {
            started = searcher->StartBrowse(name, flags);
            matches = searcher->GetResultCount();
        } else if (params.searchStyle == cvnPOIRequestParams::kAroundCentre && allMaps) {
            started = set->SearchNear(params.centre, request->GetCount(), params.radius, flags, name);
            matches = set->GetMergedCount();
        } else if (params.searchStyle == cvnPOIRequestParams::kAroundCentre) {
            if (callback != nullptr) {
                CDGNearSearchNotifyer notifier(this, userData, nullptr, 0, kGroupTickFeatures, 0.0f);
                SetProgressCallback(callback);
                started = searcher->StartNearSearch(params.centre, request->GetCount(), params.radius, flags, name,
                                                    &notifier, 0.0f);
            } else {
                started = searcher->StartNearSearch(params.centre, request->GetCount(), params.radius, flags, name);
            }
            matches = searcher->GetResultCount();
        }
        if (started != 0) {
            return 0;
        }
        if (params.countMatches != 0) {
            const int32_t threshold = ApplyCountThreshold(matches, count);
            if (threshold != 0) {
                return threshold;
            }
        }
        stepMode = kStepNext;
    }
    if (output == nullptr) {
        return 0;
    }
    int32_t delivered = 0;
    while (BelowMaximum(*request, delivered)) {
        CGroupSearcher* hitSearcher = searcher;
        COutputPlace* out = nullptr;
        int16_t mapIndex = -1;
        const int rc = set != nullptr ? set->Step(stepMode, &hitSearcher, &out, &mapIndex) : searcher->Step(stepMode, &out);
        if (rc != 0 || out == nullptr || hitSearcher == nullptr || hitSearcher->Engine() == nullptr) {
            break;
        }
        stepMode = NextStepMode(stepMode);
        std::unique_ptr<cvnPlaceKind16> member(new (std::nothrow) cvnPlaceKind16);
        if (member == nullptr) {
            break;
        }
        CPlaceEngineBase& engine = *hitSearcher->Engine();
        member->SetLastValue(set != nullptr ? mapIndex : -1);
        member->SetRecordId(engine.OutputRecord().recordNumber);
        if (set != nullptr || params.withDetails != 0) {
            FillMember(*member, engine, *out, FillNames());
            MeasureMember(*member, *out, params.centre);
        }
        if (!output->Add(member.get())) {
            break;
        }
        member.release();
        ++delivered;
    }
    return 0;
}

int32_t cvnCPlaceDBFetcher::RefineNearestEntry(cvnBCRequest* request, cvnBCPlace* member, cvnIFetchCancel* cancel)
{
    auto* place = dynamic_cast<cvnPlaceKind16*>(member);
    if (place == nullptr || member->GetKind() != kMemberKind) {
        return kFetchNotGroupMember;
    }
    auto* groupRequest = dynamic_cast<cvnCGroupRequest*>(request);
    if (groupRequest == nullptr || request->GetKind() != kRequestGroup || groupRequest->GetParams().allMaps != 0) {
        return kFetchBadRequest;
    }
    if (EnsureGroupSearcher() != 0 || GetGroupSearcher()->SelectGroup(groupRequest->GetGroupNumber()) != 0) {
        return kFetchFailed;
    }
    CGroupSearcher* searcher = GetGroupSearcher();
    COutputPlace* out = nullptr;
    if (searcher->LoadRecordId(place->GetRecordId(), &out) != 0 || out == nullptr) {
        return kFetchFailed;
    }
    const cvnPOIRequestParams& params = groupRequest->GetParams();
    // The record's own entry points: the search engine's output place reads a place as one
    // position, but a member is measured at each of them.
    const uint16_t points = out->COutputPlace::GetPositionCount();
    if (points <= kMeasuredEntryPoints || params.forceNearest != 0) {
        float best = kPlaceNoDistanceKm;
        MapPoint bestPoint{};
        bool found = false;
        for (uint16_t i = 0; i < points; ++i) {
            MapPoint nearest{};
            const float km = out->GetDistance(&params.centre, i, &nearest);
            if (km != kPlaceNoDistanceKm && (!found || km < best)) {
                best = km;
                bestPoint = nearest;
                found = true;
            }
            if (cancel != nullptr && cancel->IsCancelled() != 0) {
                return 0;
            }
        }
        place->SetDistance(found ? best : cvnPlaceKind16::kNoDistance);
        place->SetPosition(found ? bestPoint.x : 0.0, found ? bestPoint.y : 0.0);
    } else {
        place->SetDistance(cvnPlaceKind16::kNoDistance);
        place->SetPosition(0.0, 0.0);
    }
    place->SetName(u"");
    FillMember(*place, *searcher->Engine(), *out, FillNames());
    return 0;
}

int32_t cvnCPlaceDBFetcher::FetchGroupDetail(cvnBCRequest* request, cvnCDestinationOutput* output)
{
    auto* detailRequest = dynamic_cast<cvnCGroupDetailRequest*>(request);
    auto* parent = request != nullptr ? dynamic_cast<cvnPlaceKind16*>(request->GetParent()) : nullptr;
    if (detailRequest == nullptr || request->GetKind() != kRequestGroupDetail || parent == nullptr ||
        parent->GetKind() != kMemberKind || parent->GetRecordId() == -1) {
        return kFetchBadRequest;
    }
    const cvnGroupDetailRequestParams& params = detailRequest->GetParams();
    const bool allMaps = params.allMaps != 0;
    CGroupSearcher* searcher = nullptr;
    if (allMaps) {
        if (EnsureGroupSearcherSet() != 0) {
            return kFetchNoSearcher;
        }
        if (params.entryIndex >= 0 && GetGroupSearcherSet()->SelectGroup(params.entryIndex) != 0) {
            return kFetchNotRead;
        }
        searcher = GetGroupSearcherSet()->At(parent->GetLastValue());
    } else {
        if (EnsureGroupSearcher() != 0) {
            return kFetchNoSearcher;
        }
        if (params.entryIndex >= 0 && GetGroupSearcher()->SelectGroup(params.entryIndex) != 0) {
            return kFetchNotRead;
        }
        searcher = GetGroupSearcher();
    }
    COutputPlace* out = nullptr;
    if (searcher == nullptr || searcher->Engine() == nullptr ||
        searcher->LoadRecordId(parent->GetRecordId(), &out) != 0 || out == nullptr) {
        return kFetchNotRead;
    }
    std::unique_ptr<cvnPlaceKind16Detail> place(new (std::nothrow) cvnPlaceKind16Detail);
    if (place == nullptr) {
        return kFetchFailed;
    }
    place->SetKind(kMemberDetailKind);
    CPlaceEngineBase& engine = *searcher->Engine();
    FillMember(*place, engine, *out, FillNames());
    place->SetLastValue(allMaps ? parent->GetLastValue() : -1);
    if (params.withPosition != 0) {
        MeasureMember(*place, *out, params.position);
    } else {
        place->SetDistance(parent->GetDistance());
        place->SetPosition(parent->GetPosition().x, parent->GetPosition().y);
    }
    place->SetRecordId(parent->GetRecordId());
    AddEveryAttribute(*out, engine.Comparator(), [&](const char16_t* label, const char16_t* value) {
        AddItem(*place, label, value);
    });
    if (!cvnPlaceFetch::HandTo(output, place)) {
        return kFetchFailed;
    }
    return 0;
}
