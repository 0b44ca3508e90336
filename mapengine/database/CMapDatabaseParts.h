// What the map database puts into every layer data: its decoder set, its decoder work area and
// its walk pools. The engine's start-up installs one instance with EngSetLayerDataParts.
#pragma once

#include "CLayerDataServices.h"

class CMapDatabaseParts final : public ILayerDataParts {
public:
    CDecoderSet* CreateDecoders() override;
    void DestroyDecoders(CDecoderSet* decoders) override;
    CDecoderWorkArea* CreateWorkArea() override;
    void DestroyWorkArea(CDecoderWorkArea* area) override;
    CLayerDataBuffers* CreateBuffers() override;
    void FreeBuffers(CLayerDataBuffers* buffers) override;
};
