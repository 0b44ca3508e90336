#include "CoordEditor.h"

#include "CorvanaControls.h"
#include "ExecMessageBoxFlow.h"
#include "KeyboardCatalog.h"
#include "UiHelpers.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"

#include <QCoreApplication>
#include <QDoubleValidator>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cstdlib>

namespace {

// Flags of the range message: information icon, keyboard-style OK.
constexpr unsigned short kRangeMessageButtons = 0x4010;
const char kRangeMessageSlot[] = "1OnMessageOK(int)";

// Fields whose text is a number: an empty or unreadable one is no value, not 0.
bool NeedsNumber(InputType type)
{
    switch (type) {
    case cvnInputWidget::LAT_DEG:
    case cvnInputWidget::LAT_MIN:
    case cvnInputWidget::LAT_SEC:
    case cvnInputWidget::LON_DEG:
    case cvnInputWidget::LON_MIN:
    case cvnInputWidget::LON_SEC:
    case cvnInputWidget::NORTHING:
    case cvnInputWidget::EASTING:
    case cvnInputWidget::NUMERIC:
        return true;
    default:
        return false;
    }
}

// The zone page of a coordinate system, or none.
const char* ZonePage(int system)
{
    switch (system) {
    case CoordEditor::Beijing1954:
    case CoordEditor::Xian1980: return "ChinaZones";
    case CoordEditor::French: return "FrenchZones";
    case CoordEditor::German: return "GermanZones";
    case CoordEditor::Indian: return "IndianZones";
    case CoordEditor::Indonesia: return "IndonesiaZones";
    // The coordinate keyboard has none of these three: the page stays.
    case CoordEditor::IndonesiaLco: return "Indonesia_LCO Zones";
    case CoordEditor::Irish: return "IrishZones1";
    case CoordEditor::Osgb: return "OSGBZones1";
    case CoordEditor::Swedish90: return "Swedish RT90 Zones";
    case CoordEditor::Swedish99: return "Swedish99 Zones";
    case CoordEditor::SouthAfrica: return "SAfricaZones";
    default: return nullptr;
    }
}

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
}

}  // namespace

CoordEditor::CoordEditor(QWidget* parentFlow) : CvnPopupHandler(parentFlow)
{
    const ShellWaitScreen::Token wait = ShellWaitScreen::Show();
    setObjectName(QStringLiteral("CoordEditor"));
    if (parentFlow != nullptr)
        setGeometry(parentFlow->rect());
    QCoreApplication::instance()->installEventFilter(this);
    m_filtering = true;
    ShellWaitScreen::Hide(wait);
}

CoordEditor::~CoordEditor()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void CoordEditor::SetData(int coordSystem, InputType type, const QString& text, const QString& mask,
                          const QString& superScript, QDoubleValidator* validator)
{
    m_coordSystem = coordSystem;
    m_inputType = type;
    m_text = text;
    m_mask = mask;
    m_superScript = superScript;
    if (m_validator != validator) {
        if (m_validator != nullptr && m_validator->parent() == this)
            delete m_validator.data();
        m_validator = validator;
        if (validator != nullptr)
            validator->setParent(this);
    }
    if (IsLayoutLoaded())
        ApplyData();
}

cvnInputWidget* CoordEditor::InputField() const
{
    return findChild<cvnInputWidget*>(QStringLiteral("inputWidget"));
}

cvnKBContainer* CoordEditor::KeyboardContainer() const
{
    return findChild<cvnKBContainer*>(QStringLiteral("KeyboardContainer"));
}

void CoordEditor::OnLayoutLoaded()
{
    cvnKBContainer* container = KeyboardContainer();
    if (container != nullptr) {
        const KeyboardDescriptor keyboard = GetKeyboardCatalog()->GetCoordKeyboard();
        container->loadKeyboard(keyboard.layoutPath, keyboard.translationPath);
    }
    cvnInputWidget* field = InputField();
    if (field == nullptr || container == nullptr)
        return;
    field->setShowCursor(true);
    if (CorvanaControls::IsKeypadNavigation()) {
        connect(container, qOverload<const QString&>(&cvnKBContainer::keypressed), this, &CoordEditor::addText);
    } else {
        connect(container, qOverload<const QString&>(&cvnKBContainer::keypressed), field,
                qOverload<const QString&>(&cvnInputWidget::keyInput));
        connect(container, qOverload<int>(&cvnKBContainer::keypressed), field,
                qOverload<int>(&cvnInputWidget::keyInput));
    }
    connect(container, qOverload<int>(&cvnKBContainer::keypressed), this, &CoordEditor::translateControlKeys);
    connect(field, &cvnInputWidget::currentMaskChanged, this, &CoordEditor::setKeyboard);
    connect(field, &QLineEdit::editingFinished, this, &CoordEditor::onEditFieldLoseFocus);
    ApplyData();
}

void CoordEditor::ApplyData()
{
    cvnInputWidget* field = InputField();
    if (field == nullptr || KeyboardContainer() == nullptr)
        return;
    field->setInputType(m_inputType);
    field->setOriginalText(m_text);
    field->setText(m_text);
    field->setInputMask(m_mask);
    field->setSuperScript(m_superScript);
    setKeyboard(m_mask.isEmpty() ? QChar() : m_mask.at(0));
}

void CoordEditor::setKeyboard(QChar maskCharacter)
{
    cvnInputWidget* field = InputField();
    cvnKBContainer* container = KeyboardContainer();
    cvnMultiPageKeyboard* keyboard = container != nullptr ? container->keyboard() : nullptr;
    if (field == nullptr || keyboard == nullptr)
        return;
    const auto page = [keyboard](const char* name) { keyboard->setPageByName(QString::fromLatin1(name)); };
    const bool digit = maskCharacter == QLatin1Char('9') || maskCharacter == QLatin1Char('0');
    const bool letter = maskCharacter == QLatin1Char('A') || maskCharacter == QLatin1Char('a');
    switch (field->inputType()) {
    case cvnInputWidget::ZONE:
        field->setAtomicContent(true);
        if (m_coordSystem == Utm || m_coordSystem == Mgrs || m_coordSystem == Usgn) {
            field->setAtomicContent(false);
            if (digit)
                page("Numeric");
            else if (letter)
                page("Alpha");
        } else if (const char* zones = ZonePage(m_coordSystem)) {
            page(zones);
        }
        break;
    case cvnInputWidget::NORTHING_SIGN:
    case cvnInputWidget::EASTING_SIGN: {
        field->setAtomicContent(true);
        page("Hemisphere");
        const bool northing = field->inputType() == cvnInputWidget::NORTHING_SIGN;
        keyboard->enableOneKey(tr("N"), northing);
        keyboard->enableOneKey(tr("S"), northing);
        keyboard->enableOneKey(tr("E"), !northing);
        keyboard->enableOneKey(tr("W"), !northing);
        break;
    }
    default:
        field->setAtomicContent(false);
        if (maskCharacter == QLatin1Char('#'))
            page("Signs");
        else if (digit)
            page("Numeric");
        else if (field->inputType() == cvnInputWidget::NUMERIC)
            page("Numeric");
        else if (letter)
            page("Alpha");
        break;
    }
}

void CoordEditor::addText(QString text)
{
    cvnInputWidget* field = InputField();
    if (field == nullptr)
        return;
    if (field->atomicContent())
        field->setText(text);
    else
        field->insert(text);
}

bool CoordEditor::InRange(const QString& text) const
{
    if (m_validator == nullptr)
        return true;
    bool isNumber = false;
    double value = text.toDouble(&isNumber);
    if (!isNumber) {
        // Zone and sign fields keep the device's rule: no number counts as 0.
        if (NeedsNumber(m_inputType))
            return false;
        value = 0.0;
    }
    return value >= m_validator->bottom() && value <= m_validator->top();
}

void CoordEditor::translateControlKeys(int key)
{
    cvnInputWidget* field = InputField();
    if (field == nullptr)
        return;
    switch (key) {
    case Qt::Key_Escape:
        emit canceled();
        close();
        return;
    case Qt::Key_Backspace:
        field->backspace();
        return;
    case Qt::Key_Enter:
        if (InRange(field->text())) {
            emit edited(field->inputType(), field->text());
            close();
            return;
        }
        QCoreApplication::instance()->removeEventFilter(this);
        m_filtering = false;
        m_keyDown = false;
        ExecMessageBoxFlow(tr("Valid only from %1 to %2.")
                               .arg(QString::number(m_validator->bottom(), 'f', 2),
                                    QString::number(m_validator->top(), 'f', 2)),
                           tr("Invalid input"), kRangeMessageButtons, this, kRangeMessageSlot, QVariant(), 0);
        return;
    default: {
        // Cursor keys and the like move within the field.
        m_forwarding = true;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), false, 1);
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), false, 1);
        QCoreApplication::sendEvent(field, &release);
        m_forwarding = false;
        return;
    }
    }
}

void CoordEditor::OnMessageOK(int)
{
    if (!m_filtering) {
        QCoreApplication::instance()->installEventFilter(this);
        m_filtering = true;
    }
}

void CoordEditor::onEditFieldLoseFocus()
{
    if (!isVisible())
        return;
    if (cvnInputWidget* field = InputField())
        field->setFocus();
}

void CoordEditor::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
}

bool CoordEditor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return CvnPopupHandler::eventFilter(watched, event);
    if (m_forwarding)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::KeyPress) {
        if (!key->isAutoRepeat())
            m_keyDown = true;
        return true;
    }
    const bool pressSeen = m_keyDown;
    if (!key->isAutoRepeat())
        m_keyDown = false;
    if (cvnKBContainer* container = KeyboardContainer()) {
        if (container->processKeyEvent(key)) {
            key->accept();
            return true;
        }
    }
    const int code = key->key();
    if (code == Qt::Key_Escape || code == Qt::Key_Return) {
        if (!key->isAutoRepeat() && pressSeen) {
            if (code == Qt::Key_Return) {
                if (cvnKeyButton* selected = SelectedKey())
                    selected->click();
            } else {
                emit canceled();
                close();
            }
        }
    } else if (IsArrow(code)) {
        MoveSelection(code);
    }
    return true;
}

cvnKeyButton* CoordEditor::SelectedKey() const
{
    cvnKeyButton* selected = nullptr;
    for (cvnKeyButton* key : findChildren<cvnKeyButton*>()) {
        if (key->isVisible() && (key->isHasFocus() || key->hasFocus()))
            selected = key;
    }
    return selected;
}

void CoordEditor::MoveSelection(int arrowKey)
{
    cvnKeyButton* current = SelectedKey();
    cvnKeyButton* next = FindNextKey(current, arrowKey);
    if (next == nullptr)
        return;
    if (current != nullptr) {
        current->setHasFocus(false);
        current->update();
    }
    next->setHasFocus(true);
    next->setFocus();
    update();
}

bool CoordEditor::IsBetterKey(const QRect& c, const QRect& b, const QRect& band, int arrowKey,
                              const QRect& from) const
{
    const bool candidateInside = band.contains(c);
    const bool bestInside = band.contains(b);
    if (candidateInside != bestInside)
        return candidateInside;
    int candidateEdge = 0;
    int bestEdge = 0;
    switch (arrowKey) {
    case Qt::Key_Left: candidateEdge = c.right(), bestEdge = b.right(); break;
    case Qt::Key_Right: candidateEdge = -c.left(), bestEdge = -b.left(); break;
    case Qt::Key_Up: candidateEdge = c.bottom(), bestEdge = b.bottom(); break;
    case Qt::Key_Down: candidateEdge = -c.top(), bestEdge = -b.top(); break;
    default: return false;
    }
    if (candidateEdge != bestEdge)
        return candidateEdge > bestEdge;
    // On equal edges the key nearer the line through the key moved from.
    const bool across = arrowKey == Qt::Key_Left || arrowKey == Qt::Key_Right;
    const auto offset = [&](const QRect& r) {
        return across ? std::abs(r.top() + r.bottom() - from.top() - from.bottom())
                      : std::abs(r.left() + r.right() - from.left() - from.right());
    };
    return offset(c) < offset(b);
}

cvnKeyButton* CoordEditor::FindNextKey(cvnKeyButton* from, int arrowKey) const
{
    QList<cvnKeyButton*> candidates;
    for (cvnKeyButton* key : findChildren<cvnKeyButton*>()) {
        if (key != from && key->isVisible() && key->isEnabled())
            candidates.append(key);
    }
    if (from == nullptr) {
        cvnKeyButton* best = nullptr;
        int bestSum = 0;
        for (cvnKeyButton* key : candidates) {
            const QRect r = GlobalRect(key);
            if (best == nullptr || r.left() + r.top() < bestSum) {
                best = key;
                bestSum = r.left() + r.top();
            }
        }
        return best;
    }
    if (!IsArrow(arrowKey))
        return nullptr;
    const QRect container = GlobalRect(this);
    const QRect origin = GlobalRect(from);
    const auto search = [&](const QRect& band) {
        cvnKeyButton* best = nullptr;
        QRect bestRect;
        for (cvnKeyButton* key : candidates) {
            const QRect r = GlobalRect(key);
            if (!r.intersects(band))
                continue;
            if (best == nullptr || IsBetterKey(r, bestRect, band, arrowKey, origin)) {
                best = key;
                bestRect = r;
            }
        }
        return best;
    };
    const QRect band = SearchArea(container, origin, arrowKey, false);
    cvnKeyButton* first = search(band);
    if (first != nullptr && band.contains(GlobalRect(first)))
        return first;
    const QRect wrapBand = SearchArea(container, origin, arrowKey, true);
    cvnKeyButton* second = search(wrapBand);
    if (arrowKey == Qt::Key_Up || arrowKey == Qt::Key_Down)
        return first != nullptr ? first : second;
    if (second == nullptr)
        return first;
    if (first == nullptr)
        return second;
    return wrapBand.contains(GlobalRect(second)) ? second : first;
}
