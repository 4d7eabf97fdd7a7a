// The editor's key map: which key, or which pair of keys pressed one after the other, runs which
// command. Keys are Qt key combinations (key code with modifier bits), 0 for none.
#pragma once

#include "EditorCommandNumbers.h"

#include <QList>
#include <QString>

struct KeyStroke
{
    int Command = ecNone;
    int ShortCut = 0;
    // A second key that completes the assignment (pressed after ShortCut); 0 for a single key.
    int ShortCut2 = 0;
    bool operator==(const KeyStroke &) const = default;
};

class KeyStrokes
{
public:
    // The standard key map of the editor.
    static const KeyStrokes &Defaults();
    void ResetDefaults() { *this = Defaults(); }

    int Count() const { return int(m_items.size()); }
    const KeyStroke &Items(int Index) const { return m_items.at(Index); }
    const QList<KeyStroke> &items() const { return m_items; }

    // These refuse (return false, change nothing) an assignment without a command or key, or one
    // whose keys another assignment uses already.
    bool Add(const KeyStroke &Stroke) { return Insert(Count(), Stroke); }
    bool Insert(int Index, const KeyStroke &Stroke);
    bool Replace(int Index, const KeyStroke &Stroke);
    void Delete(int Index);
    void Clear() { m_items.clear(); }

    // The assignment of exactly these keys (ShortCut2 0: a single key); -1 when there is none.
    int FindKeycode(int ShortCut, int ShortCut2 = 0) const;
    // True when some assignment starts with this key and needs a second one.
    bool StartsChord(int ShortCut) const;
    int FindCommand(int Command) const;

    bool operator==(const KeyStrokes &) const = default;

    // "Ctrl+Z"; empty for 0.
    static QString ShortCutToText(int ShortCut);
    // 0 when the text names no key.
    static int TextToShortCut(const QString &Text);
    // Combines key and modifiers the way assignments store them.
    static int ShortCut(int Key, Qt::KeyboardModifiers Modifiers);

private:
    bool acceptable(const KeyStroke &Stroke, int ignoreIndex) const;
    QList<KeyStroke> m_items;
};
