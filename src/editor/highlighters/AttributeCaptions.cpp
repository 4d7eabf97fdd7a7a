// Highlighter attribute captions.
#include "AttributeCaptions.h"

#include <QHash>

namespace {

// Translates the English names of highlighter attributes into Japanese captions for display. The
// table is built on the first lookup and shared by later ones, and a name without an entry comes
// back unchanged, so callers always have something to show for a name they pass.
const QHash<QString, QString> &captions()
{
    // The lambda runs once, when control first gets here, and the language makes that
    // initialisation thread-safe. The table is const afterwards, so returning a reference to it
    // avoids copying.
    static const QHash<QString, QString> table = [] {
        // Needed only while the table is built, since the hash keeps its own QString copies. Order
        // has no effect on lookups, but names should stay unique: a repeated one would replace the
        // earlier caption.
        const std::pair<const char *, const char *> pairs[] = {
            {"Assembler", "アセンブラ"},
            {"Attribute", "属性"},
            {"Attribute Name", "属性名"},
            {"Attribute Value", "属性値"},
            {"CDATA", "CDATA セクション"},
            {"Character", "文字"},
            {"Class Name", "クラス名"},
            {"Command", "コマンド"},
            {"Comment", "コメント"},
            {"Constant", "定数"},
            {"DTD Keyword", "DTD キーワード"},
            {"DTD Name", "DTD 名"},
            {"DTD String", "DTD 文字列"},
            {"Data Type", "データ型"},
            {"Default Value", "既定値"},
            {"Delimited Identifier", "区切られた識別子"},
            {"Directive", "ディレクティブ"},
            {"Documentation", "ドキュメント コメント"},
            {"Element Name", "要素名"},
            {"Entity", "実体参照"},
            {"Environment", "環境"},
            {"Error", "エラー"},
            {"Field", "フィールド"},
            {"Function", "関数"},
            {"Function Name", "関数名"},
            {"Global", "グローバル"},
            {"Header", "ヘッダー"},
            {"Hide Command", "非表示コマンド"},
            {"Identifier", "識別子"},
            {"Important", "重要指定"},
            {"Instruction", "命令"},
            {"Key", "キー"},
            {"Label", "ラベル"},
            {"Macro", "マクロ"},
            {"Math", "数式"},
            {"Message", "メッセージ"},
            {"Meta Command", "メタコマンド"},
            {"Node", "ノード"},
            {"Number", "数値"},
            {"Option", "オプション"},
            {"Parameter", "パラメータ"},
            {"Pragma", "プラグマ"},
            {"Preprocessor", "プリプロセッサ"},
            {"Procedure", "プロシージャ"},
            {"Processing Instruction", "処理命令"},
            {"Property", "プロパティ"},
            {"Register", "レジスタ"},
            {"Regular Expression", "正規表現"},
            {"Reserved Identifier", "予約識別子"},
            {"Reserved Word", "予約語"},
            {"Section", "セクション"},
            {"Selector", "セレクタ"},
            {"Space", "空白"},
            {"Special", "特殊"},
            {"Standard Name", "標準名"},
            {"String", "文字列"},
            {"Symbol", "記号"},
            {"Symbol Name", "シンボル名"},
            {"System Function", "システム関数"},
            {"System Variable", "システム変数"},
            {"Tag", "タグ"},
            {"Terminator", "終端子"},
            {"Text", "テキスト"},
            {"Tk Command", "Tk コマンド"},
            {"Type", "型"},
            {"Unknown Attribute", "未知の属性"},
            {"Unknown Property", "未知のプロパティ"},
            {"Unknown Selector", "未知のセレクタ"},
            {"Unknown Tag", "未知のタグ"},
            {"Value", "値"},
            {"Variable", "変数"},
            {"Verbatim", "逐語文字列"},
        };
        QHash<QString, QString> t;
        // Names are plain ASCII, which Latin-1 reads correctly; the captions are not, so the
        // compiler must store these literals as UTF-8 or they come out garbled.
        for (const auto &[name, caption] : pairs)
            t.insert(QString::fromLatin1(name), QString::fromUtf8(caption));
        return t;
    }();
    return table;
}

} // namespace

QString attributeCaption(const QString &name)
{
    // The second argument is the fallback. Matching is exact and case-sensitive: "Comment" gives
    // "コメント", while "comment" is returned as it is.
    return captions().value(name, name);
}
