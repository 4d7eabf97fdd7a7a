// What the sub-commands of mivo-tool that load text into the editing control share.
#include "ToolCommand.h"

#include "HighlighterRegistry.h"
#include "SyntaxHighlighter.h"
#include "TSynEdit.h"

void loadAsEditor(const QString &name, TSynEdit &editor, QObject *owner)
{
    applyEditorSettings();
    CreateHighlighters(owner);
    HighlighterRegistry highlighters(owner); // the list only; the highlighters stay with owner
    highlighters.LoadHighlighterSettings();
    editor.SetAutoDecode(true);
    editor.LoadFromFile(name);
    if (SyntaxHighlighter *highlighter = highlighters.FindHighlighter(name))
        highlighter->attach(&editor);
}
