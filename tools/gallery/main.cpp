// Shows every control of the control library in the plain and the metal look, enabled and
// disabled, with Japanese captions; or renders the window to a PNG file.
//   mivo-controls-gallery [--dark] [--png FILE]
#include "KivButtonEX.h"
#include "KivComboBox.h"
#include "KivEditCtrl.h"
#include "KivGraphicsButtonEX.h"
#include "KivListViewSorter.h"
#include "KivNumEditCtrl.h"
#include "KivPanelEX.h"
#include "KivSelectFolderDlg.h"
#include "KivSpinNumEdit.h"
#include "KivTableGrid.h"
#include "MetalLook.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

namespace {

// Builds one window that shows the same controls in a plain and a metal column, enabled beside
// disabled, and leaves it open or saves a picture of it. Small factory functions make controls
// with fixed contents; column() lays them out, mostly in pairs through addPair, and applies the
// look to the finished panel. The controls are made without a parent and get one when their layout
// is attached to a panel or the window. Pictures and some colours are read from the application's
// style and palette while the controls are built, so main sets those up first.
QPixmap standardPicture(QStyle::StandardPixmap which)
{
    return QApplication::style()->standardIcon(which).pixmap(16, 16);
}

QLabel *rowLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A row of the same control enabled and disabled.
void addPair(QGridLayout *grid, const QString &caption, QWidget *enabled, QWidget *disabled)
{
    // The row after the last one in use: with the headings in row 0, the first pair goes to row 1
    // and the next to row 2.
    const int row = grid->rowCount();
    grid->addWidget(rowLabel(caption), row, 0);
    grid->addWidget(enabled, row, 1);
    grid->addWidget(disabled, row, 2);
    // The disabling is done here, so callers pass two controls built alike. They must be two
    // objects, since a widget can have only one place in a layout.
    disabled->setEnabled(false);
}

// SP_CustomBase stands for "no picture" here: it is where Qt's range for custom pictures begins
// and names no standard picture itself.
TKivButtonEX *button(const QString &caption, QStyle::StandardPixmap picture = QStyle::SP_CustomBase)
{
    auto *b = new TKivButtonEX(caption);
    if (picture != QStyle::SP_CustomBase) {
        b->Image()->SetPicture(standardPicture(picture));
        b->Image()->SetLeft(6);
    }
    b->setMinimumWidth(96);
    return b;
}

TKivEditCtrl *edit(const QString &text, bool readOnly = false)
{
    auto *e = new TKivEditCtrl;
    e->SetText(text);
    e->SetReadonly(readOnly);
    // The smallest width only; the folder row gives its field all the space left over.
    e->setMinimumWidth(150);
    return e;
}

TKivCombo *combo(TKivComboStyle style)
{
    auto *c = new TKivCombo;
    c->SetStyle(style);
    c->SetItems({QStringLiteral("小(16*16pic)"), QStringLiteral("中(24*24pic)"),
                 QStringLiteral("大(32*32pic)")});
    // Counted from 0, so this picks the middle of the three items, which have to be there first.
    c->SetItemIndex(1);
    return c;
}

TKivNumEditCtrl *number(double value)
{
    auto *n = new TKivNumEditCtrl;
    // The lengths come before the value: 1234.5 needs four of the six integer digits and the one
    // decimal.
    n->SetIntLen(6);
    n->SetDecimalLen(1);
    n->SetDeciDispZero(true);
    n->SetValue(value);
    return n;
}

TKivSpinNumEdit *spin(int value)
{
    auto *s = new TKivSpinNumEdit;
    // The range is set before the value, so that a value such as 8 is set against 0 to 20 and not
    // against the control's initial limits.
    s->SetMinValue(0);
    s->SetMaxValue(20);
    s->SetValue(value);
    return s;
}

// Makes a filled table of one title row and four data rows. column() calls it twice, because the
// enabled and the disabled table are separate objects.
TKivTableGrid *grid()
{
    auto *g = new TKivTableGrid;
    // Must be matched by the EndUpdate at the end; the whole setup stands between the two.
    g->BeginUpdate();
    g->SetFixedColCount(0);
    g->SetColCount(3);
    // One fixed row for the titles and four for the data below. A further entry in `rows` needs a
    // higher count here and in the filling loop.
    g->SetRowCount(5);
    g->SetFixedRowCount(1);
    g->SetDefColWidth(90);
    g->SetDefRowHeight(20);
    // Columns 0 and 2 get widths of their own, while column 1 keeps the default of 90.
    g->SetColWidth(0, 130);
    g->SetColWidth(2, 50);
    g->SetLineWidth(1);
    g->SetSelectMode(TKivSelectMode::smRow);
    g->SetHideSelection(false);
    // Read once, while the table is built: a palette set on the application later would not change
    // this colour.
    g->SetSelBackColor(QApplication::palette().color(QPalette::Highlight));
    const QStringList titles{QStringLiteral("テキスト"), QStringLiteral("フォント"),
                             QStringLiteral("配置")};
    for (int c = 0; c < 3; ++c)
        g->SetCellText(c, 0, titles[c]);
    const char *rows[][3] = {{"$TITLE$", "ＭＳ ゴシック", "中央"},
                             {"印刷日: $DATE$", "ＭＳ 明朝", "左"},
                             {"$PAGENUM$/$PAGECOUNT$", "ＭＳ ゴシック", "右"},
                             {"(C) 会社名", "ＭＳ Ｐゴシック", "左"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            g->SetCellText(c, r + 1, QString::fromUtf8(rows[r][c]));
    // Cells are given as column, then row. This styles the "$TITLE$" cell, and the next line greys
    // the first cell of the last row.
    g->SetCellFontStyle(0, 1, 1);
    g->SetCellFontColor(0, 4, QColor(0x80, 0x80, 0x80));
    g->SelectCell(0, 2);
    g->SetAutoAdjust(true);
    g->EndUpdate();
    return g;
}

QTreeWidget *sortedList(QObject *owner)
{
    auto *view = new QTreeWidget;
    view->setHeaderLabels(
        {QStringLiteral("ファイル名"), QStringLiteral("行"), QStringLiteral("テキスト")});
    view->setRootIsDecorated(false);
    // The line numbers come in a different order as text (12, 3, 40, 7) than as numbers (3, 7, 12,
    // 40), and the names mix cases and scripts, so the result of a sort shows how it compares.
    const char *rows[][3] = {{"メモ.txt", "12", "検索した文字列"},
                             {"readme.md", "3", "Search text"},
                             {"漢字.c", "40", "/* 検索 */"},
                             {"Abc.h", "7", "// search"}};
    for (const auto &r : rows)
        view->addTopLevelItem(new QTreeWidgetItem(QStringList{
            QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2])}));
    view->header()->resizeSection(0, 110);
    view->header()->resizeSection(1, 40);
    view->setMinimumHeight(120);
    // The sorter is no widget and no layout adopts it, so it is created with `owner`, which
    // column() gives as its panel.
    auto *sorter = new TKivListViewSorter(owner);
    sorter->SetListView(view);
    sorter->SetActive(true);
    return view;
}

// One look: every control, enabled on the left and disabled on the right.
TKivPanelEX *column(bool metal)
{
    auto *panel = new TKivPanelEX;
    panel->SetCaptionShow(false);
    panel->SetFlat(true);
    // Set for both columns alike; the difference between the looks is made at the end of this
    // function.
    panel->Gradation()->SetEndColor(GradientControl::metalPalette().color(QPalette::Button));
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(6, 6, 6, 6);

    auto *title
        = new TKivPanelEX(metal ? QStringLiteral("メタルの外観") : QStringLiteral("通常の外観"));
    title->setFixedHeight(26);
    title->Gradation()->SetGradFrow(TGradFlow::gdHorz);
    outer->addWidget(title);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    // The headings take row 0 of columns 1 and 2, where addPair puts the enabled and the disabled
    // control. Column 0 is for the captions.
    grid->addWidget(new QLabel(QStringLiteral("有効")), 0, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("無効")), 0, 2, Qt::AlignHCenter);

    auto *pictured = new TKivPanelEX(QStringLiteral("画像付き"));
    pictured->Image()->SetPicture(standardPicture(QStyle::SP_DirOpenIcon));
    auto *picturedOff = new TKivPanelEX(QStringLiteral("画像付き"));
    picturedOff->Image()->SetPicture(standardPicture(QStyle::SP_DirOpenIcon));
    addPair(grid, QStringLiteral("パネル"), pictured, picturedOff);
    auto *flat = new TKivPanelEX(QStringLiteral("フラット"));
    flat->SetFlat(true);
    auto *flatOff = new TKivPanelEX(QStringLiteral("フラット"));
    flatOff->SetFlat(true);
    addPair(grid, QStringLiteral("フラットパネル"), flat, flatOff);
    addPair(grid, QStringLiteral("ボタン"),
            button(QStringLiteral("開く"), QStyle::SP_DialogOpenButton),
            button(QStringLiteral("開く"), QStyle::SP_DialogOpenButton));
    addPair(grid, QStringLiteral("ボタン"), button(QStringLiteral("キャンセル")),
            button(QStringLiteral("キャンセル")));
    auto *tooWide = button(QStringLiteral("キャプションが長すぎるボタン"));
    // Fixed at 96 so that the button cannot grow to fit its caption, and the picture shows what is
    // drawn when the text does not fit.
    tooWide->setFixedWidth(96);
    auto *tooWideOff = button(QStringLiteral("キャプションが長すぎるボタン"));
    tooWideOff->setFixedWidth(96);
    addPair(grid, QStringLiteral("入りきらない"), tooWide, tooWideOff);
    addPair(grid, QStringLiteral("編集"), edit(QStringLiteral("ファイル名.txt")),
            edit(QStringLiteral("ファイル名.txt")));
    // Read-only in both copies, so the two states can be told apart: the left one is read-only but
    // enabled, the right one is also disabled.
    addPair(grid, QStringLiteral("読み取り専用"), edit(QStringLiteral("C:/データ/文書"), true),
            edit(QStringLiteral("C:/データ/文書"), true));
    addPair(grid, QStringLiteral("ドロップダウンリスト"), combo(TKivComboStyle::ucsDropDownList),
            combo(TKivComboStyle::ucsDropDownList));
    addPair(grid, QStringLiteral("ドロップダウン"), combo(TKivComboStyle::ucsDropDown),
            combo(TKivComboStyle::ucsDropDown));
    addPair(grid, QStringLiteral("数値"), number(1234.5), number(1234.5));
    addPair(grid, QStringLiteral("スピン"), spin(8), spin(8));
    outer->addLayout(grid);

    auto *tableRow = new QHBoxLayout;
    // The local layout named grid hides the function of the same name, so the call needs the `::`.
    auto *table = ::grid();
    auto *tableOff = ::grid();
    // The tables have a row of their own outside the grid layout and do not go through addPair, so
    // the second one is disabled here.
    tableOff->setEnabled(false);
    tableRow->addWidget(table);
    tableRow->addWidget(tableOff);
    tableRow->addStretch();
    outer->addLayout(tableRow);
    outer->addWidget(sortedList(panel));

    auto *folderRow = new QHBoxLayout;
    // Read-only for typing: its text comes from the folder dialog below.
    auto *folderField = edit(QString(), true);
    auto *pick = button(QStringLiteral("フォルダ..."), QStyle::SP_DirIcon);
    // One dialog object serves all clicks. The lambda copies the two pointers, which outlast this
    // function, and the panel as context ends the connection when it is destroyed.
    auto *picker = new TKivSelectFolderDlg(panel);
    picker->SetCaption(QStringLiteral("ファイ検索フォルダの選択"));
    QObject::connect(pick, &GradientControl::OnClick, panel, [picker, folderField] {
        // The dialog starts from the folder now in the field, which is empty before the first
        // choice. If Execute returns false, the field keeps its text.
        picker->SetInitFolder(folderField->Text());
        if (picker->Execute())
            folderField->SetText(picker->Folder());
    });
    folderRow->addWidget(folderField, 1);
    folderRow->addWidget(pick);
    outer->addLayout(folderRow);

    // The look goes on last, when the layouts have made all the controls children of the panel. A
    // control added after this point would not be there when it is applied.
    ApplyMetalLook(panel, metal);
    if (!metal)
        panel->setPlainLook();
    return panel;
}

TKivPanelEX *toolbar()
{
    auto *bar = new TKivPanelEX;
    bar->SetCaptionShow(false);
    bar->SetFlat(true);
    bar->setFixedHeight(30);
    bar->Gradation()->SetGradFrow(TGradFlow::gdHorz);
    bar->Gradation()->SetEndColor(GradientControl::metalPalette().color(QPalette::Button));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(1);
    const QStyle::StandardPixmap pictures[]
        = {QStyle::SP_FileIcon,         QStyle::SP_DirOpenIcon,
           QStyle::SP_DialogSaveButton, QStyle::SP_FileDialogDetailedView,
           QStyle::SP_BrowserReload,    QStyle::SP_DialogCloseButton};
    int n = 0;
    for (QStyle::StandardPixmap picture : pictures) {
        auto *b = new TKivGraphicsButtonEX;
        // The 16 wide picture with its left offset of 6 leaves 6 on the right as well: 6 + 16 + 6
        // = 28.
        b->setFixedSize(28, 24);
        b->SetCaptionShow(false);
        b->Image()->SetPicture(standardPicture(picture));
        b->Image()->SetLeft(6);
        b->Image()->SetTransParent(true);
        b->Gradation()->SetEndColor(GradientControl::metalPalette().color(QPalette::Button));
        b->setToolTip(QStringLiteral("ボタン %1").arg(++n));
        // n was raised in the tool tip line above and so counts from 1: the third button, the one
        // for saving, is the disabled one.
        b->setEnabled(n != 3);
        layout->addWidget(b);
    }
    layout->addStretch();
    return bar;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mivo-controls-gallery"));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption pngOption("png", "Render the window into <file> and quit.", "file");
    parser.addOption(pngOption);
    const QCommandLineOption darkOption("dark", "Use a dark palette, as a dark desktop gives.");
    parser.addOption(darkOption);
    parser.process(app);
    if (parser.isSet(darkOption)) {
        // Fusion draws from the palette, whereas a desktop's own style may ignore parts of it.
        QApplication::setStyle(QStringLiteral("Fusion"));
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(0x35, 0x37, 0x3b));
        dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Base, QColor(0x24, 0x26, 0x2a));
        dark.setColor(QPalette::AlternateBase, QColor(0x30, 0x32, 0x36));
        dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Button, QColor(0x40, 0x42, 0x46));
        dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
        dark.setColor(QPalette::Highlight, QColor(0x3d, 0x7a, 0xd6));
        dark.setColor(QPalette::HighlightedText, Qt::white);
        dark.setColor(QPalette::Light, QColor(0x5a, 0x5c, 0x60));
        dark.setColor(QPalette::Midlight, QColor(0x4a, 0x4c, 0x50));
        dark.setColor(QPalette::Mid, QColor(0x2a, 0x2c, 0x30));
        dark.setColor(QPalette::Dark, QColor(0x1c, 0x1d, 0x20));
        dark.setColor(QPalette::Shadow, Qt::black);
        // The calls above name no colour group and so set the disabled colours too. These greys
        // have to come after them, or they would be overwritten.
        dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
        dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
        QApplication::setPalette(dark);
    }
    // Dialogs of a Japanese desktop use a proportional Gothic face throughout.
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 10));

    // Declared after the application object and so destroyed before it, as Qt requires of widgets.
    // The layouts make the controls children of this window, and they go with it.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Mivo エディタ — コントロール一覧"));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar());
    auto *columns = new QHBoxLayout;
    columns->setContentsMargins(4, 4, 4, 4);
    // The plain look is on the left and the metal look on the right.
    columns->addWidget(column(false));
    columns->addWidget(column(true));
    layout->addLayout(columns);
    auto *status = new TKivPanelEX(QStringLiteral("ステータスバー: 1行 1列  SJIS"));
    status->SetFlat(true);
    status->SetAlignment(Qt::AlignLeft);
    status->Gradation()->SetGradFrow(TGradFlow::gdHorz);
    status->setFixedHeight(22);
    layout->addWidget(status);
    // The window is shown for a picture too, so that it is laid out as on a desktop.
    window.show();
    // A top-level window starts at most two thirds of the screen; this one wants its full size.
    window.resize(window.sizeHint());

    if (!parser.isSet(pngOption))
        return app.exec();

    // Let the window settle (layouts, fonts) before taking its picture.
    QTimer::singleShot(300, &window, [&] {
        // The lambda refers to main's locals, which still exist when it runs, because main is then
        // waiting in the exec call below.
        const QString file = parser.value(pngOption);
        if (!window.grab().save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            // exit() only asks the event loop to end with this code and then returns, so the
            // `return` is needed to keep the success exit below from being reached. The exec call
            // at the end hands the code on: 1 for a file that could not be written, 0 otherwise.
            app.exit(1);
            return;
        }
        app.exit(0);
    });
    return app.exec();
}
