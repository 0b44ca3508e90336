#include "CAddressDatabaseFactory.h"

#include "CAttributeTableContent.h"

ExternalDBase* CAddressDatabaseFactory::Create(const char*, CMapData&, uint32_t, uint32_t, CAddressDbMap*, uint32_t)
{
    return nullptr;
}

void CAddressDatabaseFactory::CreateAbbreviations(CMapData& data, const char* text, int32_t firstCode,
                                                  int32_t lastCode)
{
    CAttributeTableContent::Of(data).SetStateList(text, firstCode, lastCode);
}
