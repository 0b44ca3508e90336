// The layouts library loaded by a registry for a layout benchmark, over the stand-in pictures
// when the build has them (STANDIN_PICTURES); unloaded, and the pictures let go, last.
#pragma once

#include <QCoreApplication>
#include <QResource>
#include <QString>

#include <string>

#include "cvnCLayoutRegistry.h"

class LayoutBenchLibrary {
public:
    LayoutBenchLibrary()
    {
#ifdef STANDIN_PICTURES
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
        pictures = QResource::registerResource(QStringLiteral(STANDIN_PICTURES));
#endif
        registry.LoadLibrary(Path());
    }
    ~LayoutBenchLibrary()
    {
        registry.UnloadLibrary(Path());
#ifdef STANDIN_PICTURES
        if (pictures)
            QResource::unregisterResource(QStringLiteral(STANDIN_PICTURES));
#endif
    }
    LayoutBenchLibrary(const LayoutBenchLibrary&) = delete;
    LayoutBenchLibrary& operator=(const LayoutBenchLibrary&) = delete;

    cvnCLayoutRegistry registry;
    bool pictures = false;

private:
    static const char16_t* Path()
    {
        static const std::u16string path = QString::fromUtf8(LAYOUT_KESTRA).toStdU16String();
        return path.c_str();
    }
};
