// The query text of the list screens written the one way UgdsQueryParser (UgdsQuery.h) reads
// it, so that every list builds it here rather than by hand:
//
//   SEARCH(<kinds>),SORT_BY(<sort>)[,<filter>[&<filter>...]]
//
// A filter is a bare word ("FROM_FAVORITES_LIST"), a word with values separated by '|'
// ("PARENT_CATEGORY_ID(1040)", "TYPE(3|5)", "TIME_BEGIN(2020-01-01)") or a word with the one
// quoted value of the text ("NAME(\"abc\")"). The first filter follows a ',', the others a '&'.
//
// The quoting rule: inside the quotes a backslash is written "\\" and a double quote "\"";
// every other character, ',', '&', '(' and ')' among them, as it is. Unquoted() reads the rule
// back: a backslash takes the next character literally; a lone backslash at the very end has
// none to take and is kept (Quote() never writes one, so it can only come from a text written
// without the rule, such as NAME("C:\"), whose writer meant the backslash). The parser finds the
// quoted value as the text between the first and the last '"' of the whole query, so a query
// holds at most one quoted value.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class UgdsQueryText {
public:
    // "SEARCH(kinds),SORT_BY(sort)": kinds as "WAYPOINTS" or "LOGBOOK|DAILY_TRIPS", sort a key
    // ("NAME") or the distance sort with its point ("NEAREST(46.5, 7.25)").
    UgdsQueryText(std::u16string_view kinds, std::u16string_view sort);

    // "word".
    UgdsQueryText& Flag(std::u16string_view word);
    // "word(number)" in decimal digits, whatever the locale.
    UgdsQueryText& Number(std::u16string_view word, int64_t number);
    // "word(n1|n2|...)"; no filter at all without numbers.
    UgdsQueryText& Numbers(std::u16string_view word, std::span<const int64_t> numbers);
    // "word(value)", the value as it is (a time, a word of the parser's tables).
    UgdsQueryText& Value(std::u16string_view word, std::u16string_view value);
    // "word(v1|v2|...)", the values as they are; no filter at all without values.
    UgdsQueryText& Values(std::u16string_view word, std::span<const std::u16string> values);
    // "word(\"value\")" with the value quoted by the rule; an empty value gives "word(\"\")",
    // which the parser refuses, as it always did. At most one per query.
    UgdsQueryText& Quoted(std::u16string_view word, std::u16string_view value);

    const std::u16string& Text() const { return text_; }

    // The value with '\' and '"' escaped, without the enclosing quotes.
    static std::u16string Quote(std::u16string_view value);
    // The value that Quote() wrote: the text between the quotes read by the rule.
    static std::u16string Unquoted(std::u16string_view quoted);

private:
    void Separator();

    std::u16string text_;
    bool hasFilter_ = false;
};
