// Encoding detection: which registry id a file is in, from its first bytes.
#pragma once

#include <QByteArrayView>
#include <cstdint>

class QIODevice;

class TKivEncoderJudgment
{
public:
    TKivEncoderJudgment() = delete;

    // Reads at most 64000 bytes from the stream's current position and returns a charset id.
    // LineBreak gets 0 (CR), 1 (LF) or 2 (CR LF) and Confidence 0 to 10; a stream of fewer than
    // four bytes gives DefaultCharset() and leaves LineBreak alone.
    static int32_t Judge(QIODevice &Stream, int16_t &LineBreak, int16_t &Confidence);
    // The same over a sample already read, with a default of the caller's choice. MoreFollows:
    // the sample is the start of a longer text (a UTF-8 sequence may be cut at its end).
    static int32_t judgeSample(QByteArrayView Sample, int32_t Default, int16_t &LineBreak,
                               int16_t &Confidence, bool MoreFollows = false);
    // The id alone, as judgeSample gives it, without the work of the line-break kind.
    static int32_t judgeSampleId(QByteArrayView Sample, int32_t Default, bool MoreFollows = false);
    // The same for a caller that has looked for zero bytes already: FirstZero is the position of
    // the sample's first zero byte, or -1 when it has none.
    static int32_t judgeSampleId(QByteArrayView Sample, int32_t Default, bool MoreFollows,
                                 qsizetype FirstZero);
    // The id that stands for the system's own code page: 932, 936, 949 or 950, else -1.
    static int32_t DefaultCharset();
    // Whether the sample (up to its first zero byte) reads as UTF-8 with three- and four-byte
    // characters.
    static bool TestUtf8(QByteArrayView Sample);

    // Preferring UTF-8: after the no-high-bytes rule, a sample that is well-formed UTF-8
    // throughout with at least one three- or four-byte character is UTF-8 (65001, confidence 8),
    // however few such characters it holds. For the whole process, set from the settings; off
    // until then (the rules alone).
    static void setPreferUtf8(bool On);
    static bool preferUtf8();

    static constexpr qsizetype kSampleSize = 64000;

private:
    // FirstZero: as above, or -2 when it is not known yet.
    static int32_t judge(QByteArrayView Sample, int32_t Default, int16_t *LineBreak,
                         int16_t &Confidence, bool MoreFollows, qsizetype FirstZero = -2);
};
