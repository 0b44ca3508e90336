// The Japanese keyboard's controller and its layout factory in one object: the generated builder
// makes the keys, the override hooks them. Letters typed in a kana mode are kept as romaji,
// converted as a whole after every key and shown in the host's field as the selected pending
// text; kanji for it come from the dictionary into the candidate bar and the kanji matrix.
// Every widget it refers to belongs to the host and is held by a guarded pointer.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "KanjiMatrixLayout.h"
#include "Ui_Impl_Kestra2Keyboard_JPContainer.h"

class CJapaneseDictionary;
class IKeyboardExternOutput;
class KanjiTemplateSet;
class QPainter;
class QPixmap;
class QScrollBar;
class Ui_Impl_kestra2KanjiMatrix;
class cvnKBContainer;
class cvnKeyButton;

class Kestra2Keyboard_JP : public QObject, public Ui_Impl_Kestra2Keyboard_JPContainer {
    Q_OBJECT

public:
    enum InputMode { Hiragana = 0, Katakana = 1, Latin = 2 };

    Kestra2Keyboard_JP();
    ~Kestra2Keyboard_JP() override;

    void setupUi(int reserved, QWidget* target) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void kanjiSelected(const QString& kanji);

public slots:
    void openKanjiMatrix();
    void closeKanjiMatrix();
    void onKanji();
    void onKeyButtonClicked();
    void onRemoveSelection();
    void onHiraganaKatakana();
    void deleteHandler(int keyCode);
    void processKanji(const QString& kanji);

private:
    bool ensureOutput();
    bool findContainer();
    bool connectDeleteKeys();
    void disconnectDeleteKeys();
    void backspaceComposition();
    void rememberOkuriKey();
    bool isKanaReading(const QString& text) const;
    QString convert(const QString& romaji) const;
    void lookupCandidates(const QString& reading);
    QStringList lookupParts(const QString& key);
    void fillCandidateBar();
    void emptyCandidateBar();
    QWidget* createKanjiMatrix();
    void dropKanjiMatrix();
    void layoutKanjiMatrix();
    bool paintKanjiMatrix(QEvent* event);
    void selectMatrixCell(int index, bool wideMargin);
    bool matrixKey(QEvent* event);
    void setKeyboardVisible(bool visible);
    void showBacking(bool visible);
    void commit(const QString& text);
    void unbindTree();

    QPointer<QWidget> m_formProxy;
    std::unique_ptr<Ui_Impl_kestra2KanjiMatrix> m_matrixUi;
    QPointer<cvnKBContainer> m_container;
    QPointer<QWidget> m_hostWidget;
    std::unique_ptr<KanjiTemplateSet> m_templates;
    std::unique_ptr<IKeyboardExternOutput> m_output;
    QPointer<QWidget> m_outputWidget;
    QString m_composition;
    QString m_romaji;
    QString m_compositionHead;
    QPointer<QWidget> m_matrix;
    QPointer<QWidget> m_matrixCanvas;
    std::vector<MatrixCell> m_matrixCells;
    std::unique_ptr<QPixmap> m_matrixPixmap;
    std::unique_ptr<QPainter> m_matrixPainter;
    QRect m_exposedRect;
    QRect m_lastExposedRect;
    QRect m_pendingBand;
    QPointer<QScrollBar> m_matrixScrollBar;
    int m_highlightState = 0;
    int m_selectedCell = -1;
    QPoint m_highlightPos;
    std::unique_ptr<CJapaneseDictionary> m_dictionary;
    int m_inputMode = Hiragana;
    QStringList m_okuriKeys;
    QStringList m_candidates;
    bool m_matrixStale = false;
    // Held as what they are at every stage of their destruction: they are compared while it runs.
    QList<QPointer<QObject>> m_deleteKeys;
    QList<int> m_smallKana;
    QPointer<QWidget> m_alphaPageKey;
    QPointer<QWidget> m_digitPageKey;
};
