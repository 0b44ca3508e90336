// The decoders of the record kinds, for the map database's seam: created by kind, and the point
// levels that the text kind builds on. Installed where the engine starts.
#pragma once

#include "CTextRecordDecoder.h"

class CRecordDecoderKinds final : public IRecordDecoderKinds {
public:
    // Kinds 11-13, 15 and 17-24; null for the others (14 has no decoder, 16 is the map
    // database's) and when memory runs out.
    CRecordDecoder* Create(int kind) override;
    int Rewind(CPointRecordDecoder* decoder, uint16_t capacity) override;
};

// Installs the process's one set of kinds as the map database's.
void EngInstallRecordDecoderKinds();
