// What distinguishes one language's highlighter from another: names, filter, lexer, keywords,
// attributes and the style numbers each attribute paints.
#pragma once

#include <utility>
#include <vector>

// The kinds of attribute; each kind has its own default colours and font style.
enum class AttributeKind {
    Space,
    Text,
    Comment,
    Documentation,
    Reserved,
    Reserved2,
    Reserved3,
    Identifier,
    String,
    Character,
    Number,
    Symbol,
    Preprocessor,
    Variable,
    Label,
    Tag,
    AttributeName,
    Entity,
    Section,
    Key,
    Regex,
    Error,
    Math,
};

struct AttributeDefinition
{
    const char *name;
    AttributeKind kind;
    std::vector<int> styles; // the lexer's style numbers painted with this attribute
};

// Token classes of the table-driven lexer; they are its style numbers.
namespace KivTok {
enum : int {
    Default = 0,
    Comment = 1,
    Identifier = 2,
    Keyword1 = 3,
    Keyword2 = 4,
    Keyword3 = 5,
    Number = 6,
    String = 7,
    Character = 8,
    Symbol = 9,
    Preprocessor = 10,
    Variable = 11,
    Special = 12,
    Count = 13
};
}

// A language for the table-driven lexer. Keywords are separated by blanks.
struct TableLanguage
{
    bool caseSensitive = true;
    std::vector<const char *> keywords;            // sets for Keyword1..Keyword3
    std::vector<const char *> lineComments;        // anywhere on a line: "//", "#"
    std::vector<const char *> lineCommentsAtStart; // only as the first thing on a line: "*"
    std::vector<std::pair<const char *, const char *>> blockComments; // may span lines
    const char *stringQuotes = "\"";                                  // quotes of String tokens
    const char *charQuotes = "";                                      // quotes of Character tokens
    char escape = '\\'; // 0: a doubled quote stands for itself
    bool multiLineStrings = false;
    const char *preprocessorAtStart = nullptr; // prefix that makes the whole line a directive
    // Prefixes that make the following word a token of the given class ("$" for variables).
    std::vector<std::pair<const char *, int>> prefixes;
    const char *identifierStart = "_"; // besides letters (and bytes of non-ASCII text)
    const char *identifierChars = "_"; // besides letters and digits
    const char *numberChars = "._";    // besides letters and digits, inside a number
    const char *numberStart = "";      // besides digits: "$" for hex numbers
    // A word that starts a line at its very first column is a Special token (assembler labels).
    bool labelsAtColumnZero = false;
    // A word or number ending in one of these is a String token (file names).
    std::vector<const char *> stringSuffixes;
};

struct HighlighterDefinition
{
    const char *componentName;
    const char *languageName;
    const char *filter;
    const char *lexer;                  // a built-in lexer, or nullptr for the table lexer
    std::vector<const char *> keywords; // built-in lexer keyword sets 1..n
    std::vector<std::pair<const char *, const char *>> properties;
    std::vector<AttributeDefinition> attributes;
    const char *whiteSpace = "Space"; // the attribute of white space
    const TableLanguage *table = nullptr;
};

// The 53 highlighters in list order.
const std::vector<HighlighterDefinition> &highlighterDefinitions();
// The table languages, by component name (used by the definitions).
const TableLanguage *tableLanguageFor(const char *componentName);
