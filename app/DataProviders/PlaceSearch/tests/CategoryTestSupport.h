// The category-name tests' common ground: a translator that marks what went through the drawing
// resources' translation context, and a device root whose settings point at given drawing
// resources, with that translator installed.
#pragma once

#include "CategoryNames.h"
#include "ProductConfig.h"
#include "cvnCManager.h"
#include "testing/cvnHostTestRoot.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <gtest/gtest.h>

#include <string>

namespace placesearchtest {

// Marks what went through the drawing resources' translation context, and nothing else.
class PoiTranslator final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return qstrcmp(context, ns_PlaceSearch::kCategoryNameContext) == 0
                   ? QStringLiteral("<%1>").arg(QString::fromUtf8(source))
                   : QString();
    }
};

// Each test starts with a reset product and an empty category index; UseDrawResources loads
// the given drawing resources and installs the translator, and the tear-down undoes both.
class DrawResourcesTest : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        ProductConfig::ResetForTest();
        ns_PlaceSearch::CategoryIndex::Instance().Clear();
    }
    // Call through ASSERT_NO_FATAL_FAILURE.
    void UseDrawResources(const std::string& bytes)
    {
        WriteHost("HDD/APP/draw_res.bin", bytes);
        WriteHost("App/Tesca.ini", "[ZANTRO]\nDrawResPath=\\HDD\\APP\\draw_res.bin\n");
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\App\\Tesca.ini"), 0);
        QCoreApplication::installTranslator(&translator_);
    }
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&translator_);
        cvnCManager::InitialIniFileHandle(u"\\App\\none.ini");
        ns_PlaceSearch::CategoryIndex::Instance().Clear();
        ProductConfig::ResetForTest();
        DeviceRootTest::TearDown();
    }

    PoiTranslator translator_;
};

}  // namespace placesearchtest
