// A highlighter component shared by every editor that shows a file of its language.
#include "SyntaxHighlighter.h"

#include "HighlighterBinding.h"
#include "ScintillaCall.h"
#include "TableTokenizer.h"

#include <QHash>
#include <Qsci/qsciscintilla.h>
#include <algorithm>

using SB = QsciScintillaBase;

namespace {

// The constructor turns one of these into each HighlighterAttribute's starting colours and font
// style. clNone stands where a kind sets no colour of its own, and a style of 0 sets no font flag.
struct DefaultLook
{
    int foreground;
    int background;
    int style;
};

// A light scheme that reads well on the editor's white page: green italic comments, bold dark
// blue reserved words, dark red strings, teal numbers.
DefaultLook defaultLook(AttributeKind kind)
{
    using namespace ColorValues;
    switch (kind) {
    case AttributeKind::Space:
    case AttributeKind::Text:
    case AttributeKind::Identifier: return {clNone, clNone, 0};
    case AttributeKind::Comment: return {rgb(0, 128, 0), clNone, fsItalic};
    case AttributeKind::Documentation: return {rgb(0, 110, 110), clNone, fsItalic};
    case AttributeKind::Reserved: return {rgb(0, 0, 160), clNone, fsBold};
    case AttributeKind::Reserved2: return {rgb(0, 100, 170), clNone, 0};
    case AttributeKind::Reserved3: return {rgb(110, 0, 160), clNone, 0};
    case AttributeKind::String: return {rgb(163, 21, 21), clNone, 0};
    case AttributeKind::Character: return {rgb(180, 60, 0), clNone, 0};
    case AttributeKind::Number: return {rgb(0, 128, 128), clNone, 0};
    case AttributeKind::Symbol: return {rgb(90, 90, 90), clNone, 0};
    case AttributeKind::Preprocessor: return {rgb(140, 70, 0), clNone, 0};
    case AttributeKind::Variable: return {rgb(128, 0, 128), clNone, 0};
    case AttributeKind::Label: return {rgb(160, 0, 0), clNone, fsBold};
    case AttributeKind::Tag: return {rgb(128, 0, 0), clNone, fsBold};
    case AttributeKind::AttributeName: return {rgb(200, 0, 0), clNone, 0};
    case AttributeKind::Entity: return {rgb(128, 0, 128), clNone, 0};
    // The one kind that brings its own background as well as a foreground.
    case AttributeKind::Section: return {rgb(0, 0, 160), rgb(232, 240, 255), fsBold};
    case AttributeKind::Key: return {rgb(0, 70, 140), clNone, 0};
    case AttributeKind::Regex: return {rgb(200, 80, 0), clNone, 0};
    case AttributeKind::Error: return {rgb(220, 0, 0), clNone, fsUnderline};
    case AttributeKind::Math: return {rgb(0, 110, 160), clNone, 0};
    }
    // Reached only by a value that matches no case above; it gets the same plain look as Text.
    return {clNone, clNone, 0};
}

// Which binding an editor has, whichever highlighter it belongs to.
QHash<QsciScintilla *, HighlighterBinding *> &editorBindings()
{
    // One map serves every highlighter, which is how attach() finds an editor's binding to another
    // highlighter. It is built on first use and returned by reference, so callers change the
    // shared map itself.
    static QHash<QsciScintilla *, HighlighterBinding *> map;
    return map;
}

} // namespace

// Builds the attributes from the definition. m_owned holds them, while m_attributes, m_styleMap
// and m_whiteSpace only point at them, so the pointers stay good when m_owned grows.
SyntaxHighlighter::SyntaxHighlighter(const HighlighterDefinition &definition, QObject *parent)
    : QObject(parent)
    , m_def(definition)
    , m_styleMap(SB::STYLE_MAX + 1, nullptr)
{
    setObjectName(QString::fromLatin1(definition.componentName));
    for (const AttributeDefinition &a : definition.attributes) {
        const DefaultLook d = defaultLook(a.kind);
        m_owned.push_back(std::make_unique<HighlighterAttribute>(
            this, QString::fromLatin1(a.name), d.foreground, d.background, d.style));
        HighlighterAttribute *attr = m_owned.back().get();
        m_attributes.append(attr);
        // Numbers outside 0 to STYLE_MAX are skipped, as the map has no slot for them. If two
        // attributes list the same style, the later one in the definition wins.
        for (int style : a.styles)
            if (style >= 0 && style <= SB::STYLE_MAX)
                m_styleMap[size_t(style)] = attr;
        if (qstricmp(a.name, definition.whiteSpace) == 0)
            m_whiteSpace = attr;
    }
    // The sort is stable and ignores case, so names that differ only in case keep the definition's
    // order, and attributeByName() finds the first of them.
    std::stable_sort(m_attributes.begin(), m_attributes.end(), [](auto *a, auto *b) {
        return a->name().compare(b->name(), Qt::CaseInsensitive) < 0;
    });
    // Has to follow the sort: the fallback is the first attribute by name, not the first one
    // defined.
    if (!m_whiteSpace && !m_attributes.isEmpty())
        m_whiteSpace = m_attributes.first();
    if (definition.table)
        m_tokenizer = std::make_unique<TableTokenizer>(*definition.table);
}

SyntaxHighlighter::~SyntaxHighlighter()
{
    // Deleting a binding runs the destroyed() handler from attach(), which removes it from
    // m_bindings. Looping over a copy keeps that removal from upsetting the loop.
    const QList<HighlighterBinding *> bindings = m_bindings;
    for (HighlighterBinding *b : bindings)
        delete b; // forgets itself through destroyed()
}

QString SyntaxHighlighter::languageName() const
{
    return QString::fromUtf8(m_def.languageName);
}

QString SyntaxHighlighter::defaultFilter() const
{
    return QString::fromUtf8(m_def.filter);
}

void SyntaxHighlighter::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    // Stored before the restyle and the signal, so that code run by either sees the new state.
    m_enabled = enabled;
    restyleEditors();
    emit changed();
}

HighlighterAttribute *SyntaxHighlighter::attributeByName(const QString &name) const
{
    for (HighlighterAttribute *a : m_attributes)
        if (a->name().compare(name, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

HighlighterAttribute *SyntaxHighlighter::attributeForStyle(int style) const
{
    // Styles that no attribute claims also give nullptr, from the map's initial value.
    if (style < 0 || size_t(style) >= m_styleMap.size())
        return nullptr;
    return m_styleMap[size_t(style)];
}

HighlighterAttribute *SyntaxHighlighter::attributeAt(QsciScintilla *editor, int position) const
{
    const ScintillaCall sci(editor);
    if (!editor || !bindingFor(editor) || position < 0 || position >= sci.length())
        return nullptr;
    // Line ends have no attribute, even though Scintilla keeps a style for them too.
    const long ch = sci.charAt(position);
    if (ch == '\r' || ch == '\n')
        return nullptr;
    // Scintilla styles text lazily, so a position further down may not have its style yet. With
    // styling done up to 100 and position 250, this styles from 100 to 251, the end being
    // exclusive, and styleAt() then reads a current value.
    if (sci.endStyled() <= position)
        sci.colourise(sci.endStyled(), position + 1);
    return attributeForStyle(int(sci.styleAt(position)));
}

void SyntaxHighlighter::attach(QsciScintilla *editor)
{
    if (!editor || bindingFor(editor))
        return;
    // An editor has one binding at most, so the other highlighter's binding goes before the new
    // one is made and entered in the map.
    if (SyntaxHighlighter *other = highlighterOf(editor))
        other->detach(editor);
    auto *binding = new HighlighterBinding(this, editor);
    m_bindings.append(binding);
    editorBindings().insert(editor, binding);
    // Both records are cleaned up here, however the binding comes to be deleted. By the time
    // destroyed() is emitted the HighlighterBinding part is already gone, so the pointer may be
    // compared but not dereferenced.
    connect(binding, &QObject::destroyed, this, [this, binding, editor] {
        m_bindings.removeOne(binding);
        // Removes the entry only while it still names this binding, so a late signal cannot drop a
        // successor's entry.
        if (editorBindings().value(editor) == binding)
            editorBindings().remove(editor);
    });
}

void SyntaxHighlighter::detach(QsciScintilla *editor)
{
    // For an editor bound to another highlighter, or to none, bindingFor() gives nullptr and the
    // delete does nothing.
    delete bindingFor(editor);
}

bool SyntaxHighlighter::isAttachedTo(QsciScintilla *editor) const
{
    return bindingFor(editor) != nullptr;
}

QList<QsciScintilla *> SyntaxHighlighter::editors() const
{
    QList<QsciScintilla *> list;
    // Bindings whose editor() is null are left out, so the list can be shorter than m_bindings.
    for (HighlighterBinding *b : m_bindings)
        if (b->editor())
            list.append(b->editor());
    return list;
}

void SyntaxHighlighter::editorLookChanged(QsciScintilla *editor)
{
    if (HighlighterBinding *b = bindingFor(editor))
        b->takeEditorLook();
}

SyntaxHighlighter *SyntaxHighlighter::highlighterOf(QsciScintilla *editor)
{
    // value() gives nullptr for an unknown editor and, unlike operator[], adds no entry.
    HighlighterBinding *b = editorBindings().value(editor);
    return b ? b->highlighter() : nullptr;
}

HighlighterBinding *SyntaxHighlighter::bindingFor(QsciScintilla *editor) const
{
    HighlighterBinding *b = editorBindings().value(editor);
    // The map covers all highlighters, so a binding counts only if it belongs to this one.
    return b && b->highlighter() == this ? b : nullptr;
}

void SyntaxHighlighter::attributeChanged(HighlighterAttribute *)
{
    // Whichever attribute changed, every attached editor is restyled, and changed() follows once
    // restyle() has been called on each.
    restyleEditors();
    emit changed();
}

void SyntaxHighlighter::restyleEditors()
{
    // Walks the live list, so restyle() must not attach or detach editors of this highlighter.
    for (HighlighterBinding *b : m_bindings)
        b->restyle();
}

QList<SyntaxHighlighter *> CreateHighlighters(QObject *owner)
{
    QList<SyntaxHighlighter *> list;
    // The list follows the order of the definitions. Each highlighter is a QObject child of owner
    // and is deleted with it; with a null owner the caller has to delete them.
    for (const HighlighterDefinition &def : highlighterDefinitions())
        list.append(new SyntaxHighlighter(def, owner));
    return list;
}
