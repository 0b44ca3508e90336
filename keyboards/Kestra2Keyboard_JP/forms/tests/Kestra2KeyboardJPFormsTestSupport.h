// What the form tests share: the stand-in pictures and the MIF reader in place, a built target on
// the screen, and lookups by name.
#pragma once

#include <QCoreApplication>
#include <QResource>
#include <QString>
#include <QWidget>
#include <memory>

#include "cvnKeyButton.h"
#include "cvnScreenTest.h"

namespace Kestra2KeyboardJPTesting {

class FormTest : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        QCoreApplication::addLibraryPath(QString::fromUtf8(CVN_PLUGIN_DIR));
        ASSERT_TRUE(QResource::registerResource(QString::fromUtf8(JP_FORMS_PICTURES)));
    }

    void TearDown() override
    {
        QResource::unregisterResource(QString::fromUtf8(JP_FORMS_PICTURES));
        ScreenTest::TearDown();
    }

    template <typename T = QWidget>
    static T* Find(QWidget& in, const char* name)
    {
        return in.findChild<T*>(QString::fromLatin1(name));
    }
};

inline QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace Kestra2KeyboardJPTesting
