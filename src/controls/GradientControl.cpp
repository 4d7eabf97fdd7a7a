// Painting and press handling of the gradient panels and buttons.
#include "GradientControl.h"

#include "KivAccessible.h"
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

// One class serves as panel and as button. m_isButton governs the sunken look and the Space key,
// while a left click emits OnClick for either kind.
GradientControl::GradientControl(QWidget *parent, bool isButton)
    : QWidget(parent)
    , m_gradation(new TKivGradation(this))
    , m_image(new TKivInnerImage(this))
    , m_color(QGuiApplication::palette().color(QPalette::Button))
    , m_isButton(isButton)
{
    KivAccessible::install();
    resize(75, 25);
    // The gradient may just have been switched on or off, so the palette is brought into line
    // before the repaint is requested.
    connect(m_gradation, &TKivGradation::changed, this, [this] {
        applyLookPalette();
        update();
    });
    applyLookPalette();
    // The picture's size and position count in sizeHint, so the layout has to ask again as well.
    connect(m_image, &TKivInnerImage::changed, this, [this] {
        updateGeometry();
        update();
    });
}

void GradientControl::SetCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    updateGeometry();
    update();
}

void GradientControl::SetCaptionShow(bool show)
{
    if (m_captionShow == show)
        return;
    m_captionShow = show;
    update();
}

void GradientControl::SetCaptionMetal(bool metal)
{
    if (m_captionMetal == metal)
        return;
    m_captionMetal = metal;
    update();
}

void GradientControl::SetFlat(bool flat)
{
    if (m_flat == flat)
        return;
    m_flat = flat;
    update();
}

void GradientControl::SetAlignment(Qt::Alignment alignment)
{
    // Only the horizontal part is kept, since paintCaption centres the text vertically in any
    // case. Left with top therefore equals plain left and causes no repaint.
    alignment &= Qt::AlignHorizontal_Mask;
    if (m_alignment == alignment)
        return;
    m_alignment = alignment;
    update();
}

void GradientControl::SetColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

QColor GradientControl::FontColor() const
{
    // An invalid colour stands for "not set" and follows the button text of the current look. The
    // Active group is named so that the text keeps its colour in an inactive window.
    return m_fontColor.isValid() ? m_fontColor
                                 : lookPalette().color(QPalette::Active, QPalette::ButtonText);
}

const QPalette &GradientControl::metalPalette()
{
    static const QPalette metal = [] {
        QPalette p;
        // The Disabled group is not set here; applyLookPalette puts together the disabled colours
        // itself.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            p.setColor(group, QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
            p.setColor(group, QPalette::WindowText, Qt::black);
            p.setColor(group, QPalette::Button, QColor(0xEF, 0xEF, 0xEF));
            p.setColor(group, QPalette::ButtonText, Qt::black);
            p.setColor(group, QPalette::Light, Qt::white);
            p.setColor(group, QPalette::Midlight, QColor(0xE3, 0xE3, 0xE3));
            p.setColor(group, QPalette::Dark, QColor(0xA0, 0xA0, 0xA0));
            p.setColor(group, QPalette::Shadow, QColor(0x69, 0x69, 0x69));
        }
        return p;
    }();
    return metal;
}

void GradientControl::applyLookPalette()
{
    const bool metal = m_gradation->UseGradation();
    // Only a switch between the two looks touches the palette; a new gradient colour with the
    // gradient left on ends here.
    if (metal == m_metalPaletteApplied)
        return;
    m_metalPaletteApplied = metal;
    // The controls on a metal panel (labels, check boxes, buttons) draw on the metal's light face
    // whatever the desktop's palette; fields keep the palette's own base and text.
    QPalette own;
    // The metal look starts from the widget's present palette, so roles not listed below, such as
    // Base and Text, survive. Without a gradient a default-constructed palette is set, which drops
    // the overrides and lets the widget inherit its colours again.
    if (metal) {
        own = palette();
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::WindowText, QPalette::Button, QPalette::ButtonText,
              QPalette::Light, QPalette::Midlight, QPalette::Dark, QPalette::Shadow}) {
            own.setColor(QPalette::Active, role, metalPalette().color(QPalette::Active, role));
            own.setColor(QPalette::Inactive, role, metalPalette().color(QPalette::Active, role));
        }
        own.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        own.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
        own.setColor(QPalette::Disabled, QPalette::Window, metalPalette().color(QPalette::Button));
        own.setColor(QPalette::Disabled, QPalette::Button, metalPalette().color(QPalette::Button));
    }
    setPalette(own);
}

const QPalette &GradientControl::lookPalette() const
{
    // Both branches are references to lasting objects, the static metal palette and the widget's
    // own, so callers may hold the result while they paint. A copy in either branch would make the
    // reference dangle.
    return m_gradation->UseGradation() ? metalPalette() : palette();
}

void GradientControl::SetFontColor(const QColor &color)
{
    m_fontColor = color;
    update();
}

QSize GradientControl::sizeHint() const
{
    // A panel holding a layout is as big as its content.
    if (layout())
        return QWidget::sizeHint();
    // A picture 16 wide at left 4 with a caption of 40 gives 16 + 4 + 16 + 40 + 8 = 84; a caption
    // of 40 alone gives 64 and is raised to 75.
    int width = 16;
    // Sizes are in device-independent pixels: a 32-pixel picture with a ratio of 2 counts as 16.
    if (m_image->Visible() && !m_image->Picture().isNull())
        width += m_image->Left() + m_image->Picture().deviceIndependentSize().toSize().width();
    if (m_captionShow && !m_caption.isEmpty())
        width += fontMetrics().horizontalAdvance(m_caption) + 8;
    return QSize(qMax(75, width), qMax(25, fontMetrics().height() + 10));
}

QSize GradientControl::minimumSizeHint() const
{
    if (layout())
        return QWidget::minimumSizeHint();
    // Layouts may squeeze a panel, but not below a legible caption.
    return QSize(24, fontMetrics().height() + 6);
}

void GradientControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool pressed = m_isButton && isPressed();
    paintBackground(painter);
    // The picture comes before the caption because its right edge decides where the caption may
    // start. The border follows both, so that neither covers it.
    const int pictureRight = paintPicture(painter, pressed);
    paintCaption(painter, pressed, pictureRight);
    paintBorder(painter, pressed);
    if (focusMarkShown()) {
        QPen pen(FontColor(), 1);
        // Dash lengths are in pen widths, here one pixel drawn and one left out.
        pen.setDashPattern({1, 1});
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // On a 75 by 25 control this covers the pixels 4 to 70 and 4 to 20, which leaves four
        // pixels free on each side.
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

void GradientControl::paintBackground(QPainter &painter) const
{
    if (!m_gradation->UseGradation()) {
        painter.fillRect(rect(), m_color);
        return;
    }
    const QColor start = m_gradation->StartColor();
    const QColor end = m_gradation->EndColor();
    const bool vertical = m_gradation->GradFrow() == TGradFlow::gdVert;
    // The gradient is drawn in lines one pixel thick, rows from the top when vertical and columns
    // from the left otherwise. An empty control has a count of 0 and draws nothing.
    const int count = vertical ? height() : width();
    for (int i = 0; i < count; ++i) {
        const QColor color = TKivGradation::lineColor(start, end, i, count);
        if (vertical)
            painter.fillRect(QRect(0, i, width(), 1), color);
        else
            painter.fillRect(QRect(i, 0, 1, height()), color);
    }
}

// Returns the x just past the picture as drawn, the shift of a pressed button included, or 0 when
// there is no picture; paintCaption relies on that 0.
int GradientControl::paintPicture(QPainter &painter, bool pressed) const
{
    if (!m_image->Visible() || m_image->Picture().isNull())
        return 0;
    QPixmap picture = m_image->drawnPicture();
    if (!isEnabled()) {
        // The style makes the disabled version of the picture, so it matches the other disabled
        // icons of the desktop.
        QStyleOption option;
        option.initFrom(this);
        picture = style()->generatedIconPixmap(QIcon::Disabled, picture, &option);
    }
    const QSize size = picture.deviceIndependentSize().toSize();
    const int shift = pressed ? 1 : 0;
    const int x = m_image->Left() + shift;
    painter.drawPixmap(x, (height() - size.height()) / 2 + shift, picture);
    return x + size.width();
}

void GradientControl::paintCaption(QPainter &painter, bool pressed, int pictureRight) const
{
    if (!m_captionShow || m_caption.isEmpty())
        return;
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(m_caption);
    // A caption that does not fit is left out rather than cut.
    if (textWidth >= width() - 4)
        return;
    // In a width of 75 a centred text of 40 starts at 17. With a picture ending at 20 it moves to
    // 24, as min(24, 33). A text of 60 would start at 7 and gets min(24, 13) = 13: it overlaps the
    // picture, but its end stays 2 pixels inside the control.
    int x;
    if (m_alignment & Qt::AlignLeft)
        x = pictureRight > 0 ? pictureRight + 4 : 4;
    else if (m_alignment & Qt::AlignRight)
        x = width() - textWidth - 4;
    else
        x = (width() - textWidth) / 2;
    // Keep clear of the picture where there is room for it.
    if (pictureRight > 0 && x < pictureRight + 4)
        x = qMin(pictureRight + 4, width() - textWidth - 2);
    const int shift = pressed ? 2 : 0;
    const QRect box(x + shift, shift, textWidth, height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // The light copy, one pixel up and to the left, must be drawn first: the caption itself then
    // covers it and leaves only a bright rim.
    if (m_captionMetal) {
        painter.setPen(lookPalette().color(QPalette::Light));
        painter.drawText(box.translated(-1, -1), flags, m_caption);
    }
    if (isEnabled()) {
        painter.setPen(FontColor());
        painter.drawText(box, flags, m_caption);
    } else {
        // The group is named because a disabled widget's palette would otherwise answer with its
        // Disabled colours.
        painter.setPen(lookPalette().color(QPalette::Active, QPalette::Dark));
        painter.drawText(box.translated(1, 1), flags, m_caption);
    }
}

void GradientControl::paintBorder(QPainter &painter, bool pressed) const
{
    const QPalette &pal = lookPalette();
    const QRect r = rect(); // corners are the outermost pixels
    painter.setBrush(Qt::NoBrush);
    // drawLine includes both end points, so the rectangle's inclusive corners fit without the
    // correction that drawRect needs. The second colour is drawn last and therefore owns the
    // bottom-left and top-right corners.
    auto edge = [&painter](const QRect &box, const QColor &topLeft, const QColor &bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(box.topLeft(), box.topRight());
        painter.drawLine(box.topLeft(), box.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    };
    if (pressed) {
        // drawRect covers one pixel more than the rectangle's width.
        painter.setPen(pal.color(QPalette::Active, QPalette::Shadow));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(r.adjusted(1, 1, -2, -2));
    } else if (m_flat) {
        // A bump: a light and a dark line, one pixel each.
        edge(r, pal.color(QPalette::Active, QPalette::Dark),
             pal.color(QPalette::Active, QPalette::Light));
    } else {
        edge(r, pal.color(QPalette::Active, QPalette::Light),
             pal.color(QPalette::Active, QPalette::Shadow));
        // The second ring lies one pixel further in and uses softer shades of the same light and
        // dark, which gives a raised edge two pixels deep.
        edge(r.adjusted(1, 1, -1, -1), pal.color(QPalette::Active, QPalette::Midlight),
             pal.color(QPalette::Active, QPalette::Dark));
    }
}

void GradientControl::mousePressEvent(QMouseEvent *event)
{
    // Other buttons go to QWidget, which ignores the event so that the parent can have it.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    m_mousePressed = true;
    m_mouseInside = true;
    update();
}

void GradientControl::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_mousePressed)
        return;
    // Qt keeps sending moves to the widget that took the press, even from outside it. A repaint is
    // requested only when the pointer crosses the edge, not for every move.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != m_mouseInside) {
        m_mouseInside = inside;
        update();
    }
}

void GradientControl::mouseReleaseEvent(QMouseEvent *event)
{
    // A release without a press on record, for example after the control was disabled in between,
    // makes no click.
    if (event->button() != Qt::LeftButton || !m_mousePressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The press ends before OnClick is emitted, so a slot that opens a dialog does not leave the
    // button drawn as held down. Releasing outside the control ends the press without a click.
    m_mousePressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        emit OnClick();
}

void GradientControl::keyPressEvent(QKeyEvent *event)
{
    // A control that cannot be reached with Tab, a panel, or Space with a modifier leaves the key
    // to QWidget.
    if (m_isButton && (focusPolicy() & Qt::TabFocus) && event->key() == Qt::Key_Space
        && event->modifiers() == Qt::NoModifier) {
        // Repeats of a held key are swallowed without effect: they neither start another press nor
        // reach the parent.
        if (!event->isAutoRepeat()) {
            m_keyPressed = true;
            update();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void GradientControl::keyReleaseEvent(QKeyEvent *event)
{
    // The recorded press decides here, not the modifiers, so a Shift pressed in the meantime
    // cannot leave the button down. Repeating keys also send releases, and these must not click.
    if (event->key() == Qt::Key_Space && m_keyPressed) {
        if (!event->isAutoRepeat()) {
            m_keyPressed = false;
            update();
            emit OnClick();
        }
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void GradientControl::focusOutEvent(QFocusEvent *event)
{
    // A press that loses the focus is cancelled without a click.
    if (m_keyPressed) {
        m_keyPressed = false;
    }
    // The repaint is wanted without a press too, since paintEvent then asks focusMarkShown()
    // again.
    update();
    QWidget::focusOutEvent(event);
}

void GradientControl::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // A disabled widget receives no mouse or key input, so the release might not arrive.
        // Forgetting both presses keeps the button from staying down and from clicking once it is
        // enabled again.
        if (!isEnabled()) {
            m_mousePressed = false;
            m_keyPressed = false;
        }
        update();
    } else if (event->type() == QEvent::FontChange) {
        // sizeHint and minimumSizeHint measure with the font, so the layout must ask for them
        // again.
        updateGeometry();
    }
    QWidget::changeEvent(event);
}
