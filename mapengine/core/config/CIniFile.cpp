#include "CIniFile.h"

#include "CBinaryIniReader.h"
#include "CProviderFile.h"
#include "CTextIniReader.h"
#include "EngIniValues.h"
#include "EngServices.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

// The configuration provider makes its text readers through this maker.
const bool g_makerInstalled = (EngSetIniReaderMaker(&CTextIniReader::Create), true);

IEngIniProvider* IniProvider()
{
    CEngineServices* services = EngGetServices();
    return services != nullptr ? services->IniProvider() : nullptr;
}

// The path with its last four characters replaced by ".dat"; empty for shorter paths.
int TwinName(const char* path, CRefStrStd* twin)
{
    const size_t length = std::strlen(path);
    const size_t extension = sizeof CIniFile::kTwinExtension - 1;
    if (length < extension) {
        twin->Release();
        return 1;
    }
    std::unique_ptr<char[]> name(new (std::nothrow) char[length + 1]);
    if (name == nullptr) {
        return 0;
    }
    std::memcpy(name.get(), path, length - extension);
    std::memcpy(name.get() + length - extension, CIniFile::kTwinExtension, extension + 1);
    return twin->Assign(name.get(), length);
}

}  // namespace

CIniFile::~CIniFile()
{
    delete m_reader;
}

int CIniFile::Open(const char* path)
{
    (void)g_makerInstalled;
    delete m_reader;
    m_reader = nullptr;
    const char* text = path != nullptr ? path : "";
    if (!m_path.Assign(text, std::strlen(text))) {
        return 0;
    }
    IEngIniProvider* provider = IniProvider();
    if (provider == nullptr || !provider->FileExists(m_path.c_str())) {
        return 0;
    }
    CRefStrStd twin;
    if (!TwinName(m_path.c_str(), &twin)) {
        return 0;
    }
    IIniReader* reader = nullptr;
    const char* readPath = m_path.c_str();
    if (!twin.IsEmpty() && CProviderFile::CanOpen(twin.c_str())) {
        reader = new (std::nothrow) CBinaryIniReader;
        readPath = twin.c_str();
    } else {
        reader = provider->CreateIniReader();
    }
    if (reader == nullptr) {
        return 0;
    }
    if (!reader->Load(readPath)) {
        delete reader;
        return 0;
    }
    m_reader = reader;
    return 1;
}

int CIniFile::GetInt(const char* section, const char* key, int defaultValue)
{
    return m_reader != nullptr ? m_reader->GetInt(section, key, defaultValue) : defaultValue;
}

int CIniFile::GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                        uint32_t size)
{
    return m_reader != nullptr ? m_reader->GetString(section, key, defaultValue, buffer, size)
                               : EngIniCopyValue(defaultValue, buffer, size);
}

int CIniFile::GetNextString(const char* section, const char* key, const char* defaultValue, char* buffer,
                            uint32_t size)
{
    return m_reader != nullptr ? m_reader->GetNextString(section, key, defaultValue, buffer, size)
                               : EngIniCopyValue(defaultValue, buffer, size);
}

int CIniFile::GetSectionEntries(const char* section, CStringPairArray* list)
{
    return m_reader != nullptr ? m_reader->GetSectionEntries(section, list) : 0;
}

bool CIniFile::HasSection(const char* section)
{
    return m_reader != nullptr && section != nullptr && m_reader->HasSection(section);
}

bool CIniFile::HasKey(const char* section, const char* key)
{
    char value[2];
    GetString(section, key, "", value, sizeof value);
    return value[0] != '\0';
}

int CIniFile::GetPath(const char* section, const char* key, const char* defaultValue, char* buffer, uint32_t size)
{
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    CRefStrStd directory;
    if (!m_path.IsEmpty()) {
        CProviderFile::GetDirectory(m_path.c_str(), &directory);
    }
    const uint32_t n = static_cast<uint32_t>(directory.GetLength());
    if (size < n) {
        return EngIniCopyValue(directory.c_str(), buffer, size);
    }
    const uint32_t valueSize = size - n;
    std::unique_ptr<char[]> value(new (std::nothrow) char[valueSize > 0 ? valueSize : 1]);
    if (value == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    value[0] = '\0';
    GetString(section, key, defaultValue, value.get(), valueSize);
    CRefStrStd joined;
    CProviderFile::JoinPath(directory.c_str(), value.get(), &joined);
    return EngIniCopyValue(joined.c_str(), buffer, size);
}

bool CIniFile::FileExists(const char* path)
{
    return CProviderFile::CanOpen(path);
}
