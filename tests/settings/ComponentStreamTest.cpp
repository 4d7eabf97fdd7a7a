// The binary component stream: the exact bytes written, the value types of the form library that
// are read, and streams that cannot be read.
#include "ComponentStream.h"
#include "AppError.h"

#include <gtest/gtest.h>
#include <random>

namespace {

// Puts component streams together by hand and compares them byte for byte with what
// ComponentStream::write gives, then reads them back; damaged streams must raise AppError. A
// stream is the signature TPF0, a class name and an instance name, then properties up to a zero
// byte and child components up to another. Each property is a name, a type byte and a value whose
// layout depends on that type. The two helpers below build raw bytes and names with their length
// in front.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return b;
}

// The length takes one byte, so s may have at most 255 bytes. An empty s gives a single zero,
// which is also how a list of names ends.
QByteArray shortStr(const QByteArray &s)
{
    return char(s.size()) + s;
}

TEST(ComponentStreamTest, WritesTheFormLibraryLayout)
{
    StreamComponent c;
    c.className = "TSynEdit";
    c.properties = {
        {"TabWidth", StreamValue::fromInteger(4)},
        {"MaxUndo", StreamValue::fromInteger(300)},
        {"Color", StreamValue::fromInteger(0xC0C0C0)},
        {"WantTabs", StreamValue::fromBoolean(true)},
        {"InsertCaret", StreamValue::fromIdent("ctBlock")},
        {"Font.Name", StreamValue::fromString(QStringLiteral("ＭＳ ゴシック"))},
        {"Options", StreamValue::fromSet({"eoAutoIndent", "eoTabIndent"})},
        {"AddedKeystrokes",
         StreamValue::fromList({StreamValue::fromInteger(601), StreamValue::fromInteger(-1)})},
    };
    QByteArray expected = "TPF0" + shortStr("TSynEdit") + shortStr("");
    // An integer takes the smallest form that holds it: 4 fits in one byte, type 2.
    expected += shortStr("TabWidth") + bytes({2, 4});
    // 300 needs two bytes, type 3, with the low byte first: 0x012C becomes 2C 01.
    expected += shortStr("MaxUndo") + bytes({3, 0x2C, 0x01});
    expected += shortStr("Color") + bytes({4, 0xC0, 0xC0, 0xC0, 0x00});
    // A boolean has no value bytes; the type byte itself says true.
    expected += shortStr("WantTabs") + bytes({9});
    expected += shortStr("InsertCaret") + bytes({7}) + shortStr("ctBlock");
    // The text is stored as Shift-JIS: six wide characters of two bytes and one space make 13.
    expected += shortStr("Font.Name") + bytes({6, 13})
                + QByteArray("\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E");
    // A set is a run of names closed by an empty one, hence the zero at the end.
    expected += shortStr("Options") + bytes({11}) + shortStr("eoAutoIndent")
                + shortStr("eoTabIndent") + bytes({0});
    // Each element of a list has its own type byte: 601 takes two bytes, -1 takes one, and the
    // zero closes the list.
    expected += shortStr("AddedKeystrokes") + bytes({1, 3, 0x59, 0x02, 2, 0xFF, 0});
    expected += bytes({0, 0}); // end of properties, end of children
    const QByteArray written = ComponentStream::write(c);
    EXPECT_EQ(written.toHex(), expected.toHex());
    EXPECT_EQ(ComponentStream::read(written), c);
    EXPECT_TRUE(ComponentStream::toHex(written).startsWith("54504630"));
}

TEST(ComponentStreamTest, LongAndNonShiftJisTextRoundTrips)
{
    // Each value is beyond what a shorter form can hold: text over 255 bytes, characters Shift-JIS
    // lacks, a number over 32 bits, one under the 16-bit range, and data longer than a 16-bit
    // length.
    StreamComponent c;
    c.className = "TSynEdit";
    c.properties = {{"Long", StreamValue::fromString(QString(1000, QLatin1Char('a')))},
                    {"Wide", StreamValue::fromString(QStringLiteral("한국어 €"))},
                    {"Big", StreamValue::fromInteger(1LL << 40)},
                    {"Neg", StreamValue::fromInteger(-70000)},
                    {"Data", StreamValue::fromBinary(QByteArray(70000, '\x5A'))}};
    const QByteArray written = ComponentStream::write(c);
    EXPECT_EQ(ComponentStream::read(written), c);
    // The index skips the signature (4), the class name with its length (9), the empty name (1)
    // and the property name with its length (5), and so lands on the type byte.
    EXPECT_EQ(written[4 + 9 + 1 + 5], char(12)); // vaLString for text over 255 bytes
}

TEST(ComponentStreamTest, ReadsTheOtherValueTypesAndChildren)
{
    // 0xF2 is no name length but a prefix with flags; the integer 5 after it is the child
    // position. The reader has to pass over both to reach the class name.
    QByteArray s = "TPF0" + bytes({0xF2, 2, 5}) + shortStr("TSynEdit") + shortStr("Ed1");
    s += shortStr("A") + bytes({19, 1, 0, 0, 0, 0, 0, 0, 0});               // Int64
    // The length counts 16-bit characters, so 2 stands for four bytes.
    s += shortStr("B") + bytes({18, 2, 0, 0, 0, 0x42, 0x30, 0x44, 0x30});   // WString "あい"
    // Here the length counts bytes: 3 for a single character.
    s += shortStr("C") + bytes({20, 3, 0, 0, 0, 0xE3, 0x81, 0x82});         // UTF8String "あ"
    s += shortStr("D") + bytes({13});                                       // nil
    s += shortStr("E") + bytes({8});                                        // False
    // Ten bytes, low byte first: a mantissa with only its top bit set, then the exponent 0x3FFF,
    // which stands for a power of zero.
    s += shortStr("F") + bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}); // Extended 1.0
    s += shortStr("G") + bytes({15, 0, 0, 0x20, 0x40});                     // Single 2.5
    // An item may begin with an integer for its position, here 5. The following 1 opens its
    // properties, X is set to 7, and the two zeros close the item and then the collection.
    s += shortStr("H") + bytes({14, 2, 5, 1, 1, 'X', 2, 7, 0, 0});          // Collection
    s += bytes({0});
    // The child closes its own properties and its own children, so the zero after it belongs to
    // the parent.
    s += shortStr("TLabel") + shortStr("L1") + bytes({0, 0}); // a child component
    s += bytes({0});
    const StreamComponent c = ComponentStream::read(s);
    ASSERT_EQ(c.properties.size(), 8);
    EXPECT_EQ(c.name, "Ed1");
    EXPECT_EQ(c.properties[0].value.integer, 1);
    EXPECT_EQ(c.properties[1].value.text, QStringLiteral("あい"));
    EXPECT_EQ(c.properties[2].value.text, QStringLiteral("あ"));
    EXPECT_EQ(c.properties[3].value.text, "nil");
    EXPECT_FALSE(c.properties[4].value.boolean);
    EXPECT_DOUBLE_EQ(c.properties[5].value.number, 1.0);
    EXPECT_DOUBLE_EQ(c.properties[6].value.number, 2.5);
    EXPECT_EQ(c.properties[7].value.kind, StreamValue::Collection);
    ASSERT_EQ(c.children.size(), 1);
    EXPECT_EQ(c.children[0].className, "TLabel");
}

TEST(ComponentStreamTest, UnreadableStreamsRaiseAndNeverCrash)
{
    StreamComponent c;
    c.className = "TSynEdit";
    c.properties
        = {{"Options", StreamValue::fromSet({"eoAutoIndent"})},
           {"Keys",
            StreamValue::fromList({StreamValue::fromInteger(1), StreamValue::fromString("x")})},
           {"Name", StreamValue::fromString("abc")}};
    const QByteArray good = ComponentStream::write(c);
    // Every cut of a good stream, and every single byte changed, fails cleanly or reads.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_THROW(ComponentStream::read(good.left(n)), AppError) << n;
    // Bytes left over after the end of the component are an error too.
    EXPECT_THROW(ComponentStream::read(good + "x"), AppError);
    for (qsizetype i = 0; i < good.size(); ++i)
        for (int v : {0x00, 0x01, 0x0A, 0x7F, 0xFF}) {
            QByteArray bad = good;
            bad[i] = char(v);
            // A changed byte may still give a readable stream, for example another letter in a
            // name, so both outcomes are accepted; any other exception or a crash fails the test.
            try {
                ComponentStream::read(bad);
            } catch (const AppError &) {
            }
        }
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        QByteArray noise = "TPF0";
        const int size = int(random() % 64);
        for (int i = 0; i < size; ++i)
            noise.append(char(random() % 24)); // mostly value-type bytes
        try {
            ComponentStream::read(noise);
        } catch (const AppError &) {
        }
    }
    // Deep nesting and huge lengths.
    QByteArray deep
        = "TPF0" + shortStr("T") + shortStr("") + shortStr("P") + QByteArray(100000, '\x01');
    // Each byte opens a list inside the one before, so a reader that recursed without a limit
    // could use up the stack before reaching the end of the data.
    EXPECT_THROW(ComponentStream::read(deep), AppError);
    // The length claims 2147483647 bytes and none follow, so it has to be checked against what is
    // left.
    QByteArray huge = "TPF0" + shortStr("T") + shortStr("") + shortStr("P")
                      + bytes({10, 0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_THROW(ComponentStream::read(huge), AppError);
    EXPECT_THROW(ComponentStream::read("TPF1"), AppError);
}

TEST(ComponentStreamTest, HexText)
{
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end.
    EXPECT_EQ(ComponentStream::toHex(QByteArray("\x00\xAB\x7f", 3)), "00AB7F");
    EXPECT_EQ(ComponentStream::fromHex("54504630"), "TPF0");
    EXPECT_EQ(ComponentStream::fromHex("5450463"), "TPF"); // a lone last digit is dropped
    // Reading stops at the first character that is no hex digit, so the digits after the bar are
    // ignored. Lower-case digits are accepted.
    EXPECT_EQ(ComponentStream::fromHex("54ab|4630"), QByteArray("T\xAB"));
    EXPECT_EQ(ComponentStream::fromHex("xyz"), QByteArray());
}

} // namespace
