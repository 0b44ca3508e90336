// The list screens of the place search over the layouts library: a query double that runs on
// the worker double and hands out what its run found, results with a name and a coloured
// icon, formatters that count their rows, the message-box flow answered when the test says,
// and the recording flow as the screens' owner.
#pragma once

#include "../../../DataProviders/PlaceSearch/tests/QueryTestSupport.h"

#include "CorvanaControls.h"
#include "CvnTextBox.h"
#include "ItemLists.h"
#include "POIListScreen.h"
#include "PlaceSearchObjects.h"
#include "PoiFlowFake.h"
#include "PoiObjectDoubles.h"
#include "ProductConfig.h"
#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "cvnLayoutScreenSteps.h"
#include "cvnMainFrameRoot.h"
#include "cvnPlainBackground.h"
#include "cvnWidgetTesting.h"

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <mutex>
#include <vector>

namespace poiscreentest {

// A result as the list shows it; of the given type (4 unless told).
class ResultDouble : public NamedObjectDouble<ns_PlaceSearch::ISearchableObject> {
public:
    explicit ResultDouble(QString name, QColor color = Qt::darkGreen, int type = 4)
        : NamedObjectDouble(std::move(name), type, color)
    {
    }
};

inline std::vector<ns_PlaceSearch::ISearchableObject_Ptr> Results(int count)
{
    std::vector<ns_PlaceSearch::ISearchableObject_Ptr> results;
    for (int i = 0; i < count; ++i)
        results.push_back(ns_PlaceSearch::ISearchableObject_Ptr(
            new ResultDouble(QStringLiteral("Place %1").arg(i), QColor::fromHsv((i * 47) % 360, 200, 200))));
    return results;
}

// The full formatter writes every text; the light one only the name and the icon.
class FormatterDouble : public IPOIListItemFormatter {
public:
    explicit FormatterDouble(bool full) : full(full) {}
    void Format(const ns_PlaceSearch::ISearchableObject_Ptr& item, POIListItemData& out) override
    {
        ++rows;
        item->GetName(out.name);
        item->GetIcon(out.icon, 38, 38);
        if (!full)
            return;
        out.distance = QStringLiteral("1.2 km");
        out.elevation = QStringLiteral("350 m");
        out.useIndicator = true;
        out.directionState = 3;
    }
    bool full;
    int rows = 0;
};

// Runs as its preferred mode says (the worker); a run ends as told and, when done, hands out
// the results it was given.
class ListQueryDouble : public placesearchtest::CountingQuery {
public:
    enum class Ending { Done, Aborted, Failed };

    ListQueryDouble() { preferred = kWorkerThread; }
    ~ListQueryDouble() override { WaitForWorker(); }

    void GetItems(ns_PlaceSearch::IItemList_Ptr& out, bool) override
    {
        auto list = QSharedPointer<ns_PlaceSearch::CItemListOf<ns_PlaceSearch::ISearchableObject_Ptr>>::create();
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& item : m_published)
            list->Append(item);
        out = list;
    }
    int GetCount() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_published.size());
    }
    void GetSubtitle(QString& out) override { out = subtitle; }
    void GetRegionNames(QStringList& out) override { out = regions; }
    int GetCurrentIndex() override { return currentIndex; }
    int Execute(int) override
    {
        abortRequested = false;
        ++executes;
        started = true;
        DoSearch();
        auto* events = GetEventsManager();
        if (ending == Ending::Aborted || abortRequested) {
            emit events->QueryAborted();
            return 0;
        }
        if (ending == Ending::Failed) {
            emit events->QueryFailed();
            return -1;
        }
        Publish(results);
        NotifyListChanged(1.0);
        emit events->QueryDone();
        return 0;
    }
    // What the list holds before any run (an earlier search's results).
    void Publish(const std::vector<ns_PlaceSearch::ISearchableObject_Ptr>& items)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_published = items;
    }

    // Written before the run starts, read by it.
    std::vector<ns_PlaceSearch::ISearchableObject_Ptr> results;
    Ending ending = Ending::Done;
    QString subtitle;
    QStringList regions;
    int currentIndex = -1;

private:
    std::mutex m_mutex;
    std::vector<ns_PlaceSearch::ISearchableObject_Ptr> m_published;
};

// The message-box flow: each request kept until the test answers it.
class BoxFlowDouble : public UIFlowMngr {
    Q_OBJECT
public:
    struct Request {
        QString text;
        QString title;
        ushort buttons = 0;
        QPointer<QObject> receiver;
        QByteArray slot;
        QVariant userData;
    };
    void Start() override {}
    Q_INVOKABLE void Exec(QString text, QString title, ushort buttons, QString, uint, QObject* receiver,
                          const char* resultSlot, QVariant userData)
    {
        pending.append(Request{text, title, buttons, receiver, QByteArray(resultSlot), userData});
        ++asked;
    }
    // The oldest open box closes with that answer; false when none is open.
    bool Answer(int result)
    {
        if (pending.isEmpty())
            return false;
        const Request request = pending.takeFirst();
        if (request.receiver != nullptr && !request.slot.isEmpty())
            InvokeBySignature(request.receiver, request.slot.constData(), Q_ARG(int, result),
                              Q_ARG(QVariant, request.userData));
        return true;
    }
    QList<Request> pending;
    int asked = 0;
};

class PoiListScreenTest : public cvnScreensTesting::LayoutScreenSteps {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest(1);
        LayoutHostTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(cvnWidgetTesting::UseLayoutFont());
        RegisterSignatureArgumentTypes();
        ns_PlaceSearch::RegisterPlaceSearchMetaTypes();
        cvnUICoreTesting::InstallPlainBackground();
        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [] { return new BoxFlowDouble; });
        ns_PlaceSearch::SetQueryWorker(&worker_);
        // Shown first: a screen made under a hidden flow would show with it but never build its layout.
        flow_ = std::make_unique<PoiFlowFake>(host_);
        flow_->setGeometry(0, 0, 240, 320);
        flow_->show();
    }
    void TearDown() override
    {
        // The screens go before the query they listen to, the query before the worker.
        flow_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        query_.reset();
        ns_PlaceSearch::SetQueryWorker(nullptr);
        cvnUICoreTesting::DeleteFlows(frame_);
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), nullptr);
        SetRootFrame(nullptr);
        cvnUICoreTesting::RemovePlainBackground();
        LayoutHostTest::TearDown();
        ProductConfig::ResetForTest();
        CorvanaControls::SetKeypadNavigation(false);
    }

    // The model kind's table sets the keypad navigation; the test then sets it as it wants.
    static void UseKeypad(bool keypad)
    {
        ProductConfig::GetModelKind();
        CorvanaControls::SetKeypadNavigation(keypad);
    }

    ListQueryDouble* NewQuery(int results)
    {
        auto* query = new ListQueryDouble;
        query->title = QStringLiteral("Restaurants");
        query->subtitle = QStringLiteral("Distance search");
        query->results = Results(results);
        query_ = ns_PlaceSearch::IQuery_Ptr(query);
        return query;
    }
    // As the flow opens the screen: made (which starts the query), its signals and buttons to
    // the flow, shown at full size.
    POIListScreen* Open()
    {
        auto* screen = new POIListScreen(full_, light_, query_, flow_.get(), flow_.get());
        QObject::connect(screen, &POIListScreen::sigGotoObject, flow_.get(), &PoiFlowFake::OnGotoObject);
        QObject::connect(screen, &POIListScreen::sigPreviewObject, flow_.get(), &PoiFlowFake::OnPreviewObject);
        QObject::connect(screen, &POIListScreen::sigShowObjectsOnMap, flow_.get(),
                         &PoiFlowFake::OnMultiPointViewOnMapPressed);
        QObject::connect(screen, &POIListScreen::sigItemSelected, flow_.get(), &PoiFlowFake::OnItemSelected);
        screen->setGeometry(0, 0, 240, 320);
        screen->show();
        Settle();
        TescaBaseScreen::ConnectClicked(screen, QStringLiteral("btnBack"), flow_.get(), SLOT(OnBackClicked()));
        return screen;
    }
    static BoxFlowDouble* Boxes()
    {
        return qobject_cast<BoxFlowDouble*>(
            FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("MessageBoxFlow")));
    }
    static int BoxesAsked()
    {
        BoxFlowDouble* boxes = Boxes();
        return boxes != nullptr ? boxes->asked : 0;
    }
    static bool Shown(const QWidget* root, const char* name)
    {
        const auto* widget = cvnLayoutHostTesting::Find<QWidget>(root, name);
        return widget != nullptr && widget->isVisibleTo(const_cast<QWidget*>(root));
    }

    TescaMainFrame* frame_ = nullptr;
    placesearchtest::WorkerDouble worker_;
    std::unique_ptr<PoiFlowFake> flow_;
    ns_PlaceSearch::IQuery_Ptr query_;
    QSharedPointer<FormatterDouble> full_ = QSharedPointer<FormatterDouble>::create(true);
    QSharedPointer<FormatterDouble> light_ = QSharedPointer<FormatterDouble>::create(false);
};

}  // namespace poiscreentest
