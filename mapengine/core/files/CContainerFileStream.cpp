#include "CContainerFileStream.h"

#include "CFileProvider.h"

CContainerFileStream::CContainerFileStream(const char* path) : m_path(path ? path : "")
{
}

CContainerFileStream::~CContainerFileStream()
{
    Close();
}

bool CContainerFileStream::Open()
{
    Close();
    if (IOsFileTable* table = CFileProvider::SharedFileTable()) {
        m_index = table->Open(m_path.c_str());
    }
    return m_index != -1;
}

void CContainerFileStream::Close()
{
    if (m_index == -1) {
        return;
    }
    if (IOsFileTable* table = CFileProvider::SharedFileTable()) {
        table->Close(m_index);
    }
    m_index = -1;
}

int32_t CContainerFileStream::ReadAt(void* buffer, uint32_t offset, uint32_t length)
{
    IOsFileTable* table = m_index == -1 ? nullptr : CFileProvider::SharedFileTable();
    return table ? table->ReadAt(m_index, buffer, length, offset) : -1;
}

int32_t CContainerFileStream::GetSize()
{
    IOsFileTable* table = m_index == -1 ? nullptr : CFileProvider::SharedFileTable();
    return table ? table->GetSize(m_index) : -1;
}
