// The text input for a field note: a rich edit field that shows the emotion faces inline, over
// the text keyboard, and a list of faces, log abbreviations and the user's own phrases in the
// keyboard's place. The text goes in and comes out coded: each face as "[" + its code + "]".
#pragma once

#include "TextInputScreen.h"

#include "EmotionSymbolsListItem.h"
#include "cvnCItemDelegate.h"
#include "cvnCListController.h"

#include <QList>
#include <QHash>
#include <QPixmap>
#include <QMap>
#include <QModelIndex>
#include <QTextImageFormat>
#include <QString>

#include <memory>

class QTextEdit;
class CvnVirtualList;

struct EmotionSymbolEntry {
    QString icon;  // a face's resource path; empty for every other entry
    QString code;  // an abbreviation ("DNF:"); empty for faces and custom entries
    QString text;  // the list text, or the custom entry's text
};

class GeocacheFieldNoteInputScreen : public TextInputScreen,
                                     public cvnCListModelDataProvider,
                                     public cvnCItemCtrlProviderT<EmotionSymbolsListItem> {
    Q_OBJECT
public:
    GeocacheFieldNoteInputScreen(QObject* owner, QWidget* parent);
    ~GeocacheFieldNoteInputScreen() override;

    void SetEditedField(const QString& fieldName, const QString& text, int maxLength) override;
    void SetText(const QString& text) override;
    QString GetText() const override;
    void Backspace() override;
    void InsertText(const QString& text) override;
    void MoveCursor(int direction) override;

    // Rebuilds the entries; the flow calls it after it stored a new custom entry.
    Q_INVOKABLE void LoadEmotionSymbols();
    const QList<EmotionSymbolEntry>& Entries() const { return m_entries; }
    // Out-of-range rows are ignored.
    void ActivateEntry(int row);

    // "[" + code + "]"; empty for an icon that is no face.
    QString IconToCode(const QString& icon) const;
    // The face whose code the text carries (brackets removed); empty when none.
    QString CodeToIcon(const QString& code) const;
    // The coded length of the field: each face counts one.
    int CodedLength() const;

    int GetRowCount(const QModelIndex& parent) const override;
    void FillItemCtrl(const QModelIndex& index, EmotionSymbolsListItem* widget, const QStyleOptionViewItem& option,
                      int flags) override;

signals:
    void addEmotionSymbolsListNewItem();

public slots:
    void addText(QString text) override;
    void translateControlKeys(int key) override;
    void addImage(QString icon, QString ignored);
    void addImage(QString icon);
    void onChangePage(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTextEdit* RichField() const;
    CvnVirtualList* SymbolList() const;
    void ShowEmotionKey(bool show);
    void SetLetterKeysVisible(bool visible);
    void CollectNavigationKeys();
    void MarkKey(int index, bool on);
    // An inline face: a picture named by the face's resource path.
    QTextImageFormat FaceFormat(const QString& icon) const;
    // Hands every face's picture to the field's document, which forgets them when cleared.
    void AddFaceResources() const;

    QList<EmotionSymbolEntry> m_entries;
    std::unique_ptr<cvnCListController> m_listController;
    QList<cvnKeyButton*> m_navigationKeys;
    int m_navigationIndex = -1;
    bool m_listFocused = false;
    QModelIndex m_savedListIndex;
    QMap<QString, QString> m_iconToCode;
    // Each face's picture, read once; one the picture set lacks is an empty picture, so that no
    // layout pass looks for it in the resources again. Pixmaps: the field's picture handler wants
    // one and would convert an image again each time it measures a face.
    QHash<QString, QPixmap> m_faceImages;
};
