// The barometer and satellite pages over the layouts library: the owner flow is the test's (it
// answers the providers it is given and records which of its slots the buttons reach), a
// settings producer stands on the bus, the clock is fixed and pressures read "<pascals> Pa".
#pragma once

#include "CorvanaControls.h"
#include "DashboardHostFixture.h"
#include "FakeUnitFormatter.h"
#include "IDashboardNavFieldsSettingsProvider.h"
#include "ISatelliteDataProvider.h"
#include "ProductConfig.h"
#include "ProviderTestBus.h"
#include "UiHelpers.h"
#include "cvnCSettingValue.h"
#include "cvnHost.h"
#include "cvnLayoutHostTest.h"
#include "cvnWidgetTesting.h"

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace instrumentpagetest {

class InstrumentFlow : public QWidget {
    Q_OBJECT
public:
    explicit InstrumentFlow(QWidget* parent) : QWidget(parent) { setGeometry(0, 0, 240, 320); }

    ISatelliteDataProvider* satellites = nullptr;
    IDashboardNavFieldsSettingsProvider* fieldSettings = nullptr;
    // The slots reached, in order.
    std::vector<std::string> calls;
    // Connections to one of the flow's signals (a SIGNAL() text).
    int Receivers(const char* signal) const { return receivers(signal); }

    Q_INVOKABLE void QueryInterface(ISatelliteDataProvider** out) { *out = satellites; }
    Q_INVOKABLE void QueryInterface(IDashboardNavFieldsSettingsProvider** out) { *out = fieldSettings; }

signals:
    void editNavFields();

public slots:
    void onBack() { calls.push_back("onBack()"); }
    void OnDashboardMenu() { calls.push_back("OnDashboardMenu()"); }
    void OnDashboardBarometerMenu() { calls.push_back("OnDashboardBarometerMenu()"); }
    void OnDashboardSatelliteScreenMenu() { calls.push_back("OnDashboardSatelliteScreenMenu()"); }
    void onChangeDataField() { calls.push_back("onChangeDataField()"); }
};

// Two fields on every row; records the rows asked for.
class TwoFieldSettings : public IDashboardNavFieldsSettingsProvider {
public:
    int GetFieldCount(int row) override
    {
        rowsAsked.push_back(row);
        return 2;
    }
    QList<int> GetFieldTypes(int) override { return {12, 13}; }
    void SetFieldCount(int, int) override {}
    void SetFieldType(int, int, int) override {}
    void SaveRow(int) override {}

    std::vector<int> rowsAsked;
};

// Records the minutes each time text is moved by, which tells which time of the day a text
// shows.
class RecordingFormatter : public FakeUnitFormatter {
public:
    void AddToTime(SystemTime& time, int days, int hours, int minutes) override
    {
        minutesAdded.push_back(minutes);
        FakeUnitFormatter::AddToTime(time, days, hours, minutes);
    }
    std::vector<int> minutesAdded;
};

inline cvnHost::SystemTime FixedNow()
{
    cvnHost::SystemTime t;
    t.year = 2026;
    t.month = 6;
    t.day = 1;
    t.hour = 10;
    return t;
}

class InstrumentPageTest : public dashboardtest::DashboardHostTest {
protected:
    void SetUp() override
    {
        DashboardHostTest::SetUp();
        if (HasFatalFailure())
            return;
        window_ = host_->windowHandle();
        ASSERT_NE(window_, nullptr);
        ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, &settings_, &providertest::KeepComponent), 0);
        cvnHost::SetSystemTimeSource(&FixedNow);
        flow_ = new InstrumentFlow(host_);
        flow_->show();
    }

    void TearDown() override
    {
        // The pages go with the flow, before the bus they subscribe on.
        delete flow_;
        flow_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager_.Shutdown();
        cvnHost::SetSystemTimeSource(nullptr);
        DashboardHostTest::TearDown();
    }

    template <class TPage>
    TPage& ShowPage(const QString& layoutName = QString())
    {
        auto* page = new TPage(flow_, flow_);
        if (!layoutName.isEmpty())
            page->SetLayoutName(layoutName);
        page->show();
        Settle();
        return *page;
    }

    static void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // A finger's tap at a point of the widget.
    void Tap(QWidget* widget, QPoint at)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(window_, Qt::LeftButton, {}, widget->mapTo(host_, at));
        Settle();
    }
    void TapChild(QWidget& page, const char* name)
    {
        QWidget* child = page.findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(child, nullptr) << name;
        Tap(child, child->rect().center());
    }
    // Presses at the point of the widget, moves by dx in steps and lifts the finger there.
    void Drag(QWidget* widget, QPoint from, int dx)
    {
        ASSERT_NE(widget, nullptr);
        const QPoint start = widget->mapTo(host_, from);
        QTest::mousePress(window_, Qt::LeftButton, {}, start);
        constexpr int kSteps = 5;
        for (int step = 1; step <= kSteps; ++step)
            QTest::mouseMove(window_, start + QPoint(dx * step / kSteps, 0));
        QTest::mouseRelease(window_, Qt::LeftButton, {}, start + QPoint(dx, 0));
        Settle();
    }

    static void Screenshot(QWidget& page, const QString& name)
    {
        Settle();
        ASSERT_TRUE(QDir().mkpath(QStringLiteral(SCREEN_SCREENSHOT_DIR)));
        const QString path = QStringLiteral(SCREEN_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
        EXPECT_TRUE(cvnWidgetTesting::Render(page).save(path, "PNG")) << path.toStdString();
    }

    providertest::BusManager manager_;
    providertest::RecordNode<cvnCSettingValue> settings_;
    RecordingFormatter formatter_;
    QWindow* window_ = nullptr;
    InstrumentFlow* flow_ = nullptr;
};

}  // namespace instrumentpagetest
