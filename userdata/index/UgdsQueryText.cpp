#include "UgdsQueryText.h"

namespace {

constexpr char16_t kEscape = u'\\';
constexpr char16_t kQuote = u'"';

void AppendNumber(std::u16string& text, int64_t number)
{
    // Digits from the magnitude as unsigned, so that the smallest int64_t has one too.
    uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    char16_t digits[20];
    size_t count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        text.push_back(u'-');
    while (count > 0)
        text.push_back(digits[--count]);
}

}  // namespace

UgdsQueryText::UgdsQueryText(std::u16string_view kinds, std::u16string_view sort)
{
    text_.reserve(64);
    text_.append(u"SEARCH(").append(kinds).append(u"),SORT_BY(").append(sort).push_back(u')');
}

void UgdsQueryText::Separator()
{
    text_.push_back(hasFilter_ ? u'&' : u',');
    hasFilter_ = true;
}

UgdsQueryText& UgdsQueryText::Flag(std::u16string_view word)
{
    Separator();
    text_.append(word);
    return *this;
}

UgdsQueryText& UgdsQueryText::Number(std::u16string_view word, int64_t number)
{
    return Numbers(word, std::span<const int64_t>(&number, 1));
}

UgdsQueryText& UgdsQueryText::Numbers(std::u16string_view word, std::span<const int64_t> numbers)
{
    if (numbers.empty())
        return *this;
    Separator();
    text_.append(word);
    char16_t before = u'(';
    for (int64_t number : numbers) {
        text_.push_back(before);
        AppendNumber(text_, number);
        before = u'|';
    }
    text_.push_back(u')');
    return *this;
}

UgdsQueryText& UgdsQueryText::Value(std::u16string_view word, std::u16string_view value)
{
    Separator();
    text_.append(word).append(u"(").append(value).push_back(u')');
    return *this;
}

UgdsQueryText& UgdsQueryText::Values(std::u16string_view word, std::span<const std::u16string> values)
{
    if (values.empty())
        return *this;
    Separator();
    text_.append(word);
    char16_t before = u'(';
    for (const std::u16string& value : values) {
        text_.push_back(before);
        text_.append(value);
        before = u'|';
    }
    text_.push_back(u')');
    return *this;
}

UgdsQueryText& UgdsQueryText::Quoted(std::u16string_view word, std::u16string_view value)
{
    Separator();
    // An empty value is written as it always was, which the parser refuses.
    text_.append(word).append(u"(\"").append(Quote(value)).append(u"\")");
    return *this;
}

std::u16string UgdsQueryText::Quote(std::u16string_view value)
{
    std::u16string out;
    out.reserve(value.size() + 8);
    for (char16_t c : value) {
        if (c == kEscape || c == kQuote)
            out.push_back(kEscape);
        out.push_back(c);
    }
    return out;
}

std::u16string UgdsQueryText::Unquoted(std::u16string_view quoted)
{
    std::u16string out;
    out.reserve(quoted.size());
    for (size_t i = 0; i < quoted.size(); ++i) {
        // A lone backslash at the end has no character to take: it stays itself.
        if (quoted[i] == kEscape && i + 1 < quoted.size())
            ++i;
        out.push_back(quoted[i]);
    }
    return out;
}
