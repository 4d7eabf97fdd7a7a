// The colour drop-down list.
#include "ColorBox.h"

#include "ColorValue.h"
#include "FileDialogs.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace {
constexpr int kNone = ColorValues::clNone;
constexpr int kDefault = ColorValues::clDefault;
// Qt::UserRole itself carries each entry's colour value, so the mark needs a role of its own.
constexpr int kCustomRole = Qt::UserRole + 1; // marks the entry that opens the dialog

} // namespace

QColor ColorBox::colorOf(int value, const QColor &fallback)
{
    return ColorValues::toQColor(value, fallback, QApplication::palette());
}

ColorBox::ColorBox(QWidget *parent)
    : QComboBox(parent)
{
    addColor(QStringLiteral("なし"), kNone);
    addColor(QStringLiteral("既定"), kDefault);
    const std::pair<const char *, int> standard[]
        = {{"黒", ColorValues::rgb(0, 0, 0)},
           {"栗色", ColorValues::rgb(128, 0, 0)},
           {"緑", ColorValues::rgb(0, 128, 0)},
           {"オリーブ", ColorValues::rgb(128, 128, 0)},
           {"紺", ColorValues::rgb(0, 0, 128)},
           {"紫", ColorValues::rgb(128, 0, 128)},
           {"青緑", ColorValues::rgb(0, 128, 128)},
           {"灰色", ColorValues::rgb(128, 128, 128)},
           {"銀色", ColorValues::rgb(192, 192, 192)},
           {"赤", ColorValues::rgb(255, 0, 0)},
           {"ライム", ColorValues::rgb(0, 255, 0)},
           {"黄", ColorValues::rgb(255, 255, 0)},
           {"青", ColorValues::rgb(0, 0, 255)},
           {"赤紫", ColorValues::rgb(255, 0, 255)},
           {"水色", ColorValues::rgb(0, 255, 255)},
           {"白", ColorValues::rgb(255, 255, 255)},
           {"マネーグリーン", ColorValues::rgb(192, 220, 192)},
           {"スカイブルー", ColorValues::rgb(166, 202, 240)},
           {"クリーム", ColorValues::rgb(255, 251, 240)},
           {"中間灰色", ColorValues::rgb(160, 160, 164)}};
    for (const auto &[name, value] : standard)
        addColor(QString::fromUtf8(name), value);
    const std::pair<const char *, int> system[]
        = {{"ウィンドウ", 5},        {"ウィンドウテキスト", 8},
           {"強調表示", 13},         {"強調表示テキスト", 14},
           {"ボタン面", 15},         {"淡色テキスト", 17},
           {"ボタンテキスト", 18},   {"アプリケーションワークスペース", 12},
           {"ボタンの影", 16},       {"ボタンのハイライト", 20},
           {"ヒントのテキスト", 23}, {"ヒントの背景", 24}};
    // The high byte 0xFF tells a system colour from a plain one: number 5 becomes 0xFF000005,
    // which is negative once held in an int.
    for (const auto &[name, number] : system)
        addColor(QString::fromUtf8(name), int(0xFF000000u | quint32(number)));
    // This entry carries the mark but no colour value. It is appended after the fixed colours;
    // addColor recognises the mark and puts later entries in front of it, so it stays last.
    addItem(QStringLiteral("カスタム..."));
    setItemData(count() - 1, true, kCustomRole);
    // The activated signal comes from the user's choice only, not from setCurrentIndex, so
    // SetSelected called by the program emits no OnChange. For the custom entry m_previous is left
    // alone here, because chooseCustom needs the earlier colour.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (itemData(index, kCustomRole).toBool())
            chooseCustom();
        else
            m_previous = Selected();
        emit OnChange();
    });
}

void ColorBox::addColor(const QString &name, int value)
{
    QPixmap swatch(14, 14);
    // None and default have no colour to show and take the transparent fallback, which leaves just
    // the grey frame.
    swatch.fill(colorOf(value, Qt::transparent));
    QPainter p(&swatch);
    p.setPen(Qt::gray);
    // With a one-pixel pen drawRect covers one pixel more than the size given, so 13 by 13 frames
    // the whole 14 by 14 swatch.
    p.drawRect(0, 0, 13, 13);
    p.end();
    // Entries go before the custom entry when there is one.
    int at = count();
    if (at > 0 && itemData(at - 1, kCustomRole).toBool())
        --at;
    insertItem(at, QIcon(swatch), name, value);
}

int ColorBox::Selected() const
{
    // Without a current entry, or while the custom entry is current, the last real choice is
    // returned instead.
    const QVariant value = currentData();
    return value.isValid() && !currentData(kCustomRole).toBool() ? value.toInt() : m_previous;
}

void ColorBox::SetSelected(int value)
{
    // findData compares the values in Qt::UserRole. A value new to the list gets a lasting entry
    // named after its colour, such as #010203, so selecting it again finds that entry.
    int index = findData(value);
    if (index < 0) {
        addColor(QStringLiteral("カスタム (%1)").arg(colorOf(value, Qt::black).name()), value);
        index = findData(value);
    }
    setCurrentIndex(index);
    m_previous = value;
}

void ColorBox::chooseCustom()
{
    const std::optional<QColor> chosen
        = FileDialogs::instance().color(this, colorOf(m_previous, Qt::black), QString());
    // A chosen colour equal to a listed one selects that entry: 255, 0, 0 gives 赤. On cancel the
    // box still stands on the custom entry, and selecting m_previous moves it back.
    if (chosen)
        SetSelected(ColorValues::rgb(chosen->red(), chosen->green(), chosen->blue()));
    else
        SetSelected(m_previous);
}
