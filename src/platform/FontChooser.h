// The font dialog: family, style, size and effects, with the Japanese names the settings carry
// ("ＭＳ ゴシック" and its kin) offered as families of their own.
#pragma once

#include <QDialog>
#include <QFont>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

class FontChooser : public QDialog
{
    Q_OBJECT
public:
    // Opens on exactly the family name, size and styles of `initial`, whether or not the family
    // is one of those listed. With `fixedPitchOnly` only fixed-width families are listed
    // (dual-width Japanese ones included).
    FontChooser(const QFont &initial, bool fixedPitchOnly, QWidget *parent = nullptr);

    // The font chosen: `initial` itself, name unresolved, until the user changes something.
    QFont selectedFont() const;

    // The families listed, in order.
    static QStringList families(bool fixedPitchOnly);

    QListWidget *familyList;
    QListWidget *styleList;
    QListWidget *sizeList;
    QLineEdit *familyEdit;
    QLineEdit *sizeEdit;
    QCheckBox *strikeOutBox;
    QCheckBox *underlineBox;
    QLabel *sample;

private:
    void updateSample();

    QFont m_initial;
};
