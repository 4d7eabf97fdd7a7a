#!/usr/bin/env python3
"""Makes the file-search benchmark tree: about 20,000 files and 1 GB of Shift-JIS Japanese and
ASCII text, with CR LF and LF files, in a fixed layout from a fixed seed.

usage: make_tree.py [FOLDER]   (default /tmp/mivo-grep-tree)

The rare literal "Zephyrquartz" is put on 40 lines; the common literal (the katakana word for
"data") is on roughly one line in eight; "error" appears in several letter cases.
"""
import os
import random
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else "/tmp/mivo-grep-tree"
TOP, SUB, PER = 20, 10, 100           # 20 x 10 folders of 100 files
MEAN_SIZE = 52_000                    # bytes; 20,000 files come to about 1 GB

JA = ("データ 設定 ファイル 検索 文字列 表示 処理 変更 保存 日本語 東京 漢字 会議 報告 確認 "
      "お願いします です ます した これは について という 機能 画面 入力 出力 結果 問題 対応 "
      "今日 明日 時間 場所 予定 資料 作成 修正 追加 削除 開始 終了 名前 番号 住所 電話 "
      "ソフトウェア プログラム サーバー ネットワーク ユーザー パスワード ログイン ボタン "
      "ぁぃぅ 亜 唖 娃 阿 哀 愛 挨 姶 逢 葵 茜 穐 悪 握 渥 旭 葦 芦 鯵 梓 圧 斡 扱 宛 姐").split()
EN = ("function return value config index buffer line text open close int if else for while "
      "string count size name path file folder search result item list table window message "
      "public private static const void auto template class struct namespace include define "
      "the of and to in is that it was for on are as with his they at be this from").split()
ERR = ["error", "Error", "ERROR"]


def ja_line(rng):
    words = rng.choices(JA, k=rng.randint(4, 16))
    return ("".join(words) + "。").encode("cp932")


def en_line(rng):
    words = rng.choices(EN, k=rng.randint(3, 12))
    if rng.random() < 0.03:
        words.insert(rng.randrange(len(words)), rng.choice(ERR))
    indent = " " * (4 * rng.randint(0, 3))
    return (indent + " ".join(words) + rng.choice([";", "", " {", "}", ")"])).encode("ascii")


def mixed_line(rng):
    return en_line(rng) + b"  // " + ja_line(rng)


def main():
    rng = random.Random(20240607)
    pool = []
    for _ in range(200_000):
        r = rng.random()
        pool.append(ja_line(rng) if r < 0.4 else en_line(rng) if r < 0.8 else mixed_line(rng))
    avg_line = sum(len(x) for x in pool) / len(pool) + 1.5

    files = [(t, s, f) for t in range(TOP) for s in range(SUB) for f in range(PER)]
    rare = set(rng.sample(range(len(files)), 40))
    exts = ["txt", "txt", "txt", "c", "h", "html", "md", "ini"]
    total = 0
    for i, (t, s, f) in enumerate(files):
        folder = os.path.join(ROOT, "d%02d" % t, "s%02d" % s)
        os.makedirs(folder, exist_ok=True)
        size = int(rng.lognormvariate(0, 0.9) * MEAN_SIZE / 1.5)
        lines = rng.choices(pool, k=max(1, int(size / avg_line)))
        if i in rare:
            k = rng.randrange(len(lines))
            lines[k] = lines[k] + b" Zephyrquartz"
        eol = b"\r\n" if rng.random() < 0.5 else b"\n"
        data = eol.join(lines) + eol
        name = "f%04d.%s" % (f, exts[rng.randrange(len(exts))])
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
        total += len(data)
    print("%d files, %.1f MB in %s" % (len(files), total / 1e6, ROOT))


if __name__ == "__main__":
    main()
