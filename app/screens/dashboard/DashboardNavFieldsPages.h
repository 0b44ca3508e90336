// The navigation-field page, the list of field types and its row.
//
// The list serves the dashboard flow and the map flow alike: it asks its owner which types the
// bar being edited shows, marks them, and reports the type the user taps. Its rows show each
// type's live value, but only while the list is shown, so a list left open under another
// screen costs the navigation fields nothing.
#pragma once

#include "CvnDataFieldUtility.h"
#include "CvnList.h"
#include "DashboardPublicScreen.h"

#include <QColor>
#include <QList>
#include <QModelIndex>
#include <QPointer>

class INavFieldsProvider;

// Page 5 of the dashboard: nothing but the bar of up to twelve fields (field row 5).
class DashboardNavFieldsScreen : public DashboardPublicScreen {
    Q_OBJECT
public:
    static constexpr int kFieldRow = 5;

    DashboardNavFieldsScreen(QObject* owner, QWidget* parent);

    void OnLayoutLoaded() override;
};

// One row: the type's icon, name and live value, and a mark when the bar being edited shows it.
class NavFieldsListItem : public AppScreen {
    Q_OBJECT
public:
    // The provider's slot text for the values.
    static constexpr const char* kValueSlot = "1onData(QString, bool)";

    // Builds its layout at once. The provider is not owned; without one nothing is subscribed.
    NavFieldsListItem(QWidget* parent, CvnDataFieldUtility::TDataType type, INavFieldsProvider* navFields);
    ~NavFieldsListItem() override;

    void OnLayoutLoaded() override;

    CvnDataFieldUtility::TDataType Type() const { return m_type; }
    // Each is a no-op when already in that state, so the value arrives once per change.
    void Subscribe();
    void Unsubscribe();
    bool IsSubscribed() const { return m_subscribed; }
    void SetSelected(bool selected);
    // An empty path clears the picture; the icon takes the picture's size.
    void SetIcon(const QString& path);
    bool IsValueValid() const { return m_valueValid; }

public slots:
    void onData(QString text, bool valid);

protected:
    // Moves belong to the list, which scrolls under the finger.
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    INavFieldsProvider* m_navFields;
    CvnDataFieldUtility::TDataType m_type;
    QColor m_activeValueColour;
    QColor m_inactiveValueColour;
    bool m_valueValid = true;
    bool m_subscribed = false;
};

class DashboardFieldsListScr : public TescaBaseScreen {
    Q_OBJECT
public:
    DashboardFieldsListScr(QObject* owner, QWidget* parent);
    ~DashboardFieldsListScr() override;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

    // Re-sorts the field types by name or by group and rebuilds the rows. The order is the
    // product's list of types, so it holds for every later list of the run.
    void Rebuild(bool byName);

    CvnList* List() const { return m_list; }
    QList<NavFieldsListItem*> Rows() const;

    // The icon of a type's row; empty outside 0 ... 40.
    static QString IconOf(int type);

signals:
    void sigDataTypeSelected(CvnDataFieldUtility::TDataType type);

public slots:
    void OnListScrolled(int value);
    void OnItemClicked(const QModelIndex& index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void AddRows();
    void MarkEditedTypes();
    void SubscribeRows(bool on);
    void RemoveRows();
    void UpdatePageIndicator();

    QPointer<CvnList> m_list;
    INavFieldsProvider* m_navFields;
};
