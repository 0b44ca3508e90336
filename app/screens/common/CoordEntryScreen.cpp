#include "CoordEntryScreen.h"

#include "CPositionInfo.h"
#include "CorvanaControls.h"
#include "ExecMessageBoxFlow.h"
#include "ICommonSettings.h"
#include "KeyboardCatalog.h"
#include "UIFlowMngr.h"
#include "UnitFormatter.h"
#include "cvnCoordDataProvider.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnMultiPageKeyboard.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

// Yes and No.
constexpr unsigned short kDiscardQuestionButtons = 12;
constexpr int kResultYes = 4;

// The coordinate keyboard's page of a system (Lat/Lon by its format).
QString KeyboardPage(int system, int formatIndex)
{
    switch (system) {
    case 0: return formatIndex != 0 ? QStringLiteral("Satellite") : QStringLiteral("Rocker");
    case 3:
    case 26: return QStringLiteral("ChinaZones");
    case 6: return QStringLiteral("FrenchZones");
    case 7: return QStringLiteral("GermanZones");
    case 9: return QStringLiteral("IndianZones");
    case 10: return QStringLiteral("IndonesiaZones");
    case 11: return QStringLiteral("Indon_LCO Zones");
    case 12: return QStringLiteral("IrishZones1");
    case 17: return QStringLiteral("OSGBZones1");
    case 21: return QStringLiteral("SAfricaZones");
    default: return QStringLiteral("Rocker");
    }
}

bool HasZones(int system)
{
    switch (system) {
    case 3: case 6: case 7: case 9: case 10: case 11: case 12: case 17: case 21: case 26: return true;
    default: return false;
    }
}

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

QObject* FlowNamed(const char* name)
{
    QObject* root = RootFrame();
    return root != nullptr ? root->findChild<QObject*>(QLatin1String(name), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

CoordEntryScreen::CoordEntryScreen(QObject* ownerFlow, QWidget* parent) : TescaBaseScreen(ownerFlow, parent, true)
{
    setObjectName(QStringLiteral("CoordEntryScreen"));
    LoadLayout();
}

CoordEntryScreen::~CoordEntryScreen()
{
    // The children go in the base's destructor, after this part of the screen.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void CoordEntryScreen::OnLayoutLoaded()
{
    SetWidgetVisible(this, QStringLiteral("btnContextMenu"), false);
    QObject* owner = Owner();
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    if (owner != nullptr) {
        if (keypad)
            ConnectClicked(this, QStringLiteral("btnBack"), owner, SLOT(OnCoordEntryBack()));
        connect(this, SIGNAL(AcceptChanges()), owner, SLOT(OnCoordEntryBack()));
        connect(this, SIGNAL(editCancel()), owner, SLOT(OnCoordEntryBack()));
    }
    if (!keypad)
        ConnectClicked(this, QStringLiteral("btnBack"), this, SLOT(SaveChanges()));
    if (auto* entry = findChild<cvnCoordEntryWidget*>(QStringLiteral("coordEntryWidget"))) {
        connect(entry, &cvnCoordEntryWidget::editing, this, &CoordEntryScreen::OnEditingCoord);
        connect(entry, &cvnCoordEntryWidget::clicked, this, &CoordEntryScreen::onCoordClicked);
    }
    if (keypad) {
        SetWidgetVisible(this, QStringLiteral("scrollArea"), false);
        if (auto* container = findChild<cvnKBContainer*>(QStringLiteral("KeyboardContainer"))) {
            const KeyboardDescriptor keyboard = GetKeyboardCatalog()->GetCoordKeyboard();
            container->loadKeyboard(keyboard.layoutPath, keyboard.translationPath);
            connect(container, qOverload<int>(&cvnKBContainer::keypressed), this,
                    &CoordEntryScreen::translateControlKeys);
        }
    }
}

void CoordEntryScreen::OnLayoutUnloading()
{
    if (QObject* owner = Owner()) {
        disconnect(this, SIGNAL(AcceptChanges()), owner, SLOT(OnCoordEntryBack()));
        disconnect(this, SIGNAL(editCancel()), owner, SLOT(OnCoordEntryBack()));
    }
}

int CoordEntryScreen::CoordSystem() const
{
    if (m_commonSettings == nullptr)
        return 0;
    return m_usePrimary ? m_commonSettings->GetPrimaryCoordinateSystem()
                        : m_commonSettings->GetSecondaryCoordinateSystem();
}

QString CoordEntryScreen::ZoneSetting() const
{
    if (m_commonSettings == nullptr)
        return QString();
    return m_usePrimary ? m_commonSettings->GetPrimaryZone() : m_commonSettings->GetSecondaryZone();
}

int CoordEntryScreen::Accuracy() const
{
    if (m_commonSettings == nullptr)
        return 0;
    return m_usePrimary ? m_commonSettings->GetPrimaryAccuracy() : m_commonSettings->GetSecondaryAccuracy();
}

void CoordEntryScreen::Setup(const PositionRef& position, ICommonSettings* settings, bool usePrimary)
{
    m_commonSettings = settings;
    m_usePrimary = usePrimary;
    m_positionRef = position;
    Apply(m_positionRef);
    if (CorvanaControls::IsKeypadNavigation())
        setKeyboard(QLatin1Char('0'));
}

void CoordEntryScreen::Apply(const PositionRef& position)
{
    if (!position)
        return;
    QString line, systemName, datumName, text1, text2, text3;
    int zoneIndex = -1;
    position->FormatForEntry(line, systemName, datumName, text1, text2, text3, zoneIndex, m_usePrimary);
    const int system = CoordSystem();
    const QString zone = ZoneSetting();
    const int accuracy = Accuracy();
    SetWidgetText(this, QStringLiteral("CoordSystemLabel"), m_usePrimary ? tr("Primary: ") : tr("Secondary: "));
    SetWidgetText(this, QStringLiteral("CoordSystem"), systemName);
    SetWidgetText(this, QStringLiteral("Datum"), datumName);
    cvnCoordDataProvider provider;
    provider.SetUnitFormatter(GetUnitFormatter());
    const int format = provider.GetShownFormatIndex(system, zone);
    auto* container = findChild<cvnKBContainer*>(QStringLiteral("KeyboardContainer"));
    auto* zoneField = findChild<cvnInputWidget*>(QStringLiteral("zone"));
    if (container != nullptr && zoneField != nullptr && HasZones(system)) {
        // Once, however often the fields are applied.
        disconnect(container, qOverload<const QString&>(&cvnKBContainer::keypressed), zoneField,
                   qOverload<const QString&>(&cvnInputWidget::keyInput));
        connect(container, qOverload<const QString&>(&cvnKBContainer::keypressed), zoneField,
                qOverload<const QString&>(&cvnInputWidget::keyInput));
    }
    if (auto* entry = findChild<cvnCoordEntryWidget*>(QStringLiteral("coordEntryWidget"))) {
        entry->setCoordType(static_cast<cvnCoordEntryWidget::CoordType>(format));
        entry->setCoords(provider.GetEntryFields(text1, text2, text3, format, system, accuracy));
    }
}

bool CoordEntryScreen::ReadEnteredPosition(double& latitude, double& longitude, bool& ok)
{
    ok = true;
    auto* entry = findChild<cvnCoordEntryWidget*>(QStringLiteral("coordEntryWidget"));
    if (entry == nullptr)
        return false;
    const QVector<CoordData> fields = entry->getCoords();
    const int system = CoordSystem();
    cvnCoordDataProvider provider;
    provider.SetUnitFormatter(GetUnitFormatter());
    const int format = provider.GetShownFormatIndex(system, ZoneSetting());
    QStringList texts = provider.FieldsToTexts(fields, format, system);
    QString first, second, zoneText;
    int zoneNumber = 0;
    if (!texts.isEmpty())
        first = texts.takeFirst();
    if (!texts.isEmpty())
        second = texts.takeFirst();
    if (!texts.isEmpty())
        zoneNumber = texts.takeFirst().toInt();
    if (!texts.isEmpty())
        zoneText = texts.takeFirst();
    // The provider counts typed zones (UTM "32T", MGRS "32TNR") from 1, the formatter's grids
    // from 0: zone 32 is the grid's zone 31, else the position lands a zone further east.
    if (!provider.GetZoneMask(system).isEmpty() && zoneNumber > 0)
        --zoneNumber;
    auto* formatter = dynamic_cast<UnitFormatter*>(GetUnitFormatter());
    ok = formatter != nullptr && !first.isEmpty() && !second.isEmpty() &&
         formatter->ParseCoordinates(latitude, longitude, first, second, zoneText, zoneNumber, m_usePrimary);
    return ok;
}

void CoordEntryScreen::SaveChanges()
{
    if (findChild<cvnCoordEntryWidget*>(QStringLiteral("coordEntryWidget")) == nullptr) {
        emit AcceptChanges();
        return;
    }
    double latitude = 0.0;
    double longitude = 0.0;
    bool ok = false;
    if (ReadEnteredPosition(latitude, longitude, ok)) {
        emit CoordEntryResults(latitude, longitude, 0.0, false);
        emit AcceptChanges();
        return;
    }
    ExecMessageBoxFlow(tr("Entered data are incorrect. Do you want to discard changes?"), tr("Incorrect"),
                       kDiscardQuestionButtons, QString(), this, "1WrongCoordsProcess(int)", QVariant(), 0);
}

void CoordEntryScreen::WrongCoordsProcess(int result)
{
    if (result == kResultYes)
        emit AcceptChanges();
}

void CoordEntryScreen::on_btnSettings_clicked()
{
    double latitude = 0.0;
    double longitude = 0.0;
    bool ok = false;
    if (ReadEnteredPosition(latitude, longitude, ok))
        emit CoordEntryResults(latitude, longitude, 0.0, true);
    if (FlowNamed("CoordSettingsFlow") == nullptr) {
        if (UIFlowMngr* flow = GetOrCreateFlow(QStringLiteral("CoordSettingsFlow"),
                                               QStringLiteral("CoordSettingsFlowId"), true)) {
            // A flow still alive from an earlier visit is not told twice.
            connect(flow, SIGNAL(backFromNavSettings()), this, SLOT(backFromSettings()), Qt::UniqueConnection);
        }
    }
    hide();
}

void CoordEntryScreen::FocusLabel()
{
    if (auto* label = findChild<QWidget*>(QStringLiteral("labelName")))
        label->setFocus();
}

void CoordEntryScreen::backFromSettings()
{
    show();
    Apply(m_positionRef);
    FocusLabel();
}

void CoordEntryScreen::OnEditingCoord(CoordData data, QString superScript)
{
    QObject* flow = FlowNamed("CoordEditorFlow");
    if (flow == nullptr)
        flow = GetOrCreateFlow(QStringLiteral("CoordEditorFlow"), QStringLiteral("CoordEditorFlowId"), true);
    if (flow == nullptr)
        return;
    const int system = CoordSystem();
    connect(flow, SIGNAL(edited(InputType,QString)), this, SLOT(onEdited(InputType,QString)), Qt::UniqueConnection);
    connect(this, SIGNAL(editCoord(int,CoordData,QString)), flow, SLOT(OnCoordEntryClicked(int,CoordData,QString)),
            Qt::UniqueConnection);
    emit editCoord(system, data, superScript);
}

void CoordEntryScreen::onEdited(InputType type, QString text)
{
    if (auto* entry = findChild<cvnCoordEntryWidget*>(QStringLiteral("coordEntryWidget"))) {
        entry->edited(type, text);
        m_isModified = entry->isModified();
    }
    FocusLabel();
}

void CoordEntryScreen::onCoordClicked()
{
    FocusLabel();
}

void CoordEntryScreen::translateControlKeys(int key)
{
    if (key == Qt::Key_Escape) {
        emit editCancel();
    } else if (key == Qt::Key_Enter) {
        if (CorvanaControls::IsKeypadNavigation()) {
            SaveChanges();
        } else if (auto* back = findChild<QAbstractButton*>(QStringLiteral("btnBack"))) {
            if (back->isEnabled())
                back->click();
        }
    }
}

void CoordEntryScreen::setKeyboard(QChar)
{
    auto* container = findChild<cvnKBContainer*>(QStringLiteral("KeyboardContainer"));
    cvnMultiPageKeyboard* keyboard = container != nullptr ? container->keyboard() : nullptr;
    if (keyboard == nullptr)
        return;
    const int system = CoordSystem();
    cvnCoordDataProvider provider;
    const int format = provider.GetShownFormatIndex(system, ZoneSetting());
    keyboard->setPageByName(KeyboardPage(system, format));
}

cvnInputWidget* CoordEntryScreen::FocusedField() const
{
    for (cvnInputWidget* field : findChildren<cvnInputWidget*>()) {
        if (field->hasFocus())
            return field;
    }
    return nullptr;
}

void CoordEntryScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        cvnInputWidget* field = FocusedField();
        if (field != nullptr && field->property("editing").toBool())
            field->onArrowKey(event);
    }
    TescaBaseScreen::keyPressEvent(event);
}

void CoordEntryScreen::keyReleaseEvent(QKeyEvent* event)
{
    cvnInputWidget* field = FocusedField();
    if (field != nullptr && !event->isAutoRepeat()) {
        const bool editing = field->property("editing").toBool();
        if (event->key() == Qt::Key_Escape && editing) {
            field->switchEdit(true);
            return;
        }
        if (event->key() == Qt::Key_Return) {
            if (!(field->inputType() == cvnInputWidget::ZONE && field->atomicContent()))
                field->switchEdit(false);
            return;
        }
    }
    if (field != nullptr && IsArrow(event->key()) && field->property("editing").toBool()) {
        field->onArrowKey(event);
        return;
    }
    TescaBaseScreen::keyReleaseEvent(event);
}
