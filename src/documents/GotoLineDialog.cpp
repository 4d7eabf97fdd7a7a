// The go-to-line dialog.
#include "GotoLineDialog.h"

#include "TSynEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// Asks for a line number with an optional column and accepts only a place within the document's
// line count. Each edit of the field goes through parse to enable or disable the OK button, and a
// click on it parses again, this time storing the line and column before the dialog is accepted.
// At least one line is assumed, which keeps the range valid for an empty document.
GotoLineDialog::GotoLineDialog(int lineCount, int currentLine, QWidget *owner)
    : QDialog(owner)
    , m_lineCount(qMax(1, lineCount))
{
    setObjectName(QStringLiteral("GotoLineDialog"));
    setWindowTitle(QStringLiteral("行へ移動"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    RangeLabel = new QLabel(QStringLiteral("行番号[:桁] (1 - %1)(&L)").arg(m_lineCount), this);
    edtLine = new QLineEdit(QString::number(qBound(1, currentLine, m_lineCount)), this);
    edtLine->setObjectName(QStringLiteral("edtLine"));
    // Digits, and a colon with more digits; whether the numbers fit is checked as they are typed.
    edtLine->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral(" *[0-9]{0,9} *(: *[0-9]{0,9} *)?")), edtLine));
    edtLine->setMinimumWidth(160);
    RangeLabel->setBuddy(edtLine);

    btnOK = new QPushButton(QStringLiteral("移動"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("中止"), this);

    auto *outer = new QVBoxLayout(this);
    outer->addWidget(RangeLabel);
    outer->addWidget(edtLine);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    // Holds the dialog at its size hint, the size showEvent centres by.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(edtLine, &QLineEdit::textChanged, this, &GotoLineDialog::check);
    // Only this handler writes m_line and m_column, so cancelling leaves them as they were.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (parse(edtLine->text(), m_lineCount, m_line, m_column))
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtLine->selectAll();
    // The field got its text before textChanged was connected, so the button's first state is set
    // by hand.
    check();
}

// Writes line and column only on success. The line is checked against lineCount, but the column is
// passed on without comparing it with the line's length.
bool GotoLineDialog::parse(const QString &text, int lineCount, int &line, int &column)
{
    int l = 0, c = 0;
    if (!TSynEdit::parseLinePlace(text, l, c) || l > lineCount)
        return false;
    line = l;
    column = c;
    return true;
}

void GotoLineDialog::check()
{
    // Throwaway results: only whether the text parses matters here.
    int line = 0, column = 0;
    btnOK->setEnabled(parse(edtLine->text(), m_lineCount, line, column));
}

void GotoLineDialog::showEvent(QShowEvent *event)
{
    // Centred on the window it belongs to.
    if (parentWidget()) {
        const QWidget *owner = parentWidget()->window();
        const QSize size = sizeHint();
        // With the owner's centre at (500, 400) and a hint of 200 x 100, the dialog goes to (400,
        // 350).
        move(owner->mapToGlobal(owner->rect().center())
             - QPoint(size.width() / 2, size.height() / 2));
    }
    QDialog::showEvent(event);
}
