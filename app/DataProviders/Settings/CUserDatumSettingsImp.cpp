#include "CUserDatumSettingsImp.h"

#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"

namespace {

int Section(bool primary)
{
    return primary ? SettingsSchema::kPrimaryUserDatum : SettingsSchema::kSecondaryUserDatum;
}

uint32_t SectionId(bool primary, int key)
{
    return SettingsSchema::SettingId(Section(primary), key);
}

}  // namespace

CUserDatumSettingsImp::CUserDatumSettingsImp(bool primary, QObject* parent)
    : CvnDataConsumer(MakeSectionSettingItems(Section(primary), kKeyCount)), m_primary(primary)
{
    setParent(parent);
    SubscribeAll();
}

CUserDatumSettingsImp::~CUserDatumSettingsImp()
{
    UnsubscribeAll();
}

uint32_t CUserDatumSettingsImp::Id(int key) const
{
    return SectionId(m_primary, key);
}

void CUserDatumSettingsImp::OnDataArrived(int dataId, int index)
{
    int key = 0;
    cvnCSettingValue value;
    if (!ReadSectionArrival(*this, Section(m_primary), kKeyCount, dataId, index, key, value))
        return;
    m_values[key] = value.GetDouble();
    m_loaded = true;
}

void CUserDatumSettingsImp::Set(int key, double value)
{
    m_values[key] = value;
    WriteDoubleSetting(Id(key), value, true);
}
