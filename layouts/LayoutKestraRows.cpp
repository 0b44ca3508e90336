// The one builder behind every row table.
#include "LayoutKestraRows.h"

#include "CvnAnimationCtrl.h"
#include "CvnBacking.h"
#include "CvnCheckBox.h"
#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"
#include "CvnProgressBar.h"
#include "CvnPushCheckBox.h"
#include "CvnPushRadioButton.h"
#include "CvnScrollArea.h"
#include "cvnCalendarWidget.h"
#include "cvnKeyButton.h"
#include "cvnSatelliteView.h"
#include "cvnSimpleGraphView.h"
#include "cvnStripCompass.h"
#include "CvnStringVerticalSpinBox.h"
#include "CvnVerticalSpinBox.h"
#include "CvnHorizontalSlider.h"
#include "CvnIcon.h"
#include "CvnList.h"
#include "CvnListButton.h"
#include "CvnMapControl.h"
#include "CvnNorthUpWidget.h"
#include "CvnVirtualList.h"
#include "CvnWidget.h"
#include "cvnCompass.h"
#include "CvnPopup.h"
#include "CvnPushButton.h"
#include "CvnStatusIndicator.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "Qt4Values.h"
#include "cvnCLayoutProxy.h"
#include "cvnCoordEntryWidget.h"
#include "cvnInputWidget.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnMultiPageKeyboard.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QSpacerItem>
#include <QTextBrowser>
#include <QByteArray>
#include <QScrollArea>
#include <QColor>
#include <QFont>
#include <QFormLayout>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QProgressBar>
#include <QSize>
#include <QStackedWidget>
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

void SetRoles(QPalette& palette, std::initializer_list<QPalette::ColorRole> roles, const QColor& active,
    const QColor& disabled)
{
    for (QPalette::ColorRole role : roles) {
        palette.setBrush(QPalette::Active, role, QBrush(active, Qt::SolidPattern));
        palette.setBrush(QPalette::Inactive, role, QBrush(active, Qt::SolidPattern));
        palette.setBrush(QPalette::Disabled, role, QBrush(disabled, Qt::SolidPattern));
    }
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
    case Kind::HBoxLayout: return parent ? new QHBoxLayout(parent) : new QHBoxLayout;
    case Kind::FormLayout: return new QFormLayout(parent);
    case Kind::Popup: return new CvnPopup(parent);
    case Kind::TextArea: return new CvnTextArea(parent);
    case Kind::List: return new CvnList(parent);
    case Kind::HorizontalSlider: return new CvnHorizontalSlider(parent);
    case Kind::ScrollArea: return new QScrollArea(parent);
    case Kind::CoordEntry: return new cvnCoordEntryWidget(parent);
    case Kind::KBContainer: return new cvnKBContainer(parent);
    case Kind::AnimationCtrl: return new CvnAnimationCtrl(parent);
    case Kind::VBoxLayout: return parent ? new QVBoxLayout(parent) : new QVBoxLayout;
    case Kind::MapControl: return new CvnMapControl(parent);
    case Kind::NorthUp: return new CvnNorthUpWidget(parent);
    case Kind::Compass: return new cvnCompass(parent);
    case Kind::Panel: return new CvnWidget(parent);
    case Kind::VirtualList: return new CvnVirtualList(parent);
    case Kind::Backing: return new CvnBacking(parent);
    case Kind::CheckBox: return new CvnCheckBox(parent);
    case Kind::ComboBox: return new CvnComboBox(parent);
    case Kind::ProgressBar: return new CvnProgressBar(parent);
    case Kind::CvnScroll: return new CvnScrollArea(parent);
    case Kind::GridLayout: return parent ? new QGridLayout(parent) : new QGridLayout;
    case Kind::LineEdit: return new QLineEdit(parent);
    case Kind::TextBrowser: return new QTextBrowser(parent);
    case Kind::Calendar: return new cvnCalendarWidget(parent);
    case Kind::KeyButton: return new cvnKeyButton(parent);
    case Kind::StripCompass: return new cvnStripCompass(parent);
    case Kind::SatelliteView: return new cvnSatelliteView(parent);
    case Kind::GraphView: return new cvnSimpleGraphView(parent);
    case Kind::VerticalSpinBox: return new CvnVerticalSpinBox(parent);
    case Kind::StringSpinBox: return new CvnStringVerticalSpinBox(parent);
    case Kind::PushCheckBox: return new CvnPushCheckBox(parent);
    case Kind::StackedWidget: return new QStackedWidget(parent);
    case Kind::InputWidget: return new cvnInputWidget(parent);
    case Kind::PushRadioButton: return new CvnPushRadioButton(parent);
    case Kind::Spacer:
    case Kind::Step: return nullptr;
    }
    return nullptr;
}

QPixmap Picture(const char* path) { return QPixmap(QString::fromUtf8(path)); }

// The class's own setFont where it hides QWidget's: the text widgets drop bold for the
// languages without it, the coordinate entry passes the font on to its fields.
void SetFont(QWidget* widget, const QFont& font)
{
    if (auto* box = qobject_cast<CvnTextBox*>(widget))
        box->setFont(font);
    else if (auto* area = qobject_cast<CvnTextArea*>(widget))
        area->setFont(font);
    else if (auto* entry = qobject_cast<cvnCoordEntryWidget*>(widget))
        entry->setFont(font);
    else
        widget->setFont(font);
}

bool SetProperty(QObject* object, const Setting& s)
{
    QVariant value;
    switch (s.op) {
    case Op::IntProperty: value = s.a; break;
    case Op::BoolProperty: value = s.a != 0; break;
    case Op::StringProperty: value = QString::fromUtf8(s.text); break;
    case Op::PixmapProperty: value = Picture(s.text); break;
    case Op::PointProperty: value = QPoint(s.a, s.b); break;
    case Op::ByteArrayProperty: value = QByteArray(s.text); break;
    case Op::SizeProperty: value = QSize(s.a, s.b); break;
    default: return false;
    }
    // A declared property refuses a value it cannot take; a dynamic one is made.
    const bool declared = object->metaObject()->indexOfProperty(s.name) >= 0;
    if (s.declared && !declared)
        return false;
    return object->setProperty(s.name, value) || !declared;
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
    case Op::Font: SetFont(widget, TextFont(s.a)); return true;
    case Op::Palette: widget->setPalette(NamedPalette(PaletteId(s.a))); return true;
    case Op::NamedFont: SetFont(widget, NamedFont(FontId(s.a))); return true;
    case Op::AutoFill: widget->setAutoFillBackground(s.a != 0); return true;
    case Op::FocusPolicy: widget->setFocusPolicy(Qt::FocusPolicy(s.a)); return true;
    case Op::IntProperty:
    case Op::BoolProperty:
    case Op::StringProperty:
    case Op::PixmapProperty:
    case Op::PointProperty:
    case Op::ByteArrayProperty: return SetProperty(widget, s);
    case Op::SizeProperty: return SetProperty(widget, s);
    case Op::Raise: widget->raise(); return true;
    case Op::PaletteRole: {
        // Added to the roles set before, so that a row can give several.
        QPalette palette = widget->palette();
        const auto role = QPalette::ColorRole(s.a);
        const QBrush active(QColor::fromRgba(QRgb(std::uint32_t(s.b))), Qt::SolidPattern);
        palette.setBrush(QPalette::Active, role, active);
        palette.setBrush(QPalette::Inactive, role, active);
        palette.setBrush(QPalette::Disabled, role, QBrush(QColor::fromRgba(QRgb(std::uint32_t(s.c))), Qt::SolidPattern));
        widget->setPalette(palette);
        return true;
    }
    case Op::LayoutDirection: widget->setLayoutDirection(Qt::LayoutDirection(s.a)); return true;
    case Op::Locale:
        widget->setLocale(QLocale(Qt4::LanguageFromQt4(s.a), Qt4::CountryFromQt4(s.b)));
        return true;
    case Op::Apply:
        if (!s.apply)
            return false;
        s.apply(widget);
        return true;
    default: break;
    }

    if (auto* label = qobject_cast<QLabel*>(widget)) {
        switch (s.op) {
        case Op::ScaledContents: label->setScaledContents(true); return true;
        case Op::RichText: label->setTextFormat(Qt::RichText); return true;
        case Op::TextFormat: label->setTextFormat(Qt::TextFormat(s.a)); return true;
        case Op::Alignment: label->setAlignment(Qt::Alignment(s.a)); return true;
        case Op::TextInteraction: label->setTextInteractionFlags(Qt::TextInteractionFlags(s.a)); return true;
        case Op::WordWrap: label->setWordWrap(s.a != 0); return true;
        default: break;
        }
    }
    if (auto* area = qobject_cast<CvnTextArea*>(widget)) {
        switch (s.op) {
        case Op::TextInteraction: area->setTextInteractionFlags(Qt::TextInteractionFlags(s.a)); return true;
        case Op::FontPixelSize: area->setFontPixelSize(s.a); return true;
        default: break;
        }
    }
    if (auto* area = qobject_cast<CvnTextArea*>(widget); area && s.op == Op::Html) {
        area->setHtml(QString::fromUtf8(s.text));
        return true;
    }
    if (auto* bar = qobject_cast<QProgressBar*>(widget); bar && s.op == Op::Alignment) {
        bar->setAlignment(Qt::Alignment(s.a));
        return true;
    }
    if (auto* stack = qobject_cast<QStackedWidget*>(widget); stack && s.op == Op::CurrentIndex) {
        if (s.a < 0 || s.a >= stack->count())
            return false;
        stack->setCurrentIndex(s.a);
        return true;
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
    if (s.op == Op::Images) {
        QStringList paths;
        for (const char* path : s.list)
            paths.append(QString::fromUtf8(path));
        if (auto* indicator = qobject_cast<CvnStatusIndicator*>(widget)) {
            indicator->setImages(paths);
            return true;
        }
        if (auto* animation = qobject_cast<CvnAnimationCtrl*>(widget)) {
            animation->setImageList(paths);
            return true;
        }
        return false;
    }
    if (auto* entry = qobject_cast<cvnCoordEntryWidget*>(widget)) {
        switch (s.op) {
        case Op::CoordType: entry->setCoordType(cvnCoordEntryWidget::CoordType(s.a)); return true;
        case Op::CoordSubType: entry->setCoordSubType(cvnCoordEntryWidget::CoordSubType(s.a)); return true;
        default: break;
        }
    }
    if (auto* area = qobject_cast<QScrollArea*>(widget)) {
        switch (s.op) {
        case Op::FrameShape: area->setFrameShape(QFrame::Shape(s.a)); return true;
        case Op::FrameShadow: area->setFrameShadow(QFrame::Shadow(s.a)); return true;
        case Op::LineWidth: area->setLineWidth(s.a); return true;
        case Op::ScrollBarPolicies:
            area->setVerticalScrollBarPolicy(Qt::ScrollBarPolicy(s.a));
            area->setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy(s.b));
            return true;
        case Op::WidgetResizable: area->setWidgetResizable(s.a != 0); return true;
        case Op::Alignment: area->setAlignment(Qt::Alignment(s.a)); return true;
        default: break;
        }
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        switch (s.op) {
        case Op::Checkable: button->setCheckable(s.a != 0); return true;
        case Op::Checked: button->setChecked(s.a != 0); return true;
        case Op::AutoExclusive: button->setAutoExclusive(s.a != 0); return true;
        case Op::AutoRepeat: button->setAutoRepeat(s.a != 0); return true;
        case Op::AutoRepeatDelay: button->setAutoRepeatDelay(s.a); return true;
        case Op::AutoRepeatInterval: button->setAutoRepeatInterval(s.a); return true;
        default: break;
        }
    }
    if (auto* button = qobject_cast<CvnPushButton*>(widget)) {
        switch (s.op) {
        case Op::NormalImage: button->setNormal(Picture(s.text)); return true;
        case Op::PressedImage: button->setPressed(Picture(s.text)); return true;
        case Op::FocusedImage: button->setFocused(Picture(s.text)); return true;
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
    // -1 leaves that side to the style, as Qt 4's layouts did.
    case Op::ContentsMargins: layout->setContentsMargins(s.a, s.b, s.c, s.d); return true;
    case Op::SizeConstraint: layout->setSizeConstraint(QLayout::SizeConstraint(s.a)); return true;
    default: break;
    }
    if (auto* box = qobject_cast<QBoxLayout*>(layout); box && s.op == Op::Stretch)
        return s.a >= 0 && s.a < box->count() && (box->setStretch(s.a, s.b), true);
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        switch (s.op) {
        case Op::HorizontalSpacing: grid->setHorizontalSpacing(s.a); return true;
        case Op::VerticalSpacing: grid->setVerticalSpacing(s.a); return true;
        default: break;
        }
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
    bool built = false;
    return proxy.Member(QString::fromUtf8(name), &built);
}

QWidget* ParentOf(const Row& row, cvnCLayoutProxy& proxy)
{
    if (row.where.form)
        return proxy.Objects().empty() ? nullptr : qobject_cast<QWidget*>(proxy.Objects().front());
    if (!row.where.parent)
        return &proxy;
    return qobject_cast<QWidget*>(Held(proxy, row.where.parent));
}

QBoxLayout* BoxOf(const Row& row, QWidget* parent, const cvnCLayoutProxy& proxy)
{
    if (row.where.layout)
        return qobject_cast<QBoxLayout*>(Held(proxy, row.where.layout));
    return qobject_cast<QBoxLayout*>(parent->layout());
}

// Puts a finished widget into its parent's layout, where the row says so.
bool PutInLayout(const Row& row, QWidget* parent, QWidget* widget, const cvnCLayoutProxy& proxy)
{
    switch (row.where.place) {
    case Place::Child: return true;
    case Place::Nested:
    case Place::OnTarget: return false;
    case Place::GridCell: {
        QGridLayout* grid = row.where.layout ? qobject_cast<QGridLayout*>(Held(proxy, row.where.layout))
                                             : qobject_cast<QGridLayout*>(parent->layout());
        if (!grid)
            return false;
        grid->addWidget(widget, row.where.formRow, row.where.column, 1, 1);
        return true;
    }
    case Place::BoxItem:
        if (QBoxLayout* box = BoxOf(row, parent, proxy)) {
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

bool ApplyStep(const Setting& s, QObject* object, const cvnCLayoutProxy& proxy)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (s.op == Op::AddPage) {
        auto* stack = qobject_cast<QStackedWidget*>(object);
        auto* page = qobject_cast<QWidget*>(Held(proxy, s.text));
        if (!stack || !page || page == stack || page->isAncestorOf(stack))
            return false;
        stack->addWidget(page);
        return true;
    }
    if (s.op == Op::ScrollWidget || s.op == Op::Buddy) {
        auto* other = qobject_cast<QWidget*>(Held(proxy, s.text));
        if (!other)
            return false;
        if (auto* area = qobject_cast<QScrollArea*>(object); area && s.op == Op::ScrollWidget) {
            area->setWidget(other);
            return true;
        }
        if (auto* label = qobject_cast<QLabel*>(object); label && s.op == Op::Buddy) {
            label->setBuddy(other);
            return true;
        }
        return false;
    }
    if (widget)
        return ApplyToWidget(s, widget);
    if (auto* layout = qobject_cast<QLayout*>(object))
        return ApplyToLayout(s, layout);
    return false;
}

void ApplySettings(const Row& row, QObject* object, const cvnCLayoutProxy& proxy, bool step)
{
    auto* widget = qobject_cast<QWidget*>(object);
    auto* layout = qobject_cast<QLayout*>(object);
    for (const Setting& setting : row.settings) {
        if (setting.op == Op::None)
            break;
        const bool applied = step ? ApplyStep(setting, object, proxy)
                                  : (widget ? ApplyToWidget(setting, widget) : ApplyToLayout(setting, layout));
        if (!applied)
            qWarning("layout row %s: setting %d does not apply", row.name ? row.name : row.where.layout,
                int(setting.op));
    }
}

void BuildRow(const Row& row, cvnCLayoutProxy& proxy)
{
    if (row.kind == Kind::Step) {
        QObject* object = row.where.layout ? Held(proxy, row.where.layout) : nullptr;
        if (!object) {
            qWarning("layout step: no object %s", row.where.layout ? row.where.layout : "");
            return;
        }
        ApplySettings(row, object, proxy, true);
        return;
    }
    if (row.kind == Kind::Spacer) {
        QObject* holder = row.where.layout ? Held(proxy, row.where.layout) : nullptr;
        auto* box = qobject_cast<QBoxLayout*>(holder);
        auto* grid = row.where.place == Place::GridCell ? qobject_cast<QGridLayout*>(holder) : nullptr;
        const Setting& size = row.settings[0];
        if ((!box && !grid) || size.op != Op::SpacerSize || row.where.formRow < 0 || row.where.column < 0) {
            qWarning("layout spacer: no box or grid layout %s, or no size", row.where.layout ? row.where.layout : "");
            return;
        }
        auto* spacer = new QSpacerItem(size.a, size.b, QSizePolicy::Policy(size.c), QSizePolicy::Policy(size.d));
        if (grid)
            grid->addItem(spacer, row.where.formRow, row.where.column, 1, 1);
        else
            box->addItem(spacer);
        return;
    }
    if (row.where.place == Place::OnTarget) {
        QWidget* target = proxy.parentWidget();
        QObject* object = target && !target->layout() ? Create(row.kind, target) : nullptr;
        auto* layout = qobject_cast<QLayout*>(object);
        if (!layout) {
            delete object;
            qWarning("layout row %s: no target, or it has a layout already", row.name);
            return;
        }
        proxy.Hold(layout, QString::fromUtf8(row.name));
        layout->setObjectName(QString::fromUtf8(row.name));
        ApplySettings(row, layout, proxy, false);
        return;
    }
    if (row.where.place == Place::Nested) {
        QObject* holder = Held(proxy, row.where.layout);
        auto* outer = qobject_cast<QBoxLayout*>(holder);
        auto* outerGrid = qobject_cast<QGridLayout*>(holder);
        const bool cell = row.where.formRow >= 0 && row.where.column >= 0;
        QObject* object = (outer || (outerGrid && cell)) ? Create(row.kind, nullptr) : nullptr;
        auto* layout = qobject_cast<QLayout*>(object);
        if (!layout) {
            delete object;
            qWarning("layout row %s: no outer layout, or not a layout", row.name);
            return;
        }
        // Owned by the outer layout from the start, so a setting that fails loses nothing.
        if (outerGrid)
            outerGrid->addLayout(layout, row.where.formRow, row.where.column, 1, 1);
        else
            outer->addLayout(layout);
        proxy.Hold(layout, QString::fromUtf8(row.name));
        layout->setObjectName(QString::fromUtf8(row.name));
        ApplySettings(row, layout, proxy, false);
        return;
    }
    QWidget* parent = ParentOf(row, proxy);
    if (!parent) {
        qWarning("layout row %s: no parent", row.name);
        return;
    }
    QObject* object = Create(row.kind, parent);
    proxy.Hold(object, QString::fromUtf8(row.name));
    object->setObjectName(QString::fromUtf8(row.name));
    ApplySettings(row, object, proxy, false);
    if (auto* widget = qobject_cast<QWidget*>(object); widget && !PutInLayout(row, parent, widget, proxy))
        qWarning("layout row %s: its parent has no layout of that kind", row.name);
}

void SetTargetProperty(QWidget* target, const TargetProperty& property)
{
    QVariant value;
    switch (property.type) {
    case Value::Point: value = QPoint(property.a, property.b); break;
    case Value::Size: value = QSize(property.a, property.b); break;
    case Value::Int: value = property.a; break;
    case Value::UInt: value = static_cast<unsigned>(property.a); break;
    case Value::Bool: value = property.a != 0; break;
    case Value::String: value = QString::fromUtf8(property.text); break;
    case Value::ByteArray: value = QByteArray(property.text); break;
    case Value::FixedSizePolicy: {
        QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        policy.setHorizontalStretch(0);
        policy.setVerticalStretch(0);
        policy.setHeightForWidth(target->sizePolicy().hasHeightForWidth());
        value = QVariant::fromValue(policy);
        break;
    }
    case Value::Palette: value = NamedPalette(PaletteId(property.a)); break;
    case Value::Font: value = NamedFont(FontId(property.a)); break;
    case Value::Made:
        if (!property.make) {
            qWarning("layout target property %s: nothing makes it", property.name);
            return;
        }
        value = property.make();
        break;
    }
    target->setProperty(property.name, value);
}

}  // namespace

QPalette NamedPalette(PaletteId id)
{
    const QColor white(255, 255, 255, 255);
    const QColor black(0, 0, 0, 255);
    const QColor grey(118, 116, 108, 255);
    const QColor dim(106, 104, 100, 255);
    QPalette palette;
    switch (id) {
    case PaletteId::White: SetRoles(palette, {QPalette::WindowText}, white, grey); break;
    case PaletteId::Dark: SetRoles(palette, {QPalette::WindowText}, black, grey); break;
    case PaletteId::Scale: SetRoles(palette, {QPalette::WindowText}, white, dim); break;
    case PaletteId::Shadow: SetRoles(palette, {QPalette::WindowText}, QColor(92, 92, 92, 255), dim); break;
    case PaletteId::WhiteButtonText: SetRoles(palette, {QPalette::ButtonText}, white, grey); break;
    case PaletteId::WhiteTextRole: SetRoles(palette, {QPalette::Text}, white, dim); break;
    case PaletteId::ClearWhite: {
        SetRoles(palette, {QPalette::WindowText}, white, grey);
        const QColor clear(0, 0, 0, 0);
        SetRoles(palette, {QPalette::Button, QPalette::Base, QPalette::Window}, clear, clear);
        break;
    }
    case PaletteId::WhiteAllText:
        SetRoles(palette, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, white, grey);
        break;
    case PaletteId::DimButtonText: SetRoles(palette, {QPalette::ButtonText}, white, dim); break;
    case PaletteId::FrameText:
        SetRoles(palette, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, black,
            QColor(191, 191, 191, 255));
        break;
    case PaletteId::WhiteEverywhere: SetRoles(palette, {QPalette::WindowText}, white, white); break;
    case PaletteId::TransparentScreen: {
        const QColor clear(0, 0, 0, 0);
        struct Role {
            QPalette::ColorRole role;
            QColor active;  // and inactive
            QColor disabled;
        };
        const Role roles[] = {
            {QPalette::WindowText, white, clear},
            {QPalette::Button, clear, clear},
            {QPalette::Light, clear, clear},
            {QPalette::Midlight, clear, clear},
            {QPalette::Dark, clear, clear},
            {QPalette::Mid, clear, clear},
            {QPalette::Text, white, clear},
            {QPalette::BrightText, white, white},
            {QPalette::ButtonText, white, clear},
            {QPalette::Base, black, clear},
            {QPalette::Window, clear, clear},
            {QPalette::Shadow, black, black},
            {QPalette::AlternateBase, QColor(0, 0, 0, 127), clear},
            {QPalette::ToolTipBase, QColor(255, 255, 220, 255), QColor(255, 255, 220, 255)},
            {QPalette::ToolTipText, black, black},
        };
        // Group by group, each in the order of the roles.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            for (const Role& role : roles)
                palette.setBrush(group, role.role, QBrush(group == QPalette::Disabled ? role.disabled : role.active));
        }
        break;
    }
    case PaletteId::WhiteAllTextTips:
        SetRoles(palette, {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, white, grey);
        SetRoles(palette, {QPalette::ToolTipText}, white, white);
        break;
    case PaletteId::WhiteWindowButtonText:
        SetRoles(palette, {QPalette::WindowText, QPalette::ButtonText}, white, grey);
        break;
    case PaletteId::BlackButtonText: SetRoles(palette, {QPalette::ButtonText}, black, black); break;
    case PaletteId::ScrollGlass: {
        const QColor glass(255, 255, 255, 80);
        SetRoles(palette, {QPalette::Base}, QColor(255, 255, 255, 128), glass);
        SetRoles(palette, {QPalette::Window}, glass, glass);
        break;
    }
    }
    return palette;
}

QFont NamedFont(FontId id)
{
    QFont font;
    switch (id) {
    case FontId::Bold: return TextFont(rows::kQt4Bold);
    case FontId::NormalWeight: return TextFont(rows::kQt4Normal);
    case FontId::Antialiased: font.setStyleStrategy(QFont::PreferAntialias); break;
    case FontId::Arial: font.setFamily(QStringLiteral("Arial")); break;
    case FontId::PointSize16: font.setPointSize(16); break;
    case FontId::PointSize13: font.setPointSize(13); break;
    case FontId::PointSize10Bold:
        font.setPointSize(10);
        font.setBold(true);
        font.setWeight(Qt4::FontWeightFromQt4(rows::kQt4Bold));
        break;
    case FontId::PixelSize13:
        font.setPixelSize(13);
        font.setStyleStrategy(QFont::PreferAntialias);
        break;
    case FontId::PointSize1:
        font.setPointSize(1);
        font.setBold(false);
        font.setWeight(Qt4::FontWeightFromQt4(rows::kQt4Normal));
        break;
    }
    return font;
}

void ResizeTarget(const RowTable* table, QWidget* target, int width, int height)
{
    if (table) {
        for (const TargetProperty& property : table->beforeResize)
            SetTargetProperty(target, property);
    }
    target->resize(width, height);
}

void BuildRows(const RowTable& table, cvnCLayoutProxy* proxy)
{
    if (QWidget* target = proxy->parentWidget()) {
        for (const TargetProperty& property : table.properties)
            SetTargetProperty(target, property);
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
