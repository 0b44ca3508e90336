#include "cvnPictureSetFiles.h"

#include "CMifTestWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cvnLayoutPictures {

namespace {

std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace

bool WriteFile(const QString& path, const std::string& bytes)
{
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

bool WriteMifPicture(const QString& folder, const std::string& path, const QImage& image)
{
    using cvnMifTesting::CMifTestWriter;
    const uint8_t code = image.format() == QImage::Format_RGB16 ? cvnMifTesting::kRgb16 : cvnMifTesting::kArgb8565;
    const uint32_t width = uint32_t(image.width());
    const uint32_t stride = CMifTestWriter::BytesPerLine(code, width);
    std::string rows;
    for (int y = 0; y < image.height(); ++y)
        rows.append(reinterpret_cast<const char*>(image.constScanLine(y)), stride);
    const std::string bytes = CMifTestWriter::Compressed(code, width, uint32_t(image.height()), rows).Build();
    return WriteFile(folder + QLatin1Char('/') + QString::fromStdString(path), bytes);
}

bool WriteSetPicture(const QString& folder, const std::string& path, const QImage& image)
{
    const std::string png = ".png";
    if (path.size() <= png.size() || path.compare(path.size() - png.size(), png.size(), png) != 0)
        return WriteMifPicture(folder, path, image);
    const QString file = folder + QLatin1Char('/') + QString::fromStdString(path);
    return QDir().mkpath(QFileInfo(file).path()) && image.save(file, "PNG");
}

std::string QrcHead()
{
    return "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
}

std::string QrcLine(const std::string& absoluteFolder, const std::string& path)
{
    return "  <file alias=\"" + Escaped(path) + "\">" + Escaped(absoluteFolder + "/" + path) + "</file>\n";
}

std::string QrcTail()
{
    return "</qresource>\n</RCC>\n";
}

}  // namespace cvnLayoutPictures
