// Reads and writes one MIF picture for Qt's image reader and writer.
//
// Reading is resource-only: the pictures of the user interface sit uncompressed in registered
// Qt resource files, so the handler takes the bytes from the resource's memory instead of the
// device, and a raw picture becomes an image over that memory without a copy. The resource
// stays registered for the process's lifetime; the image never writes to it (its pixels may
// start at any byte address, so they are read as bytes, never as 16-bit words). Options are the
// base's: none.
#pragma once

#include <QImageIOHandler>

class cvnCImageHandler : public QImageIOHandler {
public:
    // True when the device's next three bytes are "MIF" (peeked, not consumed); the format is
    // then "mif". Warns and answers false without a device.
    bool canRead() const override;
    // The picture of the resource the device is opened on. Fails, leaving image as it was, when
    // the device is no file of an uncompressed resource entry or the entry is no sound MIF
    // file: see cvnMifOpen. The CRC is not checked.
    bool read(QImage* image) override;
    // Stores image as RGB16, or as ARGB8565_Premultiplied when its format has alpha, compressed
    // when that pays. Fails without a device, for an invalid or null image, a width, height or
    // row length above 65535, or a short write.
    bool write(const QImage& image) override;
};
