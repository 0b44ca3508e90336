#include "CProviderFile.h"

#include "CRefStrStd.h"
#include "EngServices.h"

#include <cstring>

bool CProviderFile::Table(EngFileCallbacks* table)
{
    CEngineServices* services = EngGetServices();
    IEngFileProvider* provider = services != nullptr ? services->FileProvider() : nullptr;
    *table = EngFileCallbacks{};
    return provider != nullptr && provider->GetCallbacks(table) == 1;
}

CProviderFile::CProviderFile(const char* path)
{
    if (path != nullptr && Table(&m_table) && m_table.Open != nullptr) {
        m_file = m_table.Open(path);
    }
}

CProviderFile::~CProviderFile()
{
    if (IsOpen() && m_table.Close != nullptr) {
        m_table.Close(m_file.handle, m_file.kind);
    }
}

int32_t CProviderFile::Size()
{
    if (!IsOpen() || m_table.Seek == nullptr) {
        return -1;
    }
    return m_table.Seek(m_file.handle, m_file.kind, 0, 2);
}

bool CProviderFile::ReadFromStart(void* buffer, int32_t length)
{
    if (!IsOpen() || m_table.Seek == nullptr || m_table.Read == nullptr || length < 0 ||
        m_table.Seek(m_file.handle, m_file.kind, 0, 0) != 0) {
        return false;
    }
    return length == 0 || m_table.Read(m_file.handle, m_file.kind, buffer, length) == length;
}

bool CProviderFile::CanOpen(const char* path)
{
    return CProviderFile(path).IsOpen();
}

int CProviderFile::Exists(const char* path)
{
    EngFileCallbacks table;
    return Table(&table) && table.Exists != nullptr && path != nullptr ? table.Exists(path) : 0;
}

namespace {

int Copied(const char* text, CRefStrStd* out)
{
    if (text == nullptr || !out->Assign(text, std::strlen(text))) {
        out->Release();
        return 0;
    }
    return 1;
}

}  // namespace

int CProviderFile::GetDirectory(const char* path, CRefStrStd* out)
{
    EngFileCallbacks table;
    if (!Table(&table) || table.GetDirectory == nullptr) {
        out->Release();
        return 0;
    }
    return Copied(table.GetDirectory(path != nullptr ? path : ""), out);
}

int CProviderFile::JoinPath(const char* directory, const char* name, CRefStrStd* out)
{
    EngFileCallbacks table;
    if (!Table(&table) || table.JoinPath == nullptr) {
        out->Release();
        return 0;
    }
    return Copied(table.JoinPath(directory != nullptr ? directory : "", name != nullptr ? name : ""), out);
}
