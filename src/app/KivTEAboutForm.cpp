// The about box.
#include "KivTEAboutForm.h"

#include "DialogWindow.h"
#include "EventSounds.h"
#include "KivButtonEX.h"
#include "KivFormInfo.h"
#include "KivPanelEX.h"
#include "KivShellExec.h"
#include "KivTEAppIniData.h"
#include "KivTEImages.h"
#include "KivVersionInfo.h"
#include "MetalLook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int kClientWidth = 355;
constexpr int kNoticeMinHeight = 58;
// The share of the upper panel. With the notice and the button it adds up to the window's fixed
// height.
constexpr int kInfoHeight = 80;
constexpr int kButtonHeight = 25;
// Used in full at the left and right and halved at the top and bottom, so the two vertical margins
// together are 6 pixels again.
constexpr int kNoticeMargin = 6;

// Gives only the look of a link. The click arrives through eventFilter, which the constructor
// installs, and the label's text is itself the address that gets opened.
QLabel *linkLabel(const QString &address, QWidget *parent)
{
    auto *label = new QLabel(address, parent);
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(p);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

// WindowText is the palette role a QLabel draws its text in; the other roles stay as they were.
void setTextColor(QLabel *label, const QColor &color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

} // namespace

TFormAbout::TFormAbout(QWidget *parent)
    : QDialog(parent)
{
    // The returned layout has no margins or spacing, which is why the heights of the three parts
    // can simply be added up for the window size below.
    QVBoxLayout *layout
        = setUpDialogWindow(this, QStringLiteral("FormAbout"), QStringLiteral("バージョン情報"));
    QPalette background = palette();
    // Paints the window in the colour of text fields instead of the usual dialog grey or theme
    // colour.
    background.setColor(QPalette::Window, background.color(QPalette::Base));
    setPalette(background);
    setAutoFillBackground(true);

    KivPanelEX2 = new TKivPanelEX(this);
    KivPanelEX2->setObjectName(QStringLiteral("KivPanelEX2"));
    KivPanelEX2->SetCaptionShow(false);
    KivPanelEX2->SetFlat(true);
    auto *info = new QGridLayout(KivPanelEX2);
    info->setContentsMargins(8, 4, 8, 4);
    info->setHorizontalSpacing(8);
    info->setVerticalSpacing(2);
    Image1 = new QLabel(KivPanelEX2);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(logo());
    // The same size as the picture logo() draws; change both together.
    Image1->setFixedSize(180, 64);
    // Spans the two rows that hold the version and the maker line in the right-hand column.
    info->addWidget(Image1, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The text is a placeholder until the version is read at the end of the constructor.
    LabelVersion = new QLabel(QStringLiteral("0.0.0.0"), KivPanelEX2);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    QFont bold = LabelVersion->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    LabelVersion->setFont(bold);
    setTextColor(LabelVersion, QColor(0, 100, 0));
    info->addWidget(LabelVersion, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    auto *maker = new QHBoxLayout();
    maker->setSpacing(4);
    Label6 = new QLabel(QStringLiteral("2026"), KivPanelEX2);
    Label4 = new QLabel(QStringLiteral("©"), KivPanelEX2);
    Label5 = new QLabel(QStringLiteral("Mivo エディタ開発者"), KivPanelEX2);
    for (QLabel *label : {Label6, Label4, Label5})
        maker->addWidget(label);
    // The stretch takes up the spare width and keeps the three labels together at the left.
    maker->addStretch(1);
    info->addLayout(maker, 1, 1, Qt::AlignTop);
    Label7 = linkLabel(QStringLiteral(MIVO_HOMEPAGE_URL), KivPanelEX2);
    Label7->setObjectName(QStringLiteral("Label7"));
    // A build without a homepage shows no link rather than a dead one.
    Label7->setVisible(!Label7->text().isEmpty());
    info->addWidget(Label7, 2, 0, 1, 2, Qt::AlignRight);
    // Only this panel has a stretch factor; it takes the height that the notice and the button
    // leave.
    layout->addWidget(KivPanelEX2, 1);

    KivPanelEX1 = new TKivPanelEX(this);
    KivPanelEX1->setObjectName(QStringLiteral("KivPanelEX1"));
    KivPanelEX1->SetCaptionShow(false);
    KivPanelEX1->Gradation()->SetGradFrow(TGradFlow::gdHorz);
    auto *notice = new QVBoxLayout(KivPanelEX1);
    notice->setContentsMargins(kNoticeMargin, kNoticeMargin / 2, kNoticeMargin, kNoticeMargin / 2);
    notice->setSpacing(2);
    Label8 = new QLabel(
        QStringLiteral("このアプリケーションでは、GPLライセンスで配布されているQScintilla"
                       "コンポーネントと、LGPLライセンスで配布されているQtを使用して"
                       "います。QScintillaのソースコードは以下のURLから取得できます。"),
        KivPanelEX1);
    Label8->setObjectName(QStringLiteral("Label8"));
    // Wrapping makes the label's height depend on its width, which the heightForWidth call below
    // relies on.
    Label8->setWordWrap(true);
    setTextColor(Label8, QColor(128, 128, 0));
    notice->addWidget(Label8);
    Label9 = linkLabel(QStringLiteral("https://www.riverbankcomputing.com/software/qscintilla/"),
                       KivPanelEX1);
    Label9->setObjectName(QStringLiteral("Label9"));
    notice->addWidget(Label9);
    // The notice is longer than the panel of 58 pixels holds in this font: the panel grows to
    // show all of it.
    const int textWidth = kClientWidth - 2 * kNoticeMargin;
    // Vertical margins, wrapped text, the layout's spacing of 2 and the link. Heights of 120 and
    // 17 give 6 + 120 + 2 + 17 = 145; heights of 30 and 15 give 53, so the minimum of 58 holds.
    const int noticeHeight
        = std::max(kNoticeMinHeight, kNoticeMargin + Label8->heightForWidth(textWidth) + 2
                                         + Label9->sizeHint().height());
    KivPanelEX1->setFixedHeight(noticeHeight);
    layout->addWidget(KivPanelEX1);

    KivButtonEX1 = new TKivButtonEX(QStringLiteral("OK"), this);
    KivButtonEX1->setObjectName(QStringLiteral("KivButtonEX1"));
    KivButtonEX1->setFixedHeight(kButtonHeight);
    layout->addWidget(KivButtonEX1);
    connect(KivButtonEX1, &TKivButtonEX::OnClick, this, &TFormAbout::KivButtonEX1Click);

    // QLabel has no signal for a plain click, so the dialog watches the mouse events of both
    // links.
    for (QLabel *label : {Label7, Label9})
        label->installEventFilter(this);

    // With a notice of 145 pixels the window is 80 + 145 + 25 = 250 high.
    setFixedSize(kClientWidth, kInfoHeight + noticeHeight + kButtonHeight);
    // Has to follow setFixedSize, since rect() must already have the final size for the centring
    // to come out right. Without a parent the position is left to the window system.
    if (parent)
        move(parent->window()->geometry().center() - rect().center());

    // The dialog is the parent of these helpers, so they are deleted with it.
    KivVersionInfo1 = new TKivVersionInfo(this);
    KivShellExec1 = new TKivShellExec(this);
    KivFormInfo1 = new TKivFormInfo(this);
    KivFormInfo1->SetActive(true);

    // Creation: the look and the version.
    ApplyMetalLook(this, AppIniData ? AppIniData->generalBool(QStringLiteral("MetalSF")) : true);
    QString version;
    KivVersionInfo1->GetFileVersion(version);
    LabelVersion->setText(version);
    KivButtonEX1->setFocus();
}

// Shared by the button's signal and the Enter key, so both play the sound and close the box as
// accepted.
void TFormAbout::KivButtonEX1Click()
{
    PlayEventSound(skClick);
    accept();
}

void TFormAbout::LinkLabelClick(QLabel *label)
{
    PlayEventSound(skClick);
    // Execute takes no arguments and reads these fields, so they are set before the call.
    KivShellExec1->FileName = label->text();
    KivShellExec1->Verb = TKivSHVerb::svOpen;
    KivShellExec1->ShowCmad = 1;
    KivShellExec1->Execute(); // a refusal is not reported
}

void TFormAbout::keyPressEvent(QKeyEvent *event)
{
    // Enter answers "OK" as it would on a default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        KivButtonEX1Click();
    else
        QDialog::keyPressEvent(event);
}

// Sees the events of Label7 and Label9 before the labels do. A left-button release on a link opens
// it and stops there; everything else goes on to QDialog.
bool TFormAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The type test must stay first: only then is the cast to QMouseEvent valid.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if ((watched == Label7 && !Label7->text().isEmpty()) || watched == Label9) {
            LinkLabelClick(static_cast<QLabel *>(watched));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Drawn by code each time it is called; the transparent ground lets the dialog's background show
// through.
QPixmap TFormAbout::logo()
{
    QPixmap pm(180, 64);
    // A new pixmap's contents are undefined until it is filled.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The 48-pixel icon at y = 8 leaves 8 pixels above and below in the height of 64. It ends at x
    // = 52, clear of the text that starts at 60.
    p.drawPixmap(4, 8, KivTEImages::applicationIcon().pixmap(48, 48));
    QFont name(QStringLiteral("IPAPGothic"));
    name.setPixelSize(30);
    name.setBold(true);
    name.setItalic(true);
    p.setFont(name);
    p.setPen(QColor(40, 70, 140));
    // The rectangle ends at y = 2 + 38 = 40, where the smaller line begins, and bottom alignment
    // sets the name close above it.
    p.drawText(QRect(60, 2, 120, 38), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("Mivo"));
    QFont sub(QStringLiteral("IPAPGothic"));
    sub.setPixelSize(14);
    p.setFont(sub);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(62, 40, 118, 20), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("エディタ"));
    return pm;
}
