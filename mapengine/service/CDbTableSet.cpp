#include "CDbTableSet.h"

#include "EngMemory.h"

#include <cstdio>
#include <memory>
#include <new>

int32_t CDbTextTableHandle::Seek(uint32_t key) const
{
    if (table == nullptr) {
        return kNoText;
    }
    char text[9];
    std::snprintf(text, sizeof text, "%08X", key);
    uint32_t entry = 0;
    if (table->FindKey(text, entry) != 1) {
        return kNoText;
    }
    int32_t position = kNoText;
    return table->ReadEntry(entry, position) ? position : kNoText;
}

int CDbTextTableHandle::GetText(int32_t position, char* out, uint32_t size) const
{
    if (table == nullptr || out == nullptr || size == 0) {
        return 0;
    }
    out[0] = '\0';
    if (!table->ReadText(position, out, size)) {
        out[0] = '\0';
        return 0;
    }
    // The table's copy is trusted only as far as the room.
    out[size - 1] = '\0';
    return 1;
}

uint32_t CDbTextTableHandle::GetAttributeA() const
{
    return table != nullptr ? table->DescriptorWord(0) : 0;
}

uint32_t CDbTextTableHandle::GetAttributeB() const
{
    return table != nullptr ? table->DescriptorWord(1) : 0;
}

void* CDbTableSet::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CDbTableSet::operator delete(void* block) noexcept
{
    EngFree(block);
}

CDbTableSet::CDbTableSet(const CDbTableSetDescriptor* descriptor) : m_descriptor(descriptor)
{
    if (descriptor == nullptr || descriptor->count == 0) {
        return;
    }
    m_handles = static_cast<CDbTextTableHandle*>(EngAlloc(sizeof(CDbTextTableHandle) * descriptor->count));
    if (m_handles == nullptr) {
        return;
    }
    m_count = descriptor->count;
    for (uint32_t i = 0; i < m_count; ++i) {
        auto* handle = ::new (static_cast<void*>(&m_handles[i])) CDbTextTableHandle;
        // A descriptor may list more tables than it has records for.
        if (descriptor->tables != nullptr && i < descriptor->tableRecordCount) {
            handle->table = descriptor->tables[i];
        }
    }
}

CDbTableSet::~CDbTableSet()
{
    if (m_handles != nullptr) {
        std::destroy_n(m_handles, m_count);
        EngFree(m_handles);
    }
}

uint16_t CDbTableSet::GetTablePosition(uint32_t key) const
{
    if (m_descriptor == nullptr || m_descriptor->keys == nullptr) {
        return CKeyRecord::kNoTable;
    }
    return CKeyRecord::GetKey(*m_descriptor->keys, key);
}

CDbTextTableHandle* CDbTableSet::GetTable(uint32_t key) const
{
    const uint16_t position = GetTablePosition(key);
    return m_handles != nullptr && position < m_count ? &m_handles[position] : nullptr;
}
