// The layouts library loaded through the registry: registration order and overrides, the
// common build steps, and every layout's texts over a test tree.
#include "LayoutKestraTable.h"
#include "cvnCLayoutRegistry.h"
#include "cvnILayoutFactory.h"
#include "cvnLayoutTestTree.h"

#include "CvnPushButton.h"
#include "CvnTextArea.h"
#include "CvnTextBox.h"
#include "cvnCoordEntryWidget.h"
#include "cvnInputWidget.h"
#include "cvnCompass.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QTranslator>
#include <QWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using cvnLayoutKestra::kLayoutCount;
using cvnLayoutKestra::kLayouts;
using cvnLayoutKestra::LayoutRecord;
using cvnLayoutKestra::TextRow;
using cvnLayoutKestra::TextSetter;

const char16_t* Path(const char* path)
{
    static std::map<std::string, std::u16string> paths;
    auto [it, added] = paths.emplace(path, std::u16string());
    if (added)
        it->second = QString::fromUtf8(path).toStdU16String();
    return it->second.c_str();
}

// Records every name it is asked to register or unregister.
class RecordingRegistry : public cvnCLayoutRegistry {
public:
    void RegisterLayout(const char* name, cvnILayoutFactory* factory) override
    {
        registered.emplace_back(name);
        cvnCLayoutRegistry::RegisterLayout(name, factory);
    }
    void UnregisterLayout(const char* name, cvnILayoutFactory* factory) override
    {
        unregistered.emplace_back(name);
        cvnCLayoutRegistry::UnregisterLayout(name, factory);
    }
    std::vector<std::string> registered;
    std::vector<std::string> unregistered;
};

std::string Name(const LayoutRecord& record) { return std::string(record.baseName) + "240x320"; }

QString ProxyName(const LayoutRecord& record)
{
    return QString::fromLatin1(record.baseName) + QStringLiteral("240x320_proxy");
}

TEST(LayoutKestraRegistration, RegistersEveryLayoutInOrderAndUnloadTakesThemBack)
{
    RecordingRegistry registry;
    ASSERT_EQ(registry.LoadLibrary(Path(LAYOUT_KESTRA)), 1);
    ASSERT_EQ(registry.registered.size(), kLayoutCount);
    EXPECT_EQ(registry.registered.front(), "RouteSimulationMenuScreen240x320");
    EXPECT_EQ(registry.registered[175], "MainMenuScreen240x320");
    EXPECT_EQ(registry.registered[190], "TescaContextMenu240x320");
    EXPECT_EQ(registry.registered[191], "ImageFlickingScreen240x320");
    EXPECT_EQ(registry.registered[kLayoutCount - 3], "WptPicturesScreen240x320");
    EXPECT_EQ(registry.registered[kLayoutCount - 2], "GeocacheFieldNoteInputScreen240x320");
    EXPECT_EQ(registry.registered.back(), "EmotionSymbolsListItem240x320");
    std::set<std::string> distinct;
    std::set<cvnILayoutFactory*> factories;
    for (std::size_t i = 0; i < kLayoutCount; ++i) {
        EXPECT_EQ(registry.registered[i], Name(kLayouts[i])) << i;
        distinct.insert(registry.registered[i]);
        cvnILayoutFactory* factory = registry.FindLayout(registry.registered[i].c_str());
        EXPECT_NE(factory, nullptr) << registry.registered[i];
        factories.insert(factory);
    }
    EXPECT_EQ(distinct.size(), kLayoutCount);
    EXPECT_EQ(factories.size(), kLayoutCount);
    // Only the device's size suffix.
    EXPECT_EQ(registry.FindLayout("MainMenuScreen320x240"), nullptr);
    EXPECT_EQ(registry.FindLayout("MainMenuScreen"), nullptr);

    ASSERT_EQ(registry.UnloadLibrary(Path(LAYOUT_KESTRA)), 1);
    EXPECT_EQ(registry.unregistered, registry.registered);
    for (const LayoutRecord& record : kLayouts)
        EXPECT_EQ(registry.FindLayout(Name(record).c_str()), nullptr) << record.baseName;
}

TEST(LayoutKestraRegistration, ALaterLibraryOverridesAndUnloadingItFallsBack)
{
    cvnCLayoutRegistry registry;
    ASSERT_EQ(registry.LoadLibrary(Path(LAYOUT_KESTRA)), 1);
    cvnILayoutFactory* own = registry.FindLayout("MainMenuScreen240x320");
    cvnILayoutFactory* ownRoutes = registry.FindLayout("RouteListScreen240x320");
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(registry.LoadLibrary(Path(LAYOUT_OVERRIDE)), 1);
    cvnILayoutFactory* other = registry.FindLayout("MainMenuScreen240x320");
    EXPECT_NE(other, own);
    EXPECT_NE(registry.FindLayout("RouteListScreen240x320"), ownRoutes);
    ASSERT_EQ(registry.UnloadLibrary(Path(LAYOUT_OVERRIDE)), 1);
    EXPECT_EQ(registry.FindLayout("MainMenuScreen240x320"), own);
    EXPECT_EQ(registry.FindLayout("RouteListScreen240x320"), ownRoutes);
    // Unloaded in the other order, the override's names are all that stay.
    ASSERT_EQ(registry.LoadLibrary(Path(LAYOUT_OVERRIDE)), 1);
    ASSERT_EQ(registry.UnloadLibrary(Path(LAYOUT_KESTRA)), 1);
    EXPECT_NE(registry.FindLayout("MainMenuScreen240x320"), nullptr);
    EXPECT_EQ(registry.FindLayout("SettingsScreen240x320"), nullptr);
    ASSERT_EQ(registry.UnloadLibrary(Path(LAYOUT_OVERRIDE)), 1);
    EXPECT_EQ(registry.FindLayout("MainMenuScreen240x320"), nullptr);
}

// The library loaded once for a test, with a translator installed while it lives.
class LayoutKestraTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_registry.LoadLibrary(Path(LAYOUT_KESTRA)), 1); }
    void TearDown() override
    {
        if (m_translator)
            QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
        m_registry.UnloadLibrary(Path(LAYOUT_KESTRA));
    }

    void Install(const char* qmFile)
    {
        m_translator = std::make_unique<QTranslator>();
        ASSERT_TRUE(m_translator->load(QString::fromUtf8(qmFile))) << qmFile;
        QCoreApplication::installTranslator(m_translator.get());
    }

    cvnILayoutFactory* Factory(const LayoutRecord& record)
    {
        return m_registry.FindLayout(Name(record).c_str());
    }

    // Builds the layout into the target, then the test tree below its proxy.
    QWidget* Build(const LayoutRecord& record, QWidget* target)
    {
        cvnILayoutFactory* factory = Factory(record);
        if (!factory)
            return nullptr;
        factory->Create(0, target);
        QWidget* proxy = target->findChild<QWidget*>(ProxyName(record));
        QString error;
        if (!proxy || !cvnLayoutTesting::BuildTestTree(record, proxy, &error)) {
            ADD_FAILURE() << record.baseName << " " << error.toStdString();
            return nullptr;
        }
        return proxy;
    }

    cvnCLayoutRegistry m_registry;
    std::unique_ptr<QTranslator> m_translator;
};

QObject* Receiver(const TextRow& row, QWidget* proxy, QWidget* target)
{
    return row.object ? cvnLayoutKestra::FindLayoutObject(proxy, row.object) : target;
}

// What the rows leave on each widget: the last row that writes a value wins.
using Key = std::tuple<QObject*, int, std::string>;

int ValueOf(TextSetter setter)
{
    switch (setter) {
    case TextSetter::Html:
    case TextSetter::PlainText: return int(TextSetter::PlainText);
    case TextSetter::TargetWindowTitle: return int(TextSetter::WindowTitle);
    default: return int(setter);
    }
}

std::map<Key, QString> Snapshot(const LayoutRecord& record, QWidget* proxy, QWidget* target)
{
    std::map<Key, QString> values;
    for (std::size_t i = 0; i < record.rowCount; ++i) {
        const TextRow& row = record.rows[i];
        QObject* object = Receiver(row, proxy, target);
        values[{object, ValueOf(row.setter), row.property ? row.property : ""}] =
            cvnLayoutTesting::ReadBack(row, object);
    }
    return values;
}

TEST_F(LayoutKestraTest, SetupNamesSizesAndCoversTheTargetAndSetsTheTexts)
{
    const LayoutRecord* record = cvnLayoutKestra::FindLayoutRecord("SettingsJoystickScreen");
    ASSERT_NE(record, nullptr);
    for (const QString& name : {QString(), QStringLiteral("joystick")}) {
        QWidget target;
        target.setObjectName(name);
        target.resize(10, 10);
        Factory(*record)->Create(0, &target);
        EXPECT_EQ(target.objectName(), name.isEmpty() ? QStringLiteral("SettingsJoystickScreen240x320") : name);
        EXPECT_EQ(target.size(), QSize(240, 320));
        const auto children = target.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        ASSERT_EQ(children.size(), 1);
        EXPECT_EQ(children[0]->objectName(), QStringLiteral("SettingsJoystickScreen240x320_proxy"));
        EXPECT_EQ(children[0]->geometry(), target.rect());
        EXPECT_EQ(target.windowTitle(), QStringLiteral("SettingsJoystickScreen"));
    }
}

TEST_F(LayoutKestraTest, EveryLayoutShowsItsMarkedTextsEmptiesClearAndTwiceEqualsOnce)
{
    Install(LAYOUT_PSEUDO_QM);
    std::size_t rows = 0;
    for (const LayoutRecord& record : kLayouts) {
        SCOPED_TRACE(record.baseName);
        QWidget target;
        QWidget* proxy = Build(record, &target);
        ASSERT_NE(proxy, nullptr);
        // What a screen put there before the language change.
        for (std::size_t i = 0; i < record.rowCount; ++i)
            cvnLayoutTesting::Write(record.rows[i], Receiver(record.rows[i], proxy, &target),
                QStringLiteral("screen value"));
        Factory(record)->Retranslate(0, &target);

        std::map<Key, QString> expected;
        for (std::size_t i = 0; i < record.rowCount; ++i, ++rows) {
            const TextRow& row = record.rows[i];
            QString text;
            if (row.text.source[0] != '\0')
                text = QStringLiteral("~") + QString::fromUtf8(row.text.source);
            if (row.setter == TextSetter::Html) {
                QTextDocument document;
                document.setHtml(text);
                text = document.toPlainText();
            }
            expected[{Receiver(row, proxy, &target), ValueOf(row.setter), row.property ? row.property : ""}] = text;
            // The input field builds its own style sheet from its image paths.
            if (row.setter == TextSetter::NormalImage || row.setter == TextSetter::FocusedImage)
                expected.erase({Receiver(row, proxy, &target), int(TextSetter::StyleSheet), ""});
        }
        const std::map<Key, QString> once = Snapshot(record, proxy, &target);
        for (const auto& [key, text] : expected) {
            EXPECT_EQ(once.at(key).toStdString(), text.toStdString())
                << std::get<0>(key)->objectName().toStdString() << " " << std::get<1>(key);
        }
        Factory(record)->Retranslate(0, &target);
        EXPECT_EQ(Snapshot(record, proxy, &target), once);
    }
    EXPECT_EQ(rows, 868u);
}

TEST_F(LayoutKestraTest, WithoutTheProxyNothingChanges)
{
    Install(LAYOUT_PSEUDO_QM);
    for (const LayoutRecord& record : kLayouts) {
        SCOPED_TRACE(record.baseName);
        // The test tree straight under a target that this layout never built.
        QWidget target;
        target.setObjectName(QStringLiteral("unbuilt"));
        QWidget* holder = new QWidget(&target);
        QString error;
        ASSERT_TRUE(cvnLayoutTesting::BuildTestTree(record, holder, &error)) << error.toStdString();
        for (std::size_t i = 0; i < record.rowCount; ++i)
            cvnLayoutTesting::Write(record.rows[i], Receiver(record.rows[i], holder, &target),
                QStringLiteral("screen value"));
        const std::map<Key, QString> before = Snapshot(record, holder, &target);
        const QSize size = target.size();
        Factory(record)->Retranslate(0, &target);
        EXPECT_EQ(Snapshot(record, holder, &target), before);
        EXPECT_EQ(target.size(), size);
        EXPECT_EQ(target.objectName(), QStringLiteral("unbuilt"));
    }
}

// A screen may rename, replace or delete what its layout built (the header placeholders are
// replaced and deleted so): the texts reach the widgets the layout built, through its proxy,
// renamed or not, never a stranger that took a name, and they skip what is gone.
TEST_F(LayoutKestraTest, RetranslationReachesWhatTheLayoutBuiltAndSkipsWhatIsGone)
{
    enum class Change { Rename, Replace, Delete };
    struct Case {
        const char* layout;
        Change change;
        const char* changed;  // the built object the screen changes
        const char* listed;   // a built text box of the rows, read afterwards
        const char* shown;    // its content after the retranslation
    };
    const Case cases[] = {
        {"TurnListScreen", Change::Rename, "txtLabel", "txtLabel", "Turn List"},
        {"TurnListScreen", Change::Replace, "txtLabel", "txtLabel", "Turn List"},
        // Built before the rows' later boxes, as a header placeholder is.
        {"POIDetailScreen", Change::Delete, "headerControl", "label_7", "Options"},
        // One of the rows' own boxes.
        {"POIDetailScreen", Change::Delete, "label_3", "label_7", "Options"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " " + c.changed);
        const LayoutRecord* record = cvnLayoutKestra::FindLayoutRecord(c.layout);
        ASSERT_NE(record, nullptr);
        QWidget target;
        QWidget* proxy = Build(*record, &target);
        ASSERT_NE(proxy, nullptr);
        QPointer<QObject> changed = cvnLayoutKestra::FindLayoutObject(proxy, c.changed);
        QPointer<CvnTextBox> listed = qobject_cast<CvnTextBox*>(cvnLayoutKestra::FindLayoutObject(proxy, c.listed));
        ASSERT_NE(changed, nullptr);
        ASSERT_NE(listed, nullptr);
        listed->setContent(QStringLiteral("screen value"));
        CvnTextBox* stranger = nullptr;
        switch (c.change) {
        case Change::Rename: changed->setObjectName(QStringLiteral("renamed")); break;
        case Change::Replace:
            changed->setObjectName(QString());
            stranger = new CvnTextBox(proxy);
            stranger->setObjectName(QString::fromLatin1(c.changed));
            stranger->setContent(QStringLiteral("its own"));
            break;
        case Change::Delete: delete changed.data(); break;
        }
        Factory(*record)->Retranslate(0, &target);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->content(), QString::fromUtf8(c.shown));
        if (stranger) {
            EXPECT_EQ(stranger->content(), QStringLiteral("its own"));
        }
    }
}

TEST_F(LayoutKestraTest, TheTemplateHoldsExactlyTheRowsKeys)
{
    using Entry = std::tuple<std::string, std::string, std::string>;
    std::set<Entry> rows;
    for (const LayoutRecord& record : kLayouts) {
        for (std::size_t i = 0; i < record.rowCount; ++i) {
            const cvnLayoutKestra::Text& text = record.rows[i].text;
            if (text.source[0] != '\0')
                rows.emplace(record.context, text.source, text.comment);
        }
    }
    QFile file(QStringLiteral(LAYOUT_TEMPLATE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    std::set<Entry> filed;
    std::string context;
    std::string source;
    std::string comment;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QStringLiteral("name"))
            context = xml.readElementText().toStdString();
        else if (xml.isStartElement() && xml.name() == QStringLiteral("message"))
            source.clear(), comment.clear();
        else if (xml.isStartElement() && xml.name() == QStringLiteral("source"))
            source = xml.readElementText().toStdString();
        else if (xml.isStartElement() && xml.name() == QStringLiteral("comment"))
            comment = xml.readElementText().toStdString();
        else if (xml.isEndElement() && xml.name() == QStringLiteral("message"))
            filed.emplace(context, source, comment);
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(filed, rows);
    EXPECT_TRUE(filed.count({"ProfileEditMapOptionsScreenClass", "Map Detail", "ComboBox Caption"}));
    EXPECT_TRUE(filed.count({"TescaMessageBoClassx320", "OK", ""}));
}

// The empty rich-text document of the two description areas: one text, eight lines, no line
// feed at its end, one empty paragraph in Arial.
TEST(LayoutKestraRows, TheEmptyDocumentIsOneEightLineText)
{
    std::vector<std::string> documents;
    for (const char* layout : {"WptDescriptionScreen", "GeocacheLogScreen"}) {
        const LayoutRecord* record = cvnLayoutKestra::FindLayoutRecord(layout);
        ASSERT_NE(record, nullptr);
        ASSERT_GE(record->rowCount, 3u);
        EXPECT_EQ(record->rows[1].setter, TextSetter::Html) << layout;
        // The next row empties the area again.
        EXPECT_EQ(record->rows[2].setter, TextSetter::PlainText) << layout;
        EXPECT_STREQ(record->rows[2].text.source, "") << layout;
        documents.emplace_back(record->rows[1].text.source);
    }
    ASSERT_EQ(documents[0], documents[1]);
    const std::string& document = documents[0];
    EXPECT_EQ(std::count(document.begin(), document.end(), '\n'), 7);
    EXPECT_NE(document.back(), '\n');
    EXPECT_EQ(document.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\"", 0), 0u);
    EXPECT_NE(document.find("<body style=\" font-family:'Arial'; font-weight:400; font-style:normal;\">\n"),
        std::string::npos);
    EXPECT_TRUE(document.ends_with("text-indent:0px;\"></p></td></tr></table></body></html>"));
}

// The test language: how the translator picks an entry for the rows.
TEST_F(LayoutKestraTest, TranslationsAreFoundUnderTheRowsExactKeys)
{
    Install(LAYOUT_TEST_QM);
    struct Case {
        const char* layout;
        const char* object;
        const char* shown;
    };
    const Case cases[] = {
        // Filed with and without the comment: the row's comment picks its entry.
        {"ProfileEditMapOptionsScreen", "lblMapDetail", "Detail (caption)"},
        // The odd context is used as written; the regular form is never asked.
        {"TescaMessageBox", "textBox_2", "Ja (odd context)"},
        {"TescaMessageBox", "textBox_3", "No"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        const LayoutRecord* record = cvnLayoutKestra::FindLayoutRecord(c.layout);
        ASSERT_NE(record, nullptr);
        QWidget target;
        QWidget* proxy = Build(*record, &target);
        ASSERT_NE(proxy, nullptr);
        Factory(*record)->Retranslate(0, &target);
        auto* box = qobject_cast<CvnTextBox*>(cvnLayoutKestra::FindLayoutObject(proxy, c.object));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->content(), QString::fromUtf8(c.shown));
    }
}

TEST_F(LayoutKestraTest, StyleSheetKeepsItsWhiteSpaceAndCompassLettersReachTheCompass)
{
    Install(LAYOUT_TEST_QM);
    const LayoutRecord* editor = cvnLayoutKestra::FindLayoutRecord("CoordEditor");
    ASSERT_NE(editor, nullptr);
    // A plain widget where the rows want an input field, below a holder that the layout did not
    // build (so the rows find it by name): the image rows are skipped (they would rebuild the
    // sheet), the sheet row applies.
    QWidget editorTarget;
    auto* holder = new QWidget(&editorTarget);
    auto* input = new QWidget(holder);
    input->setObjectName(QStringLiteral("inputWidget"));
    cvnLayoutKestra::ApplyTexts(*editor, holder, &editorTarget);
    EXPECT_EQ(input->styleSheet(),
        QStringLiteral("\n        QLineEdit\n        {\n        border-image: url(:/Bkgd/bkgd_KB_EntryField_02.mif);\n"
                       "        border-width: 12;\n        };\n       "));
    EXPECT_TRUE(input->dynamicPropertyNames().isEmpty());
    EXPECT_FALSE(input->property("normalImage").isValid());

    const LayoutRecord* dashboard = cvnLayoutKestra::FindLayoutRecord("DashboardScr");
    ASSERT_NE(dashboard, nullptr);
    QWidget target;
    QWidget* proxy = Build(*dashboard, &target);
    ASSERT_NE(proxy, nullptr);
    Factory(*dashboard)->Retranslate(0, &target);
    auto* compass = qobject_cast<cvnCompass*>(cvnLayoutKestra::FindLayoutObject(proxy, "compass"));
    ASSERT_NE(compass, nullptr);
    EXPECT_EQ(compass->getStrCardinalNorth(), QStringLiteral("Nord"));
    EXPECT_EQ(compass->getStrCardinalSouth(), QStringLiteral("Sud"));
    EXPECT_EQ(compass->getStrCardinalWest(), QStringLiteral("Ouest"));
    EXPECT_EQ(compass->getStrCardinalEast(), QStringLiteral("Est"));
    // Only declared properties are written: no dynamic property appears.
    EXPECT_TRUE(compass->dynamicPropertyNames().isEmpty());
}

// The test tree above makes up missing widgets; here only what setupUi built counts, so a row
// whose widget the layout lacks, or builds of another class, would go unseen on the device.
TEST_F(LayoutKestraTest, EveryRowReachesAWidgetOfItsSetterInTheBuiltLayout)
{
    std::size_t rows = 0;
    for (const LayoutRecord& record : kLayouts) {
        SCOPED_TRACE(record.baseName);
        QWidget target;
        Factory(record)->Create(0, &target);
        QWidget* proxy = target.findChild<QWidget*>(ProxyName(record));
        ASSERT_NE(proxy, nullptr);
        for (std::size_t i = 0; i < record.rowCount; ++i, ++rows) {
            const TextRow& row = record.rows[i];
            const char* name = row.object ? row.object : "target";
            QObject* object = Receiver(row, proxy, &target);
            ASSERT_NE(object, nullptr) << name;
            switch (row.setter) {
            case TextSetter::Content:
                EXPECT_TRUE(qobject_cast<CvnTextBox*>(object)) << name;
                break;
            case TextSetter::TargetWindowTitle:
                EXPECT_EQ(object, &target) << name;
                break;
            case TextSetter::NormalImage:
            case TextSetter::FocusedImage:
                EXPECT_TRUE(qobject_cast<cvnInputWidget*>(object)) << name;
                break;
            case TextSetter::NormalPromptImage:
            case TextSetter::FocusedPromptImage:
                EXPECT_TRUE(qobject_cast<cvnCoordEntryWidget*>(object)) << name;
                break;
            case TextSetter::Html:
            case TextSetter::PlainText:
                EXPECT_TRUE(qobject_cast<CvnTextArea*>(object)) << name;
                break;
            case TextSetter::DocumentTitle:
                EXPECT_TRUE(qobject_cast<QTextEdit*>(object)) << name;
                break;
            case TextSetter::Text:
                EXPECT_TRUE(qobject_cast<CvnPushButton*>(object)) << name;
                break;
            case TextSetter::Property:
                EXPECT_GE(object->metaObject()->indexOfProperty(row.property), 0) << name << " " << row.property;
                break;
            case TextSetter::WindowTitle:
            case TextSetter::StyleSheet:
            case TextSetter::Accessibility:
                EXPECT_TRUE(object->isWidgetType()) << name;
                break;
            }
        }
    }
    EXPECT_EQ(rows, 868u);
}

}  // namespace
