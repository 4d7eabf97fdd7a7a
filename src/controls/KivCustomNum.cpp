// The numeric entry field's number model, keyboard rules and painting.
#include "KivCustomNum.h"

#include "KivAccessible.h"
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <climits>
#include <cmath>

namespace {

// The integer and decimal digits of |value| rounded to `decimals`; false when it is no number.
bool splitNumber(double value, int decimals, QString *intPart, QString *decPart)
{
    // NaN and infinity are refused before the output strings are touched, so a caller's strings
    // stay as they were.
    if (!std::isfinite(value))
        return false;
    // The sign is dropped here and kept apart by the callers. With two decimals, 1234.5 is printed
    // as "1234.50" and split into "1234" and "5"; with none there is no dot and the decimal part
    // is empty.
    const QString text = QString::number(std::fabs(value), 'f', decimals);
    const qsizetype dot = text.indexOf('.');
    *intPart = dot < 0 ? text : text.left(dot);
    *decPart = dot < 0 ? QString() : text.mid(dot + 1);
    while (decPart->endsWith('0'))
        decPart->chop(1);
    return true;
}

} // namespace

TKivCustomNum::TKivCustomNum(QWidget *parent)
    : QWidget(parent)
{
    KivAccessible::install();
    KivAccessible::announceChanges(this);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setBackgroundRole(QPalette::Base);
    resize(121, 20);
    // The overload without arguments is chosen, so each toggle repaints the whole field.
    connect(&m_blink, &CaretBlink::toggled, this, qOverload<>(&QWidget::update));
}

// ---- the number

double TKivCustomNum::typedValue() const
{
    // A point without decimals after it adds nothing: "12." on screen is still 12 here.
    const double magnitude = (m_dec.isEmpty() ? m_int : m_int + '.' + m_dec).toDouble();
    return m_negative ? -magnitude : magnitude;
}

// Takes the value completely or not at all. The length is checked after rounding: with IntLen 3
// and no decimals, 999.6 becomes "1000" and is refused, and the old number stays.
bool TKivCustomNum::setFromValue(double value)
{
    QString intPart, decPart;
    if (!splitNumber(value, m_decimalLen, &intPart, &decPart) || intPart.size() > m_intLen)
        return false;
    m_int = intPart;
    m_dec = decPart;
    m_point = !decPart.isEmpty();
    // A negative value that rounds to zero loses its sign: -0.004 with two decimals is shown as 0,
    // not -0.
    m_negative = value < 0 && (intPart != QLatin1String("0") || !decPart.isEmpty());
    return true;
}

double TKivCustomNum::Value()
{
    const double typed = typedValue();
    double value = typed;
    // The lower bound is applied first, so the upper one wins should the two ever cross.
    if (hasMinBound() && value < m_min)
        value = m_min;
    if (hasMaxBound() && value > m_max)
        value = m_max;
    if (value != typed) {
        // The digits are rewritten directly and not through editNumber, so reading the value never
        // fires OnChange, even when it clamps.
        setFromValue(value);
        update();
    }
    return value;
}

// The bounds are not applied here: a number outside them is shown as given until Value is next
// called.
void TKivCustomNum::SetValue(double value)
{
    QString intPart, decPart;
    if (!splitNumber(value, m_decimalLen, &intPart, &decPart) || intPart.size() > m_intLen)
        return;
    editNumber([&] { setFromValue(value); });
}

int TKivCustomNum::IntValue()
{
    // Truncation goes toward zero, so -2.7 gives -2. The limits are needed because IntLen allows
    // 15 digits, more than an int holds, and converting such a double directly would be undefined.
    const double value = std::trunc(Value());
    return int(qBound(double(INT_MIN), value, double(INT_MAX)));
}

QString TKivCustomNum::Text() const
{
    QString text = m_negative ? QStringLiteral("-") : QString();
    text += m_int;
    // The point follows its own flag and not the decimals, so a point just typed shows as "12.".
    if (m_point)
        text += '.' + m_dec;
    return text;
}

QString TKivCustomNum::DisplayText() const
{
    QString digits = m_int;
    // Padding comes before grouping so that the zeros are grouped too: 1234 with IntLen 9 gives
    // "000001234", then "000,001,234".
    if (m_zeroFixed && digits.size() < m_intLen)
        digits = digits.rightJustified(m_intLen, '0');
    // Going from right to left keeps the positions still to be visited valid after each insertion.
    // For "1234567" commas go in at 4 and then at 1, giving "1,234,567"; stopping at 0 avoids a
    // leading comma in "123".
    if (m_comma)
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, ',');
    QString text = m_negative ? QStringLiteral("-") : QString();
    text += digits;
    // While typing the point shows as soon as it is typed; otherwise the decimals are padded
    // when DeciDispZero asks for it.
    if (!hasFocus() && m_deciDispZero && m_decimalLen > 0)
        text += '.' + m_dec.leftJustified(m_decimalLen, '0');
    else if (m_point)
        text += '.' + m_dec;
    return text;
}

// ---- properties

void TKivCustomNum::SetMinValue(int value)
{
    m_min = value;
}

// A refused maximum leaves the old one in force without notice. The order of calls matters: with
// the minimum still 0, a maximum of -5 is refused, but it is taken once the minimum is -10.
void TKivCustomNum::SetMaxValue(int value)
{
    if (value == 0 || value > m_min)
        m_max = value;
}

void TKivCustomNum::SetIntLen(int digits)
{
    // A double holds 15 digits exactly.
    m_intLen = qBound(1, digits, 15);
    update();
}

void TKivCustomNum::SetDecimalLen(int digits)
{
    m_decimalLen = qBound(0, digits, 6);
    if (m_dec.size() > m_decimalLen) {
        // Surplus decimals are cut, not rounded: 1.29 reduced to one decimal becomes 1.2. OnChange
        // does not fire for this.
        m_dec.truncate(m_decimalLen);
        m_point = !m_dec.isEmpty();
    }
    update();
}

void TKivCustomNum::SetDeciDispZero(bool on)
{
    m_deciDispZero = on;
    update();
}

void TKivCustomNum::SetComma(bool on)
{
    m_comma = on;
    update();
}

void TKivCustomNum::SetZeroFixed(bool on)
{
    m_zeroFixed = on;
    update();
}

void TKivCustomNum::SetVertAlign(TVartAlign align)
{
    m_vertAlign = align;
    update();
}

void TKivCustomNum::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    update();
}

void TKivCustomNum::SetHideSelection(bool hide)
{
    m_hideSelection = hide;
    update();
}

void TKivCustomNum::SetBorderStyle(FrameBorderStyle style)
{
    m_borderStyle = style;
    // The size hints include the frame width, so layouts must be told as well as the subclass.
    borderChanged();
    updateGeometry();
    update();
}

void TKivCustomNum::SelectAll()
{
    m_allSelected = true;
    update();
}

QSize TKivCustomNum::sizeHint() const
{
    const int frame = KivFieldFrameWidth(this, m_borderStyle);
    return QSize(80 + rightReserve(), qMax(20, fontMetrics().height() + 2 * frame + 2));
}

QSize TKivCustomNum::minimumSizeHint() const
{
    const int frame = KivFieldFrameWidth(this, m_borderStyle);
    return QSize(2 * frame + 24 + rightReserve(), fontMetrics().height() + 2 * frame);
}

// ---- typing

void TKivCustomNum::setZero()
{
    m_int = QStringLiteral("0");
    m_dec.clear();
    m_point = false;
    m_negative = false;
    // Dropping the selection here lets the next digit extend the new number instead of clearing it
    // again.
    m_allSelected = false;
}

// The first digit typed over a selection starts a new number. A lone "0" is replaced, so typing 0,
// 0, 7 gives "7"; digits beyond either length limit are dropped.
void TKivCustomNum::typeDigit(QChar digit)
{
    if (m_allSelected)
        setZero();
    if (m_point) {
        if (m_dec.size() < m_decimalLen)
            m_dec += digit;
    } else if (m_int == QLatin1String("0")) {
        m_int = digit;
    } else if (m_int.size() < m_intLen) {
        m_int += digit;
    }
}

void TKivCustomNum::typePoint()
{
    if (m_decimalLen <= 0)
        return;
    // Over a selection the point starts a fresh "0.". A second point changes nothing, as the flag
    // is already set.
    if (m_allSelected)
        setZero();
    m_point = true;
}

// Zero takes no sign, so the minus is typed after the digits: 5 and then "-" gives -5. A minus
// already present can be removed whatever the bounds. The selection is left alone, so a selected
// 12 becomes a selected -12.
void TKivCustomNum::toggleSign()
{
    // A field that cannot hold a negative number does not take the sign.
    if (typedValue() == 0 || (hasMinBound() && m_min >= 0 && !m_negative))
        return;
    m_negative = !m_negative;
}

// Works backwards through decimals, point and integer digits, and the last digit turns into "0" so
// that the integer part is never empty.
void TKivCustomNum::removeLast()
{
    if (m_allSelected) {
        setZero();
    } else if (!m_dec.isEmpty()) {
        m_dec.chop(1);
    } else if (m_point) {
        m_point = false;
    } else if (m_int.size() > 1) {
        m_int.chop(1);
    } else {
        m_int = QStringLiteral("0");
        m_negative = false;
    }
    // The sign survives while a point remains: "-0.5" goes to "-0.", and typing 7 then gives -0.7.
    // One more Backspace removes the point, and the sign goes with it.
    if (m_int == QLatin1String("0") && m_dec.isEmpty() && !m_point)
        m_negative = false;
}

// Tidies only the written form, "1.50" to "1.5" or "2." to "2". The numeric value stays the same,
// which is why no OnChange is needed.
void TKivCustomNum::normalise()
{
    while (m_dec.endsWith('0'))
        m_dec.chop(1);
    m_point = !m_dec.isEmpty();
    if (m_int == QLatin1String("0") && m_dec.isEmpty())
        m_negative = false;
}

bool TKivCustomNum::event(QEvent *e)
{
    // Accepting this event makes Qt deliver the key as an ordinary key press. Otherwise a window
    // shortcut on a plain digit or on Copy would take it away from the field.
    if (e->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const bool own = key->matches(QKeySequence::SelectAll) || key->matches(QKeySequence::Copy)
                         || key->matches(QKeySequence::Paste)
                         || (plain
                             && (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
                                 || (!key->text().isEmpty() && key->text().at(0).isPrint())));
        if (own) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void TKivCustomNum::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is masked out because the test for Shift+Left below compares the modifiers
    // exactly.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    restartBlink();
    if (event->matches(QKeySequence::SelectAll)
        || (key == Qt::Key_Left && mods == Qt::ShiftModifier)) {
        SelectAll();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        // The text without grouping is copied, and the whole number is copied whether or not it is
        // selected.
        QGuiApplication::clipboard()->setText(Text());
        return;
    }
    // Grouping commas are removed first, so "1,234" pastes as 1234. Text that is no number is
    // ignored, and SetValue turns away numbers that are too long.
    if (event->matches(QKeySequence::Paste)) {
        bool ok = false;
        const double pasted
            = QGuiApplication::clipboard()->text().trimmed().remove(',').toDouble(&ok);
        if (ok && !m_readOnly)
            SetValue(pasted);
        return;
    }
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_allSelected = false;
        // A handled step is left to do its own repainting; otherwise the dropped selection still
        // has to be redrawn. The key is consumed in both cases.
        if (!stepKey(key))
            update();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        // The caret stays at the end of the number, so these keys have nothing to move and only
        // drop the selection.
        m_allSelected = false;
        update();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_enterMove) {
            focusNextChild();
            return;
        }
        // Without EnterMove the key is passed on to the parent, where a dialog can use it for its
        // default button.
        event->ignore();
        return;
    case Qt::Key_Backspace:
        if (!m_readOnly)
            editNumber([this] { removeLast(); });
        return;
    case Qt::Key_Delete:
        // Nothing ever stands after the caret, so Delete acts only on a selected number.
        if (!m_readOnly && m_allSelected)
            editNumber([this] { setZero(); });
        return;
    default: break;
    }
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint()
        || (mods & (Qt::ControlModifier | Qt::MetaModifier))) {
        event->ignore();
        return;
    }
    // Every other printable character is swallowed.
    if (m_readOnly)
        return;
    // Each character is an edit of its own, so one event carrying several digits can fire OnChange
    // several times. The full-width five, 0xFF15, less 0xFEE0 is 0x35, the ASCII "5".
    for (QChar c : text) {
        // Full-width digits and signs count as the ASCII ones they stand for.
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(c.unicode() - 0xFEE0);
        if (c.isDigit() && c.unicode() < 128)
            editNumber([this, c] { typeDigit(c); });
        else if (c == '-')
            editNumber([this] { toggleSign(); });
        else if (c == '.')
            editNumber([this] { typePoint(); });
    }
}

// ---- mouse and focus

void TKivCustomNum::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (hasFocus()) {
        m_allSelected = false;
        update();
    } else {
        setFocus(Qt::MouseFocusReason);
    }
}

void TKivCustomNum::mouseDoubleClickEvent(QMouseEvent *)
{
    SelectAll();
}

void TKivCustomNum::focusInEvent(QFocusEvent *event)
{
    // Focus coming back from a closed pop-up, such as a menu, leaves the selection as it was.
    if (m_autoSelect && event->reason() != Qt::PopupFocusReason)
        m_allSelected = true;
    restartBlink();
    update();
    QWidget::focusInEvent(event);
}

void TKivCustomNum::focusOutEvent(QFocusEvent *event)
{
    normalise();
    m_blink.stop();
    // The display depends on focus, as padded decimals appear only without it, so a repaint is
    // needed even when the digits stayed the same.
    update();
    QWidget::focusOutEvent(event);
}

void TKivCustomNum::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    update();
    QWidget::changeEvent(event);
}

// ---- painting

void TKivCustomNum::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    KivPaintFieldFrame(painter, this, m_borderStyle, m_readOnly);
    const int frame = KivFieldFrameWidth(this, m_borderStyle);
    const QRect area = rect().adjusted(frame + 2, frame, -frame - 2 - rightReserve(), -frame);
    const QString text = DisplayText();
    const QFontMetrics metrics = fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text);
    const int lineHeight = metrics.height();
    int y = area.top() + (area.height() - lineHeight) / 2;
    if (m_vertAlign == TVartAlign::taTopV)
        y = area.top();
    else if (m_vertAlign == TVartAlign::taBottomV)
        y = area.bottom() + 1 - lineHeight;
    // One pixel is kept for the caret after the last digit.
    const QRect box(area.right() - textWidth, y, textWidth, lineHeight);
    const QPalette &pal = palette();
    const bool selected = m_allSelected && (hasFocus() || !m_hideSelection);
    // The text is aligned right, so a number too wide for the field loses its leading digits at
    // the left edge. The two extra pixels leave room for the highlight, which reaches one pixel
    // beyond the text.
    painter.setClipRect(area.adjusted(-2, 0, 2, 0));
    QColor textColor
        = pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text);
    if (selected && isEnabled()) {
        painter.fillRect(box.adjusted(-1, 0, 1, 0), pal.brush(QPalette::Highlight));
        textColor = pal.color(QPalette::HighlightedText);
    }
    painter.setPen(textColor);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    // The text box ends one pixel short of the area, so the caret falls on the area's last column.
    // A selected number shows the highlight instead of a caret.
    if (hasFocus() && !selected && m_blink.shown() && isEnabled() && !m_readOnly)
        painter.fillRect(QRect(box.right() + 1, y, 1, lineHeight), textColor);
}
