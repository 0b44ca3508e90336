// A frame animation: image files loaded into pictures, one shown at a time at the top-left
// corner, advanced by a timer once or in a loop. Files that do not load are left out.
#pragma once

#include <QPixmap>
#include <QStringList>
#include <QVector>
#include <QWidget>

class CvnAnimationCtrl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList imageList READ imageList WRITE setImageList)
    Q_PROPERTY(int interval READ interval WRITE setInterval)
    Q_PROPERTY(bool isLooped MEMBER m_looped)

public:
    static constexpr int kDefaultInterval = 100;

    explicit CvnAnimationCtrl(QWidget* parent = nullptr);
    ~CvnAnimationCtrl() override;

    // Loads the files at once, unless loading is postponed to the next show.
    void setImageList(const QStringList& images);
    const QStringList& imageList() const { return m_imageList; }
    // The file names while their loading is postponed, else the frames loaded.
    int framesNum() const;
    void setPostponedImageLoading() { m_postponedLoading = true; }

    // Needs two frames or more; begins at the first.
    void Start();
    void Stop();
    void Pause();
    void Resume();
    // 0 and the present value are ignored; a running animation goes on at the new pace.
    void setInterval(const int& milliseconds);
    int interval() const { return m_interval; }
    bool isLooped() const { return m_looped; }
    void setLooped(const bool& looped) { m_looped = looped; }

public slots:
    void OnStartAnimation() { Start(); }
    void OnStopAnimation() { Stop(); }
    void OnPauseAnimation() { Pause(); }
    void OnResumeAnimation() { Resume(); }
    void OnSetInterval(int milliseconds) { setInterval(milliseconds); }

protected:
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void MyStartTimer(int milliseconds);
    void MyKillTimer();
    void ResetData();
    void LoadImagesFromList(const QStringList& images);
    void NextFrame();

private:
    enum State { Stopped = 0, Running = 1, Paused = 2 };

    QVector<QPixmap> m_frames;
    QStringList m_imageList;
    QPixmap m_currentFrame;
    int m_currentIndex = -1;
    bool m_looped = true;
    int m_state = Stopped;
    int m_timerId = 0;
    int m_interval = kDefaultInterval;
    bool m_postponedLoading = false;
};
