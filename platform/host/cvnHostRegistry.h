// Typed registry values that other programs read, kept in files below the device root: each
// key is one file "\Registry\<root>\<key>\.values" (the key's path as folders), replaced
// whole on every write, so that a program reading it sees the key as it was before or after
// a write, never half of it. Keys and value names compare case-insensitively. Texts are
// UTF-16 here and UTF-8 in the file; numbers are written in decimal.
//
// The power driver's binary values of the simulated device (RegistryWriteBinary,
// cvnHostHardware.h) are a separate, in-memory store.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace cvnHost {

enum class RegistryRoot { CurrentUser, LocalMachine };

// The device folder of all keys.
constexpr char16_t kRegistryFolder[] = u"\\Registry";

// Bounds: a key path has at most kMaxRegistryKeyDepth components of at most
// kMaxRegistryNameUnits units each, none empty, none starting with "." and none holding "/"
// or a control character; a value name has at most kMaxRegistryNameUnits units (empty is the
// key's default value); a text at most kMaxRegistryTextUnits units; a key at most
// kMaxRegistryValues values. Anything past them is refused with kErrorInvalidParameter, and a
// key file past them (written by someone else) reads as missing values.
constexpr std::size_t kMaxRegistryKeyDepth = 16;
constexpr std::size_t kMaxRegistryNameUnits = 255;
constexpr std::size_t kMaxRegistryTextUnits = 16383;
constexpr std::size_t kMaxRegistryValues = 1024;

using RegistryData = std::variant<uint32_t, std::u16string>;
struct RegistryValue {
    std::u16string name;
    RegistryData data;
};

// Writes the values into the key in one replacement of its file; a missing key (and the
// keys above it) is created first. A value of the same name, whatever its type, is
// replaced. False and the last error when nothing was written (the key then keeps its
// earlier values).
bool RegistrySetValues(RegistryRoot root, std::u16string_view key, std::span<const RegistryValue> values);
bool RegistrySetDword(RegistryRoot root, std::u16string_view key, std::u16string_view value, uint32_t data);
bool RegistrySetString(RegistryRoot root, std::u16string_view key, std::u16string_view value, std::u16string_view text);

// A value as stored; nullopt (kErrorFileNotFound) when the key or value is missing, and
// for the typed forms also when the value has the other type.
std::optional<RegistryData> RegistryGetValue(RegistryRoot root, std::u16string_view key, std::u16string_view value);
std::optional<uint32_t> RegistryGetDword(RegistryRoot root, std::u16string_view key, std::u16string_view value);
std::optional<std::u16string> RegistryGetString(RegistryRoot root, std::u16string_view key, std::u16string_view value);

}  // namespace cvnHost
