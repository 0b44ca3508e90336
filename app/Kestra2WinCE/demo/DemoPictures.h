// The demo device's picture set: every picture the layouts and screens name (the list and sizes
// of cvnLayoutPictures.h), drawn from a free icon theme's SVG icons and one palette, in place of
// the tests' labelled stand-ins. No picture carries text but the start-up picture's product name.
#pragma once

#include "cvnLayoutPictures.h"

#include <QImage>
#include <QString>

#include <map>
#include <optional>
#include <set>
#include <string>

namespace cvnDemoPictures {

// Where the icons come from: an installed icon theme's folder ("/usr/share/icons/breeze").
class IconTheme {
public:
    explicit IconTheme(const QString& folder);
    // The SVG file of the named icon, empty when the theme has none.
    QString File(const QString& name) const;
    bool Empty() const { return m_files.empty(); }

private:
    std::map<QString, QString> m_files;
};

struct DrawResult {
    QImage image;   // RGB16 when the picture is opaque, else ARGB8565 premultiplied
    bool mapped = true;  // false: a neutral glyph of its family stands in
};

// The picture at its size and pixel format.
DrawResult Draw(const cvnLayoutPictures::Picture& picture, const IconTheme& theme);

// The bearing a direction picture's name gives (clockwise from north, degrees), if it is one.
std::optional<double> BearingOf(const QString& baseName);

// Writes every picture below the folder, the resource list of the whole set and the one of the
// start-up screen's pictures (those at the root), and prints once each name the icon table does
// not map. False with the failure filled in when a file cannot be written.
bool WriteSet(const QString& folder, const QString& qrc, const QString& startupQrc, const IconTheme& theme,
    std::string& failure, std::set<std::string>* unmapped = nullptr);

}  // namespace cvnDemoPictures
