// What the map screen benchmarks stand on: a device root of their own, the stand-in pictures
// and the host with the layouts library loaded.
#pragma once

#include "AppScreen.h"
#include "cvnHost.h"

#include <QCoreApplication>
#include <QResource>
#include <QString>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace mapscreentest {

struct BenchHost {
    // False when no device root could be made; the host is then not made either.
    bool Open(const char* name)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(name) + ".XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr)
            return false;
        char real[PATH_MAX];
        if (::realpath(pattern.c_str(), real) == nullptr)
            return false;
        root = real;
        cvnHost::SetDeviceRoot(root);
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
        pictures = QResource::registerResource(QStringLiteral(STANDIN_PICTURES));
        host = AppLayout::Instance();
        host->SetLayoutLibrary(QStringLiteral(LAYOUT_KESTRA), 240, 320);
        host->show();
        return true;
    }
    // After the screens and what they use are gone.
    void Close()
    {
        delete host;
        host = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (pictures)
            QResource::unregisterResource(QStringLiteral(STANDIN_PICTURES));
        pictures = false;
        cvnHost::SetDeviceRoot("");
        if (!root.empty())
            std::filesystem::remove_all(root);
        root.clear();
    }

    std::string root;
    bool pictures = false;
    AppLayout* host = nullptr;
};

}  // namespace mapscreentest
