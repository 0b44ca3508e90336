#include "AlarmClockDetailScreen.h"

#include "AlarmClockListScreen.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnIcon.h"
#include "CvnStringVerticalSpinBox.h"
#include "IAlarmClockSettings.h"
#include "TescaContextMenu.h"
#include "UiHelpers.h"

#include <QPixmap>

namespace {

constexpr int kTimeAlarm = 0;
constexpr int kSunriseAlarm = 1;
constexpr int kSunsetAlarm = 2;
constexpr int kMinutesPerDay = 1440;
constexpr int kHalfDay = 720;
constexpr int kLeadValues = 100;

constexpr char kOnIcon[] = ":/Icons/i_MenuIcon_AlarmClockON.mif";
constexpr char kOffIcon[] = ":/Icons/i_MenuIcon_AlarmClockOFF.mif";

bool IsSunAlarm(const AlarmClockItem& alarm)
{
    return alarm.GetType() == kSunriseAlarm || alarm.GetType() == kSunsetAlarm;
}

QStringList Numbers(int first, int last)
{
    QStringList values;
    for (int i = first; i <= last; ++i)
        values << QString::number(i);
    return values;
}

}  // namespace

AlarmClockDetailScreen::AlarmClockDetailScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true)
{
}

AlarmClockDetailScreen::~AlarmClockDetailScreen() = default;

void AlarmClockDetailScreen::OnLayoutLoaded()
{
    QObject* owner = Owner();
    ConnectClicked(this, QStringLiteral("btnBoxName"), owner, SLOT(OnAlarmClockNameClicked()));
    ConnectClicked(this, QStringLiteral("btnBack"), owner, SLOT(OnAlarmClockDetailBackClicked()));
    ConnectClicked(this, QStringLiteral("btnSave"), owner, SLOT(OnAlarmClockSaveClicked()));
    ConnectClicked(this, QStringLiteral("btnContextMenu"), this, SLOT(OnContextMenuClicked()));
    ConnectClicked(this, QStringLiteral("btnState"), this, SLOT(OnAlarmClockStateChanged()));
    ConnectWidget(this, QStringLiteral("comboBoxChime"), SIGNAL(activated(int)), this,
                  SLOT(OnAlarmClockChimeChanged(int)));
    ConnectWidget(this, QStringLiteral("spinBox1"), SIGNAL(valueChanging(int)), this, SLOT(OnSpinValueChanged_1(int)));
    ConnectWidget(this, QStringLiteral("spinBox2"), SIGNAL(valueChanging(int)), this, SLOT(OnSpinValueChanged_2(int)));
    ConnectWidget(this, QStringLiteral("spinBox3"), SIGNAL(valueChanging(int)), this, SLOT(OnSpinValueChanged_3(int)));
    // A layout built again shows the bound alarm.
    if (m_alarm != nullptr)
        Bind(m_alarm, m_hourMode == 24, KnownSettings());
}

IAlarmClockSettings* AlarmClockDetailScreen::KnownSettings() const
{
    if (m_settings != nullptr)
        return m_settings;
    QObject* owner = Owner();
    auto* list = owner != nullptr ? owner->findChild<AlarmClockListScreen*>(QString(), Qt::FindDirectChildrenOnly)
                                  : nullptr;
    return list != nullptr ? list->Settings() : nullptr;
}

void AlarmClockDetailScreen::SetAlarm(IAlarmClockSettings* settings, bool use24Hour)
{
    m_settings = settings;
    AlarmClockItem* alarm = nullptr;
    if (settings != nullptr && settings->GetAlarmClockSettings() >= 0)
        alarm = settings->GetAlarm(settings->GetAlarmClockSettings());
    Bind(alarm, use24Hour, settings);
}

void AlarmClockDetailScreen::Bind(AlarmClockItem* alarm, bool use24Hour, IAlarmClockSettings* settings)
{
    m_alarm = alarm;
    m_hourMode = use24Hour ? 24 : 12;
    if (m_alarm == nullptr)
        return;
    QString kind;
    switch (m_alarm->GetType()) {
    case kSunriseAlarm: kind = tr("Sunrise Alarm"); break;
    case kSunsetAlarm: kind = tr("Sunset Alarm"); break;
    default: kind = tr("Time Alarm"); break;
    }
    SetWidgetText(this, QStringLiteral("labelName"), kind);
    SetupSpinBoxes(use24Hour);
    UpdateField(kAllFields, settings);
}

void AlarmClockDetailScreen::UpdateField(int field, IAlarmClockSettings* settings)
{
    if (m_alarm == nullptr)
        return;
    if (field == kAllFields) {
        for (int each = kNameField; each < kAllFields; ++each)
            UpdateField(each, settings);
        return;
    }
    switch (field) {
    case kNameField: SetWidgetText(this, QStringLiteral("textBoxName"), m_alarm->GetName()); break;
    case kChimeField:
        if (settings != nullptr) {
            if (auto* combo = findChild<CvnComboBox*>(QStringLiteral("comboBoxChime")))
                FillComboBox(combo, settings->GetChimeNames(), m_alarm->GetChime());
        }
        break;
    case kStateField: {
        const bool on = m_alarm->GetEnabled();
        SetWidgetText(this, QStringLiteral("textBoxState"), on ? tr("ON") : tr("OFF"));
        if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconState"))) {
            icon->setImage(QPixmap(QLatin1String(on ? kOnIcon : kOffIcon)));
            icon->update();
        }
        break;
    }
    default: break;
    }
}

void AlarmClockDetailScreen::SetupSpinBoxes(bool use24Hour)
{
    if (m_alarm == nullptr)
        return;
    std::array<QStringList, 3> values;
    std::array<int, 3> starts{0, 0, 0};
    std::array<bool, 3> visible{true, false, false};
    const int minutes = m_alarm->GetMinutes();
    if (IsSunAlarm(*m_alarm)) {
        values[0] = Numbers(0, kLeadValues - 1);
        // A stored lead out of the editor's range still lands on one of its values.
        starts[0] = ((minutes % kLeadValues) + kLeadValues) % kLeadValues;
        SetWidgetText(this, QStringLiteral("textBoxPrior"),
                      tr("Minutes prior to ") + (m_alarm->GetType() == kSunriseAlarm ? tr("Sunrise") : tr("Sunset")));
        SetWidgetVisible(this, QStringLiteral("textBoxPrior"), true);
    } else {
        // A stored time out of the day's range shows as the time it wraps to.
        const int time = ((minutes % kMinutesPerDay) + kMinutesPerDay) % kMinutesPerDay;
        const int hour = time / 60;
        values[0] = use24Hour ? Numbers(0, 23) : Numbers(1, 12);
        starts[0] = use24Hour ? hour : (hour % 12 == 0 ? 11 : hour % 12 - 1);
        values[1] = Numbers(0, 59);
        starts[1] = time % 60;
        visible[1] = true;
        values[2] = QStringList{tr("AM"), tr("PM")};
        starts[2] = time / kHalfDay;
        visible[2] = !use24Hour;
        SetWidgetVisible(this, QStringLiteral("textBoxPrior"), false);
    }
    // What a hidden spin box shows: one empty value.
    static const QStringList kNoValues{QString()};
    static const char* const kNames[] = {"spinBox1", "spinBox2", "spinBox3"};
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto* spin = findChild<CvnStringVerticalSpinBox*>(QLatin1String(kNames[i]));
        if (spin == nullptr)
            continue;
        if (!visible[i]) {
            spin->hide();
            spin->setInitValue(0);
            spin->setValues(kNoValues);
            continue;
        }
        spin->show();
        if (!values[i].isEmpty()) {
            spin->setInitValue(0);
            spin->setValues(values[i]);
        }
        spin->setInitValue(starts[i]);
    }
}

void AlarmClockDetailScreen::OnSpinValueChanged_1(int value)
{
    if (m_alarm == nullptr)
        return;
    const int minutes = m_alarm->GetMinutes();
    if (IsSunAlarm(*m_alarm)) {
        m_alarm->SetMinutes(value);
        return;
    }
    if (m_hourMode == 24) {
        m_alarm->SetMinutes(value * 60 + minutes % 60);
        return;
    }
    // "12" is hour 0 in the morning and hour 12 in the afternoon.
    int hour = (value + 1) % 12;
    if (minutes >= kHalfDay)
        hour += 12;
    m_alarm->SetMinutes(hour * 60 + minutes % 60);
}

void AlarmClockDetailScreen::OnSpinValueChanged_2(int value)
{
    if (m_alarm != nullptr)
        m_alarm->SetMinutes(m_alarm->GetMinutes() / 60 * 60 + value);
}

void AlarmClockDetailScreen::OnSpinValueChanged_3(int value)
{
    if (m_alarm == nullptr)
        return;
    const int morning = m_alarm->GetMinutes() % kHalfDay;
    m_alarm->SetMinutes(value != 0 ? morning + kHalfDay : morning);
}

void AlarmClockDetailScreen::OnAlarmClockChimeChanged(int index)
{
    if (m_alarm != nullptr)
        m_alarm->SetChime(index);
}

void AlarmClockDetailScreen::OnAlarmClockStateChanged()
{
    if (m_alarm == nullptr)
        return;
    m_alarm->SetEnabled(!m_alarm->GetEnabled());
    UpdateField(kStateField, KnownSettings());
}

void AlarmClockDetailScreen::OnContextMenuClicked()
{
    QObject* owner = Owner();
    auto* parent = qobject_cast<QWidget*>(owner);
    auto* menu = new TescaContextMenu(parent != nullptr ? parent : this);
    const bool on = m_alarm != nullptr && m_alarm->GetEnabled();
    menu->AddItem(QPixmap(), tr("Save"), owner, "1OnAlarmClockSaveClicked()", 0);
    // Relative resource names, which resolve from the resource root like the others.
    menu->AddItem(QPixmap(on ? QStringLiteral(":Icons/i_MenuIcon_AlarmClockOFF.mif")
                             : QStringLiteral(":Icons/i_MenuIcon_AlarmClockON.mif")),
                  on ? tr("OFF") : tr("On"), this, "1OnAlarmClockStateChanged()", 0);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_Delete.mif")), tr("Delete"), owner,
                  "1OnAlarmClockDeleteItem()", 0);
    menu->UpdateGeometry();
    menu->Show();
}
