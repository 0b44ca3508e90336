// The POI checklist and the two background choosers as the settings flow shows them, over the
// layouts library: a stand-in of the flow that records the slots the screens call by signature
// and answers the POI query, a two-level category list with the provider's state rules, system
// settings that hold the picture lists and the stored choices, and the interface clock, whose
// sleep shows what is on display during the pause before a chooser goes.
#pragma once

#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "ManualUiClock.h"
#include "POIVisibilityProvider.h"
#include "ProductConfig.h"
#include "SettingsScreensFixture.h"
#include "UiClock.h"
#include "cvnCommonPopupFixture.h"
#include "testing/cvnPlainBackground.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace cvnPoiBkgndTesting {

using Log = std::vector<std::string>;

// The owner flow: each slot reached is a line of the log; QueryInterface hands out the list set.
class RecordingOwner : public QWidget {
    Q_OBJECT
public:
    Log log;
    IPOIVisibility* visibility = nullptr;

    Q_INVOKABLE void QueryInterface(IPOIVisibility** provider)
    {
        if (provider != nullptr)
            *provider = visibility;
    }

public slots:
    void OnPOISelectionBack() { log.push_back("poi back"); }
    void OnBackgroundBackClicked() { log.push_back("background back"); }
    void OnMapAntiqueKeySequenceDetected() { log.push_back("map antique"); }
    void OnMapTreasureKeySequenceDetected() { log.push_back("map treasure"); }
    void OnCompassAntiqueKeySequenceDetected() { log.push_back("compass antique"); }
    void OnCompassFuturisticKeySequenceDetected() { log.push_back("compass futuristic"); }
};

// A two-level category list with the provider's rules: checking a top line sets its
// sub-categories, checking a sub-category recomputes its parent.
class TreeVisibility : public IPOIVisibility {
public:
    struct Line {
        const char* name;
        int state;
        std::vector<std::pair<const char*, int>> subs;
    };
    explicit TreeVisibility(const std::vector<Line>& tree)
    {
        for (const Line& line : tree) {
            POICategoryItem item;
            item.name = QString::fromLatin1(line.name);
            item.state = line.state;
            item.icon = QPixmap(38, 38);
            item.icon.fill(QColor(200, 120, 40));
            for (const auto& [name, state] : line.subs) {
                POICategoryItem sub;
                sub.name = QString::fromLatin1(name);
                sub.state = state;
                item.subCategories.push_back(sub);
            }
            lines.push_back(item);
        }
    }

    void Load(IProfileSettings*) override {}
    int GetCount() override { return static_cast<int>(Level().size()); }
    int GetSubCount(int position) override
    {
        return current == -1 && position >= 0 && position < static_cast<int>(lines.size())
                   ? static_cast<int>(lines[static_cast<size_t>(position)].subCategories.size())
                   : 0;
    }
    POICategoryItem* GetItem(int position) override
    {
        std::vector<POICategoryItem>& level = Level();
        return position >= 0 && position < static_cast<int>(level.size()) ? &level[static_cast<size_t>(position)]
                                                                           : nullptr;
    }
    void SetChecked(int position, bool checked) override
    {
        POICategoryItem* item = GetItem(position);
        if (item == nullptr)
            return;
        item->state = checked ? 2 : 0;
        if (current == -1) {
            for (POICategoryItem& sub : item->subCategories)
                sub.state = item->state;
            return;
        }
        POICategoryItem& open = lines[static_cast<size_t>(current)];
        const auto shown = std::count_if(open.subCategories.begin(), open.subCategories.end(),
                                         [](const POICategoryItem& sub) { return sub.state == 2; });
        open.state = shown == static_cast<long>(open.subCategories.size()) ? 2 : (shown > 0 ? 1 : 0);
    }
    void Save() override {}
    void SetCurrentCategory(int position) override { current = position; }
    int GetCurrentCategory() override { return current; }

    // The states of the top level, then those below row (when given).
    std::vector<int> States() const
    {
        std::vector<int> states;
        for (const POICategoryItem& line : lines)
            states.push_back(line.state);
        return states;
    }
    std::vector<int> SubStates(int row) const
    {
        std::vector<int> states;
        for (const POICategoryItem& sub : lines[static_cast<size_t>(row)].subCategories)
            states.push_back(sub.state);
        return states;
    }

    std::vector<POICategoryItem> lines;
    int current = -1;

private:
    std::vector<POICategoryItem>& Level()
    {
        static std::vector<POICategoryItem> none;
        if (current == -1)
            return lines;
        return current >= 0 && current < static_cast<int>(lines.size())
                   ? lines[static_cast<size_t>(current)].subCategories
                   : none;
    }
};

// The picture lists and the stored choices; the rest of the system settings answers empty.
class PictureSettings : public cvnSettingsTesting::EmptySystemSettings {
public:
    QStringList backgrounds;
    QStringList dials;
    int backgroundPrefix = -1;
    int dialPrefix = -1;
    QString basePath;
    QString compassPath;
    Log stored;

    int GetBaseScreenList(QStringList& list) override
    {
        list = backgrounds;
        return backgrounds.isEmpty() ? -1 : backgroundPrefix;
    }
    void SetBaseScreenPath(const QString& path) override
    {
        basePath = path;
        stored.push_back("base " + path.toStdString());
    }
    QString GetBaseScreenPath() override { return basePath; }
    int GetCompassBkgndList(QStringList& list) override
    {
        list = dials;
        return dials.isEmpty() ? -1 : dialPrefix;
    }
    void SetCompassBkgndPath(const QString& path) override
    {
        compassPath = path;
        stored.push_back("compass " + path.toStdString());
    }
    QString GetCompassBkgndPath() override { return compassPath; }
};

// The interface clock of the tests: timers on a hand-stepped clock, and a sleep that first
// tells the test (so that it sees the screen during the pause).
class WatchedClock : public IUiClock {
public:
    WatchedClock() { SetUiClock(this); }
    ~WatchedClock() override { SetUiClock(nullptr); }
    uint32_t TickCount() override { return manual_.TickCount(); }
    std::unique_ptr<IUiTimer> CreateTimer(std::function<void()> timeout) override
    {
        return manual_.CreateTimer(std::move(timeout));
    }
    void Sleep(uint32_t milliseconds) override
    {
        sleeps.push_back(milliseconds);
        if (onSleep)
            onSleep();
        manual_.Sleep(milliseconds);
    }

    std::vector<uint32_t> sleeps;
    std::function<void()> onSleep;

private:
    cvnUICoreTesting::ManualUiClock manual_;
};

using cvnSettingsTesting::ContentOf;
using cvnSettingsTesting::NotHidden;

class PoiBkgndScreensTest : public cvnSettingsTesting::SettingsScreensTest<cvnCommonScreensTesting::PopupHostTest> {
protected:
    void SetUp() override
    {
        PopupHostTest::SetUp();
        if (HasFatalFailure())
            return;
        // The model set up now, not by the first call that asks for it: that would switch the
        // keypad on halfway through a test run alone. Touch unless a test picks a keypad model.
        UseModelKind(ProductConfig::kSelectedModelKind);
        CorvanaControls::SetKeypadNavigation(false);
        cvnUICoreTesting::InstallPlainBackground();
        owner_ = new RecordingOwner;
        owner_->setParent(host_);
        owner_->setGeometry(0, 0, 240, 320);
    }
    void TearDown() override
    {
        delete owner_;
        RunEvents();
        cvnUICoreTesting::RemovePlainBackground();
        UseModelKind(ProductConfig::kSelectedModelKind);
        PopupHostTest::TearDown();
    }

    // Another model kind: its keypad flag and awards with it.
    static void UseModelKind(int kind) { cvnSettingsTesting::ApplyModelKind(kind); }

    template <typename Screen>
    Screen* Show(Screen* screen)
    {
        return ShowFullSize(screen, /*activate=*/true);
    }

    // Installed first: it outlives the screens' timers.
    WatchedClock clock_;
    RecordingOwner* owner_ = nullptr;
};

}  // namespace cvnPoiBkgndTesting
