// The registry values the device's media programs read their settings from: they cannot read
// the application's settings, so the application copies what they need before it starts them.
// All keys lie under the current user; each key is written whole, in one replacement, and a
// key that cannot be written keeps its earlier values (the program then starts with those).
// The application never reads them back.
#pragma once

#include <QString>

// "Software\Media\Camera": ImgDevice, ImgSD, VideoDevice, VideoSD (the media folders' "Images"
// and "Video"). Before every camera start. False when the key was not written.
bool WriteCameraFolders();
// "Software\Media\Camera\Still": WidthxHeight (the picture size code), SavingPath, Quality.
// Before a photo start (camera kind 5).
bool WriteStillCameraValues();
// "Software\Media\Camera\Video": WidthxHeight (the video size code), SavingPath, Format 2.
// Before a video start (camera kind 6).
bool WriteVideoCameraValues();
// "Software\Media\Picture": BkgdPath, DayNight (1 at night), SurpportType 0x180A. Before every
// start of Photos or the photo pad, and when the background changes while Photos runs.
bool WritePictureValues(const QString& backgroundPath, bool night);
// The same with the chosen background and the interface's day flag.
bool WritePictureValues();

// The chosen background file (setting 0x1B001185) in the backgrounds folder, device separators.
QString MediaBackgroundPath();

// The code the camera knows a size by, from the number its text starts with: pictures 2048 0,
// 1600 1, 1024 2, 640 3; videos 320 0, 176 1, 128 2. -1 when the text does not start with one
// of them (WidthxHeight is then left out).
int StillSizeCode(const QString& sizeText);
int VideoSizeCode(const QString& sizeText);
