// The object framework: the store's notices reaching the managers of their kind, the lists'
// lazy queries and in-place deletions, media attachments on a device root, and the position
// information's missing altitudes.
#include "CShapes.h"
#include "CWaypoint.h"
#include "CWaypointsDataManager.h"
#include "CWaypointsSSProvider.h"
#include "SettingsSchema.h"
#include "UdoBases.h"
#include "UdoStoreFixture.h"
#include "cvnSavedSettingsComponent.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace UgdsManagerTesting;
using namespace UserDataObjects;

TEST(UdoKinds, StoreKindsMapToTheManagersKinds)
{
    struct Row {
        uint32_t store;
        uint32_t kind;
    };
    for (const Row r : {Row{0x1, 0x1}, Row{0x2, 0x2}, Row{0x4, 0x4}, Row{0x8, 0x8}, Row{0x10, 0x10}, Row{0x1000, 0x10},
                        Row{0x2000, 0x10}, Row{0x20, 0x20}, Row{0x40, 0x200}, Row{0x80, 0x40}, Row{0x100, 0x80},
                        Row{0x200, 0x100}, Row{0x400, 0x400}, Row{0x800, 0}, Row{0x3, 0}, Row{0, 0}})
        EXPECT_EQ(static_cast<uint32_t>(UdoKindOf(static_cast<UGDS_Object_e>(r.store))), r.kind) << r.store;
}

class FrameworkTest : public UdoStoreTest {};

// Every signature the framework connects by its text, in normal form, on its class; the types
// those signatures name are known to the meta-object system.
TEST_F(FrameworkTest, ConnectedSignaturesResolveInNormalForm)
{
    Waypoints::CWaypointsDataManager manager;
    Waypoints::CWaypointList list(&manager, QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME)"));
    struct Row {
        const QObject* object;
        const char* signature;
        bool isSignal;
    };
    for (const Row r : {Row{&manager, "PositionChangeNotify()", true},
                        Row{&manager, "EditObjectNotify(UserDataObjects::UdoID_t)", true},
                        Row{&manager, "ObjectChangeNotify(UserDataObjects::UdoID_t,UserDataObjects::UdoID_t)", true},
                        Row{&manager, "OnUgdsChange(UGDS_Object_e,UgdsManager::UgdsID_t,UgdsManager::UgdsID_t)", false},
                        Row{&list, "ListChangeNotify()", true},
                        Row{&list, "OnObjectChange(UserDataObjects::UdoID_t,UserDataObjects::UdoID_t)", false},
                        Row{manager.PositionProvider(), "PointInfoChanged()", true},
                        Row{manager.PositionProvider(), "PositionAveraged(double,double,double,float,int)", true}}) {
        SCOPED_TRACE(r.signature);
        EXPECT_EQ(QMetaObject::normalizedSignature(r.signature), QByteArray(r.signature));
        const QMetaObject* meta = r.object->metaObject();
        EXPECT_GE(r.isSignal ? meta->indexOfSignal(r.signature) : meta->indexOfSlot(r.signature), 0);
    }
    for (const char* type : {"UGDS_Object_e", "UgdsManager::UgdsID_t", "UserDataObjects::UdoID_t"})
        EXPECT_TRUE(QMetaType::fromName(type).isValid()) << type;
    // The store's notice reaches the manager through its text connection.
    QSignalSpy spy(&manager, &UdoManagerBase::ObjectChangeNotify);
    emit M().ObjectChangeNotify(UGDS_Object_e::Waypoint, 0x11, 0);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(FrameworkTest, NoticesReachOnlyTheManagerOfTheirKind)
{
    UdoManagerBase shapes(UdoKind::Shapes);
    UdoManagerBase tracks(UdoKind::Tracks);
    UdoManagerBase routes(UdoKind::Routes);
    QSignalSpy toShapes(&shapes, &UdoManagerBase::ObjectChangeNotify);
    QSignalSpy toTracks(&tracks, &UdoManagerBase::ObjectChangeNotify);
    QSignalSpy toRoutes(&routes, &UdoManagerBase::ObjectChangeNotify);
    struct Row {
        UGDS_Object_e store;
        int shapes, tracks, routes;
    };
    for (const Row r : {Row{UGDS_Object_e::Polyline, 1, 0, 0}, Row{UGDS_Object_e::Polygon, 1, 0, 0},
                        Row{UGDS_Object_e::CustomPoi, 1, 0, 0}, Row{UGDS_Object_e::Track, 0, 1, 0},
                        Row{UGDS_Object_e::Route, 0, 0, 1}, Row{UGDS_Object_e::Category, 0, 0, 0}}) {
        SCOPED_TRACE(static_cast<uint32_t>(r.store));
        emit M().ObjectChangeNotify(r.store, 0x15, 0x25);
        EXPECT_EQ(toShapes.count(), r.shapes);
        EXPECT_EQ(toTracks.count(), r.tracks);
        EXPECT_EQ(toRoutes.count(), r.routes);
        for (QSignalSpy* spy : {&toShapes, &toTracks, &toRoutes}) {
            if (!spy->isEmpty()) {
                EXPECT_EQ(spy->at(0).at(0).toUInt(), 0x15u);
                EXPECT_EQ(spy->at(0).at(1).toUInt(), 0x25u);
            }
            spy->clear();
        }
    }
}

TEST_F(FrameworkTest, ListsQueryLazilyAndDropOneDeletionInPlace)
{
    Waypoints::IWaypointsDataManagerPtr data;
    Waypoints::CreateWaypointsDataManager(data);
    std::vector<UdoID_t> stored;
    for (const char* name : {"K1", "K2", "K3", "K4"}) {
        Waypoints::IWaypointPtr wp = data->CreateWaypoint(46.0, 7.0, 10.0, QString::fromLatin1(name));
        ASSERT_EQ(wp->Save(), 0);
        stored.push_back(wp->GetId());
    }
    Waypoints::IWaypointListPtr list = data->CreateList(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME),NO_CHILD_WPTS"));
    auto* base = dynamic_cast<UdoListImplBase*>(list.data());
    QSignalSpy changed(base, &UdoListImplBase::ListChangeNotify);
    EXPECT_EQ(searches_, 0);  // nothing until it is read
    EXPECT_EQ(list->Count(), 4);
    EXPECT_EQ(list->GetID(3), stored[3]);
    std::vector<UdoID_t> ids;
    list->GetIDs(ids);
    EXPECT_EQ(ids, stored);
    EXPECT_EQ(searches_, 1);

    struct Step {
        const char* what;
        UdoID_t first, second;
        int notices;
        int count;
        int searches;  // after the next read
    };
    auto* manager = dynamic_cast<UdoManagerBase*>(data.data());
    for (const Step s : {Step{"one deleted: dropped in place", stored[1], 0, 1, 3, 1},
                         Step{"an id the list lacks: nothing", 0x9999, 0, 0, 3, 1},
                         Step{"a whole kind: queried again", 0, 0, 1, 4, 2},
                         Step{"a stored object: queried again", 0, stored[2], 1, 4, 3}}) {
        SCOPED_TRACE(s.what);
        changed.clear();
        emit manager->ObjectChangeNotify(s.first, s.second);
        EXPECT_EQ(changed.count(), s.notices);
        EXPECT_EQ(list->Count(), s.count);
        EXPECT_EQ(searches_, s.searches);
    }

    // Through the store: one deletion in place, two at once make it query again.
    ASSERT_EQ(data->GetObject(stored[0])->Delete(), 0);
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(searches_, 3);
    const UdoID_t two[] = {stored[1], stored[2]};
    ASSERT_TRUE(M().DeleteObjects(UGDS_Object_e::Waypoint, two, 2));
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(searches_, 4);

    // A failed search gives no items and is tried again on the next read.
    list->SetQuery(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(DATE),NO_CHILD_WPTS"));
    failSearch_ = true;
    EXPECT_EQ(list->Count(), 0);
    EXPECT_EQ(list->GetID(0), 0u);
    EXPECT_EQ(searches_, 6);
    failSearch_ = false;
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(searches_, 7);
    EXPECT_EQ(list->Count(), 1);
    EXPECT_EQ(searches_, 7);
}

// A waypoint whose record holds the given media entries (path, type).
Waypoints::IWaypointPtr WithMedia(UdoManagerBase* manager, const std::vector<std::pair<QString, QString>>& media)
{
    Waypoints::IWaypointPtr wp(new Waypoints::CWaypoint(manager, 46.0, 7.0, 0.0, QStringLiteral("M")));
    UgdsGpxRecord* record = wp->Media()->GetRecord();
    for (const auto& [path, type] : media)
        AddOrUpdateMedia(record, path, type, false);
    return wp;
}

TEST_F(FrameworkTest, SyncMediaKeepsAttachmentsOfMissingFiles)
{
    WriteHost("HDD/Pictures/here.jpg", "x");
    WriteHost("HDD/Sounds/here.wav", "x");
    Waypoints::IWaypointsDataManagerPtr data;
    Waypoints::CreateWaypointsDataManager(data);
    auto* manager = dynamic_cast<UdoManagerBase*>(data.data());
    const std::vector<std::pair<QString, QString>> media = {
        {QStringLiteral("\\HDD\\Pictures\\here.jpg"), QStringLiteral("Picture")},
        {QStringLiteral("SDMMC\\gone.jpg"), QStringLiteral("Picture")},
        {QStringLiteral("\\HDD\\Sounds\\here.wav"), QStringLiteral("Sound")},
    };
    struct Case {
        const char* what;
        QStringList paths;
        int kind;
        QStringList want;
    };
    const Case cases[] = {
        {"kind 0, nothing chosen: existing files go", {}, 0, {QStringLiteral("\\SDMMC\\gone.jpg")}},
        {"pictures: the chosen stays, sounds untouched, a new one appended",
         {QStringLiteral("\\hdd\\pictures\\HERE.jpg"), QStringLiteral("\\HDD\\new.jpg")},
         1,
         {QStringLiteral("\\HDD\\Pictures\\here.jpg"), QStringLiteral("\\SDMMC\\gone.jpg"),
          QStringLiteral("\\HDD\\Sounds\\here.wav"), QStringLiteral("\\HDD\\new.jpg")}},
        {"sounds: none chosen", {}, 2,
         {QStringLiteral("\\HDD\\Pictures\\here.jpg"), QStringLiteral("\\SDMMC\\gone.jpg")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Waypoints::IWaypointPtr wp = WithMedia(manager, media);
        CMediaAttachments* attachments = wp->Media();
        EXPECT_EQ(attachments->SyncMedia(c.paths, c.kind), c.want.size());
        EXPECT_EQ(attachments->GetMediaList(0)->GetPaths(), c.want);  // with leading backslashes
        EXPECT_EQ(wp->HasMedia(), !c.want.isEmpty());
    }
    Waypoints::IWaypointPtr wp = WithMedia(manager, media);
    CMediaAttachments* attachments = wp->Media();
    const QMap<int, int> counts = attachments->GetMediaTypeCounts();
    EXPECT_EQ(counts.value(1), 2);
    EXPECT_EQ(counts.value(2), 1);
    EXPECT_EQ(attachments->GetMediaList(1)->Count(), 2);
    ASSERT_TRUE(attachments->GetMedia(QStringLiteral("sdmmc\\GONE.jpg")));
    EXPECT_EQ(attachments->GetMedia(QStringLiteral("sdmmc\\GONE.jpg"))->GetKind(), 1);
    EXPECT_FALSE(attachments->GetMedia(QStringLiteral("\\nowhere.jpg")));
    EXPECT_EQ(attachments->RemoveMedia(7), -1);
    EXPECT_EQ(attachments->RemoveMediaOfKind(1), 1);
    EXPECT_EQ(attachments->RemoveMedia(QStringLiteral("HDD\\Sounds\\here.wav")), 0);
    EXPECT_FALSE(wp->HasMedia());
    EXPECT_EQ(attachments->GetMediaList(0)->Count(), 0);
    ASSERT_TRUE(attachments->AddMedia(QStringLiteral("\\HDD\\clip.mp4"), 0));
    EXPECT_TRUE(wp->HasMedia());
    EXPECT_EQ(attachments->GetMediaList(0)->GetItem(0)->GetKind(), 4);
    EXPECT_FALSE(attachments->AddMedia(QString(), 1));

    // Without a record there is no list.
    class NoRecord : public CMediaAttachments {
    public:
        UgdsGpxRecord* GetRecord() override { return nullptr; }
    } none;
    EXPECT_FALSE(none.GetMediaList(0));
    EXPECT_EQ(none.SyncMedia({}, 0), -1);
    EXPECT_EQ(none.RemoveMediaOfKind(1), -1);
}

// A query text is saved only when the program's settings store takes it: before the store has
// its file it refuses every value, and the provider must not report the state as saved.
TEST_F(FrameworkTest, SavedQueryFollowsTheSettingsStoresAnswer)
{
    UdoServices program = UserDataObjects::Services();
    program.writeTextSetting = nullptr;  // the program's own, as at start-up
    SetUdoServices(program);
    SettingsSchema::RegisterSettingsSchema();
    struct Cleanup {
        ~Cleanup()
        {
            cvnSavedSettingsComponent::DestroyInstance();
            cvnSavedSettingsComponent::SetNameResolver(nullptr);
        }
    } cleanup;
    const uint32_t id = SettingsSchema::CurrentSettingId(SettingsSchema::Key::WP_SS_STATE);
    Waypoints::CWaypointsSSProvider provider;
    QString query;
    ASSERT_TRUE(provider.BuildQuery(query));

    cvnSavedSettingsComponent* store = cvnSavedSettingsComponent::Instance();
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(provider.SaveToSetting(static_cast<int>(id))) << "a store without its file";

    WriteHost("App/.keep", "");
    ASSERT_EQ(store->SetSettingsPath("\\App\\settings.xml", nullptr, nullptr), 0);
    ASSERT_TRUE(provider.SaveToSetting(static_cast<int>(id)));
    const auto stored = [&] {
        const cvnCSettingValue value = store->GetValue(id);
        return value.GetText() != nullptr ? QString::fromUtf16(value.GetText()) : QString();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == query; }, 30000)) << stored().toStdString();
}

}  // namespace
