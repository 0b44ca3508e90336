#include "DetailDecoders.h"

#include "EngMemory.h"
#include "KindDecoder.h"
#include "RecordFields.h"

#include <cstring>

namespace {

// A zeroed array of the hooked pool; null for none or when memory runs out.
template <class T>
T* NewArray(size_t count)
{
    return count != 0 ? static_cast<T*>(EngPoolAllocZero(count * sizeof(T), 1)) : nullptr;
}

template <class T>
void FreeArray(T*& array)
{
    EngPoolFreeHooked(array);
    array = nullptr;
}

// count bytes at the position copied into a new block; null when they do not fit (error set),
// for none, or when memory runs out.
uint8_t* TakeCopy(CRecordDecoder* d, uint32_t count)
{
    const uint8_t* p = TakeField(d, count);
    uint8_t* copy = p != nullptr ? NewArray<uint8_t>(count) : nullptr;
    if (copy != nullptr) {
        std::memcpy(copy, p, count);
    }
    return copy;
}

// A stored 4-bit value; 15 means none.
uint8_t Nibble(uint32_t v)
{
    return v == 15 ? 255 : static_cast<uint8_t>(v);
}

// ---- Directed values (kind 19) ---------------------------------------------------------

void DirectedDefaults(CDirectedValueDecoder* d)
{
    d->valueA = -1.0f;
    d->valueB = -1.0f;
    d->id = -1;
    d->word = 0xFFFF;
    d->firstNumber = 0xFFFF;
    d->secondNumber = 0;
    d->flag = 0;
    d->firstClass = 0;
    d->secondClass = 0;
    d->directionMode = 0;
    d->compact = 0;
}

uint32_t TakeCompactValue(CRecordDecoder* d, bool wide)
{
    return wide ? TakeU32(d) : TakeU8(d);
}

void FillConnectionPoint(CDirectedValueDecoder* d)
{
    d->chainCell = static_cast<uint32_t>(d->id);
    d->chainRecord = d->word;
    d->node = d->firstNumber;
    d->entryIndex = d->secondNumber;
    d->entryFraction = d->valueA;
    d->chainFraction = d->valueB;
    d->direction = d->directionMode;
    d->atJunction = 0;
    d->side = 0;
    d->turnMasks[0] = d->firstClass;
    d->turnMasks[1] = d->secondClass;
}

void DirectedFields(CDirectedValueDecoder* d)
{
    PointLayerParse(d);
    DirectedDefaults(d);
    if (d->Remaining() >= 18) {
        d->valueA = TakeFloat(d);
        d->valueB = TakeFloat(d);
        d->id = static_cast<int32_t>(TakeU32(d));
        d->word = TakeU16(d);
        const uint16_t b = TakeU16(d);
        const uint16_t e = TakeU16(d);
        d->firstNumber = b & 0x1FFF;
        d->flag = static_cast<uint8_t>(b >> 13 & 1);
        d->firstClass = b >> 14;
        d->secondNumber = e & 0x3FFF;
        d->secondClass = e >> 14;
        d->directionMode = d->firstClass == 3 ? 1 : d->secondClass == 3 ? 0 : 2;
        return;
    }
    const uint8_t f = TakeU8(d);
    d->directionMode = f & 3;
    d->compact = 1;
    const bool firstWide = (f & 0x04) != 0;
    switch (d->directionMode) {
    case 2:
        d->firstClass = TakeCompactValue(d, firstWide);
        d->secondClass = TakeCompactValue(d, (f & 0x08) != 0);
        break;
    case 0:
        d->firstClass = TakeCompactValue(d, firstWide);
        break;
    case 1:
        d->secondClass = TakeCompactValue(d, firstWide);
        break;
    default:
        break;
    }
}

void DirectedParse(CRecordDecoder* base)
{
    auto* d = static_cast<CDirectedValueDecoder*>(base);
    DirectedFields(d);
    FillConnectionPoint(d);
}

// ---- Entry tables (kind 20) ------------------------------------------------------------

void EntryTableClear(CRecordDecoder* base)
{
    auto* d = static_cast<CEntryTableDecoder*>(base);
    FreeArray(d->wideEntries);
    FreeArray(d->flagEntries);
    FreeArray(d->splitEntries);
    d->wideCount = d->flagCount = d->splitCount = 0;
    FreeArray(d->ruleTimeRules);
    FreeArray(d->ruleProhibitions);
    FreeArray(d->ruleTurnRules);
    d->timeRules = nullptr;
    d->prohibitions = nullptr;
    d->turnRules = nullptr;
    d->timeRuleCount = d->prohibitionCount = d->turnRuleCount = 0;
}

void FillJunctionRules(CEntryTableDecoder* d)
{
    if (d->failed) {
        return;
    }
    d->timeRuleCount = d->splitCount;
    d->ruleTimeRules = d->splitEntries != nullptr ? NewArray<CJunctionTimeRule>(d->splitCount) : nullptr;
    for (uint32_t i = 0; d->ruleTimeRules != nullptr && i < d->splitCount; ++i) {
        const CSplitEntry& e = d->splitEntries[i];
        CJunctionTimeRule& r = d->ruleTimeRules[i];
        r.arm = e.low;
        r.kind = e.high;
        std::memcpy(r.rule, e.bytes, sizeof r.rule);
    }
    d->prohibitionCount = d->wideCount;
    d->ruleProhibitions = d->wideEntries != nullptr ? NewArray<CTimedProhibition>(d->wideCount) : nullptr;
    for (uint32_t i = 0; d->ruleProhibitions != nullptr && i < d->wideCount; ++i) {
        const uint8_t* e = d->wideEntries + i * CEntryTableDecoder::kWideBytes;
        CTimedProhibition& p = d->ruleProhibitions[i];
        p.fromArm = e[0];
        p.toArm = e[1];
        std::memcpy(p.rule, e + 2, sizeof p.rule);
    }
    d->turnRuleCount = d->flagCount;
    d->ruleTurnRules = d->flagEntries != nullptr ? NewArray<CTurnRule>(d->flagCount) : nullptr;
    for (uint32_t i = 0; d->ruleTurnRules != nullptr && i < d->flagCount; ++i) {
        const CFlagEntry& e = d->flagEntries[i];
        d->ruleTurnRules[i] = CTurnRule{e.first, e.second, e.type};
    }
    d->timeRules = d->ruleTimeRules;
    d->prohibitions = d->ruleProhibitions;
    d->turnRules = d->ruleTurnRules;
}

void EntryTableFields(CEntryTableDecoder* d)
{
    PointLayerParse(d);
    const uint16_t w = TakeU16(d);
    uint32_t count = w;
    uint32_t flags = 0;
    if (w & 0x8000) {
        count = w & 0x7FFF;
        flags = TakeU16(d);
    }
    if (d->failed || count * CEntryTableDecoder::kWideBytes + 2 * flags > d->Remaining()) {
        d->failed = 1;
        return;
    }
    d->wideCount = static_cast<uint16_t>(count);
    d->wideEntries = TakeCopy(d, count * CEntryTableDecoder::kWideBytes);
    d->flagCount = static_cast<uint16_t>(flags);
    d->flagEntries = NewArray<CFlagEntry>(flags);
    const uint8_t* p = TakeField(d, 2 * flags);
    for (uint32_t i = 0; p != nullptr && d->flagEntries != nullptr && i < flags; ++i, p += 2) {
        CFlagEntry& e = d->flagEntries[i];
        e.first = p[0];
        e.second = p[1];
        if (p[0] & 0x80) {
            e.type = 1;
            e.first = static_cast<uint8_t>(p[0] & 0x7F);
        } else if (p[0] & 0x40) {
            e.type = 2;
            e.first = static_cast<uint8_t>(p[0] & 0xBF);
        }
    }
    const uint32_t split = d->Remaining() / CEntryTableDecoder::kSplitBytes;
    d->splitCount = static_cast<uint16_t>(split);
    d->splitEntries = NewArray<CSplitEntry>(split);
    p = TakeField(d, split * CEntryTableDecoder::kSplitBytes);
    for (uint32_t i = 0; p != nullptr && d->splitEntries != nullptr && i < split; ++i, p += 28) {
        CSplitEntry& e = d->splitEntries[i];
        e.low = p[0] & 0x1F;
        e.high = static_cast<uint8_t>(p[0] >> 5);
        std::memcpy(e.bytes, p + 1, sizeof e.bytes);
    }
}

void EntryTableParse(CRecordDecoder* base)
{
    auto* d = static_cast<CEntryTableDecoder*>(base);
    EntryTableFields(d);
    FillJunctionRules(d);
}

// ---- Word lists (kind 21) --------------------------------------------------------------

void WordListClear(CRecordDecoder* base)
{
    auto* d = static_cast<CWordListDecoder*>(base);
    EngPoolFreeHooked(const_cast<uint8_t*>(d->entries));
    d->entries = nullptr;
    d->entryCount = 0;
}

void WordListParse(CRecordDecoder* base)
{
    auto* d = static_cast<CWordListDecoder*>(base);
    PointLayerParse(d);
    const uint32_t left = d->Remaining();
    if (left % 2 != 0) {
        d->failed = 1;
        return;
    }
    d->entryCount = static_cast<uint16_t>(left / 2);
    d->entries = TakeCopy(d, left);
}

// ---- Text panels (kind 22) -------------------------------------------------------------

void PanelClear(CRecordDecoder* base)
{
    auto* d = static_cast<CPanelDecoder*>(base);
    for (uint32_t i = 0; d->items != nullptr && i < d->itemCount; ++i) {
        FreeArray(d->items[i].elements);
    }
    FreeArray(d->items);
    FreeArray(d->data);
    FreeArray(d->nibbles);
    FreeArray(d->text);
    d->itemCount = 0;
    d->nibbleCount = 0;
    d->variableItems = 0;
}

constexpr uint32_t kValueBytes = 4;   // behind a "%"

uint8_t ElementType(char c)
{
    switch (c) {
    case '!':
        return 1;
    case '*':
        return 2;
    case '#':
        return 3;
    case '?':
        return 4;
    case '$':
        return 5;
    default:
        return 0;
    }
}

// The end of the pattern that starts at begin (its NUL or the block's end); the value bytes
// behind a "%" may hold NUL. count receives the number of elements.
uint32_t PatternEnd(const char* text, uint32_t begin, uint32_t length, uint32_t* count)
{
    *count = 0;
    uint32_t i = begin;
    while (i < length && text[i] != '\0') {
        if (text[i] == '%') {
            i += 1 + kValueBytes;
            continue;
        }
        *count += ElementType(text[i]) != 0 ? 1 : 0;
        ++i;
    }
    return i < length ? i : length;
}

void SplitPattern(char* text, uint32_t begin, uint32_t end, CPanelElement* elements, uint32_t count)
{
    int32_t current = -1;
    uint16_t column = 0;
    uint16_t row = 0;
    int64_t number = -1;    // the digits behind an "@", -1 none
    bool inNumber = false;
    auto finish = [&]() {
        if (current >= 0 && number >= 0) {
            elements[current].number = static_cast<int32_t>(number);
        }
        number = -1;
    };
    for (uint32_t j = begin; j < end;) {
        const char c = text[j];
        if (const uint8_t type = ElementType(c); type != 0 && static_cast<uint32_t>(current + 1) < count) {
            text[j] = '\0';
            finish();
            CPanelElement& e = elements[++current];
            e = CPanelElement{text + j + 1, -1, type, 5, column, row};
            inNumber = false;
            ++j;
            continue;
        }
        if (inNumber && c >= '0' && c <= '9') {
            number = number < 100000000 ? number * 10 + (c - '0') : number;
            ++j;
            continue;
        }
        inNumber = false;
        switch (c) {
        case '%':
            text[j] = '\0';
            if (current >= 0 && j + kValueBytes < end) {
                const auto* v = reinterpret_cast<const uint8_t*>(text + j + 1);
                elements[current].value = static_cast<int32_t>(LoadU32(v));
            }
            j += 1 + kValueBytes;
            continue;
        case '@':
            text[j] = '\0';
            inNumber = true;
            number = 0;
            break;
        case '|':
            text[j] = '\0';
            ++column;
            break;
        case '^':
            text[j] = '\0';
            column = 0;
            ++row;
            break;
        default:
            break;
        }
        ++j;
    }
    finish();
}

void PanelParse(CRecordDecoder* base)
{
    auto* d = static_cast<CPanelDecoder*>(base);
    PointLayerParse(d);
    if (d->Remaining() < 2) {
        return;
    }
    const uint16_t w = TakeU16(d);
    const uint32_t count = w & 0x3FFF;
    const bool variable = (w & 0x4000) != 0;
    if (count == 0 || d->Remaining() < 2 * count) {
        return;
    }
    d->variableItems = variable ? 1 : 0;
    d->itemCount = static_cast<uint16_t>(count);
    d->items = NewArray<CPanelItem>(count);
    if (!variable) {
        d->data = TakeCopy(d, 2 * count);
        for (uint32_t i = 0; d->items != nullptr && d->data != nullptr && i < count; ++i) {
            d->items[i].data = d->data + 2 * i;
            d->items[i].size = 2;
        }
    } else {
        const uint8_t* sizes = TakeField(d, count);
        uint32_t total = 0;
        for (uint32_t i = 0; sizes != nullptr && i < count; ++i) {
            total += sizes[i];
        }
        d->data = TakeCopy(d, total);
        uint32_t at = 0;
        for (uint32_t i = 0; !d->failed && d->items != nullptr && i < count; ++i) {
            d->items[i].data = d->data != nullptr ? d->data + at : nullptr;
            d->items[i].size = sizes[i];
            at += sizes[i];
        }
    }
    if (d->failed) {
        return;
    }
    if ((w & 0x8000) && d->Remaining() > 0) {
        const uint32_t k = TakeU8(d);
        const uint8_t* p = TakeField(d, (k + 1) / 2);
        d->nibbleCount = static_cast<uint16_t>(k);
        d->nibbles = p != nullptr ? NewArray<uint8_t>(k) : nullptr;
        for (uint32_t i = 0; d->nibbles != nullptr && i < k; ++i) {
            d->nibbles[i] = static_cast<uint8_t>((i % 2 == 0) ? p[i / 2] >> 4 : p[i / 2] & 0x0F);
        }
        if (d->failed) {
            return;
        }
    }
    const uint32_t length = d->Remaining();
    d->text = NewArray<char>(length + 1);
    const uint8_t* p = TakeField(d, length);
    if (d->text == nullptr || p == nullptr || d->items == nullptr) {
        return;
    }
    std::memcpy(d->text, p, length);
    uint32_t begin = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t elements = 0;
        const uint32_t end = PatternEnd(d->text, begin, length, &elements);
        CPanelItem& item = d->items[i];
        item.elementCount = static_cast<uint16_t>(elements);
        item.elements = NewArray<CPanelElement>(elements);
        if (item.elements != nullptr) {
            SplitPattern(d->text, begin, end, item.elements, elements);
        }
        begin = end < length ? end + 1 : length;
    }
}

// ---- Groups of 4-bit values (kind 23) --------------------------------------------------

void GroupClear(CRecordDecoder* base)
{
    auto* d = static_cast<CGroupDecoder*>(base);
    for (uint32_t i = 0; d->groups != nullptr && i <= d->groupCount; ++i) {
        FreeArray(d->groups[i].entries);
    }
    for (uint32_t i = 0; d->lists != nullptr && i < d->listCount; ++i) {
        FreeArray(d->lists[i].values);
    }
    FreeArray(d->groups);
    FreeArray(d->lists);
    d->groupCount = 0;
    d->listCount = 0;
    FreeArray(d->laneItems);
    FreeArray(d->laneSubJunctions);
    FreeArray(d->laneDescriptors);
    static_cast<CLaneRecordDecoder&>(*d).mainPoint = GeoMapPoint{0, 0};
    d->itemCount = d->subJunctionCount = d->descriptorCount = 0;
    d->items = nullptr;
    d->subJunctions = nullptr;
    d->descriptors = nullptr;
}

// The lane items of a group from position at in the shared array; null when it is missing.
const CLaneItem* FillLaneItems(CGroupDecoder* d, const CEntryGroup& group, uint32_t at)
{
    if (d->laneItems == nullptr || group.entries == nullptr) {
        return nullptr;
    }
    for (uint32_t i = 0; i < group.count; ++i) {
        const CGroupEntry& e = group.entries[i];
        d->laneItems[at + i] = CLaneItem{e.bytes[0], e.bytes[1], e.high, e.low};
    }
    return d->laneItems + at;
}

void FillLanes(CGroupDecoder* d)
{
    d->mainPoint = d->point;
    if (d->failed || d->groups == nullptr) {
        return;
    }
    uint32_t total = 0;
    for (uint32_t k = 0; k <= d->groupCount; ++k) {
        total += d->groups[k].count;
    }
    d->laneItems = NewArray<CLaneItem>(total);
    d->itemCount = static_cast<uint8_t>(d->groups[0].count);
    d->items = FillLaneItems(d, d->groups[0], 0);
    uint32_t at = d->groups[0].count;
    d->subJunctionCount = static_cast<uint8_t>(d->groupCount);
    d->laneSubJunctions = NewArray<CLaneSubJunction>(d->groupCount);
    for (uint32_t k = 1; d->laneSubJunctions != nullptr && k <= d->groupCount; ++k) {
        const CEntryGroup& g = d->groups[k];
        CLaneSubJunction& s = d->laneSubJunctions[k - 1];
        s.dx = static_cast<int8_t>(g.header[0]);
        s.dy = static_cast<int8_t>(g.header[1]);
        s.itemCount = static_cast<uint8_t>(g.count);
        s.items = FillLaneItems(d, g, at);
        at += g.count;
    }
    d->subJunctions = d->laneSubJunctions;
    d->descriptorCount = static_cast<uint8_t>(d->listCount);
    d->laneDescriptors = d->lists != nullptr ? NewArray<CLaneArmDescriptor>(d->listCount) : nullptr;
    for (uint32_t j = 0; d->laneDescriptors != nullptr && j < d->listCount; ++j) {
        const CNibbleList& l = d->lists[j];
        CLaneArmDescriptor& a = d->laneDescriptors[j];
        a.pairs = l.values;
        a.value = l.value;
        a.arm = l.byte;
        a.pairCount = l.values != nullptr ? static_cast<uint8_t>(l.count / 2) : uint8_t{0};
    }
    d->descriptors = d->laneDescriptors;
}

void TakeGroupEntries(CRecordDecoder* d, CEntryGroup* group, uint32_t count)
{
    const uint8_t* p = TakeField(d, 3 * count);
    if (group == nullptr) {
        return;
    }
    group->count = static_cast<uint16_t>(count);
    group->entries = p != nullptr ? NewArray<CGroupEntry>(count) : nullptr;
    for (uint32_t i = 0; group->entries != nullptr && i < count; ++i, p += 3) {
        group->entries[i] = CGroupEntry{{p[0], p[1]}, Nibble(p[2] >> 4), Nibble(p[2] & 0x0F)};
    }
}

void GroupFields(CGroupDecoder* d)
{
    PointLayerParse(d);
    const uint32_t groups = TakeU8(d);
    const uint32_t lists = TakeU8(d);
    const uint32_t first = TakeU8(d);
    const uint8_t* groupSizes = TakeField(d, groups);
    const uint8_t* listSizes = TakeField(d, lists);
    if (d->failed) {
        return;
    }
    d->groupCount = static_cast<uint16_t>(groups);
    d->groups = NewArray<CEntryGroup>(groups + 1);
    TakeGroupEntries(d, d->groups, first);
    for (uint32_t k = 1; k <= groups && !d->failed; ++k) {
        const uint8_t* header = TakeField(d, 2);
        CEntryGroup* group = d->groups != nullptr ? &d->groups[k] : nullptr;
        if (group != nullptr && header != nullptr) {
            group->header[0] = header[0];
            group->header[1] = header[1];
        }
        TakeGroupEntries(d, group, groupSizes[k - 1]);
    }
    d->listCount = static_cast<uint16_t>(lists);
    d->lists = NewArray<CNibbleList>(lists);
    for (uint32_t j = 0; j < lists && !d->failed; ++j) {
        const uint8_t byte = TakeU8(d);
        const uint16_t value = TakeU16(d);
        const uint8_t* p = TakeField(d, listSizes[j]);
        if (d->lists == nullptr || p == nullptr) {
            continue;
        }
        CNibbleList& list = d->lists[j];
        list.byte = byte;
        list.value = value;
        list.count = static_cast<uint16_t>(2 * listSizes[j]);
        list.values = NewArray<uint8_t>(list.count);
        for (uint32_t i = 0; list.values != nullptr && i < listSizes[j]; ++i) {
            list.values[2 * i] = Nibble(p[i] >> 4);
            list.values[2 * i + 1] = Nibble(p[i] & 0x0F);
        }
    }
}

void GroupParse(CRecordDecoder* base)
{
    auto* d = static_cast<CGroupDecoder*>(base);
    GroupFields(d);
    FillLanes(d);
}

// ---- Named values (kind 24) ------------------------------------------------------------

void NamedValueClear(CRecordDecoder* base)
{
    auto* d = static_cast<CNamedValueDecoder*>(base);
    for (uint32_t i = 0; d->entries != nullptr && i < d->entryCount; ++i) {
        FreeArray(d->entries[i].text);
    }
    FreeArray(d->entries);
    d->entryCount = 0;
}

void NamedValueParse(CRecordDecoder* base)
{
    auto* d = static_cast<CNamedValueDecoder*>(base);
    PointLayerParse(d);
    const uint32_t count = TakeU8(d);
    if (d->failed) {
        return;
    }
    d->entryCount = static_cast<uint16_t>(count);
    d->entries = NewArray<CNamedValue>(count);
    for (uint32_t i = 0; i < count && !d->failed; ++i) {
        const uint8_t length = TakeU8(d);
        uint8_t* text = TakeCopy(d, length);
        const uint32_t value = TakeU32(d);
        const uint8_t byte = TakeU8(d);
        const uint16_t word = TakeU16(d);
        if (d->entries == nullptr) {
            FreeArray(text);
            continue;
        }
        d->entries[i] = CNamedValue{length, text, value, byte, word};
    }
}

// The point level, the kind's parse and, for kinds with arrays, its clear and release.
template <class T>
int InitDetail(T* d, uint16_t depth, CRecordDecoder::ParseOp parse, CRecordDecoder::ResetOp clear)
{
    if (!InitPointLayer(d, depth)) {
        return 0;
    }
    d->kind = T::kKind;
    d->identifier = -1;
    if (clear != nullptr && !(CRecordDecoder::Push<CRecordDecoder::ResetOp>(d, d->reset, clear) &&
                              CRecordDecoder::Push<CRecordDecoder::DestroyOp>(d, d->destroy, clear))) {
        return 0;
    }
    return CRecordDecoder::Push<CRecordDecoder::ParseOp>(d, d->parse, parse);
}

}  // namespace

int InitDirectedValue(CDirectedValueDecoder* d, uint16_t depth)
{
    if (!InitDetail(d, depth, &DirectedParse, nullptr)) {
        return 0;
    }
    DirectedDefaults(d);
    FillConnectionPoint(d);
    return 1;
}

int InitEntryTable(CEntryTableDecoder* d, uint16_t depth)
{
    return InitDetail(d, depth, &EntryTableParse, &EntryTableClear);
}

int InitWordList(CWordListDecoder* d, uint16_t depth)
{
    return InitDetail(d, depth, &WordListParse, &WordListClear);
}

int InitPanel(CPanelDecoder* d, uint16_t depth)
{
    return InitDetail(d, depth, &PanelParse, &PanelClear);
}

int InitGroup(CGroupDecoder* d, uint16_t depth)
{
    return InitDetail(d, depth, &GroupParse, &GroupClear);
}

int InitNamedValue(CNamedValueDecoder* d, uint16_t depth)
{
    return InitDetail(d, depth, &NamedValueParse, &NamedValueClear);
}

CDirectedValueDecoder* CreateDirectedValueDecoder()
{
    return CreateKindDecoder<CDirectedValueDecoder>(&InitDirectedValue, CDirectedValueDecoder::kLevels);
}

CEntryTableDecoder* CreateEntryTableDecoder()
{
    return CreateKindDecoder<CEntryTableDecoder>(&InitEntryTable, CEntryTableDecoder::kLevels);
}

CWordListDecoder* CreateWordListDecoder()
{
    return CreateKindDecoder<CWordListDecoder>(&InitWordList, CWordListDecoder::kLevels);
}

CPanelDecoder* CreatePanelDecoder()
{
    return CreateKindDecoder<CPanelDecoder>(&InitPanel, CPanelDecoder::kLevels);
}

CGroupDecoder* CreateGroupDecoder()
{
    return CreateKindDecoder<CGroupDecoder>(&InitGroup, CGroupDecoder::kLevels);
}

CNamedValueDecoder* CreateNamedValueDecoder()
{
    return CreateKindDecoder<CNamedValueDecoder>(&InitNamedValue, CNamedValueDecoder::kLevels);
}
