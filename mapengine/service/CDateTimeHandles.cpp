// The handle functions of CDateTime: values on the engine heap reached through the caller's
// pointer variable.
#include "CDateTime.h"

#include "EngMemory.h"

#include <new>

namespace {

uint32_t Low16(uint32_t field) { return field & 0xFFFFu; }

// A value from the six low 16-bit fields, normalised unless its month is 0; null on no memory.
CDateTime* Make(const CDateTime& fields)
{
    void* block = EngAlloc(sizeof(CDateTime));
    if (block == nullptr)
        return nullptr;
    return new (block) CDateTime(Low16(fields.year), Low16(fields.month), Low16(fields.day), Low16(fields.hour),
                                 Low16(fields.minute), Low16(fields.second));
}

void Free(CDateTime* value)
{
    if (value == nullptr)
        return;
    value->~CDateTime();
    EngFree(value);
}

}  // namespace

CDateTime** CDateTime::Create(CDateTime** holder, uint32_t year, uint32_t month, uint32_t day, uint32_t hour,
                              uint32_t minute, uint32_t second)
{
    void* block = EngAlloc(sizeof(CDateTime));
    *holder = block == nullptr ? nullptr : new (block) CDateTime(year, month, day, hour, minute, second);
    return holder;
}

void CDateTime::Delete(CDateTime** holder) { Free(*holder); }

CDateTime** CDateTime::Assign(CDateTime** target, CDateTime* const* source)
{
    if (*target == *source)
        return target;
    // Read before the target goes: the source is never the freed value.
    const CDateTime fields = **source;
    Free(*target);
    *target = Make(fields);
    return target;
}

CDateTime** CDateTime::CopyNew(CDateTime** target, CDateTime* const* source)
{
    if (target == source)
        return target;
    *target = Make(**source);
    return target;
}

CDateTime** CDateTime::SetYear(CDateTime** holder, uint32_t value)
{
    (*holder)->year = value;
    return holder;
}

CDateTime** CDateTime::SetMonth(CDateTime** holder, uint32_t value)
{
    (*holder)->month = value;
    return holder;
}

CDateTime** CDateTime::SetDay(CDateTime** holder, uint32_t value)
{
    (*holder)->day = value;
    return holder;
}

CDateTime** CDateTime::SetHour(CDateTime** holder, uint32_t value)
{
    (*holder)->hour = value;
    return holder;
}

CDateTime** CDateTime::SetMinute(CDateTime** holder, uint32_t value)
{
    (*holder)->minute = value;
    return holder;
}

CDateTime** CDateTime::SetSecond(CDateTime** holder, uint32_t value)
{
    (*holder)->second = value;
    return holder;
}

CDateTime** CDateTime::AddDays(CDateTime** holder, int32_t count)
{
    (*holder)->AddDays(count);
    return holder;
}

CDateTime** CDateTime::AddHours(CDateTime** holder, int32_t count)
{
    (*holder)->AddHours(count);
    return holder;
}

CDateTime** CDateTime::AddMinutes(CDateTime** holder, int32_t count)
{
    (*holder)->AddMinutes(count);
    return holder;
}

CDateTime** CDateTime::AddSeconds(CDateTime** holder, int32_t count)
{
    (*holder)->AddSeconds(count);
    return holder;
}

CDateTime** CDateTime::SetWeekday(CDateTime** holder, uint32_t weekday)
{
    (*holder)->MoveToWeekday(weekday);
    return holder;
}
