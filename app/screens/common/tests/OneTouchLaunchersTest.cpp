// The one-touch launchers with no one-touch flow (as in the program) and with a recording one,
// and the catalogue: its four tables, their contexts and the translation template lupdate
// writes from the source.
#include "OneTouchLaunchers.h"

#include "TescaMainFrame.h"
#include "UIFlowMngr.h"
#include "cvnLayoutHostTest.h"
#include "cvnMainFrameRoot.h"

#include <QFile>
#include <QPointer>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString kInstance = QStringLiteral("MainOneTouchFlow");

class OneTouchFlow : public UIFlowMngr {
    Q_OBJECT
public:
    explicit OneTouchFlow(QStringList& log) : m_log(log) {}
    void Start() override { m_log.append(QStringLiteral("Start")); }
    bool homeZoom = true;
    bool cameraZoom = false;

signals:
    void sigZoom(bool in);

public slots:
    void ShowHardwareButtons() { m_log.append(QStringLiteral("ShowHardwareButtons")); }
    void ShowOneTouch() { m_log.append(QStringLiteral("ShowOneTouch")); }
    void DoHomeButton() { m_log.append(QStringLiteral("DoHomeButton")); }
    void DoCameraButton() { m_log.append(QStringLiteral("DoCameraButton")); }
    void EnableHardwareButtons(bool on) { m_log.append(on ? QStringLiteral("EnableHardwareButtons on") : QStringLiteral("EnableHardwareButtons off")); }
    bool IsHomeBtnAssignedToZoom() { return homeZoom; }
    bool IsCameraBtnAssignedToZoom() { return cameraZoom; }

private:
    QStringList& m_log;
};

class ZoomReceiver : public QObject {
    Q_OBJECT
public slots:
    void OnZoom(bool in) { zooms.push_back(in); }

public:
    std::vector<bool> zooms;
};

class OneTouchLaunchersTest : public cvnLayoutHostTesting::LayoutHostTest {
protected:
    void SetUp() override
    {
        LayoutHostTest::SetUp();
        if (HasFatalFailure())
            return;
        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
    }
    void TearDown() override
    {
        SetRootFrame(nullptr);
        LayoutHostTest::TearDown();
    }
    bool FlowLeft() const { return frame_->findChild<QObject*>(kInstance) != nullptr; }

    TescaMainFrame* frame_ = nullptr;
};

// As registered by the program: the type without a factory.
TEST_F(OneTouchLaunchersTest, WithoutTheFlowEachLauncherGivesItsEmptyAnswer)
{
    RegisterFlowFactory(QStringLiteral("OneTouchFlow"), nullptr);
    ZoomReceiver receiver;
    const std::vector<std::pair<const char*, std::function<bool()>>> launchers = {
        {"ShowHardwareButtons", [] { return OneTouchShowHardwareButtons() == nullptr; }},
        {"ShowMenu", [] { return OneTouchShowMenu() == nullptr; }},
        {"DoHomeButton", [] { return OneTouchDoHomeButton() == nullptr; }},
        {"DoCameraButton", [] { return OneTouchDoCameraButton() == nullptr; }},
        {"EnableHardwareButtons", [] { return !OneTouchEnableHardwareButtons(true); }},
        {"IsButtonAssignedToZoom",
         [] {
             bool home = true;
             bool camera = true;
             return !OneTouchIsButtonAssignedToZoom(&home, &camera) && !home && !camera;
         }},
        {"ConnectZoom",
         [&] {
             OneTouchConnectZoom(&receiver, SLOT(OnZoom(bool)));
             return true;
         }},
        {"Disconnect",
         [&] {
             OneTouchDisconnect(&receiver);
             return true;
         }},
    };
    for (const auto& [name, empty] : launchers) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(empty());
        EXPECT_FALSE(FlowLeft());
    }
}

// A one-touch flow of its own shows what each launcher asks of it; the find-only launchers
// never make one.
TEST_F(OneTouchLaunchersTest, WithAFlowTheLaunchersReachIt)
{
    QStringList log;
    QPointer<OneTouchFlow> made;
    RegisterFlowFactory(QStringLiteral("OneTouchFlow"), [&] { return made = new OneTouchFlow(log); });

    EXPECT_EQ(OneTouchDoHomeButton(), nullptr);
    EXPECT_FALSE(OneTouchEnableHardwareButtons(true));
    EXPECT_FALSE(FlowLeft());

    UIFlowMngr* flow = OneTouchShowMenu();
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow, made);
    EXPECT_EQ(flow->objectName(), kInstance);
    EXPECT_EQ(OneTouchShowHardwareButtons(), flow) << "the same flow again, not started";
    EXPECT_EQ(OneTouchDoHomeButton(), flow);
    EXPECT_EQ(OneTouchDoCameraButton(), flow);
    EXPECT_TRUE(OneTouchEnableHardwareButtons(false));
    EXPECT_EQ(log, (QStringList {QStringLiteral("ShowOneTouch"), QStringLiteral("ShowHardwareButtons"),
                                 QStringLiteral("DoHomeButton"), QStringLiteral("DoCameraButton"),
                                 QStringLiteral("EnableHardwareButtons off")}));

    bool home = false;
    bool camera = true;
    EXPECT_TRUE(OneTouchIsButtonAssignedToZoom(&home, &camera));
    EXPECT_TRUE(home);
    EXPECT_FALSE(camera);

    ZoomReceiver receiver;
    OneTouchConnectZoom(&receiver, SLOT(OnZoom(bool)));
    OneTouchConnectZoom(&receiver, SLOT(OnZoom(bool)));
    emit made->sigZoom(true);
    EXPECT_EQ(receiver.zooms, std::vector<bool> {true}) << "connected once";
    OneTouchDisconnect(&receiver);
    emit made->sigZoom(false);
    EXPECT_EQ(receiver.zooms, std::vector<bool> {true});
    delete made;
}

// Says which context a text was looked up in.
class ContextTranslator : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return QStringLiteral("%1 [%2]").arg(QLatin1String(sourceText), QLatin1String(context));
    }
};

struct TableCase {
    OneTouchTable table;
    const char* context;
    std::size_t entries;  // without the closing one
};

const TableCase kTables[] = {
    {OneTouchTable::Functions, "Function name", 29},
    {OneTouchTable::AssignmentKinds, "Function type", 3},
    {OneTouchTable::Places, "Location type", 5},
    {OneTouchTable::Searches, "Locations type", 3},
};

TEST(OneTouchCatalogue, EachTableTranslatesInItsContextAndEndsWithItsClosingEntry)
{
    ContextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    for (const TableCase& c : kTables) {
        SCOPED_TRACE(c.context);
        const std::vector<const TranslatedCatalogueEntry*> entries = OneTouchCatalogue(c.table);
        ASSERT_EQ(entries.size(), c.entries + 1);
        for (std::size_t i = 0; i < c.entries; ++i) {
            const TranslatedCatalogueEntry& entry = *entries[i];
            EXPECT_FALSE(entry.IsEnd()) << i;
            EXPECT_EQ(entry.TranslatedText(),
                      QStringLiteral("%1 [%2]").arg(QLatin1String(entry.Text()), QLatin1String(c.context)));
            EXPECT_TRUE(entry.IconPath().startsWith(QStringLiteral(":/Icons/"))) << entry.Text();
            ASSERT_NE(entry.Slot(), nullptr) << entry.Text();
            EXPECT_EQ(entry.Slot()[0], '1') << entry.Text();
        }
        EXPECT_TRUE(entries.back()->IsEnd());
    }
    QCoreApplication::removeTranslator(&translator);
    const std::vector<const TranslatedCatalogueEntry*> kinds = OneTouchCatalogue(OneTouchTable::AssignmentKinds);
    EXPECT_EQ(kinds[0]->TranslatedText(), QStringLiteral("Location<font size=3><br>e.g., work address</font>"));
    EXPECT_STREQ(kinds[1]->Slot(), "1DoShowFunctionsList()");
}

// What translators get: every entry's text, in its table's context, and nothing else.
TEST(OneTouchCatalogue, TheTranslationTemplateHoldsTheFourContexts)
{
    std::set<std::pair<std::string, std::string>> tables;
    for (const TableCase& c : kTables) {
        for (const TranslatedCatalogueEntry* entry : OneTouchCatalogue(c.table)) {
            if (!entry->IsEnd())
                tables.emplace(c.context, entry->Text());
        }
    }
    QFile file(QStringLiteral(ONE_TOUCH_TEMPLATE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::set<std::pair<std::string, std::string>> filed;
    std::string context;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("name"))
            context = xml.readElementText().toStdString();
        else if (xml.isStartElement() && xml.name() == QStringLiteral("source"))
            filed.emplace(context, xml.readElementText().toStdString());
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(filed, tables);
    EXPECT_TRUE(filed.count({"Function name", "Sun $ Moon"}));
}

}  // namespace

#include "OneTouchLaunchersTest.moc"
