// The one builder behind every row table.
#include "LayoutKestraRows.h"

#include "CvnIcon.h"
#include "CvnListButton.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextBox.h"
#include "Qt4Values.h"
#include "cvnCLayoutProxy.h"

#include <QBoxLayout>
#include <QColor>
#include <QFont>
#include <QFormLayout>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QVariant>
#include <QtDebug>

namespace cvnLayoutKestra {

namespace {

// The colour of text on the dark bars and bubbles, and of text that is disabled.
const QColor kWhiteText(255, 255, 255, 255);
const QColor kDisabledText(106, 104, 100, 255);

QPalette WhitePalette(bool buttonText)
{
    QPalette palette;
    const QBrush white(kWhiteText, Qt::SolidPattern);
    const QBrush disabled(kDisabledText, Qt::SolidPattern);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
        if (role == QPalette::ButtonText && !buttonText)
            continue;
        palette.setBrush(QPalette::Active, role, white);
        palette.setBrush(QPalette::Inactive, role, white);
        palette.setBrush(QPalette::Disabled, role, disabled);
    }
    return palette;
}

// Bold switched on or off, then the weight itself, as the layouts were written.
QFont TextFont(int qt4Weight)
{
    const QFont::Weight weight = Qt4::FontWeightFromQt4(qt4Weight);
    QFont font;
    font.setBold(weight > QFont::Medium);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QObject* Create(Kind kind, QWidget* parent)
{
    switch (kind) {
    case Kind::Widget: return new QWidget(parent);
    case Kind::Icon: return new CvnIcon(parent);
    case Kind::TextBox: return new CvnTextBox(parent);
    case Kind::PushButton: return new CvnPushButton(parent);
    case Kind::ListButton: return new CvnListButton(parent);
    case Kind::StatusIndicator: return new CvnStatusIndicator(parent);
    case Kind::HBoxLayout: return new QHBoxLayout(parent);
    case Kind::FormLayout: return new QFormLayout(parent);
    }
    return nullptr;
}

bool ApplyToWidget(const Setting& s, QWidget* widget)
{
    switch (s.op) {
    case Op::Geometry: widget->setGeometry(s.a, s.b, s.c, s.d); return true;
    case Op::MinimumSize: widget->setMinimumSize(s.a, s.b); return true;
    case Op::MaximumSize: widget->setMaximumSize(s.a, s.b); return true;
    case Op::SizePolicy: {
        QSizePolicy policy(QSizePolicy::Policy(s.a), QSizePolicy::Policy(s.b));
        policy.setHorizontalStretch(0);
        policy.setVerticalStretch(0);
        policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
        widget->setSizePolicy(policy);
        return true;
    }
    case Op::Enabled: widget->setEnabled(s.a != 0); return true;
    case Op::ContextMenuPolicy: widget->setContextMenuPolicy(Qt::ContextMenuPolicy(s.a)); return true;
    case Op::PaletteWhite: widget->setPalette(WhitePalette(false)); return true;
    case Op::PaletteWhiteButton: widget->setPalette(WhitePalette(true)); return true;
    case Op::Font:
        // CvnTextBox::setFont is no override: it drops bold for the languages without it.
        if (auto* box = qobject_cast<CvnTextBox*>(widget))
            box->setFont(TextFont(s.a));
        else
            widget->setFont(TextFont(s.a));
        return true;
    default: break;
    }

    if (auto* label = qobject_cast<QLabel*>(widget)) {
        switch (s.op) {
        case Op::ScaledContents: label->setScaledContents(true); return true;
        case Op::RichText: label->setTextFormat(Qt::RichText); return true;
        case Op::Alignment: label->setAlignment(Qt::Alignment(s.a)); return true;
        case Op::TextInteraction: label->setTextInteractionFlags(Qt::TextInteractionFlags(s.a)); return true;
        default: break;
        }
    }
    if (auto* box = qobject_cast<CvnTextBox*>(widget)) {
        switch (s.op) {
        case Op::FontPixelSize: box->setFontPixelSize(s.a); return true;
        case Op::MinFontPixelSize: box->setMinFontPixelSize(s.a); return true;
        case Op::Ellipsis: box->setEllipsis(s.a != 0); return true;
        case Op::EditBox: box->setEditBox(s.a != 0); return true;
        case Op::Clickable: box->setIsClickable(s.a != 0); return true;
        case Op::Content: box->setContent(QString::fromUtf8(s.text)); return true;
        default: break;
        }
    }
    if (auto* icon = qobject_cast<CvnIcon*>(widget); icon && s.op == Op::Image) {
        icon->setImage(QPixmap(QString::fromUtf8(s.text)));
        return true;
    }
    if (auto* indicator = qobject_cast<CvnStatusIndicator*>(widget); indicator && s.op == Op::Images) {
        QStringList paths;
        for (const char* path : s.list)
            paths.append(QString::fromUtf8(path));
        indicator->setImages(paths);
        return true;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        switch (s.op) {
        case Op::Checkable: button->setCheckable(s.a != 0); return true;
        case Op::Checked: button->setChecked(s.a != 0); return true;
        case Op::AutoExclusive: button->setAutoExclusive(s.a != 0); return true;
        default: break;
        }
    }
    if (auto* button = qobject_cast<CvnPushButton*>(widget)) {
        switch (s.op) {
        case Op::NormalImage: button->setNormal(QPixmap(QString::fromUtf8(s.text))); return true;
        case Op::ShiftOnPress: button->setShiftOnPress(QPoint(s.a, s.b)); return true;
        case Op::EventPropagation: button->setEventPropagation(s.a != 0); return true;
        default: break;
        }
    }
    return false;
}

bool ApplyToLayout(const Setting& s, QLayout* layout)
{
    switch (s.op) {
    case Op::Spacing: layout->setSpacing(s.a); return true;
    // Qt 4's setMargin: the same margin on all four sides.
    case Op::Margin: layout->setContentsMargins(s.a, s.a, s.a, s.a); return true;
    case Op::ContentsMargins: layout->setContentsMargins(s.a, s.b, s.c, s.d); return true;
    default: break;
    }
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        switch (s.op) {
        case Op::HorizontalSpacing: form->setHorizontalSpacing(s.a); return true;
        case Op::VerticalSpacing: form->setVerticalSpacing(s.a); return true;
        case Op::FieldGrowthPolicy: form->setFieldGrowthPolicy(QFormLayout::FieldGrowthPolicy(s.a)); return true;
        case Op::FormAlignment: form->setFormAlignment(Qt::Alignment(s.a)); return true;
        default: break;
        }
    }
    return false;
}

QObject* Held(const cvnCLayoutProxy& proxy, const char* name)
{
    const QString wanted = QString::fromUtf8(name);
    for (QObject* object : proxy.Objects()) {
        if (object->objectName() == wanted)
            return object;
    }
    return nullptr;
}

QWidget* ParentOf(const Row& row, cvnCLayoutProxy& proxy)
{
    if (row.where.form)
        return proxy.Objects().empty() ? nullptr : qobject_cast<QWidget*>(proxy.Objects().front());
    if (!row.where.parent)
        return &proxy;
    return qobject_cast<QWidget*>(Held(proxy, row.where.parent));
}

// Puts a finished widget into its parent's layout, where the row says so.
bool PutInLayout(const Row& row, QWidget* parent, QWidget* widget)
{
    switch (row.where.place) {
    case Place::Child: return true;
    case Place::BoxItem:
        if (auto* box = qobject_cast<QBoxLayout*>(parent->layout())) {
            box->addWidget(widget);
            return true;
        }
        return false;
    case Place::FormSpan:
        if (auto* form = qobject_cast<QFormLayout*>(parent->layout())) {
            form->setWidget(row.where.formRow, QFormLayout::SpanningRole, widget);
            return true;
        }
        return false;
    }
    return false;
}

void BuildRow(const Row& row, cvnCLayoutProxy& proxy)
{
    QWidget* parent = ParentOf(row, proxy);
    if (!parent) {
        qWarning("layout row %s: no parent", row.name);
        return;
    }
    QObject* object = Create(row.kind, parent);
    proxy.Hold(object);
    object->setObjectName(QString::fromUtf8(row.name));
    auto* widget = qobject_cast<QWidget*>(object);
    auto* layout = qobject_cast<QLayout*>(object);
    for (const Setting& setting : row.settings) {
        if (setting.op == Op::None)
            break;
        const bool applied = widget ? ApplyToWidget(setting, widget) : ApplyToLayout(setting, layout);
        if (!applied)
            qWarning("layout row %s: setting %d does not apply", row.name, int(setting.op));
    }
    if (widget && !PutInLayout(row, parent, widget))
        qWarning("layout row %s: its parent has no layout of that kind", row.name);
}

}  // namespace

void BuildRows(const RowTable& table, cvnCLayoutProxy* proxy)
{
    if (QWidget* target = proxy->parentWidget()) {
        for (const TargetProperty& property : table.properties) {
            const QVariant value = property.isSize ? QVariant(QSize(property.a, property.b))
                                                   : QVariant(QPoint(property.a, property.b));
            target->setProperty(property.name, value);
        }
    }
    for (const Row& row : table.rows)
        BuildRow(row, *proxy);
    for (const char* name : table.raised) {
        if (auto* widget = qobject_cast<QWidget*>(Held(*proxy, name)))
            widget->raise();
        else
            qWarning("layout raise order: no widget %s", name);
    }
}

}  // namespace cvnLayoutKestra
