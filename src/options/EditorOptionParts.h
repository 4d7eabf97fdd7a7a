// The pieces the editor options pages are built from, and the font fields they share.
#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;
class TKivNumEditCtrl;
class TKivSpinNumEdit;
struct EditorProperties;
struct StoredFont;

namespace EditorOptionParts {

// The template editor's stored properties, or fresh ones while no settings are loaded.
const EditorProperties &storedProperties();

// A section: its title drawn as a gradient panel's caption above a grid of controls.
struct Section
{
    QWidget *box;
    QGridLayout *grid;
};
Section section(const QString &caption, QWidget *parent);

// A caption that follows another control on its row, set apart from it.
QLabel *followingLabel(const QString &caption, QWidget *parent);
TKivSpinNumEdit *numberField(QWidget *parent, int min = -32768, int max = 32767);
// The read-only font size field, 1 to 20 without decimals.
TKivNumEditCtrl *fontSizeField(QWidget *parent);
QComboBox *dropDown(QWidget *parent, std::initializer_list<const char *> items);

// Four check boxes whose captions are drawn in the style they stand for.
void makeStyleBoxes(QCheckBox *boxes[4], const QStringList &captions, QWidget *parent);
// The style bits the four boxes show, and the boxes set from style bits.
int styleOf(QCheckBox *const boxes[4]);
void showStyle(QCheckBox *const boxes[4], int style);

// A font as its fields show it: name, size, colour and style (the height is kept when the size
// is unchanged, so a stored cell height survives).
void putFont(StoredFont &font, const QString &name, int size, int color, int style);
bool sameFont(const StoredFont &a, const StoredFont &b);

} // namespace EditorOptionParts
