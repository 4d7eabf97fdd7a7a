// Message boxes through QMessageBox.
#include "UserPrompts.h"

#include "AppError.h"
#include "FittedMessageBox.h"

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>
#include <vector>

namespace {
// Turns message requests into modal Qt boxes and the clicked button back into a MsgResult. The
// free functions send their text through UserPrompts::instance(), so a scripted replacement sees
// those messages too. They take their caption from the title kept here, and
// QtUserPrompts::message() builds the real box from the two mapping helpers below.
QString g_title;

QMessageBox::Icon toQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The order of the pairs matters: message() takes `defaultButton` as an index into this list and
// falls back on its last entry, so the list must not be empty.
std::vector<std::pair<QMessageBox::StandardButton, MsgResult>> buttonsOf(MsgButtons buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case MsgButtons::Ok: return {{B::Ok, MsgResult::Ok}};
    case MsgButtons::OkCancel: return {{B::Ok, MsgResult::Ok}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNo: return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}};
    case MsgButtons::YesCancel: return {{B::Yes, MsgResult::Yes}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::YesNoCancel:
        return {{B::Yes, MsgResult::Yes}, {B::No, MsgResult::No}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::RetryCancel:
        return {{B::Retry, MsgResult::Retry}, {B::Cancel, MsgResult::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{B::Abort, MsgResult::Abort},
                {B::Retry, MsgResult::Retry},
                {B::Ignore, MsgResult::Ignore}};
    }
    return {{B::Ok, MsgResult::Ok}};
}
} // namespace

QString applicationTitle()
{
    // Until a title is set, or after an empty one is set, Qt's application name stands in.
    return g_title.isEmpty() ? QApplication::applicationName() : g_title;
}

void setApplicationTitle(const QString &title)
{
    g_title = title;
}

void showMessage(const QString &text)
{
    UserPrompts::instance().message(QApplication::activeWindow(), text, applicationTitle(),
                                    MsgIcon::None, MsgButtons::Ok);
}

void showException(const std::exception &error)
{
    // An AppError hands over its text as a QString; any other exception has only the bytes of
    // what(), read here as UTF-8.
    const auto *kiv = dynamic_cast<const AppError *>(&error);
    const QString text = kiv ? kiv->message() : QString::fromUtf8(error.what());
    UserPrompts::instance().message(QApplication::activeWindow(), text, applicationTitle(),
                                    MsgIcon::Error, MsgButtons::Ok);
}

MsgResult QtUserPrompts::message(QWidget *parent, const QString &text, const QString &caption,
                                 MsgIcon icon, MsgButtons buttons, int defaultButton)
{
    // The program's texts break lines with CR LF; the box wants plain line feeds.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Without a window of its own the box belongs to the main window, so it opens over it.
    if (!parent)
        for (QWidget *top : QApplication::topLevelWidgets())
            if (qobject_cast<QMainWindow *>(top) && top->isVisible()) {
                // The first visible main window is taken. When there is none, `parent` stays null
                // and the box opens without an owner.
                parent = top;
                break;
            }
    FittedMessageBox box(toQt(icon), caption, shown, QMessageBox::NoButton, parent);
    const auto list = buttonsOf(buttons);
    for (const auto &b : list)
        box.addButton(b.first);
    // An index outside the list leaves the choice to the box. With YesNoCancel, 1 puts the focus
    // on No.
    if (defaultButton >= 0 && size_t(defaultButton) < list.size())
        box.setDefaultButton(list[size_t(defaultButton)].first);
    const auto clicked = QMessageBox::StandardButton(box.exec());
    for (const auto &b : list)
        if (b.first == clicked)
            return b.second;
    // Closing the box with Escape or the title bar means the cancelling answer.
    for (const auto &b : list)
        if (b.second == MsgResult::Cancel || b.second == MsgResult::No)
            return b.second;
    // Reached only for sets with neither Cancel nor No: Ok then answers Ok, and AbortRetryIgnore
    // answers Ignore.
    return list.back().second;
}

// The kind makes no difference here: the same system beep sounds for each.
void QtUserPrompts::beep(MsgIcon)
{
    QApplication::beep();
}
