// A person choosing in a combo box of a screen: the list opened and the row tapped where it
// shows, as a finger would; and the rows the box offers.
#pragma once

#include "CvnComboBox.h"
#include "CvnComboBoxListView.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLatin1String>
#include <QModelIndex>
#include <QStringList>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace cvnCommonScreensTesting {

// Over a fixture that runs events (RunEvents).
template <typename Base>
class ComboChoiceTest : public Base {
protected:
    // Opens the list and taps the row, as a finger would (the row scrolled into sight first).
    void Choose(QWidget* root, const char* combo, int row)
    {
        auto* box = root->findChild<CvnComboBox*>(QLatin1String(combo));
        ASSERT_NE(box, nullptr) << combo;
        ASSERT_TRUE(box->isVisibleTo(root)) << combo;
        ASSERT_LT(row, box->count()) << combo;
        box->showPopup();
        CvnComboBoxListView* list = box->popupList();
        ASSERT_NE(list, nullptr) << combo;
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index, QAbstractItemView::PositionAtCenter);
        Base::RunEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        Base::RunEvents();
    }
    // The box's rows as it shows them; none without such a box.
    static QStringList Rows(const QWidget* root, const char* combo)
    {
        QStringList rows;
        if (auto* box = root->findChild<QComboBox*>(QLatin1String(combo))) {
            for (int row = 0; row < box->count(); ++row)
                rows.append(box->itemText(row));
        }
        return rows;
    }
};

}  // namespace cvnCommonScreensTesting
