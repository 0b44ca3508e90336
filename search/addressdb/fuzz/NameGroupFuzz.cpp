// libFuzzer target of the brand-names reader and the group-definition parser: the first byte
// chooses, the rest is a brand-names file or a definition text (then also read as a
// distribution, an additional-field list and a word list). Whatever the bytes, the readers
// must stay within their records and bounds: at most 255 value items, names terminated.
#include "CNameGroupTable.h"
#include "CNameList.h"
#include "DbBrandTables.h"
#include "DbStreetNames.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

void BrandNames(const uint8_t* data, size_t size)
{
    CBrandNames names;
    if (!names.Parse(data, size)) {
        Check(names.Count() == 0);
        return;
    }
    for (uint32_t id = 0; id <= uint32_t{names.Count()} + 1; ++id) {
        Check(std::strlen(names.GetName(static_cast<uint16_t>(id))) <= CBrandNames::kNameBytes);
        names.GetClass(static_cast<uint16_t>(id));
    }
}

void Definition(const std::string& text)
{
    constexpr uint32_t kLayers = 16;
    CNameGroupLayer layers[kLayers];
    uint8_t used[kLayers] = {};
    for (uint32_t i = 0; i < kLayers; ++i) {
        layers[i].tableIndex = static_cast<int16_t>(i % 3 == 0 ? -1 : 1);
        layers[i].column = static_cast<uint16_t>(i);
    }
    CNameGroupTable group;
    group.mapNumber = 1;
    const bool ok = group.ParseDefinition(text.c_str(), used, layers, kLayers, 3, 40, false);
    Check(group.Items().size() <= CNameGroupTable::kMaxItems);
    Check(ok || group.MemberCount() == 0);
    for (uint16_t m = 0; m < group.MemberCount(); ++m) {
        Check(group.MemberLayer(m) >= 40 && group.MemberLayer(m) < 40 + kLayers);
    }
    group.ParseDistribution(text.c_str());
    for (uint32_t c = 0; c < 300; ++c) {
        const uint16_t layer = group.GetValue(c);
        Check(group.MemberCount() == 0 || (layer >= 40 && layer < 40 + kLayers));
        group.GetMappedIndex(static_cast<uint16_t>(c));
    }
    CNameList registry;
    group.ParseAddFields(text.c_str(), registry);
    CNamePartSet* set = nullptr;
    if (SetNameList(set, 0, text.c_str(), text.c_str(), CNamePartSet::kPrefixes, nullptr, nullptr)) {
        char composite[kDbNameBuffer];
        char base[kDbNameBuffer];
        const CDbCollation collation(0);
        set->SplitName(text.c_str(), composite, base, nullptr, nullptr, &collation, true);
        Check(std::strlen(composite) <= kDbNameChars);
        delete set;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        BrandNames(data + 1, size - 1);
    } else {
        Definition(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    }
    return 0;
}
