#include "BusSettings.h"

#include "cvnCDataItem.h"
#include "cvnCManager.h"

std::optional<cvnCSettingValue> ReadBusSetting(uint32_t id)
{
    cvnCDataItem<cvnCSettingValue> item(id, true);
    if (cvnCManager::GetData(&item) != 0 || item.Lock() != 0)
        return std::nullopt;
    cvnCSettingValue value = item.Record();
    item.Unlock();
    return value;
}
