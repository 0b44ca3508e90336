// The settings root list and the product information page over the layouts library, each shown
// for a stand-in of the flow that owns it (the slots the rows and buttons name, recorded by
// name), with the model kind chosen per test, a translator that marks every caption of the two
// screens, and the resource manager's languages for the title's font.
#pragma once

#include "ControlsLanguage.h"
#include "CorvanaControls.h"
#include "CvnList.h"
#include "CvnTextBox.h"
#include "ProductConfig.h"
#include "SettingsAccessors.h"
#include "SettingsScreensFixture.h"
#include "TescaBaseScreen.h"
#include "ToolsListItem.h"
#include "UIResourceManager.h"
#include "cvnCommonPopupFixture.h"

#include <QDir>
#include <QFile>
#include <QListWidgetItem>
#include <QTranslator>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace cvnSettingsRootTesting {

using Calls = std::vector<std::string>;

// The settings flow and the product information flow as far as these screens reach them.
class RecordingFlow : public QWidget {
    Q_OBJECT
public:
    Calls calls;

public slots:
    void OnSettingsListBackClicked() { Note("OnSettingsListBackClicked"); }
    void OnBrightnessVolumeClicked() { Note("OnBrightnessVolumeClicked"); }
    void OnPowerClicked() { Note("OnPowerClicked"); }
    void OnDateTimeClicked() { Note("OnDateTimeClicked"); }
    void OnMapsClicked() { Note("OnMapsClicked"); }
    void OnProfileEditMapOptionsClicked() { Note("OnProfileEditMapOptionsClicked"); }
    void OnProfileEditUnitsClicked() { Note("OnProfileEditUnitsClicked"); }
    void OnProfileEditTracksClicked() { Note("OnProfileEditTracksClicked"); }
    void OnBaromCalibClicked() { Note("OnBaromCalibClicked"); }
    void OnProfileEditAlarmsClicked() { Note("OnProfileEditAlarmsClicked"); }
    void OnSettingsNightModeClicked() { Note("OnSettingsNightModeClicked"); }
    void OnJoystickClicked() { Note("OnJoystickClicked"); }
    void OnRouteOptionsClicked() { Note("OnRouteOptionsClicked"); }
    void OnAssignButtonFunctionClicked() { Note("OnAssignButtonFunctionClicked"); }
    void OnCompassClicked() { Note("OnCompassClicked"); }
    void OnCalibrateCompassClicked() { Note("OnCalibrateCompassClicked"); }
    void OnBackgroundClicked() { Note("OnBackgroundClicked"); }
    void OnSatelliteClicked() { Note("OnSatelliteClicked"); }
    void OnGpsClicked() { Note("OnGpsClicked"); }
    void OnNavigationClicked() { Note("OnNavigationClicked"); }
    void OnMemoryClicked() { Note("OnMemoryClicked"); }
    void OnConnectivityClicked() { Note("OnConnectivityClicked"); }
    void OnDiagnosticsClicked() { Note("OnDiagnosticsClicked"); }
    void OnLanguageClicked() { Note("OnLanguageClicked"); }
    void OnProductInfoClicked() { Note("OnProductInfoClicked"); }

    void OnSettingsProductInfoBackClicked() { Note("OnSettingsProductInfoBackClicked"); }
    void OnVersionsClicked() { Note("OnVersionsClicked"); }
    void OnEULAClicked() { Note("OnEULAClicked"); }
    void OnCopyrightClicked() { Note("OnCopyrightClicked"); }

private:
    void Note(const char* slot) { calls.emplace_back(slot); }
};

// Another language for the two screens' captions: each comes back as "~" and the English text.
class MarkingTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QByteArray name(context);
        if (name == "SettingsScreen" || name == "SettingsProductInfoScreen")
            return QLatin1Char('~') + QString::fromUtf8(source);
        return QString();
    }
};

using cvnSettingsTesting::ContentOf;
using cvnSettingsTesting::NoScreenSize;
using cvnSettingsTesting::PlainBackground;

class SettingsRootTest : public cvnSettingsTesting::SettingsScreensTest<cvnCommonScreensTesting::PopupHostTest> {
protected:
    void SetUp() override
    {
        PopupHostTest::SetUp();
        if (HasFatalFailure())
            return;
        CorvanaControls::ControlsLanguage::Destroy();
        TescaBaseScreen::SetBackgroundSource(&PlainBackground);
        flow_ = std::make_unique<RecordingFlow>();
    }
    void TearDown() override
    {
        if (marking_)
            QCoreApplication::removeTranslator(marking_.get());
        marking_.reset();
        screen_.reset();
        flow_.reset();
        UIResourceManager::Destroy();
        while (GetSettingsUserCount() > 0)
            ReleaseSettingsRef();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TescaBaseScreen::SetBackgroundSource(nullptr);
        SetModelKind(ProductConfig::kSelectedModelKind);
        // The keypad kinds switched it on for the whole process.
        CorvanaControls::SetKeypadNavigation(false);
        CorvanaControls::ControlsLanguage::Destroy();
        PopupHostTest::TearDown();
    }

    // Applies the kind's configuration (its keypad flag too) before a screen is made.
    static void SetModelKind(int kind) { cvnSettingsTesting::ApplyModelKind(kind); }

    // The screen full size on the host, shown, its layout built.
    template <typename Screen>
    Screen* Show(std::unique_ptr<Screen> screen)
    {
        Screen* shown = screen.get();
        screen_ = std::move(screen);
        ShowFullSize(shown);
        EXPECT_TRUE(shown->IsLayoutLoaded());
        return shown;
    }

    void InstallMarkingLanguage()
    {
        marking_ = std::make_unique<MarkingTranslator>();
        QCoreApplication::installTranslator(marking_.get());
        RunEvents();
    }
    void RemoveMarkingLanguage()
    {
        QCoreApplication::removeTranslator(marking_.get());
        marking_.reset();
        RunEvents();
    }

    // One of the main menu's test languages ("mainmenu_ja.qm"), as the language screen
    // switches it; only their language numbers matter here.
    void UseLanguage(const char* file)
    {
        if (UIResourceManager::Instance() == nullptr) {
            std::filesystem::create_directories(Host("App/Lang"));
            for (const QString& qm : QDir(QStringLiteral(MAIN_MENU_LANGUAGES)).entryList({QStringLiteral("*.qm")})) {
                ASSERT_TRUE(QFile::copy(QStringLiteral(MAIN_MENU_LANGUAGES "/") + qm,
                                        QString::fromStdString(Host("App/Lang/" + qm.toLower().toStdString()))));
            }
            UIResourceManager::Create(QStringLiteral("\\App\\ImagesCommon.bin"), QStringLiteral("\\App\\Layouts\\"),
                                      QStringLiteral("\\App\\BT_Bold.ini"), QStringLiteral("\\App\\Backgrounds\\"),
                                      QStringLiteral("\\App\\Lang\\"), true, &screenSize_);
        }
        ASSERT_TRUE(UIResourceManager::Instance()->SetLanguage(QString::fromLatin1(file)));
        RunEvents();
    }

    static ToolsListItem* Row(CvnList* list, int row)
    {
        return list != nullptr ? qobject_cast<ToolsListItem*>(list->itemWidget(list->item(row))) : nullptr;
    }
    static std::vector<std::string> Captions(CvnList* list)
    {
        std::vector<std::string> captions;
        for (int i = 0; list != nullptr && i < list->count(); ++i)
            captions.push_back(ContentOf(Row(list, i), "txtName").toStdString());
        return captions;
    }
    // A finger on the middle of the row, scrolled into view first.
    void TapRow(CvnList* list, int row)
    {
        list->scrollToItem(list->item(row));
        RunEvents();
        TapAt(list->viewport(), list->visualItemRect(list->item(row)).center());
        RunEvents();
    }
    void TapChild(const char* name) { TapVisibleChild(screen_.get(), name); }

    std::unique_ptr<RecordingFlow> flow_;
    std::unique_ptr<TescaBaseScreen> screen_;
    std::unique_ptr<MarkingTranslator> marking_;
    NoScreenSize screenSize_;
};

}  // namespace cvnSettingsRootTesting
