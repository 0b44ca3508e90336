#include "CUserDatumSettingsImp.h"

#include "SettingsAccess.h"
#include "SettingsItems.h"
#include "SettingsSchema.h"

namespace {

uint32_t SectionId(bool primary, int key)
{
    return SettingsSchema::SettingId(
        primary ? SettingsSchema::kPrimaryUserDatum : SettingsSchema::kSecondaryUserDatum, key);
}

QList<uint32_t> SectionIds(bool primary)
{
    QList<uint32_t> ids;
    for (int key = 0; key < CUserDatumSettingsImp::kKeyCount; ++key)
        ids.append(SectionId(primary, key));
    return ids;
}

}  // namespace

CUserDatumSettingsImp::CUserDatumSettingsImp(bool primary, QObject* parent)
    : CvnDataConsumer(MakeSettingItems(SectionIds(primary))), m_primary(primary)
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
    const auto id = static_cast<uint32_t>(dataId);
    const int key = static_cast<int>(id & 0xFF);
    if (key >= kKeyCount || id != Id(key))
        return;
    cvnCSettingValue value;
    if (!ReadSettingItem(FindData(id, index), value))
        return;
    m_values[key] = value.GetDouble();
    m_loaded = true;
}

void CUserDatumSettingsImp::Set(int key, double value)
{
    m_values[key] = value;
    WriteDoubleSetting(Id(key), value, true);
}
