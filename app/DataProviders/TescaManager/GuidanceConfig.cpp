#include "GuidanceConfig.h"

#include "cvnCSerialBuffer.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>

namespace {

constexpr const char* kExplications[] = {
    "Turn around", "Ramp",  "Unnamed road", "Exit",       "Exit",  "Enter",      "North",      "North East", "East",
    "South East",  "South", "South West",   "West",       "North West", "Start", "Toll Road", "Proceed to",
    "Leave major road",
};

}  // namespace

int GuidanceLanguageOf(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::English:
        return locale.territory() == QLocale::UnitedKingdom ? 1 : 0;
    case QLocale::Croatian:
    case QLocale::Czech:
    case QLocale::Estonian:
    case QLocale::Greek:
    case QLocale::Latvian:
    case QLocale::Lithuanian:
    case QLocale::Polish:
    case QLocale::Russian:
    case QLocale::Slovenian:
    case QLocale::Ukrainian:
    case QLocale::Bosnian:
        return 1;
    case QLocale::French:
        return 2;
    case QLocale::German:
        return 3;
    case QLocale::Dutch:
        return 4;
    case QLocale::Italian:
        return 5;
    case QLocale::Spanish:
        return 6;
    case QLocale::Danish:
        return 7;
    case QLocale::NorwegianBokmal:
    case QLocale::NorwegianNynorsk:
        return 8;
    case QLocale::Finnish:
        return 9;
    case QLocale::Swedish:
        return 10;
    case QLocale::Portuguese:
        return 11;
    case QLocale::Japanese:
        return 12;
    default:
        return 0;
    }
}

int WorldRegionOf(const QLocale& locale)
{
    switch (locale.territory()) {
    case QLocale::BosniaAndHerzegovina:
    case QLocale::Croatia:
    case QLocale::CzechRepublic:
    case QLocale::Estonia:
    case QLocale::Finland:
    case QLocale::France:
    case QLocale::Germany:
    case QLocale::Greece:
    case QLocale::Italy:
    case QLocale::Latvia:
    case QLocale::Lithuania:
    case QLocale::Netherlands:
    case QLocale::Poland:
    case QLocale::Russia:
    case QLocale::Slovenia:
    case QLocale::Spain:
    case QLocale::Sweden:
    case QLocale::Ukraine:
    case QLocale::UnitedKingdom:
        return 2;
    default:
        return 0;
    }
}

const char* ExplicationSource(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(std::size(kExplications)))
        return nullptr;
    return kExplications[kind];
}

int ExplicationText(int kind, char16_t* buffer, size_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return -1;
    const char* source = ExplicationSource(kind);
    const QString text = source != nullptr ? QCoreApplication::translate("EXPLICATIONS", source) : QString();
    const size_t length = std::min(static_cast<size_t>(text.size()), capacity - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), length, buffer);
    buffer[length] = 0;
    return 0;
}

namespace {

// The group's numbers in the first part's 20 bytes, in their order, little-endian.
void PackGroup(const GuidanceParameters& group, cvnOptionalPart1_t* part)
{
    uint8_t* at = part->values;
    const auto put = [&at](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            *at++ = static_cast<uint8_t>(value >> (8 * i));
    };
    put(static_cast<uint32_t>(group.first), 4);
    put(static_cast<uint32_t>(group.second), 4);
    put(static_cast<uint32_t>(group.worldRegion), 4);
    for (int16_t value : {group.third, group.fourth, group.fifth, group.sixth})
        put(static_cast<uint16_t>(value), 2);
    part->callback = reinterpret_cast<void (*)()>(group.explication);
}

GuidanceParameters UnpackGroup(const cvnOptionalPart1_t& part)
{
    const uint8_t* at = part.values;
    const auto get = [&at](int bytes) {
        uint32_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<uint32_t>(*at++) << (8 * i);
        return value;
    };
    GuidanceParameters group;
    group.first = static_cast<int32_t>(get(4));
    group.second = static_cast<int32_t>(get(4));
    group.worldRegion = static_cast<int32_t>(get(4));
    group.third = static_cast<int16_t>(get(2));
    group.fourth = static_cast<int16_t>(get(2));
    group.fifth = static_cast<int16_t>(get(2));
    group.sixth = static_cast<int16_t>(get(2));
    group.explication = reinterpret_cast<ExplicationCallback>(part.callback);
    return group;
}

}  // namespace

void cvnGuidanceConfig_t::SetFirstGroup(const GuidanceParameters& group)
{
    cvnOptionalPart1_t part;
    PackGroup(group, &part);
    parts.Set(&part, nullptr, nullptr, nullptr);
}

bool cvnGuidanceConfig_t::FirstGroup(GuidanceParameters* group) const
{
    if (parts.first == nullptr)
        return false;
    if (group)
        *group = UnpackGroup(*parts.first);
    return true;
}

int cvnGuidanceConfig_t::Serialize(cvnCSerialBuffer& buffer) const
{
    const bool present[4] = {parts.first != nullptr, parts.second != nullptr, parts.third != nullptr,
                             parts.fourth != nullptr};
    for (bool flag : present) {
        const uint8_t byte = flag ? 1 : 0;
        if (buffer.Write(&byte, 1) != 0)
            return -1;
    }
    if (!present[0])
        return 0;
    return buffer.Write(parts.first->values, sizeof parts.first->values);
}

int cvnGuidanceConfig_t::DeSerialize(cvnCSerialBuffer& buffer)
{
    bool present[4] = {};
    for (bool& flag : present) {
        uint8_t byte = 0;
        if (buffer.Read(&byte, 1) != 0)
            return -1;
        flag = byte != 0;
    }
    // Only the first group's numbers travel; the others come back present and empty.
    cvnOptionalPart1_t first;
    if (present[0]) {
        if (buffer.Read(first.values, sizeof first.values) != 0)
            return -1;
        if (parts.first != nullptr)
            first.callback = parts.first->callback;
    }
    const cvnOptionalPart2_t second;
    const cvnOptionalPart3_t third;
    const cvnOptionalPart4_t fourth;
    parts.Set(present[0] ? &first : nullptr, present[1] ? &second : nullptr, present[2] ? &third : nullptr,
              present[3] ? &fourth : nullptr);
    return 0;
}
