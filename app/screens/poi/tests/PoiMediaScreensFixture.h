// What the options and pictures pages' tests share: a map object whose name, icon and picture
// attachments the test sets, the recording POI flow, the layouts over the stand-in pictures with
// Liberation Sans, and the product model set up front.
#pragma once

#include "CorvanaControls.h"
#include "PlaceSearchAttachment.h"
#include "PlaceSearchObjects.h"
// Before the flow fake, which registers the query types.
#include "PlaceSearchQuery.h"
#include "PoiFlowFake.h"
#include "PoiObjectDoubles.h"
#include "ProductConfig.h"
#include "UiHelpers.h"
#include "cvnLayoutScreenSteps.h"
#include "cvnPlainBackground.h"
#include "cvnWidgetTesting.h"

#include <QByteArray>
#include <QDir>
#include <QPixmap>
#include <QSharedPointer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace poimediatest {

// One attachment: its type text and bytes; a null one answers no data.
class FakeAttachment : public ns_PlaceSearch::IAttachment {
public:
    FakeAttachment(QString type, QByteArray bytes, bool null = false)
        : type(std::move(type)), bytes(std::move(bytes)), null(null)
    {
    }
    int GetKind() override { return ns_PlaceSearch::kPictureAttachments; }
    void GetTypeText(QString& out) override { out = type; }
    int GetSize() override { return null ? 0 : static_cast<int>(bytes.size()); }
    const void* GetData() override { return null || bytes.isEmpty() ? nullptr : bytes.constData(); }

    QString type;
    QByteArray bytes;
    bool null;
};

// A point of interest with the pictures the test gives it.
class PictureObject : public poiscreentest::MapObjectDouble {
public:
    explicit PictureObject(QString name) : MapObjectDouble(std::move(name), 4, 47.0, 8.0, Qt::darkGreen) {}
    int GetAttachmentCount(int kind) override
    {
        return kind == ns_PlaceSearch::kPictureAttachments ? static_cast<int>(pictures.size()) : 0;
    }
    void GetAttachment(ns_PlaceSearch::IAttachment_Ptr& out, int kind, int index) override
    {
        out.reset();
        if (kind == ns_PlaceSearch::kPictureAttachments && index >= 0 && index < static_cast<int>(pictures.size()))
            out = pictures[static_cast<size_t>(index)];
    }
    void Add(const QString& type, const QByteArray& bytes, bool null = false)
    {
        pictures.push_back(ns_PlaceSearch::IAttachment_Ptr(new FakeAttachment(type, bytes, null)));
    }

    std::vector<ns_PlaceSearch::IAttachment_Ptr> pictures;
};

class PoiMediaScreenTest : public cvnScreensTesting::LayoutScreenSteps {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        if (HasFatalFailure())
            return;
        ProductConfig::ResetForTest(1);
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(false);
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        RegisterSignatureArgumentTypes();
        cvnUICoreTesting::InstallPlainBackground();
        flow_ = std::make_unique<poiscreentest::PoiFlowFake>();
        flow_->setGeometry(0, 0, 240, 400);
        flow_->show();
    }
    void TearDown() override
    {
        flow_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        cvnUICoreTesting::RemovePlainBackground();
        LayoutHostTest::TearDown();
        ProductConfig::ResetForTest();
        CorvanaControls::SetKeypadNavigation(false);
    }

    // As the flow shows a page: in the flow, full size, shown, its events run.
    template <class Screen>
    static Screen* Show(Screen* screen, int height = 320)
    {
        screen->setGeometry(0, 0, 240, height);
        screen->show();
        Settle();
        return screen;
    }
    static bool Shown(const QWidget* root, const char* name)
    {
        const auto* widget = cvnLayoutHostTesting::Find<QWidget>(root, name);
        return widget != nullptr && widget->isVisibleTo(const_cast<QWidget*>(root));
    }

    // The page's screenshot in the build tree.
    static void SavePage(QWidget& page, const QString& name)
    {
        const QString folder = QStringLiteral(SCREEN_SCREENSHOT_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        Settle();
        EXPECT_TRUE(cvnWidgetTesting::Render(page).save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
            << name.toStdString();
    }

    std::unique_ptr<poiscreentest::PoiFlowFake> flow_;
};

}  // namespace poimediatest
