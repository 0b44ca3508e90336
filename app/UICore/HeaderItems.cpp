#include "HeaderItems.h"

#include "CorvanaControls.h"
#include "CvnIcon.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "DisplayRules.h"
#include "IGeocacheInfo.h"
#include "IRouteHeaderInfo.h"
#include "UiHelpers.h"

#include <QKeyEvent>

namespace {

template <class Widget>
Widget* Find(const QWidget* root, const QString& name)
{
    return root != nullptr ? root->findChild<Widget*>(name) : nullptr;
}

template <class Widget>
Widget* Find(const QWidget* root, const char* name)
{
    return Find<Widget>(root, QString::fromLatin1(name));
}

// A widget and its twin on the cover button.
template <class Widget, class Apply>
void Both(const QWidget* root, const char* name, Apply apply)
{
    const QString plain = QString::fromLatin1(name);
    for (const QString& each : {plain, plain + QStringLiteral("Cover")}) {
        if (auto* widget = Find<Widget>(root, each))
            apply(widget);
    }
}

// The header takes the placeholder's place and name; the placeholder goes later, nameless at
// once, so that a lookup of the name finds the header.
void Replace(QWidget* header, QWidget* placeholder)
{
    header->setObjectName(placeholder->objectName());
    header->setGeometry(placeholder->geometry());
    header->setVisible(!placeholder->isHidden());
    placeholder->setObjectName(QString());
    placeholder->hide();
    placeholder->deleteLater();
}

QWidget* FocusedWidget(QObject* screen, bool* known)
{
    QWidget* focused = nullptr;
    *known = InvokeBySignature(screen, "1GetFocusedWidget(QWidget**)", Q_ARG(QWidget**, &focused));
    return focused;
}

void SetFocusedWidget(QObject* screen, QWidget* widget)
{
    InvokeBySignature(screen, "1SetFocusedWidget(QWidget*)", Q_ARG(QWidget*, widget));
}

// The keypad cover: Return on the cover opens it onto the name button; Escape on an inner
// button closes it (consumed); Up or Down on an inner button closes it and lets the screen move
// the focus on from the cover.
bool CoverKeyFilter(QObject* screen, QEvent* event, QWidget* cover, QWidget* icon, QWidget* text)
{
    if (event->type() != QEvent::KeyRelease || cover == nullptr || icon == nullptr || text == nullptr)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->isAutoRepeat())
        return false;
    bool known = false;
    QWidget* focused = FocusedWidget(screen, &known);
    if (!known)
        return false;
    const bool inner = focused == icon || focused == text;
    auto close = [&] {
        cover->show();
        SetFocusedWidget(screen, cover);
        icon->hide();
        text->hide();
    };
    switch (key->key()) {
    case Qt::Key_Escape:
        if (!inner)
            return false;
        close();
        return true;
    case Qt::Key_Return:
        if (focused != cover)
            return false;
        cover->hide();
        icon->show();
        text->show();
        SetFocusedWidget(screen, text);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (inner)
            close();
        return false;
    default:
        return false;
    }
}

}  // namespace

TrackHeaderItemBase::TrackHeaderItemBase(QWidget* parent) : AppScreen(parent)
{
}

void TrackHeaderItemBase::OnLayoutLoaded()
{
}

void TrackHeaderItemBase::SetName(const QString& name)
{
    Both<CvnTextBox>(this, "txtTrackName", [&](CvnTextBox* box) { box->setContent(name); });
}

void TrackHeaderItemBase::SetSaveTime(const QString& time)
{
    Both<CvnTextBox>(this, "txtSaveTime", [&](CvnTextBox* box) { box->setContent(time); });
}

void TrackHeaderItemBase::SetTrackIcon(const QPixmap& icon)
{
    Both<CvnIcon>(this, "iconTrack", [&](CvnIcon* widget) {
        widget->setImage(icon);
        widget->update();
    });
}

void TrackHeaderItemBase::SetFavorite(bool on)
{
    Both<CvnIcon>(this, "iconFavorite", [&](CvnIcon* widget) { widget->setVisible(on); });
}

void TrackHeaderItemBase::SetMedia(bool on)
{
    Both<CvnIcon>(this, "iconMedia", [&](CvnIcon* widget) { widget->setVisible(on); });
}

void TrackHeaderItemBase::InstallKeyFilter(QObject*)
{
}

void TrackHeaderItemBase::ConnectNameClicked(QObject*, const char*)
{
}

void TrackHeaderItemBase::ConnectIconClicked(QObject*, const char*)
{
}

ActiveTrackHeaderItem::ActiveTrackHeaderItem(QWidget* parent) : TrackHeaderItemBase(parent)
{
    LoadLayout();
}

TrackHeaderItem::TrackHeaderItem(QWidget* parent) : TrackHeaderItemBase(parent)
{
    LoadLayout();
    if (Find<CvnPushButton>(this, "btnCover") != nullptr) {
        for (const char* name : {"btnClickableIcon", "btnClickableText"}) {
            if (auto* button = Find<CvnPushButton>(this, name))
                button->hide();
        }
    }
}

void TrackHeaderItem::InstallKeyFilter(QObject* screen)
{
    if (screen != nullptr)
        screen->installEventFilter(this);
}

void TrackHeaderItem::ConnectNameClicked(QObject* receiver, const char* member)
{
    if (auto* button = Find<CvnPushButton>(this, "btnClickableText"))
        connect(button, SIGNAL(clicked()), receiver, member, Qt::UniqueConnection);
}

void TrackHeaderItem::ConnectIconClicked(QObject* receiver, const char* member)
{
    if (auto* button = Find<CvnPushButton>(this, "btnClickableIcon"))
        connect(button, SIGNAL(clicked()), receiver, member, Qt::UniqueConnection);
}

bool TrackHeaderItem::eventFilter(QObject* watched, QEvent* event)
{
    return CoverKeyFilter(watched, event, Find<CvnPushButton>(this, "btnCover"), Find<CvnPushButton>(this, "btnClickableIcon"),
                          Find<CvnPushButton>(this, "btnClickableText"));
}

TrackHeaderItemBase* CreateTrackHeaderItem(QWidget* placeholder)
{
    if (placeholder == nullptr)
        return nullptr;
    auto* header = new TrackHeaderItem(placeholder->parentWidget());
    Replace(header, placeholder);
    return header;
}

TrackHeaderItemBase* CreateActiveTrackHeaderItem(QWidget* placeholder)
{
    if (placeholder == nullptr)
        return nullptr;
    auto* header = new ActiveTrackHeaderItem(placeholder->parentWidget());
    Replace(header, placeholder);
    return header;
}

TrackHeaderProvider::TrackHeaderProvider(QObject* parent) : QObject(parent)
{
}

void TrackHeaderProvider::SetName(const QString& name)
{
    if (m_header != nullptr)
        m_header->SetName(name);
}

void TrackHeaderProvider::SetSaveTime(const QString& time)
{
    if (m_header != nullptr)
        m_header->SetSaveTime(time);
}

void TrackHeaderProvider::SetFavorite(bool on)
{
    if (m_header != nullptr)
        m_header->SetFavorite(on);
}

void TrackHeaderProvider::SetTrackIcon(const QPixmap& icon)
{
    if (m_header != nullptr)
        m_header->SetTrackIcon(icon);
}

void TrackHeaderProvider::SetMedia(bool on)
{
    if (m_header != nullptr)
        m_header->SetMedia(on);
}

void TrackHeaderProvider::ConnectNameChangeClicked(QObject* receiver, const char* member)
{
    connect(this, SIGNAL(NameChangeClicked()), receiver, member);
}

void TrackHeaderProvider::ConnectColorChangeClicked(QObject* receiver, const char* member)
{
    connect(this, SIGNAL(ColorChangeClicked()), receiver, member);
}

void TrackHeaderProvider::SetHeader(QWidget* placeholder, bool active, QObject* screen)
{
    if (m_header != nullptr) {
        if (m_header->IsActiveTrack() == active)
            return;
        m_header->setEnabled(false);
    }
    if (placeholder != nullptr)
        m_header = active ? CreateActiveTrackHeaderItem(placeholder) : CreateTrackHeaderItem(placeholder);
    if (m_header == nullptr)
        return;
    m_header->ConnectIconClicked(this, SIGNAL(ColorChangeClicked()));
    m_header->ConnectNameClicked(this, SIGNAL(NameChangeClicked()));
    if (CorvanaControls::IsKeypadNavigation())
        m_header->InstallKeyFilter(screen);
}

bool TrackHeaderProvider::IsActiveTrack() const
{
    return m_header == nullptr || m_header->IsActiveTrack();
}

RouteHeaderItem::RouteHeaderItem(QWidget* parent) : AppScreen(parent)
{
    LoadLayout();
    auto* name = Find<CvnPushButton>(this, "btnRouteName");
    auto* icon = Find<CvnPushButton>(this, "btnRouteIcon");
    if (Find<CvnPushButton>(this, "btnCover") != nullptr) {
        if (name != nullptr)
            name->hide();
        if (icon != nullptr)
            icon->hide();
    }
    if (name != nullptr)
        connect(name, &QAbstractButton::clicked, this, &RouteHeaderItem::NameClicked);
    if (icon != nullptr)
        connect(icon, &QAbstractButton::clicked, this, &RouteHeaderItem::IconClicked);
}

void RouteHeaderItem::OnToggleIcon(const Routes::IRouteHeaderInfo* route)
{
    auto* icon = Find<CvnIcon>(this, "icon");
    if (route == nullptr || icon == nullptr)
        return;
    icon->setImage(route->GetIcon(icon->width(), icon->height()));
    icon->repaint();
    if (auto* cover = Find<CvnIcon>(this, "iconCover")) {
        cover->setImage(route->GetIcon(cover->width(), cover->height()));
        cover->update();
    }
}

bool RouteHeaderItem::eventFilter(QObject* watched, QEvent* event)
{
    return CoverKeyFilter(watched, event, Find<CvnPushButton>(this, "btnCover"), Find<CvnPushButton>(this, "btnRouteIcon"),
                          Find<CvnPushButton>(this, "btnRouteName"));
}

RouteHeaderItem* CreateRouteHeaderItem(QWidget* placeholder)
{
    if (placeholder == nullptr)
        return nullptr;
    auto* header = new RouteHeaderItem(placeholder->parentWidget());
    Replace(header, placeholder);
    return header;
}

void FillRouteHeader(QWidget* root, const Routes::IRouteHeaderInfo* route)
{
    if (root == nullptr || route == nullptr)
        return;
    Both<CvnIcon>(root, "icon", [&](CvnIcon* icon) {
        icon->setImage(route->GetIcon(icon->width(), icon->height()));
        icon->update();
    });
    Both<CvnIcon>(root, "iconFavorite", [&](CvnIcon* icon) { icon->setVisible(route->IsFavorite()); });
    Both<CvnIcon>(root, "mediaIcon", [&](CvnIcon* icon) { icon->setVisible(route->HasMedia()); });
    Both<CvnTextBox>(root, "textName", [&](CvnTextBox* box) { box->setContent(route->GetName()); });
    Both<CvnTextBox>(root, "textDate", [&](CvnTextBox* box) { box->setContent(route->GetDateText()); });
}

POIHeaderItem::POIHeaderItem(QWidget* parent) : AppScreen(parent)
{
    LoadLayout();
}

void POIHeaderItem::SetName(const QString& name)
{
    if (auto* box = Find<CvnTextBox>(this, "txtPOIName"))
        box->setContent(name);
}

void POIHeaderItem::SetIcon(const QPixmap& icon)
{
    if (auto* widget = Find<CvnIcon>(this, "iconPOI")) {
        widget->setImage(icon);
        widget->update();
    }
}

GeocacheHeaderWidget::GeocacheHeaderWidget(QWidget* parent) : AppScreen(parent)
{
    setObjectName(QStringLiteral("GeocacheHeaderWidget"));
    LoadLayout();
}

int CreateGeocacheHeaders(QWidget* root, Geocaches::IGeocacheHeaderInfo* cache)
{
    if (root == nullptr)
        return 0;
    // Taken before the headers come: they carry the same name.
    const QList<QWidget*> placeholders = root->findChildren<QWidget*>(QStringLiteral("GeocacheHeaderWidget"));
    int made = 0;
    for (QWidget* placeholder : placeholders) {
        if (qobject_cast<GeocacheHeaderWidget*>(placeholder) != nullptr)
            continue;
        auto* header = new GeocacheHeaderWidget(placeholder);
        header->setGeometry(placeholder->rect());
        header->show();
        FillGeocacheHeader(header, cache);
        ++made;
    }
    return made;
}

void FillGeocacheHeader(QWidget* header, Geocaches::IGeocacheHeaderInfo* cache)
{
    if (header == nullptr || cache == nullptr)
        return;
    if (auto* status = Find<CvnStatusIndicator>(header, "statGeocacheStatusMini"))
        SetGeocacheStatusIndicator(status, cache->GetStatus());
    if (auto* type = Find<CvnIcon>(header, "ItemIcon_Type")) {
        type->setImage(cache->GetIcon(type->width(), type->height()));
        type->update();
    }
    if (auto* bug = Find<CvnIcon>(header, "ItemIcon_Bug"))
        bug->setVisible(cache->HasTrackables());
    if (auto* picture = Find<CvnIcon>(header, "ItemIcon_Picture"))
        picture->setVisible(cache->HasMedia());
    if (auto* name = Find<CvnTextBox>(header, "textName"))
        name->setContent(cache->GetName());
    if (auto* author = Find<CvnTextBox>(header, "textAuthor"))
        author->setContent(cache->GetOwner());
}
