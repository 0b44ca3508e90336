#include "CRecordDecoderKinds.h"

#include "BoxLinkDecoders.h"
#include "DetailDecoders.h"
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
    case CBoxRecordDecoder::kKind:
        return CreateBoxDecoder();
    case CLinkRecordDecoder::kKind:
        return CreateLinkDecoder();
    case CMultiLinkRecordDecoder::kKind:
        return CreateMultiLinkDecoder();
    case CDirectedValueDecoder::kKind:
        return CreateDirectedValueDecoder();
    case CEntryTableDecoder::kKind:
        return CreateEntryTableDecoder();
    case CWordListDecoder::kKind:
        return CreateWordListDecoder();
    case CPanelDecoder::kKind:
        return CreatePanelDecoder();
    case CGroupDecoder::kKind:
        return CreateGroupDecoder();
    case CNamedValueDecoder::kKind:
        return CreateNamedValueDecoder();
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
