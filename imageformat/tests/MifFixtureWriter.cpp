// Writes the named fixture files into a folder at build time: the test writer's files as they
// are, and "written_<format>.mif" through Qt's image writer and the plug-in.
//   imageformat_fixture_writer <plug-in folder> <output folder> <name>...
#include "MifFixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageWriter>

#include <cstdio>
#include <string>

namespace {

bool WriteBytes(const QString& path, const std::string& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

bool WriteFixture(const QString& folder, const std::string& name)
{
    const QString path = folder + '/' + QString::fromStdString(name);
    for (const cvnMifFixtures::WriterFixture& fixture : cvnMifFixtures::WriterFixtures()) {
        if (fixture.name == name) {
            return WriteBytes(path, fixture.bytes);
        }
    }
    for (int format = QImage::Format_Mono; format < QImage::NImageFormats; ++format) {
        if (cvnMifFixtures::WrittenName(static_cast<QImage::Format>(format)) == name) {
            QImageWriter writer(path, "mif");
            return writer.write(cvnMifFixtures::SourceImage(static_cast<QImage::Format>(format)));
        }
    }
    std::fprintf(stderr, "no fixture named %s\n", name.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <plug-in folder> <output folder> <name>...\n", argv[0]);
        return 2;
    }
    QCoreApplication::addLibraryPath(QString::fromLocal8Bit(argv[1]));
    const QString folder = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        if (!WriteFixture(folder, argv[i])) {
            std::fprintf(stderr, "cannot write %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
