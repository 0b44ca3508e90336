#include "cvnCoordEntryWidget.h"

#include <QDoubleValidator>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "cvnCoordFieldLayouts.h"

namespace CorvanaControls {

void RegisterCoordinateTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<cvnInputWidget::InputType>("InputType");
        qRegisterMetaType<CoordData>("CoordData");
        qRegisterMetaType<cvnCoordEntryWidget::CoordType>("CoordType");
        qRegisterMetaType<cvnCoordEntryWidget::CoordSubType>("CoordSubType");
        return true;
    }();
    (void)registered;
}

namespace {
// Known from the moment the library is loaded, before any widget exists.
const bool g_coordinateTypesRegistered = (RegisterCoordinateTypes(), true);
}  // namespace

}  // namespace CorvanaControls

cvnCoordEntryWidget::cvnCoordEntryWidget(QWidget* parent) : QWidget(parent)
{
    CorvanaControls::RegisterCoordinateTypes();
    setCoordType(LAT_LONG_DD);
    installEventFilter(this);
}

cvnCoordEntryWidget::~cvnCoordEntryWidget()
{
    clearIWs(children());
    m_coords.clear();
}

void cvnCoordEntryWidget::setCoordType(CoordType type)
{
    if (type == m_coordType)
        return;
    clearIWs(children());
    const QSize kept = size();
    if (cvnCoordFieldLayouts::Build(type, this)) {
        if (type <= LAT_LONG_DD_MM_SSS)
            setCoordSubType(LAT_LONG);
        else
            setCoordSubType(NOT_USED);
    }
    m_coordType = type;
    getListIWs(children());
    setReadOnly(m_readOnly);
    setModifiable(m_modifiable);
    setFont(font());
    setNormalPromptImage(m_normalPromptImage);
    setFocusedPromptImage(m_focusedPromptImage);
    resize(kept);
    setNormalPromptImage(m_normalPromptImage);
    setFocusedPromptImage(m_focusedPromptImage);
    emit coordTypeChanged(type);
}

void cvnCoordEntryWidget::setCoordSubType(CoordSubType subType)
{
    if (subType == m_coordSubType)
        return;
    static const char* const kLatitude[] = {"latDD", "latMM", "latSS", "latSign"};
    static const char* const kLongitude[] = {"longDD", "longMM", "longSS", "longSign"};
    auto show = [this](const char* const(&names)[4], bool visible) {
        for (const char* name : names) {
            if (auto* field = findChild<cvnInputWidget*>(QString::fromLatin1(name)))
                field->setVisible(visible);
        }
    };
    switch (subType) {
    case LAT_ONLY:
        show(kLatitude, true);
        show(kLongitude, false);
        break;
    case LONG_ONLY:
        show(kLatitude, false);
        show(kLongitude, true);
        break;
    case LAT_LONG:
        show(kLatitude, true);
        show(kLongitude, true);
        break;
    default:
        break;
    }
    m_coordSubType = subType;
}

void cvnCoordEntryWidget::setReadOnly(bool on)
{
    m_readOnly = on;
    for (cvnInputWidget* field : std::as_const(m_fields))
        field->setReadOnly(on);
}

void cvnCoordEntryWidget::setModifiable(bool on)
{
    m_modifiable = on;
    if (!on)
        return;
    // Unique: a second call must not double every edit request.
    for (cvnInputWidget* field : std::as_const(m_fields)) {
        connect(field, &cvnInputWidget::editing, this, &cvnCoordEntryWidget::editCoord, Qt::UniqueConnection);
        connect(field, &cvnInputWidget::editModeChanged, this, &cvnCoordEntryWidget::currentInputChanged,
                Qt::UniqueConnection);
    }
}

void cvnCoordEntryWidget::setNormalPromptImage(const QString& path)
{
    m_normalPromptImage = path;
    for (cvnInputWidget* field : std::as_const(m_fields))
        field->setNormalImage(path);
}

void cvnCoordEntryWidget::setFocusedPromptImage(const QString& path)
{
    m_focusedPromptImage = path;
    for (cvnInputWidget* field : std::as_const(m_fields))
        field->setFocusedImage(path);
}

void cvnCoordEntryWidget::setFont(QFont font)
{
    QWidget::setFont(font);
    for (cvnInputWidget* field : std::as_const(m_fields)) {
        field->setFont(font);
        field->AdjustFont();
    }
}

bool cvnCoordEntryWidget::isModified() const
{
    for (const cvnInputWidget* field : m_fields) {
        if (field->isModified())
            return true;
    }
    return false;
}

CoordData cvnCoordEntryWidget::recordOf(const cvnInputWidget& field)
{
    CoordData record;
    record.inputType = field.inputType();
    record.text = field.text();
    record.inputMask = field.inputMask();
    record.accuracy = field.accuracy();
    record.readOnly = field.isReadOnly();
    record.atomicContent = field.atomicContent();
    if (const auto* validator = qobject_cast<const QDoubleValidator*>(field.validator())) {
        record.top = validator->top();
        record.bottom = validator->bottom();
        record.decimals = validator->decimals();
    } else {
        record.top = 2147483648.0;
        record.bottom = -2147483648.0;
        record.decimals = 0;
    }
    return record;
}

QVector<CoordData> cvnCoordEntryWidget::getCoords()
{
    getListIWs(children());
    m_coords.clear();
    for (const cvnInputWidget* field : std::as_const(m_fields))
        m_coords.append(recordOf(*field));
    return m_coords;
}

void cvnCoordEntryWidget::setCoords(const QVector<CoordData>& coords)
{
    m_coords = coords;
    QFont arial(QStringLiteral("Arial"));
    arial.setItalic(false);
    getListIWs(children());
    for (cvnInputWidget* field : std::as_const(m_fields)) {
        field->setOriginalText(QString());
        field->setText(QString());
        field->setInputMask(QString());
        field->setReadOnly(m_readOnly);
        field->setAtomicContent(false);
        const QValidator* old = field->validator();
        field->setValidator(nullptr);
        if (old && old->parent() == field)
            delete old;
    }
    for (const CoordData& c : coords) {
        cvnInputWidget* field = m_fields.value(c.inputType, nullptr);
        if (!field)
            continue;
        if (c.inputType >= cvnInputWidget::LAT_DEG && c.inputType <= cvnInputWidget::LON_SEC)
            field->setFont(arial);
        field->setOriginalText(c.text);
        field->setText(c.text);
        field->setInputMask(c.inputMask);
        field->setReadOnly(m_readOnly || c.readOnly);
        field->setAtomicContent(c.atomicContent);
        auto* validator = new QDoubleValidator(c.bottom, c.top, c.decimals, field);
        // "12.5" is a number whatever the system's locale.
        validator->setLocale(QLocale::c());
        field->setValidator(validator);
    }
}

void cvnCoordEntryWidget::currentInputChanged(bool editMode)
{
    auto* field = qobject_cast<cvnInputWidget*>(sender());
    if (!field || !editMode || field == m_currentInput)
        return;
    if (m_currentInput)
        m_currentInput->finishEditing();
    m_currentInput = field;
}

void cvnCoordEntryWidget::editCoord(InputType type, QString, QString, QString superScript)
{
    const cvnInputWidget* field = m_fields.value(type, nullptr);
    if (!field)
        return;
    emit editing(recordOf(*field), superScript);
}

void cvnCoordEntryWidget::edited(InputType type, QString text)
{
    cvnInputWidget* field = m_fields.value(type, nullptr);
    if (!field)
        return;
    field->setText(text);
    field->setFocus();
}

void cvnCoordEntryWidget::getListIWs(const QList<QObject*>& objects)
{
    for (QObject* object : objects) {
        auto* field = qobject_cast<cvnInputWidget*>(object);
        if (field && !m_fields.contains(field->inputType())) {
            field->installEventFilter(this);
            m_fields.insert(field->inputType(), field);
        } else {
            getListIWs(object->children());
        }
    }
}

void cvnCoordEntryWidget::clearIWs(const QList<QObject*>& objects)
{
    if (m_modifiable) {
        for (cvnInputWidget* field : std::as_const(m_fields)) {
            disconnect(field, &cvnInputWidget::editing, this, &cvnCoordEntryWidget::editCoord);
            disconnect(field, &cvnInputWidget::editModeChanged, this, &cvnCoordEntryWidget::currentInputChanged);
        }
    }
    m_fields.clear();
    for (QObject* child : objects)
        delete child;
    m_currentInput = nullptr;
}

bool cvnCoordEntryWidget::isEventFromThis(const QObject* object) const
{
    if (object == this)
        return true;
    for (const cvnInputWidget* field : m_fields) {
        if (field == object)
            return true;
    }
    return false;
}

bool cvnCoordEntryWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (isEventFromThis(watched)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // QWidget's handlers mark the event ignored; the field it goes on to decides.
            const bool accepted = event->isAccepted();
            QWidget::mousePressEvent(mouse);
            event->setAccepted(accepted);
            m_pressed = true;
            m_pressPosition = mouse->position().toPoint();
            setFocus();
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool accepted = event->isAccepted();
            QWidget::mouseReleaseEvent(mouse);
            event->setAccepted(accepted);
            m_pressed = false;
            if ((mouse->position().toPoint() - m_pressPosition).manhattanLength() < 15)
                emit clicked();
            break;
        }
        case QEvent::MouseMove: {
            const bool accepted = event->isAccepted();
            QWidget::mouseMoveEvent(static_cast<QMouseEvent*>(event));
            event->setAccepted(accepted);
            break;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void cvnCoordEntryWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (!m_bkgdImage.isNull()) {
        painter.drawPixmap(rect(), m_bkgdImage.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    } else if (m_readOnly && m_modifiable) {
        QLinearGradient face(0, 0, 0, 1);
        face.setCoordinateMode(QGradient::ObjectBoundingMode);
        face.setColorAt(0, m_pressed ? QColor(236, 132, 38, 200) : QColor(128, 128, 128, 100));
        face.setColorAt(1, m_pressed ? QColor(255, 255, 128, 200) : QColor(255, 255, 255, 100));
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(face);
        painter.drawRoundedRect(QRectF(rect()), 5.0, 5.0, Qt::AbsoluteSize);
    }
    painter.end();
    QWidget::paintEvent(event);
}
