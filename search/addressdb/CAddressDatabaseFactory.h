// The address database's side of the map configuration's start-up: where the state list of
// "ABB_NUM" and "ABB_LIST" goes (the attribute table's content). The database itself and the
// semantic-type sets are not made here.
#pragma once

#include "CMapConfigList.h"

class CAddressDatabaseFactory final : public IAddressDatabaseFactory {
public:
    ExternalDBase* Create(const char* names, CMapData& data, uint32_t totalLayers, uint32_t groupTotal,
                          CAddressDbMap* maps, uint32_t mapCount) override;
    void CreateAbbreviations(CMapData& data, const char* text, int32_t firstCode, int32_t lastCode) override;
    void PrepareSemanticTypes(uint16_t) override {}
    void FinishSemanticTypes(int) override {}
};
