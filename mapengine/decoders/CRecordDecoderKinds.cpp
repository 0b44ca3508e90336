#include "CRecordDecoderKinds.h"

#include "LineAreaDecoders.h"
#include "PointLayers.h"

CRecordDecoder* CRecordDecoderKinds::Create(int kind)
{
    switch (kind) {
    case CPointFeatureDecoder::kKind:
        return CreatePointFeatureDecoder();
    case CAreaRecordDecoder::kKind:
        return CreateAreaDecoder();
    case CLineRecordDecoder::kKind:
        return CreateLineDecoder();
    default:
        return nullptr;
    }
}

int CRecordDecoderKinds::Rewind(CPointRecordDecoder* decoder, uint16_t capacity)
{
    return decoder != nullptr && ResetToPointKind(decoder, capacity);
}

void EngInstallRecordDecoderKinds()
{
    static CRecordDecoderKinds kinds;
    EngSetRecordDecoderKinds(&kinds);
}
