// The pop-up state tracker: when "some pop-up is shown" changes, over scripted shows, hides,
// closes and destructions, the fixed table's limit, and an owner's filter over real widgets.
#include "PopupStateTracker.h"

#include "CvnPopup.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// kDestroy deletes the pop-up without an event; the step's result is not looked at.
constexpr int kDestroy = -1;

struct Step {
    int popup;  // index into the case's pop-ups
    int event;  // CPopupStateTracker's event, another value, or kDestroy
    bool changed;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

using T = CPopupStateTracker;

TEST(PopupStateTrackerTest, ReportsWhenAnyPopupShownChanges)
{
    const std::vector<Case> cases = {
        {"two pop-ups: only the first show and the last hide change it",
         {{0, T::kShown, true}, {1, T::kShown, false}, {0, T::kHidden, false}, {1, T::kHidden, true}}},
        {"a close after the hide changes nothing and frees the entry",
         {{0, T::kShown, true}, {0, T::kHidden, true}, {0, T::kClosed, false}, {0, T::kHidden, false}}},
        {"a close without a hide", {{0, T::kShown, true}, {0, T::kClosed, true}}},
        {"a close with another still shown", {{0, T::kShown, true}, {1, T::kShown, false}, {0, T::kClosed, false}}},
        {"a second show of the only pop-up shown", {{0, T::kShown, true}, {0, T::kShown, true}}},
        {"a second show with another shown", {{0, T::kShown, true}, {1, T::kShown, false}, {1, T::kShown, false}}},
        {"a hide twice", {{0, T::kShown, true}, {0, T::kHidden, true}, {0, T::kHidden, false}}},
        {"hide and close of a pop-up never shown", {{0, T::kHidden, false}, {0, T::kClosed, false}}},
        {"an unknown event", {{0, 4, false}, {0, 0, false}, {0, T::kShown, true}, {0, 4, false}}},
        {"a shown pop-up destroyed counts as not shown",
         {{0, T::kShown, true}, {0, kDestroy, false}, {1, T::kShown, true}, {1, T::kHidden, true}}},
        {"a destroyed pop-up's hide is not heard of",
         {{0, T::kShown, true}, {1, T::kShown, false}, {1, kDestroy, false}, {0, T::kHidden, true}}},
        {"the eleventh pop-up open at once is not tracked",
         {{0, T::kShown, true},
          {1, T::kShown, false},
          {2, T::kShown, false},
          {3, T::kShown, false},
          {4, T::kShown, false},
          {5, T::kShown, false},
          {6, T::kShown, false},
          {7, T::kShown, false},
          {8, T::kShown, false},
          {9, T::kShown, false},
          {10, T::kShown, false},
          {1, T::kClosed, false},
          {2, T::kClosed, false},
          {3, T::kClosed, false},
          {4, T::kClosed, false},
          {5, T::kClosed, false},
          {6, T::kClosed, false},
          {7, T::kClosed, false},
          {8, T::kClosed, false},
          {9, T::kClosed, false},
          {10, T::kHidden, false},
          // Its show was lost: closing the first leaves none shown.
          {0, T::kClosed, true}}},
        {"entries stay taken by hidden pop-ups until they close", {{0, T::kShown, true}, {1, T::kShown, false}, {2, T::kShown, false},
                                        {3, T::kShown, false}, {4, T::kShown, false}, {5, T::kShown, false},
                                        {6, T::kShown, false}, {7, T::kShown, false}, {8, T::kShown, false},
                                        {9, T::kShown, false}, {0, T::kHidden, false}, {1, T::kHidden, false},
                                        {2, T::kHidden, false}, {3, T::kHidden, false}, {4, T::kHidden, false},
                                        {5, T::kHidden, false}, {6, T::kHidden, false}, {7, T::kHidden, false},
                                        {8, T::kHidden, false}, {9, T::kHidden, true}, {10, T::kShown, false}}},
        {"a destroyed pop-up's entry is free for the eleventh",
         {{0, T::kShown, true}, {1, T::kShown, false}, {2, T::kShown, false}, {3, T::kShown, false},
          {4, T::kShown, false}, {5, T::kShown, false}, {6, T::kShown, false}, {7, T::kShown, false},
          {8, T::kShown, false}, {9, T::kShown, false}, {4, kDestroy, false}, {10, T::kShown, false},
          {0, T::kClosed, false}, {1, T::kClosed, false}, {2, T::kClosed, false}, {3, T::kClosed, false},
          {5, T::kClosed, false}, {6, T::kClosed, false}, {7, T::kClosed, false}, {8, T::kClosed, false},
          {9, T::kClosed, false}, {10, T::kClosed, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::unique_ptr<QObject>, 11> popups;
        for (auto& popup : popups)
            popup = std::make_unique<QObject>();
        CPopupStateTracker tracker;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            if (step.event == kDestroy) {
                popups[step.popup].reset();
                continue;
            }
            EXPECT_EQ(tracker.Update(popups[step.popup].get(), step.event), step.changed) << "step " << i;
        }
    }
    // No pop-up at all.
    CPopupStateTracker tracker;
    EXPECT_FALSE(tracker.Update(nullptr, T::kShown));
    EXPECT_FALSE(tracker.Update(nullptr, T::kClosed));
}

// An owner as the pop-up's users have it: a filter over the application that tells of changes.
class Owner : public QObject {
public:
    std::vector<bool> shownStates;  // at each change: whether some pop-up is shown now
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const int code = CPopupStateTracker::EventCode(watched, event);
        if (code != 0 && m_tracker.Update(watched, code)) {
            shown = code == CPopupStateTracker::kShown;
            shownStates.push_back(shown);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CPopupStateTracker m_tracker;
};

TEST(PopupStateTrackerTest, OwnersFilterFollowsRealPopupsOnly)
{
    Owner owner;
    QCoreApplication::instance()->installEventFilter(&owner);
    QWidget screen;
    screen.resize(240, 320);
    screen.show();
    auto* first = new CvnPopup(&screen);
    auto* second = new CvnPopup(&screen);
    auto* plain = new QWidget(&screen);
    first->show();
    second->show();
    plain->hide();
    plain->show();
    first->hide();
    EXPECT_EQ(owner.shownStates, (std::vector<bool> {true}));
    second->close();
    EXPECT_EQ(owner.shownStates, (std::vector<bool> {true, false}));
    first->show();
    EXPECT_EQ(owner.shownStates, (std::vector<bool> {true, false, true}));
    // Gone without a close: not shown any more, though no change is told.
    delete first;
    second->show();
    EXPECT_EQ(owner.shownStates, (std::vector<bool> {true, false, true, true}));
    QCoreApplication::instance()->removeEventFilter(&owner);
}

}  // namespace
