#include "DateTimeServices.h"

#include "CTimeZoneReader.h"
#include "cvnCDataItem.h"
#include "cvnCManager.h"
#include "cvnPVTData.h"

namespace {

constexpr uint32_t kCurrentPositionId = 0x02000003;

class DefaultDateTimeServices : public IDateTimeServices {
public:
    QString GetTimeZoneFileName() override
    {
        const char* name = cvnCManager::GetIniValue("TIME_ZONE_DATA", "GeoDatTZ");
        return name != nullptr ? QString::fromLocal8Bit(name) : QString();
    }
    std::unique_ptr<ITimeZoneReader> CreateTimeZoneReader() override { return std::make_unique<CTimeZoneReader>(); }
    bool ReadCurrentPosition(cvnPositionData_t& position) override
    {
        cvnCDataItem<cvnPVTData_t> item(kCurrentPositionId, true);
        if (cvnCManager::GetData(&item) != 0 || item.Lock() != 0)
            return false;
        position = item.Record().position;
        item.Unlock();
        return true;
    }
};

IDateTimeServices* g_services = nullptr;

}  // namespace

void SetDateTimeServices(IDateTimeServices* services)
{
    g_services = services;
}

IDateTimeServices& GetDateTimeServices()
{
    static DefaultDateTimeServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}
