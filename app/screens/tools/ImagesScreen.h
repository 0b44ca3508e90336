// The viewer of the saved screen pictures: the capture folder's PNG files one at a time, in a
// ring, each deleted after a question. The folder is listed again at every showing.
#pragma once

#include "TescaBaseScreen.h"

#include <QPixmap>
#include <QStringList>

class ImagesScreen : public TescaBaseScreen {
    Q_OBJECT
public:
    ImagesScreen(QWidget* parent, QObject* ownerFlow);
    ~ImagesScreen() override;

    // The full paths of the "*.png" files directly in the capture folder; false when the
    // folder cannot be listed.
    static bool ListImages(QStringList& files);
    // Lists the folder again and shows the buttons that fit the list.
    void UpdateButtons();

    const QStringList& Files() const { return m_files; }
    int Index() const { return m_index; }

    void OnLayoutLoaded() override;
    void OnLayoutUnloading() override {}

signals:
    void back();

public slots:
    void OnImageNextClicked();
    void OnImagePrevClicked();
    void OnImageDeleteClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Keeps the index inside the list, which may have shrunk behind the screen's back.
    void ClampIndex();

    QStringList m_files;
    int m_index = 0;
    bool m_reload = true;
    QPixmap m_picture;
};
