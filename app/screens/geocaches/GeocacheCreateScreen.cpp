#include "GeocacheCreateScreen.h"

#include "BaseMapPopUp.h"
#include "CalcPosScreen.h"
#include "CvnIcon.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "ExecMessageBoxFlow.h"
#include "IUnitFormatter.h"
#include "IconSelectorScreen.h"
#include "MediaKinds.h"
#include "TescaContextMenu.h"
#include "TescaMessageBox.h"
#include "UiHelpers.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <memory>

namespace {

constexpr int kMaxNameLength = 127;
constexpr unsigned short kWarningOk = 0x1010;
constexpr unsigned int kInfoOk = 0x4010;
constexpr int kInfoTimeoutMs = 600000;
constexpr int kSizeOtherStatus = 5;

// Turns a press or drag on an indicator into the picture cell under the finger.
class StatusIndicatorClickFilter : public QObject {
public:
    StatusIndicatorClickFilter(CvnStatusIndicator* indicator, GeocacheCreateScreen* screen)
        : QObject(indicator), m_indicator(indicator), m_screen(screen)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_indicator || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove))
            return false;
        const int width = m_indicator->width();
        float fraction = width != 0 ? float(static_cast<QMouseEvent*>(event)->position().x()) / float(width) : 0.0f;
        fraction = qBound(0.0f, fraction, 1.0f);
        const int index = int(float(m_indicator->getMaxStatusValue()) * fraction);
        m_screen->OnStatusChanged(m_indicator, index);
        return true;
    }

private:
    CvnStatusIndicator* m_indicator;
    GeocacheCreateScreen* m_screen;
};

const char* const kPositionSlot = "1OnPositionReady(double, double, double, float, int)";

}  // namespace

GeocacheCreateScreen::GeocacheCreateScreen(QObject* owner, QWidget* parent) : TescaBaseScreen(owner, parent, true)
{
    setObjectName(QStringLiteral("GeocacheCreateScreen"));
    SetLayoutName(QStringLiteral("GeocacheCreateScreen"));
    if (owner != nullptr)
        InvokeBySignature(owner, "1QueryInterface(Geocaches::IGeocachesDataManagerPtr*)",
                          Q_ARG(Geocaches::IGeocachesDataManagerPtr*, &m_dataManager));
    if (m_dataManager != nullptr)
        m_geocache = m_dataManager->CreateObject();
    if (m_geocache != nullptr) {
        m_geocache->SetDifficulty(0x2);
        m_geocache->SetTerrain(0x2);
    }
}

GeocacheCreateScreen::~GeocacheCreateScreen()
{
    m_dataManager.reset();
    m_geocache.reset();
}

uint32_t GeocacheCreateScreen::IndexToRating(int index)
{
    if (index < 0 || index > 12)
        return 0x1;
    if (index <= 2)
        return 0x2;
    if (index >= 10)
        return 0x200;
    return 0x4u << (index - 3);
}

uint32_t GeocacheCreateScreen::IndexToSize(int index)
{
    static constexpr uint32_t kSizes[] = {0x2, 0x4, 0x8, 0x10, 0x10, 0x20};
    if (index < 0 || index >= int(std::size(kSizes)))
        return 0x1;
    return kSizes[index];
}

int GeocacheCreateScreen::RatingStatus(uint32_t ratingBit)
{
    if (ratingBit == 0)
        return 1;
    int bit = 0;
    while ((ratingBit & (1u << bit)) == 0)
        ++bit;
    return bit + 2;
}

CvnStatusIndicator* GeocacheCreateScreen::Indicator(const char* name) const
{
    return findChild<CvnStatusIndicator*>(QLatin1String(name));
}

void GeocacheCreateScreen::OnLayoutLoaded()
{
    TescaBaseScreen::OnLayoutLoaded();
    for (const char* name : {"Terrain", "Difficulty", "CacheSize"}) {
        if (CvnStatusIndicator* indicator = Indicator(name))
            indicator->installEventFilter(new StatusIndicatorClickFilter(indicator, this));
    }
    if (m_geocache == nullptr) {
        // Nothing to create without the data manager. Queued: the layout loads while the screen
        // is being shown, and a close from inside the show would be undone by it.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    ConnectWidgets(true);
    UpdateFields();
    // A pop-up still open among the flow's children is reused, not doubled.
    CalcPosScreen* popup = Owner() != nullptr ? Owner()->findChild<CalcPosScreen*>() : nullptr;
    const bool created = popup == nullptr;
    if (created)
        popup = NewPositionPopup();
    connect(popup, SIGNAL(destroyed()), this, SLOT(setFocus()), Qt::UniqueConnection);
    if (created)
        popup->show();
    if (m_dataManager != nullptr && m_dataManager->ConnectPositionAveraged(this, kPositionSlot))
        UpdateFields();
}

CalcPosScreen* GeocacheCreateScreen::NewPositionPopup()
{
    auto* ownerWidget = qobject_cast<QWidget*>(Owner());
    auto* popup = new CalcPosScreen(ownerWidget);
    if (Owner() != nullptr && ownerWidget == nullptr)
        popup->setParent(nullptr);
    return popup;
}

void GeocacheCreateScreen::OnLayoutUnloading()
{
    ConnectWidgets(false);
    if (m_dataManager != nullptr)
        m_dataManager->DisconnectPositionAveraged(this, kPositionSlot);
    if (Owner() != nullptr) {
        if (auto* popup = Owner()->findChild<CalcPosScreen*>())
            disconnect(popup, SIGNAL(destroyed()), this, SLOT(setFocus()));
    }
    TescaBaseScreen::OnLayoutUnloading();
}

void GeocacheCreateScreen::ConnectWidgets(bool on)
{
    struct Link {
        const char* button;
        const char* slot;
    };
    const Link kLinks[] = {
        {"btnBack", SIGNAL(Back())},
        {"btnContextMenu", SLOT(OnContextMenuClicked())},
        {"btnName", SLOT(OnGeocacheNameClicked())},
        {"titleButton", SLOT(OnTypeIconClicked())},
        {"btnCamera", SLOT(OnTakePicture())},
        {"btnSave", SLOT(OnSaveButtonClicked())},
    };
    for (const Link& link : kLinks) {
        QWidget* button = findChild<QWidget*>(QLatin1String(link.button));
        if (button == nullptr)
            continue;
        if (on)
            connect(button, SIGNAL(clicked()), this, link.slot, Qt::UniqueConnection);
        else
            disconnect(button, SIGNAL(clicked()), this, link.slot);
    }
    QObject* flow = parent();
    if (flow == nullptr)
        return;
    struct ParentLink {
        const char* signal;
        const char* slot;
    };
    const ParentLink kParentLinks[] = {
        {SIGNAL(SaveCache(Geocaches::IGeocachePtr&)), SLOT(OnSaveCache(Geocaches::IGeocachePtr&))},
        {SIGNAL(AddWaypoint(Geocaches::IGeocachePtr&)), SLOT(OnAddWaypoint(Geocaches::IGeocachePtr&))},
        {SIGNAL(Back()), SLOT(OnBackFromCreateScreen())},
        {SIGNAL(OnTakePictureSig(QWidget*)), SLOT(OnTakePicture(QWidget*))},
    };
    for (const ParentLink& link : kParentLinks) {
        const QByteArray slot = QMetaObject::normalizedSignature(link.slot + 1);
        if (flow->metaObject()->indexOfMethod(slot.constData()) < 0)
            continue;
        if (on)
            connect(this, link.signal, flow, link.slot, Qt::UniqueConnection);
        else
            disconnect(this, link.signal, flow, link.slot);
    }
}

void GeocacheCreateScreen::UpdateFields()
{
    if (m_geocache == nullptr)
        return;
    auto setText = [this](const char* name, const QString& text) {
        if (auto* box = findChild<CvnTextBox*>(QLatin1String(name)))
            box->setContent(text);
    };
    setText("txtWPName", m_geocache->GetGcId());
    setText("txtDate", m_geocache->GetTimeText());
    setText("txtName", m_geocache->GetName());
    if (auto* icon = findChild<CvnIcon*>(QStringLiteral("iconType"))) {
        icon->setImage(m_geocache->GetIcon(38, 38));
        icon->update();
    }
    const uint32_t container = m_geocache->GetContainer();
    SetCacheSizeIndicator(Indicator("CacheSize"), int(container));
    setText("txtSizeValue", Geocaches::GetSizeText(container, true));
    const uint32_t terrain = m_geocache->GetTerrain();
    if (CvnStatusIndicator* indicator = Indicator("Terrain"))
        indicator->setStatus(RatingStatus(terrain));
    setText("txtTerrainValue", Geocaches::GetRatingText(terrain, true));
    const uint32_t difficulty = m_geocache->GetDifficulty();
    if (CvnStatusIndicator* indicator = Indicator("Difficulty"))
        indicator->setStatus(RatingStatus(difficulty));
    setText("txtDiffValue", Geocaches::GetRatingText(difficulty, true));
}

void GeocacheCreateScreen::OnStatusChanged(QObject* indicator, int index)
{
    if (m_geocache != nullptr && indicator != nullptr) {
        const QString name = indicator->objectName();
        if (name == QLatin1String("Terrain"))
            m_geocache->SetTerrain(IndexToRating(index));
        else if (name == QLatin1String("Difficulty"))
            m_geocache->SetDifficulty(IndexToRating(index));
        else if (name == QLatin1String("CacheSize"))
            m_geocache->SetContainer(IndexToSize(index));
    }
    UpdateFields();
}

void GeocacheCreateScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    QWidget* focus = FocusedWidget();
    const QString focusName = focus != nullptr ? focus->objectName() : QString();
    const bool ours = focusName == QLatin1String("btnTerrain") || focusName == QLatin1String("btnDifficulty") ||
                      focusName == QLatin1String("btnSize");
    if ((key != Qt::Key_Left && key != Qt::Key_Right) || focus == nullptr || event->isAutoRepeat() || !ours) {
        TescaBaseScreen::keyReleaseEvent(event);
        return;
    }
    const bool up = key == Qt::Key_Right;
    const char* name = focusName == QLatin1String("btnTerrain")      ? "Terrain"
                       : focusName == QLatin1String("btnDifficulty") ? "Difficulty"
                                                                     : "CacheSize";
    if (CvnStatusIndicator* indicator = Indicator(name)) {
        if (indicator->autoChangeStatus(up)) {
            int index = indicator->getStatus() - 1;
            // The size pictures' fifth is "other": the keys step past it.
            if (qstrcmp(name, "CacheSize") == 0 && indicator->getStatus() == kSizeOtherStatus)
                index = up ? 5 : 4;
            OnStatusChanged(indicator, index);
        }
    }
    event->accept();
}

void GeocacheCreateScreen::OnPositionReady(double latitude, double longitude, double altitude, float accuracy,
                                           int state)
{
    CalcPosScreen* popup = Owner() != nullptr ? Owner()->findChild<CalcPosScreen*>() : nullptr;
    if (popup == nullptr || m_geocache == nullptr)
        return;
    m_geocache->SetPosition(latitude, longitude, altitude);
    IUnitFormatter* formatter = GetUnitFormatter();
    const QString accuracyText = formatter != nullptr ? formatter->FormatDistanceText(double(accuracy), false) : QString();
    const QSharedPointer<UserDataObjects::CPositionInfo> info = m_geocache->GetPositionInfo();
    // The pop-up takes a standard pointer; it shares the geocache's object.
    std::shared_ptr<UserDataObjects::CPositionInfo> position;
    if (info != nullptr)
        position = std::shared_ptr<UserDataObjects::CPositionInfo>(info.data(), [info](UserDataObjects::CPositionInfo*) {});
    popup->UpdateDisplay(position, accuracyText, state);
}

void GeocacheCreateScreen::OnRecalculatePosition()
{
    CalcPosScreen* popup = NewPositionPopup();
    if (m_dataManager != nullptr) {
        m_dataManager->DisconnectPositionAveraged(this, kPositionSlot);
        if (m_dataManager->ConnectPositionAveraged(this, kPositionSlot))
            UpdateFields();
    }
    connect(popup, SIGNAL(destroyed()), this, SLOT(setFocus()));
    popup->show();
}

void GeocacheCreateScreen::ShowBlankNameWarning()
{
    ExecMessageBoxFlow(tr("Name field is blank"), tr("Wrong name"), kWarningOk, nullptr, nullptr, QVariant(), 0);
}

void GeocacheCreateScreen::OnGeocacheNameClicked()
{
    if (m_geocache == nullptr)
        return;
    QString text = m_geocache->GetName();
    auto* flow = qobject_cast<QWidget*>(Owner());
    if (!TescaMessageBox::ShowTextInput(flow != nullptr ? flow : this, tr("Geocache name"), text, kMaxNameLength))
        return;
    if (text.isEmpty()) {
        ShowBlankNameWarning();
        return;
    }
    // The input keeps to the limit; a longer text from elsewhere is cut.
    text.truncate(kMaxNameLength);
    if (auto* box = findChild<CvnTextBox*>(QStringLiteral("txtName")))
        box->setContent(text);
    m_geocache->SetName(text);
}

void GeocacheCreateScreen::OnAddGeocacheDescription()
{
    if (m_geocache == nullptr)
        return;
    QString text = m_geocache->GetShortDescription();
    auto* flow = qobject_cast<QWidget*>(Owner());
    if (TescaMessageBox::ShowTextInput(flow != nullptr ? flow : this, tr("Short Description"), text, 0))
        m_geocache->SetShortDescription(text);
}

void GeocacheCreateScreen::OnAddGeocacheHint()
{
    if (m_geocache == nullptr)
        return;
    QString text = m_geocache->GetHint();
    auto* flow = qobject_cast<QWidget*>(Owner());
    if (TescaMessageBox::ShowTextInput(flow != nullptr ? flow : this, tr("Hint"), text, 0))
        m_geocache->SetHint(text);
}

void GeocacheCreateScreen::OnTypeIconClicked()
{
    auto* selector = new GeocacheIconSelectorScreen(qobject_cast<QWidget*>(Owner()));
    selector->show();
}

void GeocacheCreateScreen::OnIconForGeocacheSelected(int symbol)
{
    if (m_geocache == nullptr)
        return;
    m_geocache->SetSymbol(int(uint16_t(symbol)));
    UpdateFields();
}

void GeocacheCreateScreen::OnSaveButtonClicked()
{
    auto* name = findChild<CvnTextBox*>(QStringLiteral("txtName"));
    if (name == nullptr)
        return;
    if (name->content().isEmpty()) {
        ShowBlankNameWarning();
        return;
    }
    emit SaveCache(m_geocache);
}

void GeocacheCreateScreen::OnTakePicture()
{
    emit OnTakePictureSig(this);
}

void GeocacheCreateScreen::OnAddWaypoint()
{
    emit AddWaypoint(m_geocache);
}

void GeocacheCreateScreen::OnAttachPicture(QString path)
{
    const int kind = GetMediaTypeOfFile(path);
    if (kind == 0) {
        ShowMessageBox(this, tr("The media file type is not supported.<br>"), tr("Info"), kInfoOk, kInfoTimeoutMs);
        return;
    }
    if (m_geocache == nullptr)
        return;
    if (UserDataObjects::CMediaAttachments* media = m_geocache->Media())
        media->AddMedia(path, kind);
}

void GeocacheCreateScreen::OnContextMenuClicked()
{
    auto* menu = new TescaContextMenu(qobject_cast<QWidget*>(Owner()));
    menu->AddItem(QPixmap(QStringLiteral(":Icons/i_MenuIcon_Save.mif")), tr("Save"), this, "1OnSaveButtonClicked()", 0);
    menu->AddItem(QPixmap(QStringLiteral(":Icons/i_MenuIcon_SetAccuratePosition.mif")), tr("Recalculate Position"),
                  this, "1OnRecalculatePosition()", 0);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_Hints.mif")), tr("Add Hint"), this,
                  "1OnAddGeocacheHint()", 0);
    menu->AddItem(QPixmap(QStringLiteral(":/Icons/i_MenuIcon_Desciption.mif")), tr("Add Description"), this,
                  "1OnAddGeocacheDescription()", 0);
    menu->AddItem(QPixmap(QStringLiteral(":Icons/i_MenuIcon_Delete.mif")), tr("Cancel"), this, "2Back()", 0);
    menu->UpdateGeometry();
    menu->Show();
}
