#include "DecodeContext.h"

#include "EngMemory.h"

void* TakePointRoom(CDecodeContext* context, size_t bytes, CDecodeContext** lender)
{
    *lender = nullptr;
    if (context != nullptr && context->buffer != nullptr && !context->inUse && bytes <= context->capacity) {
        context->inUse = true;
        *lender = context;
        return context->buffer;
    }
    return EngPoolAllocZero(bytes, 1);
}

void GivePointRoomBack(void* room, CDecodeContext* lender)
{
    if (room == nullptr) {
        return;
    }
    if (lender != nullptr) {
        lender->inUse = false;
    } else {
        EngPoolFreeHooked(room);
    }
}

int CallLinkHook(CRecordDecoder* decoder, CDecodeContext* context)
{
    if (decoder->failed || context == nullptr || context->userValue == 0 || context->linkHook == nullptr) {
        return 1;
    }
    return context->linkHook(decoder, context->userValue, context->linkArgument, context->userValue);
}
