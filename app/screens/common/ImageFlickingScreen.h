// The full-screen picture browser: flick (or press Prev and Next) through a list of pictures,
// with the shown picture's number, name and the count; in selection mode OK marks the shown
// picture as the chosen one and reports it. A default picture of the caller's own may stand
// in front of the files; it is reported as -1 with an empty path, file k of the caller's list
// as k.
//
// Only the pictures of the three places around the shown one are decoded, each no larger than
// its place; moving one place decodes one new picture.
#pragma once

#include "TescaBaseScreen.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <memory>

class ImageView;
class QGraphicsPixmapItem;
class QGraphicsScene;
class QPixmap;

class ImageFlickingScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    // The box a picture is drawn in; a smaller one is centred in it.
    static constexpr int kPictureWidth = 240;
    static constexpr int kPictureHeight = 400;

    // An active index outside the list counts as the first picture. A null or empty default
    // picture is none.
    ImageFlickingScreen(QObject* owner, QWidget* parent, bool selectionMode, const QStringList& paths, int activeIndex,
                        const QPixmap* defaultPicture);
    ~ImageFlickingScreen() override;

    int Count() const { return m_count; }
    int CurrentIndex() const { return m_current; }
    int ActiveIndex() const { return m_active; }
    const QStringList& Paths() const { return m_paths; }
    const QStringList& Names() const { return m_names; }
    ImageView* View() const { return m_view; }
    // The picture item of place 0 (previous), 1 (current) or 2 (next); null when empty.
    QGraphicsPixmapItem* Item(int place) const;

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override;

signals:
    void onSelected(int index, QString path);

public slots:
    void Load(int direction);
    void onOKClicked();
    void OnNextClicked();
    void OnPrevClicked();

private:
    bool IsDefault(int index) const { return m_hasDefault && index == 0; }
    // Puts picture g into the empty place; false when its file is missing (after the warning).
    bool FillPlace(int place, int g);
    void DropItem(int place);
    void ClearView();

    QStringList m_paths;
    QStringList m_names;
    int m_active = 0;
    int m_count = 0;
    int m_current = -1;
    bool m_selectionMode;
    bool m_hasDefault = false;
    QPointer<QGraphicsScene> m_scene;
    QPointer<ImageView> m_view;
    std::array<QGraphicsPixmapItem*, 3> m_items{};
    std::unique_ptr<QPixmap> m_defaultPicture;
};
