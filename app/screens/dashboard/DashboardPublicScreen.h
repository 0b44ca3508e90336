// The base of the dashboard pages that carry a bar of navigation data fields: it sets the bar
// up from the page's row of the field settings, stores the user's changes there, and runs the
// keypad editing of the fields (the flow's "edit fields" command enters it, Escape leaves it).
#pragma once

#include "CvnDashboardDataFieldsBar.h"
#include "CvnDataFieldUtility.h"
#include "TescaBaseScreen.h"

#include <QPointer>

class IDashboardNavFieldsSettingsProvider;

class DashboardPublicScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    DashboardPublicScreen(QObject* owner, QWidget* parent, int fieldRow);
    ~DashboardPublicScreen() override;

    // Builds the bar over the container (nothing without one) with the row's count and types;
    // the spin box, when given, is hidden and becomes the bar's number selector.
    void SetUpFieldsBar(int row, QWidget* container, QWidget* spinBox);

    CvnDashboardDataFieldsBar* FieldsBar() const { return m_fieldsBar; }
    IDashboardNavFieldsSettingsProvider* FieldSettings() const { return m_fieldSettings; }
    int FieldRow() const { return m_fieldRow; }
    // -1 until the bar is set up from a settings provider.
    int FieldCount() const { return m_fieldCount; }
    bool IsEditingFields() const { return m_editing; }

public slots:
    void onEditNavFields();
    void onChangeNumber(int count);
    void onChangeType(int index, CvnDataFieldUtility::TDataType type);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QPointer<CvnDashboardDataFieldsBar> m_fieldsBar;
    IDashboardNavFieldsSettingsProvider* m_fieldSettings = nullptr;
    int m_fieldRow;
    int m_fieldCount = -1;
    bool m_editing = false;
};
