// The text rows of the route, import and area-point layouts against their built trees: every
// row reaches a widget of the class its setter needs, and the widgets given visible texts are
// exactly the ones each layout's language step fills.
#include "RouteTreeParts.h"
#include "LayoutKestraTable.h"
#include "CvnPushButton.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace routetree;
using cvnLayoutKestra::TextSetter;

struct Receivers {
    const char* layout;
    std::set<std::string> texts;   // contents, plain texts and button texts
    std::set<std::string> titles;  // window titles of children
};

const Receivers kReceivers[] = {
    {"RouteListScreen", {"txtWaypoints", "txtFilter"}, {}},
    {"RouteListItem", {}, {"RouteListItemCtrl"}},
    {"RouteSortAndSearchScreen", {"labelName", "dateTimeLabel_3", "dateTimeLabel_4", "dateTimeLabel_5",
        "dateTimeLabel_7", "lblWptFilterTitle", "lblWptFilter", "lblWptFilterTitle_3", "lblWptFilter_3"}, {}},
    {"ImportListScreen", {"txtImportFrom"}, {}},
    {"ImportFromScreen", {"txtTitle", "btnFromSD", "txtSdCard", "txtDevice"}, {}},
    {"AreaPointsScreen", {"labelName"}, {}},
    {"RouteDetailsScreen", {"dateTimeLabel_2", "dateTimeLabel_3", "cvnTextBox", "dateTimeLabel_4"}, {}},
    {"RouteDescriptionScreen", {"label_3", "txtDescription"}, {}},
    {"RouteMediaScreen", {}, {}},
    {"RoutePointsScreen", {"txtStatus_3"}, {}},
    // The row button's title comes with the library's rows, as on the route list's row.
    {"RoutePointItem", {"txtName", "txtValue"}, {"RoutePointItemCtrl"}},
    {"GotoRoutePtListScreen", {"txtName"}, {}},
    {"GotoRoutePtListItem", {}, {}},
    {"RouteOptionsScreen", {"dateTimeLabel_2", "labelPictures", "btnOptionsTitle"}, {}},
    {"RouteVPScreen", {"lbl_NetChange", "lbl_Length", "cvnTextBox"}, {}},
    {"RouteDDEScreen", {"dateTimeLabel_3", "label_9"}, {}},
    {"RouteAreaScreen", {"lbl_Perimeter", "lbl_UnitCost", "lbl_Total", "lbl_Area"}, {}},
};

class RouteTextRowsTest : public RouteLayoutsTest {};

TEST_F(RouteTextRowsTest, EveryRowReachesItsWidgetAndTheReceiversAreTheLayoutsOwn)
{
    for (const Receivers& expect : kReceivers) {
        SCOPED_TRACE(expect.layout);
        const cvnLayoutKestra::LayoutRecord* record = cvnLayoutKestra::FindLayoutRecord(expect.layout);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->table, nullptr);
        QWidget* target = Build(expect.layout);
        ASSERT_NE(target, nullptr);
        std::set<std::string> texts;
        std::set<std::string> titles;
        for (std::size_t i = 0; i < record->rowCount; ++i) {
            const cvnLayoutKestra::TextRow& row = record->rows[i];
            ASSERT_NE(row.object, nullptr) << "a target row in " << expect.layout;
            SCOPED_TRACE(row.object);
            QObject* object = Find<QObject>(target, row.object);
            ASSERT_NE(object, nullptr);
            switch (row.setter) {
            case TextSetter::Content:
                EXPECT_NE(qobject_cast<CvnTextBox*>(object), nullptr);
                texts.insert(row.object);
                break;
            case TextSetter::PlainText:
                EXPECT_NE(qobject_cast<CvnTextArea*>(object), nullptr);
                texts.insert(row.object);
                break;
            case TextSetter::Text:
                EXPECT_NE(qobject_cast<CvnPushButton*>(object), nullptr);
                texts.insert(row.object);
                break;
            case TextSetter::WindowTitle:
                EXPECT_NE(qobject_cast<QWidget*>(object), nullptr);
                titles.insert(row.object);
                break;
            default: ADD_FAILURE() << "setter " << int(row.setter);
            }
        }
        EXPECT_EQ(texts, expect.texts);
        EXPECT_EQ(titles, expect.titles);
    }
}

}  // namespace
