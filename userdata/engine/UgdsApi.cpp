// The facade: one-line forwarders to the engine.
#include "UgdsApi.h"

#include "UGDS.h"
#include "UgdsMediaPoints.h"

#include <algorithm>
#include <cmath>
#include <new>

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

int UgdsApi::MP_Add(const char16_t* path, uint32_t type, uint32_t storage)
{
    return engine_ ? ::MP_Add(*engine_, path, type, storage) : 0;
}

int UgdsApi::MP_DeleteByPath(const char16_t* path)
{
    return engine_ ? ::MP_DeleteByPath(*engine_, path) : 0;
}

UgdsManager::UgdsID_t UgdsApi::MP_GetByFile(const char16_t* path)
{
    return engine_ ? ::MP_GetByFile(*engine_, path) : 0;
}

int UgdsApi::MP_MapResultNames(const char16_t* name, const UgdsManager::UgdsID_t* ids, uint32_t count,
                               UGDS_Object_e kind)
{
    return engine_ ? ::MP_MapResultNames(*engine_, name, ids, count, kind) : 0;
}

int UgdsApi::MP_UnmapResultNames(int what)
{
    return engine_ ? ::MP_UnmapResultNames(*engine_, what) : 0;
}

int UgdsApi::MP_GetInfoByPath(const char16_t* path, UgdsMediaTag& tag)
{
    return ::MP_ParseName(path, tag);
}

int UgdsApi::MP_BuildName(const UgdsMediaTag& tag, char16_t* out)
{
    return ::MP_BuildName(tag, out);
}
