// Command numbers and identifiers.
#include "SynEditCommands.h"

#include <QHash>

namespace SynEditCommands {

namespace {

// Ties command numbers to their identifiers, for lookups in both directions. A single table, built
// on first use, feeds the list of commands, the search from number to identifier and a hash from
// lower-case identifier to number. A command added to the table is therefore known to all three,
// while the test for window commands keeps its own list. The tables are not changed once built.
struct Entry
{
    int command;
    QString ident;
};

const QList<Entry> &table()
{
    static const QList<Entry> entries = [] {
        QList<Entry> t;
        auto add = [&t](int c, const char *name) { t.append({c, QString::fromLatin1(name)}); };
        const char *const moves[]
            = {"Left",      "Right",      "Up",        "Down",        "WordLeft", "WordRight",
               "LineStart", "LineEnd",    "PageUp",    "PageDown",    "PageLeft", "PageRight",
               "PageTop",   "PageBottom", "EditorTop", "EditorBottom"};
        // Relies on the 16 constants from ecLeft, and the 16 from ecSelLeft, being consecutive and
        // in the order of moves. For i = 4 the two loops pair ecLeft + 4 with "ecWordLeft" and
        // ecSelLeft + 4 with "ecSelWordLeft".
        for (int i = 0; i < 16; ++i)
            add(ecLeft + i, QByteArray("ec").append(moves[i]).constData());
        for (int i = 0; i < 16; ++i)
            add(ecSelLeft + i, QByteArray("ecSel").append(moves[i]).constData());
        add(ecSelectAll, "ecSelectAll");
        add(ecScrollUp, "ecScrollUp");
        add(ecScrollDown, "ecScrollDown");
        add(ecScrollLeft, "ecScrollLeft");
        add(ecScrollRight, "ecScrollRight");
        add(ecInsertMode, "ecInsertMode");
        add(ecOverwriteMode, "ecOverwriteMode");
        add(ecToggleMode, "ecToggleMode");
        add(ecNormalSelect, "ecNormalSelect");
        add(ecColumnSelect, "ecColumnSelect");
        add(ecLineSelect, "ecLineSelect");
        add(ecMatchBracket, "ecMatchBracket");
        // The ten marker constants must be consecutive too: i = 3 gives "ecGotoMarker3".
        for (int i = 0; i < 10; ++i)
            add(ecGotoMarker0 + i, QByteArray("ecGotoMarker").append(char('0' + i)).constData());
        for (int i = 0; i < 10; ++i)
            add(ecSetMarker0 + i, QByteArray("ecSetMarker").append(char('0' + i)).constData());
        add(ecDeleteLastChar, "ecDeleteLastChar");
        add(ecDeleteChar, "ecDeleteChar");
        add(ecDeleteWord, "ecDeleteWord");
        add(ecDeleteLastWord, "ecDeleteLastWord");
        add(ecDeleteBOL, "ecDeleteBOL");
        add(ecDeleteEOL, "ecDeleteEOL");
        add(ecDeleteLine, "ecDeleteLine");
        add(ecClearAll, "ecClearAll");
        add(ecLineBreak, "ecLineBreak");
        add(ecInsertLine, "ecInsertLine");
        add(ecUndo, "ecUndo");
        add(ecRedo, "ecRedo");
        add(ecCut, "ecCut");
        add(ecCopy, "ecCopy");
        add(ecPaste, "ecPaste");
        add(ecBlockIndent, "ecBlockIndent");
        add(ecBlockUnindent, "ecBlockUnindent");
        add(ecTab, "ecTab");
        add(ecShiftTab, "ecShiftTab");
        add(ecUpperCase, "ecUpperCase");
        add(ecLowerCase, "ecLowerCase");
        add(ecToggleCase, "ecToggleCase");
        add(ecGotoLine, "ecGotoLine");
        add(ecFileClose, "ecFileClose");
        add(ecFileExit, "ecFileExit");
        add(ecFilePreview, "ecFilePreview");
        return t;
    }();
    return entries;
}

} // namespace

QList<int> AllCommands()
{
    QList<int> list;
    for (const Entry &e : table())
        list.append(e.command);
    return list;
}

QString CommandToIdent(int Command)
{
    for (const Entry &e : table())
        if (e.command == Command)
            return e.ident;
    // A number that is not in the table comes back as its decimal digits, which IdentToCommand
    // does not turn back into a number.
    return QString::number(Command);
}

bool IdentToCommand(const QString &Ident, int &Command)
{
    // Looked up for every line of a macro file: by a table of the identifiers in lower case.
    static const QHash<QString, int> byIdent = [] {
        QHash<QString, int> h;
        // If an identifier occurred twice, the first entry would win, whatever the case of its
        // letters.
        for (const Entry &e : table())
            if (!h.contains(e.ident.toLower()))
                h.insert(e.ident.toLower(), e.command);
        return h;
    }();
    const auto found = byIdent.constFind(Ident.toLower());
    // Command keeps its old value when the identifier is unknown, so callers must look at the
    // result first.
    if (found == byIdent.constEnd())
        return false;
    Command = found.value();
    return true;
}

bool IsWindowCommand(int Command)
{
    // Membership is decided by this list alone, so a further command of this kind has to be named
    // here as well as in the table.
    return Command == ecGotoLine || Command == ecFileClose || Command == ecFileExit
           || Command == ecFilePreview;
}

} // namespace SynEditCommands
