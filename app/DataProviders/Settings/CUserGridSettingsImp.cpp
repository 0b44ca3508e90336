#include "CUserGridSettingsImp.h"

#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"

#include <QCoreApplication>

namespace {

struct Choice {
    const char* name;
    int value;
};

const Choice kProjections[] = {
    {QT_TRANSLATE_NOOP("QObject", "Transverse Mercator"), 0},
    {QT_TRANSLATE_NOOP("QObject", "Lambert Conical"), 1},
    {QT_TRANSLATE_NOOP("QObject", "Stereographic"), 4},
    {QT_TRANSLATE_NOOP("QObject", "Oblique Mercator"), 2},
    {QT_TRANSLATE_NOOP("QObject", "Polyconical"), 3},
};
const Choice kLambertVariants[] = {
    {QT_TRANSLATE_NOOP("QObject", "One Standard"), 1},
    {QT_TRANSLATE_NOOP("QObject", "Two Standard"), 0},
};
const Choice kObliqueMercatorVariants[] = {
    {QT_TRANSLATE_NOOP("QObject", "Point Azimuth"), 0},
    {QT_TRANSLATE_NOOP("QObject", "Two Points"), 1},
};
const Choice kStereographicVariants[] = {
    {QT_TRANSLATE_NOOP("QObject", "Scale At North Pole"), 0},
    {QT_TRANSLATE_NOOP("QObject", "Scale At South Pole"), 1},
    {QT_TRANSLATE_NOOP("QObject", "Scale At Par"), 2},
    {QT_TRANSLATE_NOOP("QObject", "Oblique"), 3},
    {QT_TRANSLATE_NOOP("QObject", "Equatorial"), 4},
};

struct Choices {
    const Choice* begin = nullptr;
    const Choice* end = nullptr;
};

template <size_t N>
Choices All(const Choice (&choices)[N])
{
    return {choices, choices + N};
}

// The variants by projection value; projections 0 and 3 (and unknown ones) have none.
Choices VariantsOf(int projection)
{
    switch (projection) {
    case 1: return All(kLambertVariants);
    case 2: return All(kObliqueMercatorVariants);
    case 4: return All(kStereographicVariants);
    default: return {};
    }
}

QStringList NamesOf(Choices choices)
{
    QStringList names;
    for (const Choice* c = choices.begin; c != choices.end; ++c)
        names.append(QCoreApplication::translate("QObject", c->name));
    return names;
}

QList<int> ValuesOf(Choices choices)
{
    QList<int> values;
    for (const Choice* c = choices.begin; c != choices.end; ++c)
        values.append(c->value);
    return values;
}

int Section(bool primary)
{
    return primary ? SettingsSchema::kPrimaryUserGrid : SettingsSchema::kSecondaryUserGrid;
}

uint32_t SectionId(bool primary, int key)
{
    return SettingsSchema::SettingId(Section(primary), key);
}

}  // namespace

CUserGridSettingsImp::CUserGridSettingsImp(bool primary, QObject* parent)
    : CvnDataConsumer(MakeSectionSettingItems(Section(primary), kKeyCount)), m_primary(primary)
{
    setParent(parent);
    SubscribeAll();
}

CUserGridSettingsImp::~CUserGridSettingsImp()
{
    UnsubscribeAll();
}

uint32_t CUserGridSettingsImp::Id(int key) const
{
    return SectionId(m_primary, key);
}

void CUserGridSettingsImp::OnDataArrived(int dataId, int index)
{
    int key = 0;
    cvnCSettingValue value;
    if (!ReadSectionArrival(*this, Section(m_primary), kKeyCount, dataId, index, key, value))
        return;
    if (key == kPrimaryFunction)
        m_projection = static_cast<int16_t>(value.GetInt());
    else if (key == kSecondaryFunction)
        m_variant = static_cast<int16_t>(value.GetInt());
    else
        m_values[key] = value.GetDouble();
    m_loaded = true;
}

QStringList CUserGridSettingsImp::GetUserGridNames()
{
    return NamesOf(All(kProjections));
}

QList<int> CUserGridSettingsImp::GetUserGridValues()
{
    return ValuesOf(All(kProjections));
}

QStringList CUserGridSettingsImp::GetUserGridSubNames()
{
    return NamesOf(VariantsOf(m_projection));
}

QList<int> CUserGridSettingsImp::GetUserGridSubValues()
{
    return ValuesOf(VariantsOf(m_projection));
}

void CUserGridSettingsImp::SetUserGrid(int value)
{
    m_projection = static_cast<int16_t>(value);
    WriteIntSetting(Id(kPrimaryFunction), value, true);
}

void CUserGridSettingsImp::SetUserGridSub(int value)
{
    m_variant = static_cast<int16_t>(value);
    WriteIntSetting(Id(kSecondaryFunction), value, true);
}

void CUserGridSettingsImp::SetDouble(int key, double value)
{
    m_values[key] = value;
    WriteDoubleSetting(Id(key), value, true);
}
