// Set-up of the plug-in tests: the build tree's plug-in folder on Qt's path and the fixture
// resources registered, once a process.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QResource>

#include <cstring>
#include <string>

namespace cvnMifFixtures {

// The resource files stay registered until the process ends, as the application's do.
class RegisteredFixtures {
public:
    RegisteredFixtures()
    {
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
        ready = QResource::registerResource(QStringLiteral(CVN_FIXTURE_RCC)) &&
                QResource::registerResource(QStringLiteral(CVN_PACKED_RCC));
    }
    ~RegisteredFixtures()
    {
        QResource::unregisterResource(QStringLiteral(CVN_PACKED_RCC));
        QResource::unregisterResource(QStringLiteral(CVN_FIXTURE_RCC));
    }
    bool ready = false;
};

inline void UseBuildTreePlugin()
{
    static const RegisteredFixtures fixtures;
    ASSERT_TRUE(fixtures.ready);
}

// The image's pixel rows without padding, bytesPerPixel bytes a pixel.
inline std::string PixelBytes(const QImage& image, int bytesPerPixel)
{
    std::string rows;
    for (int y = 0; y < image.height(); ++y) {
        rows.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                    static_cast<size_t>(image.width()) * static_cast<size_t>(bytesPerPixel));
    }
    return rows;
}

}  // namespace cvnMifFixtures
