// A row or block of navigation data fields laid over a placeholder of the screen's layout, as
// the placeholder's configuration text says for each number of fields; a spin box chooses the
// number, and a tapped field is reported so that the flow can offer it another type.
//
// The placeholder's properties: "minNumberOfDataFields", "maxNumberOfDataFields" (below 15)
// and "navFieldsCfg", an XML text with one element "CONFIGURATION_<n>" for every n from 1 to
// the maximum, holding exactly n "FIELD" elements (row, col, image, image_pressed required;
// colspan spans the rest of the row when present; fontSizeHeader and fontSizeData).
#pragma once

#include "CvnDashboardDataField.h"
#include "CvnDataFieldUtility.h"
#include "CvnVerticalSpinBox.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <vector>

class INavFieldsProvider;
class QGridLayout;

class CvnDashboardDataFieldsBar : public QWidget {
    Q_OBJECT
public:
    struct LayoutEntry {
        QString image;
        QString imagePressed;
        int row = 0;     // 0-based
        int column = 0;  // 0-based
        int columnSpan = 1;  // -1: the rest of the row
        int fontSizeHeader = 12;
        int fontSizeData = 20;
    };
    // Layout n - 1 holds the entries used while n fields are shown.
    using Layouts = QList<QList<LayoutEntry>>;

    // Maximum numbers of fields from this one on leave the bar empty.
    static constexpr int kFieldLimit = 15;
    static constexpr int kSelectorFontSize = 30;

    // Without a placeholder, with a bad configuration or maximum the bar stays without fields
    // and every operation does nothing. initialCount -1: the maximum; types: the default table
    // unless the list has an entry for every position.
    CvnDashboardDataFieldsBar(QWidget* placeholder, CvnVerticalSpinBox* selector = nullptr, int initialCount = -1,
                              const QList<int>* types = nullptr);
    ~CvnDashboardDataFieldsBar() override;

    // False unless every count from 1 to the maximum has its fields.
    static bool ParseConfiguration(const QString& text, int maximum, Layouts* layouts);
    // The 14 default types.
    static const int* GetDefaultFieldTypes(int* count);

    // Rebuilds with n fields (0 ... maximum) and reports the number.
    void SetNumberOfFields(int n);
    void ShowFieldsNumberSelector();
    void SetFieldType(int index, int type);
    // The first selected field takes the type and is reported; nothing without a selection.
    void ChangeSelectedFieldType(int type);
    int GetSelectedFieldIndex() const;
    void ClearSelection();
    QList<int> GetFieldTypes() const;
    void SetMargins(int left, int top, int right, int bottom);
    void SetSpacing(int horizontal, int vertical);

    bool HasFields() const { return m_grid != nullptr; }
    int Count() const { return m_current; }
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    CvnDashboardDataField* Field(int index) const;
    CvnVerticalSpinBox* Selector() const { return m_selector; }
    QWidget* Cover() const { return m_cover; }
    bool IsSelectorOpen() const { return m_filterInstalled; }

signals:
    void changeDataFieldSig();
    void changeNumberOfDataFieldsSig(int count);
    void dataFieldTypeChanged(int index, CvnDataFieldUtility::TDataType type);

public slots:
    void onChangeDataField();
    void OnFieldsNumberChanged(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Rebuild(int n);
    void SetUpField(int index);
    void AddToGrid(int index);
    void CloseSelector();
    bool SelectorVisible() const;

    int m_current = 0;
    int m_previous = 0;
    int m_minimum = 0;
    int m_maximum = 0;
    std::vector<int> m_types;
    std::vector<QPointer<CvnDashboardDataField>> m_fields;
    Layouts m_layouts;
    QGridLayout* m_grid = nullptr;
    QPointer<CvnVerticalSpinBox> m_selector;
    bool m_closeArmed = false;
    bool m_filterInstalled = false;
    // One release reaches the filter once for its window and once for each widget it passes.
    quint64 m_lastRelease = 0;
    INavFieldsProvider* m_provider = nullptr;
    QPointer<QWidget> m_placeholder;
    QWidget* m_cover = nullptr;
};
