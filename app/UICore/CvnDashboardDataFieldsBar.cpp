#include "CvnDashboardDataFieldsBar.h"

#include "CvnDashboardDataField.h"
#include "CvnVerticalSpinBox.h"
#include "NavFieldsLinks.h"
#include "cvnXml.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>

#include <algorithm>
#include <iterator>

namespace {

const int kDefaultTypes[] = {38, 6, 26, 25, 24, 22, 12, 23, 22, 6, 0, 7, 34, 9};

const char16_t kField[] = u"FIELD";

QString AttributeText(const cvnXmlElement* element, const char16_t* name, bool* present)
{
    const cvnXmlAttribute* attribute = cvnXmlElement_FindAttribute(element, name);
    *present = attribute != nullptr;
    const char16_t* value = attribute != nullptr ? cvnXmlAttribute_GetValue(attribute) : nullptr;
    return value != nullptr ? QString::fromUtf16(value) : QString();
}

// A 1-based place, stored 0-based; false for a text that is not a positive number.
bool Place(const cvnXmlElement* element, const char16_t* name, int* place)
{
    bool present = false;
    bool number = false;
    const int value = AttributeText(element, name, &present).trimmed().toInt(&number);
    if (!present || !number || value < 1)
        return false;
    *place = value - 1;
    return true;
}

int FontSize(const cvnXmlElement* element, const char16_t* name, int fallback)
{
    bool present = false;
    bool number = false;
    const int value = AttributeText(element, name, &present).trimmed().toInt(&number);
    return present && number ? value : fallback;
}

bool ParseTree(const cvnXmlElement* root, int maximum, CvnDashboardDataFieldsBar::Layouts* layouts)
{
    if (root == nullptr)
        return false;
    for (int n = 1; n <= maximum; ++n) {
        const std::u16string name = QStringLiteral("CONFIGURATION_%1").arg(n).toStdU16String();
        const cvnXmlElement* configuration = cvnXmlElement_FindChild(root, name.c_str());
        if (configuration == nullptr)
            return false;
        int32_t count = 0;
        cvnXmlElement** fields = cvnXmlElement_FindChildren(configuration, kField, &count);
        bool good = count == n;
        QList<CvnDashboardDataFieldsBar::LayoutEntry> entries;
        for (int32_t i = 0; good && i < count; ++i) {
            const cvnXmlElement* field = fields[i];
            CvnDashboardDataFieldsBar::LayoutEntry entry;
            bool image = false;
            bool pressed = false;
            bool span = false;
            entry.image = AttributeText(field, u"image", &image);
            entry.imagePressed = AttributeText(field, u"image_pressed", &pressed);
            AttributeText(field, u"colspan", &span);
            entry.columnSpan = span ? -1 : 1;
            entry.fontSizeHeader = FontSize(field, u"fontSizeHeader", entry.fontSizeHeader);
            entry.fontSizeData = FontSize(field, u"fontSizeData", entry.fontSizeData);
            good = image && pressed && Place(field, u"row", &entry.row) && Place(field, u"col", &entry.column);
            entries.append(entry);
        }
        cvnXmlElement_FreeChildList(fields);
        if (!good)
            return false;
        layouts->append(entries);
    }
    return true;
}

}  // namespace

bool CvnDashboardDataFieldsBar::ParseConfiguration(const QString& text, int maximum, Layouts* layouts)
{
    layouts->clear();
    // UTF-16 with its byte-order mark, so that the reader needs no declaration.
    const QString document = QChar(0xFEFF) + text;
    cvnXmlParser* parser = cvnXmlParser_New();
    if (parser == nullptr)
        return false;
    const int32_t parsed = cvnXmlParser_Parse(parser, reinterpret_cast<const char*>(document.utf16()),
                                              static_cast<size_t>(document.size()) * sizeof(char16_t));
    cvnXmlDocument* tree = cvnXmlParser_GetDocument(parser);
    cvnXmlParser_Free(parser);
    const bool good = parsed == 1 && ParseTree(cvnXmlDocument_GetRoot(tree), maximum, layouts);
    cvnXmlDocument_Free(tree);
    if (!good)
        layouts->clear();
    return good;
}

const int* CvnDashboardDataFieldsBar::GetDefaultFieldTypes(int* count)
{
    if (count != nullptr)
        *count = static_cast<int>(std::size(kDefaultTypes));
    return kDefaultTypes;
}

CvnDashboardDataFieldsBar::CvnDashboardDataFieldsBar(QWidget* placeholder, CvnVerticalSpinBox* selector, int initialCount,
                                                     const QList<int>* types)
    : QWidget(placeholder != nullptr ? placeholder->parentWidget() : nullptr), m_selector(selector), m_placeholder(placeholder)
{
    CvnDataFieldUtility::RegisterMetaType();
    if (placeholder == nullptr)
        return;
    m_provider = NavFieldsLinks::AcquireProvider();
    m_minimum = placeholder->property("minNumberOfDataFields").toInt();
    m_maximum = placeholder->property("maxNumberOfDataFields").toInt();
    m_current = m_previous = m_maximum;
    if (m_maximum >= kFieldLimit || m_maximum < 0)
        return;
    if (!ParseConfiguration(placeholder->property("navFieldsCfg").toString(), m_maximum, &m_layouts))
        return;

    m_types.assign(static_cast<size_t>(m_maximum), 0);
    m_fields.assign(static_cast<size_t>(m_maximum), nullptr);
    m_grid = new QGridLayout(this);
    m_grid->setHorizontalSpacing(0);
    m_grid->setVerticalSpacing(0);
    m_grid->setContentsMargins(0, 0, 0, 0);
    if (m_selector == nullptr)
        m_selector = new CvnVerticalSpinBox(this);
    m_selector->setUpArrowNormal(QPixmap(QStringLiteral(":/Buttons/b_KB_AdjustUp_off_big.mif")));
    m_selector->setUpArrowPressed(QPixmap(QStringLiteral(":/Buttons/b_KB_AdjustUp_on_big.mif")));
    m_selector->setDownArrowNormal(QPixmap(QStringLiteral(":/Buttons/b_KB_AdjustDown_off_big.mif")));
    m_selector->setDownArrowPressed(QPixmap(QStringLiteral(":/Buttons/b_KB_AdjustDown_on_big.mif")));
    m_selector->setBackground(QPixmap(QStringLiteral(":/Buttons/b_page.mif")));
    m_selector->setMinValue(m_minimum);
    m_selector->setMaxValue(m_maximum);
    m_selector->setInitValue(m_maximum);
    m_selector->setBlocking(true);
    m_selector->hide();
    m_selector->setFontSize(kSelectorFontSize);
    connect(m_selector, &CvnAbstractSpinBox::valueChanging, this, &CvnDashboardDataFieldsBar::OnFieldsNumberChanged);

    if (initialCount != -1)
        m_current = std::clamp(initialCount, 0, m_maximum);
    const bool given = types != nullptr && types->size() >= m_maximum;
    for (int i = 0; i < m_maximum; ++i)
        m_types[static_cast<size_t>(i)] = given ? types->at(i) : kDefaultTypes[i];
    for (int i = 0; i < m_current; ++i) {
        SetUpField(i);
        AddToGrid(i);
    }

    setGeometry(placeholder->geometry());
    show();
    m_cover = new QWidget(this);
    m_cover->setGeometry(rect());
    m_cover->lower();
    m_cover->hide();
}

CvnDashboardDataFieldsBar::~CvnDashboardDataFieldsBar()
{
    if (m_filterInstalled)
        qApp->removeEventFilter(this);
    // The fields go with the bar; their subscriptions go before the provider's reference.
    for (QPointer<CvnDashboardDataField>& field : m_fields)
        delete field.data();
    if (m_provider != nullptr)
        m_provider->Release();
}

CvnDashboardDataField* CvnDashboardDataFieldsBar::Field(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_fields.size()))
        return nullptr;
    return m_fields[static_cast<size_t>(index)];
}

void CvnDashboardDataFieldsBar::SetUpField(int index)
{
    const LayoutEntry& entry = m_layouts[m_current - 1][index];
    QPointer<CvnDashboardDataField>& field = m_fields[static_cast<size_t>(index)];
    if (field != nullptr) {
        if (field->NormalImage() == entry.image)
            return;
        field->SetFontSizes(entry.fontSizeHeader, entry.fontSizeData);
        field->SetBackground(entry.image, entry.imagePressed);
        return;
    }
    field = new CvnDashboardDataField(this, entry.image, entry.imagePressed, entry.fontSizeHeader, entry.fontSizeData,
                                      m_types[static_cast<size_t>(index)], m_provider);
    connect(field, &CvnDashboardDataField::clicked, this, &CvnDashboardDataFieldsBar::onChangeDataField);
}

void CvnDashboardDataFieldsBar::AddToGrid(int index)
{
    const LayoutEntry& entry = m_layouts[m_current - 1][index];
    CvnDashboardDataField* field = m_fields[static_cast<size_t>(index)];
    m_grid->addWidget(field, entry.row, entry.column, 1, entry.columnSpan);
    if (m_grid->columnMinimumWidth(entry.column) < field->width())
        m_grid->setColumnMinimumWidth(entry.column, field->width());
}

void CvnDashboardDataFieldsBar::Rebuild(int n)
{
    if (m_grid == nullptr)
        return;
    // Above the maximum there is no layout to use.
    n = std::clamp(n, 0, m_maximum);
    m_previous = m_current;
    m_current = n;
    for (int i = n; i < m_previous; ++i) {
        QPointer<CvnDashboardDataField>& field = m_fields[static_cast<size_t>(i)];
        if (field == nullptr)
            continue;
        m_grid->removeWidget(field);
        field->close();
        field = nullptr;
    }
    for (int i = 0; i < std::min(n, m_previous); ++i) {
        if (CvnDashboardDataField* field = m_fields[static_cast<size_t>(i)])
            m_grid->removeWidget(field);
    }
    for (int i = 0; i < n; ++i) {
        SetUpField(i);
        AddToGrid(i);
        m_fields[static_cast<size_t>(i)]->show();
    }
}

void CvnDashboardDataFieldsBar::SetNumberOfFields(int n)
{
    Rebuild(n);
    emit changeNumberOfDataFieldsSig(n);
}

void CvnDashboardDataFieldsBar::OnFieldsNumberChanged(int count)
{
    Rebuild(count);
    if (SelectorVisible() && m_cover != nullptr) {
        m_cover->show();
        m_cover->raise();
    }
    emit changeNumberOfDataFieldsSig(count);
    if (m_selector != nullptr) {
        m_selector->raise();
        m_selector->unlock();
    }
}

void CvnDashboardDataFieldsBar::onChangeDataField()
{
    if (!SelectorVisible())
        emit changeDataFieldSig();
    else
        CloseSelector();
}

bool CvnDashboardDataFieldsBar::SelectorVisible() const
{
    return m_selector != nullptr && m_selector->isVisible();
}

void CvnDashboardDataFieldsBar::ShowFieldsNumberSelector()
{
    if (m_selector == nullptr || m_cover == nullptr)
        return;
    m_selector->setInitValue(m_current);
    raise();
    m_cover->setGeometry(rect());
    m_cover->show();
    m_cover->raise();
    m_selector->show();
    m_selector->raise();
    m_closeArmed = false;
    if (!m_filterInstalled) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
}

void CvnDashboardDataFieldsBar::CloseSelector()
{
    if (m_selector != nullptr)
        m_selector->hide();
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
    if (m_cover != nullptr) {
        m_cover->hide();
        m_cover->lower();
    }
}

void CvnDashboardDataFieldsBar::SetFieldType(int index, int type)
{
    if (m_grid == nullptr || index < 0 || index >= m_current)
        return;
    if (CvnDashboardDataField* field = m_fields[static_cast<size_t>(index)])
        field->SetType(type);
    m_types[static_cast<size_t>(index)] = type;
}

void CvnDashboardDataFieldsBar::ChangeSelectedFieldType(int type)
{
    const int index = GetSelectedFieldIndex();
    if (index < 0)
        return;
    m_fields[static_cast<size_t>(index)]->SetSelected(false);
    SetFieldType(index, type);
    emit dataFieldTypeChanged(index, static_cast<CvnDataFieldUtility::TDataType>(type));
}

int CvnDashboardDataFieldsBar::GetSelectedFieldIndex() const
{
    for (int i = 0; i < m_current && i < static_cast<int>(m_fields.size()); ++i) {
        const CvnDashboardDataField* field = m_fields[static_cast<size_t>(i)];
        if (field != nullptr && field->IsSelected())
            return i;
    }
    return -1;
}

void CvnDashboardDataFieldsBar::ClearSelection()
{
    for (int i = 0; i < m_current && i < static_cast<int>(m_fields.size()); ++i) {
        if (CvnDashboardDataField* field = m_fields[static_cast<size_t>(i)])
            field->SetSelected(false);
    }
}

QList<int> CvnDashboardDataFieldsBar::GetFieldTypes() const
{
    QList<int> types;
    for (int i = 0; i < m_current && i < static_cast<int>(m_types.size()); ++i)
        types.append(m_types[static_cast<size_t>(i)]);
    return types;
}

void CvnDashboardDataFieldsBar::SetMargins(int left, int top, int right, int bottom)
{
    if (m_grid != nullptr)
        m_grid->setContentsMargins(left, top, right, bottom);
}

void CvnDashboardDataFieldsBar::SetSpacing(int horizontal, int vertical)
{
    if (m_grid == nullptr)
        return;
    m_grid->setHorizontalSpacing(horizontal);
    m_grid->setVerticalSpacing(vertical);
}

bool CvnDashboardDataFieldsBar::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees every input event before its widgets do.
    if (!watched->isWidgetType())
        return false;
    const bool open = SelectorVisible();
    // Taking the focus sends focus events of its own: taken from inside one it recurses.
    const QEvent::Type type = event->type();
    const bool focusChange = type == QEvent::FocusAboutToChange || type == QEvent::FocusIn || type == QEvent::FocusOut;
    if (open && !focusChange && !hasFocus())
        setFocus();
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        auto* release = static_cast<QMouseEvent*>(event);
        if (release->timestamp() != 0 && release->timestamp() == m_lastRelease)
            return false;
        m_lastRelease = release->timestamp();
        const QRect area(m_selector != nullptr ? m_selector->mapToGlobal(QPoint(0, 0)) : QPoint(), m_selector != nullptr ? m_selector->size() : QSize());
        if (open && m_closeArmed && !area.contains(release->globalPosition().toPoint())) {
            CloseSelector();
            return true;
        }
        m_closeArmed = true;
        return false;
    }
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        const QRect area(m_selector != nullptr ? m_selector->mapToGlobal(QPoint(0, 0)) : QPoint(), m_selector != nullptr ? m_selector->size() : QSize());
        return open && !area.contains(press->globalPosition().toPoint());
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return open && (key == Qt::Key_Return || key == Qt::Key_Alt || key == Qt::Key_F1);
    }
    case QEvent::KeyRelease: {
        if (!open)
            return false;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        switch (keyEvent->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
            if (keyEvent->isAutoRepeat())
                return false;
            CloseSelector();
            if (QWidget* parent = parentWidget()) {
                if (auto* map = parent->findChild<QWidget*>(QStringLiteral("cvnMapControl")))
                    map->setFocus();
            }
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Alt:
        case Qt::Key_F1:
            return true;
        case Qt::Key_Up:
            m_selector->OnUpArrow();
            return true;
        case Qt::Key_Down:
            m_selector->OnDownArrow();
            return true;
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

void CvnDashboardDataFieldsBar::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (m_placeholder != nullptr)
        m_placeholder->move(pos());
}

void CvnDashboardDataFieldsBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_selector != nullptr && m_selector->parentWidget() == this)
        m_selector->move(width() / 2 - m_selector->width() / 2, height() / 2 - m_selector->height() / 2);
    if (m_placeholder != nullptr)
        m_placeholder->resize(size());
    if (m_cover != nullptr)
        m_cover->setGeometry(rect());
}
