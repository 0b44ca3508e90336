// The product demonstration's slide show: screen-sized pictures of what the device does, each a
// view of the demo town with the feature on it, the product's name above and the feature's name
// and a line about it below.
#pragma once

#include <QImage>
#include <QString>

#include <filesystem>
#include <string>
#include <vector>

namespace cvnDemoRoot {

struct DemoSlide {
    QString file;     // below "\APP\Demo\"
    QString title;    // the feature's name, as the main menu names it
    QString caption;  // a line about it
};

// The slides in the order the show takes them (by file name).
const std::vector<DemoSlide>& DemoSlides();

// A slide drawn at the screen's size. Texts need the toolkit's fonts: without a GUI application
// (a test's plain core application) the slide is drawn without them.
QImage DrawDemoSlide(const DemoSlide& slide);

// Writes every slide as a PNG file into "\APP\Demo\" of the root, in place of what an earlier
// writer put there.
bool WriteDemoSlides(const std::filesystem::path& root, std::string& error);

}  // namespace cvnDemoRoot
