// One picture of a list (signal strength, battery, recording state, ...) chosen by a 1-based
// status number. With pictures loaded the status stays within 1 ... their number.
#pragma once

#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

class CvnStatusIndicator : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList images READ images WRITE setImages)
    Q_PROPERTY(int status READ status WRITE setStatus)

public:
    explicit CvnStatusIndicator(QWidget* parent = nullptr);

    const QStringList& images() const { return m_images; }
    // Loads the pictures of the files, in order, in place of any loaded before; a file that
    // does not load is left out (and reported on Qt's debug output).
    void setImages(const QStringList& fileNames);
    QList<QPixmap> GetImageList() const { return m_pictures; }

    int getStatus() const { return m_status; }
    int getMaxStatusValue() const { return int(m_pictures.size()); }
    // One step up or down within 1 ... the number of pictures; false when at the end.
    bool autoChangeStatus(bool up);
    // The current status's picture; null when there is none.
    QPixmap getImage() const;

    // 20 x 20 without pictures, else the first picture's size.
    QSize sizeHint() const override;

public slots:
    // Below 1 gives 1, above the number of pictures gives that number.
    void setStatus(int status);
    int status() const { return m_status; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void loadPictures();

    QStringList m_images;
    QList<QPixmap> m_pictures;
    int m_status = 1;
    int m_maxStatus = 0;
};
