// The tools flow over the layouts library and the main frame, with recording doubles: the
// settings it reads and writes, the saved-settings calls, the flows it asks for by type (the
// message boxes and the HTML viewer among them), the text input screen and stand-ins for the
// screens that later parts of the area bring.
#pragma once

#include "IAlarmClockSettings.h"
#include "ITextInputScreen.h"
#include "ManualUiClock.h"
#include "ProductConfig.h"
#include "TescaBaseScreen.h"
#include "ToolsFlowMngr.h"
#include "ToolsSettingsStubs.h"
#include "UiHelpers.h"
#include "cvnCommonPopupFixture.h"

#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <map>
#include <string>
#include <vector>

namespace cvnToolsTesting {

using Log = std::vector<std::string>;

class RecordingCommon : public CommonSettingsStub {
public:
    QStringList names = {"Hiking", "Geocaching", "Marine", "Vehicle", "Pedestrian", "Bike", "User 1", "User 2"};
    QStringList icons = {":/Icons/i_Hike.mif", ":/Icons/i_Geocaching.mif"};
    int active = 2;
    int selected = 0;
    QString fullName = QStringLiteral("Ann Walker");
    QString address;
    QString phone = QStringLiteral("555 0100");
    QString email;
    Log* log = nullptr;

    QStringList GetProfileNames() override { return names; }
    QStringList GetProfileIcons() override { return icons; }
    int GetActiveProfile() override { return active; }
    void SetActiveProfile(int value) override
    {
        active = value;
        Note("activate " + std::to_string(value));
    }
    QString GetActiveProfileName() override { return active >= 0 && active < names.size() ? names[active] : QString(); }
    void SetSelectedProfile(int value) override { selected = value; }
    int GetSelectedProfile() override { return selected; }
    QString GetUserFullName() override { return fullName; }
    void SetUserFullName(const QString& text) override { Set(fullName, "full name", text); }
    QString GetUserAddress() override { return address; }
    void SetUserAddress(const QString& text) override { Set(address, "address", text); }
    QString GetUserPhone() override { return phone; }
    void SetUserPhone(const QString& text) override { Set(phone, "phone", text); }
    QString GetUserEmail() override { return email; }
    void SetUserEmail(const QString& text) override { Set(email, "email", text); }

private:
    void Note(const std::string& line)
    {
        if (log != nullptr)
            log->push_back(line);
    }
    void Set(QString& field, const char* what, const QString& text)
    {
        field = text;
        Note(std::string("set ") + what + " '" + text.toStdString() + "'");
    }
};

class RecordingProfile : public ProfileSettingsStub {
public:
    QString name = QStringLiteral("Marine");
    // SHOW_POI's values by option: "On", "Custom", "Off".
    std::vector<int> showPoiValues = {1, 2, 0};
    int names = 0;

    QString GetProfileName() override { return name; }
    void SetProfileName(const QString& value) override
    {
        name = value;
        ++names;
    }
    int GetShowPoiValue(int position) override
    {
        return position >= 0 && position < static_cast<int>(showPoiValues.size()) ? showPoiValues[position] : -1;
    }
};

class CountingGeofencing : public GeofencingSettingsStub {
public:
    int areas = 0;
    int geofences = 0;
    int GetFreeAreaCount() override { return areas; }
    int GetGeofenceCount() override { return geofences; }
};

// The alarm list as the flow drives it: add, select, cancel, save, remove.
class RecordingAlarms : public IAlarmClockSettings {
public:
    std::vector<AlarmClockItem> alarms;
    int selected = -1;
    Log* log = nullptr;

    void ConnectSettingsChanged(const QObject*, const char*) override {}
    int GetAlarmCount() override { return static_cast<int>(alarms.size()); }
    AlarmClockItem* GetAlarm(int index) override
    {
        return index >= 0 && index < GetAlarmCount() ? &alarms[static_cast<size_t>(index)] : nullptr;
    }
    int AddAlarm(int type) override
    {
        alarms.emplace_back(type);
        alarms.back().SetName(QStringLiteral("Alarm %1").arg(alarms.size()));
        Note("add " + std::to_string(type));
        return GetAlarmCount() - 1;
    }
    bool RemoveAlarm(int index) override
    {
        if (GetAlarm(index) == nullptr)
            return false;
        alarms.erase(alarms.begin() + index);
        Note("remove " + std::to_string(index));
        return true;
    }
    bool SelectAlarm(int index) override
    {
        if (GetAlarm(index) == nullptr)
            return false;
        selected = index;
        return true;
    }
    int GetAlarmClockSettings() override { return selected; }
    void SetAlarmClockSettings(bool apply) override { Note(apply ? "save committed" : "save"); }
    void CancelEdit() override { Note("cancel"); }
    bool IsAddedAlarm() override { return false; }
    QStringList GetChimeNames() override { return {}; }
    QString GetAlarmTimeText(const AlarmClockItem&) override { return {}; }

private:
    void Note(const std::string& line)
    {
        if (log != nullptr)
            log->push_back("alarms: " + line);
    }
};

// A screen of a later part: records what the flow calls on it.
class StandInScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    StandInScreen(QWidget* flow, std::string kind, Log* log)
        : TescaBaseScreen(flow, flow, true), kind(std::move(kind)), m_log(log)
    {
    }
    std::string kind;

signals:
    void Back();
    void sigStartTracking(bool);

public slots:
    void Fill(ICommonSettings*) { Note("Fill(common)"); }
    void SetRowName(int row, QString name) { Note("SetRowName " + std::to_string(row) + " " + name.toStdString()); }
    void SetTitleIcon(QString icon) { Note("SetTitleIcon " + icon.toStdString()); }
    void SetProfileName(QString name) { Note("SetProfileName " + name.toStdString()); }
    void Load(IProfileSettings*) { Note("Load"); }
    void Reload() { Note("Reload"); }
    void SetSettings(ISystemSettings*) { Note("SetSettings"); }
    void ReInit(UIFlowMngr*) { Note("ReInit"); }
    void FillList() { Note("FillList"); }
    void Fill(IAlarmClockSettings*) { Note("Fill(alarms)"); }
    Q_INVOKABLE void SetAlarm(IAlarmClockSettings* alarms, bool use24)
    {
        AlarmClockItem* alarm = alarms != nullptr ? alarms->GetAlarm(alarms->GetAlarmClockSettings()) : nullptr;
        Note("SetAlarm " + (alarm != nullptr ? alarm->GetName().toStdString() : std::string("none")) +
             (use24 ? " 24h" : " 12h"));
    }

private:
    void Note(const std::string& line) { m_log->push_back(kind + ": " + line); }
    Log* m_log;
};

// The text input screen: answers its Exec with the test's text (or a cancel) once shown.
class FakeTextInput : public TescaBaseScreen, public ITextInputScreen {
    Q_OBJECT
public:
    struct Script {
        bool accept = true;
        QString text;
        // What the flow asked for.
        QString title;
        QString initial;
        QString page;
        int maxLength = -1;
        bool returnScreenHidden = false;
        QPointer<QWidget> returnScreen;
    };
    FakeTextInput(QWidget* flow, Script* script) : TescaBaseScreen(flow, flow, true), m_script(script) {}

    void SetEditedField(const QString& fieldName, const QString& text, int maxLength) override
    {
        m_script->title = fieldName;
        m_script->initial = text;
        m_script->maxLength = maxLength;
    }
    QString GetInputText() const override { return m_script->text; }
    void SetKeyboardPage(const QString& page) override { m_script->page = page; }

protected:
    void showEvent(QShowEvent* event) override
    {
        TescaBaseScreen::showEvent(event);
        QTimer::singleShot(0, this, [this] {
            m_script->returnScreenHidden = m_script->returnScreen != nullptr && m_script->returnScreen->isHidden();
            exitExec(m_script->accept ? 1 : 2);
        });
    }

private:
    Script* m_script;
};

// A flow of another area, asked for by type: what it was asked, and the boxes and pages
// handed to it.
class RecordingFlow : public UIFlowMngr {
    Q_OBJECT
public:
    RecordingFlow(Log* log, std::string type) : m_log(log), m_type(std::move(type)) {}
    void Start() override { m_log->push_back(m_type + " started as " + objectName().toStdString()); }

    Q_INVOKABLE void Exec(QString text, QString title, ushort flags, QString, uint timeoutMs, QObject* receiver,
                          const char* slot, QVariant)
    {
        m_log->push_back("box '" + text.toStdString() + "' '" + title.toStdString() + "' " + std::to_string(flags) +
                         " " + std::to_string(timeoutMs) + (receiver != nullptr ? " to " + std::string(slot) : ""));
        lastReceiver = receiver;
        lastSlot = slot != nullptr ? slot : "";
    }

public slots:
    void OnSetHTMLFile(QString& file, QString& title)
    {
        m_log->push_back("page " + file.toStdString() + " '" + title.toStdString() + "'");
    }

public:
    QPointer<QObject> lastReceiver;
    std::string lastSlot;

private:
    Log* m_log;
    std::string m_type;
};

class ToolsFlowTestBase : public cvnCommonScreensTesting::MainFramePopupTest {
protected:
    void SetUp() override
    {
        MainFramePopupTest::SetUp();
        if (HasFatalFailure())
            return;
        common_.log = &log_;
        alarms_.log = &log_;
        for (const char* type : {"SettingsFlow", "MapSelectionFlow", "HiddenMenuFlow", "HTMLViewerFlow", "MessageBoxFlow",
                                 "FishHuntFlow", "SunMoonFlow", "POIListFlow_Select", "WptFlow", "AreaPointsFlow"}) {
            RegisterFlowFactory(QLatin1String(type), [this, type] { return new RecordingFlow(&log_, type); });
        }
        RegisterFlowFactory(QStringLiteral("ToolsFlow"), [this] { return NewFlow(); });
        for (int kind = 0; kind < static_cast<int>(ToolsScreenKind::Count); ++kind) {
            SetToolsScreenMaker(static_cast<ToolsScreenKind>(kind), [this, kind](QWidget* flow) -> TescaBaseScreen* {
                auto* screen = new StandInScreen(flow, "screen " + std::to_string(kind), &log_);
                made_.push_back(screen);
                return screen;
            });
        }
        SetTextInputScreenMaker([this](QWidget* flow) { return new FakeTextInput(flow, &input_); });
    }
    void TearDown() override
    {
        for (int kind = 0; kind < static_cast<int>(ToolsScreenKind::Count); ++kind)
            SetToolsScreenMaker(static_cast<ToolsScreenKind>(kind), nullptr);
        SetTextInputScreenMaker(nullptr);
        cvnUICoreTesting::DeleteFlows(frame_);
        RunEvents();
        SetModelKind(ProductConfig::kSelectedModelKind);
        MainFramePopupTest::TearDown();
    }

    static void SetModelKind(int kind)
    {
        // The memory set-up of the other kinds is left out.
        ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
        ProductConfig::ResetForTest(kind);
        ProductConfig::GetModelKind();
        ProductConfig::SetAddHeapCallForTest(nullptr);
    }

    ToolsFlowServices Services()
    {
        ToolsFlowServices services;
        services.commonSettings = [this]() -> ICommonSettings* { return &common_; };
        services.profileSettings = [this]() -> IProfileSettings* { return &profile_; };
        services.systemSettings = []() -> ISystemSettings* { return nullptr; };
        services.geofencingSettings = [this]() -> IGeofencingSettings* { return &geofencing_; };
        services.alarmClockSettings = [this]() -> IAlarmClockSettings* { return &alarms_; };
        services.use24HourClock = [] { return true; };
        services.setSetting = [this](uint32_t id, int value) {
            log_.push_back("set " + Hex(id) + " " + std::to_string(value));
            return 0;
        };
        services.resetSetting = [this](uint32_t id) {
            resets_.push_back(id);
            return 0;
        };
        services.saveSettings = [this] {
            log_.push_back("save");
            return 0;
        };
        services.startTripRecording = [this](bool) {
            log_.push_back("trip recording");
            return 0;
        };
        services.showMessageBox = [this](QWidget*, const QString& text, const QString& title, unsigned flags,
                                         int timeoutMs) {
            log_.push_back("modal '" + text.toStdString() + "' '" + title.toStdString() + "' " + Hex(flags) + " " +
                           std::to_string(timeoutMs));
            return true;
        };
        return services;
    }
    ToolsFlowMngr* NewFlow() { return new ToolsFlowMngr(nullptr, Services()); }
    // "MainToolsFlow" started, as the main menu opens it.
    ToolsFlowMngr* StartMain()
    {
        auto* flow = qobject_cast<ToolsFlowMngr*>(
            GetOrCreateFlow(QStringLiteral("ToolsFlow"), QStringLiteral("MainToolsFlow"), true));
        if (flow != nullptr)
            flow->setGeometry(0, 0, 240, 320);
        return flow;
    }
    static std::string Hex(uint32_t value)
    {
        return "0x" + QString::number(value, 16).toUpper().toStdString();
    }
    // Log lines that start with the prefix.
    Log Lines(const std::string& prefix) const
    {
        Log lines;
        for (const std::string& line : log_) {
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        }
        return lines;
    }
    StandInScreen* Made(ToolsFlowMngr* flow, ToolsScreenKind kind) const
    {
        return qobject_cast<StandInScreen*>(flow->Screen(kind));
    }

    Log log_;
    std::vector<uint32_t> resets_;
    std::vector<QPointer<StandInScreen>> made_;
    RecordingCommon common_;
    RecordingProfile profile_;
    CountingGeofencing geofencing_;
    RecordingAlarms alarms_;
    FakeTextInput::Script input_;
    cvnUICoreTesting::ManualUiClock clock_;
};

}  // namespace cvnToolsTesting
