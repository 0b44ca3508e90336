// The decorated level: special rows before the wrapped level's rows, row numbers shifted past
// them, everything else reaching the wrapped level, and its run reporting where the screens
// connected.
#include "DecoratedLevel.h"

#include "ListQueryFakes.h"
#include "ListRows.h"
#include "ProductConfig.h"
#include "QueryTestSupport.h"
#include "RowNames.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

using namespace ns_PlaceSearch;
using placesearchtest::RowNames;
using placesearchtest::PlainObject;
using placesearchtest::Recorder;
using placesearchtest::ScriptedListQuery;

class FilterAsker : public QObject {
    Q_OBJECT
public:
    int asked = 0;
public slots:
    void OnAsked() { ++asked; }
};

class DecoratedLevelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        inner = QSharedPointer<ScriptedListQuery>::create(CreateQueryParams(SearchContext_Ptr::create()), "root");
        for (const char* name : {"Bay", "Elm", "Oak"})
            inner->items.append(ISearchableObject_Ptr(new PlainObject(QString::fromLatin1(name))));
        inner->sources.insert(0, QStringList{"bay.img"});
        slot = inner;
    }


    QSharedPointer<ScriptedListQuery> inner;
    CListQuery_Ptr slot;
};

TEST_F(DecoratedLevelTest, SpecialRowsComeFirstInTheOrderAddedAndRowTwoIsTheFirstCategory)
{
    DecorateLevel(slot, ISearchableObject_Ptr(new CSearchByNameRow(inner, 0)));
    CDecoratedLevel* decorated = AsDecorated(slot.data());
    ASSERT_NE(decorated, nullptr);
    // Decorating the decorated level adds to the same decoration.
    DecorateLevel(slot, ISearchableObject_Ptr(new CAaaRow(inner)));
    EXPECT_EQ(AsDecorated(slot.data()), decorated);
    EXPECT_EQ(decorated->SpecialCount(), 2);

    EXPECT_EQ(RowNames(*slot), (QStringList{"Search by Name", "AAA", "Bay", "Elm", "Oak"}));
    IItemList_Ptr view;
    slot->GetItems(view, false);
    ISearchableObject_Ptr second;
    view->GetItem(second, 1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetReservedValue(), 0x1000000);

    // Row numbers count the special rows first.
    struct Row {
        int index;
        int special;
        QStringList sources;
    };
    for (const Row& row : {Row{0, 1, {}}, Row{1, 1, {}}, Row{2, 0, {"bay.img"}}, Row{3, 0, {}}, Row{-1, 0, {}}}) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(slot->IsSpecialIndex(row.index), row.special);
        if (row.special == 0) {
            QStringList sources{"stale"};
            slot->GetItemSources(sources, row.index);
            EXPECT_EQ(sources, row.sources);
        }
    }
    // The inner level's count stays its own.
    EXPECT_EQ(slot->GetCount(), 3);
}

TEST_F(DecoratedLevelTest, AMapObjectIsAskedOfTheInnerLevelForTheShiftedRowOnly)
{
    DecorateLevel(slot, ISearchableObject_Ptr(new CSearchByNameRow(inner, 0)));
    ISearchableMapObject_Ptr object;
    slot->GetMapObject(object, 0);
    EXPECT_FALSE(object);
    EXPECT_EQ(slot->GetCurrentIndex(), 0);
    slot->GetMapObject(object, 2);
    EXPECT_EQ(slot->GetCurrentIndex(), 2);
    EXPECT_EQ(slot->IsItemMapObject(0), 0);
    EXPECT_EQ(slot->IsItemMapObject(1), 1);
}

TEST_F(DecoratedLevelTest, ASpecialRowOpensWhatTheRowOpensAndAsksForAFilterThroughTheLevel)
{
    DecorateLevel(slot, ISearchableObject_Ptr(new CSearchByNameRow(inner, 0)));
    FilterAsker asker;
    slot->ConnectRequestStrFilter(&asker, SLOT(OnAsked()), Qt::DirectConnection);
    slot->SetFilterText(QStringLiteral("pizza"));

    const QList<IQuery_Ptr> opened = slot->CreateChildQueries(0);
    EXPECT_EQ(asker.asked, 1);
    ASSERT_EQ(opened.size(), 1);
    QString filter;
    opened.first()->GetFilterText(filter);
    EXPECT_EQ(filter, "pizza");
    // A row beyond the special rows opens what the inner level opens for it: nothing here.
    EXPECT_TRUE(slot->CreateChildQueries(2).isEmpty());
    EXPECT_TRUE(slot->CreateChildQueries(-1).isEmpty());
}

TEST_F(DecoratedLevelTest, GetPrimaryUnwrapsEveryDecoration)
{
    const auto once = CDecoratedLevel_Ptr::create(inner);
    const auto twice = CDecoratedLevel_Ptr::create(once);
    EXPECT_EQ(GetPrimary(twice.data()), inner.data());
    EXPECT_EQ(GetPrimary(CListQuery_Ptr(twice)), CListQuery_Ptr(inner));
    EXPECT_EQ(GetPrimary(inner.data()), inner.data());
    EXPECT_EQ(AsDecorated(inner.data()), nullptr);
    EXPECT_EQ(GetPrimary(static_cast<CListQuery*>(nullptr)), nullptr);
}

// The rows are the wrapped level's: a new text empties it and its next search finds others, and
// the screen that asks for the changed rows gets them, not the rows it read before.
TEST_F(DecoratedLevelTest, AChangeOfTheWrappedLevelRebuildsTheView)
{
    DecorateLevel(slot, ISearchableObject_Ptr(new CSearchByNameRow(inner, 0)));
    IItemList_Ptr view;
    slot->GetItems(view, true);
    ASSERT_EQ(RowNames(*view), (QStringList{"Search by Name", "Bay", "Elm", "Oak"}));

    slot->SetFilterText(QStringLiteral("Ma"));
    inner->script = {2};
    ASSERT_EQ(slot->Run(CQuery::kCallerThread, 0), 1);
    slot->GetItems(view, true);
    EXPECT_EQ(RowNames(*view), (QStringList{"Search by Name", "root 0", "root 1"}));

    // Asked without rebuilding, a view that exists is kept.
    inner->script = {1};
    inner->DoSearch();
    inner->SetListDirty();
    slot->GetItems(view, false);
    EXPECT_EQ(view->GetCount(), 3);
}

TEST_F(DecoratedLevelTest, TheLevelsOperationsReachTheWrappedLevel)
{
    DecorateLevel(slot, ISearchableObject_Ptr(new CSearchByNameRow(inner, 0)));
    slot->SetFilterText(QStringLiteral("oak"));
    QString filter;
    inner->GetFilterText(filter);
    EXPECT_EQ(filter, "oak");

    slot->SetTitle(QStringLiteral("Points"));
    QString title;
    inner->GetTitle(title);
    EXPECT_EQ(title, "Points");

    slot->SetSortMode(1);
    EXPECT_EQ(inner->sortMode, 1);
    EXPECT_EQ(slot->GetParamsSortMode(), 1);

    inner->GetEventsManager();
    EXPECT_FALSE(slot->BlockEvents(true));
    EXPECT_TRUE(inner->EventsManager()->signalsBlocked());
    EXPECT_TRUE(slot->BlockEvents(false));

    slot->RequestAbort();
    EXPECT_TRUE(inner->abortRequested);
    EXPECT_EQ(slot->IsAbortRequested(), 1);
    slot->ClearAbortRequest();
    EXPECT_FALSE(inner->abortRequested);

    const int clearsBefore = inner->clears.size();
    slot->Reset();
    ASSERT_EQ(inner->clears.size(), clearsBefore + 1);
    EXPECT_EQ(inner->clears.last(), 1);
}

// The screens connect QueryDone through the decorated level, which hands the connection to the
// inner level: the run must report there, not on the decorated level's own events.
TEST_F(DecoratedLevelTest, ARunReportsItsEndWhereTheScreensConnected)
{
    DecorateLevel(slot, ISearchableObject_Ptr(new CSearchByNameRow(inner, 0)));
    Recorder recorder;
    slot->ConnectQueryDone(&recorder, SLOT(OnDone()), Qt::DirectConnection);
    slot->ConnectListChanged(&recorder, SLOT(OnChanged(double)), Qt::DirectConnection);
    inner->script = {2};

    EXPECT_EQ(slot->Run(CQuery::kCallerThread, 0), 1);
    EXPECT_EQ(inner->passes.size(), 1);
    EXPECT_EQ(inner->afterSearches, 1);
    EXPECT_TRUE(recorder.seen.contains("done"));
    // The run starts the inner level afresh: its two new rows behind the special row.
    EXPECT_EQ(RowNames(*slot), (QStringList{"Search by Name", "root 0", "root 1"}));
}

}  // namespace

#include "DecoratedLevelTest.moc"
