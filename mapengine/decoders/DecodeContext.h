// What a feature reader hands the record decoders for one walk over a layer: hooks run after
// a record is parsed, and one point buffer that line and area decoders borrow instead of
// allocating an array per record. One walk's thread only; the context must outlive every
// decoder that borrowed its buffer, until that decoder's next Clear.
#pragma once

#include "CRecordDecoder.h"

#include <cstddef>
#include <cstdint>

struct CDecodeContext {
    using RecordHook = void (*)(CRecordDecoder* decoder, void* argument, CDecodeContext* context);
    // Called as (decoder, user value, argument, user value); the result is passed through.
    using LinkHook = int (*)(CRecordDecoder* decoder, uintptr_t user, void* argument, uintptr_t sameUser);
    // 0 rejects the record.
    using ValidationHook = int (*)(CRecordDecoder* decoder);

    RecordHook recordHook = nullptr;
    void* recordArgument = nullptr;
    LinkHook linkHook = nullptr;
    ValidationHook validationHook = nullptr;
    LinkHook secondLinkHook = nullptr;
    void* linkArgument = nullptr;
    uintptr_t userValue = 0;

    uint8_t* buffer = nullptr;   // the shared point buffer, capacity bytes, 8-byte aligned
    uint32_t capacity = 0;
    bool inUse = false;
};

// Room for bytes: the context's buffer when there is one, it is free and large enough (then
// *lender is the context), else a zeroed block of the hooked pool (*lender null). Null when
// memory runs out.
void* TakePointRoom(CDecodeContext* context, size_t bytes, CDecodeContext** lender);
// Gives room back to its lender, or frees it; null room does nothing.
void GivePointRoomBack(void* room, CDecodeContext* lender);

// The link hook after a link record parsed without error, when the context has a user value
// and a link hook: its result; 1 otherwise.
int CallLinkHook(CRecordDecoder* decoder, CDecodeContext* context);
