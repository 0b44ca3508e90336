#include "CLayerDecoderSlot.h"

#include "MapContainerServices.h"

uint32_t CLayerDecoderSlot::GetSize()
{
    return decoder ? decoder->GetSize() : 0;
}

void CLayerDecoderSlot::Release()
{
    delete decoder;
    decoder = nullptr;
}
