// A drop-down list of colours: none, default, the sixteen standard colours, four extended ones,
// the common system colours and a custom entry that opens the colour dialog. It takes and gives
// the program's 32-bit colour values (0x00BBGGRR; 0xFF0000nn for system colour nn; 0x1FFFFFFF
// none; 0x20000000 default).
#pragma once

#include <QComboBox>

class ColorBox : public QComboBox
{
    Q_OBJECT
public:
    explicit ColorBox(QWidget *parent = nullptr);

    int Selected() const;
    // Selects the entry of that value; a value not in the list becomes a custom entry.
    void SetSelected(int value);

    // The colour a value is drawn in; `fallback` for none and default.
    static QColor colorOf(int value, const QColor &fallback);

signals:
    // The user chose another colour.
    void OnChange();

private:
    void addColor(const QString &name, int value);
    void chooseCustom();
    int m_previous = 0;
};
