// The about box: logo, version, the notices on the components the program is built on, and
// two web addresses that open in the browser.
#pragma once

#include <QDialog>

class QLabel;
class TKivButtonEX;
class TKivFormInfo;
class TKivPanelEX;
class TKivShellExec;
class TKivVersionInfo;

class TFormAbout : public QDialog
{
    Q_OBJECT
public:
    explicit TFormAbout(QWidget *parent = nullptr);

    TKivButtonEX *KivButtonEX1;
    TKivPanelEX *KivPanelEX1;
    QLabel *Label8;
    QLabel *Label9;
    TKivPanelEX *KivPanelEX2;
    QLabel *Image1;
    QLabel *LabelVersion;
    QLabel *Label6;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label7;
    TKivFormInfo *KivFormInfo1;
    TKivVersionInfo *KivVersionInfo1;
    TKivShellExec *KivShellExec1;

    // The handlers of the "OK" button and of the two address labels.
    void KivButtonEX1Click();
    void LinkLabelClick(QLabel *label);

    // The logo: the program's icon and its name, 180 by 64 pixels on a transparent ground.
    static QPixmap logo();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
