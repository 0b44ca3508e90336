#include "SIRFSettingData.h"

SIRFSettingData::SIRFSettingData(QObject* parent)
    : CvnDataConsumer(1, new cvnCSirfSettingsData(kSettingsId, true))
{
    setParent(parent);
    Subscribe(kSettingsId);
}

SIRFSettingData::~SIRFSettingData()
{
    Unsubscribe(kSettingsId);
}

void SIRFSettingData::OnDataArrived(int dataId, int index)
{
    const uint32_t id = static_cast<uint32_t>(dataId);
    if (id != kSettingsId)
        return;
    auto* item = dynamic_cast<cvnCSirfSettingsData*>(FindData(id, index));
    if (item == nullptr || item->Lock() != 0)
        return;
    m_record = item->Record();
    item->Unlock();
    emit SIRFDataChanged();
}
