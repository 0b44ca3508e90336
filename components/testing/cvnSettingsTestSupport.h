// Settings files for the tests: written and read through a settings document of their own,
// decoded as text, and checked by an independent XML reader.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cvnCSettingValue.h"
#include "cvnSettingsDocument.h"
#include "testing/cvnHostTestRoot.h"

namespace settingstest {

using Entries = std::vector<std::pair<uint32_t, cvnCSettingValue>>;

inline cvnCSettingValue Int(int32_t n) { return cvnCSettingValue(n); }
inline cvnCSettingValue Real(double x) { return cvnCSettingValue(x); }
inline cvnCSettingValue Text(const char16_t* text) { return cvnCSettingValue(text); }
inline cvnCSettingValue Bytes(const std::string& bytes)
{
    cvnCSettingValue value;
    value.SetBinary(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    return value;
}

// What a value is, in one comparable line.
inline std::string Describe(const cvnCSettingValue& value)
{
    std::string line = "kind " + std::to_string(value.GetKind()) + " size " + std::to_string(value.GetSize());
    if (const char16_t* text = value.GetText()) {
        line += " text '";
        for (const char16_t* c = text; *c != 0; ++c) {
            line += *c < 0x80 ? std::string(1, static_cast<char>(*c)) : "\\u" + std::to_string(*c);
        }
        line += "'";
    }
    if (value.GetKind() == cvnCSettingValue::kInt || value.GetKind() == cvnCSettingValue::kDouble) {
        line += " int " + std::to_string(value.GetInt()) + " real " + std::to_string(value.GetDouble());
    }
    if (const uint8_t* bytes = value.GetBinary()) {
        line += " bytes '" + std::string(reinterpret_cast<const char*>(bytes), value.GetSize()) + "'";
    }
    return line;
}

// A settings file holding exactly the entries.
inline void WriteSettings(const char* path, const Entries& entries)
{
    cvnSettingsDocument document;
    ASSERT_EQ(cvnSettingsDocument_Load(&document, path, 1), 0);
    for (const auto& [id, value] : entries) {
        ASSERT_EQ(cvnSettingsDocument_SetValue(&document, id, value), 0) << std::hex << id;
    }
    ASSERT_EQ(cvnSettingsDocument_Write(&document), 0);
}

// The value stored in the file; nullopt when the file does not load.
inline std::optional<cvnCSettingValue> ReadSetting(const char* path, uint32_t id)
{
    cvnSettingsDocument document;
    if (cvnSettingsDocument_Open(&document, path, 0) != 0) {
        return std::nullopt;
    }
    return cvnSettingsDocument_GetValue(&document, id);
}

// The UTF-16LE text after the byte-order mark, as UTF-8; empty without the mark.
inline std::string DecodeUtf16File(const std::string& bytes)
{
    if (bytes.size() < 2 || bytes[0] != '\xFF' || bytes[1] != '\xFE') {
        return {};
    }
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    return cvnHost::ToUtf8(text);
}

inline bool HaveXmllint() { return std::system("command -v xmllint >/dev/null 2>&1") == 0; }

// What xmllint --noout reports about the host file, with its exit status.
inline std::pair<int, std::string> Xmllint(const std::string& hostPath)
{
    const std::string command = "xmllint --noout '" + hostPath + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {-1, "popen failed"};
    }
    std::string output;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        output += static_cast<char>(c);
    }
    return {::pclose(pipe), output};
}

}  // namespace settingstest
