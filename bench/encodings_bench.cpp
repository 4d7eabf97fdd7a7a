// In-process throughput of each decoder on the generated 100 MB inputs, beside glibc iconv doing
// the same conversion to CP932, of a file read and written back through its own charset (as
// mivo-tool decode does for documents that keep their encoding), and of loading into and saving
// from the editing control.
// Inputs come from bench_gen_japanese_inputs (folder in MIVO_BENCH_DIR, default /tmp/mivo-bench).
#include "DisplayWriter.h"
#include "KeptStream.h"
#include "KivCharSetList.h"
#include "SjisStringList.h"
#include "TSynEdit.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <iconv.h>
#include <map>
#include <vector>

namespace {

// Folder of the input files. main sets it before the benchmarks run, and paths are built from it
// only when a benchmark asks for a file, so changing it later would not affect files already
// cached in g_files.
QString g_dir;
// Inputs already read, by file name, kept until the program exits so that benchmarks sharing a
// file read it from disk once. A std::map leaves references to its values valid when others are
// added, which input() relies on when it hands them out.
std::map<std::string, QByteArray> g_files;

// Reads the file on the first request and answers from the map afterwards. A file that cannot be
// opened is stored as an empty array, so it is not tried again and looks the same to callers as an
// empty file.
const QByteArray &input(const std::string &name)
{
    auto it = g_files.find(name);
    if (it == g_files.end()) {
        QFile f(g_dir + QLatin1Char('/') + QString::fromStdString(name));
        QByteArray data;
        if (f.open(QIODevice::ReadOnly))
            data = f.readAll();
        it = g_files.emplace(name, data).first;
    }
    return it->second;
}

// The input's bytes, or nothing with the benchmark marked skipped when it was not generated.
const QByteArray &inputOrSkip(benchmark::State &state, const std::string &name)
{
    // SkipWithError only marks the run and does not leave the benchmark, so callers still get the
    // empty array and have to deal with it themselves.
    const QByteArray &data = input(name);
    if (data.isEmpty())
        state.SkipWithError("input missing: run bench_gen_japanese_inputs");
    return data;
}

// Times a complete decode into a list of lines. The decoder and the list are made anew in each
// round, so their construction and the freeing of all lines count towards the time.
void decoder(benchmark::State &state, int32_t row, const std::string &file)
{
    // QBuffer wants a pointer to a non-const QByteArray, hence a local copy; the data is
    // implicitly shared, so no bytes are copied.
    QByteArray data = inputOrSkip(state, file);
    if (data.isEmpty())
        return;
    const TCharSetList rows;
    for (auto _ : state) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        SjisStringList lines;
        rows.FindById(row)->CreateDecoder(QString())->LoadFromStream(buffer, lines);
        benchmark::DoNotOptimize(&lines);
    }
    // The rate counts encoded input bytes, not the decoded output, which is the basis the other
    // benchmarks here use too.
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}

// Decoding a block at a time straight into display text (what loading into the control does
// twice: once to measure, once to fill), from memory, output into a reused block.
void displayBlocks(benchmark::State &state, int32_t row, const std::string &file)
{
    QByteArray data = inputOrSkip(state, file);
    if (data.isEmpty())
        return;
    const TCharSetList rows;
    // Unlike in decoder(), one decoder serves all rounds; beginStream() points it at the new
    // buffer each time.
    const auto decoder = rows.FindById(row)->CreateDecoder(QString());
    constexpr size_t kRoom = 1 << 20;
    // decodeBlock() is told kRoom, while the block holds kSlack more, because finish() may still
    // write behind the last block without a new setOutput().
    std::vector<char> block(kRoom + DisplayWriter::kSlack);
    size_t total = 0;
    for (auto _ : state) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        decoder->beginStream(buffer);
        DisplayWriter writer("\r\n");
        total = 0;
        for (bool more = true; more;) {
            // Each block starts again at the front of the same memory, so the distance from
            // block.data() to output() is the length of this block alone.
            writer.setOutput(block.data());
            more = decoder->decodeBlock(writer, kRoom);
            if (!more)
                writer.finish();
            // Taken after finish(), so that whatever it adds to the last block is counted.
            total += size_t(writer.output() - block.data());
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["display_MB"] = double(total) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}

// Measuring the display text (the first of the two passes of loading).
void measureDisplay(benchmark::State &state, int32_t row, const std::string &file)
{
    QByteArray data = inputOrSkip(state, file);
    if (data.isEmpty())
        return;
    const TCharSetList rows;
    const auto decoder = rows.FindById(row)->CreateDecoder(QString());
    size_t total = 0;
    for (auto _ : state) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        decoder->beginStream(buffer);
        // Uses the same line ending as displayBlocks(), so display_MB of the two can be compared
        // for the same file.
        total = decoder->measureDisplay("\r\n");
        benchmark::DoNotOptimize(total);
    }
    state.counters["display_MB"] = double(total) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}

void iconvTo932(benchmark::State &state, const char *from, const std::string &file)
{
    const QByteArray &data = inputOrSkip(state, file);
    if (data.isEmpty())
        return;
    // Twice the input is ample for CP932: a kanji of three bytes in UTF-8 becomes two, and ASCII
    // stays at one.
    std::string out(size_t(data.size()) * 2 + 16, '\0');
    for (auto _ : state) {
        iconv_t cd = iconv_open("CP932", from);
        char *in = const_cast<char *>(data.constData());
        char *o = out.data();
        // iconv moves the pointers and lowers the counts as it goes, so all four are set afresh in
        // every round.
        size_t inLeft = size_t(data.size()), outLeft = out.size();
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1))
            state.SkipWithError("iconv failed");
        iconv_close(cd);
        benchmark::DoNotOptimize(o);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}

// No early return is needed for a missing input: a run marked skipped before the loop does no
// rounds, and 0 bytes written then equals the size 0.
void keptStream(benchmark::State &state, int32_t row, const std::string &file)
{
    QByteArray data = inputOrSkip(state, file);
    size_t written = 0;
    for (auto _ : state) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        written = 0;
        // The sink discards the data and adds up the lengths; the total of the last round is
        // compared with the input size below.
        KeptStream::write(row, buffer, [&written](const char *, size_t n) { written += n; });
    }
    if (written != size_t(data.size()))
        state.SkipWithError("not written back byte for byte");
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}

// Reads by path through the control itself instead of g_files, so file access, and making and
// destroying the editor, are part of the time.
void controlLoad(benchmark::State &state, const std::string &file)
{
    const QString path = g_dir + QLatin1Char('/') + QString::fromStdString(file);
    for (auto _ : state) {
        TSynEdit editor;
        editor.SetAutoDecode(true);
        editor.LoadFromFile(path);
        benchmark::DoNotOptimize(editor.rawLength());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(path).size());
}

// The document is loaded once before the loop; only saving into memory is timed.
void controlSave(benchmark::State &state, const std::string &file)
{
    const QString path = g_dir + QLatin1Char('/') + QString::fromStdString(file);
    TSynEdit editor;
    editor.LoadFromFile(path);
    QByteArray out;
    out.reserve(QFile(path).size() + 16);
    for (auto _ : state) {
        out.clear();
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        editor.Lines()->SaveToStream(buffer);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * QFile(path).size());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Has to exist before the control benchmarks create their widgets, and reads the platform
    // variable set above.
    QApplication app(argc, argv);
    g_dir = qEnvironmentVariable("MIVO_BENCH_DIR", QStringLiteral("/tmp/mivo-bench"));

    // One encoding: `row` is the id passed to both the charset list and KeptStream, and `name`
    // ends the benchmark's name, as in "Decoder/UTF-8".
    struct Pair
    {
        const char *name;
        int32_t row;
        const char *iconvName; // nullptr: iconv has no such encoding
        const char *file;
    } pairs[] = {
        {"ShiftJIS", 932, "CP932", "sjis.txt"},
        {"EUC-JP", -932, "EUC-JP", "eucjp.txt"},
        {"ISO-2022-JP", -933, "ISO-2022-JP", "iso2022jp.txt"},
        {"UTF-5", -2, nullptr, "utf5.txt"},
        {"UTF-8", 65001, "UTF-8", "utf8.txt"},
        {"UTF-16LE", -6, "UTF-16LE", "utf16le.txt"},
    };
    // The six rows give 6 Decoder, 5 DisplayBlocks, 5 MeasureDisplay, 6 KeptStream and 5 Iconv
    // benchmarks: 932 is left out of the display pair, UTF-5 out of Iconv.
    for (const Pair &p : pairs) {
        benchmark::RegisterBenchmark((std::string("Decoder/") + p.name).c_str(), decoder, p.row,
                                     std::string(p.file))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        if (p.row != 932)
            benchmark::RegisterBenchmark((std::string("DisplayBlocks/") + p.name).c_str(),
                                         displayBlocks, p.row, std::string(p.file))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        if (p.row != 932)
            benchmark::RegisterBenchmark((std::string("MeasureDisplay/") + p.name).c_str(),
                                         measureDisplay, p.row, std::string(p.file))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        benchmark::RegisterBenchmark((std::string("KeptStream/") + p.name).c_str(), keptStream,
                                     p.row, std::string(p.file))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        if (p.iconvName)
            benchmark::RegisterBenchmark((std::string("Iconv/") + p.name).c_str(), iconvTo932,
                                         p.iconvName, std::string(p.file))
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    }
    for (const char *file : {"sjis.txt", "utf8.txt"}) {
        benchmark::RegisterBenchmark((std::string("ControlLoad/") + file).c_str(), controlLoad,
                                     std::string(file))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::RegisterBenchmark("ControlSave/sjis.txt", controlSave, std::string("sjis.txt"))
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);

    // Reads options such as the name filter, so it comes before the run; the registrations above
    // must also be done by then.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
