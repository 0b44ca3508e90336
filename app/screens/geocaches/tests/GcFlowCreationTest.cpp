// The geocache flow's creation, editing and media slots over the in-memory store, under the main
// frame so that the message boxes it raises are found and answered as the user would: the checks
// before "Add Geocache", the "Save Geocache?" answers, a store that refuses the new geocache, the
// edit marks, the coordinate entry's return, and files attached to a geocache or to its last log.
#include "GcFlowDoubles.h"
#include "GcFlowFixture.h"
#include "GcFlowMngr.h"
#include "GeoCacheListScreen.h"
#include "GeocacheCreateScreen.h"
#include "GeocacheDetailsScreen.h"
#include "GeocacheLocationScreen.h"
#include "GeocachePicturesScreen.h"
#include "GeocacheScreenFixture.h"

#include "ContextMenuItem.h"
#include "CoordEntryScreen.h"
#include "OpenPopups.h"
#include "TescaContextMenu.h"
#include "MediaKinds.h"
#include "UiHelpers.h"
#include "cvnMainFrameRoot.h"
#include "cvnPVTData.h"
#include "cvnRecordingScreenFlows.h"
#include "cvnScriptedTextInput.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace geocachescreentest {
namespace {

using cvnScreensTesting::Log;
using GcFlowTesting::GcFlowHarness;
using GcFlowTesting::StoredGeocache;
using GcFlowTesting::StoredGeocachePtr;

constexpr double kNoAltitude = -9999.0;

// The store with its space and count checks set by the test.
class CheckedStore : public GcFlowTesting::StoredGeocaches {
public:
    using StoredGeocaches::StoredGeocaches;
    bool freeSpace = true;
    bool belowLimit = true;
    bool HasFreeSpace() override { return freeSpace; }
    bool IsBelowLimit() override { return belowLimit; }
};

class MediaItem : public UserDataObjects::IMediaItem {
public:
    MediaItem(QString path, int kind) : m_path(std::move(path)), m_kind(kind) {}
    QString GetPath() override { return m_path; }
    int GetKind() override { return m_kind; }
    QString GetPointId() override { return QString(); }

private:
    QString m_path;
    int m_kind;
};

class PathList : public UserDataObjects::IMediaItemList {
public:
    explicit PathList(QStringList paths) : m_paths(std::move(paths)) {}
    int Count() override { return int(m_paths.size()); }
    UserDataObjects::IMediaItemPtr GetItem(int index) override
    {
        return index >= 0 && index < Count() ? UserDataObjects::IMediaItemPtr(new MediaItem(m_paths[index], 0)) : nullptr;
    }
    QStringList GetPaths() override { return m_paths; }

private:
    QStringList m_paths;
};

// Attachments as a list of paths with the kinds they were added with.
class PathMedia : public UserDataObjects::CMediaAttachments {
public:
    QStringList paths;
    std::vector<int> kinds;
    QMap<int, int> GetMediaTypeCounts() override
    {
        QMap<int, int> counts;
        for (const QString& p : std::as_const(paths))
            ++counts[GetMediaTypeOfFile(p)];
        return counts;
    }
    UserDataObjects::IMediaItemListPtr GetMediaList(int) override
    {
        return UserDataObjects::IMediaItemListPtr(new PathList(paths));
    }
    UserDataObjects::IMediaItemPtr GetMedia(const QString& path) override
    {
        return paths.contains(path) ? UserDataObjects::IMediaItemPtr(new MediaItem(path, 0)) : nullptr;
    }
    UserDataObjects::IMediaItemPtr AddMedia(const QString& path, int kind) override
    {
        paths.append(path);
        kinds.push_back(kind);
        return UserDataObjects::IMediaItemPtr(new MediaItem(path, kind));
    }
    int RemoveMedia(const QString& path) override { return paths.removeAll(path) > 0 ? int(paths.size()) : -1; }
    // The user's choice replaces the list; refused (-1) when the test says so.
    bool refuseSync = false;
    int SyncMedia(QStringList chosen, int) override
    {
        if (refuseSync)
            return -1;
        paths = chosen;
        return int(paths.size());
    }
    UgdsGpxRecord* GetRecord() override { return nullptr; }
};

// A stored geocache with attachments and a save result the test chooses.
class MediaCache : public StoredGeocache {
public:
    using StoredGeocache::StoredGeocache;
    PathMedia media;
    int saveResult = 0;
    UserDataObjects::CMediaAttachments* Media() override { return &media; }
    int Save(bool full) override
    {
        StoredGeocache::Save(full);
        return saveResult;
    }
};

// The creation screen as the flow meets it: its save reports the geocache it made, and it takes
// the icon the flow forwards.
class CreateScreenDouble : public QWidget {
    Q_OBJECT
public:
    CreateScreenDouble(GcFlowMngr* flow, Geocaches::IGeocachePtr made) : QWidget(flow), geocache(std::move(made))
    {
        setGeometry(0, 0, 240, 320);
        connect(this, SIGNAL(OnSaveCache(Geocaches::IGeocachePtr&)), flow, SLOT(OnSaveCache(Geocaches::IGeocachePtr&)));
        connect(this, SIGNAL(OnBackFromCreateScreen()), flow, SLOT(OnBackFromCreateScreen()));
    }
    Geocaches::IGeocachePtr geocache;
    int saveClicks = 0;
    int icon = -1;
public slots:
    void OnSaveButtonClicked()
    {
        ++saveClicks;
        emit OnSaveCache(geocache);
    }
    void OnIconForGeocacheSelected(int symbol) { icon = symbol; }
signals:
    void OnSaveCache(Geocaches::IGeocachePtr& geocache);
    void OnBackFromCreateScreen();
};

class BoxFlow : public cvnScreensTesting::ScriptedMessageBoxFlow {
    Q_OBJECT
public:
    using ScriptedMessageBoxFlow::ScriptedMessageBoxFlow;
    QStringList Texts() const
    {
        QStringList texts;
        for (const Request& request : all)
            texts.append(request.text);
        return texts;
    }
};

class GcFlowCreationTest : public GcFlowFixture {
protected:
    void SetUp() override
    {
        GeocacheScreenTest::SetUp();
        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [this] { return new BoxFlow(&log_); });
        h_ = std::make_unique<GcFlowHarness>();
        for (int i = 0; i < 4; ++i) {
            GeocacheTesting::GeocacheFields fields = GeocacheTesting::DefaultFields(i);
            auto cache = QSharedPointer<MediaCache>::create(fields, &positionForStore_, &store_);
            store_.caches.push_back(cache);
        }
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_, {flow_.data()});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        h_.reset();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), FlowFactory());
        SetRootFrame(nullptr);
        GeocacheScreenTest::TearDown();
    }

    GcFlowMngr* Make(bool programScreen = false)
    {
        GcFlowServices s = h_->Services();
        s.createDataManager = [this] { return Geocaches::IGeocachesDataManagerPtr(&store_, [](auto*) {}); };
        s.readPosition = [this](cvnPVTData_t& record) {
            record.position.latitude = 46.5;
            record.position.longitude = 7.25;
            record.position.status = fixStatus_;
            return readResult_;
        };
        s.createCreateScreen = [this](GcFlowMngr* flow) -> QWidget* {
            ++creations_;
            made_ = QSharedPointer<MediaCache>::create(GeocacheTesting::DefaultFields(9), &positionForStore_, &store_);
            made_->fields.id = 0;
            made_->saveResult = newSaveResult_;
            createScreen_ = new CreateScreenDouble(flow, made_);
            return createScreen_;
        };
        if (programScreen)
            s.createCreateScreen = nullptr;
        flow_ = new GcFlowMngr(nullptr, std::move(s));
        flow_->setGeometry(0, 0, 240, 320);
        flow_->show();
        return flow_;
    }
    GcFlowMngr* MakeOnDetails(int row)
    {
        GcFlowMngr* flow = Make();
        flow->Start();
        Deliver();
        EXPECT_TRUE(InvokeBySignature(flow, "1OnItemSelected(int)", Q_ARG(int, row)));
        Deliver();
        EXPECT_NE(Shown<GeocacheDetailsScreen>(), nullptr);
        return flow;
    }
    static BoxFlow* Boxes()
    {
        return qobject_cast<BoxFlow*>(FindFlow(QStringLiteral("MessageBoxFlow"), QStringLiteral("MessageBoxFlow")));
    }
    static QStringList BoxTexts() { return Boxes() != nullptr ? Boxes()->Texts() : QStringList(); }
    void Answer(int answer)
    {
        ASSERT_NE(Boxes(), nullptr);
        ASSERT_TRUE(Boxes()->Answer(answer));
        Deliver();
    }
    // Taps the open menu's entry of that text.
    static void Choose(const QString& text)
    {
        auto* menu = qobject_cast<TescaContextMenu*>(OpenContextMenu());
        ASSERT_NE(menu, nullptr);
        QStringList texts;
        for (const ContextMenuItem* entry : menu->findChildren<ContextMenuItem*>())
            for (const CvnTextBox* box : entry->findChildren<CvnTextBox*>())
                if (!box->content().isEmpty())
                    texts << box->content();
        CvnList* entries = menu->List();
        const int row = int(texts.indexOf(text));
        ASSERT_GE(row, 0) << text.toStdString();
        Tap(entries->viewport(), entries->visualItemRect(entries->item(row)).center());
    }
    QSharedPointer<MediaCache> Cache(int row) const { return store_.caches[size_t(row)].staticCast<MediaCache>(); }
    bool Invoke(const char* signature) { return InvokeBySignature(flow_.data(), signature); }

    TescaMainFrame* frame_ = nullptr;
    Log log_;
    GeocacheTesting::FakePositionSource positionForStore_;
    CheckedStore store_{&positionForStore_};
    uint32_t fixStatus_ = 1;
    int readResult_ = 0;
    int creations_ = 0;
    int newSaveResult_ = 0;
    QSharedPointer<MediaCache> made_;
    QPointer<CreateScreenDouble> createScreen_;
};

TEST_F(GcFlowCreationTest, AddGeocacheChecksSpaceCountAndFixInThatOrder)
{
    struct Case {
        const char* name;
        bool freeSpace, belowLimit;
        int read;
        uint32_t status;
        const char* warning;  // null: the creation screen opens
    };
    const Case cases[] = {
        {"store full", false, false, 0, 0,
         "Geocache cannot be created. Memory on your Ventrix/SD Card extremely low. Please create space and re-save."},
        {"count limit", true, false, 0, 0, "The maximum number of geocaches has been reached"},
        {"no position owner", true, true, -1, 1, "There is no GPS signal"},
        {"fix not valid", true, true, 0, 2, "There is no GPS signal"},
        {"valid fix", true, true, 0, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.freeSpace = c.freeSpace;
        store_.belowLimit = c.belowLimit;
        readResult_ = c.read;
        fixStatus_ = c.status;
        creations_ = 0;
        if (Boxes() != nullptr)
            Boxes()->all.clear(), Boxes()->pending.clear();
        GcFlowMngr* flow = MakeOnDetails(1);
        ASSERT_TRUE(Invoke("1OnAddGeocacheClicked()"));
        Deliver();
        if (c.warning != nullptr) {
            EXPECT_EQ(BoxTexts(), QStringList{QString::fromLatin1(c.warning)});
            EXPECT_EQ(creations_, 0);
            EXPECT_NE(Shown<GeocacheDetailsScreen>(), nullptr);
            EXPECT_FALSE(flow->CurrentGeocache().isNull());
        } else {
            EXPECT_TRUE(BoxTexts().isEmpty());
            EXPECT_EQ(creations_, 1);
            EXPECT_EQ(flow->CurrentSubScreen(), createScreen_.data());
            // The creation screen owns the new geocache: the flow holds none meanwhile.
            EXPECT_TRUE(flow->CurrentGeocache().isNull());
        }
        delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowCreationTest, ListMenuOpensTheCreationScreenWithAValidFix)
{
    for (const uint32_t status : {0u, 1u}) {
        SCOPED_TRACE(status);
        if (Boxes() != nullptr)
            Boxes()->all.clear(), Boxes()->pending.clear();
        fixStatus_ = status;
        creations_ = 0;
        Make();
        flow_->Start();
        Deliver();
        ASSERT_NE(Shown<GeoCacheListScreen>(), nullptr);
        Click(flow_->CurrentSubScreen(), "btnContextMenu");
        Choose(QStringLiteral("Add Geocache"));
        Deliver();
        EXPECT_EQ(creations_, int(status));
        if (status == 1) {
            EXPECT_EQ(flow_->CurrentSubScreen(), createScreen_.data());
        } else {
            EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("There is no GPS signal")});
            EXPECT_NE(Shown<GeoCacheListScreen>(), nullptr);
        }
        delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowCreationTest, SaveQuestionAnswers)
{
    struct Case {
        const char* name;
        int answer;
        int saves;
        bool listShown;
    };
    const Case cases[] = {{"Yes saves through the screen", 4, 1, true},
                          {"No leaves without saving", 8, 0, true},
                          {"closed stays", 2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (Boxes() != nullptr)
            Boxes()->all.clear(), Boxes()->pending.clear();
        Make();
        flow_->Start();
        Deliver();
        ASSERT_TRUE(Invoke("1OnAddGeocacheClicked()"));
        Deliver();
        ASSERT_NE(createScreen_, nullptr);
        emit createScreen_->OnBackFromCreateScreen();
        Deliver();
        ASSERT_EQ(BoxTexts(), QStringList{QStringLiteral("Save Geocache?")});
        EXPECT_EQ(Boxes()->all.front().title, QStringLiteral("Save"));
        EXPECT_EQ(Boxes()->all.front().buttons, 0x200C);
        Answer(c.answer);
        EXPECT_EQ(made_->saves + made_->fullSaves, c.saves);
        EXPECT_EQ(Shown<GeoCacheListScreen>() != nullptr, c.listShown);
        if (!c.listShown) {
            EXPECT_EQ(flow_->CurrentSubScreen(), createScreen_.data());
        }
        delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowCreationTest, ProgramCreationScreenAsksBeforeLeaving)
{
    for (const int answer : {8, 4}) {
        SCOPED_TRACE(answer);
        if (Boxes() != nullptr)
            Boxes()->all.clear(), Boxes()->pending.clear();
        Make(true);
        flow_->Start();
        Deliver();
        ASSERT_TRUE(Invoke("1OnAddGeocacheClicked()"));
        Deliver();
        auto* screen = Shown<GeocacheCreateScreen>();
        ASSERT_NE(screen, nullptr);
        ASSERT_FALSE(screen->Geocache().isNull());
        Click(screen, "btnBack");
        Deliver();
        ASSERT_EQ(BoxTexts(), QStringList{QStringLiteral("Save Geocache?")});
        Answer(answer);
        EXPECT_NE(Shown<GeoCacheListScreen>(), nullptr);
        delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowCreationTest, RefusedSaveWarnsAndKeepsTheCreationScreen)
{
    newSaveResult_ = 5;
    Make();
    flow_->Start();
    Deliver();
    ASSERT_TRUE(Invoke("1OnAddGeocacheClicked()"));
    Deliver();
    ASSERT_NE(createScreen_, nullptr);
    createScreen_->OnSaveButtonClicked();
    Deliver();
    EXPECT_EQ(made_->saves, 1);
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Geocache could not be saved.")});
    EXPECT_EQ(flow_->CurrentSubScreen(), createScreen_.data());
    EXPECT_TRUE(createScreen_->isVisible());

    // Once the store takes it, the list comes back.
    made_->saveResult = 0;
    createScreen_->OnSaveButtonClicked();
    Deliver();
    EXPECT_NE(Shown<GeoCacheListScreen>(), nullptr);
}

TEST_F(GcFlowCreationTest, IconGoesToTheCreationScreenWhileItIsOpen)
{
    Make();
    flow_->Start();
    Deliver();
    ASSERT_TRUE(Invoke("1OnAddGeocacheClicked()"));
    Deliver();
    ASSERT_TRUE(InvokeBySignature(flow_.data(), "1OnIconForGeocacheSelected(int)", Q_ARG(int, 8221)));
    EXPECT_EQ(createScreen_->icon, 8221);
    EXPECT_FALSE(flow_->IsChanged());
    EXPECT_FALSE(flow_->IsFullSaveNeeded());
}

TEST_F(GcFlowCreationTest, EditsMarkChangedForOwnGeocachesAndFullSaveForDownloaded)
{
    const char* edits[] = {"1OnEditName()", "1OnEditAddDescription()", "coordinates", "icon"};
    for (const bool own : {true, false}) {
        for (const char* edit : edits) {
            SCOPED_TRACE(std::string(own ? "own " : "downloaded ") + edit);
            Cache(2)->fields.code = own ? QStringLiteral("CV0002") : QStringLiteral("GC0002");
            cvnScreensTesting::TextInputScript script;
            script.text = QStringLiteral("New text");
            cvnScreensTesting::ScriptedTextInputGuard guard(&script);
            GcFlowMngr* flow = MakeOnDetails(2);
            if (std::string(edit) == "coordinates")
                ASSERT_TRUE(InvokeBySignature(flow, "1saveLocation(double,double,double,bool)", Q_ARG(double, 46.0),
                                              Q_ARG(double, 7.0), Q_ARG(double, 0.0), Q_ARG(bool, false)));
            else if (std::string(edit) == "icon")
                ASSERT_TRUE(InvokeBySignature(flow, "1OnIconForGeocacheSelected(int)", Q_ARG(int, 8221)));
            else
                ASSERT_TRUE(InvokeBySignature(flow, edit));
            Deliver();
            EXPECT_EQ(flow->IsChanged(), own);
            EXPECT_EQ(flow->IsFullSaveNeeded(), !own);
            delete flow_.data();
            Deliver();
        }
    }
}

TEST_F(GcFlowCreationTest, DescriptionAndHintScreensEditOnlyOwnGeocaches)
{
    for (const bool own : {true, false}) {
        for (const char* edit : {"1OnEditDescription()", "1OnEditHint()"}) {
            SCOPED_TRACE(std::string(own ? "own " : "downloaded ") + edit);
            Cache(0)->fields.code = own ? QStringLiteral("CV0000") : QStringLiteral("GC0000");
            Cache(0)->fields.hint = QStringLiteral("Old hint");
            Cache(0)->fields.shortDescription = QStringLiteral("Old description");
            cvnScreensTesting::TextInputScript script;
            script.text = QStringLiteral("New text");
            cvnScreensTesting::ScriptedTextInputGuard guard(&script);
            GcFlowMngr* flow = MakeOnDetails(0);
            ASSERT_TRUE(InvokeBySignature(flow, edit));
            Deliver();
            const bool hint = std::string(edit) == "1OnEditHint()";
            EXPECT_EQ(script.runs, own ? 1 : 0);
            if (own) {
                EXPECT_EQ(script.title, hint ? QStringLiteral("Hint") : QStringLiteral("Short Description"));
                EXPECT_EQ(script.initial, hint ? QStringLiteral("Old hint") : QStringLiteral("Old description"));
            }
            EXPECT_EQ(hint ? Cache(0)->fields.hint : Cache(0)->fields.shortDescription,
                      own ? QStringLiteral("New text") : (hint ? QStringLiteral("Old hint") : QStringLiteral("Old description")));
            EXPECT_EQ(flow->IsChanged(), own);
            EXPECT_FALSE(flow->IsFullSaveNeeded());
            delete flow_.data();
            Deliver();
        }
    }
}

TEST_F(GcFlowCreationTest, NameInputTakes127CharactersAndRefusesABlankName)
{
    struct Case {
        const char* name;
        QString typed;
        QString stored;
        bool warned;
    };
    const QString longest(127, QLatin1Char('n'));
    const Case cases[] = {{"127 characters", longest, longest, false},
                          {"blank", QString(), QStringLiteral("Cache 3"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (Boxes() != nullptr)
            Boxes()->all.clear(), Boxes()->pending.clear();
        Cache(3)->fields.name = QStringLiteral("Cache 3");
        cvnScreensTesting::TextInputScript script;
        script.text = c.typed;
        cvnScreensTesting::ScriptedTextInputGuard guard(&script);
        GcFlowMngr* flow = MakeOnDetails(3);
        ASSERT_TRUE(Invoke("1OnEditName()"));
        Deliver();
        EXPECT_EQ(script.title, QStringLiteral("Geocache name"));
        EXPECT_EQ(script.initial, QStringLiteral("Cache 3"));
        EXPECT_EQ(script.maxLength, 127);
        EXPECT_EQ(Cache(3)->fields.name, c.stored);
        EXPECT_EQ(BoxTexts(), c.warned ? QStringList{QStringLiteral("Name field is blank")} : QStringList());
        EXPECT_EQ(flow->IsChanged() || flow->IsFullSaveNeeded(), !c.warned);
        delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowCreationTest, CoordinateEditKeepsTheStoredAltitudeAndReturnsToItsOrigin)
{
    for (const double altitude : {812.37, kNoAltitude}) {
        SCOPED_TRACE(altitude);
        Cache(1)->fields.altitude = altitude;
        GcFlowMngr* flow = MakeOnDetails(1);
        ASSERT_TRUE(Invoke("1OnEditCoordinates()"));
        Deliver();
        auto* entry = Shown<CoordEntryScreen>();
        ASSERT_NE(entry, nullptr);
        // The entry's third value is not the geocache's elevation.
        emit entry->CoordEntryResults(45.125, 6.5, 1234.0, false);
        EXPECT_DOUBLE_EQ(Cache(1)->fields.latitude, 45.125);
        EXPECT_DOUBLE_EQ(Cache(1)->fields.longitude, 6.5);
        EXPECT_DOUBLE_EQ(Cache(1)->fields.altitude, altitude);
        ASSERT_TRUE(Invoke("1OnCoordEntryBack()"));
        Deliver();
        EXPECT_NE(Shown<GeocacheDetailsScreen>(), nullptr);

        // From the location screen the entry goes back there.
        Geocaches::IGeocacheInfoPtr current = flow->CurrentGeocache();
        ASSERT_TRUE(InvokeBySignature(flow, "1OnLocationClicked(Geocaches::IGeocacheInfoPtr&)",
                                      Q_ARG(Geocaches::IGeocacheInfoPtr&, current)));
        Deliver();
        ASSERT_TRUE(InvokeBySignature(flow, "1OnCoordEntryClicked(bool)", Q_ARG(bool, false)));
        Deliver();
        ASSERT_NE(Shown<CoordEntryScreen>(), nullptr);
        ASSERT_TRUE(Invoke("1OnCoordEntryBack()"));
        Deliver();
        EXPECT_NE(Shown<GeocacheLocationScreen>(), nullptr);
        delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowCreationTest, HandedOverFileIsCheckedBeforeItIsAttached)
{
    struct Case {
        const char* name;
        QString path;
        QStringList attached;
        const char* box;  // null: attached
    };
    const Case cases[] = {
        {"unknown type", QStringLiteral("\\Pictures\\notes.xyz"), {}, "The media file type is not supported."},
        {"already attached", QStringLiteral("\\Pictures\\a.jpg"), {QStringLiteral("\\Pictures\\a.jpg")},
         "This media file is already in the selected Geocache!"},
        {"new picture", QStringLiteral("\\Pictures\\b.JPG"), {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (Boxes() != nullptr)
            Boxes()->all.clear(), Boxes()->pending.clear();
        Cache(2)->media.paths = c.attached;
        Cache(2)->media.kinds.clear();
        const int savesBefore = Cache(2)->saves;
        Make();
        QSignalSpy back(flow_.data(), SIGNAL(BackEvent(UIFlowMngr*)));
        QString path = c.path;
        ASSERT_TRUE(InvokeBySignature(flow_.data(), "1AttachMediaToGeocache(QString&)", Q_ARG(QString&, path)));
        Deliver();
        ASSERT_TRUE(flow_->IsListMode());
        ASSERT_TRUE(QMetaObject::invokeMethod(flow_.data(), "GeocacheSelected", Q_ARG(UserDataObjects::UdoID_t, Cache(2)->fields.id)));
        Deliver();
        if (c.box != nullptr) {
            EXPECT_EQ(BoxTexts(), QStringList{QString::fromLatin1(c.box)});
            EXPECT_EQ(Cache(2)->media.paths, c.attached);
            EXPECT_EQ(Cache(2)->saves, savesBefore);
        } else {
            EXPECT_TRUE(BoxTexts().isEmpty());
            EXPECT_EQ(Cache(2)->media.paths, QStringList{c.path});
            EXPECT_EQ(Cache(2)->media.kinds, std::vector<int>{kMediaPicture});
            EXPECT_EQ(Cache(2)->saves, savesBefore + 1);
        }
        // In every case the flow ends.
        EXPECT_GE(back.count(), 1);
        if (flow_ != nullptr)
            delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowCreationTest, PictureForTheLastLogNeedsALog)
{
    for (const bool withLog : {false, true}) {
        SCOPED_TRACE(withLog ? "with a log" : "without logs");
        if (Boxes() != nullptr)
            Boxes()->all.clear(), Boxes()->pending.clear();
        Cache(1)->logs.clear();
        if (withLog)
            Cache(1)->PutLog(Geocaches::kLogFound, QStringLiteral("Found it"));
        Cache(1)->media.paths = {QStringLiteral("\\Pictures\\p1.jpg")};
        GcFlowMngr* flow = MakeOnDetails(1);
        ASSERT_TRUE(Invoke("1OnPictureClicked()"));
        Deliver();
        auto* pictures = Shown<GeocachePicturesScreen>();
        ASSERT_NE(pictures, nullptr);
        ASSERT_EQ(pictures->GetCurrentFile(), QStringLiteral("\\Pictures\\p1.jpg"));
        const int savesBefore = Cache(1)->saves;
        ASSERT_TRUE(Invoke("1OnMediaAttachToLog()"));
        Deliver();
        if (withLog) {
            EXPECT_TRUE(BoxTexts().isEmpty());
            EXPECT_TRUE(Cache(1)->LogText(0).contains(QStringLiteral("p1.jpg")));
            EXPECT_EQ(Cache(1)->saves, savesBefore + 1);
        } else {
            EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("There was no log entry for this Geocache.")});
            EXPECT_EQ(Cache(1)->saves, savesBefore);
        }
        (void)flow;
        delete flow_.data();
        Deliver();
    }
}

TEST_F(GcFlowCreationTest, MediaFlowResultsAreSavedAtOnce)
{
    struct Case {
        const char* name;
        const char* slot;
        QStringList files;
        bool refuse;
        QStringList attached;
        int saves;
    };
    const QString picture = QStringLiteral("\\Pictures\\new.jpg");
    const QString memo = QStringLiteral("\\Memos\\m.wav");
    const Case cases[] = {
        {"new file", "created", {picture}, false, {memo, picture}, 1},
        {"empty new path", "created", {QString()}, false, {memo}, 0},
        {"chosen files", "selected", {picture}, false, {picture}, 1},
        {"choice refused", "selected", {picture}, true, {memo}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cache(3)->media.paths = {memo};
        Cache(3)->media.refuseSync = c.refuse;
        GcFlowMngr* flow = MakeOnDetails(3);
        const int savesBefore = Cache(3)->saves;
        if (std::string(c.slot) == "created") {
            ASSERT_TRUE(InvokeBySignature(flow, "1OnMediaCreated(QString)", Q_ARG(QString, c.files.front())));
        } else {
            QStringList files = c.files;
            ASSERT_TRUE(InvokeBySignature(flow, "1onMediaSelected(QStringList&,int)", Q_ARG(QStringList&, files),
                                          Q_ARG(int, kMediaPicture)));
        }
        Deliver();
        EXPECT_EQ(Cache(3)->media.paths, c.attached);
        EXPECT_EQ(Cache(3)->saves - savesBefore, c.saves);
        // The details screen is shown again in every case.
        EXPECT_NE(Shown<GeocacheDetailsScreen>(), nullptr);
        delete flow_.data();
        Deliver();
    }
}

}  // namespace
}  // namespace geocachescreentest

#include "GcFlowCreationTest.moc"
