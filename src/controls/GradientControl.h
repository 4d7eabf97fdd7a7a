// The common ground of the gradient panels and buttons: their look (gradient or plain fill,
// picture, embossed caption, border) and the press-and-release handling of the buttons.
#pragma once

#include "KivGradation.h"
#include "KivInnerImage.h"

#include <QWidget>

class GradientControl : public QWidget
{
    Q_OBJECT
public:
    TKivGradation *Gradation() const { return m_gradation; }
    TKivInnerImage *Image() const { return m_image; }

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    bool CaptionShow() const { return m_captionShow; }
    void SetCaptionShow(bool show);
    // The embossed caption: a highlight copy one pixel up and left.
    bool CaptionMetal() const { return m_captionMetal; }
    void SetCaptionMetal(bool metal);
    bool Flat() const { return m_flat; }
    void SetFlat(bool flat);
    // Horizontal place of the caption: Qt::AlignLeft, Qt::AlignHCenter [default] or Qt::AlignRight.
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);
    // The plain fill used without the gradient [button face].
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    // The caption's colour [the look's text colour].
    QColor FontColor() const;
    void SetFontColor(const QColor &color);

    // The metal look's own colours (face, caption, light and dark edges), which it keeps whatever
    // the desktop's palette; the plain look draws with the palette.
    static const QPalette &metalPalette();

    // The two look switches: gradient (metal) on or off; each repaints only on a change.
    void setGradientLook() { m_gradation->SetUseGradation(true); }
    void setPlainLook() { m_gradation->SetUseGradation(false); }

    // Shown pressed (mouse held over it, or Space held down).
    bool isPressed() const { return (m_mousePressed && m_mouseInside) || m_keyPressed; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // A click: press and release of the left button over the control, or Space released.
    void OnClick();

protected:
    // The colours the current look draws the caption and the border with.
    const QPalette &lookPalette() const;
    // Gives the control and its children the metal's colours while the gradient is on.
    void applyLookPalette();

    // `isButton` gives the pressed look; a focusable button also reacts to Space.
    GradientControl(QWidget *parent, bool isButton);

    // The dotted focus rectangle is drawn when this returns true.
    virtual bool focusMarkShown() const { return false; }

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintBackground(QPainter &painter) const;
    // Returns the right edge of the picture drawn, or 0.
    int paintPicture(QPainter &painter, bool pressed) const;
    void paintCaption(QPainter &painter, bool pressed, int pictureRight) const;
    void paintBorder(QPainter &painter, bool pressed) const;

    TKivGradation *m_gradation;
    TKivInnerImage *m_image;
    QString m_caption;
    bool m_captionShow = true;
    bool m_captionMetal = true;
    bool m_flat = false;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    QColor m_color;
    QColor m_fontColor;
    bool m_isButton;
    bool m_metalPaletteApplied = false;
    bool m_mousePressed = false;
    bool m_mouseInside = false;
    bool m_keyPressed = false;
};
