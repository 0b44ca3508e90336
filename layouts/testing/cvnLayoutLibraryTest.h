// The fixture of the layout tests: the layouts library loaded through the layout registry over
// the stand-in pictures, targets built on the test screen, the test language on request. For the
// test program that defines LAYOUT_KESTRA, CVN_PLUGIN_DIR, PICTURES and LAYOUT_TEST_QM.
#pragma once

#include "CvnTextBox.h"
#include "cvnCLayoutProxy.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnScreenTest.h"

#include <QCoreApplication>
#include <QResource>
#include <QString>
#include <QTranslator>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cvnLayoutTesting {

class LayoutLibraryTest : public cvnWidgetTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        QCoreApplication::addLibraryPath(QStringLiteral(CVN_PLUGIN_DIR));
        ASSERT_TRUE(QResource::registerResource(QStringLiteral(PICTURES)));
        m_pictures = true;
        ASSERT_EQ(m_registry.LoadLibrary(LibraryPath()), 1);
    }

    void TearDown() override
    {
        // The proxies' code is the library's: the trees go before it.
        m_targets.clear();
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
        m_registry.UnloadLibrary(LibraryPath());
        if (m_pictures)
            QResource::unregisterResource(QStringLiteral(PICTURES));
        ScreenTest::TearDown();
    }

    void InstallTestLanguage()
    {
        m_translator = std::make_unique<QTranslator>();
        ASSERT_TRUE(m_translator->load(QStringLiteral(LAYOUT_TEST_QM)));
        QCoreApplication::installTranslator(m_translator.get());
    }

    cvnILayoutFactory* Factory(const std::string& base) { return m_registry.FindLayout((base + "240x320").c_str()); }

    // A new target on the screen, named when a name is given, with the layout built into it, shown.
    QWidget* Build(const std::string& base, const QString& name = QString())
    {
        cvnILayoutFactory* factory = Factory(base);
        if (!factory) {
            ADD_FAILURE() << "no layout " << base;
            return nullptr;
        }
        m_targets.push_back(std::make_unique<QWidget>(&Screen()));
        QWidget* target = m_targets.back().get();
        target->setObjectName(name);
        factory->Create(0, target);
        target->show();
        Settle();
        return target;
    }

    void Retranslate(const std::string& base, QWidget* target) { Factory(base)->Retranslate(0, target); }

    // The language changes once, and once more: the second change alters nothing the snapshot
    // sees. What the first left.
    template <typename Snapshot>
    auto RetranslateTwice(const std::string& base, QWidget* target, Snapshot snapshot)
    {
        Retranslate(base, target);
        const auto once = snapshot();
        Retranslate(base, target);
        EXPECT_EQ(snapshot(), once);
        return once;
    }

    // A layout's texts through two language changes: a sample of what its rows set, as built and
    // after each change (the second alters nothing); boxes no row sets start empty and keep what a
    // screen wrote. "(target)" is the target's window title.
    struct TextSample {
        const char* layout;
        std::map<std::string, QString> texts;
        std::vector<std::string> kept = {};
    };
    void ExpectTextsThroughRetranslation(const TextSample& sample)
    {
        SCOPED_TRACE(sample.layout);
        QWidget* target = Build(sample.layout);
        ASSERT_NE(target, nullptr);
        const auto boxes = target->findChildren<CvnTextBox*>();
        auto snapshot = [&] {
            std::map<std::string, QString> shown;
            for (CvnTextBox* box : boxes)
                shown[box->objectName().toStdString()] = box->content();
            shown["(target)"] = target->windowTitle();
            return shown;
        };
        const auto built = snapshot();
        for (const auto& [name, text] : sample.texts)
            EXPECT_EQ(built.at(name), text) << name;
        for (CvnTextBox* box : boxes)
            box->setContent(QStringLiteral("screen value"));
        const auto once = RetranslateTwice(sample.layout, target, snapshot);
        for (const auto& [name, text] : sample.texts)
            EXPECT_EQ(once.at(name), text) << name;
        for (const std::string& name : sample.kept) {
            EXPECT_EQ(built.at(name), "") << name;
            EXPECT_EQ(once.at(name), "screen value") << name;
        }
    }

    template <typename T = QObject>
    static T* Find(QWidget* target, const char* name)
    {
        return target->findChild<T*>(QString::fromLatin1(name));
    }

    static cvnCLayoutProxy* ProxyOf(QWidget* target, const std::string& base)
    {
        return dynamic_cast<cvnCLayoutProxy*>(
            target->findChild<QWidget*>(QString::fromStdString(base + "240x320_proxy")));
    }

    static const char16_t* LibraryPath()
    {
        static const std::u16string path = QString::fromUtf8(LAYOUT_KESTRA).toStdU16String();
        return path.c_str();
    }

    cvnCLayoutRegistry m_registry;
    std::unique_ptr<QTranslator> m_translator;
    std::vector<std::unique_ptr<QWidget>> m_targets;

private:
    bool m_pictures = false;
};

}  // namespace cvnLayoutTesting
