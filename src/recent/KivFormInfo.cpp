// Window placement memory.
#include "KivFormInfo.h"

#include "AppPaths.h"
#include "IniFile.h"
#include "UserPrompts.h"

#include <QEvent>
#include <QFileInfo>
#include <QWidget>

// Remembers how a window was placed by watching it through an event filter. The constructor
// attaches to the top-level window of the owner, record copies state and bounds into the public
// fields when the window closes, and the destructor saves them if the component is active.
// SetActive(true) goes the other way: it loads the stored fields and applies them to the window.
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
    // A window that still exists is recorded afresh; otherwise the fields from its last close
    // event are used.
    if (m_window)
        record();
    // An exception leaving a destructor would end the program, so a failed write is reported here.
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
    // Minimized is tested first, so a maximized window that was minimized counts as 1.
    State = s.testFlag(Qt::WindowMinimized) ? 1 : s.testFlag(Qt::WindowMaximized) ? 2 : 0;
    // Bounds are taken only in the normal state; otherwise the fields keep their earlier values.
    if (State == 0) {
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
        m_active = true;
        LoadPlacement();
        // With nothing stored, State and Width are both still 0 on a fresh component, and the
        // window stays where it is.
        if (State != 0 || Width != 0)
            ApplyPlacement();
        // LoadPlacement clears the flag when "Working" is stored as 0; the component still ends up
        // active, though that placement was not applied.
        m_active = true;
        return;
    }
    // Turning off reads "Working" again; a window whose section exists stays active.
    const QString file = AppPaths::settingsFile();
    if (QFileInfo::exists(file)) {
        const IniFile ini(file);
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
        // A missing size reads as 0, which makes ApplyPlacement neither move nor resize the
        // window.
        Height = ini.readInteger(section, QStringLiteral("Height"), 0);
        Width = ini.readInteger(section, QStringLiteral("Width"), 0);
    }
}

void TKivFormInfo::SavePlacement()
{
    IniFile ini(AppPaths::settingsFile());
    const QString section = SectionName();
    // Removes old bounds too: a window saved as maximized keeps only "Working" and "State" 2.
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

void TKivFormInfo::ApplyPlacement()
{
    if (!m_active || !m_window)
        return;
    if (State == 2) {
        m_window->setWindowState(Qt::WindowMaximized);
    } else if (State == 1) {
        m_window->setWindowState(Qt::WindowMinimized);
    } else {
        // Leaves the maximized or minimized state first, so that the bounds set below are those of
        // the normal window.
        m_window->setWindowState(Qt::WindowNoState);
        if (Height != 0 && Width != 0) {
            // Position includes the window frame and size excludes it, matching x, y, width and
            // height in record.
            m_window->move(Left, Top);
            m_window->resize(Width, Height);
        }
    }
}
