// The editor options page "詳細オプション".
#include "EditorFlagsPage.h"

#include <QCheckBox>
#include <QGridLayout>

namespace {

// The captions of the behaviour flags; empty for the flags kept but not offered.
const char *const kOptionCaptions[kSynEditorOptionCount] = {
    "Altキー+ドラッグで矩形モード",
    "オートインデント",
    "挿入時ＭＡＸＳｃｒｏｌｌＷｉｄｔｈを変更",
    "",
    "ドラッグドロップ編集",
    "",
    "",
    "",
    "グループアンドゥ",
    "1/2スクロール",
    "スクロールバーの自動表示",
    "移動時のキャレットＸ位置の記録",
    "",
    "",
    "マウスの右ボタンでのキャレット移動",
    "スクロール時に1行/1文字残す",
    "スクロールヒントのマウス追尾",
    "EOF以降へのキャレット移動 ",
    "行末以降へのキャレット移動",
    "スクロールヒントの表示",
    "",
    "削除時のスマートタブ",
    "スマートタブ",
    "",
    "ＴＡＢキーでのブロックインデント",
    "タブコードを空白に置き換え",
    "行末のスペースを削除して保存",
};

} // namespace

QWidget *EditorFlagsPage::build()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    int shown = 0;
    for (int n = 0; n < kSynEditorOptionCount; ++n) {
        const QString caption = QString::fromUtf8(kOptionCaptions[n]);
        Options[n] = new QCheckBox(caption, page);
        Options[n]->setObjectName(QStringLiteral("Option%1").arg(n));
        if (caption.isEmpty()) {
            // Kept and applied like the others, so the stored flag passes through unchanged.
            Options[n]->hide();
            Options[n]->setEnabled(n != eoDisableScrollArrows && n != eoDropFiles);
            continue;
        }
        const int rows = 10;
        grid->addWidget(Options[n], shown % rows, shown / rows);
        ++shown;
    }
    // Ten rows a little apart, as a list of options reads best; what is left stays below.
    grid->setVerticalSpacing(12);
    grid->setRowStretch(10, 1);
    return page;
}

void EditorFlagsPage::load(const EditorProperties &t)
{
    for (int n = 0; n < kSynEditorOptionCount; ++n)
        Options[n]->setChecked(t.hasOption(EditorOption(n)));
}

void EditorFlagsPage::store(EditorProperties &p) const
{
    for (int n = 0; n < kSynEditorOptionCount; ++n) {
        if (Options[n]->isChecked())
            p.options |= eoBit(EditorOption(n));
        else
            p.options &= ~eoBit(EditorOption(n));
    }
}

bool EditorFlagsPage::differs(const EditorProperties &t) const
{
    EditorProperties p = t;
    store(p);
    return p.options != t.options;
}
