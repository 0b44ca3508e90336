#include "UgdsImportText.h"

#include "UgdsNumber.h"
#include "XmlText.h"
#include "cvnHost.h"
#include "cvnUtfConvert.h"

namespace UgdsImportText {
namespace {

// The plain decimal: the text trimmed, when it reads whole as a number.
template <class Char>
std::optional<std::string> Plain(std::basic_string_view<Char> text, double low, double high, bool highIncluded)
{
    const std::optional<double> value = UgdsNumber::ReadDecimalExact(text);
    if (!value || *value < low || (highIncluded ? *value > high : *value >= high))
        return std::nullopt;
    std::string out;
    for (Char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            out.push_back(static_cast<char>(c));
    return out;
}

bool Digits(std::u16string_view text, size_t at, size_t count)
{
    if (at + count > text.size())
        return false;
    for (size_t i = at; i < at + count; ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return true;
}

std::u16string_view Trimmed(std::u16string_view text)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::string Content(UGDS* engine, std::u16string_view text)
{
    std::u16string escaped(text);
    XML_EscapeText(engine, escaped);
    return cvnHost::ToUtf8(escaped);
}

std::string ContentOfBytes(UGDS* engine, std::string_view bytes)
{
    std::u16string wide(bytes.size(), u'\0');
    const char* from = bytes.data();
    char16_t* to = wide.data();
    if (cvnConvertUtf8ToUtf16(&from, bytes.data() + bytes.size(), &to, wide.data() + wide.size(), true) ==
        cvnConversionOk) {
        wide.resize(static_cast<size_t>(to - wide.data()));
    } else {
        for (size_t i = 0; i < bytes.size(); ++i)
            wide[i] = static_cast<unsigned char>(bytes[i]);
    }
    return Content(engine, wide);
}

std::optional<std::string> Latitude(std::u16string_view text) { return Plain(text, -90.0, 90.0, true); }
std::optional<std::string> Longitude(std::u16string_view text) { return Plain(text, -180.0, 180.0, false); }
std::optional<std::string> Latitude(std::string_view text) { return Plain(text, -90.0, 90.0, true); }
std::optional<std::string> Longitude(std::string_view text) { return Plain(text, -180.0, 180.0, false); }
std::optional<std::string> Decimal(std::u16string_view text) { return Plain(text, -1e9, 1e9, true); }

std::optional<std::string> Time(std::u16string_view text)
{
    text = Trimmed(text);
    // YYYY-MM-DDThh:mm:ss
    if (!Digits(text, 0, 4) || text.size() < 19 || text[4] != u'-' || !Digits(text, 5, 2) || text[7] != u'-' ||
        !Digits(text, 8, 2) || text[10] != u'T' || !Digits(text, 11, 2) || text[13] != u':' || !Digits(text, 14, 2) ||
        text[16] != u':' || !Digits(text, 17, 2))
        return std::nullopt;
    size_t at = 19;
    if (at < text.size() && text[at] == u'.') {
        ++at;
        const size_t digits = at;
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
            ++at;
        if (at == digits)
            return std::nullopt;
    }
    std::u16string_view zone = text.substr(at);
    const bool offset = zone.size() == 6 && (zone[0] == u'+' || zone[0] == u'-') && Digits(zone, 1, 2) &&
                        zone[3] == u':' && Digits(zone, 4, 2);
    if (!zone.empty() && zone != u"Z" && !offset)
        return std::nullopt;
    std::string out;
    for (char16_t c : text.substr(0, 19))
        out.push_back(static_cast<char>(c));
    for (char16_t c : zone)
        out.push_back(static_cast<char>(c));
    return out;
}

}  // namespace UgdsImportText
