// The media kind of a file, by its extension, and the kinds' names.
#pragma once

#include <QString>

enum MediaKind : int { kMediaUnknown = 0, kMediaPicture = 1, kMediaSound = 2, kMediaVideo = 4 };

// Picture, video or sound when the extension (the text after the last ".") is one of that
// kind's list, compared without regard to case; unknown otherwise, and for a name without
// an extension.
int GetMediaTypeOfFile(const QString& fileName);
// "Unknown", "Picture", "Sound" or "Video" (any case) to its kind; 0 for anything else.
int ParseMediaKind(const QString& name);
// The name of the kind's lowest set bit; "Unknown" for 0 and for bits above the video bit.
QString MediaKindName(int kind);
