// The navigation, route options, user grid and user datum screens over the layouts library and
// the real settings store, with a stand-in for the flows that own them: which of their slots
// the screens called, and what the store held at that moment.
#pragma once

#include "CUserDatumSettingsImp.h"
#include "CUserGridSettingsImp.h"
#include "CorvanaControls.h"
#include "CvnComboBox.h"
#include "EventLoopWait.h"
#include "ICommonSettings.h"
#include "ManualUiClock.h"
#include "ProviderTestBus.h"
#include "SettingsAccessors.h"
#include "SettingsSchema.h"
#include "SettingsScreensFixture.h"
#include "UIFlowMngr.h"
#include "cvnCoordEntryWidget.h"
#include "cvnCSettingValue.h"
#include "cvnComboChoiceFixture.h"
#include "cvnCommonPopupFixture.h"
#include "cvnSavedSettingsComponent.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace cvnSettingsScreensTesting {

namespace Key = SettingsSchema::Key;

// The coordinate settings flow and the settings flow, as far as these screens call them.
class OwnerFlow : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> calls;
    // Run inside each call, to look at the store as the flow would.
    std::function<void()> onCall;

public slots:
    void OnNavigationBackClicked() { Note("back"); }
    void OnUserGridClicked(bool primary) { Note(primary ? "grid primary" : "grid secondary"); }
    void OnUserDatumClicked(bool primary) { Note(primary ? "datum primary" : "datum secondary"); }
    void OnUserGridBackClicked() { Note("grid back"); }
    void OnUserDatumBackClicked() { Note("datum back"); }

private:
    void Note(const char* call)
    {
        calls.emplace_back(call);
        if (onCall)
            onCall();
    }
};

// The coordinate editor flow as the editors see it: the requests it got, and an edited text
// it hands back when the test says so.
class FakeEditorFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
    std::vector<std::pair<int, QString>> requests;

signals:
    void edited(InputType type, QString text);

public slots:
    void OnCoordEntryClicked(int coordSystem, CoordData data, QString) { requests.emplace_back(coordSystem, data.text); }
};

class NavigationGridTest : public cvnCommonScreensTesting::ComboChoiceTest<
                               cvnSettingsTesting::SettingsScreensTest<cvnCommonScreensTesting::MainFramePopupTest>> {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::SetKeypadNavigation(false);
        ASSERT_NO_FATAL_FAILURE(OpenSettingsStore(&store_));
        // Every setting the screens show holds a value from the start.
        for (int key : {Key::PRIMARY_COORDINATE_SYSTEM, Key::SECONDARY_COORDINATE_SYSTEM, Key::PRIMARY_MAP_DATUM,
                        Key::SECONDARY_MAP_DATUM, Key::PRIMARY_ACCURACY, Key::SECONDARY_ACCURACY,
                        Key::NORTH_REFERENCE, Key::ALTIMETER_SOURCE, Key::ROUTING_METHOD, Key::VEHICLE_ROUTING})
            ASSERT_NO_FATAL_FAILURE(StoreInt(Current(key), 0));
        ASSERT_NO_FATAL_FAILURE(StoreText(Current(Key::PRIMARY_ZONE), "Degree"));
        ASSERT_NO_FATAL_FAILURE(StoreText(Current(Key::SECONDARY_ZONE), "Degree"));
    }
    void TearDown() override
    {
        DeleteOwned();
        RunEvents();
        ReleaseSettingsRef();
        RunEvents();
        CloseSettingsStore();
        CorvanaControls::SetKeypadNavigation(false);
        MainFramePopupTest::TearDown();
    }

    static uint32_t Current(int key) { return SettingsSchema::CurrentSettingId(key); }
    static uint32_t InSection(int section, int key) { return SettingsSchema::SettingId(section, key); }

    void StoreInt(uint32_t id, int value) { ASSERT_EQ(store_->SetValue(id, cvnCSettingValue(value)), 0); }
    void StoreDouble(uint32_t id, double value) { ASSERT_EQ(store_->SetValue(id, cvnCSettingValue(value)), 0); }
    void StoreText(uint32_t id, const char* text)
    {
        ASSERT_EQ(store_->SetValue(id, cvnCSettingValue(QString::fromLatin1(text).toStdU16String().c_str())), 0);
    }
    int StoredInt(uint32_t id) { return store_->GetValue(id).GetInt(); }
    double StoredDouble(uint32_t id) { return store_->GetValue(id).GetDouble(); }
    QString StoredText(uint32_t id)
    {
        const cvnCSettingValue value = store_->GetValue(id);
        const char16_t* text = value.GetText();
        return text != nullptr ? QString::fromStdU16String(text) : QString();
    }

    // Until the common settings object holds what the store holds for the settings these
    // screens show; the ones that differ are named when it never does.
    void SettleCommon()
    {
        ICommonSettings* s = GetCommonSettings();
        ASSERT_NE(s, nullptr);
        const struct {
            const char* name;
            int key;
            std::function<int()> held;
        } ints[] = {
            {"primary system", Key::PRIMARY_COORDINATE_SYSTEM, [s] { return s->GetPrimaryCoordinateSystem(); }},
            {"secondary system", Key::SECONDARY_COORDINATE_SYSTEM, [s] { return s->GetSecondaryCoordinateSystem(); }},
            {"primary datum", Key::PRIMARY_MAP_DATUM, [s] { return s->GetPrimaryMapDatum(); }},
            {"secondary datum", Key::SECONDARY_MAP_DATUM, [s] { return s->GetSecondaryMapDatum(); }},
            {"primary accuracy", Key::PRIMARY_ACCURACY, [s] { return s->GetPrimaryAccuracy(); }},
            {"secondary accuracy", Key::SECONDARY_ACCURACY, [s] { return s->GetSecondaryAccuracy(); }},
            {"north", Key::NORTH_REFERENCE, [s] { return s->GetNorthReference(); }},
            {"altimeter", Key::ALTIMETER_SOURCE, [s] { return s->GetAltimeterSource(); }},
            {"routing", Key::ROUTING_METHOD, [s] { return s->GetRoutingMethod(); }},
            {"vehicle", Key::VEHICLE_ROUTING, [s] { return s->GetVehicleRouting(); }},
        };
        auto differing = [&] {
            std::string names;
            for (const auto& i : ints) {
                if (i.held() != StoredInt(Current(i.key)))
                    names += std::string(i.name) + " ";
            }
            if (s->GetPrimaryZone() != StoredText(Current(Key::PRIMARY_ZONE)))
                names += "primary zone ";
            if (s->GetSecondaryZone() != StoredText(Current(Key::SECONDARY_ZONE)))
                names += "secondary zone ";
            return names;
        };
        const bool settled = providertest::ProcessUntil([&] { return differing().empty(); });
        ASSERT_TRUE(settled) << differing();
        RunEvents();
    }

    template <typename T>
    T* Open(T* screen)
    {
        return ShowFullSize(Own(screen));
    }

    // The row tapped in the opened list, and the box then holds it.
    void Choose(QWidget* root, const char* combo, int row)
    {
        ASSERT_NO_FATAL_FAILURE(ComboChoiceTest::Choose(root, combo, row));
        ASSERT_EQ(root->findChild<CvnComboBox*>(QLatin1String(combo))->currentIndex(), row) << combo;
    }
    void Choose(QWidget* root, const char* combo, const QString& text)
    {
        auto* box = root->findChild<CvnComboBox*>(QLatin1String(combo));
        ASSERT_NE(box, nullptr) << combo;
        const int row = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(row, 0) << combo << " lacks " << text.toStdString();
        Choose(root, combo, row);
    }
    static bool Shown(const QWidget* root, const char* name) { return cvnSettingsTesting::VisibleIn(root, name); }

    // Installed first, so that it outlives every timer made from it.
    cvnUICoreTesting::ManualUiClock clock_;
    cvnSavedSettingsComponent* store_ = nullptr;
    OwnerFlow flow_;
};

}  // namespace cvnSettingsScreensTesting
