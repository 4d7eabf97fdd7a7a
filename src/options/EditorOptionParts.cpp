// The pieces the editor options pages are built from.
#include "EditorOptionParts.h"

#include "EditorProperties.h"
#include "FontStyle.h"
#include "KivNumEditCtrl.h"
#include "KivPanelEX.h"
#include "KivSpinNumEdit.h"
#include "KivTEAppIniData.h"
#include "KivTESynEditProps.h"
#include "StoredFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace EditorOptionParts {

namespace {
// Supplies the options pages with the stored properties, ready-made controls and the handling of
// fonts. section() returns a titled box with an empty grid for the page to fill, and the field
// makers return controls that belong to the given parent. Font styles pass between four check
// boxes and one bit mask, with box i standing for entry i of this table; makeStyleBoxes(),
// styleOf() and showStyle() all depend on that order.
const int kStyleBits[4] = {fsBold, fsItalic, fsUnderline, fsStrikeOut};
} // namespace

const EditorProperties &storedProperties()
{
    // Default properties stand in until the application data and its editor properties exist. They
    // are static because a reference to them is returned.
    static const EditorProperties fresh;
    return AppIniData && AppIniData->EditorProps ? AppIniData->EditorProps->properties() : fresh;
}

QLabel *followingLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setContentsMargins(10, 0, 0, 0);
    return label;
}

Section section(const QString &caption, QWidget *parent)
{
    auto *box = new QWidget(parent);
    // Some captions come with spaces around them, which are trimmed for the title.
    auto *title = new TKivPanelEX(caption.trimmed(), box);
    title->setFixedHeight(20);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title);
    layout->addLayout(grid);
    // Column 16 lies beyond the columns the pages use, so it stays empty and takes the spare
    // width.
    grid->setColumnStretch(16, 1); // the controls keep to the left
    return {box, grid};
}

TKivSpinNumEdit *numberField(QWidget *parent, int min, int max)
{
    auto *field = new TKivSpinNumEdit(parent);
    field->SetComma(false);
    field->SetIntLen(5);
    field->SetMinValue(min);
    field->SetMaxValue(max);
    field->setFixedWidth(80);
    field->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return field;
}

TKivNumEditCtrl *fontSizeField(QWidget *parent)
{
    auto *field = new TKivNumEditCtrl(parent);
    field->SetIntLen(2);
    field->SetMinValue(1);
    field->SetMaxValue(20);
    field->SetReadOnly(true);
    field->setFixedWidth(48);
    return field;
}

QComboBox *dropDown(QWidget *parent, std::initializer_list<const char *> items)
{
    auto *box = new QComboBox(parent);
    for (const char *item : items)
        box->addItem(QString::fromUtf8(item));
    return box;
}

void makeStyleBoxes(QCheckBox *boxes[4], const QStringList &captions, QWidget *parent)
{
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QCheckBox(captions[i], parent);
        // Starting from the box's own font keeps its family and size; each box then shows the
        // style it stands for.
        QFont f = boxes[i]->font();
        f.setBold(i == 0);
        f.setItalic(i == 1);
        f.setUnderline(i == 2);
        f.setStrikeOut(i == 3);
        boxes[i]->setFont(f);
    }
}

// Joins the bits of the checked boxes: boxes 0 and 2 give fsBold | fsUnderline, and none gives 0.
int styleOf(QCheckBox *const boxes[4])
{
    int style = 0;
    for (int i = 0; i < 4; ++i)
        if (boxes[i]->isChecked())
            style |= kStyleBits[i];
    return style;
}

void showStyle(QCheckBox *const boxes[4], int style)
{
    for (int i = 0; i < 4; ++i)
        boxes[i]->setChecked(style & kStyleBits[i]);
}

void putFont(StoredFont &font, const QString &name, int size, int color, int style)
{
    font.Name = name;
    // A size that already matches is not set again, so storing an unchanged font leaves its size
    // data as it was.
    if (font.Size() != size)
        font.SetSize(size);
    font.Color = color;
    font.Style = style;
}

// Compares just the four parts that putFont() writes.
bool sameFont(const StoredFont &a, const StoredFont &b)
{
    return a.Name == b.Name && a.Size() == b.Size() && a.Color == b.Color && a.Style == b.Style;
}

} // namespace EditorOptionParts
