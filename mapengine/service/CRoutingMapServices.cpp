#include "CRoutingMapServices.h"

#include "CIniConfigFile.h"
#include "CMapConfigStartup.h"
#include "CRoutingConfig.h"
#include "CRoutingLayers.h"

namespace {
CRoutingMapServices g_services;
}

double CRoutingMapServices::LengthToDistance(uint32_t length) const
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr ? config->LengthToDistance(length) : 0.0;
}

uint32_t CRoutingMapServices::DistanceToLength(double distance) const
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr ? config->DistanceToLength(distance) : 0;
}

void CRoutingMapServices::RefreshRoutingSummary()
{
    CRoutingSummary::Refresh();
}

uint32_t CRoutingMapServices::LoadImageSet(uint32_t map, IRoutingConfigFile& file, const char* key)
{
    char first[4];
    file.GetString(key, "0", "", first, sizeof first);
    if (first[0] == '\0')
        return kImageSetEmpty;
    CIniFile* ini = nullptr;
    if (auto* mapFile = dynamic_cast<CMapIniConfigFile*>(&file))
        ini = mapFile->File();
    else if (auto* own = dynamic_cast<CIniConfigFile*>(&file))
        ini = &own->File();
    if (ini == nullptr)
        return CImageList::kOpenFailed;
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_images.LoadFromIni(map, *ini, key);
}

void CRoutingMapServices::Install()
{
    EngSetMapServiceServices(&g_services);
}
