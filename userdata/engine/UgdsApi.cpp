// The facade: one-line forwarders to the engine.
#include "UgdsApi.h"

#include "UGDS.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double kLatUnitsPerDegree = 11930464.71;
constexpr double kLonUnitsPerDegree = 5965232.355;

}  // namespace

UgdsApi::~UgdsApi()
{
    DeInit();
}

int UgdsApi::Create()
{
    if (!engine_)
        engine_ = new (std::nothrow) UGDS;
    return engine_ ? 1 : 0;
}

int UgdsApi::Init(const UgdsInitParams_t& params)
{
    return engine_ ? engine_->Init(params) : 0;
}

int UgdsApi::DeInit()
{
    if (!engine_)
        return 0;
    const int result = engine_->Initialised() ? engine_->DeInit() : 1;
    delete engine_;
    engine_ = nullptr;
    return result;
}

int UgdsApi::Recreate()
{
    return engine_ ? engine_->Recreate() : 0;
}

int UgdsApi::ChangeInitParameter(int parameter, const char16_t* text)
{
    return engine_ ? engine_->ChangeInitParameter(parameter, text) : 0;
}

int UgdsApi::GetLastError() const
{
    return engine_ ? engine_->LastError() : UGDS_ERR_NOT_INITIALISED;
}

int UgdsApi::GetLastErrorDetails() const
{
    return engine_ ? engine_->LastErrorDetails() : 0;
}

void UgdsApi::SetWriteOption(uint8_t option)
{
    if (engine_)
        engine_->SetWriteOption(option);
}

uint8_t UgdsApi::GetWriteOption() const
{
    return engine_ ? engine_->WriteOption() : 0;
}

uint32_t UgdsApi::LatToStoreUnits(UgdsStorePoint_t& point, double latitude)
{
    latitude = std::clamp(latitude, -90.0, 90.0);
    point.lat = static_cast<uint32_t>((90.0 - latitude) * kLatUnitsPerDegree);
    return point.lat;
}

uint32_t UgdsApi::LonToStoreUnits(UgdsStorePoint_t& point, double longitude)
{
    if (longitude > 180.0)
        longitude = std::fmod(longitude, 180.0) - 180.0;
    else if (longitude < -180.0)
        longitude = std::fmod(longitude, 180.0) + 180.0;
    point.lon = static_cast<uint32_t>((longitude + 180.0) * kLonUnitsPerDegree);
    return point.lon;
}
