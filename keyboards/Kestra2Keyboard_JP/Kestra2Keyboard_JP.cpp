#include "Kestra2Keyboard_JP.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>

#include "CJapaneseDictionary.h"
#include "CvnBacking.h"
#include "CvnPushButton.h"
#include "CvnScrollArea.h"
#include "IKeyboardExternOutput.h"
#include "KanjiTemplateSet.h"
#include "RomajiConversion.h"
#include "Ui_Impl_kestra2KanjiMatrix.h"
#include "cvnHostProgram.h"
#include "cvnKBContainer.h"
#include "cvnKeyExtWidget.h"
#include "cvnKeyButton.h"
#include "cvnMultiPageKeyboard.h"

namespace {

// The small ya, yu and yo of hiragana and katakana, ended by 0.
constexpr int kSmallKana[] = {0x3083, 0x3085, 0x3087, 0x30E3, 0x30E5, 0x30E7, 0};

const QString kKanjiList = QStringLiteral("kanjiList");
const QString kKeyboard = QStringLiteral("Kestra2Keyboard_JP");

// Closes and frees every widget of the layout; by deleteLater, as one of them may be the key
// whose click is being handled.
void EmptyLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->close();
            widget->deleteLater();
        }
        delete item;
    }
}

QLayout* BarLayout(QWidget* proxy)
{
    QWidget* bar = proxy ? proxy->findChild<QWidget*>(kKanjiList) : nullptr;
    return bar ? bar->findChild<QLayout*>() : nullptr;
}

}  // namespace

Kestra2Keyboard_JP::Kestra2Keyboard_JP()
{
    m_dictionary = CJapaneseDictionary::Open(CJapaneseDictionary::PathBeside(cvnHost::ModuleDevicePath()));
    m_templates = std::make_unique<KanjiTemplateSet>(this);
    for (const int* unit = kSmallKana; *unit != 0; ++unit)
        m_smallKana.append(*unit);
}

Kestra2Keyboard_JP::~Kestra2Keyboard_JP()
{
    disconnectDeleteKeys();
    dropKanjiMatrix();
    m_dictionary.reset();
    m_templates.reset();
    m_output.reset();
}

void Kestra2Keyboard_JP::dropKanjiMatrix()
{
    if (m_matrix) {
        m_matrix->setParent(nullptr);
        delete m_matrix.data();
    }
    m_matrixUi.reset();
    m_matrixPainter.reset();
    m_matrixPixmap.reset();
    m_matrixCells.clear();
    m_selectedCell = -1;
    m_highlightState = 0;
}

// A new tree: what was bound to the previous one (its field, container, delete keys and matrix)
// is bound again on first use, and a composition under way there is over.
void Kestra2Keyboard_JP::unbindTree()
{
    disconnectDeleteKeys();
    if (m_hostWidget)
        m_hostWidget->removeEventFilter(this);
    if (m_outputWidget)
        m_outputWidget->removeEventFilter(this);
    dropKanjiMatrix();
    m_output.reset();
    m_outputWidget = nullptr;
    m_container = nullptr;
    m_hostWidget = nullptr;
    m_romaji.clear();
    m_compositionHead.clear();
    m_composition.clear();
    m_candidates.clear();
    m_okuriKeys.clear();
}

void Kestra2Keyboard_JP::setupUi(int reserved, QWidget* target)
{
    Ui_Impl_Kestra2Keyboard_JPContainer::setupUi(reserved, target);
    unbindTree();
    m_formProxy = target ? target->findChild<QWidget*>() : nullptr;
    m_alphaPageKey = nullptr;
    m_digitPageKey = nullptr;
    if (!m_formProxy)
        return;
    if (auto* open = m_formProxy->findChild<QAbstractButton*>(QStringLiteral("openKanjiMatrixButton"))) {
        connect(open, SIGNAL(clicked()), this, SLOT(openKanjiMatrix()));
        open->setFocusPolicy(Qt::NoFocus);
    }
    const QList<cvnKeyButton*> keys = m_formProxy->findChildren<cvnKeyButton*>();
    for (cvnKeyButton* key : keys) {
        // The host's field keeps the focus, and with it the selected pending text.
        key->setFocusPolicy(Qt::NoFocus);
        if (key->buttonType() == cvnKeyButton::Regular) {
            connect(key, SIGNAL(clicked()), this, SLOT(onKeyButtonClicked()));
            if (key->text() == QLatin1String("A")) {
                m_alphaPageKey = key;
                key->installEventFilter(this);
            } else if (key->text() == QLatin1String("1")) {
                m_digitPageKey = key;
                key->installEventFilter(this);
            }
        } else if (key->objectName() == QLatin1String("removeSelection")) {
            connect(key, SIGNAL(clicked()), this, SLOT(onRemoveSelection()));
        } else if (key->objectName() == QLatin1String("hiraganaKatakana")) {
            connect(key, SIGNAL(clicked()), this, SLOT(onHiraganaKatakana()));
        }
    }
    m_templates->selectBar();
    m_templates->loadTemplates(m_formProxy->findChild<QWidget*>(kKanjiList));
}

bool Kestra2Keyboard_JP::ensureOutput()
{
    if (m_output && m_output->widget())
        return true;
    // The field went with its screen: the next one is found again.
    m_output.reset();
    if (!m_formProxy)
        return false;
    m_output.reset(CreateKeyboardExternOutput(m_formProxy->parentWidget()));
    if (!m_output)
        return false;
    connect(m_output.get(), SIGNAL(clearJapanInput()), this, SLOT(onRemoveSelection()));
    m_outputWidget = m_output->widget();
    return true;
}

bool Kestra2Keyboard_JP::findContainer()
{
    if (m_container)
        return true;
    if (!m_formProxy)
        return false;
    for (QWidget* ancestor = m_formProxy->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* container = ancestor->findChild<cvnKBContainer*>()) {
            m_container = container;
            m_hostWidget = container->parentWidget();
            return true;
        }
    }
    return false;
}

bool Kestra2Keyboard_JP::connectDeleteKeys()
{
    m_deleteKeys.removeAll(nullptr);
    if (!m_deleteKeys.isEmpty())
        return true;
    if (!findContainer() || !m_container->parentWidget())
        return false;
    const QList<cvnKeyButton*> keys = m_container->parentWidget()->findChildren<cvnKeyButton*>();
    for (cvnKeyButton* key : keys) {
        const auto isDelete = [](Qt::Key code) { return code == Qt::Key_Backspace || code == Qt::Key_Delete; };
        if (!isDelete(key->keyCode()) && !isDelete(key->secondKeyCode()))
            continue;
        disconnect(key, SIGNAL(clicked(int)), this, SLOT(deleteHandler(int)));
        connect(key, SIGNAL(clicked(int)), this, SLOT(deleteHandler(int)), Qt::DirectConnection);
        key->setFocusPolicy(Qt::NoFocus);
        m_deleteKeys.append(key);
    }
    return true;
}

void Kestra2Keyboard_JP::disconnectDeleteKeys()
{
    for (const QPointer<QObject>& key : std::as_const(m_deleteKeys)) {
        if (key)
            disconnect(key, SIGNAL(clicked(int)), this, SLOT(deleteHandler(int)));
    }
    m_deleteKeys.clear();
}

QString Kestra2Keyboard_JP::convert(const QString& romaji) const
{
    const std::u16string kana = ConvertRomajiToKana(romaji.toStdU16String(), m_inputMode == Hiragana);
    return QString::fromStdU16String(kana);
}

bool Kestra2Keyboard_JP::isKanaReading(const QString& text) const
{
    if (m_inputMode == Latin || text.isEmpty())
        return false;
    for (QChar unit : text) {
        if (unit.unicode() < 0x3040 || unit.unicode() > 0x30FF)
            return false;
    }
    return true;
}

void Kestra2Keyboard_JP::onKeyButtonClicked()
{
    auto* key = qobject_cast<QAbstractButton*>(sender());
    if (!key)
        return;
    const QString caption = key->text();
    if (!ensureOutput())
        return;
    if (m_inputMode == Latin) {
        m_output->insertText(caption);
        return;
    }
    const QString letters = caption.toLower();
    if (!connectDeleteKeys())
        return;
    m_romaji += letters;
    m_composition = m_compositionHead + convert(m_romaji);
    m_output->setPendingText(m_composition);
    rememberOkuriKey();
    if (isKanaReading(m_composition))
        lookupCandidates(m_composition);
}

void Kestra2Keyboard_JP::rememberOkuriKey()
{
    if (m_romaji.size() < 2 || m_inputMode == Latin)
        return;
    const QString prefix = convert(m_romaji.left(m_romaji.size() - 1));
    if (isKanaReading(prefix))
        m_okuriKeys.append(prefix + m_romaji.back());
}

void Kestra2Keyboard_JP::deleteHandler(int keyCode)
{
    if (m_inputMode == Latin)
        return;
    if (keyCode == Qt::Key_Backspace)
        backspaceComposition();
    else if (keyCode == Qt::Key_Delete)
        onRemoveSelection();
}

void Kestra2Keyboard_JP::backspaceComposition()
{
    if (m_composition.isEmpty())
        return;
    // A small ya, yu or yo goes with the kana before it.
    const bool small = m_smallKana.contains(int(m_composition.back().unicode()));
    m_composition.chop(small ? 2 : 1);
    if (m_composition.isEmpty()) {
        onRemoveSelection();
        return;
    }
    if (!m_output)
        return;
    m_output->setPendingText(m_composition);
    // Keep composition == head + conversion of the romaji: the longest typed prefix that still
    // gives the rest of the shortened text, or else the whole text as the head (after a mode
    // switch the head holds kana that no romaji gives any more).
    bool kept = false;
    if (m_composition.size() >= m_compositionHead.size() && m_composition.startsWith(m_compositionHead)) {
        const QString rest = m_composition.mid(m_compositionHead.size());
        for (qsizetype length = m_romaji.size() - 1; length >= 0 && !kept; --length) {
            if (convert(m_romaji.left(length)) == rest) {
                m_romaji.truncate(length);
                kept = true;
            }
        }
    }
    if (!kept) {
        m_compositionHead = m_composition;
        m_romaji.clear();
    }
    if (!m_okuriKeys.isEmpty() && isKanaReading(m_composition))
        m_okuriKeys.removeLast();
    if (isKanaReading(m_composition))
        lookupCandidates(m_composition);
    if (m_matrix && m_matrix->isVisible()) {
        layoutKanjiMatrix();
        m_matrixStale = false;
    }
}

void Kestra2Keyboard_JP::onRemoveSelection()
{
    if (!ensureOutput())
        return;
    m_output->clearSelection();
    m_romaji.clear();
    m_compositionHead.clear();
    m_composition.clear();
    m_candidates.clear();
    m_okuriKeys.clear();
    disconnectDeleteKeys();
    m_matrixStale = true;
    if (m_matrix && m_matrix->isVisible())
        layoutKanjiMatrix();
    emptyCandidateBar();
}

void Kestra2Keyboard_JP::onHiraganaKatakana()
{
    QString caption;
    switch (m_inputMode) {
    case Hiragana:
        m_inputMode = Katakana;
        caption = QString(QChar(0x82F1));
        break;
    case Katakana:
        onRemoveSelection();
        m_inputMode = Latin;
        caption = QString(QChar(0x3042));
        break;
    default:
        m_inputMode = Hiragana;
        caption = QString(QChar(0x30AB));
        break;
    }
    if (m_formProxy) {
        if (auto* key = m_formProxy->findChild<cvnKeyButton*>(QStringLiteral("hiraganaKatakana")))
            key->setText(caption);
    }
    m_romaji.clear();
    m_okuriKeys.clear();
    if (m_output)
        m_compositionHead = m_output->selectedText();
}

QStringList Kestra2Keyboard_JP::lookupParts(const QString& key)
{
    if (!m_dictionary)
        return {};
    const QString value = QString::fromStdU16String(m_dictionary->Lookup(key.toStdU16String()));
    return value.split(QLatin1Char(' '), Qt::SkipEmptyParts, Qt::CaseSensitive);
}

void Kestra2Keyboard_JP::lookupCandidates(const QString& reading)
{
    m_candidates = lookupParts(reading);
    if (!m_okuriKeys.isEmpty() && !m_okuriKeys.back().isEmpty()) {
        const QStringList parts = lookupParts(m_okuriKeys.back());
        QString okurigana;
        if (reading.size() >= 2) {
            const QChar last = reading.back();
            if (!m_smallKana.contains(int(last.unicode())))
                okurigana = last;
            else if (reading.size() >= 3)
                okurigana = reading.at(reading.size() - 2);
        }
        if (!okurigana.isEmpty()) {
            for (const QString& part : parts)
                m_candidates.append(part + okurigana);
        }
    }
    fillCandidateBar();
    m_matrixStale = true;
    if (m_matrix)
        return;
    QWidget* matrix = createKanjiMatrix();
    if (!matrix)
        return;
    m_matrix = matrix;
    m_matrixCanvas = matrix->findChild<QWidget*>(QStringLiteral("scrollAreaWidgetContents"));
    if (!m_matrixCanvas)
        return;
    m_matrixPainter = std::make_unique<QPainter>();
    if (!connect(this, SIGNAL(kanjiSelected(QString)), this, SLOT(processKanji(QString)), Qt::UniqueConnection)
        && !receivers(SIGNAL(kanjiSelected(QString))))
        return;
    m_matrixCanvas->installEventFilter(this);
}

void Kestra2Keyboard_JP::emptyCandidateBar()
{
    if (QLayout* layout = BarLayout(m_formProxy))
        EmptyLayout(layout);
}

void Kestra2Keyboard_JP::fillCandidateBar()
{
    QWidget* bar = m_formProxy ? m_formProxy->findChild<QWidget*>(kKanjiList) : nullptr;
    QLayout* layout = bar ? bar->findChild<QLayout*>() : nullptr;
    auto* box = qobject_cast<QBoxLayout*>(layout);
    if (!layout)
        return;
    m_templates->selectBar();
    EmptyLayout(layout);
    std::vector<int> spans;
    for (const QString& candidate : std::as_const(m_candidates)) {
        spans.push_back(m_templates->fitTemplate(candidate) + 1);
        // Later candidates are never tried once one does not fit.
        if (spans.size() > std::size_t(KanjiMatrixLayout::kBarUnits))
            break;
    }
    const int shown = KanjiMatrixLayout::BarCount(spans);
    for (int i = 0; i < shown; ++i) {
        cvnKeyButton* button = m_templates->makeCandidateButton(m_candidates[i], spans[i] - 1, bar);
        if (!button)
            continue;
        if (box)
            box->addWidget(button, spans[i], Qt::AlignLeft);
        else
            layout->addWidget(button);
        button->show();
    }
}

QWidget* Kestra2Keyboard_JP::createKanjiMatrix()
{
    if (!m_templates || !findContainer())
        return nullptr;
    auto* widget = new QWidget(m_container);
    widget->setObjectName(QStringLiteral("kanjiMatrix"));
    widget->hide();
    m_matrixUi = std::make_unique<Ui_Impl_kestra2KanjiMatrix>();
    m_matrixUi->setupUi(0, widget);
    m_templates->selectMatrix();
    auto* scrollArea = widget->findChild<CvnScrollArea*>();
    if (!m_templates->loadTemplates(widget) || !scrollArea) {
        // Nothing refers to a matrix that failed: it goes at once, and the next lookup tries again.
        delete widget;
        m_matrixUi.reset();
        return nullptr;
    }
    widget->move(0, 0);
    widget->resize(m_container->size());
    scrollArea->resize(widget->size());
    m_matrixScrollBar = scrollArea->verticalScrollBar();
    if (auto* backing = widget->findChild<CvnBacking*>())
        backing->resize(widget->size());
    return widget;
}

void Kestra2Keyboard_JP::layoutKanjiMatrix()
{
    if (!m_templates || !m_matrixScrollBar || !m_matrixCanvas)
        return;
    m_templates->selectMatrix();
    std::vector<int> spans;
    for (const QString& candidate : std::as_const(m_candidates))
        spans.push_back(m_templates->fitTemplate(candidate) + 1);
    m_matrixCells = KanjiMatrixLayout::LayoutCells(spans);
    for (MatrixCell& cell : m_matrixCells)
        cell.templateButton = m_templates->templateAt(cell.span - 1);
    const int rows = std::max(1, KanjiMatrixLayout::RowCount(m_matrixCells));
    const QSize size(m_matrixCanvas->width(), m_templates->unitHeight() * rows);
    m_matrixPixmap = std::make_unique<QPixmap>(size);
    m_matrixPixmap->fill(Qt::transparent);
    m_lastExposedRect = QRect();
    m_matrixCanvas->setMinimumSize(size);
    m_matrixCanvas->resize(size);
    m_matrixScrollBar->setValue(m_matrixScrollBar->minimum());
}

bool Kestra2Keyboard_JP::paintKanjiMatrix(QEvent* event)
{
    if (!m_templates || !m_matrixPixmap || !m_matrixPainter || m_matrixCells.size() != std::size_t(m_candidates.size()))
        return false;
    m_templates->selectMatrix();
    const int unitWidth = m_templates->unitWidth();
    const int unitHeight = m_templates->unitHeight();
    if (unitWidth <= 0 || unitHeight <= 0)
        return false;
    m_exposedRect = static_cast<QPaintEvent*>(event)->rect();
    if (m_exposedRect.bottom() > m_lastExposedRect.bottom()) {
        m_pendingBand = QRect(QPoint(m_exposedRect.left(), m_lastExposedRect.bottom() - 1),
                              QPoint(m_exposedRect.right(), m_exposedRect.bottom() - 1));
    } else {
        m_pendingBand = QRect();
    }
    QPainter& painter = *m_matrixPainter;
    painter.begin(m_matrixPixmap.get());
    const auto cellRect = [&](const MatrixCell& cell) {
        return QRect(cell.column * unitWidth, cell.row * unitHeight, cell.templateButton->width(),
                     cell.templateButton->height());
    };
    const auto caption = [&](const MatrixCell& cell, const QString& text) {
        return cell.span == KanjiMatrixLayout::kRowUnits ? m_templates->elideCaption(text, cell.templateButton->width())
                                                         : text;
    };
    QFont font = m_templates->captionFont();
    font.setWeight(QFont::Normal);
    if (m_highlightState != 0 && m_selectedCell >= 0 && m_selectedCell < int(m_matrixCells.size())
        && m_matrixCells[m_selectedCell].templateButton) {
        const MatrixCell& cell = m_matrixCells[m_selectedCell];
        const QString text = m_candidates[m_selectedCell];
        painter.setFont(font);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        const QPixmap picture =
            m_highlightState == 1 ? cell.templateButton->pressed() : cell.templateButton->normal();
        const QRect rect(m_highlightPos, cellRect(cell).size());
        if (!picture.isNull())
            painter.drawPixmap(m_highlightPos, picture);
        else  // without the template's pictures, the key's own colours
            painter.fillRect(rect, m_highlightState == 1 ? QColor(236, 132, 38, 200) : QColor(Qt::transparent));
        if (m_highlightState == 2)
            m_selectedCell = -1;
        painter.drawText(cellRect(cell), Qt::AlignHCenter | Qt::AlignVCenter, caption(cell, text));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    m_highlightState = 0;
    if (m_pendingBand.isValid()) {
        const int firstRow = m_pendingBand.top() / unitHeight;
        const int lastRow = (m_pendingBand.bottom() - 1) / unitHeight;
        painter.setFont(font);
        for (std::size_t i = 0; i < m_matrixCells.size(); ++i) {
            MatrixCell& cell = m_matrixCells[i];
            if (cell.row < firstRow || cell.painted)
                continue;
            if (cell.row > lastRow)
                break;
            if (!cell.templateButton)
                continue;
            painter.drawText(cellRect(cell), Qt::AlignHCenter | Qt::AlignVCenter, caption(cell, m_candidates[int(i)]));
            cell.painted = true;
        }
    }
    painter.end();
    painter.begin(m_matrixCanvas);
    painter.drawPixmap(m_exposedRect, *m_matrixPixmap, m_exposedRect);
    painter.end();
    m_lastExposedRect = m_exposedRect;
    return true;
}

void Kestra2Keyboard_JP::selectMatrixCell(int index, bool wideMargin)
{
    if (index < 0 || index >= int(m_matrixCells.size()) || !m_matrixCanvas)
        return;
    m_highlightState = 2;
    m_matrixCanvas->repaint();
    m_highlightState = 1;
    m_selectedCell = index;
    const MatrixCell& cell = m_matrixCells[index];
    m_templates->selectMatrix();
    m_highlightPos = QPoint(cell.column * m_templates->unitWidth(), cell.row * m_templates->unitHeight());
    if (auto* scrollArea = m_matrix ? m_matrix->findChild<QScrollArea*>() : nullptr)
        scrollArea->ensureVisible(m_highlightPos.x(), m_highlightPos.y(), 0, wideMargin ? m_templates->unitHeight() : 0);
    m_matrixCanvas->repaint();
}

void Kestra2Keyboard_JP::openKanjiMatrix()
{
    if (m_candidates.isEmpty() || !m_matrix)
        return;
    if (m_matrixStale) {
        layoutKanjiMatrix();
        m_matrixStale = false;
    }
    selectMatrixCell(0, false);
    m_matrix->show();
    m_matrix->raise();
    if (m_hostWidget)
        m_hostWidget->installEventFilter(this);
    if (m_outputWidget)
        m_outputWidget->installEventFilter(this);
    setKeyboardVisible(false);
}

void Kestra2Keyboard_JP::closeKanjiMatrix()
{
    if (!m_matrix)
        return;
    if (m_hostWidget)
        m_hostWidget->removeEventFilter(this);
    if (m_outputWidget)
        m_outputWidget->removeEventFilter(this);
    selectMatrixCell(0, false);
    m_matrix->hide();
    m_matrix->lower();
    setKeyboardVisible(true);
}

void Kestra2Keyboard_JP::setKeyboardVisible(bool visible)
{
    if (!m_formProxy)
        return;
    QWidget* bar = m_formProxy->findChild<QWidget*>(kKanjiList);
    QWidget* keyboard = m_formProxy->findChild<QWidget*>(kKeyboard);
    if (!bar || !keyboard)
        return;
    for (QWidget* widget : {bar, keyboard}) {
        if (visible) {
            widget->show();
            widget->raise();
        } else {
            widget->hide();
            widget->lower();
        }
    }
}

bool Kestra2Keyboard_JP::matrixKey(QEvent* event)
{
    if (!m_matrix || !m_matrix->isVisible())
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool press = event->type() == QEvent::KeyPress;
    const bool acted = key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool moves = key == Qt::Key_Plus || key == Qt::Key_Minus || key == Qt::Key_Left || key == Qt::Key_Up
        || key == Qt::Key_Right || key == Qt::Key_Down;
    if (!press) {
        if (key == Qt::Key_Escape) {
            closeKanjiMatrix();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (m_selectedCell >= 0 && m_selectedCell < m_candidates.size()) {
                processKanji(m_candidates[m_selectedCell]);
                closeKanjiMatrix();
            }
        }
        return acted || moves;
    }
    // The press of a key whose release the matrix acts on is not the host's either.
    if (acted)
        return true;
    using KanjiMatrixLayout::Move;
    KanjiMatrixLayout::Target target;
    switch (key) {
    case Qt::Key_Plus:
        selectMatrixCell(0, false);
        return true;
    case Qt::Key_Minus:
        if (!m_matrixCells.empty())
            selectMatrixCell(int(m_matrixCells.size()) - 1, true);
        return true;
    case Qt::Key_Left:
        target = KanjiMatrixLayout::MoveFrom(m_matrixCells, m_selectedCell, Move::Left);
        break;
    case Qt::Key_Right:
        target = KanjiMatrixLayout::MoveFrom(m_matrixCells, m_selectedCell, Move::Right);
        break;
    case Qt::Key_Up:
        target = KanjiMatrixLayout::MoveFrom(m_matrixCells, m_selectedCell, Move::Up);
        break;
    case Qt::Key_Down:
        target = KanjiMatrixLayout::MoveFrom(m_matrixCells, m_selectedCell, Move::Down);
        break;
    default:
        return false;
    }
    if (target.cell >= 0)
        selectMatrixCell(target.cell, target.wideMargin);
    return true;
}

void Kestra2Keyboard_JP::showBacking(bool visible)
{
    if (!m_formProxy)
        return;
    for (QWidget* ancestor = m_formProxy->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* backing = ancestor->findChild<CvnBacking*>()) {
            backing->setVisible(visible);
            return;
        }
    }
}

bool Kestra2Keyboard_JP::eventFilter(QObject* watched, QEvent* event)
{
    if (m_matrixCanvas && watched == m_matrixCanvas.data()) {
        if (event->type() == QEvent::Paint)
            return paintKanjiMatrix(event);
        return false;
    }
    if ((m_hostWidget && watched == m_hostWidget.data()) || (m_outputWidget && watched == m_outputWidget.data())) {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
            return matrixKey(event);
        return false;
    }
    if ((m_alphaPageKey && watched == m_alphaPageKey.data()) || (m_digitPageKey && watched == m_digitPageKey.data())) {
        if (event->type() == QEvent::Show)
            showBacking(true);
        else if (event->type() == QEvent::Hide && watched == m_alphaPageKey.data())
            showBacking(false);
        return false;
    }
    return QObject::eventFilter(watched, event);
}

void Kestra2Keyboard_JP::commit(const QString& text)
{
    if (text.isEmpty() || !ensureOutput())
        return;
    m_output->insertText(text);
    onRemoveSelection();
    if (m_matrix) {
        m_matrix->hide();
        m_matrix->lower();
        setKeyboardVisible(true);
    }
}

void Kestra2Keyboard_JP::onKanji()
{
    if (auto* button = qobject_cast<cvnKeyButton*>(sender()))
        commit(button->text());
}

void Kestra2Keyboard_JP::processKanji(const QString& kanji)
{
    commit(kanji);
}
