#include "DashboardPublicScreen.h"

#include "CvnDashboardDataFieldsBar.h"
#include "CvnVerticalSpinBox.h"
#include "IDashboardNavFieldsSettingsProvider.h"
#include "UiHelpers.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QList>

DashboardPublicScreen::DashboardPublicScreen(QObject* owner, QWidget* parent, int fieldRow)
    : TescaBaseScreen(owner, parent, false), m_fieldRow(fieldRow)
{
}

DashboardPublicScreen::~DashboardPublicScreen() = default;

void DashboardPublicScreen::SetUpFieldsBar(int row, QWidget* container, QWidget* spinBox)
{
    if (container == nullptr)
        return;
    IDashboardNavFieldsSettingsProvider* settings = nullptr;
    InvokeBySignature(Owner(), "1QueryInterface(IDashboardNavFieldsSettingsProvider**)",
                      Q_ARG(IDashboardNavFieldsSettingsProvider**, &settings));
    m_fieldSettings = settings;
    QList<int> types;
    if (m_fieldSettings != nullptr) {
        m_fieldCount = m_fieldSettings->GetFieldCount(row);
        types = m_fieldSettings->GetFieldTypes(row);
    }
    m_fieldRow = row;
    if (spinBox != nullptr)
        spinBox->hide();

    // A reloaded layout gets a bar of its own; the old one went with the old widgets.
    delete m_fieldsBar;
    m_fieldsBar = new CvnDashboardDataFieldsBar(container, qobject_cast<CvnVerticalSpinBox*>(spinBox), m_fieldCount,
                                                m_fieldSettings != nullptr ? &types : nullptr);
    if (QObject* owner = Owner())
        connect(m_fieldsBar, SIGNAL(changeDataFieldSig()), owner, SLOT(onChangeDataField()));
    connect(m_fieldsBar, SIGNAL(changeNumberOfDataFieldsSig(int)), this, SLOT(onChangeNumber(int)));
    connect(m_fieldsBar, SIGNAL(dataFieldTypeChanged(int, CvnDataFieldUtility::TDataType)), this,
            SLOT(onChangeType(int, CvnDataFieldUtility::TDataType)));
}

void DashboardPublicScreen::onChangeNumber(int count)
{
    if (m_fieldSettings != nullptr)
        m_fieldSettings->SetFieldCount(m_fieldRow, count);
}

void DashboardPublicScreen::onChangeType(int index, CvnDataFieldUtility::TDataType type)
{
    // The settings count positions from 1.
    if (m_fieldSettings != nullptr)
        m_fieldSettings->SetFieldType(m_fieldRow, index + 1, static_cast<int>(type));
}

void DashboardPublicScreen::onEditNavFields()
{
    m_editing = true;
    QWidget* focused = nullptr;
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->hasFocus()) {
            focused = child;
            break;
        }
    }
    QWidget* first = FindNextFocus(nullptr, Qt::Key_Down);
    if (first == nullptr)
        return;
    if (focused != nullptr)
        focused->clearFocus();
    SetFocusedWidget(first);
    first->setFocus();
    update();
}

void DashboardPublicScreen::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // While editing, the menu keys belong to the fields, not to the context menu.
    if ((key == Qt::Key_Alt || key == Qt::Key_F1) && !event->isAutoRepeat() && m_editing) {
        ClearPendingKey();
        return;
    }
    TescaBaseScreen::keyPressEvent(event);
}

void DashboardPublicScreen::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape && !event->isAutoRepeat() && m_editing) {
        // Escape ends the editing instead of leaving the page.
        m_editing = false;
        ClearPendingKey();
        SetFocusedWidget(nullptr);
        setFocus();
        update();
        return;
    }
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    if (arrow && !m_editing)
        return;
    TescaBaseScreen::keyReleaseEvent(event);
}

void DashboardPublicScreen::focusInEvent(QFocusEvent* event)
{
    if (m_editing)
        TescaBaseScreen::focusInEvent(event);
    else
        QWidget::focusInEvent(event);
}
