// The stored editor properties: fresh values, the single hexadecimal key, every property and the
// key map through saving and loading, values that cannot be read, and copying to editors.
#include "IniFile.h"
#include "KivComponentStream.h"
#include "KivError.h"
#include "KivTEAppIniData.h"
#include "KivTESynEditProps.h"
#include "KivTESynEditStream.h"
#include "TSynEdit.h"
#include "TestDoubles.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

constexpr int kCtrl = Qt::ControlModifier, kShift = Qt::ShiftModifier, kAlt = Qt::AltModifier;

// A value other than the control's own default for every stored property.
void changeEverything(TSynEdit &e)
{
    e.SetActiveLineColor(0x112233);
    e.SetAutoDecode(true);
    e.SetColor(0x445566);
    e.SetExtraLineSpacing(3);
    TSynFont f;
    f.Name = QStringLiteral("ＭＳ 明朝");
    f.Height = -16;
    f.Charset = 0;
    f.Color = 0x0000FF;
    f.Style = fsBold | fsUnderline;
    e.SetFont(f);
    TSynGutter *g = e.Gutter();
    g->SetAutoSize(true);
    g->SetBorderColor(0x010203);
    g->SetBorderStyle(gbsRight);
    g->SetColor(0x040506);
    g->SetCursor(-21);
    g->SetDigitCount(6);
    TSynFont gf;
    gf.Name = QStringLiteral("ＭＳ Ｐゴシック");
    gf.Height = -11;
    gf.Charset = 1;
    gf.Color = 0x00FF00;
    gf.Style = fsItalic | fsStrikeOut;
    g->SetFont(gf);
    g->SetGradient(true);
    g->SetGradientEndColor(0x070809);
    g->SetGradientStartColor(0x0A0B0C);
    g->SetGradientSteps(12);
    g->SetLeadingZeros(true);
    g->SetLeftOffset(5);
    g->SetLineNumberStart(10);
    g->SetRightOffset(7);
    g->SetShowLineNumbers(true);
    g->SetUseFontStyle(false);
    g->SetVisible(false);
    g->SetWidth(55);
    g->SetZeroStart(true);
    e.SetHideSelection(true);
    e.SetInsertCaret(ctHalfBlock);
    e.SetInsertMode(false);
    e.SetMaxScrollWidth(500);
    e.SetMaxUndo(20);
    e.SetOptions(eoBit(eoTabIndent) | eoBit(eoTrimTrailingSpaces) | eoBit(eoNoCaret));
    e.SetOverwriteCaret(ctHorizontalLine);
    e.SetReadOnly(true);
    e.SetRightEdge(100);
    e.SetRightEdgeColor(0x0D0E0F);
    e.SetScrollHintColor(0x101112);
    e.SetScrollHintFormat(shfTopToBottom);
    e.SetSelectedColor({0x131415, 0x161718});
    e.SetSelectionMode(smColumn);
    e.SetTabWidth(3);
    e.SetWantReturns(false);
    e.SetWantTabs(true);
    e.SetWordWrap(true);
    // The key map: one key changed, one assignment removed, a pair of keys added.
    TSynEditKeyStrokes keys = e.Keystrokes();
    const int undo = keys.FindKeycode(Qt::Key_Z | kCtrl);
    keys.Replace(undo, {ecUndo, Qt::Key_F9 | kAlt, 0});
    keys.Delete(keys.FindKeycode(Qt::Key_Insert));
    keys.Add({ecLineSelect, Qt::Key_K | kCtrl, Qt::Key_L});
    e.SetKeystrokes(keys);
}

QStringList storedNames(const QString &hex)
{
    QStringList names;
    for (const TStreamProperty &p : KivComponentStream::Read(KivComponentStream::FromHex(hex)).properties)
        names.append(p.name);
    return names;
}

class SynEditPropsTest : public ::testing::Test
{
protected:
    QString stored() const
    {
        IniFile ini(m_dir.file("MivoEditor.ini"));
        return ini.readString("SynEdit", "Props", QString());
    }
    void store(const QString &value) const
    {
        IniFile ini(m_dir.file("MivoEditor.ini"));
        ini.writeString("SynEdit", "Props", value);
    }
    static void expectFresh(const TSynEdit &t)
    {
        EXPECT_EQ(t.Font().Name, QStringLiteral("ＭＳ ゴシック"));
        EXPECT_EQ(t.Font().Size(), 9);
        EXPECT_EQ(t.Font().Charset, SHIFTJIS_CHARSET);
        EXPECT_EQ(t.Font().Color, int(0xFF000008));
        EXPECT_EQ(t.Font().Style, 0);
        EXPECT_TRUE(t.WantTabs());
        EXPECT_EQ(t.TabWidth(), 4);
        EXPECT_TRUE(t.Gutter()->ShowLineNumbers());
        EXPECT_FALSE(t.Gutter()->UseFontStyle());
        EXPECT_EQ(t.RightEdge(), 80);
        EXPECT_EQ(t.RightEdgeColor(), 0xC0C0C0);
        EXPECT_EQ(t.ActiveLineColor(), KivColors::clNone);
        EXPECT_EQ(t.Color(), int(0xFF000005));
        EXPECT_EQ(t.Options(), SYNEDIT_DEFAULT_OPTIONS);
        EXPECT_EQ(t.InsertCaret(), ctVerticalLine);
        EXPECT_EQ(t.OverwriteCaret(), ctBlock);
        EXPECT_EQ(t.MaxUndo(), 1024);
        EXPECT_EQ(t.Gutter()->Width(), 30);
        EXPECT_EQ(t.Gutter()->LeftOffset(), 16);
        EXPECT_EQ(t.Gutter()->Font().Name, QStringLiteral("ＭＳ ゴシック"));
        EXPECT_EQ(t.Gutter()->Font().Size(), 10);
        EXPECT_EQ(t.ScrollHintColor(), int(0xFF000018));
        EXPECT_EQ(t.SelectedColor(), TSynSelectedColor());
        EXPECT_TRUE(t.Keystrokes() == TSynEditKeyStrokes::Defaults());
    }

    TempSettingsDir m_dir;
    ScriptedUserPrompts m_prompts;
};

TEST_F(SynEditPropsTest, FreshValuesWhenNothingIsStored)
{
    TAppIniData data;
    data.Load();
    expectFresh(*data.EditorProps->Template());
    EXPECT_TRUE(stored().isEmpty()); // loading writes nothing
    // The template's font is the one every new editor draws with.
    TSynEdit editor;
    data.EditorProps->AssignTo(&editor);
    EXPECT_EQ(editor.Font().Name, QStringLiteral("ＭＳ ゴシック"));
    EXPECT_GT(editor.GutterWidth(), 30); // line numbers in the text font
}

TEST_F(SynEditPropsTest, SavedAsOneKeyOfUpperCaseHexBeginningWithTheSignature)
{
    store("old");
    IniFile(m_dir.file("MivoEditor.ini")).writeString("SynEdit", "Other", "x");
    TSynEditProps props;
    props.Template()->SetTabWidth(6);
    props.Template()->setText("document text");
    props.SaveIfModified();
    EXPECT_EQ(stored(), "old"); // not modified: nothing written
    props.SetModified(true);
    props.SaveIfModified();
    EXPECT_FALSE(props.Modified());
    IniFile ini(m_dir.file("MivoEditor.ini"));
    EXPECT_EQ(ini.readSection("SynEdit"), QStringList{"Props"});
    const QString value = stored();
    EXPECT_TRUE(QRegularExpression("^([0-9A-F]{2})+$").match(value).hasMatch());
    EXPECT_TRUE(value.startsWith("54504630" "08" "5453796E45646974")); // "TPF0", "TSynEdit"
    EXPECT_FALSE(KivComponentStream::FromHex(value).contains("document"));
    EXPECT_TRUE(props.Template()->text().isEmpty());
}

TEST_F(SynEditPropsTest, EveryPropertyAndTheKeyMapSurviveSavingAndLoading)
{
    TSynEditProps props;
    changeEverything(*props.Template());
    IniFile ini(m_dir.file("MivoEditor.ini"));
    props.Save(&ini);
    // Every property differs from its default, so every one is stored.
    QStringList names = storedNames(stored());
    QStringList all = SynEditStream::PropertyNames();
    names.sort();
    all.sort();
    EXPECT_EQ(names, all);

    TSynEditProps loaded;
    loaded.Load(&ini);
    const TSynEdit &a = *props.Template();
    const TSynEdit &b = *loaded.Template();
    EXPECT_EQ(SynEditStream::Write(b), SynEditStream::Write(a));
    EXPECT_EQ(b.Keystrokes().items(), a.Keystrokes().items()); // in the same order
    EXPECT_EQ(b.Font(), a.Font());
    EXPECT_TRUE(*b.Gutter() == *a.Gutter());
    EXPECT_EQ(b.Options(), a.Options());
    EXPECT_EQ(b.SelectionMode(), smColumn);
    EXPECT_TRUE(b.ReadOnly());
}

TEST_F(SynEditPropsTest, AControlDefaultIsNotStoredAndReadsBackAsThatDefault)
{
    TAppIniData data;
    data.Load();
    TSynEdit *t = data.EditorProps->Template();
    t->SetTabWidth(8); // the control's own default, not the fresh 4
    t->SetWantTabs(false);
    data.EditorProps->SetModified(true);
    data.EditorProps->SaveIfModified();
    const QStringList names = storedNames(stored());
    EXPECT_FALSE(names.contains("TabWidth"));
    EXPECT_FALSE(names.contains("WantTabs"));
    EXPECT_TRUE(names.contains("Font.Name"));
    EXPECT_TRUE(names.contains("AutoDecode")); // stored whatever its value

    TAppIniData again;
    again.Load();
    EXPECT_EQ(again.EditorProps->Template()->TabWidth(), 8);
    EXPECT_FALSE(again.EditorProps->Template()->WantTabs());
    EXPECT_EQ(again.EditorProps->Template()->Font().Size(), 9);
}

TEST_F(SynEditPropsTest, AValueThatCannotBeReadGivesTheFreshValues)
{
    TSynEdit good;
    good.SetTabWidth(2);
    const QString valid = KivComponentStream::ToHex(SynEditStream::Write(good));
    TStreamComponent wrongType = KivComponentStream::Read(KivComponentStream::FromHex(valid));
    wrongType.properties.append({"TabWidth", TStreamValue::fromString("wide")});
    TStreamComponent otherClass;
    otherClass.className = "TMemo";
    TStreamComponent badKeys;
    badKeys.className = "TSynEdit";
    badKeys.properties.append({"AddedKeystrokes", TStreamValue::fromList({TStreamValue::fromInteger(1)})});
    const QString cases[] = {
        "not hex at all",
        "5450",
        "54504630",
        valid.left(valid.size() / 2),
        "00" + valid.mid(2),
        KivComponentStream::ToHex(KivComponentStream::Write(wrongType)),
        KivComponentStream::ToHex(KivComponentStream::Write(otherClass)),
        KivComponentStream::ToHex(KivComponentStream::Write(badKeys)),
    };
    for (const QString &value : cases) {
        store(value);
        TSynEditProps props;
        props.Template()->SetTabWidth(7); // loading replaces whatever was there
        IniFile ini(m_dir.file("MivoEditor.ini"));
        props.Load(&ini);
        expectFresh(*props.Template());
    }
    // A valid value written in lower case reads as well.
    store(valid.toLower());
    TSynEditProps props;
    IniFile ini(m_dir.file("MivoEditor.ini"));
    props.Load(&ini);
    EXPECT_EQ(props.Template()->TabWidth(), 2);
}

TEST_F(SynEditPropsTest, ALongValueReadsBackWhole)
{
    TSynEditProps props;
    TSynEditKeyStrokes keys = props.Template()->Keystrokes();
    int added = 0;
    const int kMeta = Qt::MetaModifier;
    for (int mods : {kCtrl | kAlt | kShift, kCtrl | kAlt, kCtrl | kMeta, kAlt | kMeta, kShift | kMeta, kCtrl | kAlt | kMeta})
        for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key)
            for (int second = Qt::Key_A; second <= Qt::Key_Z; ++second)
                added += keys.Add({ecSelectAll, key | mods, second});
    ASSERT_EQ(added, 6 * 26 * 26);
    props.Template()->SetKeystrokes(keys);
    IniFile ini(m_dir.file("MivoEditor.ini"));
    props.Save(&ini);
    EXPECT_GT(stored().size(), 70000); // longer than a 64K buffer
    TSynEditProps loaded;
    loaded.Load(&ini);
    EXPECT_EQ(loaded.Template()->Keystrokes().items(), keys.items());
}

TEST_F(SynEditPropsTest, AssignToCopiesTheTemplateButNotTheGradientOrTheText)
{
    TSynEditProps props;
    changeEverything(*props.Template());
    props.Template()->Gutter()->SetGradient(false);
    TSynEdit editor;
    editor.setText("kept");
    editor.SetGutterGradient(true);
    props.AssignTo(&editor);
    EXPECT_TRUE(editor.Gutter()->Gradient());
    editor.Gutter()->SetGradient(false);
    EXPECT_EQ(SynEditStream::Write(editor), SynEditStream::Write(*props.Template()));
    EXPECT_EQ(editor.text(), "kept");
}

TEST_F(SynEditPropsTest, AFailedWriteRaisesAndClearsModified)
{
    QDir(m_dir.path()).mkdir("MivoEditor.ini"); // a folder where the file should be
    TSynEditProps props;
    props.SetModified(true);
    EXPECT_THROW(props.SaveIfModified(), EKivError);
    EXPECT_FALSE(props.Modified());
}

} // namespace
