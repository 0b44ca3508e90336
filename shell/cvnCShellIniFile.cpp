#include "cvnCShellIniFile.h"

#include "cvnKestraHW.h"

#include <climits>
#include <cstdlib>
#include <iterator>

namespace {

constexpr const char* kKeyNames[] = {"ModelName",     "ModelNumber",   "FirmwareMajor", "FirmwareMinor",
                                     "FirmwareInternal", "FirmwareBuild", "FirmwareDate"};
constexpr std::size_t kModelCodeChars = 4;

}  // namespace

bool cvnCShellIniFile::Load()
{
    m_loaded = cvnCIniFile::Load() == 0;
    return m_loaded;
}

const char* cvnCShellIniFile::KeyName(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kKeyNames)))
        return nullptr;
    return kKeyNames[index];
}

std::string cvnCShellIniFile::GetSectionName() const
{
    char serial[CVN_HW_SERIAL_NUMBER_BYTES] = {};
    if (!cvnHW_GetSerialNumber(serial))
        return kDefaultSection;
    std::string code(serial);
    if (code.size() > kModelCodeChars)
        code.resize(kModelCodeChars);
    if (GetKeyCount(code.c_str()) > 0)
        return code;
    return kDefaultSection;
}

bool cvnCShellIniFile::GetText(int index, std::string& out) const
{
    const char* key = KeyName(index);
    if (!m_loaded || key == nullptr)
        return false;
    out = GetValue(GetSectionName().c_str(), key);
    return true;
}

bool cvnCShellIniFile::GetNumber(int index, int32_t& out) const
{
    std::string text;
    if (!GetText(index, text) || text.empty())
        return false;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > INT32_MAX)
        value = INT32_MAX;
    else if (value < INT32_MIN)
        value = INT32_MIN;
    out = static_cast<int32_t>(value);
    return true;
}
