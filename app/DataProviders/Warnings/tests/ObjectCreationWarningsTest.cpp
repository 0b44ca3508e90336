// The warnings of failed creations through a message-box flow that records its requests: the
// text of each reason, the title, the buttons and what the caller passes through.
#include "ObjectCreationWarnings.h"

#include "UIFlowMngr.h"
#include "UiHelpers.h"
#include "cvnScreenFixture.h"

#include <QList>
#include <QObject>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Request {
    QString text;
    QString title;
    ushort buttons = 0;
    QString iconPath;
    uint timeoutMs = 0;
    QObject* receiver = nullptr;
    QByteArray resultSlot;
    QVariant userData;
};

// Takes the requests the message-box flow is asked to show, and shows nothing.
class RecordingMessageBoxFlow : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
    Q_INVOKABLE void Exec(QString text, QString title, ushort buttons, QString iconPath, uint timeoutMs,
                          QObject* receiver, const char* resultSlot, QVariant userData)
    {
        requests.append(Request{text, title, buttons, iconPath, timeoutMs, receiver, QByteArray(resultSlot), userData});
    }
    static inline QList<Request> requests;
};

class ObjectCreationWarningsTest : public cvnUICoreTesting::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        UseLibraryA();
        Frame();
        RegisterSignatureArgumentTypes();
        RecordingMessageBoxFlow::requests.clear();
        RegisterFlowFactory(QStringLiteral("MessageBoxFlow"), [] { return new RecordingMessageBoxFlow; });
    }
};

TEST_F(ObjectCreationWarningsTest, EachReasonShowsItsWarning)
{
    using Show = void (*)(int, QObject*, const char*, const QVariant&, unsigned int);
    struct Case {
        Show show;
        int reason;
        const char* text;
    };
    const Case cases[] = {
        {&ShowWaypointCreateError, 0,
         "Waypoint cannot be created. Memory on your Ventrix/SD Card extremely low. Please create space and re-save."},
        {&ShowWaypointCreateError, 1, "The maximum number of waypoints has been reached"},
        {&ShowWaypointCreateError, 2, "Waypoint cannot be created. Sorry, internal error."},
        {&ShowWaypointCreateError, 3, ""},
        {&ShowWaypointCreateError, -1, ""},
        {&ShowTrackCreateError, 0,
         "Track cannot be created. Memory on your Ventrix/SD Card extremely low. Please create space and re-save."},
        {&ShowTrackCreateError, 1, "The maximum number of tracks has been reached"},
        // Tracks have no internal-error text: the box still comes, empty.
        {&ShowTrackCreateError, 2, ""},
        {&ShowTrackCreateError, 1000, ""},
    };
    for (const Case& c : cases) {
        RecordingMessageBoxFlow::requests.clear();
        c.show(c.reason, nullptr, nullptr, QVariant(), 0);
        ASSERT_EQ(RecordingMessageBoxFlow::requests.size(), 1) << c.reason;
        const Request& request = RecordingMessageBoxFlow::requests.first();
        EXPECT_EQ(request.text, QString::fromLatin1(c.text)) << c.reason;
        EXPECT_EQ(request.title, QStringLiteral("Warning"));
        EXPECT_EQ(request.buttons, 0x1010);
        EXPECT_TRUE(request.iconPath.isEmpty());
        EXPECT_EQ(request.timeoutMs, 0u);
        EXPECT_EQ(request.receiver, nullptr);
        EXPECT_TRUE(request.resultSlot.isEmpty());
        EXPECT_FALSE(request.userData.isValid());
    }
}

TEST_F(ObjectCreationWarningsTest, TheCallersAnswerSlotUserDataAndTimeOutPassThrough)
{
    QObject asker;
    ShowTrackCreateError(1, &asker, "1OnAnswer(int,QVariant)", QVariant(7), 3000);
    ShowWaypointCreateError(0, &asker, "1OnAnswer(int,QVariant)", QVariant(QStringLiteral("w")), 0);
    ASSERT_EQ(RecordingMessageBoxFlow::requests.size(), 2);
    const Request& track = RecordingMessageBoxFlow::requests[0];
    EXPECT_EQ(track.receiver, &asker);
    EXPECT_EQ(track.resultSlot, QByteArray("1OnAnswer(int,QVariant)"));
    EXPECT_EQ(track.userData, QVariant(7));
    EXPECT_EQ(track.timeoutMs, 3000u);
    EXPECT_EQ(RecordingMessageBoxFlow::requests[1].userData, QVariant(QStringLiteral("w")));
}

}  // namespace

#include "ObjectCreationWarningsTest.moc"
