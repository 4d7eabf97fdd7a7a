// The tables of the languages that have no built-in lexer.
#include "HighlighterDefinition.h"

#include <cstring>
#include <map>
#include <string>

namespace {

using T = TableLanguage;

// Each block starts from a fresh T and sets only what its language needs, so a field missing from
// a block has the default of the struct, not the setting of the block above. Storing into the map
// makes a copy, which is why it comes last: a field set afterwards would not reach the map.
std::map<std::string, TableLanguage> buildLanguages()
{
    std::map<std::string, TableLanguage> m;

    T hc11;
    hc11.caseSensitive = false;
    // Each string is one group of words parted by blanks, and its place in the list is all that
    // tells the groups apart: here instructions, registers, then directives. Adjacent literals are
    // joined without a separator, so the blank before a closing quote matters: without it "bcc"
    // and "bclr" would fuse into "bccbclr".
    hc11.keywords = {
        "aba abx aby adca adcb adda addb addd anda andb asl asla aslb asld asr asra asrb bcc "
        "bclr bcs beq bge bgt bhi bhs bita bitb ble blo bls blt bmi bne bpl bra brclr brn brset "
        "bset bsr bvc bvs cba clc cli clr clra clrb clv cmpa cmpb com coma comb cpd cpx cpy daa "
        "dec deca decb des dex dey eora eorb fdiv idiv inc inca incb ins inx iny jmp jsr ldaa "
        "ldab ldd lds ldx ldy lsl lsla lslb lsld lsr lsra lsrb lsrd mul neg nega negb nop oraa "
        "orab psha pshb pshx pshy pula pulb pulx puly rol rola rolb ror rora rorb rti rts sba "
        "sbca sbcb sec sei sev staa stab std sti sts stx sty stop suba subb subd swi tab tap tba "
        "test tpa tst tsta tstb tsx tsy txs tys wai xgdx xgdy",
        "a b d x y sp pc ccr",
        "org equ fcb fcc fdb rmb bsz fill zmb end opt nam ttl page spc db dw ds dc include "
        "macro endm if else endif set"};
    hc11.lineComments = {";"};
    // An asterisk is a comment only at the start of a line, because in an operand it multiplies or
    // stands for the current address, as in "bra *".
    hc11.lineCommentsAtStart = {"*"};
    hc11.stringQuotes = "\"'";
    hc11.escape = 0;
    // Motorola assemblers write hexadecimal as $1F, binary as %1010 and octal as @17, so these
    // signs have to open a number although they are not digits.
    hc11.numberStart = "$%@";
    hc11.labelsAtColumnZero = true;
    m["SynHC11Syn1"] = hc11;

    T adsp;
    adsp.caseSensitive = false;
    adsp.keywords
        = {"abs and ashift by call clrbit dis div divq divs do ena else flag_in flag_out "
           "for forever idle if jump lshift modify nop norm not of or pass pop push rnd rti rts "
           "sat setbit tglbit tstbit until xor ss su us uu ne eq gt lt ge le ac av mv ce",
           "ax0 ax1 ay0 ay1 ar af mx0 mx1 my0 my1 mr mr0 mr1 mr2 mf si se sr sr0 sr1 sb px i0 i1 "
           "i2 i3 i4 i5 i6 i7 m0 m1 m2 m3 m4 m5 m6 m7 l0 l1 l2 l3 l4 l5 l6 l7 cntr astat mstat "
           "sstat imask icntl rx0 rx1 tx0 tx1 pm dm",
           ".module .endmod .var .global .external .entry .init .port .const .include .macro "
           ".endmacro .section .align .newpage"};
    adsp.lineComments = {"//", "!"};
    adsp.blockComments = {{"{", "}"}, {"/*", "*/"}};
    adsp.charQuotes = "'";
    // The directives of the third group include their leading dot, so a dot must be able to open a
    // word. Otherwise ".module" would split into a sign and "module", which is in no group.
    adsp.identifierStart = "_.";
    adsp.preprocessorAtStart = "#";
    adsp.numberChars = "._#";
    m["SynADSP21xxSyn1"] = adsp;

    T awk;
    // Letter case carries meaning in AWK, so the words stand exactly as the language spells them:
    // BEGIN and NR in capitals, getline and substr in small letters.
    awk.keywords = {
        "BEGIN END if else while for do break continue next nextfile exit function func return "
        "delete in getline print printf",
        "length substr index split sub gsub match sprintf sin cos atan2 exp log sqrt int rand "
        "srand tolower toupper system close fflush NR NF FS OFS ORS RS FILENAME FNR SUBSEP RSTART "
        "RLENGTH ENVIRON ARGC ARGV CONVFMT OFMT"};
    awk.lineComments = {"#"};
    // Field references such as $1 and $NF become variables through this prefix. Without it, the NF
    // in $NF would be just the word from the second group.
    awk.prefixes = {{"$", KivTok::Variable}};
    m["SynAWKSyn1"] = awk;

    T dfm;
    dfm.caseSensitive = false;
    dfm.keywords = {"object inherited inline end item false true"};
    dfm.lineComments = {"//"};
    dfm.blockComments = {{"(*", "*)"}, {"{", "}"}};
    dfm.stringQuotes = "'";
    // Pascal strings have no escape character. A quote inside is doubled, as in 'It''s', and a
    // backslash is plain text, so 'C:\temp\' ends at its last quote.
    dfm.escape = 0;
    // Character codes stand outside the quotes, as in 'one'#13#10'two'. Giving them the string
    // kind lets the whole chain look like one string.
    dfm.prefixes = {{"#", KivTok::String}};
    dfm.numberStart = "$";
    m["SynDfmSyn1"] = dfm;

    T cache;
    cache.caseSensitive = false;
    // Commands may be cut to one letter, as in "s x=1" for set or "w x" for write, so single
    // letters stand beside the full names.
    cache.keywords = {
        "break catch close continue do else elseif for goto halt hang if job kill lock merge new "
        "open quit read return set tcommit throw trollback try tstart use view while write "
        "xecute zbreak zkill zn znspace zwrite b c d e f g h i j k l m n o q r s u v w x "
        "class classmethod method property parameter index relationship query storage "
        "extends as of not",
        "$ascii $bit $case $char $data $extract $find $fnumber $get $increment $justify $length "
        "$list $listbuild $listget $listlength $name $number $order $piece $query $random $select "
        "$text $translate $zdate $zdatetime $ztime $horolog $job $io $test $tlevel $zname $zf "
        "$zconvert $zstrip"};
    // The marker "#;" begins with the same sign as the "#" prefix below, so it can be a comment
    // only if comments are tested before prefixes.
    cache.lineComments = {";", "//", "#;"};
    cache.blockComments = {{"/*", "*/"}};
    cache.escape = 0;
    cache.preprocessorAtStart = nullptr;
    // The functions of the second group are listed with their dollar sign, so "$" must be able to
    // open a word: "$piece" is looked up whole, not as "piece".
    cache.identifierStart = "%_$";
    cache.identifierChars = "_$";
    // Longer prefixes stand before the shorter ones they begin with. A scan that stops at the
    // first match would otherwise take "$$" from "$$$name" and leave a stray dollar sign. Keep
    // this order when adding one.
    cache.prefixes = {{"$$$", KivTok::Preprocessor},
                      {"$$", KivTok::Special},
                      {"^", KivTok::Variable},
                      {"##", KivTok::Preprocessor},
                      {"#", KivTok::Preprocessor}};
    m["SynCacheSyn1"] = cache;

    T cpm;
    cpm.caseSensitive = false;
    // Statement words come first; predefined values such as pagenumber and today form a group of
    // their own, so they can look different from the statements.
    cpm.keywords
        = {"allentities and as ascending begin by case computed constant define descending display "
           "else end endif entity field fields filter for from group if in include into is "
           "language list not of or order page print record report select sort sum then to total "
           "union where with while do local global",
           "date time user pagenumber linenumber recordcount today now"};
    cpm.lineComments = {";"};
    cpm.blockComments = {{"{", "}"}};
    cpm.stringQuotes = "\"'";
    cpm.escape = 0;
    cpm.prefixes = {{"@", KivTok::Variable}};
    m["SynCPMSyn1"] = cpm;

    T dot;
    dot.caseSensitive = false;
    // The groups are statement words, attribute names, and attribute values such as shapes, styles
    // and directions. The table holds bare words without context, so a node that is itself named
    // box matches as a value too.
    dot.keywords
        = {"digraph graph subgraph node edge strict",
           "label shape color fillcolor fontcolor fontname fontsize style rankdir rank size ratio "
           "width height penwidth arrowhead arrowtail dir splines nodesep ranksep bgcolor "
           "labelloc labeljust weight constraint headlabel taillabel tooltip URL peripheries "
           "compound concentrate layout margin orientation pos",
           "box circle ellipse oval record plaintext plain point egg triangle diamond trapezium "
           "parallelogram house hexagon octagon doublecircle none filled dashed dotted bold solid "
           "invis rounded normal inv dot odot empty both forward back LR RL TB BT same min max "
           "source sink true false"};
    dot.lineComments = {"//"};
    // Graphviz skips a line that begins with a hash, as preprocessor output does. Further along a
    // line the sign is ordinary text, as in color="#ff0000".
    dot.lineCommentsAtStart = {"#"};
    dot.blockComments = {{"/*", "*/"}};
    m["SynDOTSyn1"] = dot;

    T fox;
    fox.caseSensitive = false;
    // The words asc, between and type are in both groups, since the language has them as command
    // words (ORDER BY x ASC) and as functions (ASC("A")). The table cannot tell the two uses
    // apart, so the look depends on which group is searched first.
    fox.keywords = {
        "accept activate additive alias all alter and append as asc ascending average between "
        "blank bottom browse by calculate call cancel case cd clear close continue copy count "
        "create define delete desc descending dimension display do else endcase enddo endfor "
        "endfunc endif endproc endscan endtext endwith erase exit exclusive external for from "
        "function gather go goto hide if in index insert into join keyboard like local locate "
        "loop lparameters menu modify move next not note off on or order otherwise pack "
        "parameters pop private procedure public push quit read recall release rename replace "
        "report restore resume retry return run save scan scatter seek select set show skip sort "
        "store sum table tag text to top total type update use wait where while window with zap "
        "class endclass define add object this thisform",
        "abs alltrim asc at between cdow chr cmonth ctod date day dtoc dtos empty eof found "
        "iif inkey int isalpha isdigit left len lower ltrim max messagebox min month mod "
        "padl padr proper recno reccount right round rtrim seconds space sqrt str strtran stuff "
        "substr sys time transform trim type upper val year"};
    fox.lineComments = {"&&"};
    // These mark a comment only at the start of a line, so that "x = a * b" keeps its product. The
    // && marker can follow a statement and therefore stands in the other list.
    fox.lineCommentsAtStart = {"*", "NOTE"};
    fox.stringQuotes = "\"'";
    fox.escape = 0;
    fox.preprocessorAtStart = "#";
    m["SynFoxproSyn1"] = fox;

    T galaxy;
    galaxy.caseSensitive = false;
    // Letters and full words share one group and so one look; to set the letters apart, they would
    // have to move to a second string.
    galaxy.keywords = {
        "a b c d e f g h i j l m n o p q r s t u v w x y z planet planets group groups fleet "
        "fleets ship ships type types alliance race races production drive weapons shields cargo "
        "population industry resources capital material colonists"};
    galaxy.lineComments = {";"};
    galaxy.preprocessorAtStart = "#";
    galaxy.prefixes = {{"@", KivTok::Special}};
    m["SynGalaxySyn1"] = galaxy;

    T dml;
    dml.caseSensitive = false;
    // Compound words such as else_if and end_while need entries of their own, because the
    // underscore makes them single words that "else", "if" and "while" do not cover.
    dml.keywords
        = {"and as begin_block by call case clear_buffer commit delete do else else_if end_block "
           "end_case end_disable_trigger end_enable_trigger end_for end_form end_if "
           "end_procedure_form end_query end_while enter_form exit for form from if in input "
           "insert into is like lock not or perform procedure_form query_form read return "
           "rollback select set sort then to unlock update where while with",
           "abs ascii date day length lower month round string substring time trim upper year "
           "message prompt display"};
    dml.lineComments = {";"};
    dml.stringQuotes = "\"'";
    dml.escape = 0;
    dml.prefixes = {{"#", KivTok::Variable}};
    m["SynDmlSyn1"] = dml;

    T gws;
    gws.keywords
        = {"if else while for do return break continue switch case default function var int "
           "string bool float true false null include const",
           "print send receive wait waitfor connect disconnect delay sleep open close read write "
           "login logout dial hangup capture upload download exec strlen substr strcat"};
    gws.lineComments = {"//"};
    gws.blockComments = {{"/*", "*/"}};
    // Single quotes get the character kind instead of the string kind, so the two sorts of quoted
    // text can be painted differently.
    gws.charQuotes = "'";
    gws.preprocessorAtStart = "#";
    m["SynGWScriptSyn1"] = gws;

    T hp;
    // The escaped bytes keep these words independent of the source file's encoding. A hex escape
    // runs on for as long as hex digits follow, so the blank or quote after each one is needed to
    // end it.
    hp.keywords
        = {"IF THEN ELSE END WHILE REPEAT FOR NEXT STEP START DO UNTIL CASE IFERR IFT IFTE "
           "\xC2\xAB \xC2\xBB",
           "DUP DROP SWAP OVER ROT PICK ROLL DEPTH CLEAR EVAL STO RCL PURGE DISP MSGBOX INPUT "
           "PROMPT HALT KILL WAIT FREEZE CLLCD ABS SIN COS TAN SQ NEG INV ->STR STR-> SIZE SUB "
           "GET PUT HEAD TAIL NOT AND OR XOR SAME",
           "ASSEMBLE RPL ENDCODE CODE NIBASC NIBHEX CON LABEL INCLUDE ABASE EQU GOSUB GOTO RTN "
           "RTNCC LOOP"};
    hp.lineComments = {"@"};
    hp.lineCommentsAtStart = {"*"};
    // Binary integers on this calculator start with a hash, as in #FFh, so the sign belongs to the
    // number.
    hp.numberStart = "#";
    hp.identifierStart = "_-";
    // Hyphen and angle bracket count as parts of a word so that "->STR" and "STR->" match their
    // entries whole. The price is that "A-B" without blanks is one word too.
    hp.identifierChars = "_->";
    m["SynHP48Syn1"] = hp;

    T ldr;
    ldr.caseSensitive = false;
    ldr.keywords = {"FILE NOFILE Name: Author: !LDRAW_ORG !LICENSE !HELP !CATEGORY !KEYWORDS "
                    "!HISTORY !CMDLINE BFC CERTIFY NOCERTIFY CW CCW CLIP NOCLIP INVERTNEXT "
                    "STEP WRITE PRINT CLEAR PAUSE SAVE"};
    // Every LDraw line of type 0 is a comment or a meta command. Only "0 //" is taken as a comment
    // here, so that in "0 STEP" or "0 !LICENSE" the command can still be matched as a keyword.
    ldr.lineCommentsAtStart = {"0 //"};
    ldr.stringQuotes = "\"";
    ldr.identifierStart = "_!";
    // The colon belongs to the entries "Name:" and "Author:", while the dot and the backslash hold
    // a part path such as s\3001s01.dat together.
    ldr.identifierChars = "_:!\\.";
    ldr.numberChars = "._\\";
    // Part references are unquoted file names, recognised by their ending. Since 3001.dat begins
    // like a number and stud.dat like a name, the dot is allowed in both kinds of run.
    ldr.stringSuffixes = {".dat", ".ldr", ".mpd"};
    m["SynLDRSyn1"] = ldr;

    T mo;
    // Modelica is case sensitive, and the groups rely on it: Integer is a type in the second,
    // integer a function in the third. The word initial is in the first and the third, for
    // "initial equation" and for the call initial().
    mo.keywords
        = {"algorithm and annotation assert block break class connect connector constant "
           "constrainedby der discrete each else elseif elsewhen encapsulated end enumeration "
           "equation expandable extends external false final flow for function if import impure in "
           "initial inner input loop model not operator or outer output package parameter partial "
           "protected public pure record redeclare replaceable return stream then true type when "
           "while within",
           "Real Integer Boolean String StateSelect ExternalObject",
           "abs sign sqrt sin cos tan asin acos atan atan2 sinh cosh tanh exp log log10 ceil floor "
           "integer div mod rem min max sum product size ndims zeros ones fill linspace transpose "
           "cross pre edge change reinit sample initial terminal noEvent smooth delay cardinality "
           "time"};
    mo.lineComments = {"//"};
    mo.blockComments = {{"/*", "*/"}};
    // In Modelica single quotes enclose an identifier with unusual characters, as in 'my name',
    // not a string; the character kind keeps it distinct from double-quoted text.
    mo.charQuotes = "'";
    m["SynModelicaSyn1"] = mo;

    T sdd;
    sdd.caseSensitive = false;
    // Structure words come first and data types second. Closing words such as endblock are
    // separate entries, because "end" alone does not match them.
    sdd.keywords
        = {"array binarydata block database end endblock endgroup group index key keys object "
           "owner partition primary record superblock unique varying of is begin description "
           "domain field fields relation",
           "byte date integer long real shortint smallint text time boolean char string float "
           "double"};
    sdd.blockComments = {{"{", "}"}};
    sdd.lineComments = {"//"};
    sdd.stringQuotes = "'\"";
    sdd.escape = 0;
    m["SynSDDSyn1"] = sdd;

    T st;
    st.caseSensitive = false;
    st.keywords
        = {"program end_program function end_function function_block end_function_block var "
           "var_input var_output var_in_out var_global var_external var_temp var_access "
           "var_config end_var constant retain non_retain if then elsif else end_if case of "
           "end_case for to by do end_for while end_while repeat until end_repeat exit return and "
           "or xor not mod true false at type end_type struct end_struct array configuration "
           "end_configuration resource end_resource task with on",
           "bool byte word dword lword sint int dint lint usint uint udint ulint real lreal time "
           "date time_of_day tod date_and_time dt string wstring char",
           "abs sqrt ln log exp sin cos tan asin acos atan sel max min limit mux shl shr rol ror "
           "len left right mid concat insert delete replace find ton tof tp ctu ctd ctud r_trig "
           "f_trig sr rs"};
    st.lineComments = {"//"};
    st.blockComments = {{"(*", "*)"}, {"/*", "*/"}};
    st.stringQuotes = "'\"";
    // IEC 61131-3 strings escape with a dollar sign, not a backslash: in 'It$'s' the middle quote
    // is text and the string ends at the last one.
    st.escape = '$';
    // The hash and the underscore keep based and grouped literals in one piece: 16#FF and 1_000
    // are each a single number.
    st.numberChars = "._#";
    m["SynSTSyn1"] = st;

    T msg;
    msg.keywords
        = {"Sensitive IdentStart KEYS ENDKEYS TOKENTYPES ENDTOKENTYPES CHARS ENDCHARS ENCLOSEDBY "
           "SAMPLESOURCE ENDSAMPLESOURCE SYMBOLS ENDSYMBOLS BeginProc EndProc Foreground "
           "Background Style TokenType Key Identifier Unknown",
           "%%"};
    // The percent sign has to count as a word character, at the start and inside, or the "%%" of
    // the second group could never be read as a word.
    msg.identifierStart = "_%";
    msg.identifierChars = "_%";
    msg.blockComments = {{"{", "}"}, {"(*", "*)"}};
    msg.lineComments = {"//"};
    msg.stringQuotes = "'";
    msg.escape = 0;
    msg.prefixes = {{"#", KivTok::String}};
    m["SynMsgSyn1"] = msg;

    T vrml;
    // VRML is case sensitive, and node types and fields often differ in nothing else: Color,
    // Material and Appearance are nodes in the second group, color, material and appearance fields
    // in the third. Ignoring case would merge them.
    vrml.keywords
        = {"DEF USE PROTO EXTERNPROTO ROUTE TO IS TRUE FALSE NULL field eventIn eventOut "
           "exposedField inputOnly outputOnly inputOutput initializeOnly IMPORT EXPORT AS",
           "Anchor Appearance AudioClip Background Billboard Box Collision Color ColorInterpolator "
           "Cone Coordinate CoordinateInterpolator Cylinder CylinderSensor DirectionalLight "
           "ElevationGrid Extrusion Fog FontStyle Group ImageTexture IndexedFaceSet "
           "IndexedLineSet Inline LOD Material MovieTexture NavigationInfo Normal "
           "NormalInterpolator OrientationInterpolator PixelTexture PlaneSensor PointLight "
           "PointSet PositionInterpolator ProximitySensor ScalarInterpolator Script Shape Sound "
           "Sphere SphereSensor SpotLight Switch Text TextureCoordinate TextureTransform "
           "TimeSensor TouchSensor Transform Viewpoint VisibilitySensor WorldInfo Scene X3D",
           "translation rotation scale scaleOrientation center children geometry appearance "
           "material texture diffuseColor emissiveColor specularColor ambientIntensity shininess "
           "transparency size radius height bottomRadius point coord coordIndex color colorIndex "
           "solid ccw convex creaseAngle url description position orientation fieldOfView jump "
           "key keyValue cycleInterval loop enabled startTime stopTime set_fraction "
           "value_changed string family style info title"};
    vrml.lineComments = {"#"};
    vrml.numberChars = "._";
    m["SynVrml97Syn1"] = vrml;

    return m;
}

} // namespace

// The name must match a key exactly, including letter case, and must not be null, since a
// std::string is built from it for the search. A name without a table gives nullptr.
const TableLanguage *tableLanguageFor(const char *componentName)
{
    // The tables are built once, on the first call, and C++ guards that step against concurrent
    // callers. The map is const afterwards, so the returned pointers stay valid until the
    // program's statics are destroyed, and callers must not delete them.
    static const std::map<std::string, TableLanguage> languages = buildLanguages();
    auto it = languages.find(componentName);
    return it == languages.end() ? nullptr : &it->second;
}
