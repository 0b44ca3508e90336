// The fixture of the layout tests whose loaders need the layout host: the layouts library as the
// host's library over the stand-in pictures, targets built on the host, the test language on
// request; and the lookups those tests share.
#pragma once

#include "AppScreen.h"
#include "CorvanaControls.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnLayoutTreeCheck.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QResource>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cvnLayoutHostTesting {

class LayoutHostTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        CorvanaControls::SetKeypadNavigation(false);
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
        ASSERT_TRUE(QResource::registerResource(QStringLiteral(PICTURES)));
        host_ = AppLayout::Instance();
        ASSERT_TRUE(host_->SetLayoutLibrary(QStringLiteral(LAYOUT_KESTRA), 240, 320));
        host_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host_));
    }

    void TearDown() override
    {
        if (translator_)
            QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
        targets_.clear();
        // The trees go with the host, before the library it unloads.
        delete host_;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QResource::unregisterResource(QStringLiteral(PICTURES));
        DeviceRootTest::TearDown();
    }

#ifdef LAYOUT_TEST_QM
    // Only the programs that build the layouts' test language have it.
    void InstallTestLanguage()
    {
        translator_ = std::make_unique<QTranslator>();
        ASSERT_TRUE(translator_->load(QStringLiteral(LAYOUT_TEST_QM)));
        QCoreApplication::installTranslator(translator_.get());
    }
#endif

    // Runs a real event loop until what is posted now has been handled, deferred deletions too.
    static void RunEvents()
    {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs once the next loop handles events (a modal box's loop included).
    static void Later(std::function<void()> step) { QTimer::singleShot(0, std::move(step)); }

    static cvnILayoutFactory* Factory(const std::string& base)
    {
        return cvnLayouts::FindLayout((base + "240x320").c_str());
    }

    // A new unnamed widget on the host with the layout built into it, shown.
    QWidget* Build(const std::string& base)
    {
        cvnILayoutFactory* factory = Factory(base);
        if (!factory) {
            ADD_FAILURE() << "no layout " << base;
            return nullptr;
        }
        targets_.push_back(std::make_unique<QWidget>(host_));
        QWidget* target = targets_.back().get();
        factory->Create(0, target);
        target->show();
        QCoreApplication::processEvents();
        return target;
    }

    AppLayout* host_ = nullptr;
    std::unique_ptr<QTranslator> translator_;
    std::vector<std::unique_ptr<QWidget>> targets_;
};

template <typename T>
T* Find(const QWidget* root, const char* name)
{
    return root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

using cvnLayoutTesting::ChildNames;
using cvnLayoutTesting::Shows;

}  // namespace cvnLayoutHostTesting
