// The options menu of the screens and flows: a framed pop-up with a title, a close button and
// rows of icon, text and id. It sizes itself to whole rows, makes room for page buttons only
// when the rows do not fit, and a chosen row calls its receiver with (id, row) or, for lists
// of plain items, tells of (row, id).
#pragma once

#include "CvnList.h"
#include "CvnPopupHandler.h"

#include <QPointer>

class ContextMenuItem;
class QListWidgetItem;

class TescaContextMenu : public CvnPopupHandler {
    Q_OBJECT
public:
    // The click sound of a tap outside the frame.
    static constexpr int kCloseSound = 16387;

    // Becomes the open menu. Over a parent that is not the layout host it moves into the host
    // and shows at once.
    explicit TescaContextMenu(QWidget* parent);
    ~TescaContextMenu() override;

    // The rows the menu is sized for (3, 5, 8 ...); 0: as many as it holds.
    int rowCountHint = 0;

    // Nothing without the list. slot: "1OnGoOption(int)" or null, a string literal.
    void AddItem(const QPixmap& icon, const QString& text, QObject* receiver, const char* slot, int id,
                 bool keepOpen = false);
    // Sizes the menu to its rows; once after the last AddItem.
    void UpdateGeometry();
    void Show();

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;
    void OnTapOutside() override;

    CvnList* List() const;
    bool IsSized() const { return m_sized; }

signals:
    // Row and id, for rows without a receiver in lists of plain items.
    void itemClicked(int row, int id);

public slots:
    void OnItemClicked(QListWidgetItem* listItem);
    void OnItemClicked(ContextMenuItem* item);
    void OnCloseClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each row's text within the part of the row the list shows beside its scroll bar.
    void FitRowTexts();
    void CloseMenu();

    bool m_sized = false;
    bool m_invoking = false;
    QPointer<CvnList> m_list;
};
