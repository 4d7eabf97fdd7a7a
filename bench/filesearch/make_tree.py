#!/usr/bin/env python3
"""Makes the file-search benchmark tree: about 20,000 files and 1 GB of Shift-JIS Japanese and
ASCII text, with CR LF and LF files, in a fixed layout from a fixed seed.

usage: make_tree.py [FOLDER] [--encodings LIST] [--mean-size BYTES]
  FOLDER       default /tmp/mivo-grep-tree
  --encodings  the encodings the files are written in, taken in turn at random from the list
               (cp932, utf-8, euc-jp; default cp932 only)
  --mean-size  the mean file size before encoding (default 52000: about 1 GB of Shift-JIS)

The rare literal "Zephyrquartz" is put on 40 lines; the common literal (the katakana word for
"data") is on roughly one line in eight; "error" appears in several letter cases.
"""
import os
import random
import sys

args = sys.argv[1:]
ENCODINGS = ["cp932"]
MEAN_SIZE = 52_000                    # bytes; 20,000 files come to about 1 GB
ROOT = "/tmp/mivo-grep-tree"
while args:
    a = args.pop(0)
    if a == "--encodings":
        ENCODINGS = args.pop(0).split(",")
    elif a == "--mean-size":
        MEAN_SIZE = int(args.pop(0))
    else:
        ROOT = a
TOP, SUB, PER = 20, 10, 100           # 20 x 10 folders of 100 files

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
    return "".join(words) + "。"


def en_line(rng):
    words = rng.choices(EN, k=rng.randint(3, 12))
    if rng.random() < 0.03:
        words.insert(rng.randrange(len(words)), rng.choice(ERR))
    indent = " " * (4 * rng.randint(0, 3))
    return indent + " ".join(words) + rng.choice([";", "", " {", "}", ")"])


def mixed_line(rng):
    return en_line(rng) + "  // " + ja_line(rng)


def main():
    rng = random.Random(20240607)
    pool = []
    for _ in range(200_000):
        r = rng.random()
        pool.append(ja_line(rng) if r < 0.4 else en_line(rng) if r < 0.8 else mixed_line(rng))
    avg_line = sum(len(x.encode("cp932")) for x in pool) / len(pool) + 1.5
    # Each file's encoding comes from a generator of its own, so that the single-encoding tree
    # has the same files as before.
    pick = random.Random(7)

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
            lines[k] = lines[k] + " Zephyrquartz"
        eol = "\r\n" if rng.random() < 0.5 else "\n"
        data = (eol.join(lines) + eol).encode(pick.choice(ENCODINGS))
        name = "f%04d.%s" % (f, exts[rng.randrange(len(exts))])
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
        total += len(data)
    print("%d files, %.1f MB in %s" % (len(files), total / 1e6, ROOT))


if __name__ == "__main__":
    main()
