// The image plug-in that teaches Qt's image reader and writer the MIF format under the key
// "mif". Qt's loader finds it in the "imageformats" folder of its plug-in paths; moc's
// qt_plugin_instance keeps the one instance of a process.
#pragma once

#include <QImageIOPlugin>

class cvnQtImages : public QImageIOPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "cvnQtImages.json")

public:
    // Read and write for the exact key "mif", nothing for any other or an empty format: the
    // device is never looked at, so the plug-in claims no file by its contents.
    Capabilities capabilities(QIODevice* device, const QByteArray& format) const override;
    // A handler over device, owned by the caller.
    QImageIOHandler* create(QIODevice* device, const QByteArray& format = QByteArray()) const override;
};
