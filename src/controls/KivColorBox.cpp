// The colour drop-down list.
#include "KivColorBox.h"

#include "FileDialogs.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace {
constexpr int kNone = 0x1FFFFFFF;
constexpr int kDefault = 0x20000000;
constexpr int kCustomRole = Qt::UserRole + 1; // marks the entry that opens the dialog

constexpr int bgr(int r, int g, int b)
{
    // Red sits in the lowest byte, the reverse of Qt's QRgb: bgr(255, 0, 0) is 0x0000FF and bgr(0,
    // 0, 255) is 0xFF0000.
    return r | (g << 8) | (b << 16);
}

QPalette::ColorRole roleOf(int system)
{
    switch (system) {
    case 5: return QPalette::Base;       // window
    case 8: return QPalette::Text;       // window text
    case 12: return QPalette::Dark;      // application workspace
    case 13: return QPalette::Highlight; // highlight
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;          // button face
    case 17: return QPalette::PlaceholderText; // grey text
    case 16: return QPalette::Mid;             // button shadow
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light; // button highlight
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    // System numbers without a case of their own are drawn in the window colour.
    default: return QPalette::Window;
    }
}
} // namespace

QColor TKivColorBox::colorOf(int value, const QColor &fallback)
{
    // Must be tested before the bytes are split: the low three bytes of kNone would read as white
    // and those of kDefault as black.
    if (value == kNone || value == kDefault)
        return fallback;
    // The value is negative as an int, so the top byte is compared unsigned. 0xFF00000F has 0xFF
    // on top and gives system number 15, the button role of the current application palette.
    if ((quint32(value) & 0xFF000000u) == 0xFF000000u)
        return QApplication::palette().color(roleOf(value & 0xFF));
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TKivColorBox::TKivColorBox(QWidget *parent)
    : QComboBox(parent)
{
    addColor(QStringLiteral("なし"), kNone);
    addColor(QStringLiteral("既定"), kDefault);
    const std::pair<const char *, int> standard[] = {{"黒", bgr(0, 0, 0)},
                                                     {"栗色", bgr(128, 0, 0)},
                                                     {"緑", bgr(0, 128, 0)},
                                                     {"オリーブ", bgr(128, 128, 0)},
                                                     {"紺", bgr(0, 0, 128)},
                                                     {"紫", bgr(128, 0, 128)},
                                                     {"青緑", bgr(0, 128, 128)},
                                                     {"灰色", bgr(128, 128, 128)},
                                                     {"銀色", bgr(192, 192, 192)},
                                                     {"赤", bgr(255, 0, 0)},
                                                     {"ライム", bgr(0, 255, 0)},
                                                     {"黄", bgr(255, 255, 0)},
                                                     {"青", bgr(0, 0, 255)},
                                                     {"赤紫", bgr(255, 0, 255)},
                                                     {"水色", bgr(0, 255, 255)},
                                                     {"白", bgr(255, 255, 255)},
                                                     {"マネーグリーン", bgr(192, 220, 192)},
                                                     {"スカイブルー", bgr(166, 202, 240)},
                                                     {"クリーム", bgr(255, 251, 240)},
                                                     {"中間灰色", bgr(160, 160, 164)}};
    for (const auto &[name, value] : standard)
        addColor(QString::fromUtf8(name), value);
    const std::pair<const char *, int> system[]
        = {{"ウィンドウ", 5},        {"ウィンドウテキスト", 8},
           {"強調表示", 13},         {"強調表示テキスト", 14},
           {"ボタン面", 15},         {"淡色テキスト", 17},
           {"ボタンテキスト", 18},   {"アプリケーションワークスペース", 12},
           {"ボタンの影", 16},       {"ボタンのハイライト", 20},
           {"ヒントのテキスト", 23}, {"ヒントの背景", 24}};
    // Combined as unsigned because 0xFF000000 doesn't fit a positive int; number 5 becomes
    // 0xFF000005, the form colorOf recognises.
    for (const auto &[name, number] : system)
        addColor(QString::fromUtf8(name), int(0xFF000000u | quint32(number)));
    addItem(QStringLiteral("カスタム..."));
    // This entry carries the marker role but no colour value, so findData for a colour doesn't
    // land on it and Selected can tell it apart.
    setItemData(count() - 1, true, kCustomRole);
    // activated comes from the user's choice and not from setCurrentIndex, so SetSelected called
    // by code raises no OnChange. An ordinary choice is remembered in m_previous, to return to if
    // the dialog gives no colour.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (itemData(index, kCustomRole).toBool())
            chooseCustom();
        else
            m_previous = Selected();
        emit OnChange();
    });
}

void TKivColorBox::addColor(const QString &name, int value)
{
    QPixmap swatch(14, 14);
    // None and default have no colour of their own, so their swatches stay transparent inside the
    // grey outline.
    swatch.fill(colorOf(value, Qt::transparent));
    QPainter p(&swatch);
    p.setPen(Qt::gray);
    // A one-pixel outline reaches one pixel past the given size, so 13 fills the 14-pixel swatch
    // to its edge.
    p.drawRect(0, 0, 13, 13);
    // Painting has to end before the pixmap is handed to the icon.
    p.end();
    // Entries go before the custom entry when there is one.
    int at = count();
    if (at > 0 && itemData(at - 1, kCustomRole).toBool())
        --at;
    insertItem(at, QIcon(swatch), name, value);
}

int TKivColorBox::Selected() const
{
    const QVariant value = currentData();
    // While the custom entry is current, as it is when the dialog is open, the last real colour is
    // reported.
    return value.isValid() && !currentData(kCustomRole).toBool() ? value.toInt() : m_previous;
}

void TKivColorBox::SetSelected(int value)
{
    int index = findData(value);
    // An unknown value gets an entry of its own, named by its colour: 0x030201 is listed with
    // #010203. Selecting the same value later finds that entry and adds no second one.
    if (index < 0) {
        addColor(QStringLiteral("カスタム (%1)").arg(colorOf(value, Qt::black).name()), value);
        index = findData(value);
    }
    setCurrentIndex(index);
    m_previous = value;
}

void TKivColorBox::chooseCustom()
{
    // Starts from m_previous, because the current entry is by now the custom one and has no
    // colour.
    const std::optional<QColor> chosen
        = FileDialogs::instance().color(this, colorOf(m_previous, Qt::black), QString());
    // Both branches end in SetSelected, which moves the selection off the custom entry; with no
    // colour chosen the earlier one is selected again.
    if (chosen)
        SetSelected(bgr(chosen->red(), chosen->green(), chosen->blue()));
    else
        SetSelected(m_previous);
}
