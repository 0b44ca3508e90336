#include "cvnQtImages.h"

#include "cvnCImageHandler.h"

QImageIOPlugin::Capabilities cvnQtImages::capabilities(QIODevice*, const QByteArray& format) const
{
    if (format == "mif") {
        return CanRead | CanWrite;
    }
    return {};
}

QImageIOHandler* cvnQtImages::create(QIODevice* device, const QByteArray& format) const
{
    auto* handler = new cvnCImageHandler;
    handler->setDevice(device);
    handler->setFormat(format);
    return handler;
}
