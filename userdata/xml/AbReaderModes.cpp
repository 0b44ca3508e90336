// The address-book reader: mode 13 reads a whole address-book file into the index, mode 14 one
// entry's document into the caller's entry record.
#include "XmlFileReader.h"

#include "UGDS.h"
#include "UgdsAddressBook.h"
#include "UgdsCategories.h"
#include "UgdsDataFiles.h"
#include "UgdsNumber.h"
#include "UgdsPointIndex.h"
#include "cvnGpsTime.h"

#include <array>
#include <cstring>
#include <string>

namespace {

enum Code : int {
    kRoot = 1,
    kItem = 2,
    kName = 3,
    kCategory = 4,
    kTime = 5,
    kSym = 6,
    kHomePhone = 7,
    kWorkPhone = 8,
    kMobilePhone = 9,
    kAddress = 10,
    kPos = 11,
    kAddressName = 12,
    kAddressSym = 13,
    kPhone = 14,
    kDriverName = 15,
    kCodes = 16,
};

struct Element {
    std::u16string_view name;
    int parent;
    int code;
};
constexpr Element kElements[] = {
    {u"cvnAddressBook", 0, kRoot},   {u"AbItem", kRoot, kItem},          {u"name", kItem, kName},
    {u"category", kItem, kCategory}, {u"time", kItem, kTime},            {u"sym", kItem, kSym},
    {u"HomePhone", kItem, kHomePhone}, {u"WorkPhone", kItem, kWorkPhone}, {u"MobilePhone", kItem, kMobilePhone},
    {u"AbAddress", kItem, kAddress}, {u"pos", kAddress, kPos},           {u"name", kAddress, kAddressName},
    {u"sym", kAddress, kAddressSym}, {u"Phone", kAddress, kPhone},       {u"DriverName", kAddress, kDriverName},
};

const char16_t* AttributeOf(const char16_t** attributes, std::u16string_view name)
{
    for (const char16_t** a = attributes; a && a[0]; a += 2)
        if (name == a[0])
            return a[1];
    return nullptr;
}

void CopyName(char16_t (&out)[kUgdsCpNameUnits], const std::u16string& text)
{
    const size_t n = std::min<size_t>(text.size(), kUgdsAbNameUnits);
    std::memcpy(out, text.data(), 2 * n);
    out[n] = 0;
}

}  // namespace

struct AbFileReader::State {
    uint32_t subType = 0;
    AbEntryInfo entry;
    PointRecord address;
    std::array<std::u16string, kCodes> texts;
};

AbFileReader::AbFileReader(UGDS* engine) : XmlFileReader(engine)
{
    endNames_ = false;  // the element stack says which element ends
}
AbFileReader::~AbFileReader() = default;

bool AbFileReader::OnBegin()
{
    stack_.Reset();
    if (mode_ != XmlMode::kAddressBook && mode_ != XmlMode::kAddressEntry)
        return false;
    state_ = std::make_shared<State>();
    if (mode_ == XmlMode::kAddressBook) {
        state_->subType = AB_SubTypeOf(*engine_, path_.c_str());
        // The logbook is kept scrambled; the parser sees its plain bytes.
        if (state_->subType == 3)
            pieceFilter_ = TXT_Scramble;
    }
    result_ = 0;
    return true;
}

int AbFileReader::OnStartElement(const char16_t* name, const char16_t** attributes)
{
    int code = kUnknownCode;
    for (const Element& e : kElements)
        if (e.parent == stack_.Top() && e.name == name) {
            code = e.code;
            break;
        }
    if (!stack_.Push(code)) {
        StopParse();
        return 0;
    }
    if (!state_)
        return 0;
    State& s = *state_;
    switch (code) {
    case kItem: {
        s.entry = mode_ == XmlMode::kAddressEntry && abEntry_ ? *abEntry_ : AbEntryInfo{};
        if (mode_ == XmlMode::kAddressBook) {
            s.entry.location = static_cast<uint32_t>(fileNumber_) << 20;
            s.entry.subType = s.subType;
            s.entry.storage = static_cast<uint16_t>(storage_ & 3);
        }
        s.entry.textOffset = static_cast<uint32_t>(ByteIndex());
        s.entry.addresses.clear();
        s.entry.phones.clear();
        s.entry.special = 0;
        s.entry.mdl = 0;
        for (const char16_t** a = attributes; a && a[0]; a += 2) {
            const std::u16string_view key(a[0]), value(a[1]);
            if (key == u"active" && (value == u"1" || value == u"true")) {
                s.entry.special = 4;
            } else if (key == u"type") {
                if (value == u"Mdl")
                    s.entry.mdl = 1;
                static constexpr std::u16string_view kTypes[] = {u"Home", u"VacationHome", u"Car", u"MST"};
                static constexpr uint32_t kKinds[] = {1, 2, 3, 5};
                for (size_t i = 0; i < std::size(kTypes); ++i)
                    if (value == kTypes[i] && s.entry.special != 4)
                        s.entry.special = kKinds[i];
            }
        }
        break;
    }
    case kAddress:
        s.address = PointRecord{};
        s.address.cp.id = UGDS_MakeId(0, UGDS_Object_e::AddressPoint);
        s.address.kind.addressPoint.nameRecord = -1;
        s.address.textOffset = static_cast<uint32_t>(ByteIndex());
        if (mode_ == XmlMode::kAddressBook)
            s.address.location = static_cast<uint32_t>(fileNumber_) << 20;
        break;
    case kPos: {
        const char16_t* lat = AttributeOf(attributes, u"lat");
        const char16_t* lon = AttributeOf(attributes, u"lon");
        UgdsStorePoint_t point;
        if (const auto v = UgdsNumber::ReadDecimal(std::u16string_view(lat ? lat : u"")))
            s.address.cp.lat = UgdsApi::LatToStoreUnits(point, *v);
        if (const auto v = UgdsNumber::ReadDecimal(std::u16string_view(lon ? lon : u"")))
            s.address.cp.lon = UgdsApi::LonToStoreUnits(point, *v);
        break;
    }
    default: break;
    }
    if (code > kItem && code < kCodes)
        s.texts[static_cast<size_t>(code)].clear();
    return 0;
}

int AbFileReader::OnCharacterData(const char16_t* text, int length)
{
    const int code = stack_.Top();
    if (state_ && code > kItem && code < kCodes && code != kAddress && code != kPos)
        AppendText(state_->texts[static_cast<size_t>(code)], text, length);
    return 0;
}

int AbFileReader::OnEndElement(const char16_t*)
{
    const int code = stack_.Top();
    if (!stack_.Pop()) {
        StopParse();
        return 0;
    }
    if (!state_)
        return 0;
    State& s = *state_;
    UGDS& engine = *engine_;
    const UgdsInitParams_t& params = engine.Params();
    const uint32_t unit = utf16_ ? 2 : 1;
    std::u16string* text = code > kItem && code < kCodes ? &s.texts[static_cast<size_t>(code)] : nullptr;
    switch (code) {
    case kName: s.entry.name = text->substr(0, kUgdsAbNameUnits); break;
    case kCategory:
        s.entry.category = text->substr(0, kUgdsAbNameUnits);
        if (mode_ == XmlMode::kAddressBook)
            CAT_AddListedName(engine, s.entry.category);
        break;
    case kTime: s.entry.time = cvnParseTimeToGpsSeconds(text->c_str(), false); break;
    case kSym:
        if (params.symbolLookup && !text->empty())
            params.symbolLookup(params.user, 0x200, text->c_str(), &s.entry.symbol);
        break;
    case kHomePhone:
    case kWorkPhone:
    case kMobilePhone:
    case kPhone:
        if (!text->empty()) {
            static constexpr const char16_t* kPrefixes[] = {u"H:", u"W:", u"M:"};
            const char16_t* prefix = code == kPhone ? u"A:" : kPrefixes[code - kHomePhone];
            s.entry.phones.push_back(prefix + *text);
        }
        break;
    case kDriverName:
        // The name records live in the block file: none before Init.
        if (!text->empty() && engine.Initialised()) {
            const int record = AB_FindOrAddNameRecord(engine, *text);
            if (record >= 0)
                s.address.kind.addressPoint.nameRecord = record;
        }
        break;
    case kAddress:
        if (params.addressIndexing != 0) {
            const uint32_t end = static_cast<uint32_t>(ByteIndex()) + 12 * unit;
            s.address.location |= (end - s.address.textOffset) & 0xFFFFF;
            s.address.time = s.entry.time;
            s.address.cp.symbol = s.entry.symbol;
            CopyName(s.address.cp.name, s.texts[kAddressName]);
            const std::u16string& symbol = s.texts[kAddressSym];
            if (params.symbolLookup && !symbol.empty())
                params.symbolLookup(params.user, 0x40, symbol.c_str(), &s.address.cp.symbol);
            s.entry.addresses.push_back(s.address);
        }
        break;
    case kItem: {
        const uint32_t end = static_cast<uint32_t>(ByteIndex()) + 9 * unit;
        s.entry.location = (s.entry.location & ~0xFFFFFu) | ((end - s.entry.textOffset) & 0xFFFFF);
        s.entry.addressCount = static_cast<uint16_t>(s.entry.addresses.size());
        if (mode_ == XmlMode::kAddressEntry) {
            if (abEntry_)
                *abEntry_ = s.entry;
            ++result_;
        } else if (ABI_IndexEntry(engine, 0, s.entry) == 0) {
            Fail(engine.LastError() != UGDS_OK ? engine.LastError() : UGDS_ERR_INCONSISTENT, 0);
        } else {
            ++result_;
        }
        break;
    }
    case kRoot:
        if (mode_ == XmlMode::kAddressBook) {
            if (appendPosition_)
                *appendPosition_ = static_cast<uint32_t>(ByteIndex());
            CAT_SaveNames(engine);
        }
        break;
    default: break;
    }
    if (text)
        text->clear();
    return 0;
}

int AbFileReader::OnComment(const char16_t* text, int length)
{
    if (mode_ == XmlMode::kAddressBook)
        CountDeletedComment(text, length);
    return 0;
}
