// The sub-screen that edits one filter kind (status, size, type, difficulty or terrain): a header
// with the kind's label and summary, the "All" / "Selected" switch and one check row per value.
// Every toggle changes the kind's mask in the flow's sort-and-search object at once; Back is
// refused while no shown row is checked.
#pragma once

#include "GeocacheInterfaces.h"
#include "TescaBaseScreen.h"

#include <QModelIndex>
#include <QPointer>

#include <cstdint>

class CvnList;
class GeocacheFilterTypeItem;
class QAbstractButton;

// One saved mask per filter kind for the life of the process: the selection "Selected" returns
// to. Every value at first. User-interface thread only.
class SavedFilterSelection {
public:
    static uint32_t Get(int kind);
    static void Set(int kind, uint32_t mask);
    // Every kind back to every value.
    static void ResetForTest();
};

class GeocacheFilterType : public TescaBaseScreen {
    Q_OBJECT
public:
    GeocacheFilterType(int kind, Geocaches::IGeocachesSSProviderPtr provider, QObject* owner, QWidget* parent);
    ~GeocacheFilterType() override;

    int Kind() const { return m_kind; }
    // "btn__<kind>__<value>".
    static QString RowName(int kind, uint32_t value);

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

signals:
    void FilterUpdated();

public slots:
    void OnItemClicked(QModelIndex Ind);
    void OnSetSizeFilter(int iFilter);
    void OnSetTypeFilter(int iFilter);
    void OnSetStatusFilter(int iFilter);
    void OnSetDiffFilter(int iFilter);
    void OnSetTerrainFilter(int iFilter);
    void ShowSelectedTypes();
    void ShowAllTypes();
    void OnBack();

protected:
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    enum class Focus { Header, ListType, FirstRow, LastRow, Other };

    uint32_t Mask() const;
    void SetMask(uint32_t mask);
    uint32_t AllValue() const;
    void BuildRows();
    void AddFilterRow(uint32_t value, int position, const char* path);
    QPixmap RowIcon(uint32_t value, int position, const char* path);
    void UpdateHeader();
    void ApplySelectionMode();
    void SaveSelection();
    void SetAllRows();
    void CheckRowsFromMask(uint32_t mask);
    void UpdateListTypeButton(bool all);
    void BindListType(const char* slot);
    void SetSummary(uint32_t mask);
    void SetButtonLabel(const QString& text);
    void Toggle(int kind, int value);
    Focus Where() const;
    void FocusOn(QWidget* widget);
    void ScrollListToFirst();
    void ScrollListToLast();
    CvnList* List() const;

    Geocaches::IGeocachesSSProviderPtr m_provider;
    int m_kind;
    QPointer<QAbstractButton> m_header;
    QPointer<QAbstractButton> m_listType;
    QPointer<GeocacheFilterTypeItem> m_firstRow;
    QPointer<GeocacheFilterTypeItem> m_lastRow;
};
