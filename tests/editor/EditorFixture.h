// A shown, focused editing control for tests that press keys, click and look at pixels.
#pragma once

#include "TSynEdit.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

// Gives a test a live TSynEdit in a shown window and drives it with key and mouse events or
// directly through Scintilla messages. The window owns the editor, so the raw editor pointer is
// good from SetUp until TearDown and must not be deleted by a test. Helpers that set the text or
// send input run the event loop before they return, so state and pixels can be read at once. Caret
// moves and raw messages don't, and need a settle() where deferred work matters.
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        editor = new TSynEdit(m_window.get());
        layout->addWidget(editor);
        m_window->resize(600, 400);
        m_window->show();
        m_window->activateWindow();
        editor->setFocus();
        settle();
    }
    void TearDown() override { m_window.reset(); }

    static void settle()
    {
        // Handling one event can post others, such as a layout request that leads to a resize and
        // then a repaint, so a single round could leave work behind.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    void setText(const char *utf8)
    {
        editor->setText(QString::fromUtf8(utf8));
        settle();
    }
    QString text() const { return editor->text(); }
    QString line(int index) const
    {
        QString l = editor->text(index);
        while (l.endsWith('\n') || l.endsWith('\r'))
            l.chop(1);
        return l;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(editor, k, mods);
        settle();
    }
    void type(const QString &s)
    {
        QTest::keyClicks(editor, s);
        settle();
    }
    void caretTo(int column, int lineNumber) { editor->setCaretXY({column, lineNumber}); }
    BufferCoord caret() const { return editor->caretXY(); }
    long sci(unsigned int msg, unsigned long w = 0, long l = 0) const
    {
        return editor->SendScintilla(msg, w, l);
    }
    // The viewport point at the middle of a character cell.
    QPoint pointOf(int column, int lineNumber) const
    {
        const long pos = editor->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN,
                                               (unsigned long)(lineNumber - 1), long(column - 1));
        const int x
            = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, pos));
        const int y
            = int(editor->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos));
        return QPoint(x + 2,
                      y + int(editor->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL)) / 2);
    }
    // Mouse events straight to the text area (no context menu is made up for the right button).
    void mouse(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods, QPoint at)
    {
        QWidget *vp = editor->viewport();
        // Qt reports the buttons held after the event: none once the button is released, the
        // button itself for a press or a drag move. A move names no button of its own, and one
        // sent with NoButton is a plain hover.
        const Qt::MouseButtons buttons
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, at, vp->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, mods);
        QApplication::sendEvent(vp, &e);
        settle();
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, mods, from);
        // The control takes only every few moves while the button is held (it slows down
        // selecting); a real mouse sends many.
        for (int i = 0; i < 8; ++i)
            mouse(QEvent::MouseMove, Qt::LeftButton, mods, to);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, mods, to);
    }
    QImage grab() const { return editor->viewport()->grab().toImage(); }

    TSynEdit *editor = nullptr;

private:
    std::unique_ptr<QWidget> m_window;
};
