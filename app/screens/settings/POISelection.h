// "POI Visibility": the two-level checklist of the maps' point-of-interest categories. The
// rows, their states and the saving are the POI visibility provider's, which the owner flow
// hands out through its QueryInterface; this screen only shows and toggles. Right opens a
// category's sub-categories, back returns to the top level and then to the flow, the menu
// offers "Select All" or "Unselect All".
#pragma once

#include "POIVisibilityProvider.h"
#include "TescaBaseScreen.h"
#include "cvnCListController.h"
#include "cvnCItemDelegate.h"

#include <QModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CvnTextBox;
class CvnVirtualList;
class POISelectionItem;

// One category row as the screens see it: a copy of the provider's line whose codes are
// shared and whose sub-categories stay the provider's (valid until it loads again).
struct POICategoryEntry {
    int state = 0;  // 0 hidden, 1 partly visible, 2 visible
    QPixmap icon;   // 38 x 38
    QString name;
    uint16_t number = 0;
    PoiCodeList codes;
    const std::vector<POICategoryItem>* children = nullptr;  // null for a leaf

    static POICategoryEntry Of(const POICategoryItem& line);
    bool HasChildren() const { return children != nullptr && !children->empty(); }
};

class POISelection : public TescaBaseScreen,
                     public cvnCListModelDataProvider,
                     public cvnCItemCtrlProviderT<POISelectionItem> {
    Q_OBJECT
public:
    // The row states of the provider.
    static constexpr int kHidden = 0;
    static constexpr int kShown = 2;

    POISelection(QObject* ownerFlow, QWidget* parent);
    ~POISelection() override;

    // Called by the flows before they show the screen again; nothing changes.
    void Reopen() {}

    int GetRowCount(const QModelIndex& parent) const override;
    void FillItemCtrl(const QModelIndex& index, POISelectionItem* row, const QStyleOptionViewItem& option,
                      int flags) override;

    int SelectedCount() const { return selectedCount; }
    // The row every line is painted from; null while the layout is not loaded.
    POISelectionItem* TemplateRow() const { return templateItem.get(); }

signals:
    void BackSignal();

public slots:
    void OnItemSelected(const QModelIndex& index);
    void OnContextMenuClicked();
    void OnSelectUnselectClicked();
    void OnBackClicked();
    void OnListScrolled(int value);

protected:
    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReleaseList();
    void RefreshPage();
    void ResetList(int currentRow);
    // The line of the current level, or null.
    POICategoryItem* Line(int row) const;
    // Right on the list: opens the current row's sub-categories; whether the key is taken.
    bool OnRightKey();

    std::unique_ptr<POISelectionItem> templateItem;
    IPOIVisibility* visibility = nullptr;
    std::unique_ptr<cvnCListController> model;
    QPointer<CvnVirtualList> list;
    QPointer<CvnTextBox> pageLabel;
    int selectedCount = 0;
    // The Right press was taken: so is its release, which would move the focus off the list.
    bool rightTaken = false;
};
