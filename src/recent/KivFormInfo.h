// Window placement memory: a window's state and normal bounds, written to its own section of the
// settings file when the window goes and put back when the component becomes active.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

class TKivFormInfo : public QObject
{
    Q_OBJECT
public:
    // Serves the window of `owner` (the owner itself when it is a window).
    explicit TKivFormInfo(QWidget *owner);
    // Records the placement and saves it when active.
    ~TKivFormInfo() override;

    bool Active() const { return m_active; }
    void SetActive(bool active);

    void LoadPlacement();
    void SavePlacement();
    void ApplyPlacement();

    // The section name: the window's object name.
    QString SectionName() const;

    // A stored normal placement (frame position, inner size) fitted to the screens there are
    // (their available areas, the primary first): no larger than the screen it goes to, and
    // with at least 100 pixels of its title bar on it.
    static QRect FitToScreens(qint64 Left, qint64 Top, qint64 Width, qint64 Height,
                              const QList<QRect> &Screens);

    int State = 0; // 0 normal, 1 minimized, 2 maximized
    int Top = 0;
    int Left = 0;
    int Height = 0;
    int Width = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void record();

    QPointer<QWidget> m_window;
    bool m_active = false;
};
