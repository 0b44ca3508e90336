#include "AddFieldsTables.h"

#include "AddFieldsDiversity.h"

#include <new>

namespace {

AddFieldsDiversity::Part PartOf(int32_t file, int32_t type)
{
    // A file number beyond 16 bits names no file.
    return {file >= 0 && file <= INT16_MAX ? static_cast<int16_t>(file) : int16_t{-1}, type};
}

}  // namespace

CAddFieldsTables& CAddFieldsTables::Instance()
{
    static CAddFieldsTables tables;
    return tables;
}

ILayerAddFields* CAddFieldsTables::Create(uint16_t, EngDbTask task)
{
    return new (std::nothrow) AddFieldsDiversity(task);
}

bool CAddFieldsTables::Init(ILayerAddFields& table, int32_t database, const int32_t files[kParts],
                            const int32_t types[kParts])
{
    // The handle only hands back tables this maker made.
    auto& fields = static_cast<AddFieldsDiversity&>(table);
    fields.Reset();
    return fields.Init(database, PartOf(files[0], types[0]), PartOf(files[1], types[1]),
                       PartOf(files[2], types[2]), nullptr);
}

ILayerAddFields* CAddFieldsTables::Clone(const ILayerAddFields& source, EngDbTask task)
{
    auto* clone = new (std::nothrow) AddFieldsDiversity(task);
    if (clone != nullptr && !clone->CloneFrom(static_cast<const AddFieldsDiversity&>(source), task)) {
        delete clone;
        return nullptr;
    }
    return clone;
}

void CAddFieldsTables::Destroy(ILayerAddFields* table)
{
    delete static_cast<AddFieldsDiversity*>(table);
}
