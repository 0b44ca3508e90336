// Texts of the files the import writes: everything taken from an outside file is checked or
// escaped before it goes into GPX, so a name like "A & B" or a coordinate like 1"/> cannot
// break the file the store then indexes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class UGDS;

namespace UgdsImportText {

// A user's text as escaped UTF-8 content or attribute value.
std::string Content(UGDS* engine, std::u16string_view text);
// Byte text: UTF-8 as it is, any other bytes read as Latin-1; then as Content.
std::string ContentOfBytes(UGDS* engine, std::string_view bytes);
// A coordinate or elevation as the plain decimal it is (blanks around it dropped); nullopt for
// anything else or a value out of range (latitudes [-90, 90], longitudes [-180, 180)).
std::optional<std::string> Latitude(std::u16string_view text);
std::optional<std::string> Longitude(std::u16string_view text);
std::optional<std::string> Decimal(std::u16string_view text);
std::optional<std::string> Latitude(std::string_view text);
std::optional<std::string> Longitude(std::string_view text);
// An ISO 8601 time ("YYYY-MM-DDThh:mm:ss", an optional fraction, an optional "Z" or offset)
// with the fraction of a second cut; nullopt for any other text.
std::optional<std::string> Time(std::u16string_view text);

}  // namespace UgdsImportText
