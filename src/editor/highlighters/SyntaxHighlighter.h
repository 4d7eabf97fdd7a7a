// A highlighter component: one language's name, file filter, enabled flag and attributes, shared
// by every editor that shows a file of that language.
#pragma once

#include "HighlighterAttribute.h"
#include "HighlighterDefinition.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QsciScintilla;
class HighlighterBinding;
class TableTokenizer;

// The component itself holds no lexer: attaching it to an editor gives that editor a lexer of its
// own (Scintilla lexers style through one editor), and every change of an attribute or of the
// enabled flag is passed on to all the attached editors at once. A disabled highlighter still
// lexes, so that the attribute under the caret is known, but paints everything in the editor's
// own colours and font.
class SyntaxHighlighter : public QObject
{
    Q_OBJECT
public:
    explicit SyntaxHighlighter(const HighlighterDefinition &definition, QObject *parent = nullptr);
    ~SyntaxHighlighter() override;

    // The component name ("SynPasSyn1") is the object name.
    QString componentName() const { return objectName(); }
    QString languageName() const;
    QString defaultFilter() const;
    const HighlighterDefinition &definition() const { return m_def; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // In the highlighter's own order (by name).
    const QList<HighlighterAttribute *> &attributes() const { return m_attributes; }
    // Without regard to letter case; nullptr when there is none.
    HighlighterAttribute *attributeByName(const QString &name) const;
    HighlighterAttribute *whiteSpaceAttribute() const { return m_whiteSpace; }
    // The attribute that paints a style number of this highlighter's lexer; nullptr for none.
    HighlighterAttribute *attributeForStyle(int style) const;
    // The attribute of the token at a byte position of an attached editor; nullptr at a line
    // break, past the end, or when the editor does not use this highlighter.
    HighlighterAttribute *attributeAt(QsciScintilla *editor, int position) const;

    // Gives the editor a lexer of this highlighter (replacing any other highlighter's), painted
    // on the editor's current default style (font, text and background colours).
    void attach(QsciScintilla *editor);
    // Takes the lexer away again; the editor shows plain text.
    void detach(QsciScintilla *editor);
    bool isAttachedTo(QsciScintilla *editor) const;
    QList<QsciScintilla *> editors() const;
    // To be called after an editor changed its default font or colours.
    void editorLookChanged(QsciScintilla *editor);

    // The highlighter attached to an editor, if any.
    static SyntaxHighlighter *highlighterOf(QsciScintilla *editor);

    // The table tokenizer of a language without a built-in lexer; nullptr otherwise.
    const TableTokenizer *tokenizer() const { return m_tokenizer.get(); }

signals:
    // An attribute or the enabled flag changed.
    void changed();

private:
    friend class HighlighterAttribute;
    friend class HighlighterBinding;
    void attributeChanged(HighlighterAttribute *attribute);
    void restyleEditors();
    HighlighterBinding *bindingFor(QsciScintilla *editor) const;

    const HighlighterDefinition &m_def;
    bool m_enabled = false;
    QList<HighlighterAttribute *> m_attributes;
    std::vector<std::unique_ptr<HighlighterAttribute>> m_owned;
    HighlighterAttribute *m_whiteSpace = nullptr;
    std::vector<HighlighterAttribute *> m_styleMap; // by style number
    QList<HighlighterBinding *> m_bindings;
    std::unique_ptr<TableTokenizer> m_tokenizer;
};

// Creates the 53 highlighters, all disabled, as children of `owner`, in list order.
QList<SyntaxHighlighter *> CreateHighlighters(QObject *owner);
