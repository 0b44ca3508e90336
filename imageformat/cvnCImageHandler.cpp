#include "cvnCImageHandler.h"

#include "cvnCMifEncoder.h"
#include "cvnMifFile.h"

#include <QFile>
#include <QImage>
#include <QResource>
#include <QtGlobal>

namespace {

constexpr char kMagic[] = "MIF";
constexpr qint64 kMagicLength = 3;

QImage::Format QtFormat(uint8_t pixelCode)
{
    switch (pixelCode) {
    case kMifCodeRgb16:
        return QImage::Format_RGB16;
    case kMifCodeArgb8565:
        return QImage::Format_ARGB8565_Premultiplied;
    default:
        return QImage::Format_Invalid;
    }
}

// The pixel code an image of format is stored with; 0 when it can't be stored.
uint8_t StoredCode(QImage::Format format)
{
    if (format <= QImage::Format_Invalid || format >= QImage::NImageFormats) {
        return 0;
    }
    switch (format) {
    case QImage::Format_RGB16:
        return kMifCodeRgb16;
    case QImage::Format_ARGB8565_Premultiplied:
        return kMifCodeArgb8565;
    // Colour tables go to the opaque form, alpha or not.
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        return kMifCodeRgb16;
    default:
        return QImage::toPixelFormat(format).alphaUsage() == QPixelFormat::UsesAlpha ? kMifCodeArgb8565
                                                                                      : kMifCodeRgb16;
    }
}

}  // namespace

bool cvnCImageHandler::canRead() const
{
    QIODevice* source = device();
    if (source == nullptr) {
        qWarning("cvnCImageHandler::canRead() called with no device");
        return false;
    }
    if (source->peek(kMagicLength) != QByteArrayView(kMagic, kMagicLength)) {
        return false;
    }
    setFormat("mif");
    return true;
}

bool cvnCImageHandler::read(QImage* image)
{
    if (image == nullptr || !canRead()) {
        return false;
    }
    const auto* file = qobject_cast<QFile*>(device());
    if (file == nullptr || !file->fileName().startsWith(u':')) {
        return false;
    }
    const QResource resource(file->fileName());
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.data() == nullptr || resource.size() < 0) {
        return false;
    }
    cvnMifPicture picture;
    if (!cvnMifOpen(resource.data(), static_cast<size_t>(resource.size()), &picture)) {
        return false;
    }
    const cvnMifHeader& header = picture.header;
    const QImage::Format format = QtFormat(header.pixelCode);
    QImage result;
    if (!header.IsCompressed()) {
        // Read-only over the resource: a write to the image detaches it first.
        result = QImage(picture.payload, header.width, header.height, header.bytesPerLine, format);
    } else if (!QImageIOHandler::allocateImage(QSize(header.width, header.height), format, &result) ||
               result.bytesPerLine() != header.bytesPerLine ||
               !cvnMifDecode(picture, result.bits(), static_cast<size_t>(result.sizeInBytes()))) {
        return false;
    }
    if (result.isNull()) {
        return false;
    }
    *image = result;
    return true;
}

bool cvnCImageHandler::write(const QImage& image)
{
    QIODevice* target = device();
    const uint8_t code = StoredCode(image.format());
    if (target == nullptr || code == 0 || image.isNull()) {
        return false;
    }
    const QImage::Format format = QtFormat(code);
    const QImage stored = image.format() == format ? image : image.convertToFormat(format);
    if (stored.isNull()) {
        return false;
    }
    cvnCMifEncoder encoder;
    if (!encoder.Encode(code, static_cast<size_t>(stored.width()), static_cast<size_t>(stored.height()),
                        stored.constBits(), static_cast<size_t>(stored.bytesPerLine()))) {
        return false;
    }
    const auto header = reinterpret_cast<const char*>(encoder.Header());
    const auto payload = reinterpret_cast<const char*>(encoder.Payload());
    const auto payloadSize = static_cast<qint64>(encoder.PayloadSize());
    return target->write(header, kMifHeaderSize) == static_cast<qint64>(kMifHeaderSize) &&
           target->write(payload, payloadSize) == payloadSize;
}
