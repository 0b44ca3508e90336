#include "Ui_Impl_Kestra2CoordKeyboard_ENContainer.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <optional>

#include "CoordKeyboardProxy.h"
#include "CoordKeyboardTables.h"
#include "CvnIcon.h"
#include "KeyboardFrame.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"

// Texts are made with fromLatin1 or fromUtf8, never QStringLiteral: Qt's caches (the font cache
// first) keep copies past the widgets, and a literal's characters would go with the library.

namespace {

using namespace CoordKeyboard;
using Kestra2CoordKeyboardEN::kKeyboardName;
using Kestra2CoordKeyboardEN::kLayoutName;
using Kestra2CoordKeyboardEN::kProxyName;

constexpr int kWidth = 240;
constexpr int kHeight = 188;

// What one build holds while it runs: where it adds the next object, the fonts made so far and
// the pictures decoded so far (each path once: the keys share its pixels). The fonts go at its
// end, the last made first, also when a step throws.
class Build {
public:
    explicit Build(CoordKeyboardProxy* proxy)
        : m_proxy(proxy), m_cursor{proxy->entries.data(), proxy->entries.data() + kRecordSize, false}
    {
    }
    ~Build()
    {
        for (std::size_t i = m_fontsMade; i > 0; --i)
            m_fonts[m_fontOrder[i - 1]].reset();
    }
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;

    void Run()
    {
        m_keyboard = cvnKeyboards::MakeKeyboard(m_proxy, kKeyboardName, QRect(0, 0, kWidth, kHeight), QSize(0, kHeight));
        Record(m_keyboard);
        for (const Step& step : BuildProgram())
            Do(step);
    }

private:
    template <typename T>
    void Record(T* made)
    {
        m_cursor.Add(made);
        m_proxy->count = static_cast<std::size_t>(m_cursor.next - m_proxy->entries.data());
    }

    void Do(const Step& step)
    {
        switch (step.op) {
        case Op::Page: {
            m_page = new QWidget(m_keyboard);
            Record(m_page);
            m_page->setObjectName(QString::fromLatin1(step.name));
            m_column = new QVBoxLayout(m_page);
            Record(m_column);
            m_column->setSpacing(step.a);
            m_column->setContentsMargins(0, 0, 0, 0);
            m_column->setObjectName(QString::fromLatin1(step.other));
            m_column->setContentsMargins(0, 0, 0, 0);
            m_keyParent = m_page;
            break;
        }
        case Op::Spacer: {
            auto* spacer = new QSpacerItem(step.a, step.b, step.horizontal, step.vertical);
            Record(spacer);
            if (m_grid) {
                m_grid->addItem(spacer, m_cell / 3, m_cell % 3, 1, 1, Qt::Alignment());
                ++m_cell;
            } else if (m_row) {
                m_row->addItem(spacer);
            } else {
                m_column->addItem(spacer);
            }
            break;
        }
        case Op::Row:
            m_row = new QHBoxLayout();
            Record(m_row);
            SetUpRow(m_row, step);
            break;
        case Op::EndRow:
            for (std::size_t i = 0; i < kMaxStretches; ++i) {
                if (step.stretch[i] != 0)
                    m_row->setStretch(static_cast<int>(i), step.stretch[i]);
            }
            m_column->addLayout(m_row, 0);
            m_row = nullptr;
            break;
        case Op::Keys:
            for (int i = 0; i < step.a; ++i)
                AddKey();
            break;
        case Op::Grid:
            m_grid = new QGridLayout();
            Record(m_grid);
            m_grid->setObjectName(QString::fromLatin1(step.name));
            m_cell = 0;
            break;
        case Op::EndGrid:
            m_column->addLayout(m_grid, 0);
            m_grid = nullptr;
            break;
        case Op::ControlRow: {
            // On the satellite page the row is the layout of the widget over the picture.
            m_row = m_overlay ? new QHBoxLayout(m_overlay) : new QHBoxLayout();
            Record(m_row);
            Step row{Op::Row, step.name};
            row.a = 8;
            row.setMargins = true;
            row.left = 10;
            row.top = 1;
            row.right = 9;
            row.bottom = 1;
            SetUpRow(m_row, row);
            AddKey();
            AddKey();
            if (!m_overlay)
                m_column->addLayout(m_row, 0);
            m_row = nullptr;
            break;
        }
        case Op::Icon: {
            auto* icon = new CvnIcon(m_page);
            Record(icon);
            icon->setObjectName(QString::fromLatin1(step.name));
            icon->setMinimumSize(QSize(step.a, step.b));
            icon->setImage(Picture(PictureIndex(step.other)));
            if (step.c != 0)
                m_heldIcon = icon;
            else
                m_row->addWidget(icon, 0, Qt::Alignment());
            break;
        }
        case Op::Overlay:
            m_overlay = new QWidget(m_heldIcon);
            Record(m_overlay);
            m_overlay->setObjectName(QString::fromLatin1(step.name));
            m_overlay->setGeometry(QRect(step.a, step.b, step.c, step.d));
            m_keyParent = m_overlay;
            break;
        case Op::EndOverlay:
            m_column->addWidget(m_heldIcon, 0, Qt::Alignment());
            m_heldIcon = nullptr;
            m_overlay = nullptr;
            m_keyParent = m_page;
            break;
        case Op::EndPage:
            for (std::size_t i = 0; i < kMaxStretches; ++i) {
                if (step.stretch[i] != 0)
                    m_column->setStretch(static_cast<int>(i), step.stretch[i]);
            }
            m_keyboard->addPage(m_page);
            m_page = nullptr;
            m_column = nullptr;
            break;
        }
    }

    static void SetUpRow(QHBoxLayout* row, const Step& step)
    {
        if (step.a != kUnset)
            row->setSpacing(step.a);
        row->setObjectName(QString::fromLatin1(step.name));
        if (step.setMargins)
            row->setContentsMargins(step.left, step.top, step.right, step.bottom);
    }

    void AddKey()
    {
        const std::span<const KeyRecord> keys = Keys();
        if (m_nextKey >= keys.size())
            return;
        const KeyRecord& record = keys[m_nextKey++];
        const Style& style = StyleOf(record.style);
        auto* key = new cvnKeyButton(m_keyParent);
        Record(key);
        key->setObjectName(QString::fromLatin1(record.name));
        if (record.minimumWidth != 0 || record.minimumHeight != 0)
            key->setMinimumSize(QSize(record.minimumWidth, record.minimumHeight));
        if (style.font != Font::None)
            key->setFont(FontOf(style.font));
        key->setButtonType(style.type);
        key->setNormalBmp(Face(style.faces, 0));
        key->setFocusedBmp(Face(style.faces, 1));
        key->setPressedBmp(Face(style.faces, 2));
        key->setToggledBmp(Face(style.faces, style.toggledPressed ? 2 : 1));
        if (style.setsCode)
            key->setKeyCode(style.code);
        if (style.shift)
            key->setShiftState(true);
        if (m_grid) {
            m_grid->addWidget(key, m_cell / 3, m_cell % 3, 1, 1, Qt::Alignment());
            ++m_cell;
        } else if (m_row) {
            m_row->addWidget(key, 0, Qt::Alignment());
        }
    }

    const QFont& FontOf(Font wanted)
    {
        const auto at = static_cast<std::size_t>(wanted) - 1;
        if (!m_fonts[at]) {
            QFont& font = m_fonts[at].emplace();
            switch (wanted) {
            case Font::Bold14: font.setPointSize(14); break;
            case Font::Plain16: font.setPointSize(16); break;
            case Font::Bold18: font.setPointSize(18); break;
            case Font::Bold22: font.setPointSize(22); break;
            case Font::Plain18: font.setPointSize(18); break;
            case Font::None: break;
            }
            if (wanted == Font::Bold14 || wanted == Font::Bold18 || wanted == Font::Bold22) {
                font.setBold(true);
                font.setWeight(QFont::Bold);
            }
            m_fontOrder[m_fontsMade++] = at;
        }
        return *m_fonts[at];
    }

    const QPixmap& Face(Faces faces, int form) { return Picture(PictureIndex(FacePath(faces, form))); }

    // Decoded at its first use; one that does not load stays empty and is not tried again.
    const QPixmap& Picture(int index)
    {
        static const QPixmap kNone;
        if (index < 0)
            return kNone;
        const auto at = static_cast<std::size_t>(index);
        if (!m_decoded[at]) {
            m_pictures[at] = QPixmap(QString::fromLatin1(PicturePath(index)));
            m_decoded[at] = true;
        }
        return m_pictures[at];
    }

    CoordKeyboardProxy* m_proxy;
    cvnKeyboards::ProxyCursor m_cursor;
    cvnMultiPageKeyboard* m_keyboard = nullptr;
    QWidget* m_page = nullptr;
    QVBoxLayout* m_column = nullptr;
    QHBoxLayout* m_row = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_cell = 0;
    CvnIcon* m_heldIcon = nullptr;
    QWidget* m_overlay = nullptr;
    QWidget* m_keyParent = nullptr;
    std::size_t m_nextKey = 0;
    std::optional<QFont> m_fonts[kFontCount];
    std::size_t m_fontOrder[kFontCount] = {};
    std::size_t m_fontsMade = 0;
    QPixmap m_pictures[kPictureCount];
    bool m_decoded[kPictureCount] = {};
};

}  // namespace

void Ui_Impl_Kestra2CoordKeyboard_ENContainer::setupUi(int reserved, QWidget* target)
{
    auto* proxy = new CoordKeyboardProxy(target);
    cvnKeyboards::PrepareTarget(target, proxy, kProxyName, kLayoutName, QSize(kWidth, kHeight));
    Build build(proxy);
    build.Run();
    QMetaObject::connectSlotsByName(target);
    proxy->setGeometry(target->rect());
    retranslateUi(reserved, target);
}

void Ui_Impl_Kestra2CoordKeyboard_ENContainer::retranslateUi(int, QWidget* target)
{
    // Only a whole tree this factory built: its proxy is the one object that reaches the keys.
    auto* proxy = target ? dynamic_cast<CoordKeyboardProxy*>(target->findChild<QWidget*>(QString::fromLatin1(kProxyName)))
                         : nullptr;
    if (!proxy || proxy->count != kRecordSize)
        return;
    // Each use its own look-up; an empty text is made, never looked up.
    const auto tr = [](const char* source) { return QCoreApplication::translate(kLayoutName, source); };
    const auto text = [&tr](const char* source) { return source ? tr(source) : QString(); };

    if (auto* keyboard = qobject_cast<cvnMultiPageKeyboard*>(proxy->entries[0].object))
        keyboard->setWindowTitle(tr(TitleText()));
    const std::span<const KeyRecord> keys = Keys();
    std::size_t next = 0;
    for (std::size_t i = 1; i < proxy->count && next < keys.size(); ++i) {
        auto* key = qobject_cast<cvnKeyButton*>(proxy->entries[i].object);
        if (!key)
            continue;
        const KeyRecord& record = keys[next++];
        // Only the key the table put there: a tree changed since leaves the others alone.
        if (key->objectName() != QLatin1String(record.name))
            continue;
        switch (StyleOf(record.style).texts) {
        case Texts::Full:
            key->setText(tr(record.upper));
            key->setKeyStringUpper(tr(record.upper));
            key->setKeyStringLower(tr(record.lower));
            key->setProperty("transBaseUpper", tr(record.upper));
            key->setProperty("transBaseLower", tr(record.lower));
            key->setKeys(text(record.page));
            break;
        case Texts::Label:
            key->setText(text(record.upper));
            key->setKeys(QString());
            break;
        case Texts::Link:
            key->setKeys(tr(record.page));
            break;
        }
    }
}
