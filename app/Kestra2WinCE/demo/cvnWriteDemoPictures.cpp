// Writes the demo device's picture set at build time, from an installed icon theme:
//   cvnWriteDemoPictures <output folder> <qrc file> <start-up qrc file> <icon theme folder>
// Each picture goes below the folder by its resource path; the first list names them all, the
// second the start-up screen's alone. A name the icon table does not map is printed once.
#include "DemoPictures.h"
#include "cvnArtwork.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <output folder> <qrc file> <start-up qrc file> <icon theme folder>\n", argv[0]);
        return 2;
    }
    // Painting needs the font database; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const cvnDemoPictures::IconTheme theme(QString::fromLocal8Bit(argv[4]));
    if (theme.Empty()) {
        std::fprintf(stderr, "%s: no icons in %s (scripts/setup.sh installs the theme)\n", argv[0], argv[4]);
        return 1;
    }
    if (cvnArtwork::ShippedFontFamily().isEmpty()) {
        std::fprintf(stderr, "%s: the start-up picture's font cannot be loaded (scripts/setup.sh installs it)\n", argv[0]);
        return 1;
    }
    std::string failure;
    if (!cvnDemoPictures::WriteSet(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
            QString::fromLocal8Bit(argv[3]), theme, failure)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure.c_str());
        return 1;
    }
    return 0;
}
