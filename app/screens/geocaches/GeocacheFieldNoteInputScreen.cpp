#include "GeocacheFieldNoteInputScreen.h"

#include "BusSettings.h"
#include "CvnVirtualList.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace {

constexpr uint32_t kCustomEntriesSetting = 0x1B0011A3;
// The settings file can be edited over USB: a longer phrase text is not read.
constexpr int kMaxCustomEntriesLength = 8192;
constexpr int kSymbolKeyIndex = 3;
// The side of the empty picture that stands for a face the picture set lacks, in pixels.
constexpr int kMissingFaceSize = 16;

struct Face {
    const char* icon;
    const char* code;
    const char* name;
};

constexpr Face kFaces[] = {
    {":/Icons/i_face_smile.mif", ":)", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "smile")},
    {":/Icons/i_face_big smile.mif", ":D", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "big smile")},
    {":/Icons/i_face_cool.mif", "8D", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "cool")},
    {":/Icons/i_face_blush.mif", ":l", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "blush")},
    {":/Icons/i_face_tongue.mif", ":P", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "tongue")},
    {":/Icons/i_face_evil.mif", "}:)", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "evil")},
    {":/Icons/i_face_wink.mif", ";)", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "wink")},
    {":/Icons/i_face_clown.mif", ":o)", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "clown")},
    {":/Icons/i_face_black eye.mif", "B)", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "black eye")},
    {":/Icons/i_face_eightball.mif", "8", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "eightball")},
    {":/Icons/i_face_frown.mif", ":(", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "frown")},
    {":/Icons/i_face_shy.mif", "8)", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "shy")},
    {":/Icons/i_face_shocked.mif", ":O", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "shocked")},
    {":/Icons/i_face_angry.mif", ":(!", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "angry")},
    {":/Icons/i_face_dead.mif", "xx(", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "dead")},
    {":/Icons/i_face_kisses.mif", ":X", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "kisses")},
    {":/Icons/i_face_approve.mif", "^", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "approve")},
    {":/Icons/i_face_disapprove.mif", "V", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "disapprove")},
    {":/Icons/i_face_question.mif", "?", QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "question")},
};

struct Abbreviation {
    const char* code;
    const char* text;
};

constexpr Abbreviation kAbbreviations[] = {
    {QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "DNF:"),
     QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "Did Not Find")},
    {QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "FTF:"),
     QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "First to Find")},
    {QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "TFTC:"),
     QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "Thanks For The Cache")},
    {QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "TFTH:"),
     QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "Thanks For The Hide")},
    {QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "TNLN:"),
     QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "Took Nothing, Left Nothing")},
    {QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "TNSL:"),
     QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "Took Nothing, Signed Logbook")},
    {QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "[:)]"), QT_TRANSLATE_NOOP("GeocacheFieldNoteInputScreen", "COOL")},
};

QString Tr(const char* text) { return QCoreApplication::translate("GeocacheFieldNoteInputScreen", text); }

QString AddNewEntryText() { return Tr("Add new custom entry..."); }

}  // namespace

GeocacheFieldNoteInputScreen::GeocacheFieldNoteInputScreen(QObject* owner, QWidget* parent)
    : TextInputScreen(owner, parent, QStringLiteral("GeocacheFieldNoteInputScreen"))
{
    ShowEmotionKey(true);
    LoadEmotionSymbols();
    CollectNavigationKeys();
    for (const Face& face : kFaces) {
        m_iconToCode.insert(QLatin1String(face.icon), QLatin1String(face.code));
        QPixmap image(QLatin1String(face.icon));
        if (image.isNull()) {
            image = QPixmap(kMissingFaceSize, kMissingFaceSize);
            image.fill(Qt::transparent);
        }
        m_faceImages.insert(QLatin1String(face.icon), image);
    }
    if (QTextEdit* field = RichField()) {
        field->installEventFilter(this);
        AddFaceResources();
    }
    if (CvnVirtualList* list = SymbolList()) {
        m_pItemCtrl = new EmotionSymbolsListItem(nullptr);
        m_pItemCtrl->hide();
        m_listController = std::make_unique<cvnCListController>(list, this, this, this);
        list->installEventFilter(this);
        // A tap on a row activates it, as Return does.
        connect(list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            if (index.isValid())
                ActivateEntry(index.row());
        });
        list->hide();
    }
    if (cvnKBContainer* container = KeyboardContainer()) {
        if (cvnMultiPageKeyboard* keyboard = container->keyboard()) {
            disconnect(keyboard, SIGNAL(currentChanged(int)), this, SLOT(onChangePage(int)));
            connect(keyboard, SIGNAL(currentChanged(int)), this, SLOT(onChangePage(int)));
        }
    }
    if (auto* key = findChild<cvnKeyButton*>(QStringLiteral("emotionSymbols"))) {
        disconnect(key, qOverload<int>(&cvnKeyButton::clicked), this, &GeocacheFieldNoteInputScreen::translateControlKeys);
        connect(key, qOverload<int>(&cvnKeyButton::clicked), this, &GeocacheFieldNoteInputScreen::translateControlKeys);
    }
}

GeocacheFieldNoteInputScreen::~GeocacheFieldNoteInputScreen()
{
    // The filter looks the children up by name: while they are torn down it must not run.
    if (QTextEdit* field = RichField())
        field->removeEventFilter(this);
    if (CvnVirtualList* list = SymbolList())
        list->removeEventFilter(this);
    m_listController.reset();
    delete m_pItemCtrl;
    m_pItemCtrl = nullptr;
}

QTextEdit* GeocacheFieldNoteInputScreen::RichField() const
{
    return findChild<QTextEdit*>(QStringLiteral("editField"));
}

CvnVirtualList* GeocacheFieldNoteInputScreen::SymbolList() const
{
    return findChild<CvnVirtualList*>(QStringLiteral("emotionSymbolsList"));
}

void GeocacheFieldNoteInputScreen::SetEditedField(const QString& fieldName, const QString& text, int maxLength)
{
    TextInputScreen::SetEditedField(fieldName, text, maxLength);
    // The base fills only a one-line field.
    if (QTextEdit* field = RichField()) {
        field->clear();
        AddFaceResources();
        SetText(text);
        field->setFocus();
    }
}

void GeocacheFieldNoteInputScreen::LoadEmotionSymbols()
{
    m_entries.clear();
    for (const Abbreviation& entry : kAbbreviations)
        m_entries.append({QString(), Tr(entry.code), Tr(entry.text)});
    m_entries.append({QString(), QString(), AddNewEntryText()});
    for (const Face& face : kFaces)
        m_entries.append({QLatin1String(face.icon), QString(), Tr(face.name)});

    const std::optional<cvnCSettingValue> value = ReadBusSetting(kCustomEntriesSetting);
    if (!value || value->GetText() == nullptr)
        return;
    const QString stored = QString::fromUtf16(value->GetText());
    if (stored.isEmpty() || stored.size() > kMaxCustomEntriesLength)
        return;
    int at = m_entries.size();
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].icon.isEmpty() && m_entries[i].code.isEmpty() && m_entries[i].text == AddNewEntryText()) {
            at = i;
            break;
        }
    }
    for (const QString& part : stored.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_entries.insert(at++, {QString(), QString(), part});
}

QString GeocacheFieldNoteInputScreen::IconToCode(const QString& icon) const
{
    const auto it = m_iconToCode.constFind(icon);
    if (it == m_iconToCode.constEnd())
        return QString();
    return QLatin1Char('[') + it.value() + QLatin1Char(']');
}

QString GeocacheFieldNoteInputScreen::CodeToIcon(const QString& code) const
{
    QString bare = code;
    bare.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    for (auto it = m_iconToCode.constBegin(); it != m_iconToCode.constEnd(); ++it) {
        if (it.value() == bare)
            return it.key();
    }
    return QString();
}

void GeocacheFieldNoteInputScreen::addText(QString text)
{
    QTextEdit* field = RichField();
    if (field == nullptr || text.isEmpty())
        return;
    QTextCursor cursor = field->textCursor();
    cursor.insertText(text);
    field->setTextCursor(cursor);
    field->ensureCursorVisible();
    field->setFocus();
}

void GeocacheFieldNoteInputScreen::InsertText(const QString& text)
{
    addText(text);
}

void GeocacheFieldNoteInputScreen::AddFaceResources() const
{
    QTextEdit* field = RichField();
    if (field == nullptr)
        return;
    QTextDocument* document = field->document();
    // Under the address the picture handler asks for: a ":/" name is taken as "qrc:/".
    for (auto it = m_faceImages.cbegin(); it != m_faceImages.cend(); ++it)
        document->addResource(QTextDocument::ImageResource, QUrl(QLatin1String("qrc") + it.key()), it.value());
}

QTextImageFormat GeocacheFieldNoteInputScreen::FaceFormat(const QString& icon) const
{
    QTextImageFormat image;
    image.setName(icon);
    return image;
}

void GeocacheFieldNoteInputScreen::addImage(QString icon, QString /*ignored*/)
{
    addImage(icon);
}

void GeocacheFieldNoteInputScreen::addImage(QString icon)
{
    QTextEdit* field = RichField();
    if (field == nullptr || icon.isEmpty())
        return;
    QTextCursor cursor = field->textCursor();
    cursor.insertImage(FaceFormat(icon));
    field->setTextCursor(cursor);
    field->ensureCursorVisible();
    field->setFocus();
}

void GeocacheFieldNoteInputScreen::SetText(const QString& text)
{
    QTextEdit* field = RichField();
    if (field == nullptr)
        return;
    // A part after "[" that runs to a "]" is a code: a face when it names one, otherwise it stays
    // text with its brackets, so the store's "[Time to Find: 5 min]" keeps its characters. One
    // edit block: the field lays the note out once, not once per piece.
    QTextCursor cursor = field->textCursor();
    cursor.beginEditBlock();
    const QStringList parts = text.split(QLatin1Char('['));
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (i == 0) {
            cursor.insertText(part);
            continue;
        }
        const int close = part.indexOf(QLatin1Char(']'));
        if (close > 0) {
            const QString icon = CodeToIcon(part.left(close));
            if (!icon.isEmpty()) {
                cursor.insertImage(FaceFormat(icon));
                cursor.insertText(part.mid(close + 1));
                continue;
            }
        }
        cursor.insertText(QLatin1Char('[') + part);
    }
    cursor.endEditBlock();
    field->setTextCursor(cursor);
    field->ensureCursorVisible();
    field->setFocus();
}

QString GeocacheFieldNoteInputScreen::GetText() const
{
    // Every block, so line breaks survive; a picture that is no face is dropped.
    QTextEdit* field = RichField();
    if (field == nullptr)
        return QString();
    QString out;
    const QTextDocument* document = field->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block != document->begin())
            out += QLatin1Char('\n');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                // Equal pictures side by side share one fragment.
                const QString code = IconToCode(format.toImageFormat().name());
                for (int n = 0; n < fragment.length(); ++n)
                    out += code;
            } else {
                out += fragment.text();
            }
        }
    }
    return out;
}

int GeocacheFieldNoteInputScreen::CodedLength() const
{
    QTextEdit* field = RichField();
    return field != nullptr ? field->document()->characterCount() - 1 : 0;
}

void GeocacheFieldNoteInputScreen::MoveCursor(int direction)
{
    QTextEdit* field = RichField();
    if (field == nullptr)
        return;
    QTextCursor cursor = field->textCursor();
    if (direction == 1) {
        if (cursor.atEnd())
            return;
        cursor.movePosition(QTextCursor::NextCharacter);
    } else if (direction == 0) {
        cursor.movePosition(QTextCursor::PreviousCharacter);
    }
    field->setTextCursor(cursor);
}

void GeocacheFieldNoteInputScreen::Backspace()
{
    if (QTextEdit* field = RichField()) {
        QTextCursor cursor = field->textCursor();
        cursor.deletePreviousChar();
        field->setTextCursor(cursor);
    }
}

void GeocacheFieldNoteInputScreen::ActivateEntry(int row)
{
    if (row < 0 || row >= m_entries.size())
        return;
    const EmotionSymbolEntry entry = m_entries[row];
    if (!entry.icon.isEmpty()) {
        addImage(entry.icon);
    } else if (!entry.code.isEmpty()) {
        QString code = entry.code;
        if (code.endsWith(QLatin1Char(':')))
            code.chop(1);
        addText(code);
    } else if (entry.text == AddNewEntryText()) {
        emit addEmotionSymbolsListNewItem();
    } else {
        addText(entry.text);
    }
}

int GeocacheFieldNoteInputScreen::GetRowCount(const QModelIndex& /*parent*/) const
{
    return m_entries.size();
}

void GeocacheFieldNoteInputScreen::FillItemCtrl(const QModelIndex& index, EmotionSymbolsListItem* widget,
                                                const QStyleOptionViewItem& option, int /*flags*/)
{
    const int row = index.row();
    if (widget == nullptr || row < 0 || row >= m_entries.size())
        return;
    CvnVirtualList* list = SymbolList();
    const bool current = list != nullptr && list->currentIndex().row() == row;
    const QStyle::State state = m_listFocused && current ? QStyle::State_HasFocus : option.state;
    const EmotionSymbolEntry& entry = m_entries[row];
    if (!entry.icon.isEmpty())
        EmotionSymbolsListItem::FillImageEntry(widget, entry.text, QPixmap(entry.icon), state);
    else
        EmotionSymbolsListItem::FillTextEntry(widget, entry.text, entry.code, state);
}

void GeocacheFieldNoteInputScreen::translateControlKeys(int key)
{
    CvnVirtualList* list = SymbolList();
    if (key == Qt::Key_Context1 && list != nullptr) {
        SetLetterKeysVisible(false);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->minimum());
        list->show();
        list->raise();
        ShowEmotionKey(false);
    }
    TextInputScreen::translateControlKeys(key);
}

void GeocacheFieldNoteInputScreen::onChangePage(int page)
{
    if (page == 0) {
        SetLetterKeysVisible(true);
        ShowEmotionKey(true);
    } else if (page == 1) {
        if (CvnVirtualList* list = SymbolList()) {
            list->hide();
            list->setCurrentIndex(QModelIndex());
        }
        m_listFocused = false;
        m_navigationIndex = kSymbolKeyIndex;
        m_savedListIndex = QModelIndex();
    }
}

void GeocacheFieldNoteInputScreen::ShowEmotionKey(bool show)
{
    cvnKBContainer* container = KeyboardContainer();
    cvnMultiPageKeyboard* keyboard = container != nullptr ? container->keyboard() : nullptr;
    auto* key = findChild<cvnKeyButton*>(QStringLiteral("emotionSymbols"));
    if (keyboard == nullptr || key == nullptr)
        return;
    if (key->parentWidget() != keyboard)
        key->setParent(keyboard);
    // On the keyboard's bottom edge, also after the keyboard changed its height.
    key->move(key->x(), keyboard->height() - key->height());
    auto* symbolKey = keyboard->findChild<cvnKeyButton*>(QStringLiteral("symbolKey"));
    if (symbolKey == nullptr)
        return;
    key->setVisible(show);
    key->setHasFocus(show);
    symbolKey->setVisible(!show);
    symbolKey->setHasFocus(!show);
    (show ? key : symbolKey)->raise();
    m_navigationIndex = show ? -1 : kSymbolKeyIndex;
}

void GeocacheFieldNoteInputScreen::SetLetterKeysVisible(bool visible)
{
    cvnKBContainer* container = KeyboardContainer();
    cvnMultiPageKeyboard* keyboard = container != nullptr ? container->keyboard() : nullptr;
    if (keyboard == nullptr)
        return;
    auto* grid = keyboard->findChild<QGridLayout*>(QStringLiteral("gridLayout_Alpha"));
    if (grid == nullptr)
        return;
    for (int i = 0; i < grid->count(); ++i) {
        if (QWidget* widget = grid->itemAt(i)->widget())
            widget->setVisible(visible);
    }
}

void GeocacheFieldNoteInputScreen::CollectNavigationKeys()
{
    m_navigationKeys.clear();
    for (const char* name : {"btnBackspace", "moveRight", "moveLeft", "symbolKey", "okKey"}) {
        if (auto* key = findChild<cvnKeyButton*>(QLatin1String(name)))
            m_navigationKeys.append(key);
    }
}

void GeocacheFieldNoteInputScreen::MarkKey(int index, bool on)
{
    if (index < 0 || index >= m_navigationKeys.size())
        return;
    m_navigationKeys[index]->setHasFocus(on);
    m_navigationKeys[index]->update();
}

bool GeocacheFieldNoteInputScreen::eventFilter(QObject* watched, QEvent* event)
{
    CvnVirtualList* list = SymbolList();
    const bool listShown = list != nullptr && list->isVisible();
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Plus || key == Qt::Key_Minus || key == Qt::Key_Return)
            return true;
        // Up and Down never reach the field: they walk the list or the keys, not the lines.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && watched != list) {
            if (listShown) {
                QCoreApplication::sendEvent(list, event);
                if (QTextEdit* field = RichField())
                    field->setFocus();
            } else {
                TextInputScreen::eventFilter(watched, event);
            }
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && watched != list) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Plus || key == Qt::Key_Minus) && list != nullptr && m_listFocused) {
            const int last = m_entries.size() - 1;
            QScrollBar* bar = list->verticalScrollBar();
            bar->setValue(key == Qt::Key_Minus ? bar->maximum() : bar->minimum());
            if (m_listController)
                m_listController->SetCurrentRow(key == Qt::Key_Minus ? last : 0);
            return true;
        }
        if (key == Qt::Key_Return && m_listFocused && list != nullptr)
            ActivateEntry(list->currentIndex().row());
        if ((key == Qt::Key_Left || key == Qt::Key_Right) && listShown && !m_navigationKeys.isEmpty()) {
            MarkKey(m_navigationIndex, false);
            if (!m_listFocused || m_navigationIndex == -1) {
                const int count = m_navigationKeys.size();
                m_navigationIndex = key == Qt::Key_Right ? (m_navigationIndex + 1) % count
                                                         : (m_navigationIndex <= 0 ? count - 1 : m_navigationIndex - 1);
            }
            MarkKey(m_navigationIndex, true);
            m_savedListIndex = list->currentIndex();
            m_listFocused = false;
            list->viewport()->update();
            return true;
        }
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && listShown) {
            if (QTextEdit* field = RichField())
                field->setFocus();
            if (!m_listFocused) {
                if (m_savedListIndex.isValid())
                    list->setCurrentIndex(m_savedListIndex);
                m_listFocused = true;
                MarkKey(m_navigationIndex, false);
            }
            return true;
        }
    }
    return TextInputScreen::eventFilter(watched, event);
}
