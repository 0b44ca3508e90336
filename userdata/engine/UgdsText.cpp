// Text services of the store: name order, bounded copy, the wide number reader and the
// file-name helpers through which the store names every file it creates.
#include "LanguageSortTable.h"
#include "UGDS.h"
#include "cvnHost.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <random>

namespace {

constexpr char16_t kUnsafe[] = u"\"*:<>?|";
constexpr char16_t kSuffixAlphabet[] = u"0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kSuffixLength = 8;
constexpr int kMaxDraws = 1000;  // a folder that refuses this many names refuses them all
constexpr int kMaxSignificantDigits = 18;

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

double PowerOfTen(uint32_t magnitude)
{
    static constexpr double kFactors[] = {1e1, 1e2, 1e4, 1e8, 1e16, 1e32, 1e64, 1e128, 1e256};
    double power = 1.0;
    for (int bit = 0; magnitude != 0; ++bit, magnitude >>= 1) {
        if (magnitude & 1)
            power *= bit < 9 ? kFactors[bit] : HUGE_VAL;
    }
    return power;
}

std::u16string Cleaned(const char16_t* text)
{
    std::u16string out;
    for (const char16_t* c = text; c && *c; ++c)
        out.push_back(std::u16string_view(kUnsafe).find(*c) != std::u16string_view::npos ? u'_' : *c);
    return out;
}

}  // namespace

int UGDS::CompareNames(const uint16_t* table, const char16_t* text1, const char16_t* text2)
{
    return LanguageSortTable::Compare(table, text1, text2);
}

void UGDS::CopyWide(char16_t* output, const char16_t* text, int count)
{
    if (!output || !text || count <= 0)
        return;
    int i = 0;
    for (; i < count - 1 && text[i]; ++i)
        output[i] = text[i];
    output[i] = 0;
}

double UGDS::WcsToDouble(const char16_t* text, const char16_t** end)
{
    const char16_t* p = text;
    while (IsBlank(*p))
        ++p;
    bool negative = false;
    if (*p == u'-' || *p == u'+')
        negative = *p++ == u'-';
    uint64_t high = 0;  // digits before the last nine
    uint64_t low = 0;   // the last nine digits taken
    int taken = 0;
    int digits = 0;
    int scale = 0;  // power of ten the taken digits are off by
    bool point = false;
    for (;; ++p) {
        if (*p == u'.' && !point) {
            point = true;
            continue;
        }
        if (!IsDigit(*p))
            break;
        ++digits;
        if (taken == 0 && *p == u'0') {
            if (point)
                --scale;
            continue;
        }
        if (taken < kMaxSignificantDigits) {
            if (taken >= 9) {
                // The oldest of the last nine moves into the high part.
                high = high * 10 + low / 100000000;
                low %= 100000000;
            }
            low = low * 10 + static_cast<uint64_t>(*p - u'0');
            ++taken;
            if (point)
                --scale;
        } else if (!point) {
            ++scale;
        }
    }
    if (digits == 0) {
        if (end)
            *end = text;
        return std::bit_cast<double>(uint64_t{0x8000000000000000});
    }
    if (*p == u'e' || *p == u'E') {
        const char16_t* q = p + 1;
        bool expNegative = false;
        if (*q == u'-' || *q == u'+')
            expNegative = *q++ == u'-';
        if (IsDigit(*q)) {
            int exponent = 0;
            for (; IsDigit(*q); ++q)
                exponent = exponent < 100000 ? exponent * 10 + (*q - u'0') : exponent;
            scale += expNegative ? -exponent : exponent;
            p = q;
        }
    }
    double value = static_cast<double>(high) * 1e9 + static_cast<double>(low);
    if (taken < 9)
        value = static_cast<double>(low);
    const double power = PowerOfTen(static_cast<uint32_t>(scale < 0 ? -scale : scale));
    value = scale < 0 ? value / power : value * power;
    if (end)
        *end = p;
    return negative ? -value : value;
}

int UGDS::CleanFileName(char16_t* output, size_t capacity, const char16_t* text)
{
    if (!output || capacity == 0)
        return 0;
    const std::u16string cleaned = Cleaned(text);
    const size_t n = std::min(cleaned.size(), capacity - 1);
    std::memcpy(output, cleaned.data(), n * sizeof(char16_t));
    output[n] = 0;
    return static_cast<int>(n + 1);
}

int UGDS::MakeUniqueFileName(char16_t* output, size_t capacity, const char16_t* path, bool suffixAtOnce)
{
    if (!output || capacity == 0 || !path)
        return 0;
    const std::u16string cleaned = Cleaned(path);
    const size_t separator = cleaned.find_last_of(u"/\\");
    size_t dot = cleaned.find_last_of(u'.');
    if (dot != std::u16string::npos && separator != std::u16string::npos && dot < separator)
        dot = std::u16string::npos;
    const std::u16string base = cleaned.substr(0, dot);
    const std::u16string extension = dot == std::u16string::npos ? std::u16string() : cleaned.substr(dot);
    static thread_local std::minstd_rand random(cvnHost::TickCount() ^ cvnHost::CurrentProcessId());
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        std::u16string name = base;
        if (draw > 0 || suffixAtOnce) {
            name += u'_';
            for (int i = 0; i < kSuffixLength; ++i)
                name += kSuffixAlphabet[random() % 36];
        }
        name += extension;
        if (name.size() + 1 > capacity)
            return 0;
        // Creating it is the test: a name is ours only when no file had it.
        cvnHANDLE file = cvnOS_CreateFile(name.c_str(), CVN_OPEN_WRITE | CVN_OPEN_CREATE_NEW);
        if (file != CVN_INVALID_HANDLE_VALUE) {
            cvnOS_CloseFile(file);
            std::memcpy(output, name.c_str(), (name.size() + 1) * sizeof(char16_t));
            return 1;
        }
        const uint32_t error = cvnOS_GetLastError();
        if (error != cvnHost::kErrorFileExists && error != cvnHost::kErrorAlreadyExists &&
            error != cvnHost::kErrorAccessDenied)
            return 0;
    }
    return 0;
}

std::u16string UGDS::SafeFilePath(const std::u16string& folder, const std::u16string& nameOrSource)
{
    const size_t separator = nameOrSource.find_last_of(u"/\\");
    std::u16string name = Cleaned(nameOrSource.substr(separator == std::u16string::npos ? 0 : separator + 1).c_str());
    for (char16_t& c : name)
        if (c < 0x20 || c == 0x7F)
            c = u'_';
    if (name.empty() || name == u"." || name == u"..")
        name = std::u16string(std::max<size_t>(1, name.size()), u'_');
    std::u16string path = folder;
    if (!path.empty() && path.back() != u'/' && path.back() != u'\\')
        path += u'\\';
    return path + name;
}
