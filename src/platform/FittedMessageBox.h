// A message box as wide as its longest line (within the screen) and centred on its window.
// Japanese text breaks between any two characters, so the standard box, which wraps at about
// 500 pixels, leaves a lone character or two on a line of their own.
#pragma once

#include <QMessageBox>

class FittedMessageBox : public QMessageBox
{
    Q_OBJECT
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override;
};
