// The keyboard address search as a keyboard screen drives it: keys from a sender's signals,
// the label, display HTML, next letters and sort order it hears back, the result list, the
// countries and their names, over fixed map sets and city lists.
#include "AddressSearchStateManager.h"
#include "FakeAddressData.h"
#include "FakeUnitFormatter.h"
#include "ProductConfig.h"
#include "TranslationTemplate.h"
#include "testing/cvnHostChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace AddressTesting;


namespace {

constexpr uint32_t kListed = 0x100;
constexpr uint32_t kTextName = 0x20000;
constexpr uint32_t kCityLetters = 0x40000;

// What a keyboard screen sends.
class FakeKeyboard : public QObject {
    Q_OBJECT

signals:
    void sigKey(QString keys);
    void sigControl(int key);
    void sigBackspace();
};

// Answers a few (context, source) pairs and notes every context it was asked for.
class FakeTranslator : public QTranslator {
public:
    std::map<std::pair<std::string, std::string>, QString> texts;
    mutable std::set<std::string> contextsAsked;

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        contextsAsked.insert(context);
        auto it = texts.find({context, source});
        return it != texts.end() ? it->second : QString();
    }
};

// The text of a signal's QString argument, for each emission.
QStringList Texts(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& args : spy)
        out << args.at(0).toString();
    return out;
}

// Parses as one XML element; names with "&" or "<" left raw break it.
bool WellFormed(const QString& html, QString* error)
{
    QXmlStreamReader xml(QStringLiteral("<div>") + html + QStringLiteral("</div>"));
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        *error = xml.errorString();
    return !xml.hasError();
}

// Every display text the tests saw, checked again by xmllint at the end when it is installed.
QStringList& SeenDisplays()
{
    static QStringList seen;
    return seen;
}

class AddressStateTest : public ::testing::Test {
protected:
    void SetUp() override { ProductConfig::ResetForTest(); }
    void TearDown() override
    {
        manager.reset();
        ProductConfig::ResetForTest();
    }

    // One map set "Land" with one address database; cities as given.
    void OneCountry(std::vector<cvnCCity> cities, uint32_t flags = kListed | kCityLetters)
    {
        land.databases = {&landDb};
        auto made = std::make_unique<FakeMapAccess>();
        made->mapSets = {&land};
        made->descriptors["Land"] = {"Land", flags};
        made->lists.cities = std::move(cities);
        access = made.get();
        pending = std::move(made);
    }

    // Two countries named by their descriptors (the text-name flag): "USA" and "Utah".
    void TwoCountries()
    {
        land.databases = {&landDb};
        other.databases = {&otherDb};
        auto made = std::make_unique<FakeMapAccess>();
        made->mapSets = {&other, &land};
        made->descriptors["Land"] = {"USA", kListed | kTextName | kCityLetters};
        made->descriptors["Other"] = {"Utah", kListed | kTextName};
        made->lists.cities = {MakeCity(u"Boston", u"MA", -71.06, 42.36)};
        access = made.get();
        pending = std::move(made);
    }

    // The manager over the prepared maps; fails the test when none was made.
    CStateManager* Make(int mode = 0)
    {
        manager.reset(CreateStateManager(mode, std::move(pending)));
        if (manager != nullptr) {
            textSpy = std::make_unique<QSignalSpy>(manager.get(), &CStateManager::textChanged);
            lettersSpy = std::make_unique<QSignalSpy>(manager.get(), &CStateManager::NLTstateChanged);
            sortSpy = std::make_unique<QSignalSpy>(manager.get(), &CStateManager::sortChanged);
        }
        return manager.get();
    }

    QString LastText()
    {
        const QString text = textSpy->isEmpty() ? QString() : textSpy->last().at(0).toString();
        SeenDisplays() << text;
        return text;
    }

    FakeUnitFormatter formatter;
    FakeDatabase landDb{"LandDb", 5};
    FakeDatabase otherDb{"OtherDb", 5};
    FakeMapSet land{"Land"};
    FakeMapSet other{"Other"};
    std::unique_ptr<FakeMapAccess> pending;
    FakeMapAccess* access = nullptr;  // owned by the manager's engine
    std::unique_ptr<CStateManager> manager;
    std::unique_ptr<QSignalSpy> textSpy;
    std::unique_ptr<QSignalSpy> lettersSpy;
    std::unique_ptr<QSignalSpy> sortSpy;
};

const QString kGreen = QStringLiteral("<span style=\"color:#009900\">");
const QString kYellow = QStringLiteral("<span style=\"background-color:#ffff00; color:#000000\">");
const QString kNext = QStringLiteral("<span style=\"text-decoration:underline; color:#009900\">");
const QString kBlack = QStringLiteral("<span style=\"color:#000000\">");
const QString kEnd = QStringLiteral("</span>");

QString Matched(const QString& before, const QString& typed, const QString& next, const QString& rest)
{
    return kGreen + before + kEnd + kYellow + typed + kEnd + kNext + next + kEnd + kGreen + rest + kEnd;
}

QString Unmatched(const QString& typed)
{
    return kBlack + typed + kEnd + kNext + QStringLiteral(" ") + kEnd;
}

}  // namespace

// ---- Creation ----

TEST_F(AddressStateTest, NoCountryWithAddressDataGivesNoManager)
{
    // A flagged set whose only database is no address database, and an unflagged set with one.
    FakeDatabase plain{"Plain", 3};
    land.databases = {&plain};
    other.databases = {&otherDb};
    auto made = std::make_unique<FakeMapAccess>();
    made->mapSets = {&land, &other};
    made->descriptors["Land"] = {"Land", kListed};
    made->descriptors["Other"] = {"Other", 0};
    EXPECT_EQ(CreateStateManager(0, std::move(made)), nullptr);
    // The route request's probe over the running maps: none are loaded in this program.
    std::unique_ptr<CStateManager> running(CreateStateManager(0));
    EXPECT_EQ(running, nullptr);
}

TEST_F(AddressStateTest, ModeChoosesTheFieldItsLabelAndPrompt)
{
    struct Case {
        int mode;
        const char* label;
        const char* prompt;
    };
    const Case cases[] = {
        {0, "City Search", "<span style=\"color:#999999\">Enter City</span>"},
        {1, "Zip City Search", "<span style=\"color:#999999\">Enter Zip</span>"},
        {7, "Zip City Search", "<span style=\"color:#999999\">Enter Zip</span>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        OneCountry({MakeCity(u"Bern", u"BE", 7.45, 46.95, u"3000")});
        ASSERT_NE(Make(c.mode), nullptr);
        QSignalSpy labels(manager.get(), &CStateManager::labelChanged);
        EXPECT_TRUE(manager->Refresh());
        EXPECT_EQ(Texts(labels), QStringList{QString::fromUtf8(c.label)});
        EXPECT_EQ(LastText().toStdString(), QString(QString::fromUtf8(c.prompt)).toStdString());
        ASSERT_EQ(sortSpy->size(), 1);
        // A fresh city list is not sorted yet.
        EXPECT_EQ(sortSpy->last().at(0).value<IAddressSearch::SortType>(), IAddressSearch::NoSort);
        EXPECT_EQ(manager->StreetField()->GetLabel(), QStringLiteral("Street Search"));
        EXPECT_EQ(manager->StreetField()->GetPrompt(),
                  QStringLiteral("<span style=\"color:#999999\">Enter Street</span>"));
        EXPECT_EQ(manager->NumberField()->GetLabel(), QStringLiteral("Enter Number"));
        EXPECT_EQ(manager->NumberField()->GetPrompt(),
                  QStringLiteral("<span style=\"color:#999999\">Enter Street Number</span>"));
    }
}

TEST_F(AddressStateTest, LabelsAndPromptsComeTranslated)
{
    FakeTranslator translator;
    translator.texts[{"AddressSearch", "City Search"}] = QStringLiteral("Ortssuche");
    translator.texts[{"AddressSearch", "<span style=\"color:#999999\">Enter City</span>"}] =
        QStringLiteral("<span style=\"color:#999999\">Ort eingeben</span>");
    QCoreApplication::installTranslator(&translator);
    OneCountry({MakeCity(u"Bern", u"BE", 7.45, 46.95)});
    CStateManager* made = Make();
    QCoreApplication::removeTranslator(&translator);
    ASSERT_NE(made, nullptr);
    QSignalSpy labels(made, &CStateManager::labelChanged);
    made->Refresh();
    EXPECT_EQ(Texts(labels), QStringList{QStringLiteral("Ortssuche")});
    EXPECT_EQ(LastText().toStdString(), QString(QStringLiteral("<span style=\"color:#999999\">Ort eingeben</span>")).toStdString());
}

// ---- Display ----

TEST_F(AddressStateTest, TypedKeysShowInsideTheCompletion)
{
    struct Case {
        const char* name;
        std::vector<cvnCCity> cities;
        std::vector<QString> keys;  // each one OnKeyPresed
        QString display;
    };
    const std::vector<Case> cases = {
        {"highlight and the next letter", {MakeCity(u"Berlin", u"BE", 13.4, 52.5)}, {"b", "e"},
         Matched("", "be", "r", "lin")},
        {"several characters in one key", {MakeCity(u"Berlin", u"BE", 13.4, 52.5)}, {"BER"},
         Matched("", "BER", "l", "in")},
        {"match at the end", {MakeCity(u"Bern", u"BE", 7.45, 46.95)}, {"Bern"}, Matched("", "Bern", " ", "")},
        {"one before the end", {MakeCity(u"Bern", u"BE", 7.45, 46.95)}, {"Ber"}, Matched("", "Ber", "n", "")},
        {"no city matches", {MakeCity(u"Bern", u"BE", 7.45, 46.95)}, {"x"}, Unmatched("x")},
        {"ampersand in the name", {MakeCity(u"Smith & Sons", u"TX", -97.0, 31.0)}, {"Smith "},
         Matched("", "Smith ", "&amp;", " Sons")},
        {"angle bracket in the name", {MakeCity(u"A<B>C", u"TX", -97.0, 31.0)}, {"A"},
         Matched("", "A", "&lt;", "B&gt;C")},
        {"typed markup", {MakeCity(u"Bern", u"BE", 7.45, 46.95)}, {"<b>&"}, Unmatched("&lt;b&gt;&amp;")},
        {"place markers are text", {MakeCity(u"%1 %2", u"TX", -97.0, 31.0)}, {"%"}, Matched("", "%", "1", " %2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneCountry(c.cities);
        ASSERT_NE(Make(), nullptr);
        for (const QString& key : c.keys)
            manager->OnKeyPresed(key);
        ASSERT_EQ(textSpy->size(), static_cast<qsizetype>(c.keys.size()));
        const QString shown = LastText();
        EXPECT_EQ(shown.toStdString(), c.display.toStdString());
        QString error;
        EXPECT_TRUE(WellFormed(shown, &error)) << error.toStdString();
    }
}

TEST_F(AddressStateTest, DisplayPiecesAtEveryMatchPosition)
{
    const QString prompt = QStringLiteral("<span style=\"color:#999999\">Enter City</span>");
    struct Case {
        QString typed;
        QString completion;
        int position;
        QString display;
    };
    const Case cases[] = {
        {"", "Bern", 0, prompt},
        {"", "", -1, prompt},
        {"ern", "Bern", 1, Matched("B", "ern", " ", "")},
        {"pez", "Saint Tropez & Co", 9, Matched("Saint Tro", "pez", " ", "&amp; Co")},
        {"z", "Saint Tropez & Co", 11, Matched("Saint Trope", "z", " ", "&amp; Co")},
        {"T", "A & B < Tel", 8, Matched("A &amp; B &lt; ", "T", "e", "l")},
        {"nord", "Zip", -1, Unmatched("nord")},
        // A position that would reach past the completion is no match.
        {"abc", "ab", 0, Unmatched("abc")},
        {"a", "", 0, Unmatched("a")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " in " + c.completion.toStdString());
        const QString shown = CStateManager::DisplayText(prompt, c.typed, c.completion, c.position);
        SeenDisplays() << shown;
        EXPECT_EQ(shown.toStdString(), c.display.toStdString());
        QString error;
        EXPECT_TRUE(WellFormed(shown, &error)) << error.toStdString();
    }
}

TEST_F(AddressStateTest, EveryDisplayIsWellFormedForXmllint)
{
#ifndef XMLLINT
    GTEST_SKIP() << "xmllint is not installed; the displays were parsed as XML instead";
#else
    // The displays of this test and of every test before it.
    OneCountry({MakeCity(u"Smith & Sons", u"TX", -97.0, 31.0), MakeCity(u"<Alpha>", u"TX", -97.0, 31.0)});
    ASSERT_NE(Make(), nullptr);
    for (const char* keys : {"S", "m", "x", "<", "&"}) {
        manager->OnKeyPresed(QString::fromUtf8(keys));
        LastText();
    }
    manager->OnBackspace();
    LastText();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList files;
    int n = 0;
    for (const QString& html : SeenDisplays()) {
        const QString path = dir.filePath(QStringLiteral("display%1.xml").arg(n++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("<div>" + html + "</div>").toUtf8());
        files << path;
    }
    ASSERT_FALSE(files.isEmpty());
    std::vector<std::string> args{"--noout"};
    for (const QString& file : files)
        args.push_back(file.toStdString());
    cvnHostTesting::ChildProcess lint(XMLLINT, args, cvnHostTesting::ChildChannels::kMerged);
    ASSERT_TRUE(lint.WaitForEnd(std::chrono::seconds(60)));
    EXPECT_EQ(lint.ExitCode(), 0) << lint.Output();
#endif
}

TEST_F(AddressStateTest, NextLettersFollowEachKeyAndTheField)
{
    const std::vector<cvnCCity> cities = {MakeCity(u"Smith & Sons", u"TX", -97.0, 31.0),
                                          MakeCity(u"Smolensk", u"SM", 32.0, 54.8),
                                          MakeCity(u"Sparta", u"GR", 22.4, 37.1)};
    struct Case {
        uint32_t flags;
        bool mode;
    };
    for (const Case c : {Case{kListed | kCityLetters, true}, Case{kListed, false}}) {
        SCOPED_TRACE(c.flags);
        OneCountry(cities, c.flags);
        ASSERT_NE(Make(), nullptr);
        manager->Refresh();
        manager->OnKeyPresed(QStringLiteral("s"));
        manager->OnKeyPresed(QStringLiteral("m"));
        manager->OnBackspace();
        ASSERT_EQ(lettersSpy->size(), 4);
        const std::vector<QVector<QString>> expected = {{"S"}, {"M", "P"}, {"I", "O"}, {"M", "P"}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(lettersSpy->at(i).at(0).toBool(), c.mode) << i;
            EXPECT_EQ(lettersSpy->at(i).at(1).value<QVector<QString>>(), expected[static_cast<size_t>(i)]) << i;
        }
        // The prompt comes back with the empty text.
        manager->OnBackspace();
        EXPECT_EQ(LastText().toStdString(), QString(QStringLiteral("<span style=\"color:#999999\">Enter City</span>")).toStdString());
    }
}

// ---- Keys ----

TEST_F(AddressStateTest, KeysArriveThroughTheConnectedSignals)
{
    OneCountry({MakeCity(u"Bad Ems", u"RP", 7.7, 50.3)});
    ASSERT_NE(Make(), nullptr);
    FakeKeyboard keyboard;
    QObject screen;
    EXPECT_TRUE(manager->ConnectKeyPressed(&keyboard, SIGNAL(sigKey(QString))));
    EXPECT_TRUE(manager->ConnectControlKeyPressed(&keyboard, SIGNAL(sigControl(int))));
    EXPECT_TRUE(manager->ConnectBackspace(&keyboard, SIGNAL(sigBackspace())));
    EXPECT_FALSE(manager->ConnectKeyPressed(&keyboard, SIGNAL(sigMissing(QString))));
    QSignalSpy lists(manager.get(), &CStateManager::showList);

    emit keyboard.sigKey(QStringLiteral("Bad"));
    // Space arrives as its key code and is typed like any character.
    emit keyboard.sigControl(32);
    emit keyboard.sigKey(QStringLiteral("E"));
    EXPECT_EQ(manager->CurrentField()->GetText(), u"Bad E");
    EXPECT_EQ(LastText().toStdString(), QString(Matched("", "Bad E", "m", "s")).toStdString());
    emit keyboard.sigControl(0x1000003);
    EXPECT_EQ(manager->CurrentField()->GetText(), u"Bad ");
    emit keyboard.sigBackspace();
    EXPECT_EQ(manager->CurrentField()->GetText(), u"Bad");
    const qsizetype shown = textSpy->size();
    // Return and other codes do nothing; Enter asks for the list.
    emit keyboard.sigControl(0x1000004);
    emit keyboard.sigControl(65);
    EXPECT_EQ(lists.size(), 0);
    emit keyboard.sigControl(0x1000005);
    EXPECT_EQ(lists.size(), 1);
    EXPECT_EQ(textSpy->size(), shown);
    EXPECT_EQ(manager->CurrentField()->GetText(), u"Bad");
    // Backspace on an empty field keeps it empty and shows the prompt.
    for (int i = 0; i < 5; ++i)
        emit keyboard.sigBackspace();
    EXPECT_EQ(manager->CurrentField()->GetText(), u"");
    EXPECT_EQ(LastText().toStdString(), QString(QStringLiteral("<span style=\"color:#999999\">Enter City</span>")).toStdString());
}

TEST_F(AddressStateTest, ListenersConnectByTheSignalsNames)
{
    OneCountry({MakeCity(u"Bern", u"BE", 7.45, 46.95)});
    ASSERT_NE(Make(), nullptr);
    FakeKeyboard relay;  // its signals stand in for a screen's slots
    EXPECT_TRUE(manager->ConnectTextChanged(&relay, SIGNAL(sigKey(QString))));
    EXPECT_TRUE(manager->ConnectLabelChanged(&relay, SIGNAL(sigKey(QString))));
    EXPECT_TRUE(manager->ConnectNLTstateChanged(&relay, SIGNAL(sigBackspace())));
    EXPECT_TRUE(manager->ConnectSortChanged(&relay, SIGNAL(sigBackspace())));
    EXPECT_FALSE(manager->ConnectTextChanged(&relay, SIGNAL(sigControl(int))));
    QSignalSpy texts(&relay, &FakeKeyboard::sigKey);
    QSignalSpy others(&relay, &FakeKeyboard::sigBackspace);
    manager->Refresh();
    // Label and display; next letters and sort order.
    EXPECT_EQ(texts.size(), 2);
    EXPECT_EQ(others.size(), 2);
}

// ---- Results ----

TEST_F(AddressStateTest, ResultsShrinkTheTextUntilFoundAndAreFetchedOnce)
{
    OneCountry({MakeCity(u"Bernau", u"BB", 13.58, 52.68), MakeCity(u"Berlin", u"BE", 13.4, 52.5),
                MakeCity(u"Bonn", u"NW", 7.1, 50.73)});
    access->longitude = 13.4;
    access->latitude = 52.5;
    ASSERT_NE(Make(), nullptr);
    manager->OnKeyPresed(QStringLiteral("Berx"));
    const int fetchesBefore = access->lists.cityFetches;
    const QList<AddressSearchResult> rows = manager->GetResultList();
    // "Berx" and "Ber" were fetched.
    EXPECT_EQ(access->lists.cityFetches - fetchesBefore, 2);
    EXPECT_EQ(manager->CurrentField()->GetText(), u"Ber");
    ASSERT_EQ(rows.size(), 2);
    // Name order.
    EXPECT_EQ(rows[0].name, QStringLiteral("Berlin"));
    EXPECT_EQ(rows[0].address, QStringLiteral("BE"));
    EXPECT_EQ(rows[1].name, QStringLiteral("Bernau"));
    ASSERT_EQ(sortSpy->size(), 1);
    EXPECT_EQ(sortSpy->last().at(0).value<IAddressSearch::SortType>(), IAddressSearch::SortByName);
    // Berlin stands on the reference point: no distance text; Bernau has one.
    EXPECT_TRUE(rows[0].distance.isEmpty());
    EXPECT_TRUE(rows[1].distance.endsWith(QStringLiteral(" m"))) << rows[1].distance.toStdString();

    // Without a key in between: the same rows, no fetch, no sort.
    const QList<AddressSearchResult>& again = manager->GetResultList();
    EXPECT_EQ(access->lists.cityFetches - fetchesBefore, 2);
    EXPECT_EQ(sortSpy->size(), 1);
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[0].name, rows[0].name);
    EXPECT_EQ(again[1].name, rows[1].name);

    // A key fetches again.
    manager->OnKeyPresed(QStringLiteral("l"));
    const QList<AddressSearchResult> berl = manager->GetResultList();
    EXPECT_EQ(access->lists.cityFetches - fetchesBefore, 3);
    ASSERT_EQ(berl.size(), 1);
    EXPECT_EQ(berl[0].name, QStringLiteral("Berlin"));
}

TEST_F(AddressStateTest, ToggleSortReordersByDistanceWithUnplacedCitiesFirst)
{
    OneCountry({MakeCity(u"Bonn", u"NW", 7.1, 50.73), MakeCity(u"Bad Ems", u"RP", 7.7, 50.3),
                MakeCity(u"Barsinghausen", u"NI", 0.0, 0.0), MakeCity(u"Bergen", u"NI", 9.96, 52.8)});
    access->longitude = 7.6;
    access->latitude = 50.36;
    ASSERT_NE(Make(), nullptr);
    manager->OnKeyPresed(QStringLiteral("B"));
    const QList<AddressSearchResult> byName = manager->GetResultList();
    ASSERT_EQ(byName.size(), 4);
    EXPECT_EQ(byName[0].name, QStringLiteral("Bad Ems"));
    EXPECT_EQ(byName[1].name, QStringLiteral("Barsinghausen"));
    EXPECT_EQ(byName[2].name, QStringLiteral("Bergen"));
    EXPECT_EQ(byName[3].name, QStringLiteral("Bonn"));
    ASSERT_EQ(sortSpy->size(), 1);

    const int fetches = access->lists.cityFetches;
    EXPECT_TRUE(manager->ToggleSort());
    // The new order waits for the next list.
    EXPECT_EQ(sortSpy->size(), 1);
    const QList<AddressSearchResult> byDistance = manager->GetResultList();
    EXPECT_EQ(access->lists.cityFetches, fetches);
    ASSERT_EQ(sortSpy->size(), 2);
    EXPECT_EQ(sortSpy->last().at(0).value<IAddressSearch::SortType>(), IAddressSearch::SortByDistance);
    ASSERT_EQ(byDistance.size(), 4);
    // The city at (0, 0) has no position (distance -1): first, without a distance text.
    EXPECT_EQ(byDistance[0].name, QStringLiteral("Barsinghausen"));
    EXPECT_TRUE(byDistance[0].distance.isEmpty());
    EXPECT_EQ(byDistance[1].name, QStringLiteral("Bad Ems"));
    EXPECT_EQ(byDistance[2].name, QStringLiteral("Bonn"));
    EXPECT_EQ(byDistance[3].name, QStringLiteral("Bergen"));
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(byDistance[i].distance.isEmpty()) << i;

    // Back to names.
    manager->ToggleSort();
    const QList<AddressSearchResult> back = manager->GetResultList();
    ASSERT_EQ(sortSpy->size(), 3);
    EXPECT_EQ(sortSpy->last().at(0).value<IAddressSearch::SortType>(), IAddressSearch::SortByName);
    ASSERT_EQ(back.size(), 4);
    EXPECT_EQ(back[0].name, QStringLiteral("Bad Ems"));
}

TEST_F(AddressStateTest, SelectingAResultTakesItAndRefetchesNextTime)
{
    OneCountry({MakeCity(u"Bonn", u"NW", 7.1, 50.73), MakeCity(u"Bergen", u"NI", 9.96, 52.8)});
    ASSERT_NE(Make(), nullptr);
    manager->OnKeyPresed(QStringLiteral("B"));
    ASSERT_EQ(manager->GetResultList().size(), 2);
    const int fetches = access->lists.cityFetches;
    EXPECT_FALSE(manager->SelectItem(-1));
    EXPECT_EQ(manager->GetResultList().size(), 2);
    EXPECT_EQ(access->lists.cityFetches, fetches + 1);
    // Name order: Bergen, Bonn.
    EXPECT_TRUE(manager->SelectItem(1));
    EXPECT_EQ(QString::fromStdU16String(CityDisplayName(manager->CurrentField()->GetCity())),
              QStringLiteral("Bonn"));
    manager->GetResultList();
    EXPECT_EQ(access->lists.cityFetches, fetches + 2);
}

TEST_F(AddressStateTest, PostalCodeFieldShowsTheTypedTextWithoutCompletion)
{
    OneCountry({MakeCity(u"Bern", u"BE", 7.45, 46.95, u"3000"), MakeCity(u"Basel", u"BS", 7.59, 47.56, u"4000")});
    ASSERT_NE(Make(1), nullptr);
    manager->OnKeyPresed(QStringLiteral("30"));
    EXPECT_EQ(LastText().toStdString(), QString(Unmatched("30")).toStdString());
    // A postal-code field has no next-letter mode.
    ASSERT_FALSE(lettersSpy->isEmpty());
    EXPECT_FALSE(lettersSpy->last().at(0).toBool());
    const QList<AddressSearchResult> rows = manager->GetResultList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, QStringLiteral("Bern"));
}

// ---- Countries ----

TEST_F(AddressStateTest, CountryNamesOfThreeLettersAreTranslatedCodes)
{
    FakeTranslator translator;
    translator.texts[{"COUNTRY_CODE_TO_FULL_NAME", "USA"}] = QStringLiteral("United States");
    translator.texts[{"COUNTRY_CODE_TO_FULL_NAME", "Utah"}] = QStringLiteral("not a code");
    QCoreApplication::installTranslator(&translator);
    TwoCountries();
    ASSERT_NE(Make(), nullptr);
    EXPECT_EQ(manager->GetCountryCount(), 2);
    // Byte order: "USA" before "Utah"; no position, so the first is current.
    EXPECT_EQ(manager->GetCurrentCountry(), 0);
    const std::pair<int, QString> cases[] = {
        {0, QStringLiteral("United States")}, {1, QStringLiteral("Utah")}, {-1, QString()}, {2, QString()}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(manager->GetCountryName(index), name) << index;
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(translator.contextsAsked.count("COUNTRY_CODE_TO_FULL_NAME"), 1u);
    // Untranslated, a code stays itself.
    EXPECT_EQ(manager->GetCountryName(0), QStringLiteral("USA"));
}

TEST_F(AddressStateTest, SetCountryMakesFreshFields)
{
    TwoCountries();
    ASSERT_NE(Make(), nullptr);
    manager->OnKeyPresed(QStringLiteral("Bo"));
    manager->GetResultList();
    EXPECT_TRUE(manager->SetCountry(1));
    EXPECT_EQ(manager->GetCurrentCountry(), 1);
    EXPECT_NE(manager->CurrentField(), nullptr);
    EXPECT_EQ(manager->CurrentField()->GetText(), u"");
    EXPECT_EQ(manager->CurrentField()->GetLabel(), QStringLiteral("City Search"));
    // Utah has no city next-letter flag.
    EXPECT_EQ(manager->CurrentField()->GetType() & 1, 0);
    manager->OnKeyPresed(QStringLiteral("B"));
    EXPECT_EQ(LastText().toStdString(), QString(Matched("", "B", "o", "ston")).toStdString());
    EXPECT_EQ(manager->GetResultList().size(), 1);
}

TEST_F(AddressStateTest, FailedSetCountryKeepsTheFormerCountryAndItsSearches)
{
    TwoCountries();
    ASSERT_NE(Make(), nullptr);
    ASSERT_TRUE(manager->SetCountry(1));
    manager->OnKeyPresed(QStringLiteral("Bo"));
    // The maps went away: no index names a country any more.
    access->mapSets.clear();
    EXPECT_FALSE(manager->SetCountry(5));
    EXPECT_EQ(manager->GetCurrentCountry(), 1);
    ASSERT_NE(manager->CurrentField(), nullptr);
    // The new fields search over the kept country (under ASan: nothing freed is read).
    manager->OnKeyPresed(QStringLiteral("Bos"));
    EXPECT_EQ(LastText().toStdString(), QString(Matched("", "Bos", "t", "on")).toStdString());
    const QList<AddressSearchResult> rows = manager->GetResultList();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, QStringLiteral("Boston"));
    EXPECT_EQ(rows[0].address, QStringLiteral("MA"));
}

// ---- Translation template ----

TEST(AddressStateTexts, LupdateListsBothContexts)
{
    poiscreentest::TemplateTexts contexts;
    ASSERT_NO_FATAL_FAILURE(poiscreentest::ReadTemplateTexts(ADDRESS_SEARCH_TEMPLATE, contexts));
    const std::set<std::string> texts = {"City Search",
                                         "Zip City Search",
                                         "Street Search",
                                         "Enter Number",
                                         "<span style=\"color:#999999\">Enter City</span>",
                                         "<span style=\"color:#999999\">Enter Zip</span>",
                                         "<span style=\"color:#999999\">Enter Street</span>",
                                         "<span style=\"color:#999999\">Enter Street Number</span>"};
    EXPECT_EQ(contexts["AddressSearch"], texts);
    const std::set<std::string>& codes = contexts["COUNTRY_CODE_TO_FULL_NAME"];
    EXPECT_EQ(codes.count("USA"), 1u);
    for (const std::string& code : codes)
        EXPECT_LT(code.size(), 4u) << code;
}

#include "AddressSearchStateTest.moc"
