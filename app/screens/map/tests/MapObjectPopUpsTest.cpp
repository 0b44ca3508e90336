// The bubble and the bar of every kind of object, built from the layouts library over a map view
// double and a scripted object under the cursor, as one table of kinds: what each fills beyond
// the common fields (icon, geocache ratings, size and status, the flags' icons, a track's
// length, the elevation by QUICK_INFO mode), which button emits which signal, how a shown
// bubble hides its buttons and follows the map while a bar does neither; screenshots.
#include "CvnIcon.h"
#include "CvnStatusIndicator.h"
#include "MapPopUpKinds.h"
#include "MapPopUpTestSupport.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace mappopuptest;

class MapObjectPopUpsTest : public MapPopUpTest {
protected:
    // A tap at a point of the pop-up, delivered to whatever lies uppermost there.
    static void Tap(QWidget* popUp, QPoint point)
    {
        QWidget* target = popUp->childAt(point);
        if (target == nullptr)
            target = popUp;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(popUp, point));
    }
    static QRect RectIn(const QWidget* popUp, const QWidget* child)
    {
        return QRect(child->mapTo(popUp, QPoint(0, 0)), child->size());
    }
    // The first point of the button, row by row, where a tap reaches it (on it or on one of its
    // own children); (-1, -1) where other widgets cover all of it.
    static QPoint Reachable(QWidget* popUp, const QWidget* button)
    {
        const QRect rect = RectIn(popUp, button);
        for (int y = rect.top() + 1; y < rect.bottom(); y += 2) {
            for (int x = rect.left() + 1; x < rect.right(); x += 2) {
                const QWidget* target = popUp->childAt(x, y);
                if (target == button || (target != nullptr && button->isAncestorOf(target)))
                    return QPoint(x, y);
            }
        }
        return QPoint(-1, -1);
    }
};

TEST_F(MapObjectPopUpsTest, EachKindFillsWhatItsObjectOffers)
{
    for (const PopUpKind& kind : PopUpKinds()) {
        SCOPED_TRACE(kind.className);
        std::unique_ptr<BaseMapPopUp> popUp(kind.make(control_));
        // Each class builds the layout named after it.
        EXPECT_TRUE(popUp->IsLayoutLoaded());
        EXPECT_EQ(popUp->LayoutName(), QString::fromLatin1(kind.className));
        auto* icon = Find<CvnIcon>(popUp.get(), "iconObj");
        ASSERT_EQ(icon != nullptr, kind.icon);
        for (const char* name : kind.flagged)
            ASSERT_NE(Find<QWidget>(popUp.get(), name), nullptr) << name;
        const qint64 laidIcon = icon ? icon->image().cacheKey() : 0;
        const QString laidLength = Content(popUp.get(), "txtLength");
        const QString laidRatings = Content(popUp.get(), "txtDiffTerr");

        // Nothing to fill from: the layout's own.
        popUp->SetQuickInfo(nullptr);
        if (icon) {
            EXPECT_EQ(icon->image().cacheKey(), laidIcon);
        }
        EXPECT_EQ(Content(popUp.get(), "txtLength"), laidLength);

        ScriptedQuickInfo info(&view_);
        for (bool flags : {true, false, true}) {
            SCOPED_TRACE(flags ? "flags set" : "flags clear");
            info.favourite = info.media = info.travelBug = info.ribbon = flags ? 1 : 0;
            info.status = flags ? 2 : 0;
            info.sizeIndex = 3;
            info.iconSizes.clear();
            popUp->SetQuickInfo(&info);
            EXPECT_EQ(Content(popUp.get(), "txtDistance"), info.distance);
            if (kind.icon) {
                // Asked for once, in the layout's icon size.
                EXPECT_EQ(info.iconSizes, std::vector<QSize>{kind.iconSize});
                EXPECT_EQ(icon->image().size(), kind.iconSize);
                EXPECT_EQ(icon->image().toImage().pixelColor(1, 1), info.iconColour);
            } else {
                EXPECT_TRUE(info.iconSizes.empty());
            }
            // The track's own length, never the distance to it.
            EXPECT_EQ(Content(popUp.get(), "txtLength"), kind.length ? info.trackLength : laidLength);
            EXPECT_EQ(Content(popUp.get(), "txtDiffTerr"), kind.geocache ? info.ratings : laidRatings);
            for (const char* name : kind.flagged)
                EXPECT_EQ(Hidden(popUp.get(), name), !flags) << name;
            if (kind.geocache) {
                EXPECT_EQ(Find<CvnStatusIndicator>(popUp.get(), "iconSize")->status(), 3);
                if (flags) {
                    EXPECT_EQ(Find<CvnStatusIndicator>(popUp.get(), "iconStatus")->status(), 2);
                }
            }
        }
    }
}

TEST_F(MapObjectPopUpsTest, AGeocachesStatusAndContainerSizeChooseItsIndicators)
{
    // Status 0 hides the status icon; 1 ... 3 show that state; a status without a picture
    // hides it too rather than show another's.
    const std::pair<int, int> statuses[] = {
        {0, -1}, {1, 1}, {2, 2}, {3, 3}, {0, -1}, {1, 1}, {4, -1}, {3, 3}, {-1, -1}, {2, 2}, {0x7fffffff, -1}};
    // Indices 0 ... 6 give their size bit, any other index the bit of index 0.
    const std::pair<int, int> sizes[] = {
        {0, 5}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}, {6, 5}, {7, 5}, {-1, 5}, {31, 5}, {1000, 5}};
    for (const PopUpKind& kind : PopUpKinds()) {
        if (!kind.geocache)
            continue;
        SCOPED_TRACE(kind.className);
        std::unique_ptr<BaseMapPopUp> popUp(kind.make(control_));
        auto* status = Find<CvnStatusIndicator>(popUp.get(), "iconStatus");
        auto* size = Find<CvnStatusIndicator>(popUp.get(), "iconSize");
        ASSERT_NE(status, nullptr);
        ASSERT_NE(size, nullptr);
        ScriptedQuickInfo info(&view_);
        for (auto [given, state] : statuses) {
            info.status = given;
            popUp->SetQuickInfo(&info);
            EXPECT_EQ(status->isHidden(), state < 0) << given;
            if (state >= 0) {
                EXPECT_EQ(status->status(), state) << given;
            }
        }
        for (auto [index, state] : sizes) {
            info.sizeIndex = index;
            popUp->SetQuickInfo(&info);
            EXPECT_EQ(size->status(), state) << index;
        }
    }
}

TEST_F(MapObjectPopUpsTest, TheElevationGoesInTheCoordinatesModeAndComesBack)
{
    // Mode by mode on one pop-up: an unknown mode after the coordinates mode shows it again
    // only in the geocache's.
    struct Step {
        int mode;
        bool hidden;
        bool geocacheHidden;
    };
    const Step steps[] = {{3, true, true}, {1, false, false}, {3, true, true}, {4, true, false}, {3, true, true},
        {0, false, false}, {3, true, true}, {2, false, false}};
    for (const PopUpKind& kind : PopUpKinds()) {
        SCOPED_TRACE(kind.className);
        std::unique_ptr<BaseMapPopUp> popUp(kind.make(control_));
        ASSERT_NE(Find<CvnTextBox>(popUp.get(), "txtElevation"), nullptr);
        ScriptedQuickInfo info(&view_);
        for (const Step& step : steps) {
            info.mode = step.mode;
            popUp->SetQuickInfo(&info);
            EXPECT_EQ(Hidden(popUp.get(), "txtElevation"), kind.geocache ? step.geocacheHidden : step.hidden)
                << step.mode;
        }
    }
}

TEST_F(MapObjectPopUpsTest, EachButtonEmitsItsSignalOnce)
{
    for (const PopUpKind& kind : PopUpKinds()) {
        SCOPED_TRACE(kind.className);
        std::unique_ptr<BaseMapPopUp> popUp(kind.make(control_));
        ScriptedQuickInfo info(&view_);
        info.mapPoint = QPoint(120, 160);
        popUp->SetQuickInfo(&info);
        // A shown bubble hides its buttons: the bubbles are tapped as they are built.
        if (!kind.bubble)
            popUp->show();
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const PopUpButton& button : kind.buttons) {
            spies.push_back(std::make_unique<QSignalSpy>(popUp.get(), button.signal));
            ASSERT_TRUE(spies.back()->isValid()) << button.signal;
        }
        for (std::size_t i = 0; i < kind.buttons.size(); ++i) {
            SCOPED_TRACE(kind.buttons[i].name);
            const auto* button = Find<QWidget>(popUp.get(), kind.buttons[i].name);
            ASSERT_NE(button, nullptr);
            const QPoint point = Reachable(popUp.get(), button);
            ASSERT_NE(point, QPoint(-1, -1));
            Tap(popUp.get(), point);
            for (std::size_t j = 0; j < spies.size(); ++j) {
                EXPECT_EQ(spies[j]->count(), i == j ? 1 : 0) << kind.buttons[j].signal;
                spies[j]->clear();
            }
        }

        // Details lies above the values it covers: a tap on them opens the details.
        if (const auto* details = Find<QWidget>(popUp.get(), "btnDetails")) {
            const auto* values = Find<QWidget>(popUp.get(), "layoutWidget");
            ASSERT_NE(values, nullptr);
            const QRect both = RectIn(popUp.get(), details) & RectIn(popUp.get(), values);
            ASSERT_FALSE(both.isEmpty());
            QSignalSpy opened(popUp.get(), SIGNAL(DetailsClicked()));
            Tap(popUp.get(), both.center());
            EXPECT_EQ(opened.count(), 1);
        }
    }
}

TEST_F(MapObjectPopUpsTest, AShownBubbleHidesItsButtonsAndFollowsTheMapABarDoesNeither)
{
    for (const PopUpKind& kind : PopUpKinds()) {
        SCOPED_TRACE(kind.className);
        view_.pan = QPoint();
        std::unique_ptr<BaseMapPopUp> popUp(kind.make(control_));
        ScriptedQuickInfo info(&view_);
        info.mapPoint = QPoint(130, 150);
        popUp->SetQuickInfo(&info);
        const QRect placed = popUp->geometry();
        EXPECT_EQ(placed.topLeft(), kind.bubble ? QPoint(130, 150) - popUp->Offset() : QPoint(0, 20));
        for (const PopUpButton& button : kind.buttons)
            EXPECT_FALSE(Hidden(popUp.get(), button.name)) << button.name;

        popUp->show();
        for (const PopUpButton& button : kind.buttons) {
            // Only Save stays on a shown bubble.
            const bool hides = kind.bubble && std::string(button.name) != "btnSave";
            EXPECT_EQ(Hidden(popUp.get(), button.name), hides) << button.name;
        }
        view_.Pan(QPoint(-35, 22));
        EXPECT_EQ(popUp->geometry(), kind.bubble ? placed.translated(-35, 22) : placed);
        EXPECT_EQ(info.connects, kind.bubble ? 1 : 0);
        popUp->hide();
        EXPECT_EQ(info.disconnects, kind.bubble ? 1 : 0);
        view_.Pan(QPoint(10, 10));
        EXPECT_EQ(popUp->geometry(), kind.bubble ? placed.translated(-35, 22) : placed);
    }
}

TEST_F(MapObjectPopUpsTest, ScreenshotsOfEveryKindOverTheMap)
{
    const QPoint object(150, 200);
    view_.objects = {object};
    view_.pan = QPoint(-30, 20);
    for (const PopUpKind& kind : PopUpKinds()) {
        SCOPED_TRACE(kind.className);
        ScriptedQuickInfo info(&view_);
        info.mapPoint = object;
        info.favourite = info.media = info.travelBug = info.ribbon = 1;
        std::unique_ptr<BaseMapPopUp> popUp(kind.make(control_));
        popUp->SetQuickInfo(&info);
        popUp->show();
        Screenshot(QString::fromLatin1(kind.className) + QStringLiteral("_shown"));
    }
}

}  // namespace
