// The list of the recovery copies found at the start (file name, time, size): each chosen one
// is restored as a modified document or discarded; the ones left when it closes are offered
// again at the next start.
#pragma once

#include "RecoveryCopies.h"

#include <QDialog>

class QPushButton;
class QTreeWidget;

class RecoveryListDialog : public QDialog
{
    Q_OBJECT
public:
    explicit RecoveryListDialog(const QList<RecoveryCopies::Found> &found,
                                QWidget *owner = nullptr);

    QTreeWidget *List;
    QPushButton *RestoreButton;
    QPushButton *DiscardButton;
    QPushButton *CloseButton;

    // Restores the chosen copies, each into a new document.
    void restoreChosen();
    // Discards the chosen copies, after asking.
    void discardChosen();
    // The copies still in the list.
    int remaining() const;

private:
    QList<int> chosen() const;
    void dropRows(const QList<int> &rows);
    void updateButtons();

    QList<RecoveryCopies::Found> m_found; // in the rows' order
};
