// Field-by-field byte forms of the fixed-layout records: each field's bytes in order, no
// padding, little-endian (see cvnCSerialBuffer).
#pragma once

#include <type_traits>

#include "cvnCSerialBuffer.h"

// Appends each field's bytes in order: 0, or -1 when the buffer cannot take one.
template <class... TFields>
int cvnWriteFields(cvnCSerialBuffer& buffer, const TFields&... fields)
{
    static_assert((std::is_trivially_copyable_v<TFields> && ...), "plain fields only");
    return ((buffer.Write(&fields, sizeof fields) == 0) && ...) ? 0 : -1;
}

// Reads the fields in order: 0 when every field was read. At the first field the buffer cannot
// fill, reading stops and -1 is returned; that field and the ones after it keep their values,
// so a short byte form never shifts later bytes into the wrong fields.
template <class... TFields>
int cvnReadFields(cvnCSerialBuffer& buffer, TFields&... fields)
{
    static_assert((std::is_trivially_copyable_v<TFields> && ...), "plain fields only");
    return ((buffer.Read(&fields, sizeof fields) == 0) && ...) ? 0 : -1;
}
