// Fixtures of the resource manager tests: a device root with the build's packed image resources
// and translations copied where the application looks for them, and a screen size reported
// only when the test says.
#pragma once

#include "UIResourceManager.h"

#include "testing/cvnHostTestRoot.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>

#include <filesystem>
#include <string>

namespace cvnResourceTesting {

inline const QString kLayouts = QStringLiteral("\\App\\Layouts\\");
inline const QString kBackgrounds = QStringLiteral("\\App\\Backgrounds\\");
inline const QString kLang = QStringLiteral("\\App\\Lang\\");
inline const QString kCommon = QStringLiteral("\\App\\ImagesCommon.bin");

class ManualScreenInfo : public QObject, public IUIScreenInfo {
    Q_OBJECT
public:
    bool ConnectScreenSizeChanged(QObject* receiver, const char* slot) override
    {
        return connect(this, SIGNAL(sizeChanged(int, int)), receiver, slot);
    }
    void Report(int width, int height) { emit sizeChanged(width, height); }

signals:
    void sizeChanged(int width, int height);
};

class ResourceRootTest : public cvnHostTesting::DeviceRootTest {
protected:
    // A build fixture (packed resources, translations) at a path below the root.
    void Fixture(const char* fixture, const std::string& relative)
    {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        std::filesystem::copy_file(std::string(CVN_RESOURCE_FIXTURES) + "/" + fixture, Host(relative));
    }

    // A 4 x 4 picture of one colour.
    void Picture(const std::string& relative, const QColor& colour)
    {
        std::filesystem::create_directories(std::filesystem::path(Host(relative)).parent_path());
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(colour);
        image.save(QString::fromStdString(Host(relative)), "PNG");
    }

    UIResourceManager* CreateInterfaceResources(bool day)
    {
        return UIResourceManager::Create(kCommon, kLayouts, QStringLiteral("\\App\\BT_Bold.ini"), kBackgrounds, kLang,
                                         day, &m_screen);
    }

    ManualScreenInfo m_screen;
};

}  // namespace cvnResourceTesting
