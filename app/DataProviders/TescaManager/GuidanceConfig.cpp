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

int cvnGuidanceConfig_t::Serialize(cvnCSerialBuffer& buffer) const
{
    for (bool present : hasGroup) {
        const uint8_t flag = present ? 1 : 0;
        if (buffer.Write(&flag, 1) != 0)
            return -1;
    }
    if (!hasGroup[0])
        return 0;
    const GuidanceParameters& g = group1;
    return buffer.Write(&g.first, 4) | buffer.Write(&g.second, 4) | buffer.Write(&g.worldRegion, 4) |
           buffer.Write(&g.third, 2) | buffer.Write(&g.fourth, 2) | buffer.Write(&g.fifth, 2) |
           buffer.Write(&g.sixth, 2);
}

int cvnGuidanceConfig_t::DeSerialize(cvnCSerialBuffer& buffer)
{
    for (bool& present : hasGroup) {
        uint8_t flag = 0;
        if (buffer.Read(&flag, 1) != 0)
            return -1;
        present = flag != 0;
    }
    if (!hasGroup[0])
        return 0;
    GuidanceParameters g;
    if ((buffer.Read(&g.first, 4) | buffer.Read(&g.second, 4) | buffer.Read(&g.worldRegion, 4) |
         buffer.Read(&g.third, 2) | buffer.Read(&g.fourth, 2) | buffer.Read(&g.fifth, 2) | buffer.Read(&g.sixth, 2)) != 0)
        return -1;
    g.explication = group1.explication;
    group1 = g;
    return 0;
}
