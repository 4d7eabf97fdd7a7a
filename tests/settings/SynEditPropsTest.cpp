// The stored editor properties: fresh values, the single hexadecimal key, every property and the
// key map through saving and loading, values that cannot be read, and copying to editors.
#include "AppError.h"
#include "ComponentStream.h"
#include "EditorProperties.h"
#include "EditorPropertiesSample.h"
#include "EditorPropertiesStream.h"
#include "IniFile.h"
#include "KivTEAppIniData.h"
#include "KivTESynEditProps.h"
#include "TestDoubles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Checks how the editor properties are kept as one hexadecimal text, the Props key of the SynEdit
// section in MivoEditor.ini. A test sets properties on a TSynEditProps, directly or through
// TAppIniData, saves them, and then inspects the stored text or loads it into a second object.
// SaveIfModified writes only after SetModified(true), while Save writes regardless of that flag.
// Two sets of defaults matter throughout: the fresh values used when nothing readable is stored,
// and the control's own defaults, which stand in for properties missing from a stored value.
constexpr int kCtrl = Qt::ControlModifier, kShift = Qt::ShiftModifier, kAlt = Qt::AltModifier;

// Turns the hex text back into bytes, parses the component and returns its property names in
// stored order.
QStringList storedNames(const QString &hex)
{
    QStringList names;
    for (const StreamProperty &p : ComponentStream::read(ComponentStream::fromHex(hex)).properties)
        names.append(p.name);
    return names;
}

class SynEditPropsTest : public ::testing::Test
{
protected:
    QString stored() const
    {
        // A new IniFile is opened on each call, so this sees what is on disk. Tests call it while
        // their own IniFile is still open, which relies on a save reaching the disk at once.
        IniFile ini(m_dir.file("MivoEditor.ini"));
        return ini.readString("SynEdit", "Props", QString());
    }
    void store(const QString &value) const
    {
        // Writes the raw text without going through TSynEditProps, so a test can plant values that
        // a save would not produce.
        IniFile ini(m_dir.file("MivoEditor.ini"));
        ini.writeString("SynEdit", "Props", value);
    }
    // Expects the fresh values, which are not the control's defaults: the tab width is 4 here
    // against the control's 8, and tabs are wanted here but not there.
    static void expectFresh(const EditorProperties &t)
    {
        EXPECT_EQ(t.font.Name, QStringLiteral("ＭＳ ゴシック"));
        EXPECT_EQ(t.font.Size(), 9);
        EXPECT_EQ(t.font.Charset, SHIFTJIS_CHARSET);
        // 0xFF000008 does not fit a signed 32-bit int, so the cast gives -16777208, the form in
        // which the property holds such a colour.
        EXPECT_EQ(t.font.Color, int(0xFF000008));
        EXPECT_EQ(t.font.Style, 0);
        EXPECT_TRUE(t.wantTabs);
        EXPECT_EQ(t.tabWidth, 4);
        EXPECT_TRUE(t.gutter.showLineNumbers);
        EXPECT_FALSE(t.gutter.useFontStyle);
        EXPECT_EQ(t.rightEdge, 80);
        EXPECT_EQ(t.rightEdgeColor, 0xC0C0C0);
        EXPECT_EQ(t.activeLineColor, ColorValues::clNone);
        EXPECT_EQ(t.color, int(0xFF000005));
        EXPECT_EQ(t.options, SYNEDIT_DEFAULT_OPTIONS);
        EXPECT_EQ(t.insertCaret, ctVerticalLine);
        EXPECT_EQ(t.overwriteCaret, ctBlock);
        EXPECT_EQ(t.maxUndo, 1024);
        EXPECT_EQ(t.gutter.width, 30);
        EXPECT_EQ(t.gutter.leftOffset, 16);
        EXPECT_EQ(t.gutter.font.Name, QStringLiteral("ＭＳ ゴシック"));
        EXPECT_EQ(t.gutter.font.Size(), 10);
        EXPECT_EQ(t.scrollHintColor, int(0xFF000018));
        EXPECT_EQ(t.selectedColor, SelectionColors());
        EXPECT_TRUE(t.keystrokes == KeyStrokes::Defaults());
    }

    TempSettingsDir m_dir;
    ScriptedUserPrompts m_prompts;
};

TEST_F(SynEditPropsTest, FreshValuesWhenNothingIsStored)
{
    TAppIniData data;
    data.Load();
    expectFresh(data.EditorProps->properties());
    EXPECT_TRUE(stored().isEmpty()); // loading writes nothing
}

TEST_F(SynEditPropsTest, SavedAsOneKeyOfUpperCaseHexBeginningWithTheSignature)
{
    store("old");
    // A second key in the same section, there to show that saving clears it away.
    IniFile(m_dir.file("MivoEditor.ini")).writeString("SynEdit", "Other", "x");
    TSynEditProps props;
    EditorProperties p;
    p.tabWidth = 6;
    props.setProperties(p);
    props.SaveIfModified();
    // The tab width was changed through setProperties, which does not set the modified flag by
    // itself.
    EXPECT_EQ(stored(), "old"); // not modified: nothing written
    props.SetModified(true);
    props.SaveIfModified();
    EXPECT_FALSE(props.Modified());
    IniFile ini(m_dir.file("MivoEditor.ini"));
    // Only Props is left, so a save replaces the whole section and drops the key "Other".
    EXPECT_EQ(ini.readSection("SynEdit"), QStringList{"Props"});
    const QString value = stored();
    EXPECT_TRUE(QRegularExpression("^([0-9A-F]{2})+$").match(value).hasMatch());
    // After the four signature bytes comes a length byte, 08, for the eight letters of the class
    // name.
    EXPECT_TRUE(value.startsWith("54504630"
                                 "08"
                                 "5453796E45646974")); // "TPF0", "TSynEdit"
}

TEST_F(SynEditPropsTest, EveryPropertyAndTheKeyMapSurviveSavingAndLoading)
{
    TSynEditProps props;
    props.setProperties(everyPropertyChanged());
    IniFile ini(m_dir.file("MivoEditor.ini"));
    props.Save(&ini);
    // Every property differs from its default, so every one is stored.
    QStringList names = storedNames(stored());
    // Both lists are sorted because only the set of names matters here. Comparing them whole also
    // catches a name that is stored twice.
    QStringList all = EditorPropertiesStream::propertyNames();
    names.sort();
    all.sort();
    EXPECT_EQ(names, all);

    TSynEditProps loaded;
    loaded.Load(&ini);
    const EditorProperties &a = props.properties();
    const EditorProperties &b = loaded.properties();
    // Comparing the written bytes covers every stored property at once; the checks that follow
    // narrow down which part differs.
    EXPECT_EQ(EditorPropertiesStream::write(b), EditorPropertiesStream::write(a));
    EXPECT_EQ(b.keystrokes.items(), a.keystrokes.items()); // in the same order
    EXPECT_EQ(b.font, a.font);
    EXPECT_TRUE(b.gutter == a.gutter);
    EXPECT_EQ(b.options, a.options);
    EXPECT_EQ(b.selectionMode, smColumn);
    EXPECT_TRUE(b.readOnly);
    EXPECT_TRUE(b == a);
}

TEST_F(SynEditPropsTest, StoredBytesStayTheSame)
{
    // Settings files written before keep reading and are written again byte for byte.
    TAppIniData data;
    data.Load();
    // Nothing has changed since loading, so the flag is set by hand to force the write.
    data.EditorProps->SetModified(true);
    data.EditorProps->SaveIfModified();
    // A literal, not a computed value, so that a change in the name, order or encoding of a
    // property shows up here.
    EXPECT_EQ(stored(),
              "54504630085453796E45646974000A4175746F4465636F6465080B466F6E742E48656967687402F4"
              "09466F6E742E4E616D65060D826C827220835383568362834E164775747465722E53686F774C696E654E"
              "756D6265727309134775747465722E557365466F6E745374796C65080854616257696474680204085761"
              "6E7454616273090000");

    QFile golden(QStringLiteral(MIVO_TEST_DATA_DIR "/settings/every-editor-property.hex"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Trimmed because a line break at the end of the data file would make the comparison with the
    // stored text fail.
    const QString every = QString::fromLatin1(golden.readAll().trimmed());
    TSynEditProps props;
    props.setProperties(everyPropertyChanged());
    IniFile ini(m_dir.file("MivoEditor.ini"));
    props.Save(&ini);
    EXPECT_EQ(stored(), every);
    // Puts the text of the data file in place explicitly, so the loading half tests that text even
    // if the comparison above has failed.
    store(every);
    TSynEditProps loaded;
    loaded.Load(&ini);
    EXPECT_TRUE(loaded.properties() == everyPropertyChanged());
}

TEST_F(SynEditPropsTest, AControlDefaultIsNotStoredAndReadsBackAsThatDefault)
{
    TAppIniData data;
    data.Load();
    // A copy, so the changes take effect only once setProperties hands them back.
    EditorProperties t = data.EditorProps->properties();
    t.tabWidth = 8; // the control's own default, not the fresh 4
    t.wantTabs = false;
    data.EditorProps->setProperties(t);
    data.EditorProps->SetModified(true);
    data.EditorProps->SaveIfModified();
    const QStringList names = storedNames(stored());
    EXPECT_FALSE(names.contains("TabWidth"));
    EXPECT_FALSE(names.contains("WantTabs"));
    EXPECT_TRUE(names.contains("Font.Name"));
    EXPECT_TRUE(names.contains("AutoDecode")); // stored whatever its value

    TAppIniData again;
    again.Load();
    // The missing TabWidth must read as 8. Loading a valid value therefore fills gaps from the
    // control's defaults and not from the fresh values, which would give 4.
    EXPECT_EQ(again.EditorProps->properties().tabWidth, 8);
    EXPECT_FALSE(again.EditorProps->properties().wantTabs);
    EXPECT_EQ(again.EditorProps->properties().font.Size(), 9);
}

TEST_F(SynEditPropsTest, ValuesOutOfRangeAreStoredAsAnEditorKeepsThem)
{
    struct Case
    {
        const char *name;
        qint64 stored;
        qint64 kept;
    };
    // A value outside its range becomes the nearest bound: tab widths run from 1 to 256, so 0 is
    // kept as 1 and 300 as 256.
    const Case cases[] = {
        {"TabWidth", 0, 1},
        {"TabWidth", 300, 256},
        {"MaxUndo", -5, 0},
        {"MaxScrollWidth", 0, 1},
        {"MaxScrollWidth", 70000, 65535},
        {"Gutter.DigitCount", 0, 1},
        {"Gutter.DigitCount", 20, 12},
        {"Gutter.GradientSteps", 1, 2},
        {"Gutter.LeftOffset", -3, 0},
        {"Gutter.Width", -1, 0},
    };
    for (const Case &c : cases) {
        // A component with a single property, built by hand because the out-of-range number has to
        // reach the stored text unchanged.
        StreamComponent component;
        component.className = "TSynEdit";
        component.properties.append({c.name, StreamValue::fromInteger(c.stored)});
        store(ComponentStream::toHex(ComponentStream::write(component)));
        TSynEditProps props;
        IniFile ini(m_dir.file("MivoEditor.ini"));
        props.Load(&ini);
        // Saved again at once, so the stored text shows the value as kept after a full round trip.
        props.Save(&ini);
        const StreamComponent written = ComponentStream::read(ComponentStream::fromHex(stored()));
        bool found = false;
        for (const StreamProperty &p : written.properties)
            if (p.name == c.name) {
                found = true;
                EXPECT_EQ(p.value.integer, c.kept) << c.name << " " << c.stored;
            }
        // A property equal to the control's default is left out of the stored text, so a kept
        // value in the table must differ from that default to be found.
        EXPECT_TRUE(found) << c.name << " " << c.stored;
    }
}

TEST_F(SynEditPropsTest, AValueThatCannotBeReadGivesTheFreshValues)
{
    EditorProperties good;
    good.tabWidth = 2;
    const QString valid = ComponentStream::toHex(EditorPropertiesStream::write(good));
    StreamComponent wrongType = ComponentStream::read(ComponentStream::fromHex(valid));
    // The bad TabWidth is added at the end, after properties that read well, so one unreadable
    // value must discard those too.
    wrongType.properties.append({"TabWidth", StreamValue::fromString("wide")});
    StreamComponent otherClass;
    otherClass.className = "TMemo";
    StreamComponent badKeys;
    badKeys.className = "TSynEdit";
    // The list of keystrokes holds a lone number, which does not make up a keystroke.
    badKeys.properties.append(
        {"AddedKeystrokes", StreamValue::fromList({StreamValue::fromInteger(1)})});
    // The second entry, "5450", is only half of the signature and the third is the signature with
    // nothing after it. The fifth keeps the length but replaces the first signature byte with 00.
    const QString cases[] = {
        "not hex at all",
        "5450",
        "54504630",
        valid.left(valid.size() / 2),
        "00" + valid.mid(2),
        ComponentStream::toHex(ComponentStream::write(wrongType)),
        ComponentStream::toHex(ComponentStream::write(otherClass)),
        ComponentStream::toHex(ComponentStream::write(badKeys)),
    };
    for (const QString &value : cases) {
        store(value);
        TSynEditProps props;
        EditorProperties before;
        before.tabWidth = 7; // loading replaces whatever was there
        props.setProperties(before);
        IniFile ini(m_dir.file("MivoEditor.ini"));
        props.Load(&ini);
        expectFresh(props.properties());
    }
    // A valid value written in lower case reads as well.
    store(valid.toLower());
    TSynEditProps props;
    IniFile ini(m_dir.file("MivoEditor.ini"));
    props.Load(&ini);
    // The answer is 2 and not the fresh 4, which shows that the lower-case text was really read.
    EXPECT_EQ(props.properties().tabWidth, 2);
}

TEST_F(SynEditPropsTest, ALongValueReadsBackWhole)
{
    TSynEditProps props;
    EditorProperties p = props.properties();
    // A reference into p, so the keys added below are already part of the properties handed to
    // setProperties.
    KeyStrokes &keys = p.keystrokes;
    int added = 0;
    const int kMeta = Qt::MetaModifier;
    // Six modifier combinations, each with 26 first and 26 second keys, give 4056 two-key
    // assignments.
    for (int mods : {kCtrl | kAlt | kShift, kCtrl | kAlt, kCtrl | kMeta, kAlt | kMeta,
                     kShift | kMeta, kCtrl | kAlt | kMeta})
        for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
            for (int second = Qt::Key_A; second <= Qt::Key_Z; ++second)
                added += keys.Add({ecSelectAll, key | mods, second});
    // Each Add has to count as one, so none of the new assignments may be refused; otherwise the
    // stored text could end up shorter than intended.
    ASSERT_EQ(added, 6 * 26 * 26);
    props.setProperties(p);
    IniFile ini(m_dir.file("MivoEditor.ini"));
    props.Save(&ini);
    EXPECT_GT(stored().size(), 70000); // longer than a 64K buffer
    TSynEditProps loaded;
    loaded.Load(&ini);
    EXPECT_EQ(loaded.properties().keystrokes.items(), keys.items());
}

TEST_F(SynEditPropsTest, AFailedWriteRaisesAndClearsModified)
{
    // With a folder of that name in the way, the settings file cannot be opened for writing.
    QDir(m_dir.path()).mkdir("MivoEditor.ini"); // a folder where the file should be
    TSynEditProps props;
    props.SetModified(true);
    EXPECT_THROW(props.SaveIfModified(), AppError);
    // The flag is cleared even though the write failed, so a later SaveIfModified does not try
    // again unless the properties are marked as modified once more.
    EXPECT_FALSE(props.Modified());
}

} // namespace
