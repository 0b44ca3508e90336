#include "CCustomIcons.h"

#include "CIniFile.h"
#include "CMediaList.h"
#include "CSemanticTypeTable.h"
#include "CTokenizer.h"
#include "EngIniValues.h"
#include "EngMemory.h"
#include "EngServices.h"

#include <cstring>

namespace {

constexpr char kValueSeparators[] = " \t\r\n,";
constexpr int kSymbolTable = 5;
constexpr uint32_t kPathSize = 260;
// An icon set slot whose offset reaches bit 30 cannot be told from the flags above it.
constexpr uint32_t kSlotLimit = 256;

} // namespace

void* CCustomIcons::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CCustomIcons::operator delete(void* block)
{
    EngFree(block);
}

CCustomIcons::~CCustomIcons()
{
    Clear();
}

void CCustomIcons::Clear()
{
    for (uint32_t t = 0; types_ != nullptr && t < typeCount_; ++t) {
        EngFree(types_[t].images);
    }
    EngFree(types_);
    types_ = nullptr;
    typeCount_ = 0;
}

int CCustomIcons::Load(CIniFile& mapIni, ICustomIconTypes* types, uint32_t mapIndex, ICustomIconImages* images,
                       const CSemanticTypeTable* semantic)
{
    Clear();
    mapIndex_ = mapIndex;
    images_ = images;
    if (types == nullptr || !types->HasTypes(mapIndex)) {
        return 0;
    }
    const uint32_t count = types->TypeCount();
    types_ = count > 0 ? static_cast<TypeEntry*>(EngAlloc(sizeof(TypeEntry) * count)) : nullptr;
    if (count > 0 && types_ == nullptr) {
        return 0;
    }
    typeCount_ = count;
    for (uint32_t t = 0; t < count; ++t) {
        TypeEntry& entry = types_[t];
        entry.defaultImage = kNoImage;
        entry.entryCount = types->EntryCount(t);
        entry.images = entry.entryCount > 0 ? static_cast<int32_t*>(EngAlloc(sizeof(int32_t) * entry.entryCount))
                                            : nullptr;
        if (entry.entryCount > 0 && entry.images == nullptr) {
            entry.entryCount = 0;
            Clear();
            return 0;
        }
        for (uint32_t e = 0; e < entry.entryCount; ++e) {
            entry.images[e] = kNoImage;
        }
    }

    CEngineServices* services = EngGetServices();
    IEngIniProvider* provider = services != nullptr ? services->IniProvider() : nullptr;
    uint32_t size = 0;
    char* text = provider != nullptr ? provider->GetTextBuffer(&size) : nullptr;
    if (text == nullptr || size == 0) {
        return 1;
    }
    int result = 1;
    uint32_t slot = 0;
    char path[kPathSize];
    mapIni.GetPath("CUSTOM_ICONS", "EXT_INIFILE", "cust_ico.ini", path, sizeof path);
    CIniFile iconFile;
    const bool own = iconFile.Open(path) != 0;
    if (own && images != nullptr && iconFile.HasKey("MULTIMEDIA_DATA", "0")) {
        const int32_t loaded = images->LoadIconSet(iconFile, mapIndex);
        if (loaded >= static_cast<int32_t>(kSlotLimit)) {
            result = 0;
        } else if (loaded > 0) {
            slot = static_cast<uint32_t>(loaded);
        }
    }
    const int32_t slotOffset = static_cast<int32_t>(slot * kSlotFactor);
    CIniFile& source = own ? iconFile : mapIni;
    if (source.GetString("CUSTOM_ICONS", "ASSOC", "", text, size) <= 0 && !own) {
        mapIni.GetString("LAYERS", "POI_CUSTOMICON", "", text, size);
    }
    ApplyNumeric(text, slotOffset);
    source.GetString("CUSTOM_ICONS", "SYM_ASSOC", "", text, size);
    ApplySymbolic(text, slotOffset, *types, semantic);
    return result;
}

void CCustomIcons::Assign(uint32_t type, uint32_t entry, int32_t reference)
{
    if (type == 0 || type > typeCount_) {
        return;
    }
    TypeEntry& t = types_[type - 1];
    if (entry == kDefaultEntry) {
        t.defaultImage = reference;
    } else if (entry >= 1 && entry <= t.entryCount) {
        t.images[entry - 1] = reference;
    }
}

void CCustomIcons::ApplyNumeric(char* text, int32_t slotOffset)
{
    CTokenizer tokens(text, kValueSeparators);
    const int count = EngIniParseInt(tokens.SkipBlanks().NextToken());
    for (int n = 0; n < count; ++n) {
        const char* typeToken = tokens.SkipBlanks().NextToken();
        if (typeToken[0] == '\0') {
            break;
        }
        const int type = EngIniParseInt(typeToken);
        const int entry = EngIniParseInt(tokens.SkipBlanks().NextToken());
        const char* imageToken = tokens.SkipBlanks().NextToken();
        const int32_t image = images_ != nullptr ? images_->ParseImage(imageToken) : EngIniParseInt(imageToken);
        if (type > 0 && entry > 0 && image >= 0) {
            Assign(static_cast<uint32_t>(type), static_cast<uint32_t>(entry), image + slotOffset);
        }
    }
}

void CCustomIcons::ApplySymbolic(char* text, int32_t slotOffset, ICustomIconTypes& types,
                                 const CSemanticTypeTable* semantic)
{
    CTokenizer tokens(text, kValueSeparators);
    const int count = EngIniParseInt(tokens.SkipBlanks().NextToken());
    for (int n = 0; n < count; ++n) {
        const char* symbol = tokens.SkipBlanks().NextToken();
        if (symbol[0] == '\0') {
            break;
        }
        const uint16_t code = semantic != nullptr ? semantic->Find(symbol, kSymbolTable) : 0;
        const char* imageToken = tokens.SkipBlanks().NextToken();
        const int32_t image = images_ != nullptr ? images_->ParseImage(imageToken) : EngIniParseInt(imageToken);
        if (code == 0 || image < 0) {
            continue;
        }
        for (uint32_t t = 0; t < typeCount_; ++t) {
            for (uint32_t e = 0; e < types_[t].entryCount; ++e) {
                if (types.EntryCode(t, e) == code) {
                    types_[t].images[e] = image + slotOffset;
                }
            }
        }
    }
}

int32_t CCustomIcons::Lookup(uint32_t type, uint32_t entry, bool raw) const
{
    uint32_t t = type;
    uint32_t e = entry;
    if (!raw) {
        t = type >= 1 && type - 1 < typeCount_ ? type - 1 : kDefaultEntry;
    }
    if (types_ == nullptr || t >= typeCount_) {
        return kNoImage;
    }
    const TypeEntry& typeEntry = types_[t];
    if (!raw) {
        e = entry >= 1 && entry - 1 < typeEntry.entryCount ? entry - 1 : kDefaultEntry;
    }
    const int32_t image = e != kDefaultEntry && e < typeEntry.entryCount ? typeEntry.images[e] : kNoImage;
    return image != kNoImage ? image : typeEntry.defaultImage;
}

CSharedImage* CCustomIcons::GetImage(uint32_t type, uint32_t entry, bool raw) const
{
    const int32_t reference = Lookup(type, entry, raw);
    return reference != kNoImage && images_ != nullptr ? images_->GetImage(mapIndex_, reference) : nullptr;
}

CSharedImage* CCustomIcons::GetImageForFeature(const CCustomIconFeature& feature, const CCustomIcons* mapIcons)
{
    return mapIcons != nullptr && mapIcons->mapIndex_ == feature.mapIndex
               ? mapIcons->GetImage(feature.type, feature.entry, false)
               : nullptr;
}

uint32_t FindImageVariant(const CMediaList& entry, uint32_t size, uint32_t light)
{
    static const char kSizes[] = "sml";
    static const char kLights[] = "dn";
    static const uint32_t kSizeOrder[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 1, 0}};
    const uint32_t s = size < 3 ? size : 0;
    const uint32_t l = light < 2 ? light : 0;
    for (uint32_t sizeStep = 0; sizeStep < 3; ++sizeStep) {
        for (uint32_t lightStep = 0; lightStep < 2; ++lightStep) {
            const char first = kSizes[kSizeOrder[s][sizeStep]];
            const char second = kLights[lightStep == 0 ? l : 1 - l];
            for (uint32_t i = 0; i < entry.GetCount(); ++i) {
                const char* name = entry.GetName(i);
                if (name != nullptr && name[0] == first && name[1] == second) {
                    return i;
                }
            }
        }
    }
    return 0;
}
