#include "MainMenuScreen.h"

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnTextBox.h"
#include "ICommonSettings.h"
#include "IMainMenuProvider.h"
#include "ProductConfig.h"
#include "Qt4Values.h"
#include "SettingsAccessors.h"
#include "UIResourceManager.h"
#include "UiHelpers.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaType>

#include <array>
#include <optional>

namespace {

// The model whose keypad moves through a fixed grid and whose menu has no trip state.
constexpr int kGridModelKind = 3;

// By DASH_ICON_POS: the dashboard page the dashboard button shows.
constexpr std::array<const char*, 9> kDashboardIcons = {
    ":/Icons/i_DashMenu_RoadCompass.mif", ":/Icons/i_DashMenu_Compass.mif",   ":/Icons/i_DashMenu_Dashboard.mif",
    ":/Icons/i_DashMenu_Profiles.mif",    ":/Icons/i_DashMenu_Satellite.mif", ":/Icons/i_DashMenu_DataFieldsOnly.mif",
    ":/Icons/i_DashMenu_StripCompass.mif", ":/Icons/i_DashMenu_Barometer.mif", ":/Icons/i_DashMenu_Altimeter.mif",
};

// Model kind 3's grid by column, top to bottom. Tools closes both columns.
constexpr const char* kGrid[2][3] = {
    {"btnGC", "btnWaypoints", "btnSettings"},
    {"btnDashboard", "btnMaps", "btnSettings"},
};
constexpr int kGridRows = 3;

// The captions the language's font goes to; the 240x320 layout has neither label_10 nor label_11.
constexpr std::array kLanguageCaptions = {"label",   "label_2", "label_3", "label_4",  "label_5",
                                          "label_6", "label_7", "label_8", "label_10", "label_11"};
// The captions that get the bold application font where the keypad table has no sizes.
constexpr std::array kKeypadBoldCaptions = {"label",    "label_3", "label_5", "label_6",       "labelPoi",
                                            "labelTools", "label_2", "label_4", "labelDashBoard"};

constexpr int kCaptionPixels = 14;
// The bold cuts of the Japanese and Korean fonts are unreadable this small: larger and normal.
constexpr int kEastAsianCaptionPixels = 16;

struct Language {
    QLocale::Language language = QLocale::English;
    int qt4Number = LanguageInfo::kEnglish;
    QString name;
};

Language CurrentLanguage()
{
    Language current;
    if (UIResourceManager* resources = UIResourceManager::Instance()) {
        const LanguageInfo& info = resources->CurrentLanguage();
        current.language = Qt4::LanguageFromQt4(info.qtLanguage);
        current.qt4Number = info.qtLanguage;
        current.name = info.name;
    }
    return current;
}

// Pixel sizes of the Waypoints (label_2), Map (label_4) and Dashboard captions on keypad models,
// for the languages whose words do not fit the bold 14 pixels.
struct KeypadSizes {
    int waypoints;
    int map;
    int dashboard;
};

std::optional<KeypadSizes> KeypadSizesFor(const Language& current)
{
    switch (current.language) {
    case QLocale::French:
    case QLocale::Italian:
    case QLocale::Polish:
    case QLocale::Slovenian:
        return KeypadSizes{14, 14, 10};
    case QLocale::Greek:
        return KeypadSizes{10, 10, 10};
    case QLocale::Bosnian:
        return KeypadSizes{12, 14, 14};
    case QLocale::Latvian:
    case QLocale::Russian:
    case QLocale::Ukrainian:
        return KeypadSizes{10, 14, 10};
    case QLocale::Spanish:
        if (current.name.contains(QLatin1String("(MX)")))
            return KeypadSizes{10, 14, 10};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// The box fits its content again with the new font; its configured size changes only when it
// differs, so that a later fitting starts from this size.
void SetCaptionFont(CvnTextBox* box, QFont font, int pixelSize)
{
    if (box->fontPixelSize() != pixelSize)
        box->setFontPixelSize(pixelSize);
    font.setPixelSize(pixelSize);
    box->setFont(font);
    box->setContent(box->content());
}

void SetCaptionSize(QWidget* screen, const char* name, int pixelSize)
{
    if (auto* box = screen->findChild<CvnTextBox*>(QLatin1String(name)); box != nullptr)
        box->setFontPixelSize(pixelSize);
}

void RegisterProviderArgument()
{
    static const bool registered = [] {
        qRegisterMetaType<IMainMenuProviderPtr*>("IMainMenuProviderPtr*");
        return true;
    }();
    (void)registered;
}

}  // namespace

MainMenuScreen::MainMenuScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true)
{
    RegisterProviderArgument();
    // The dashboard icon reads the common settings whenever the menu is shown.
    GetSettingsRef();
}

MainMenuScreen::~MainMenuScreen()
{
    ReleaseSettingsRef();
}

void MainMenuScreen::OnLayoutLoaded()
{
    if (!IsLayoutLoaded())
        return;
    const bool keypad = CorvanaControls::IsKeypadNavigation();
    const bool gridModel = ProductConfig::GetModelKind() == kGridModelKind;
    ConnectButtons(keypad);

    if (!gridModel) {
        IMainMenuProviderPtr provider = nullptr;
        // The provider answers at once with the current state, then at every change.
        if (InvokeBySignature(Owner(), "1QueryInterface(IMainMenuProviderPtr*)",
                              Q_ARG(IMainMenuProviderPtr*, &provider)) &&
            provider != nullptr) {
            // A reloaded layout connects again: one connection is enough.
            if (auto* object = dynamic_cast<QObject*>(provider))
                disconnect(object, nullptr, this, nullptr);
            provider->ConnectTripStateChanged(this, SLOT(OnTripStateChanged(bool)));
        }
    }

    if (keypad) {
        ApplyKeypadCaptionFonts();
        HideBottomBars(this);
        // No address book or media on a keypad: they need the touch screen.
        for (const char* name : {"btnAddress", "labelAddress", "btnCamera", "labelMedia"})
            SetWidgetVisible(this, QLatin1String(name), false);
        UpdateDashboardIcon();
        if (gridModel)
            SetFocusedWidget(findChild<QWidget*>(QStringLiteral("btnMaps")));
    } else {
        // The bottom bar's Tools button stands for these two; their captions go with them.
        for (const char* name : {"btnDashboard", "labelDashBoard", "btnSettings", "labelTools"})
            SetWidgetVisible(this, QLatin1String(name), false);
    }
}

void MainMenuScreen::OnLayoutUnloading()
{
    SetFocusedWidget(nullptr);
}

void MainMenuScreen::ConnectButtons(bool keypad)
{
    struct Connection {
        const char* button;
        const char* slot;
    };
    const Connection connections[] = {
        {"btnMaps", keypad ? SLOT(OnMainMenuBack()) : SLOT(OnMapsClick())},
        {"btnWaypoints", SLOT(OnWayPointsClick())},
        {"btnGC", SLOT(OnGeocachesClick())},
        {"btnDashboard", SLOT(OnDashboardClick())},
        {"btnAddress", SLOT(OnAddressBookClick())},
        {"btnCamera", SLOT(OnCameraClick())},
        {"btnPOI", SLOT(OnPOIClick())},
        {"btnSettings", SLOT(OnToolsClick())},
        {"btnTools", SLOT(OnToolsClick())},
        {"btnContextMenu", SLOT(OnContextMenuClick())},
    };
    for (const Connection& c : connections)
        ConnectClicked(this, QLatin1String(c.button), Owner(), c.slot);
    if (!keypad)
        ConnectClicked(this, QStringLiteral("btnBack"), Owner(), SLOT(OnMainMenuBack()));

    // Layouts may leave these out, or make them any widget with a clicked() signal.
    const Connection optional[] = {
        {"btnTracks", SLOT(OnTracksClick())},
        {"btnRoutes", SLOT(OnRoutesClick())},
        {"btnStart", SLOT(OnStart())},
        {"btnStop", SLOT(OnStop())},
    };
    for (const Connection& c : optional) {
        if (findChild<QWidget*>(QLatin1String(c.button)) != nullptr)
            ConnectClicked(this, QLatin1String(c.button), Owner(), c.slot);
    }
}

void MainMenuScreen::OnTripStateChanged(bool started)
{
    SetWidgetVisible(this, QStringLiteral("btnStart"), !started);
    SetWidgetVisible(this, QStringLiteral("label"), !started);
    SetWidgetVisible(this, QStringLiteral("btnStop"), started);
    SetWidgetVisible(this, QStringLiteral("label_8"), started);
}

void MainMenuScreen::RetranslateLayout()
{
    TescaBaseScreen::RetranslateLayout();
    if (!IsLayoutLoaded())
        return;
    ApplyCaptionFonts();
    if (CorvanaControls::IsKeypadNavigation())
        ApplyKeypadCaptionFonts();
}

void MainMenuScreen::ApplyCaptionFonts()
{
    const Language current = CurrentLanguage();
    const bool eastAsian = current.language == QLocale::Japanese || current.language == QLocale::Korean;
    QFont font(UIResourceManager::GetFontFamily(current.qt4Number));
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setWeight(Qt4::FontWeightFromQt4(eastAsian ? 50 : 75));
    const int pixelSize = eastAsian ? kEastAsianCaptionPixels : kCaptionPixels;
    for (const char* name : kLanguageCaptions) {
        if (auto* box = findChild<CvnTextBox*>(QLatin1String(name)); box != nullptr)
            SetCaptionFont(box, font, pixelSize);
    }
}

void MainMenuScreen::ApplyKeypadCaptionFonts()
{
    if (ProductConfig::GetModelKind() == kGridModelKind)
        return;
    if (const std::optional<KeypadSizes> sizes = KeypadSizesFor(CurrentLanguage())) {
        SetCaptionSize(this, "label_2", sizes->waypoints);
        SetCaptionSize(this, "label_4", sizes->map);
        SetCaptionSize(this, "labelDashBoard", sizes->dashboard);
        return;
    }
    QFont font(QApplication::font().family());
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setWeight(Qt4::FontWeightFromQt4(75));
    for (const char* name : kKeypadBoldCaptions) {
        auto* box = findChild<CvnTextBox*>(QLatin1String(name));
        if (box == nullptr)
            continue;
        // Each keeps its size.
        SetCaptionFont(box, font, box->fontPixelSize() > 0 ? box->fontPixelSize() : box->font().pixelSize());
    }
}

void MainMenuScreen::UpdateDashboardIcon()
{
    if (ProductConfig::GetModelKind() == kGridModelKind)
        return;
    auto* icon = findChild<CvnIcon*>(QStringLiteral("iconDashboard"));
    if (icon == nullptr)
        return;
    ICommonSettings* settings = GetCommonSettings();
    if (settings == nullptr)
        return;
    const int position = settings->GetDashIconPos();
    if (position < 0 || position >= static_cast<int>(kDashboardIcons.size()))
        return;
    icon->setImage(QPixmap(QLatin1String(kDashboardIcons[static_cast<std::size_t>(position)])));
    icon->update();
}

void MainMenuScreen::showEvent(QShowEvent* event)
{
    TescaBaseScreen::showEvent(event);
    UpdateDashboardIcon();
}

bool MainMenuScreen::MoveInGrid(int key)
{
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down)
        return false;
    int column = 0;
    int row = 0;
    bool found = false;
    for (int c = 0; c < 2 && !found; ++c) {
        for (int r = 0; r < kGridRows && !found; ++r) {
            const QWidget* button = findChild<QWidget*>(QLatin1String(kGrid[c][r]));
            if (button != nullptr && button->hasFocus()) {
                column = c;
                row = r;
                found = true;
            }
        }
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        column = 1 - column;
        break;
    case Qt::Key_Up:
        row = (row + kGridRows - 1) % kGridRows;
        break;
    default:
        row = (row + 1) % kGridRows;
        break;
    }
    if (QWidget* target = findChild<QWidget*>(QLatin1String(kGrid[column][row])))
        SetFocusedWidget(target);
    return true;
}

void MainMenuScreen::keyReleaseEvent(QKeyEvent* event)
{
    if (ProductConfig::GetModelKind() == kGridModelKind && MoveInGrid(event->key()))
        return;
    TescaBaseScreen::keyReleaseEvent(event);
}
