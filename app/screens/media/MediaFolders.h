// The media folders: "Media\" below the user-data folders of the internal storage and of the
// card, as the ini file's [UGDS] HddPath and SdPath name them. Pictures lie in "Images",
// videos in "Video" and voice memos in "Audio" below them; only the voice recorder's cache
// "memocache.amr" lies in the device media folder itself.
#pragma once

#include <QString>

#include <functional>
#include <optional>

// "\HDD\USR\Media\" for HddPath "HDD\USR": the canonical form of the ini value followed by
// "\Media\". Empty while the value is missing or has no canonical form; a folder once found is
// kept for the life of the program.
QString DeviceMediaFolder();
// The same for SdPath.
QString CardMediaFolder();

// True when the path, in its canonical form, names something below one of the two media folders
// (compared without case, whole components only: "\HDD\USR\Media2\x" is not below
// "\HDD\USR\Media\"). The folders themselves, relative paths with "..", empty and unknown folders
// hold nothing. For requests from other processes that name media files to change.
bool IsInMediaFolders(const QString& path);

// Makes every missing level of the device folder, one after the other from the top; false when
// it is not a folder afterwards.
bool MakeDeviceFolders(const QString& folder);

// Where the two ini values come from (key "HddPath" or "SdPath"; nullopt when missing). An
// empty function brings back the application's ini file. Setting it forgets the folders found.
void SetMediaFolderSource(std::function<std::optional<QString>(const QString& key)> source);
