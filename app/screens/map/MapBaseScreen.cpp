#include "MapBaseScreen.h"

#include "AwardsFlowMngr.h"
#include "BaseMapPopUp.h"
#include "BrightnessPopupScreen.h"
#include "CorvanaControls.h"
#include "CvnMapControl.h"
#include "CvnNorthUpWidget.h"
#include "CvnTextBox.h"
#include "IMapExtraProvider.h"
#include "IMapQuickInfo.h"
#include "IMapViewProvider.h"
#include "ISunMoonProvider.h"
#include "ISystemSettings.h"
#include "IUnitFormatter.h"
#include "MapDrawInterface.h"
#include "NavFieldsLinks.h"
#include "OpenPopups.h"
#include "ProductConfig.h"
#include "Qt4Values.h"
#include "ResourceManager.h"
#include "SettingsItems.h"
#include "SystemManager.h"
#include "UIFlowMngr.h"
#include "UIResourceManager.h"
#include "UiHelpers.h"
#include "cvnCompass.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaObject>

namespace {

// The navigation-field kinds the screen follows.
constexpr int kHeadingField = 0;
constexpr int kBearingField = 7;

// The title bar's height over the map, and the keypad cursor's margin inside the free area.
constexpr int kTitleBarHeight = 20;
constexpr int kCursorMargin = 9;
constexpr int kCursorLeft = 9;
constexpr int kCursorRight = 231;
constexpr int kCursorBottom = 311;
constexpr int kScalePointSize = 10;

const QString kMapControl = QStringLiteral("cvnMapControl");
const QString kLatLongBar = QStringLiteral("iconLatLong");

const char kPlainCursor[] = ":/Icons/i_Cursor.mif";
const char kCrossCursor[] = ":/Icons/i_CursorCross.mif";
const char kMarkCursor[] = ":/Icons/i_CursorM.mif";

}  // namespace

MapBaseScreen::MapBaseScreen(QObject* owner, QWidget* parent)
    : TescaBaseScreen(owner, parent, true), m_navFields(NavFieldsLinks::AcquireProvider())
{
    if (!CorvanaControls::IsKeypadNavigation())
        return;
    m_notifier = std::make_unique<CConsumedDataNotifier>();
    m_notifier->SetHandler(this);
    m_notifier->ResetItems(MakeSettingItems({kLocationIconId}));
    // A value the settings hold arrives at once, before the layout: OnLayoutLoaded hands it on.
    m_notifier->SubscribeAll();
}

MapBaseScreen::~MapBaseScreen()
{
    if (m_notifier != nullptr) {
        m_notifier->UnsubscribeAll();
        m_notifier->SetHandler(nullptr);
        m_notifier.reset();
    }
    if (m_navFields != nullptr)
        m_navFields->Release();
}

ResourceManager* MapBaseScreen::Resources()
{
    // Never made here: a screen without the program's managers keeps its layout's pictures.
    return SystemManager::Exists() ? SystemManager::Instance()->GetResourceManager() : nullptr;
}

void MapBaseScreen::QueryProviders(QObject* flow)
{
    if (flow == nullptr)
        return;
    IMapViewProvider* view = nullptr;
    IMapExtraProvider* extras = nullptr;
    QMetaObject::invokeMethod(flow, "QueryInterface", Qt::DirectConnection, Q_ARG(IMapViewProvider**, &view));
    QMetaObject::invokeMethod(flow, "QueryInterface", Qt::DirectConnection, Q_ARG(IMapExtraProvider**, &extras));
    ISunMoonProvider* sunMoon = nullptr;
    InvokeBySignature(flow, "1QueryInterface(ISunMoonProvider**)", Q_ARG(ISunMoonProvider**, &sunMoon));
    if (sunMoon == nullptr)
        return;
    ICompassDataProvider* compass = nullptr;
    InvokeBySignature(flow, "1QueryInterface(ICompassDataProvider**)", Q_ARG(ICompassDataProvider**, &compass));
    if (compass == nullptr)
        return;
    SetProviders(view, extras, sunMoon, compass);
}

void MapBaseScreen::SetProviders(IMapViewProvider* view, IMapExtraProvider* extras, ISunMoonProvider* sunMoon,
                                 ICompassDataProvider* compass)
{
    DisconnectProviders();
    m_view = view;
    m_extras = extras;
    m_sunMoon = sunMoon;
    m_compassData = compass;
    if (auto* control = findChild<CvnMapControl*>(kMapControl))
        control->SetMapViewInterface(view);
    if (m_extras != nullptr) {
        if (ResourceManager* resources = Resources())
            connect(resources, &ResourceManager::CompassBkgndLoaded, this, &MapBaseScreen::InitCompass,
                    Qt::UniqueConnection);
    }
    ConnectProviders(true);
}

void MapBaseScreen::ConnectProviders(bool withCompass)
{
    if (m_view != nullptr && m_extras != nullptr && !m_connected) {
        m_view->ConnectZoomButtons(findChild<QWidget*>(QStringLiteral("ZoomIn")),
                                   findChild<QWidget*>(QStringLiteral("ZoomOut")));
        m_view->ConnectNorthUpChanged(this, SLOT(OnNorthUpChanged(int, int, int)));
        m_view->ConnectNorthReferenceChanged(this, SLOT(OnNorthReferenceChanged(bool)));
        m_view->ConnectScaleChanged(this, SLOT(OnScaleChanged(QString)));
        m_connected = true;
    }
    if (withCompass) {
        auto* compass = findChild<cvnCompass*>(QStringLiteral("compass"));
        if (compass != nullptr && compass->GetCompassInterface() == nullptr) {
            if (m_compassData != nullptr)
                compass->SetCompassInterface(m_compassData);
            if (m_sunMoon != nullptr)
                m_sunMoon->ConnectSunMoonPos(this, SLOT(onSunMoonPos(cvnSunMoonAzEl_t)));
        }
    }
    if (m_navFields != nullptr) {
        // Once however often the screen shows.
        m_navFields->DisconnectFieldValue(kBearingField, this, SLOT(onBearingData(double)));
        m_navFields->ConnectFieldValue(kBearingField, this, SLOT(onBearingData(double)));
        m_navFields->DisconnectFieldValue(kHeadingField, this, SLOT(onHeadingData(double)));
        m_navFields->ConnectFieldValue(kHeadingField, this, SLOT(onHeadingData(double)));
    }
}

void MapBaseScreen::DisconnectProviders()
{
    if (m_connected && m_view != nullptr) {
        m_view->DisconnectZoomButtons(findChild<QWidget*>(QStringLiteral("ZoomIn")),
                                      findChild<QWidget*>(QStringLiteral("ZoomOut")));
        m_view->DisconnectNorthUpChanged(this, SLOT(OnNorthUpChanged(int, int, int)));
        m_view->DisconnectNorthReferenceChanged(this, SLOT(OnNorthReferenceChanged(bool)));
        m_view->DisconnectScaleChanged(this, SLOT(OnScaleChanged(QString)));
    }
    m_connected = false;
}

void MapBaseScreen::OnScaleChanged(QString text)
{
    SetWidgetText(this, QStringLiteral("txtScale"), text);
    SetWidgetText(this, QStringLiteral("txtScaleShadow"), text);
}

void MapBaseScreen::OnNorthUpChanged(int angle, int heading, int fromGps)
{
    (void)heading;
    (void)fromGps;
    if (auto* northUp = findChild<CvnNorthUpWidget*>())
        northUp->setAngle(angle);
    auto* compass = findChild<cvnCompass*>(QStringLiteral("compass"));
    if (compass != nullptr && compass->isVisible())
        compass->update();
}

void MapBaseScreen::OnNorthReferenceChanged(bool magnetic)
{
    (void)magnetic;
    if (auto* northUp = findChild<CvnNorthUpWidget*>())
        northUp->invalidate();
}

void MapBaseScreen::InitCompass()
{
    auto* compass = findChild<cvnCompass*>(QStringLiteral("compass"));
    if (compass == nullptr)
        return;
    ISystemSettings* settings = nullptr;
    InvokeBySignature(Owner(), "1QueryInterface(ISystemSettings**)", Q_ARG(ISystemSettings**, &settings));
    if (settings == nullptr)
        return;
    if (ProductConfig::HasAwards()) {
        // The award icons belong to the award compass backgrounds only.
        int regular = 0;
        int ape = 0;
        GetAwardCompassTotals(regular, ape);
        compass->SetAwardsIconsVisibility(regular, ape);
    }
    ResourceManager* resources = Resources();
    if (resources == nullptr)
        return;
    if (const QPixmap* ring = resources->CompassPicture(); ring != nullptr && !ring->isNull())
        compass->setCompassRing(*ring);
    compass->SetStripCompassIndicator(resources->IsStripCompass());
}

void MapBaseScreen::ShowCompass(bool show)
{
    auto* compass = findChild<cvnCompass*>();
    if (compass == nullptr)
        return;
    if (!show) {
        compass->hide();
        return;
    }
    if (m_view == nullptr)
        return;
    ResourceManager* resources = Resources();
    const QPixmap* stripPicture = resources != nullptr ? resources->CompassPicture() : nullptr;
    if (resources != nullptr && resources->IsStripCompass() && stripPicture != nullptr) {
        compass->resize(stripPicture->size());
        compass->move(m_stripCompassPosition);
    } else {
        if (m_compassSize.isValid())
            compass->resize(m_compassSize);
        const QPoint cursor = m_view->GetCursorPoint();
        compass->move(cursor.x() - compass->width() / 2, cursor.y() - compass->height() / 2);
    }
    OnNorthUpChanged(m_view->GetNorthArrowAngle(), m_view->GetHeading(), m_view->IsHeadingFromGps());
    compass->show();
}

void MapBaseScreen::ShowScale(bool show)
{
    QWidget* scale = findChild<QWidget*>(QStringLiteral("widgetScale"));
    if (scale == nullptr)
        return;
    if (show) {
        scale->show();
        scale->raise();
    } else {
        scale->hide();
    }
}

void MapBaseScreen::SetLatLongAndGoVisible(bool latLong, bool bigGo)
{
    SetWidgetVisible(this, kLatLongBar, latLong);
    ResourceManager* resources = Resources();
    if (resources != nullptr && resources->IsStripCompass()) {
        if (auto* compass = findChild<cvnCompass*>())
            compass->move(latLong ? m_stripCompassShiftedPosition : m_stripCompassPosition);
    }
    ShowGoButton(bigGo);
}

void MapBaseScreen::ShowGoButton(bool show)
{
    SetWidgetVisible(this, QStringLiteral("btnBigGo"), show);
    if (show) {
        if (QWidget* go = findChild<QWidget*>(QStringLiteral("btnBigGo")))
            go->raise();
    }
}

void MapBaseScreen::SetLatLonText(const QString& text)
{
    SetWidgetText(this, QStringLiteral("txtLatLon"), text);
}

void MapBaseScreen::UpdateLatLon()
{
    auto* popUp = findChild<BaseMapPopUp*>();
    IMapQuickInfo* info = popUp != nullptr ? popUp->GetQuickInfo() : nullptr;
    if (popUp == nullptr || !popUp->isVisible() || info == nullptr) {
        SetLatLonText(QString());
        return;
    }
    const QString zone = info->GetCoordinateText3();
    const QString first = info->GetCoordinateText1();
    const QString second = info->GetCoordinateText2();
    if (zone.isEmpty())
        SetLatLonText(QStringLiteral("%1 %2").arg(first, second));
    else
        SetLatLonText(QStringLiteral("%1 %2E %3N").arg(zone, second, first));
}

void MapBaseScreen::ShowCursorCoordinates()
{
    QPoint cursor;
    if (m_view == nullptr || !m_view->GetKeypadCursor(&cursor)) {
        SetLatLonText(QString());
        return;
    }
    MapDrawInterface* draw = m_view->MapDraw();
    IUnitFormatter* formatter = GetUnitFormatter();
    if (draw == nullptr || formatter == nullptr) {
        SetLatLonText(QString());
        return;
    }
    // out[0] is the longitude.
    double position[3] = {0.0, 0.0, 0.0};
    draw->ScreenToGeo(position, cursor.x(), cursor.y());
    QString first;
    QString second;
    QString zone;
    formatter->FormatCoordinatesParts(position[1], position[0], first, second, zone, true);
    const QString notAvailable = formatter->NotAvailableText();
    QString text;
    if (!zone.isEmpty())
        text = zone + QStringLiteral(" / ") + second + QStringLiteral("E / ") + first + QStringLiteral("N");
    else if (second.contains(formatter->DegreeSign()) || (first == notAvailable && second == notAvailable))
        text = first + QStringLiteral(" / ") + second;
    else
        text = second + QStringLiteral("E / ") + first + QStringLiteral("N");
    SetLatLonText(text);
}

int MapBaseScreen::FreeAreaTop() const
{
    const QWidget* bar = findChild<QWidget*>(kLatLongBar);
    return bar != nullptr && bar->isVisible() ? bar->height() + kTitleBarHeight : kTitleBarHeight;
}

void MapBaseScreen::UpdateCursorBounds()
{
    if (m_view == nullptr)
        return;
    m_view->SetCursorBounds(kCursorLeft, kCursorRight, FreeAreaTop() + kCursorMargin, kCursorBottom);
}

QPoint MapBaseScreen::GetCursorPoint()
{
    return m_view != nullptr ? m_view->GetCursorPoint() : QPoint();
}

void MapBaseScreen::SetScaleFonts()
{
    const UIResourceManager* ui = UIResourceManager::Instance();
    const QLocale::Language language =
        ui != nullptr ? Qt4::LanguageFromQt4(ui->CurrentLanguage().qtLanguage) : QLocale::English;
    const bool bold = language != QLocale::Japanese && language != QLocale::Korean;
    for (const char* name : {"txtScale", "txtScaleShadow"}) {
        auto* box = findChild<CvnTextBox*>(QLatin1String(name));
        if (box == nullptr)
            continue;
        QFont font = QApplication::font();
        font.setBold(bold);
        font.setPointSize(kScalePointSize);
        box->setFont(font);
    }
}

void MapBaseScreen::ApplyLayoutStyle()
{
    if (auto* compass = findChild<cvnCompass*>(QStringLiteral("compass")))
        compass->SetCardinalsCreated(false);
}

QString MapBaseScreen::CursorImagePath(int locationIcon)
{
    switch (locationIcon) {
    case 0:
    case 1:
    case 4:
    case 5:
        return QLatin1String(kCrossCursor);
    case 2:
    case 6:
        return QLatin1String(kMarkCursor);
    default:
        return QLatin1String(kPlainCursor);
    }
}

void MapBaseScreen::OnConsumedData(int dataId, int index)
{
    if (static_cast<uint32_t>(dataId) != kLocationIconId || m_notifier == nullptr)
        return;
    cvnCSettingValue value;
    if (!ReadSettingItem(m_notifier->FindData(kLocationIconId, index), value))
        return;
    m_cursorImageFile = CursorImagePath(value.GetInt());
    m_panCursorImageFile = QLatin1String(kPlainCursor);
    m_cursorImage = QPixmap(m_cursorImageFile);
    m_panCursorImage = QPixmap(m_panCursorImageFile);
    if (auto* control = findChild<CvnMapControl*>(kMapControl)) {
        control->setCursorImage(m_cursorImage);
        control->setPanCursorImage(m_panCursorImage);
    }
    update();
}

void MapBaseScreen::onBearingData(double bearing)
{
    m_bearing = bearing;
}

void MapBaseScreen::onHeadingData(double heading)
{
    m_heading = heading;
}

void MapBaseScreen::onMapClick()
{
    m_coordinatesDirty = true;
    update();
}

void MapBaseScreen::onSunMoonPos(cvnSunMoonAzEl_t position)
{
    if (auto* compass = findChild<cvnCompass*>(QStringLiteral("compass")))
        compass->onSunMoonPos(position);
}

void MapBaseScreen::OnLayoutLoaded()
{
    if (auto* control = findChild<CvnMapControl*>(kMapControl)) {
        control->installEventFilter(this);
        if (CorvanaControls::IsKeypadNavigation()) {
            control->setPanCursorImage(m_panCursorImage);
            control->setCursorImage(m_cursorImage);
        }
    }
    if (auto* compass = findChild<cvnCompass*>(QStringLiteral("compass")))
        m_compassSize = compass->size();
}

void MapBaseScreen::keyReleaseEvent(QKeyEvent* event)
{
    // The map control hands them to the view provider, which zooms.
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)
        return;
    TescaBaseScreen::keyReleaseEvent(event);
}

void MapBaseScreen::focusInEvent(QFocusEvent* event)
{
    if (QWidget* control = findChild<CvnMapControl*>(kMapControl))
        control->setFocus();
    if (QWidget* menu = OpenContextMenu(); menu != nullptr && menu->isVisible())
        menu->setFocus();
    if (UIFlowMngr* flow = FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("MessageBoxFlow")))
        InvokeBySignature(flow, "1OnActiveMessageBox()");
    if (QWidget* box = OpenMessageBox())
        box->setFocus();
    if (UIFlowMngr* flow = FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("ALARM_MBOX_FLOW")))
        InvokeBySignature(flow, "1OnActiveMessageBox()");
    // The brightness pop-up holds the keys while it is open.
    if (BrightnessPopupScreen* brightness = BrightnessPopupScreen::Instance())
        brightness->setFocus();
    QWidget::focusInEvent(event);
}

void MapBaseScreen::paintEvent(QPaintEvent* event)
{
    if (m_coordinatesDirty) {
        UpdateLatLon();
        m_coordinatesDirty = false;
    }
    TescaBaseScreen::paintEvent(event);
}

void MapBaseScreen::FocusMapControl()
{
    if (QWidget* control = findChild<CvnMapControl*>(kMapControl))
        SetFocusedWidget(control);
}

void MapBaseScreen::showEvent(QShowEvent* event)
{
    TescaBaseScreen::showEvent(event);
    if (!m_keepFocus)
        FocusMapControl();
    if (QWidget* focus = FocusedWidget())
        focus->setFocus();
    else
        setFocus();
    UpdateLatLon();
    if (QObject* flow = Owner())
        ConnectOnce(flow, SIGNAL(MapClicked(QPoint)), this, SLOT(onMapClick()));
    ConnectProviders(false);
    if (m_extras != nullptr) {
        const bool viewModeOne = m_extras->IsViewModeOn();
        ShowCompass(m_extras->IsCompassShown() && !viewModeOne);
        ShowScale(!viewModeOne);
    }
    // Touch models tap them; under keypad navigation they stay wired and the flow clicks them.
    if (CorvanaControls::IsKeypadNavigation()) {
        SetWidgetVisible(this, QStringLiteral("ZoomIn"), false);
        SetWidgetVisible(this, QStringLiteral("ZoomOut"), false);
    }
    InitCompass();
}

void MapBaseScreen::hideEvent(QHideEvent* event)
{
    DisconnectProviders();
    SetLatLonText(QString());
    QWidget::hideEvent(event);
}

bool MapBaseScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Auto-repeated releases reach the screen on their own: the control passes them on.
    if (event->type() == QEvent::KeyRelease && qobject_cast<CvnMapControl*>(watched) != nullptr) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat()) {
            // The control's own handling keeps the release; it must not come up here again.
            keyReleaseEvent(key);
            key->accept();
        }
    }
    return TescaBaseScreen::eventFilter(watched, event);
}

void MapBaseScreen::changeEvent(QEvent* event)
{
    TescaBaseScreen::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ApplyLayoutStyle();
}
