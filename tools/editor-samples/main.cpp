// Shows the editing control with the look a new installation gets (metal look), or renders a set
// of configured controls to PNG files: the metal and the normal look, each caret shape, word
// wrap, special characters, column and line selections, gutter options, a million lines.
//   mivo-editor-samples [--png DIR]
#include "IniFile.h"
#include "KivTESynEditProps.h"
#include "ScrollHint.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>

namespace {

// Builds editor windows from one shared set of properties and either shows a single one or saves a
// picture of each sample. A sample is a name and a setup function; for each, main makes a fresh
// window, shows it, runs the setup, renders it and deletes it. The setups count on the lines of
// this text, so inserting or removing a line here moves what their caret positions point at.
// Positions are given as column, then line, both from 1: {5, 6} is the start of printf.
const char *const kSample = "// MivoEditor のサンプル: 日本語のテキストを表示します。\n"
                            "#include <stdio.h>\n"
                            "\n"
                            "int main(void)\n"
                            "{\n"
                            "    printf(\"こんにちは、世界！\\n\");  /* 全角文字と半角文字 */\n"
                            "\treturn 0;\t// タブで区切った行\n"
                            "}\n"
                            "　全角スペースで始まる行。漢字・ひらがな・カタカナ・ＡＢＣ１２３\n"
                            "長い行: "
                            "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも"
                            "やゆよらりるれろわをん "
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789\n"
                            "Shift-JIS で保存される文書です。\n";

// One picture to render. The name becomes the file name, and setup runs on a window that is
// already shown at `size`. With zoomCaret the picture gets an enlarged cut-out of the caret below
// it.
struct Sample
{
    QString name;
    std::function<void(TSynEdit &, QWidget &)> setup;
    QSize size{640, 300};
    bool zoomCaret = false;
};

// The window has no parent, so the caller owns it; the editor is its child and goes with it. The
// editor is handed back through the reference.
QWidget *makeWindow(TSynEdit *&editor, const TSynEditProps &props, QSize size)
{
    auto *window = new QWidget;
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    editor = new TSynEdit(window);
    layout->addWidget(editor);
    // The properties go in first, and the gradient and caret settings below are then laid over
    // them.
    props.AssignTo(editor);
    editor->SetGutterGradient(true);
    // A steady caret keeps the pictures independent of the moment they are taken. The window shown
    // to a user gets its blinking back in main.
    editor->setCaretBlinkPeriod(0);
    editor->setText(QString::fromUtf8(kSample));
    window->resize(size);
    return window;
}

void showFocused(QWidget *window, TSynEdit *editor)
{
    window->show();
    window->activateWindow();
    editor->setFocus();
    // Showing, activating and laying out post further events, so one pass may not be enough. The
    // passes do not wait for the window system, which is why render checks the focus afterwards.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QImage render(QWidget *window, TSynEdit *editor, bool zoomCaret)
{
    // Run again after the setup, which may have queued layout and paint work that the picture has
    // to include.
    showFocused(window, editor);
    if (!editor->hasFocus())
        std::fprintf(stderr, "warning: the editor has no focus; no caret is drawn\n");
    QImage image = window->grab().toImage();
    if (!zoomCaret)
        return image;
    // The caret's surroundings, four times as large, below the control.
    const QList<QRect> carets = editor->caretRects();
    if (carets.isEmpty())
        return image;
    // The caret's rectangle is relative to the viewport, while the image covers the whole window,
    // so the point is mapped first.
    const QPoint at = editor->viewport()->mapTo(window, carets.first().center());
    // A caret centred at (100, 90) gives an area of 80 x 28 from (60, 76), and a zoomed image of
    // 320 x 112. Near an edge the area is cut to the image: a centre at x = 20 leaves a width of
    // 60, zoomed to 240.
    const QRect area = QRect(at - QPoint(40, 14), QSize(80, 28)).intersected(image.rect());
    const QImage zoom
        = image.copy(area).scaled(area.size() * 4, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // The 8 extra rows are a gap of 4 above the zoomed part and 4 below it. A 300 high image with
    // a full 112 high zoom makes 420, with the zoom starting at 304.
    QImage out(image.width(), image.height() + zoom.height() + 8, QImage::Format_RGB32);
    out.fill(QColor(200, 200, 200));
    QPainter p(&out);
    p.drawImage(0, 0, image);
    p.drawImage(4, image.height() + 4, zoom);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption pngOption("png", "Render PNG files into <dir> instead of showing a window.",
                                 "dir");
    parser.addOption(pngOption);
    parser.process(app);

    // The properties as a new installation has them.
    QTemporaryDir settingsDir;
    // The folder is new and empty, so no stored setting can reach the properties and the result
    // does not depend on the user's own settings.
    IniFile ini(settingsDir.filePath(QStringLiteral("MivoEditor.ini")));
    TSynEditProps props;
    props.Load(&ini);
    EditorProperties look = props.properties();
    look.activeLineColor = 0xD8F8FF; // a light cream, so that the line shows
    props.setProperties(look);

    if (!parser.isSet(pngOption)) {
        TSynEdit *editor = nullptr;
        QWidget *window = makeWindow(editor, props, QSize(800, 500));
        window->setWindowTitle(QStringLiteral("mivo-editor-samples"));
        editor->setCaretBlinkPeriod(500);
        window->show();
        return app.exec();
    }

    const QDir dir(parser.value(pngOption));
    QDir().mkpath(dir.path());
    QList<Sample> samples;
    samples.append({"metal", [](TSynEdit &e, QWidget &) { e.setCaretXY({5, 6}); }});
    samples.append({"metal-blue", [](TSynEdit &e, QWidget &) {
                        // The same gradient rule with colours that show it plainly.
                        e.Gutter()->SetGradientStartColor(0xFFFFFF);
                        // Colours hold blue in the high byte and red in the low one: 0xC08850 is
                        // red 0x50, green 0x88, blue 0xC0.
                        e.Gutter()->SetGradientEndColor(0xC08850);
                        e.Gutter()->SetBorderColor(0x804000);
                        e.setCaretXY({5, 6});
                    }});
    samples.append({"normal", [](TSynEdit &e, QWidget &) {
                        e.SetGutterGradient(false);
                        e.setCaretXY({5, 6});
                    }});
    // The order must match the shape numbers passed to the editor, since the index picks both the
    // shape and the name, as in caret-insert-2-halfblock.
    const char *const shapes[] = {"vertical", "horizontal", "halfblock", "block"};
    for (int shape = 0; shape < 4; ++shape)
        samples.append({QStringLiteral("caret-insert-%1-%2").arg(shape).arg(shapes[shape]),
                        [shape](TSynEdit &e, QWidget &) {
                            // The shape is captured by value, because the setups run long after
                            // this loop has ended.
                            e.setInsertCaret(shape);
                            e.setCaretXY({11, 6});
                        },
                        {640, 300},
                        true});
    for (int shape = 0; shape < 4; ++shape)
        samples.append({QStringLiteral("caret-overwrite-%1-%2").arg(shape).arg(shapes[shape]),
                        [shape](TSynEdit &e, QWidget &) {
                            e.setOverwriteCaret(shape);
                            e.setInsertMode(false);
                            e.setCaretXY({15, 9});
                        },
                        {640, 300},
                        true});
    samples.append({"wordwrap",
                    [](TSynEdit &e, QWidget &) {
                        e.setWordWrap(true);
                        e.setCaretXY({1, 10});
                    },
                    {420, 330}});
    samples.append({"special-chars", [](TSynEdit &e, QWidget &) {
                        e.setOption(eoShowSpecialChars, true);
                        e.setCaretXY({1, 7});
                    }});
    samples.append({"column-selection", [](TSynEdit &e, QWidget &) {
                        e.setSelectionMode(smColumn);
                        e.setCaretXY({5, 4});
                        for (int i = 0; i < 4; ++i)
                            e.executeCommand(ecSelDown);
                        for (int i = 0; i < 6; ++i)
                            e.executeCommand(ecSelRight);
                    }});
    samples.append({"line-selection", [](TSynEdit &e, QWidget &) {
                        e.setSelectionMode(smLine);
                        e.setCaretXY({7, 4});
                        for (int i = 0; i < 2; ++i)
                            e.executeCommand(ecSelDown);
                    }});
    samples.append({"gutter-options", [](TSynEdit &e, QWidget &) {
                        EditorGutter *g = e.Gutter();
                        g->SetLeadingZeros(true);
                        g->SetZeroStart(true);
                        g->SetBorderStyle(gbsRight);
                        g->SetBorderColor(0x808080);
                        g->SetGradientStartColor(0xFFE0C0);
                        g->SetGradientEndColor(0x804000);
                        g->SetUseFontStyle(true);
                        // Font() is copied here, so the changes reach the gutter only through
                        // SetFont below.
                        StoredFont f = g->Font();
                        f.Style = 1; // bold
                        f.Color = 0xFFFFFF;
                        g->SetFont(f);
                        e.setBookMark(1, 2);
                        e.setBookMark(7, 9);
                        e.setCaretXY({1, 9});
                    }});
    samples.append({"font-styles", [](TSynEdit &e, QWidget &) {
                        StoredFont f = e.Font();
                        f.Style = 1 | 8; // bold, struck out
                        // With blue in the high byte this is a dark blue, and the right edge's
                        // 0x0000FF below is a pure red.
                        f.Color = 0x800000;
                        f.SetSize(11);
                        e.SetFont(f);
                        e.SetColor(0xF0FFF0);
                        e.setExtraLineSpacing(6);
                        e.setRightEdge(40);
                        e.setRightEdgeColor(0x0000FF);
                    }});
    samples.append({"highlighted", [](TSynEdit &e, QWidget &) {
                        static QObject owner;
                        // Static, because the highlighter stays attached after this function
                        // returns and must still exist when the picture is taken. The owner is
                        // declared first, as the highlighters are created with it.
                        static const QList<SyntaxHighlighter *> all = CreateHighlighters(&owner);
                        for (SyntaxHighlighter *h : all)
                            if (h->componentName() == QLatin1String("SynCppSyn1")) {
                                h->setEnabled(true);
                                h->attach(&e);
                            }
                        e.setCaretXY({9, 6});
                    }});
    samples.append({"million-lines", [](TSynEdit &e, QWidget &) {
                        e.Gutter()->SetAutoSize(true);
                        QByteArray text;
                        // The longest line, for 1000000, takes 12 bytes in UTF-8: 3 for the
                        // character, a space, 7 digits and the line end. Twenty per line is
                        // therefore enough to append without growing the array.
                        text.reserve(20 * 1000000);
                        for (int i = 1; i <= 1000000; ++i)
                            text.append("行 ").append(QByteArray::number(i)).append('\n');
                        e.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
                        e.executeCommand(ecEditorBottom);
                    }});
    samples.append({"scroll-hint", [](TSynEdit &e, QWidget &window) {
                        e.setScrollHintFormat(shfTopToBottom);
                        QByteArray text;
                        for (int i = 1; i <= 500; ++i)
                            text.append("行 ").append(QByteArray::number(i)).append('\n');
                        e.SendScintilla(QsciScintillaBase::SCI_SETTEXT, text.constData());
                        window.show();
                        // The scroll bar must take its range from the 500 new lines first; a
                        // slider position is clamped to the current range, and the short sample
                        // text would not allow 120.
                        QApplication::processEvents();
                        QScrollBar *bar = e.verticalScrollBar();
                        // With the slider down, setSliderPosition emits sliderMoved as a drag by
                        // the user does. It stays down on return, and main releases it once the
                        // hint has been painted.
                        bar->setSliderDown(true);
                        bar->setSliderPosition(120);
                        QApplication::processEvents();
                    }});

    for (const Sample &s : samples) {
        TSynEdit *editor = nullptr;
        QWidget *window = makeWindow(editor, props, s.size);
        showFocused(window, editor); // settings that scroll need the final size
        s.setup(*editor, *window);
        QImage image = render(window, editor, s.zoomCaret);
        if (s.name == QLatin1String("scroll-hint")) {
            // The hint is a window of its own; it goes on the picture where it stands.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *hint = qobject_cast<ScrollHint *>(w); hint && hint->isVisible()) {
                    QPainter p(&image);
                    // A top-level window's position is in screen coordinates, so it is mapped into
                    // the window that the image shows. The painter ends with this block, before
                    // the image is saved.
                    p.drawPixmap(window->mapFromGlobal(hint->pos()), hint->grab());
                }
            editor->verticalScrollBar()->setSliderDown(false);
        }
        const QString file = dir.filePath(s.name + QStringLiteral(".png"));
        if (!image.save(file))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        else
            std::printf("%s\n", qPrintable(file));
        // This deletes the editor too, so the next sample starts from the shared properties and
        // not from this one's changes.
        delete window;
    }
    return 0;
}
