// The combo box's list.
#include "KivComboPopList.h"

#include <QKeyEvent>
#include <QMouseEvent>

TKivComboPopList::TKivComboPopList(QWidget *parent)
    : QListWidget(parent)
{
    // Without tracking, move events come only while a button is held, and the row under the
    // pointer could not follow it.
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TKivComboPopList::keyPressEvent(QKeyEvent *event)
{
    // As an embedded child the test is false, so Enter, Esc, F4 and Alt+Up all go on to
    // QListWidget.
    const bool popup = windowFlags() & Qt::Popup;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (popup && currentRow() >= 0) {
            // The flag stays up while slots run, so a slot that hides the list does not make
            // hideEvent report dismissed() as well.
            m_picking = true;
            emit picked(currentRow());
            m_picking = false;
            return;
        }
        break;
    case Qt::Key_Escape:
    case Qt::Key_F4:
        if (popup) {
            hide();
            return;
        }
        break;
    case Qt::Key_Up:
        if (popup && (event->modifiers() & Qt::AltModifier)) {
            hide();
            return;
        }
        break;
    default: break;
    }
    QListWidget::keyPressEvent(event);
}

void TKivComboPopList::mousePressEvent(QMouseEvent *event)
{
    if ((windowFlags() & Qt::Popup) && m_owner && !rect().contains(event->position().toPoint())) {
        // The press is in the list's coordinates, so it goes through global ones to be tested
        // against the owner.
        const QPoint onOwner = m_owner->mapFromGlobal(event->globalPosition().toPoint());
        if (m_owner->rect().contains(onOwner))
            setAttribute(Qt::WA_NoMouseReplay);
    }
    QListWidget::mousePressEvent(event);
}

void TKivComboPopList::mouseMoveEvent(QMouseEvent *event)
{
    if (windowFlags() & Qt::Popup) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && index.row() != currentRow())
            setCurrentRow(index.row());
    }
    QListWidget::mouseMoveEvent(event);
}

void TKivComboPopList::mouseReleaseEvent(QMouseEvent *event)
{
    // The row is read where the button comes up: pressing on row 2 and releasing on row 4 picks
    // row 4, and releasing below the last row picks nothing.
    QListWidget::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        m_picking = true;
        emit picked(index.row());
        m_picking = false;
    }
}

void TKivComboPopList::hideEvent(QHideEvent *event)
{
    QListWidget::hideEvent(event);
    if ((windowFlags() & Qt::Popup) && !m_picking)
        emit dismissed();
}
