// The mutable-path text as the user-data manager writes it: per key its mask and its internal
// and SD-card folders, in the order of the manager's storage setting.
#pragma once

#include <string>
#include <vector>

namespace UgdsTesting {

struct PathKey {
    std::u16string key;
    std::u16string internal;  // storage 0
    std::u16string card;      // storage 1
};

inline std::u16string MaskTextOf(const std::u16string& key)
{
    if (key == u"WpFolder" || key == u"GcFolder" || key == u"TrkFolder" || key == u"RteFolder")
        return u" \"*.gpx\",";
    if (key == u"AddressBookFolder")
        return u" \"*.abx\",";
    return u" \"*.*\",";
}

// "%S:%S\r\n  \"%s\", %i\r\n  \"%s\", %i\r\n" for each key.
inline std::u16string BuildMutablePaths(const std::vector<PathKey>& keys, bool cardFirst)
{
    std::u16string text;
    for (const PathKey& k : keys) {
        text += k.key + u":" + MaskTextOf(k.key) + u"\r\n";
        const std::u16string internal = u"  \"" + k.internal + u"\", 0\r\n";
        const std::u16string card = u"  \"" + k.card + u"\", 1\r\n";
        text += cardFirst ? card + internal : internal + card;
    }
    return text;
}

// All 13 keys, under \HDD\ (storage 0) and \SDMMC\ (storage 1).
inline std::vector<PathKey> StandardPathKeys()
{
    static const char16_t* const kFolders[][2] = {
        {u"WpFolder", u"WP\\"},          {u"GcFolder", u"GC\\"},          {u"TrkFolder", u"TRK\\"},
        {u"RteFolder", u"RTE\\"},        {u"MediaImageFolder", u"IMG\\"}, {u"MediaSoundFolder", u"SND\\"},
        {u"MediaVideoFolder", u"VID\\"}, {u"NewWpFile", u"WP\\new.gpx"},  {u"NewGcFile", u"GC\\new.gpx"},
        {u"NewStFile", u"ST\\new.csv"},  {u"SpeedTrapsFolder", u"ST\\"},  {u"CustomPOIsFolder", u"POI\\"},
        {u"AddressBookFolder", u"AB\\"}};
    std::vector<PathKey> keys;
    for (const auto& row : kFolders)
        keys.push_back({row[0], std::u16string(u"\\HDD\\USR\\") + row[1], std::u16string(u"\\SDMMC\\USR\\") + row[1]});
    return keys;
}

}  // namespace UgdsTesting
