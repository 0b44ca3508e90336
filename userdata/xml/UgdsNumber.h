// The store's one number reader and writer. Every number the store reads from a text or writes
// into one goes through here: std::from_chars/to_chars, so the C locale (which Qt sets from the
// environment) never turns "8.5" into 8 or writes "8,5".
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace UgdsNumber {

// Leading blanks, tabs and line ends skipped, an optional sign, then digits with at most one
// decimal point (no exponent, no "inf" or "nan"); the text may go on after the number. Nullopt
// when no digit is there.
std::optional<double> ReadDecimal(std::string_view text);
std::optional<double> ReadDecimal(std::u16string_view text);

// As ReadDecimal but the whole text (blanks around it allowed) must be the number.
std::optional<double> ReadDecimalExact(std::string_view text);
std::optional<double> ReadDecimalExact(std::u16string_view text);

// ReadDecimal and ReadDecimalExact into `value` (left as it is on false): for the many
// coordinates and elevations of a track, whose optional would come back through memory.
// The UTF-8 forms read the input's own bytes: a byte of a non-ASCII character is neither a
// blank nor a digit, as the character is not in the UTF-16 forms.
bool ReadDecimalTo(std::u16string_view text, double& value);
bool ReadDecimalExactTo(std::u16string_view text, double& value);
bool ReadDecimalTo(std::string_view utf8, double& value);
bool ReadDecimalExactTo(std::string_view utf8, double& value);

// An integer prefix as the store's files hold them: blanks, an optional sign, decimal digits.
// Nothing readable gives 0; a value beyond 64 bits saturates.
int64_t ReadInteger(std::string_view text);
int64_t ReadInteger(std::u16string_view text);

// Digits only (no sign, no blanks) making up the whole text; nullopt otherwise.
std::optional<uint32_t> ReadDigits(std::u16string_view text);

// Hexadecimal digits after optional blanks and an optional "0x"; nullopt when none.
std::optional<uint32_t> ReadHex(std::u16string_view text);

// Fixed-point text with the given number of decimals ('.' always).
std::string WriteFixed(double value, int decimals);
// Decimal text of an integer.
std::string WriteInteger(int64_t value);

}  // namespace UgdsNumber
