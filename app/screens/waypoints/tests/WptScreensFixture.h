// The waypoint list and sort screens over the layouts library and the stand-in pictures, with
// an owner that records the flow slots the screens reach, a plain background and a stepped
// kinetic clock; taps, drags and keys as a person gives them.
#pragma once

#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "UiHelpers.h"
#include "cvnLayoutHostTest.h"
#include "cvnLayoutScreenSteps.h"
#include "cvnManualKineticTimebase.h"
#include "cvnPlainBackground.h"
#include "cvnWidgetTesting.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace wptscreentest {

// The flow's side of the screens: every slot they reach, in order, with its row.
class RecordingOwner : public QWidget {
    Q_OBJECT
public:
    explicit RecordingOwner(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }

    std::vector<std::string> calls;
    int Count(const std::string& call) const
    {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

public slots:
    void OnItemGoClicked(int row) { calls.push_back("Go " + std::to_string(row)); }
    void OnItemPreview(int row) { calls.push_back("Preview " + std::to_string(row)); }
    void OnWptListHeaderClicked() { calls.push_back("Header"); }
    void FilterMode_OnFilterListNext() { calls.push_back("ListNext"); }
    void OnWptSortByBackClick() { calls.push_back("SortBack"); }
    void FilterMode_OnFilterScreenNext() { calls.push_back("FilterNext"); }
    void FilterMode_OnFilterScreenBack() { calls.push_back("FilterBack"); }
    void OnWptSortByNearestButtonClick() { calls.push_back("Sort 1"); }
    void OnWptSortByDateCreatedButtonClick() { calls.push_back("Sort 2"); }
    void OnWptSortByTypeButtonClick() { calls.push_back("Sort 3"); }
    void OnWptSortByNameButtonClick() { calls.push_back("Sort 4"); }
    void OnWptSortByFilterClick() { calls.push_back("Filter"); }
    void OnWptSortBySearchButtonClicked() { calls.push_back("Search"); }
};

class WptScreensTest : public cvnScreensTesting::LayoutScreenSteps {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        RegisterSignatureArgumentTypes();
        kinetic_ = std::make_unique<cvnWidgetTesting::ManualKineticTimebase>();
        cvnUICoreTesting::InstallPlainBackground();
        owner_ = new RecordingOwner(host_);
        owner_->show();
    }
    void TearDown() override
    {
        CorvanaControls::SetKeypadNavigation(false);
        delete owner_;
        owner_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kinetic_.reset();
        cvnUICoreTesting::RemovePlainBackground();
        LayoutHostTest::TearDown();
    }

    static bool Shown(const QWidget* root, const char* name)
    {
        const auto* widget = cvnLayoutHostTesting::Find<QWidget>(root, name);
        return widget != nullptr && !widget->isHidden();
    }
    static void Key(QWidget* screen, int key, bool autoRepeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(screen, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(screen, &release);
        Settle();
    }

    std::unique_ptr<cvnWidgetTesting::ManualKineticTimebase> kinetic_;
    RecordingOwner* owner_ = nullptr;
};

}  // namespace wptscreentest
