// The outputs over a host's line edit and text edit: pending text shown selected, commits, the
// text-edit watch, the whole text with its images, and the search for the field.
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextImageFormat>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "IKeyboardExternOutput.h"
#include "KeyboardLineEditExternOutput.h"
#include "KeyboardTextEditExternOutput.h"

namespace {

QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const QChar kImage(0xFFFF);

// The output the factory makes for a field, found from a keyboard beside it in one window.
std::unique_ptr<IKeyboardExternOutput> FoundFrom(QObject* keyboard)
{
    return std::unique_ptr<IKeyboardExternOutput>(CreateKeyboardExternOutput(keyboard));
}

std::unique_ptr<IKeyboardExternOutput> OutputOver(QLineEdit* field)
{
    return std::make_unique<KeyboardLineEditExternOutput>(field);
}

std::unique_ptr<IKeyboardExternOutput> OutputOver(QTextEdit* field)
{
    return std::make_unique<KeyboardTextEditExternOutput>(field);
}

// The selection of a line edit as (start, length, cursor); (-1, 0, cursor) when none.
struct LineState {
    QString text;
    int start;
    int length;
    int cursor;
    bool operator==(const LineState&) const = default;
};

LineState StateOf(const QLineEdit& edit)
{
    return {edit.text(), edit.selectionStart(), static_cast<int>(edit.selectedText().size()), edit.cursorPosition()};
}

void PrintTo(const LineState& s, std::ostream* os)
{
    *os << '"' << s.text.toStdString() << "\" sel " << s.start << '+' << s.length << " cursor " << s.cursor;
}

// One step of a composition on a line edit and what the field shows after it.
struct LineStep {
    enum Op { Pending, Commit, Clear } op;
    const char* text;
    // The field after the step: its text, selection start (-1: none) and length, cursor.
    const char* shown;
    int start;
    int length;
    int cursor;
};

struct LineCase {
    const char* name;
    const char* initial;
    int cursor;
    int maxLength;  // 0: Qt's default
    std::vector<LineStep> steps;
};

class LineEditComposition : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineEditComposition, ShowsPendingTextSelectedAndCommitsIt)
{
    const LineCase& c = GetParam();
    QLineEdit edit;
    if (c.maxLength > 0)
        edit.setMaxLength(c.maxLength);
    edit.setText(U(c.initial));
    edit.setCursorPosition(c.cursor);
    auto output = OutputOver(&edit);
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->widget(), &edit);
    QSignalSpy cleared(output.get(), SIGNAL(clearJapanInput()));
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        SCOPED_TRACE(i);
        const LineStep& step = c.steps[i];
        switch (step.op) {
        case LineStep::Pending: output->setPendingText(U(step.text)); break;
        case LineStep::Commit: output->insertText(U(step.text)); break;
        case LineStep::Clear: output->clearSelection(); break;
        }
        EXPECT_EQ(StateOf(edit), (LineState{U(step.shown), step.start, step.length, step.cursor}));
        EXPECT_EQ(output->selectedText(), edit.selectedText());
        EXPECT_EQ(output->cursorPosition(), edit.cursorPosition());
    }
    // A line edit has no watch.
    EXPECT_EQ(cleared.count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineEditComposition,
    ::testing::Values(
        LineCase{"AtTheEnd", "abc", 3, 0,
                 {{LineStep::Pending, "きゃ", "abcきゃ", 3, 2, 5},
                  {LineStep::Pending, "きゃく", "abcきゃく", 3, 3, 6},
                  {LineStep::Commit, "客", "abc客", -1, 0, 4},
                  {LineStep::Clear, "", "abc客", -1, 0, 4}}},
        LineCase{"InTheMiddle", "abcd", 2, 0,
                 {{LineStep::Pending, "か", "abかcd", 2, 1, 3},
                  {LineStep::Pending, "かん", "abかんcd", 2, 2, 4},
                  {LineStep::Clear, "", "abかんcd", -1, 0, 4}}},
        // The field takes fewer characters than given: what stood before stays, and the next
        // pending text and the commit replace only what the last insert added.
        LineCase{"UnderAMaximumLength", "abc", 3, 5,
                 {{LineStep::Pending, "きゃく", "abcきゃ", 3, 2, 5},
                  {LineStep::Pending, "きゃくせ", "abcきゃ", 3, 2, 5},
                  {LineStep::Commit, "客", "abc客", -1, 0, 4}}},
        LineCase{"AFullField", "abc", 3, 3,
                 {{LineStep::Pending, "か", "abc", -1, 0, 3},
                  {LineStep::Commit, "か", "abc", -1, 0, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A text edit with a composition under way, and the watch's answers.
class TextEditOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        output = OutputOver(&edit);
        ASSERT_NE(output, nullptr);
        ASSERT_NE(dynamic_cast<KeyboardTextEditExternOutput*>(output.get()), nullptr);
        cleared = std::make_unique<QSignalSpy>(output.get(), SIGNAL(clearJapanInput()));
    }

    void AddImage(const char* source)
    {
        QTextCursor cursor(edit.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertImage(QString::fromLatin1(source));
    }

    QTextEdit edit;
    std::unique_ptr<IKeyboardExternOutput> output;
    std::unique_ptr<QSignalSpy> cleared;
};

TEST_F(TextEditOutput, PendingTextIsSelectedAndCommitReplacesIt)
{
    edit.setPlainText(U("ab"));
    output->setCursorPosition(1);
    output->setPendingText(U("きゃ"));
    EXPECT_EQ(edit.toPlainText(), U("aきゃb"));
    EXPECT_EQ(output->selectedText(), U("きゃ"));
    EXPECT_EQ(output->cursorPosition(), 3);
    output->setPendingText(U("きゃく"));
    EXPECT_EQ(edit.toPlainText(), U("aきゃくb"));
    EXPECT_EQ(output->selectedText(), U("きゃく"));
    output->insertText(U("客"));
    EXPECT_EQ(edit.toPlainText(), U("a客b"));
    EXPECT_EQ(output->selectedText(), QString());
    EXPECT_EQ(output->cursorPosition(), 2);
    EXPECT_EQ(cleared->count(), 0);
}

TEST_F(TextEditOutput, SelectsExactlyTheInsertedClusters)
{
    // か with a combining voiced mark is one character step: counting steps back by the text's
    // length would select the "x" before it.
    edit.setPlainText(U("x"));
    output->setCursorPosition(1);
    output->setPendingText(U("か\u3099"));
    EXPECT_EQ(output->selectedText(), U("か\u3099"));
    EXPECT_EQ(edit.toPlainText(), U("xか\u3099"));
}

// A commit longer than the text before the last pending display ends the composition.
struct CommitCase {
    const char* commit;
    int emitted;
};

class TextEditCommit : public TextEditOutput, public ::testing::WithParamInterface<CommitCase> {};

TEST_P(TextEditCommit, GrowingBeyondThePendingTextEmits)
{
    output->setPendingText(U("か"));
    output->setPendingText(U("かん"));
    EXPECT_EQ(cleared->count(), 0);
    output->insertText(U(GetParam().commit));
    EXPECT_EQ(edit.toPlainText(), U(GetParam().commit));
    EXPECT_EQ(cleared->count(), GetParam().emitted);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextEditCommit, ::testing::Values(CommitCase{"漢字", 1}, CommitCase{"漢", 0}));

TEST_F(TextEditOutput, AnImageAddedDuringTheCompositionEmits)
{
    output->setPendingText(U("か"));
    AddImage("a.png");
    EXPECT_EQ(cleared->count(), 1);
}

TEST_F(TextEditOutput, ImagesAreCountedUpOnly)
{
    // Added while nothing was pending: first noticed by the next pending text's own edit.
    AddImage("a.png");
    EXPECT_EQ(cleared->count(), 0);
    output->setPendingText(U("か"));
    EXPECT_EQ(cleared->count(), 1);
    // Removed: nothing, and the higher count is kept.
    QTextCursor cursor(edit.document());
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    EXPECT_EQ(edit.toPlainText(), U("か"));
    EXPECT_EQ(cleared->count(), 1);
    // So one image again, in the place of the kana (no growth), is not more than counted.
    cursor.setPosition(0);
    cursor.setPosition(1, QTextCursor::KeepAnchor);
    cursor.insertImage(U("b.png"));
    EXPECT_EQ(KeyboardTextEditExternOutput::imageCount(*edit.document()), 1);
    EXPECT_EQ(cleared->count(), 1);
}

TEST_F(TextEditOutput, EndingTheCompositionKeepsItsTextAndStopsTheWatch)
{
    output->setPendingText(U("かな"));
    output->clearSelection();
    EXPECT_EQ(edit.toPlainText(), U("かな"));
    EXPECT_EQ(output->selectedText(), QString());
    edit.insertPlainText(U("abc"));
    EXPECT_EQ(cleared->count(), 0);
}

// text and setText: a round trip changes nothing, text positions are cursor positions.
struct RoundTripCase {
    const char* name;
    const char* html;  // the field's content before
    const char* text;  // what text gives, U+FFFF written as "#"
    std::vector<std::string> sources;
};

class TextEditRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

QString WithImages(const char* text)
{
    QString s = QString::fromUtf8(text);
    s.replace(QLatin1Char('#'), kImage);
    return s;
}

TEST_P(TextEditRoundTrip, TextAndSetTextCoverTheSameText)
{
    const RoundTripCase& c = GetParam();
    QTextEdit edit;
    edit.setHtml(QString::fromUtf8(c.html));
    const QString plainBefore = edit.document()->toPlainText();
    auto output = OutputOver(&edit);
    ASSERT_NE(output, nullptr);

    QList<QString> sources{QString::fromLatin1("stale")};
    const QString text = output->text(&sources);
    EXPECT_EQ(text, WithImages(c.text));
    std::vector<std::string> got;
    for (const QString& s : sources)
        got.push_back(s.toStdString());
    EXPECT_EQ(got, c.sources);
    // Every text position is the cursor position of the same character.
    EXPECT_EQ(text.size(), edit.document()->characterCount() - 1);

    output->setText(text, &sources);
    EXPECT_EQ(edit.document()->toPlainText(), plainBefore);
    QList<QString> again;
    EXPECT_EQ(output->text(&again), text);
    EXPECT_EQ(again, sources);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextEditRoundTrip,
    ::testing::Values(
        RoundTripCase{"Markup", "a&lt;b", "a<b", {}},
        RoundTripCase{"Entity", "&amp;", "&", {}},
        RoundTripCase{"Paragraphs", "<p>one</p><p>two</p>", "one\ntwo", {}},
        RoundTripCase{"Image", "<p>x<img src=\"k.png\"/>&lt;y</p><p>z</p>", "x#<y\nz", {"k.png"}},
        RoundTripCase{"Images", "<img src=\"a.png\"/><img src=\"a.png\"/><img src=\"b.png\"/>", "###",
                      {"a.png", "a.png", "b.png"}},
        RoundTripCase{"Empty", "", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextEditSetText, WritesTextNotMarkupAndPlacesImagesInOrder)
{
    QTextEdit edit;
    edit.setPlainText(U("old"));
    auto output = OutputOver(&edit);
    QList<QString> sources{U("p.png"), U("q.png")};
    output->setText(U("<b>&amp;</b>") + kImage + U("\n") + kImage, &sources);
    EXPECT_EQ(edit.toPlainText(), U("<b>&amp;</b>\uFFFC\n\uFFFC"));
    QList<QString> read;
    EXPECT_EQ(output->text(&read), U("<b>&amp;</b>") + kImage + U("\n") + kImage);
    EXPECT_EQ(read, sources);
    EXPECT_EQ(output->cursorPosition(), 0);
}

TEST(TextEditSetText, PlaceholdersWithoutTheirSourcesEmptyTheField)
{
    QTextEdit edit;
    edit.setPlainText(U("old"));
    auto output = OutputOver(&edit);
    QList<QString> sources{U("p.png")};
    output->setText(U("a") + kImage + kImage, &sources);
    EXPECT_EQ(edit.toPlainText(), QString());
}

TEST(TextEditOther, ClearAndCursor)
{
    QTextEdit edit;
    edit.setPlainText(U("abc"));
    auto output = OutputOver(&edit);
    output->setCursorPosition(2);
    EXPECT_EQ(edit.textCursor().position(), 2);
    EXPECT_FALSE(edit.textCursor().hasSelection());
    output->clear();
    EXPECT_TRUE(edit.document()->isEmpty());
}

TEST(LineEditOther, TextIgnoresTheSourcesAndClearEmpties)
{
    QLineEdit edit(U("abc"));
    auto output = OutputOver(&edit);
    QList<QString> sources{U("kept")};
    EXPECT_EQ(output->text(&sources), U("abc"));
    EXPECT_EQ(sources, QList<QString>{U("kept")});
    output->setText(U("xy"), &sources);
    EXPECT_EQ(edit.text(), U("xy"));
    output->setCursorPosition(1);
    EXPECT_EQ(edit.cursorPosition(), 1);
    output->clear();
    EXPECT_EQ(edit.text(), QString());
}

// Where the factory looks and what it makes.
TEST(CreateKeyboardExternOutput, ALineEditAnywhereWinsOverANearerTextEdit)
{
    QWidget window;
    auto* line = new QLineEdit(&window);
    auto* pane = new QWidget(&window);
    auto* edit = new QTextEdit(pane);
    auto* keyboard = new QWidget(pane);
    auto output = FoundFrom(keyboard);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->widget(), line);
    EXPECT_EQ(output->parent(), nullptr);
    EXPECT_STREQ(output->metaObject()->className(), "IKeyboardExternOutput");
    // Without the line edit the text edit is found.
    delete line;
    auto second = FoundFrom(keyboard);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->widget(), edit);
    EXPECT_STREQ(second->metaObject()->className(), "KeyboardTextEditExternOutput");
    EXPECT_NE(second->qt_metacast("IKeyboardExternOutput"), nullptr);
}

TEST(CreateKeyboardExternOutput, NoFieldOrNoStartGivesNull)
{
    QWidget window;
    auto* keyboard = new QWidget(&window);
    EXPECT_EQ(CreateKeyboardExternOutput(keyboard), nullptr);
    EXPECT_EQ(CreateKeyboardExternOutput(nullptr), nullptr);
}

TEST(IKeyboardExternOutput, TheInterfaceDoesNothingByDefault)
{
    IKeyboardExternOutput output;
    output.setPendingText(U("a"));
    output.insertText(U("a"));
    output.clearSelection();
    QList<QString> sources{U("kept")};
    output.setText(U("a"), &sources);
    output.setCursorPosition(3);
    output.clear();
    EXPECT_EQ(output.widget(), nullptr);
    EXPECT_TRUE(output.selectedText().isNull());
    EXPECT_TRUE(output.text(&sources).isNull());
    EXPECT_EQ(sources.size(), 1);
    EXPECT_EQ(output.cursorPosition(), -1);
}

// Once the host destroys its field, the output is inert: every operation gives its default.
TEST(GoneField, LeavesTheOutputInert)
{
    for (const bool lineEdit : {true, false}) {
        SCOPED_TRACE(lineEdit);
        auto window = std::make_unique<QWidget>();
        QWidget* field = lineEdit ? static_cast<QWidget*>(new QLineEdit(window.get()))
                                  : static_cast<QWidget*>(new QTextEdit(window.get()));
        auto output = FoundFrom(new QWidget(window.get()));
        ASSERT_NE(output, nullptr);
        ASSERT_EQ(output->widget(), field);
        ASSERT_NE(output, nullptr);
        output->setPendingText(U("か"));
        window.reset();
        EXPECT_EQ(output->widget(), nullptr);
        output->setPendingText(U("かな"));
        output->insertText(U("仮名"));
        output->clearSelection();
        QList<QString> sources;
        output->setText(U("x"), &sources);
        output->setCursorPosition(0);
        output->clear();
        EXPECT_TRUE(output->selectedText().isNull());
        EXPECT_TRUE(output->text(&sources).isNull());
        EXPECT_EQ(output->cursorPosition(), -1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
