// The additional-fields tables as the address database handle makes, opens, clones and frees
// them: one AddFieldsDiversity per database over the handle's task, and per clone over the
// clone's.
#pragma once

#include "ExternalDBase.h"

class CAddFieldsTables final : public IAddFieldsTables {
public:
    // The one the map engine's factory hands to the handle.
    static CAddFieldsTables& Instance();

    ILayerAddFields* Create(uint16_t databaseIndex, EngDbTask task) override;
    // files and types: stream A, stream B, the field-type records.
    bool Init(ILayerAddFields& table, int32_t database, const int32_t files[kParts],
              const int32_t types[kParts]) override;
    ILayerAddFields* Clone(const ILayerAddFields& source, EngDbTask task) override;
    void Destroy(ILayerAddFields* table) override;
};
