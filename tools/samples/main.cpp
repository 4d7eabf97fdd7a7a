// Shows every highlighter on its sample, enabled, one tab per language; or renders them to PNG
// files: one per language and contact sheets of twelve.
//   mivo-highlighter-samples [--png DIR] [--samples DIR]
#include "SyntaxHighlighter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTabWidget>
#include <Qsci/qsciscintilla.h>
#include <cstdio>

namespace {

// Builds the path of the first file named after the component with some extension. With no match
// it returns a null string, which main then fails to open and reports as a missing sample.
QString sampleOf(const QDir &dir, const QString &component)
{
    // Files ending in .styled or .new match the same wildcard, so they must be skipped or one
    // could be taken for the sample.
    for (const QString &name : dir.entryList({component + QStringLiteral(".*")}, QDir::Files))
        if (!name.endsWith(QLatin1String(".styled")) && !name.endsWith(QLatin1String(".new")))
            return dir.filePath(name);
    return QString();
}

QsciScintilla *makeEditor(const QByteArray &text, QWidget *parent)
{
    auto *editor = new QsciScintilla(parent);
    editor->setUtf8(true);
    using SB = QsciScintillaBase;
    editor->SendScintilla(SB::SCI_STYLESETFONT, long(SB::STYLE_DEFAULT), "IPAGothic");
    editor->SendScintilla(SB::SCI_STYLESETSIZE, long(SB::STYLE_DEFAULT), 11L);
    editor->SendScintilla(SB::SCI_STYLESETFORE, long(SB::STYLE_DEFAULT), 0x000000L);
    editor->SendScintilla(SB::SCI_STYLESETBACK, long(SB::STYLE_DEFAULT), 0xFFFFFFL);
    // Copies STYLE_DEFAULT into every other style, so the four settings above must come first. It
    // also has to run before a highlighter is attached, since it would overwrite style colours set
    // earlier.
    editor->SendScintilla(SB::SCI_STYLECLEARALL);
    editor->setMarginWidth(1, 0);
    editor->setText(QString::fromUtf8(text));
    return editor;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption pngOption("png", "Render PNG files into <dir> instead of showing a window.",
                                 "dir");
    QCommandLineOption samplesOption("samples", "The folder of the samples.", "dir",
                                     QStringLiteral(MIVO_SAMPLES_DIR));
    parser.addOption(pngOption);
    parser.addOption(samplesOption);
    // Exits the process by itself on --help or an unknown option, so the code below sees only
    // valid arguments.
    parser.process(app);
    const QDir samples(parser.value(samplesOption));

    // Declared before tabs and so destroyed after it: the tabbed editors go while owner still
    // exists.
    QObject owner;
    const QList<SyntaxHighlighter *> highlighters = CreateHighlighters(&owner);
    QTabWidget tabs;
    tabs.resize(820, 520);
    QList<QImage> images;
    QStringList imageNames;
    for (SyntaxHighlighter *highlighter : highlighters) {
        highlighter->setEnabled(true);
        const QString file = sampleOf(samples, highlighter->componentName());
        QFile in(file);
        // A missing sample costs only its own tab or image; the loop goes on and the exit code is
        // unaffected.
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "no sample for %s\n", qPrintable(highlighter->componentName()));
            continue;
        }
        const bool png = parser.isSet(pngOption);
        // A PNG editor has no parent and is deleted at the end of its pass; otherwise tabs owns
        // it.
        QsciScintilla *editor = makeEditor(in.readAll(), png ? nullptr : &tabs);
        highlighter->attach(editor);
        if (!png)
            tabs.addTab(editor, highlighter->languageName());
        if (png) {
            // The 330 pixel editor plus the 20 pixel caption strip fill the 350 pixel image.
            editor->resize(600, 330);
            QImage image(600, 350, QImage::Format_RGB32);
            image.fill(QColor(220, 220, 220));
            QPainter p(&image);
            p.drawText(QRect(6, 0, 590, 20), Qt::AlignVCenter,
                       highlighter->languageName() + QStringLiteral("  (")
                           + highlighter->componentName() + QLatin1Char(')'));
            p.drawPixmap(0, 20, editor->grab());
            p.end();
            images.append(image);
            // Kept in step with images, as the saving loop pairs them by index.
            imageNames.append(highlighter->componentName());
            delete editor;
        }
    }
    if (!parser.isSet(pngOption)) {
        tabs.show();
        return app.exec();
    }

    QDir out(parser.value(pngOption));
    // Creates the output folder itself, parents included, because save() does not create folders.
    out.mkpath(QStringLiteral("."));
    for (qsizetype i = 0; i < images.size(); ++i)
        images[i].save(out.filePath(imageNames[i] + QStringLiteral(".png")));
    // Contact sheets of 3 x 4 samples.
    for (qsizetype first = 0; first < images.size(); first += 12) {
        QImage sheet(3 * 600, 4 * 350, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        for (qsizetype i = first; i < std::min(images.size(), first + 12); ++i)
            p.drawImage(int((i - first) % 3) * 600, int((i - first) / 3) * 350, images[i]);
        p.end();
        // 25 images give first = 0, 12 and 24, hence sheet-1 to sheet-3, the last with one cell
        // filled and the rest white.
        sheet.save(out.filePath(QStringLiteral("sheet-%1.png").arg(first / 12 + 1)));
    }
    std::printf("%lld samples rendered into %s\n", static_cast<long long>(images.size()),
                qPrintable(out.absolutePath()));
    return 0;
}
