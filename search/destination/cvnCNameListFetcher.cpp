#include "cvnCNameListFetcher.h"

#include "NameListText.h"
#include "cvnAddressPlaces.h"
#include "cvnCDestinationSelection.h"
#include "cvnNameListDatabases.h"
#include "cvnNameListPlaces.h"

#include <cstring>

namespace {

constexpr uint32_t kNoCity = 0x1FFFFFFF;
constexpr uint32_t kLetterListBytes = 64;
constexpr int32_t kFetchDone = 0;

// The request text's length, at most the request's field.
size_t TextUnits(const char16_t* text)
{
    size_t n = 0;
    while (text != nullptr && text[n] != 0 && n < 512) {
        ++n;
    }
    return n;
}

// The typed text in the list's search form: each character folded by the list's code page,
// separators too and hyphens kept (the search maps those itself); a character that folds to 0
// ends the text. No collation, no text.
std::u16string PrepareSearchText(const char16_t* text, size_t units, const CDbCollation* collation)
{
    std::u16string out;
    if (collation == nullptr) {
        return out;
    }
    for (size_t i = 0; i < units && text[i] != 0; ++i) {
        const char16_t unit = text[i];
        // Units of a pair stay: the encoding makes one character of them.
        const char16_t folded =
            unit >= 0xD800 && unit <= 0xDFFF ? unit : static_cast<char16_t>(collation->ConvertChar(unit, true, false));
        if (folded == 0) {
            break;
        }
        out.push_back(folded);
    }
    return out;
}

}  // namespace

cvnCNLTFetcher::cvnCNLTFetcher() = default;

cvnCNLTFetcher::~cvnCNLTFetcher() = default;

int32_t cvnCNLTFetcher::MatchText(CNameListSearch& search, cvnBCRequest* request, cvnCDestinationOutput* output,
                                  int32_t* count, int32_t* matches)
{
    const CDbCollation* collation = search.Collation();
    const std::u16string prepared = PrepareSearchText(request->GetText(), TextUnits(request->GetText()), collation);
    const std::string text = NameListEncode(prepared.c_str(), prepared.size(), collation, kFetchTextBytes);
    CLetterList letters(kLetterListBytes);
    if (search.GetNextLetters(text.c_str(), letters) == 0) {
        return kFetchNotRead;
    }
    *matches = letters.matchCount;
    if (count != nullptr) {
        *count = letters.matchCount;
    }
    const std::u16string wide = NameListDecode(letters.Data(), collation);
    auto* result = new cvnPlaceLabel(wide.c_str(), letters.fromFile != 0 ? 0 : 1, letters.matchCount);
    if (output == nullptr || !output->Add(result)) {
        delete result;
    }
    return kFetchDone;
}

int32_t cvnCNLTFetcher::FetchCities(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    if (request == nullptr || request->GetKind() != cvnCCity::kKind) {
        return kFetchBadRequest;
    }
    if (m_owner == nullptr || m_owner->GetDbHandle() == nullptr || m_owner->GetAddressMap() == nullptr) {
        return kFetchNoSearcher;
    }
    const bool postal = static_cast<cvnCCityRequest*>(request)->GetParams().postalCode != 0;
    if (m_citySearch == nullptr) {
        m_citySearch = std::make_unique<CNameListSearch>();
    }
    int32_t opened = 0;
    if (request->GetFetchMode() == 0) {
        const int kind = postal ? 6 : 1;
        INameListDatabases* provider = cvnGetNameListDatabases();
        int32_t result = CNameListSearch::kNoList;
        if (m_owner->UseMapSetIndex()) {
            if (m_owner->GetMapSet() == nullptr) {
                return kFetchFailed;
            }
            std::string name;
            INameListDatabase* set =
                provider != nullptr ? provider->ForMapSet(m_owner->GetDbHandle(), m_owner->GetMapSet(), &name) : nullptr;
            result = m_citySearch->OpenByMapEntry(kind, set, name.c_str(), nullptr);
        } else {
            INameListDatabase* map =
                provider != nullptr ? provider->ForMap(m_owner->GetDbHandle(), m_owner->GetAddressMap()) : nullptr;
            result = m_citySearch->OpenByMap(kind, map, nullptr);
        }
        opened = result == CNameListSearch::kOk ? 0 : kFetchNoNameList;
        if (postal) {
            m_cityListOpen = opened == 0 ? 1 : 0;
        }
    }
    if (postal && m_cityListOpen == 0) {
        auto* keys = new cvnPlaceLabel(kKeyboardAlphabet, 1, 255);
        if (output == nullptr || !output->Add(keys)) {
            delete keys;
        }
        return kFetchDone;
    }
    if (opened != 0) {
        return opened;
    }
    int32_t matches = 0;
    const int32_t matched = MatchText(*m_citySearch, request, output, count, &matches);
    if (matched != kFetchDone) {
        return matched;
    }
    const int32_t threshold = m_owner->GetThreshold();
    return threshold != cvnCDestinationSelection::kNoThreshold && matches < threshold ? 1 : 0;
}

int32_t cvnCNLTFetcher::FetchRoads(cvnBCRequest* request, cvnCDestinationOutput* output, int32_t* count)
{
    if (m_owner == nullptr) {
        return kFetchFailed;
    }
    if (request == nullptr || (request->GetKind() != 4 && request->GetKind() != 5) || request->GetParent() == nullptr) {
        return kFetchBadRequest;
    }
    if (m_owner->GetDbHandle() == nullptr || m_owner->GetAddressMap() == nullptr) {
        return kFetchNoSearcher;
    }
    if (m_roadSearch == nullptr) {
        m_roadSearch = std::make_unique<CNameListSearch>();
    }
    cvnCNameDictionary& dictionary = m_owner->NameDictionary();
    uint32_t key = kNoCity;
    cvnBCPlace* parent = request->GetParent();
    if (parent->GetKind() == cvnCCity::kKind) {
        auto* city = static_cast<cvnCCity*>(parent);
        key = city->GetEntryId();
        if ((key & kNoCity) == kNoCity) {
            return kFetchBadRequest;
        }
        if (city->GetSourceFlag() == 1 && IsFetchFailure(m_owner->PlaceDBFetcher().SelectCityRegion(&key))) {
            return kFetchFailed;
        }
        if (dictionary.LoadedKey() == cvnCNameDictionary::kNoKey || request->GetFetchMode() == 0) {
            dictionary.Prepare(m_owner, key);
        }
        if (city->GetRequestValue() == 2) {
            cvnCPlaceDBFetcher& fetcher = m_owner->PlaceDBFetcher();
            fetcher.SetAliasNames(true);
            fetcher.ResolveCityId(&key);
            fetcher.SetAliasNames(static_cast<cvnCRoadRequest*>(request)->GetParams().altCityNames != 0);
        }
    }
    int32_t result = kFetchDone;
    if ((key & kNoCity) == kNoCity) {
        result = kFetchBadRequest;
    } else {
        bool open = true;
        if (request->GetFetchMode() == 0) {
            INameListDatabases* provider = cvnGetNameListDatabases();
            INameListDatabase* map =
                provider != nullptr ? provider->ForMap(m_owner->GetDbHandle(), m_owner->GetAddressMap()) : nullptr;
            if (m_roadSearch->Open(8, map, key, nullptr) != CNameListSearch::kOk) {
                m_roadListFlag = 0;
                open = m_roadSearch->Open(7, map, key, nullptr) == CNameListSearch::kOk;
            }
        }
        if (!open) {
            result = kFetchNoNameList;
        } else {
            int32_t matches = 0;
            result = MatchText(*m_roadSearch, request, output, count, &matches);
            if (result == kFetchDone) {
                const int32_t threshold = m_owner->GetThreshold();
                const std::u16string text(request->GetText() != nullptr ? request->GetText() : u"");
                const bool dictionaryWord =
                    dictionary.Lookup(reinterpret_cast<const unsigned short*>(text.c_str()), cvnCNameDictionary::kExact) !=
                    nullptr;
                if (threshold != cvnCDestinationSelection::kNoThreshold && matches < threshold &&
                    (m_roadListFlag != 1 || !dictionaryWord)) {
                    return 1;   // the lookups stay cached for the list that follows
                }
            }
        }
    }
    dictionary.ClearCache();
    return result;
}
