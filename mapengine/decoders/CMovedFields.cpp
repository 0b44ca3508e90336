#include "CMovedFields.h"

#include "CTokenizer.h"
#include "EngIniValues.h"
#include "EngMemory.h"

#include <cstring>

namespace {

constexpr char kValueSeparators[] = " \t\r\n,";
constexpr int32_t kAll = -1;

} // namespace

CMovedFields::~CMovedFields()
{
    Clear();
}

void CMovedFields::Clear()
{
    for (uint32_t t = 0; values_ != nullptr && t < typeCount_; ++t) {
        EngFree(values_[t]);
    }
    EngFree(values_);
    EngFree(fieldCounts_);
    values_ = nullptr;
    fieldCounts_ = nullptr;
    typeCount_ = 0;
}

int CMovedFields::Load(const uint32_t* fieldCounts, uint32_t typeCount, const char* text)
{
    Clear();
    if (fieldCounts == nullptr || typeCount == 0) {
        return 1;
    }
    values_ = static_cast<int16_t**>(EngAlloc(sizeof(int16_t*) * typeCount));
    fieldCounts_ = static_cast<uint32_t*>(EngAlloc(sizeof(uint32_t) * typeCount));
    if (values_ == nullptr || fieldCounts_ == nullptr) {
        Clear();
        return 1;
    }
    typeCount_ = typeCount;
    for (uint32_t t = 0; t < typeCount; ++t) {
        values_[t] = fieldCounts[t] > 0 ? static_cast<int16_t*>(EngAlloc(sizeof(int16_t) * fieldCounts[t])) : nullptr;
        fieldCounts_[t] = values_[t] != nullptr ? fieldCounts[t] : 0;
        if (values_[t] != nullptr) {
            std::memset(values_[t], 0, sizeof(int16_t) * fieldCounts[t]);
        }
    }
    if (text == nullptr || text[0] == '\0') {
        return 1;
    }
    // The tokenizer writes into its text.
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(EngAlloc(length + 1));
    if (copy == nullptr) {
        return 1;
    }
    std::memcpy(copy, text, length + 1);
    CTokenizer tokens(copy, kValueSeparators);
    const int count = EngIniParseInt(tokens.SkipBlanks().NextToken());
    for (int n = 0; n < count; ++n) {
        const char* typeToken = tokens.SkipBlanks().NextToken();
        if (typeToken[0] == '\0') {
            break;
        }
        const int32_t type = EngIniParseInt(typeToken);
        const int32_t field = EngIniParseInt(tokens.SkipBlanks().NextToken());
        const auto value = static_cast<int16_t>(EngIniParseInt(tokens.SkipBlanks().NextToken()));
        Apply(type, field, value);
    }
    EngFree(copy);
    return 1;
}

void CMovedFields::Apply(int32_t type, int32_t field, int16_t value)
{
    for (uint32_t t = 0; t < typeCount_; ++t) {
        if (type != kAll && static_cast<int64_t>(t) + 1 != type) {
            continue;
        }
        for (uint32_t f = 0; f < fieldCounts_[t]; ++f) {
            if (field == kAll || static_cast<int64_t>(f) + 1 == field) {
                values_[t][f] = value;
            }
        }
    }
}

int16_t CMovedFields::Get(uint32_t type, uint32_t field) const
{
    return type < typeCount_ && field < fieldCounts_[type] ? values_[type][field] : 0;
}
