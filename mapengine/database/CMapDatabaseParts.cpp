#include "CMapDatabaseParts.h"

#include "CCellWalk.h"
#include "CDecoderSet.h"

CDecoderSet* CMapDatabaseParts::CreateDecoders()
{
    return CDecoderSet::Create();
}

void CMapDatabaseParts::DestroyDecoders(CDecoderSet* decoders)
{
    CDecoderSet::Destroy(decoders);
}

CDecoderWorkArea* CMapDatabaseParts::CreateWorkArea()
{
    return CDecoderWorkArea::Create();
}

void CMapDatabaseParts::DestroyWorkArea(CDecoderWorkArea* area)
{
    CDecoderWorkArea::Destroy(area);
}

CLayerDataBuffers* CMapDatabaseParts::CreateBuffers()
{
    return CLayerDataBuffers::Create();
}

void CMapDatabaseParts::FreeBuffers(CLayerDataBuffers* buffers)
{
    CLayerDataBuffers::Free(buffers);
}
