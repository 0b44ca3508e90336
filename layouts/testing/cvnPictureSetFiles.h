// The files of a picture set, as both picture writers (the tests' stand-ins and the demo
// device's set) write them: each picture a MIF file below one folder, and the resource list that
// packs them under their paths.
#pragma once

#include <QImage>
#include <QString>

#include <string>

namespace cvnLayoutPictures {

// Writes bytes to path, making its folder; false when any of it fails.
bool WriteFile(const QString& path, const std::string& bytes);

// The image as a compressed MIF picture at folder/path: RGB16 when the image is, else ARGB8565.
bool WriteMifPicture(const QString& folder, const std::string& path, const QImage& image);

// The image at folder/path in the set's format for that path: a PNG file for a ".png" path
// (read by Qt's own reader), else a MIF picture as above.
bool WriteSetPicture(const QString& folder, const std::string& path, const QImage& image);

// A resource list: its head, one line a file of absoluteFolder packed under its path, its tail.
std::string QrcHead();
std::string QrcLine(const std::string& absoluteFolder, const std::string& path);
std::string QrcTail();

}  // namespace cvnLayoutPictures
