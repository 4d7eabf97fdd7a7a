// Window placement memory.
#include "KivFormInfo.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "UserPrompts.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

// Remembers where a window was and puts it back within the screens now present. Activating reads
// the stored state and bounds into the public fields and applies them; closing the window copies
// its current placement into the same fields, and the destructor writes them out if the component
// is active. Bounds are recorded, stored and read only for the normal state, so a maximized or
// minimized window carries just its state. Stored bounds pass through FitToScreens before they
// reach the window.
TKivFormInfo::TKivFormInfo(QWidget *owner)
    : QObject(owner)
    , m_window(owner ? owner->window() : nullptr)
{
    if (m_window)
        m_window->installEventFilter(this);
}

TKivFormInfo::~TKivFormInfo()
{
    if (!m_active)
        return;
    if (m_window)
        record();
    // An exception leaving a destructor would end the program, so a failed save is reported here
    // instead.
    try {
        SavePlacement();
    } catch (const std::exception &error) {
        showException(error);
    }
}

QString TKivFormInfo::SectionName() const
{
    return m_window ? m_window->objectName() : QString();
}

bool TKivFormInfo::eventFilter(QObject *watched, QEvent *event)
{
    // The window may be gone by the time this component is destroyed: keep what it looked like
    // when it was closed.
    if (watched == m_window && event->type() == QEvent::Close)
        record();
    return QObject::eventFilter(watched, event);
}

void TKivFormInfo::record()
{
    const Qt::WindowStates s = m_window->windowState();
    // Minimized is tested first, so a window that is both minimized and maximized is recorded as
    // 1. In either state the bounds fields keep their earlier values.
    State = s.testFlag(Qt::WindowMinimized) ? 1 : s.testFlag(Qt::WindowMaximized) ? 2 : 0;
    if (State == 0) {
        // Position includes the window frame while size does not, matching what move and resize
        // expect in ApplyPlacement.
        Top = m_window->y();
        Left = m_window->x();
        Height = m_window->height();
        Width = m_window->width();
    }
}

void TKivFormInfo::SetActive(bool active)
{
    if (active == m_active) {
        return;
    }
    if (active) {
        // ApplyPlacement does nothing while inactive, so the flag is set before loading.
        // LoadPlacement may clear it again when "Working" is stored as 0; then nothing is applied,
        // and the flag is set once more below.
        m_active = true;
        LoadPlacement();
        // Normal state with no width means no bounds were stored, and the window stays as it is.
        if (State != 0 || Width != 0)
            ApplyPlacement();
        m_active = true;
        return;
    }
    // Turning off reads "Working" again; a window whose section exists stays active.
    const QString file = AppPaths::settingsFile();
    if (QFileInfo::exists(file)) {
        const IniFile ini(file);
        // A missing key reads as 1, so with a settings file present only a stored 0 turns the
        // component off.
        m_active = ini.readInteger(SectionName(), QStringLiteral("Working"), 1) != 0;
    } else {
        m_active = false;
    }
}

void TKivFormInfo::LoadPlacement()
{
    const QString file = AppPaths::settingsFile();
    if (!QFileInfo::exists(file))
        return;
    const IniFile ini(file);
    const QString section = SectionName();
    m_active = ini.readInteger(section, QStringLiteral("Working"), 1) != 0;
    if (!m_active)
        return;
    State = ini.readInteger(section, QStringLiteral("State"), 0);
    if (State == 0) {
        Top = ini.readInteger(section, QStringLiteral("Top"), 100);
        Left = ini.readInteger(section, QStringLiteral("Left"), 100);
        // The default of 0 marks a missing size, which ApplyPlacement takes as a reason not to
        // move or resize.
        Height = ini.readInteger(section, QStringLiteral("Height"), 0);
        Width = ini.readInteger(section, QStringLiteral("Width"), 0);
    }
}

void TKivFormInfo::SavePlacement()
{
    IniFile ini(AppPaths::settingsFile());
    const QString section = SectionName();
    // Clears old bounds as well, so none remain beside a minimized or maximized state.
    ini.eraseSection(section);
    ini.writeInteger(section, QStringLiteral("Working"), m_active ? 1 : 0);
    if (!m_active)
        return;
    ini.writeInteger(section, QStringLiteral("State"), State);
    if (State == 0) {
        ini.writeInteger(section, QStringLiteral("Top"), Top);
        ini.writeInteger(section, QStringLiteral("Left"), Left);
        ini.writeInteger(section, QStringLiteral("Height"), Height);
        ini.writeInteger(section, QStringLiteral("Width"), Width);
    }
}

namespace {

// The pixels of the title bar that must stay on a screen, across and down.
constexpr qint64 kTitleBarShown = 100;
constexpr qint64 kTitleBarHeight = 30;

qint64 overlap(qint64 a0, qint64 a1, qint64 b0, qint64 b1)
{
    return qMax<qint64>(0, qMin(a1, b1) - qMax(a0, b0));
}

// The edge just past the last pixel column, unlike QRect::right(), which is one less. The sum is
// made in 64 bits so that it cannot overflow.
qint64 right(const QRect &s)
{
    return s.left() + qint64(s.width());
}

qint64 bottom(const QRect &s)
{
    return s.top() + qint64(s.height());
}

} // namespace

// Picks a screen, shrinks the size to it, then keeps the stored position if enough title bar
// shows, or else moves the window inside. For one 1920 x 1040 screen at 0,0 and an 800 x 600
// window at 3000,100, no title bar shows, so Left becomes 1920 - 800 = 1120 and Top stays 100.
QRect TKivFormInfo::FitToScreens(qint64 Left, qint64 Top, qint64 Width, qint64 Height,
                                 const QList<QRect> &Screens)
{
    Width = qMax<qint64>(1, Width);
    Height = qMax<qint64>(1, Height);
    if (Screens.isEmpty())
        return QRect(int(std::clamp<qint64>(Left, -32767, 32767)),
                     int(std::clamp<qint64>(Top, -32767, 32767)),
                     int(std::min<qint64>(Width, 32767)), int(std::min<qint64>(Height, 32767)));
    // The screen that holds most of the window, else the one nearest to it.
    qsizetype best = 0;
    // Starting below zero makes the first screen a candidate even when it does not touch the
    // window.
    qint64 bestArea = -1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (qsizetype i = 0; i < Screens.size(); ++i) {
        const QRect &s = Screens[i];
        const qint64 area = overlap(Left, Left + Width, s.left(), right(s))
                            * overlap(Top, Top + Height, s.top(), bottom(s));
        const qint64 dx = std::max<qint64>({0, s.left() - (Left + Width), Left - right(s)});
        const qint64 dy = std::max<qint64>({0, s.top() - (Top + Height), Top - bottom(s)});
        const qint64 distance = dx + dy;
        // Distance decides only between screens that hold none of the window; equal areas
        // otherwise leave the earlier screen chosen.
        if (area > bestArea || (area == 0 && bestArea == 0 && distance < bestDistance)) {
            best = i;
            bestArea = area;
            bestDistance = distance;
        }
    }
    const QRect &s = Screens[best];
    // The stored size is the inside of the window: its title bar needs room too.
    const qint64 w = qMin<qint64>(Width, s.width());
    const qint64 h = qMin<qint64>(Height, qMax<qint64>(1, s.height() - kTitleBarHeight));

    // Where the user left it, while enough of the title bar is on the screens to take it by.
    qint64 titleShown = 0;
    // Widths are added up over the screens, so a title bar lying across two neighbouring screens
    // counts in full. A screen counts only if it holds the strip's whole height.
    for (const QRect &screen : Screens)
        if (Top >= screen.top() && Top + kTitleBarHeight <= bottom(screen))
            titleShown += overlap(Left, Left + w, screen.left(), right(screen));
    // A window narrower than 100 pixels must show its full width instead. A size that had to be
    // reduced always leads to the repositioning below.
    if (w == Width && h == Height && titleShown >= qMin(kTitleBarShown, w))
        return QRect(int(Left), int(Top), int(w), int(h));
    // Otherwise wholly on the screen.
    const qint64 x = std::clamp<qint64>(Left, s.left(), right(s) - w);
    // The inner qMax keeps the upper limit from falling below the lower one on a screen less than
    // 31 pixels high, as std::clamp requires.
    const qint64 y
        = std::clamp<qint64>(Top, s.top(), qMax<qint64>(s.top(), bottom(s) - h - kTitleBarHeight));
    return QRect(int(x), int(y), int(w), int(h));
}

void TKivFormInfo::ApplyPlacement()
{
    if (!m_active || !m_window)
        return;
    if (State == 2) {
        m_window->setWindowState(Qt::WindowMaximized);
    } else if (State == 1) {
        m_window->setWindowState(Qt::WindowMinimized);
    } else {
        // The normal state comes first, so that the move and resize act on the normal bounds.
        m_window->setWindowState(Qt::WindowNoState);
        if (Height != 0 && Width != 0) {
            QList<QRect> screens;
            for (const QScreen *screen : QGuiApplication::screens())
                screens.append(screen->availableGeometry());
            // What was stored may be from other screens, another scale or a hand-edited file.
            const QRect fitted = FitToScreens(Left, Top, Width, Height, screens);
            m_window->move(fitted.topLeft());
            m_window->resize(fitted.size());
        }
    }
}
