// The gradient settings of a panel or button: on/off, start and end colours and direction.
#pragma once

#include <QColor>
#include <QObject>

enum class TGradFlow { gdVert, gdHorz };

class TKivGradation : public QObject
{
    Q_OBJECT
public:
    explicit TKivGradation(QObject *parent = nullptr);

    bool UseGradation() const { return m_useGradation; }
    void SetUseGradation(bool on);
    // Default: the window colour of the application palette.
    QColor StartColor() const { return m_startColor; }
    void SetStartColor(const QColor &color);
    // Default: silver (C0C0C0).
    QColor EndColor() const { return m_endColor; }
    void SetEndColor(const QColor &color);
    TGradFlow GradFrow() const { return m_flow; }
    void SetGradFrow(TGradFlow flow);

    // Colour of line `index` of `count` lines: per channel start + (end - start) * i / (n - 1)
    // in integer arithmetic; a single line gets the start colour.
    static QColor lineColor(const QColor &start, const QColor &end, int index, int count);

signals:
    // Any property changed; the owner repaints.
    void changed();

private:
    bool m_useGradation = true;
    QColor m_startColor{Qt::white}; // the metal look's own light end
    QColor m_endColor{0xC0, 0xC0, 0xC0};
    TGradFlow m_flow = TGradFlow::gdVert;
};
