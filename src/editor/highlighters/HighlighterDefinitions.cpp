// The 53 highlighters: names, filters, lexers, keyword lists and attributes with their styles.
#include "HighlighterDefinition.h"

#include <cstring>

namespace {

using K = AttributeKind;
using Attrs = std::vector<AttributeDefinition>;

// ---- Keyword lists --------------------------------------------------------------------------

const char *const kCKeywords
    = "auto break case char const continue default do double else enum extern float for goto if "
      "inline int long register restrict return short signed sizeof static struct switch typedef "
      "union unsigned void volatile while _Bool _Complex _Imaginary "
      "alignas alignof and and_eq asm bitand bitor bool catch class compl concept consteval "
      "constexpr constinit const_cast co_await co_return co_yield decltype delete dynamic_cast "
      "explicit export false friend mutable namespace new noexcept not not_eq nullptr operator or "
      "or_eq private protected public reinterpret_cast requires static_assert static_cast template "
      "this thread_local throw true try typeid typename using virtual wchar_t char8_t char16_t "
      "char32_t xor xor_eq override final";

const char *const kCSharpKeywords
    = "abstract as base bool break byte case catch char checked class const continue decimal "
      "default delegate do double else enum event explicit extern false finally fixed float for "
      "foreach goto if implicit in int interface internal is lock long namespace new null object "
      "operator out override params private protected public readonly ref return sbyte sealed "
      "short "
      "sizeof stackalloc static string struct switch this throw true try typeof uint ulong "
      "unchecked unsafe ushort using virtual void volatile while add alias ascending async await "
      "by descending dynamic equals from get global group into join let nameof on orderby partial "
      "remove select set value var when where yield record init";

const char *const kIdlKeywords
    = "abstract any attribute boolean case char component const consumes context custom default "
      "double emits enum eventtype exception factory false finder fixed float getraises home "
      "import in inout interface local long module multiple native Object octet oneway out "
      "primarykey private provides public publishes raises readonly sequence setraises short "
      "string struct supports switch TRUE FALSE truncatable typedef typeid typeprefix union "
      "unsigned uses ValueBase valuetype void wchar wstring";

const char *const kJavaKeywords
    = "abstract assert boolean break byte case catch char class const continue default do double "
      "else enum extends final finally float for goto if implements import instanceof int "
      "interface long native new package private protected public return short static strictfp "
      "super switch synchronized this throw throws transient try void volatile while true false "
      "null var record yield sealed permits";

const char *const kJavaScriptKeywords
    = "break case catch class const continue debugger default delete do else export extends false "
      "finally for function if import in instanceof let new null return super switch this throw "
      "true try typeof undefined var void while with yield async await of static get set";

const char *const kJavaScriptObjects
    = "Array Boolean Date Error Function JSON Math Number Object Promise RegExp String Symbol Map "
      "Set WeakMap WeakSet console document window alert parseInt parseFloat isNaN";

const char *const kRcKeywords
    = "ACCELERATORS ALT AUTO3STATE AUTOCHECKBOX AUTORADIOBUTTON BEGIN BITMAP BLOCK CAPTION "
      "CHARACTERISTICS CHECKBOX CLASS COMBOBOX CONTROL CTEXT CURSOR DEFPUSHBUTTON DIALOG DIALOGEX "
      "DISCARDABLE EDITTEXT END EXSTYLE FILEFLAGS FILEFLAGSMASK FILEOS FILESUBTYPE FILETYPE "
      "FILEVERSION FIXED FONT GROUPBOX ICON IMPURE LANGUAGE LISTBOX LOADONCALL LTEXT MENU MENUEX "
      "MENUITEM MESSAGETABLE MOVEABLE NOINVERT NONSHARED POPUP PRELOAD PRODUCTVERSION PURE "
      "PUSHBOX PUSHBUTTON RADIOBUTTON RCDATA RTEXT SCROLLBAR SEPARATOR SHARED SHIFT STATE3 "
      "STRINGTABLE STYLE TEXTINCLUDE VALUE VERSION VERSIONINFO VIRTKEY";

const char *const kUnrealKeywords
    = "abstract array arraycount assert auto automated bool break button byte case class coerce "
      "collapsecategories config const continue default defaultproperties delegate dependson "
      "deprecated do dontcollapsecategories edfindable editconst editinline editinlinenew else "
      "enum event exec export expands extends false final float for foreach function global goto "
      "guid hidecategories if ignores import init input instanced int interface intrinsic "
      "iterator latent length local localized name native nativereplication new noexport none "
      "nontransactional noteditinlinenew notplaceable operator optional out perobjectconfig "
      "placeable postoperator preoperator private protected reliable replication return "
      "safereplace self showcategories simulated singular skip state static stop string struct "
      "super switch transient travel true unreliable until var vector while within";

const char *const kPascalKeywords
    = "absolute abstract and array as asm assembler at automated begin case cdecl class const "
      "constructor contains default destructor dispid dispinterface div do downto dynamic else end "
      "except export exports external far file finalization finally for forward function goto if "
      "implementation implements in index inherited initialization inline interface is label "
      "library message mod name near nil nodefault not object of on or out overload override "
      "package packed pascal private procedure program property protected public published raise "
      "read readonly record register reintroduce repeat requires resourcestring safecall set shl "
      "shr stdcall stored string then threadvar to try type unit until uses var virtual while with "
      "write writeonly xor";

const char *const kPythonKeywords
    = "False None True and as assert async await break class continue def del elif else except "
      "finally for from global if import in is lambda nonlocal not or pass raise return try while "
      "with yield match case";

const char *const kPythonBuiltins
    = "abs all any bin bool bytes callable chr classmethod dict dir divmod enumerate eval exec "
      "filter float format frozenset getattr globals hasattr hash help hex id input int isinstance "
      "issubclass iter len list locals map max min next object oct open ord pow print property "
      "range repr reversed round set setattr slice sorted staticmethod str sum super tuple type "
      "vars zip self";

const char *const kPerlKeywords
    = "NULL __FILE__ __LINE__ __PACKAGE__ __DATA__ __END__ AUTOLOAD BEGIN CORE DESTROY END "
      "INIT CHECK abs accept alarm and atan2 bind binmode bless caller chdir chmod chomp chop "
      "chown chr chroot close closedir cmp connect continue cos crypt dbmclose dbmopen defined "
      "delete die do dump each else elsif endgrent endhostent endnetent endprotoent endpwent "
      "endservent eof eq eval exec exists exit exp fcntl fileno flock for foreach fork format "
      "formline ge getc getlogin getpeername getppid getpriority glob gmtime goto grep gt hex if "
      "import index int ioctl join keys kill last lc lcfirst le length link listen local "
      "localtime log lstat lt map mkdir msgctl msgget msgrcv msgsnd my ne next no not oct open "
      "opendir or ord our pack package pipe pop pos print printf prototype push quotemeta rand "
      "read readdir readline readlink readpipe recv redo ref rename require reset return reverse "
      "rewinddir rindex rmdir scalar seek seekdir select shift sin sleep socket sort splice split "
      "sprintf sqrt srand stat study sub substr symlink syscall sysopen sysread system syswrite "
      "tell telldir tie time times truncate uc ucfirst umask undef unless unlink unpack unshift "
      "untie until use utime values vec wait waitpid wantarray warn while write xor";

const char *const kRubyKeywords
    = "__FILE__ __LINE__ BEGIN END alias and begin break case class def defined? do else elsif "
      "end ensure false for if in module next nil not or redo rescue retry return self super then "
      "true undef unless until when while yield require require_relative include extend "
      "attr_reader "
      "attr_writer attr_accessor private protected public puts print raise lambda proc loop";

const char *const kSqlKeywords
    = "absolute action add all alter and any as asc authorization avg begin between bit both by "
      "cascade case cast check close coalesce collate column commit connect constraint continue "
      "convert count create cross current current_date current_time current_timestamp cursor "
      "deallocate declare default deferrable delete desc describe distinct domain drop else end "
      "escape except exec execute exists external fetch first for foreign from full function go "
      "goto grant group having identity if in index inner insert intersect into is join key last "
      "left like limit max min natural next no not null nullif of on only open option or order "
      "outer primary procedure public references restrict return returns revoke right rollback "
      "rows schema select set some sum table then to top transaction trigger union unique update "
      "using values view when where while with";

const char *const kSqlTypes
    = "bigint binary bit blob boolean char character clob date datetime dec decimal double float "
      "int integer interval long nchar number numeric nvarchar real smallint text time timestamp "
      "tinyint varbinary varchar varchar2";

const char *const kHtmlKeywords
    = "a abbr address area article aside audio b base bdi bdo blockquote body br button canvas "
      "caption center cite code col colgroup data datalist dd del details dfn dialog div dl dt em "
      "embed fieldset figcaption figure font footer form frame frameset h1 h2 h3 h4 h5 h6 head "
      "header hr html i iframe img input ins kbd label legend li link main map mark menu meta "
      "meter nav noframes noscript object ol optgroup option output p param picture pre progress "
      "q rp rt ruby s samp script section select small source span strike strong style sub "
      "summary sup table tbody td template textarea tfoot th thead time title tr track tt u ul var "
      "video wbr "
      "accept accept-charset accesskey action align alink alt archive async autocomplete autofocus "
      "autoplay background bgcolor border cellpadding cellspacing charset checked cite class "
      "classid clear code codebase color cols colspan content contenteditable controls coords "
      "data datetime declare defer dir disabled download draggable enctype face for frameborder "
      "headers height hidden href hreflang hspace http-equiv id ismap label lang language link "
      "list loop marginheight marginwidth max maxlength media method min multiple name nohref "
      "noresize noshade nowrap onblur onchange onclick ondblclick onfocus onkeydown onkeypress "
      "onkeyup onload onmousedown onmousemove onmouseout onmouseover onmouseup onreset onselect "
      "onsubmit onunload pattern placeholder readonly rel required rev rows rowspan rules scheme "
      "scope scrolling selected shape size span src standby start step style summary tabindex "
      "target text title type usemap valign value valuetype version vlink vspace width wrap "
      "public !doctype";

const char *const kVbKeywords
    = "addhandler addressof alias and andalso as boolean byref byte byval call case catch cbool "
      "cbyte cchar cdate cdbl cdec char cint class clng cobj const continue csng cstr ctype date "
      "decimal declare default delegate dim directcast do double each else elseif end enum erase "
      "error event exit explicit false finally for friend function get gettype global gosub goto "
      "handles if implements imports in inherits integer interface is isnot let lib like long "
      "loop me mod module mustinherit mustoverride mybase myclass namespace new next not nothing "
      "notinheritable notoverridable object on option optional or orelse overloads overridable "
      "overrides paramarray preserve private property protected public raiseevent readonly redim "
      "rem removehandler resume return select set shadows shared short single static step stop "
      "string structure sub synclock then throw to true try typeof until variant wend when while "
      "with withevents writeonly xor";

const char *const kVbFunctions
    = "abs array asc atn cbool cbyte ccur cdate cdbl chr cint clng cos createobject csng cstr "
      "date dateadd datediff datepart dateserial datevalue day eval exp filter fix formatcurrency "
      "formatdatetime formatnumber formatpercent getobject hex hour inputbox instr instrrev int "
      "isarray isdate isempty isnull isnumeric isobject join lbound lcase left len loadpicture log "
      "ltrim mid minute month monthname msgbox now oct replace rgb right rnd round rtrim second "
      "sgn sin space split sqr strcomp string strreverse tan time timer timeserial timevalue trim "
      "typename ubound ucase vartype weekday weekdayname year wscript";

const char *const kShellKeywords
    = "alias bg bind break builtin case cd command compgen complete continue declare dirs disown "
      "do done echo elif else enable esac eval exec exit export false fc fg fi for function "
      "getopts "
      "hash help history if in jobs kill let local logout popd printf pushd pwd read readonly "
      "return select set shift shopt source suspend test then time times trap true type typeset "
      "ulimit umask unalias unset until wait while awk cat chmod cp cut date find grep head ls "
      "mkdir mv rm sed sort tail tar touch tr uniq wc xargs";

const char *const kBatchKeywords
    = "rem set if exist errorlevel for in do break call chcp cd chdir choice cls country ctty date "
      "del erase dir echo exit goto loadfix loadhigh mkdir md move path pause prompt rename ren "
      "rmdir rd shift time type ver verify vol com con lpt nul defined not else endlocal "
      "setlocal pushd popd start assoc copy xcopy title color equ neq lss leq gtr geq";

const char *const kTclKeywords
    = "after append array auto_execok auto_import auto_load auto_mkindex auto_qualify "
      "auto_reset bgerror binary break case catch cd clock close concat continue dde default "
      "else elseif encoding eof error eval exec exit expr fblocked fconfigure fcopy file "
      "fileevent flush for foreach format gets glob global history http if incr info interp join "
      "lappend lindex linsert list llength load loadTk lrange lreplace lsearch lset lsort "
      "namespace open package pid proc puts pwd read regexp registry regsub rename resource "
      "return scan seek set socket source split string subst switch tell then time trace unknown "
      "unset update uplevel upvar variable vwait while dict lmap try finally on";

const char *const kTkKeywords
    = "bell bind bindtags bitmap button canvas checkbutton clipboard colors console cursors "
      "destroy entry event focus font frame grab grid image keysyms label labelframe listbox "
      "lower menu menubutton message option options pack panedwindow photo place radiobutton "
      "raise scale scrollbar selection send spinbox text tk tk_popup tkwait toplevel winfo wm";

const char *const kFortranKeywords
    = "access action advance allocatable allocate apostrophe assign assignment associate "
      "asynchronous backspace bind blank blockdata call case character class close common "
      "complex contains continue cycle data deallocate decimal delim default dimension direct do "
      "dowhile double doubleprecision else elseif elsewhere encoding end endassociate endblockdata "
      "enddo endfile endforall endfunction endif endinterface endmodule endprogram endselect "
      "endsubroutine endtype endwhere entry eor equivalence err errmsg exist exit external file "
      "flush fmt forall form format formatted function go goto id if implicit in include inout "
      "integer inquire intent interface intrinsic iomsg iolength iostat kind len logical module "
      "named namelist nextrec nml none nullify number only open opened operator optional out pad "
      "parameter pass pause pending pointer pos position precision print private procedure "
      "program protected public quote read readwrite real rec recl recursive result return "
      "rewind save select selectcase sequence sequential sign size stat status stop stream "
      "subroutine target then to type unformatted unit use value volatile wait where while write";

const char *const kFortranIntrinsics
    = "abs achar acos adjustl adjustr aimag aint all allocated amax0 amin0 anint any asin "
      "associated atan atan2 bit_size btest ceiling char cmplx conjg cos cosh count cshift dble "
      "digits dim dot_product dprod eoshift epsilon exp exponent float floor fraction huge iachar "
      "iand ibclr ibits ibset ichar ieor index int ior ishft ishftc kind lbound len len_trim lge "
      "lgt lle llt log log10 logical matmul max maxexponent maxloc maxval merge min minexponent "
      "minloc minval mod modulo nearest nint not pack precision present product radix real "
      "repeat reshape scale scan shape sign sin sinh size spacing spread sqrt sum tan tanh tiny "
      "transfer transpose trim ubound unpack verify";

const char *const kHaskellKeywords
    = "case class data default deriving do else foreign if import in infix infixl infixr instance "
      "let module newtype of then type where forall mdo family qualified as hiding";

const char *const kEiffelKeywords
    = "alias all and as assign attached attribute check class convert create current debug "
      "deferred detachable do else elseif end ensure expanded export external false feature from "
      "frozen if implies inherit inspect invariant like local loop not note obsolete old once only "
      "or precursor redefine rename require rescue result retry select separate some then true "
      "tuple undefine until variant void when xor";

const char *const kCobolKeywords
    = "accept access add advancing after all alphabet alphabetic also alter alternate and any "
      "are area areas ascending assign at author before binary blank block bottom by call cancel "
      "cd cf ch character characters class clock-units close cobol code code-set collating "
      "column comma common communication comp computational compute configuration contains "
      "content continue control controls converting copy corr corresponding count currency data "
      "date date-compiled date-written day day-of-week de debug-contents debugging decimal-point "
      "declaratives delete delimited delimiter depending descending destination detail disable "
      "display divide division down duplicates dynamic egi else emi enable end end-add end-call "
      "end-compute end-delete end-divide end-evaluate end-if end-multiply end-of-page "
      "end-perform end-read end-receive end-return end-rewrite end-search end-start end-string "
      "end-subtract end-unstring end-write entry environment eop equal error esi evaluate every "
      "exception exit extend external false fd file file-control filler final first footing for "
      "from function generate giving global go goback greater group heading high-value "
      "high-values i-o i-o-control identification if in index indexed indicate initial "
      "initialize initiate input input-output inspect installation into invalid is just "
      "justified key label last leading left length less limit limits linage linage-counter "
      "line line-counter lines linkage lock low-value low-values memory merge message mode "
      "modules move multiple multiply native negative next no not number numeric object-computer "
      "occurs of off omitted on open optional or order organization other output overflow "
      "packed-decimal padding page page-counter perform pf ph pic picture plus pointer position "
      "positive printing procedure procedures proceed program program-id purge queue quote "
      "quotes random rd read receive record records redefines reel reference references "
      "relative release remainder removal renames replace replacing report reporting reports "
      "rerun reserve reset return returning reversed rewind rewrite rf rh right rounded run same "
      "sd search section security segment segment-limit select send sentence separate sequence "
      "sequential set sign size sort sort-merge source source-computer space spaces "
      "special-names standard standard-1 standard-2 start status stop string sub-queue-1 "
      "sub-queue-2 sub-queue-3 subtract sum suppress symbolic sync synchronized table tallying "
      "tape terminal terminate test text than then through thru time times to top trailing true "
      "type unit unstring until up upon usage use using value values varying when with words "
      "working-storage write zero zeroes zeros";

const char *const kInnoSections
    = "code components custommessages dirs files icons ini installdelete langoptions languages "
      "messages registry run setup tasks types uninstalldelete uninstallrun";

const char *const kInnoKeywords
    = "allowcancelduringinstall allownoicons allowrootdirectory allowuncpath alwaysrestart "
      "alwaysshowcomponentslist alwaysshowdironreadypage alwaysshowgrouponreadypage "
      "alwaysusepersonalgroup appcomments appcontact appcopyright appendDefaultDirName "
      "appid appmodifypath appmutex appname apppublisher apppublisherurl appreadmefile "
      "appsupporturl appupdatesurl appvername appversion architecturesallowed "
      "architecturesinstallin64bitmode backcolor backcolor2 backcolordirection backsolid "
      "changesassociations changesenvironment compression copyrightfontname createappdir "
      "createuninstallregkey defaultdirname defaultgroupname dirExistsWarning disableappenddir "
      "disabledirpage disablefinishedpage disableprogramgrouppage disablereadymemo "
      "disablereadypage disablestartupprompt diskclustersize diskslicesize diskspanning "
      "enablesdirdoesntexistwarning encryption extradiskspacerequired infoafterfile "
      "infobeforefile internalcompresslevel languagedetectionmethod licensefile minversion "
      "onlybelowversion outputbasefilename outputdir outputmanifestfile password "
      "privilegesrequired reservebytes restartifneededbyrun setupiconfile showcomponentsizes "
      "showlanguagedialog showtaskstreelines solidcompression sourcedir timestamprounding "
      "timestampsinutc titlefontname touchdate touchtime uninstallable uninstalldisplayicon "
      "uninstalldisplayname uninstallfilesdir uninstalllogmode uninstallrestartcomputer "
      "updateuninstalllogappname usepreviousappdir usepreviousgroup useprevioussetuptype "
      "useprevioustasks useprevioususerinfo userinfopage usesetupldr versioninfocompany "
      "versioninfodescription versioninfotextversion versioninfoversion windowresizable "
      "windowshowcaption windowstartmaximized windowvisible wizardimagebackcolor wizardimagefile "
      "wizardimagestretch wizardsmallimagefile";

const char *const kInnoParameters
    = "afterinstall attribs beforeinstall check comment components copymode description "
      "destdir destname excludes extradiskspacerequired filename flags fontinstall "
      "groupdescription "
      "hotkey infoafterfile infobeforefile iconfilename iconindex key languages licensefile "
      "messagesfile minversion name onlybelowversion parameters permissions root runonceid "
      "section source statusmsg string subkey tasks type types valuedata valuename valuetype "
      "workingdir";

const char *const kInnoPreprocessor
    = "append define dim else emit endif endsub error expr file for if ifdef ifexist ifndef "
      "ifnexist include insert pragma sub undef";

const char *const kModulaKeywords
    = "AND ANY ARRAY AS BEGIN BITS BRANDED BY CASE CONST DIV DO ELSE ELSIF END EVAL EXCEPT "
      "EXCEPTION EXIT EXPORTS FINALLY FOR FROM GENERIC IF IMPORT IN INTERFACE LOCK LOOP METHODS "
      "MOD MODULE NOT OBJECT OF OR OVERRIDES PROCEDURE RAISE RAISES READONLY RECORD REF REPEAT "
      "RETURN REVEAL ROOT SET THEN TO TRY TYPE TYPECASE UNSAFE UNTIL UNTRACED VALUE VAR WHILE "
      "WITH";

const char *const kModulaReserved
    = "ABS ADDRESS ADR ADRSIZE BITSIZE BOOLEAN BYTESIZE CARDINAL CEILING CHAR DEC DISPOSE "
      "EXTENDED FALSE FIRST FLOAT FLOOR INC INTEGER ISTYPE LAST LONGREAL LOOPHOLE MAX MIN MUTEX "
      "NARROW NEW NIL NULL NUMBER ORD REAL REFANY ROUND SUBARRAY TEXT TRUE TRUNC TYPECODE VAL";

const char *const kProgressKeywords
    = "accumulate add alias all and apply as ascending assign at available avg before-hide begins "
      "bell break buffer buffer-compare buffer-copy by call can-do can-find case case-sensitive "
      "catch center choose class clear close colon column-label columns compile connect "
      "connected constructor control count-of create current current-changed current-language "
      "current-value cursor data-relation dataset date day dde debug decimal def define delete "
      "descending destructor dictionary disable disconnect disp display do down drop each editing "
      "else enable end entry error exclusive-lock exists export extent false fetch field fields "
      "file-info find finally first first-of for form format frame from function get handle "
      "help hide if import in index initial input insert integer into is last last-of leave like "
      "log logical lookup message method modulo next no no-error no-lock no-undo not now of off "
      "on open or otherwise output page param parameter pause preselect private procedure "
      "prompt-for protected public put query quit rcode-information readkey record release "
      "repeat return run save scroll search self set share-lock skip source-procedure space "
      "status stream string super table temp-table then to today transaction trigger true undo "
      "unformatted update upper use-index using validate value view when where while window with "
      "workfile yes variable var character char int logical handle no-undo no-lock each "
      "view-as alert-box initial scoped-define global-define";

const char *const kSmlKeywords
    = "abstype and andalso as case datatype do else end eqtype exception fn fun functor handle "
      "if in include infix infixr let local nonfix of op open orelse raise rec sharing sig "
      "signature struct structure then type val where while with withtype";

const char *const kSmlTypes
    = "array bool char exn int list option order real ref string substring unit vector word "
      "true false nil NONE SOME LESS EQUAL GREATER print";

const char *const kBaanKeywords
    = "alike all and array as asc at avg based between boolean both break bset by call case "
      "cast char col common const continue count cross current_date current_timestamp date "
      "date.num default delete desc distinct do domain double else empty end endcase endfor "
      "endfunctionusage endif endselect endwhile eq escape exists extern false fatal fetching "
      "field first fixed for from full function functionusage ge global goto group gt having "
      "hint hints if in include index inner input inrange integer is join label last le leading "
      "left like long lt max mb menu min multibyte ne no nodebug not notransactions nowarnings "
      "null on or order ordered outer path pi prepared print prompt question raw real ref "
      "reference refers repeat retry return right rows select selectbind selectdo selectempty "
      "selecteos selecterror set setunref size skip static step sticky stop strict_boolean "
      "string subhint sum table text_content then to trailing trim true union unref until update "
      "used void warning when where wherebind whereused while with";

const char *const kBaanFunctions
    = "abort abs acos asc asin atan ceil cos cosh date.to.num db.insert db.update db.delete "
      "db.eq db.first db.next dde.connect display exp fabs floor fmod input len log log10 lval "
      "max message min mktime num.to.date pos pow rpos shiftl shiftr sin sinh sprintf sqrt "
      "str$ string.scan strip$ tan tanh tolower$ toupper$ tss.lower$ tss.upper$ utc.num val";

const char *const kClipperCommands
    = "and begin break case clear close commit continue create declare default delete do else "
      "elseif end endcase enddo endif endwhile exit external field for function go if in index "
      "init local loop memvar next not or otherwise parameters private procedure public quit "
      "read recover replace request return select sequence set skip static store to use "
      "while with say get picture valid when color use append blank from zap pack seek locate "
      "continue sum average total update";

const char *const kClipperFunctions
    = "aadd abs achoice aclone adel adir aeval afields afill ains alert alias alltrim altd array "
      "asc ascan asize asort at atail bin2i bin2l bin2w bof break browse cdow chr cmonth col "
      "ctod curdir date day dbappend dbclearfilter dbcloseall dbclosearea dbcommit dbcreate "
      "dbedit dbeval dbfilter dbgobottom dbgoto dbgotop dbrecall dbseek dbselectarea dbskip "
      "dbstruct dbusearea deleted descend devout devpos dow dtoc dtos empty eof error errorblock "
      "eval exp fcount fieldget fieldname fieldpos fieldput found header iif indexkey inkey int "
      "isalpha isdigit islower isupper lastrec left len lower ltrim max maxcol maxrow memoedit "
      "min month pad padc padl padr pcol pcount prow qout recno reccount right round row rtrim "
      "seconds select setcolor setpos space sqrt str strtran stuff substr time tone transform "
      "trim type upper used val valtype version year";

const char *const kAsmInstructions
    = "aaa aad aam aas adc add and call cbw clc cld cli cmc cmp cmps cmpsb cmpsw cwd daa das "
      "dec div enter hlt idiv imul in inc int into iret ja jae jb jbe jc jcxz je jg jge jl jle "
      "jmp jna jnae jnb jnbe jnc jne jng jnge jnl jnle jno jnp jns jnz jo jp jpe jpo js jz lahf "
      "lds lea leave les lods lodsb lodsw loop loope loopne loopnz loopz mov movs movsb movsw mul "
      "neg nop not or out pop popa popf push pusha pushf rcl rcr rep repe repne repnz repz ret "
      "retf rol ror sahf sal sar sbb scas scasb scasw shl shr stc std sti stos stosb stosw sub "
      "test wait xchg xlat xor bound arpl bsf bsr bswap bt btc btr bts cdq cmpxchg cpuid cwde "
      "invd invlpg lar lfs lgdt lgs lidt lldt lmsw lss ltr movsx movzx popad pushad rdtsc seta "
      "setae setb setbe setc sete setg setge setl setle setna setne setnz setz sgdt shld shrd "
      "sidt sldt smsw str verr verw wbinvd xadd cmovz cmovnz syscall sysenter";

const char *const kAsmFpu
    = "f2xm1 fabs fadd faddp fbld fbstp fchs fclex fcom fcomp fcompp fcos fdecstp fdiv fdivp "
      "fdivr fdivrp ffree fiadd ficom ficomp fidiv fidivr fild fimul fincstp finit fist fistp "
      "fisub fisubr fld fld1 fldcw fldenv fldl2e fldl2t fldlg2 fldln2 fldpi fldz fmul fmulp "
      "fnclex fninit fnop fnsave fnstcw fnstenv fnstsw fpatan fprem fprem1 fptan frndint frstor "
      "fsave fscale fsin fsincos fsqrt fst fstcw fstenv fstp fstsw fsub fsubp fsubr fsubrp ftst "
      "fucom fucomp fucompp fwait fxam fxch fxtract fyl2x fyl2xp1";

const char *const kAsmRegisters
    = "ah al ax bh bl bp bx ch cl cs cx dh di dl ds dx eax ebp ebx ecx edi edx es esi esp fs gs "
      "si sp ss st cr0 cr2 cr3 dr0 dr1 dr2 dr3 dr6 dr7 rax rbx rcx rdx rsi rdi rbp rsp r8 r9 r10 "
      "r11 r12 r13 r14 r15 mm0 mm1 mm2 mm3 mm4 mm5 mm6 mm7 xmm0 xmm1 xmm2 xmm3 xmm4 xmm5 xmm6 "
      "xmm7";

const char *const kAsmDirectives
    = ".186 .286 .386 .486 .586 .model .code .data .stack .const .radix .startup .exit "
      "align assume at byte catstr comm comment db dd df dq dt dup dw dword echo else elseif end "
      "endif endm endp ends eq equ even exitm extern externdef extrn far fword ge group gt high "
      "if ifdef ifndef include includelib instr invoke irp label le length local low lt macro "
      "mask mod name ne near offset option org page proc proto public purge qword real4 real8 "
      "record rept sbyte sdword section seg segment short size sizeof struc struct subtitle "
      "sword tbyte textequ this title type typedef union uses word global bits resb resw resd";

const char *const kAsmDirectiveOperands = "ptr byte word dword qword far near short";

const char *const kKixCommands
    = "? and beep big break call case cd cls color cookie1 copy debug del dim display do each "
      "else endfunction endif endselect exit flushkb for function get gets global go gosub goto "
      "if in loop md mod next not or password play quit rd redim return run select set "
      "setl setm settime shell sleep small until use while";

const char *const kKixFunctions
    = "abs addkey addprinterconnection addprogramgroup addprogramitem asc ascan at backupeventlog "
      "box cdbl chr cint cleareventlog close comparefiletimes createobject cstr dectohex "
      "delkey delprinterconnection delprogramgroup delprogramitem deltree delvalue dir enumgroup "
      "enumipinfo enumkey enumlocalgroup enumvalue execute exist existkey expandenvironmentvars "
      "fix formatnumber freefilehandle getdiskspace getfileattr getfilesize getfiletime "
      "getfileversion getobject iif ingroup instr instrrev int isdeclared join kbhit keyexist "
      "lcase left len loadhive loadkey logevent logoff ltrim memorysize messagebox open "
      "readline readprofilestring readtype readvalue redirectoutput right rnd round rtrim "
      "savekey sendkeys sendmessage setascii setconsole setdefaultprinter setfileattr "
      "setfocus setoption setsystemstate settitle setwallpaper showprogramgroup shutdown sidtoname "
      "split srnd substr trim ubound ucase unloadhive val vartype vartypename writeline "
      "writeprofilestring writevalue";

const char *const kKixMacros
    = "address build color comment cpu crlf csd curdir date day domain dos error fullname "
      "homedir homedrive homeshr hostname inwin ipaddress kix lanroot ldomain ldrive lm logonmode "
      "longhomedir lserver maxpwage mdayno mhz monthno month msecs pid primarygroup priv "
      "productsuite producttype pwage ras result rserver scriptdir scriptexe scriptname serror "
      "sid site startdir syslang ticks time tssession userid userlang wdayno wksta wuserid ydayno "
      "year";

const char *const kLatexKeywords = "";

const char *const kSgmlKeywords = "ELEMENT DOCTYPE ATTLIST ENTITY NOTATION";

// ---- Attribute tables shared by the languages of one built-in lexer --------------------------

// Lexer "cpp".
Attrs cppAttributes(bool secondSet, const char *secondName = "Data Type")
{
    Attrs a = {
        {"Comment", K::Comment, {1, 2, 3, 15, 17, 18, 23, 24}},
        {"Identifier", K::Identifier, {11, 19, 25}},
        {"Number", K::Number, {4, 8}},
        {"Preprocessor", K::Preprocessor, {9}},
        {"Reserved Word", K::Reserved, {5}},
        {"Space", K::Space, {0}},
        {"String", K::String, {6, 12, 13, 14, 20, 21, 22, 27}},
        {"Character", K::Character, {7}},
        {"Symbol", K::Symbol, {10}},
    };
    if (secondSet)
        a.push_back({secondName, K::Reserved2, {16}});
    return a;
}

const std::vector<std::pair<const char *, const char *>> kCppProperties = {
    {"lexer.cpp.track.preprocessor", "0"},
    {"lexer.cpp.update.preprocessor", "0"},
    {"styling.within.preprocessor", "0"},
    {"fold", "0"},
};

// Lexers "vb" and "vbscript".
Attrs vbAttributes()
{
    return {
        {"Comment", K::Comment, {1, 19, 20, 21, 22}},
        {"Function", K::Reserved2, {10, 11, 12}},
        {"Identifier", K::Identifier, {7, 13}},
        {"Label", K::Label, {15}},
        {"Number", K::Number, {2, 8, 17, 18}},
        {"Preprocessor", K::Preprocessor, {5, 14}},
        {"Reserved Word", K::Reserved, {3}},
        {"Space", K::Space, {0}},
        {"String", K::String, {4, 9}},
        {"Symbol", K::Symbol, {6}},
        {"Error", K::Error, {16}},
    };
}

// Lexers "hypertext" and "xml" share their styles.
Attrs htmlAttributes()
{
    return {
        {"Attribute", K::AttributeName, {3}},
        {"Comment", K::Comment, {9, 20, 29, 30, 42, 43, 44, 57, 58, 59, 72, 82, 124, 125}},
        {"Entity", K::Entity, {10, 28}},
        {"Identifier", K::Identifier, {23, 46, 61, 76, 86, 118}},
        {"Number", K::Number, {5, 45, 60, 73, 83, 122}},
        {"Reserved Word", K::Reserved, {22, 47, 62, 74, 84, 121}},
        {"Space", K::Space, {0, 31, 41, 56, 71, 81}},
        {"String", K::String, {6,  7,  17, 19, 24, 25, 48, 49,  51,  52, 63,
                               64, 66, 67, 75, 77, 85, 87, 119, 120, 126}},
        {"Symbol", K::Symbol, {8, 50, 65, 127}},
        {"Tag", K::Tag, {1, 11, 12, 13, 14, 15, 16, 18, 21, 40, 55, 70, 80}},
        {"Unknown Attribute", K::Error, {4}},
        {"Unknown Tag", K::Error, {2}},
        {"Variable", K::Variable, {123}},
        {"Special", K::Preprocessor, {27}},
        {"Error", K::Error, {26}},
    };
}

Attrs xmlAttributes()
{
    return {
        {"Attribute Name", K::AttributeName, {3, 4}},
        {"Attribute Value", K::String, {5, 6, 7, 19}},
        {"CDATA", K::Documentation, {17}},
        {"Comment", K::Comment, {9, 29, 30}},
        {"Entity", K::Entity, {10, 28}},
        {"Element Name", K::Tag, {1, 2, 11}},
        {"Processing Instruction", K::Preprocessor, {12, 13}},
        {"DTD Keyword", K::Reserved, {22}},
        {"DTD Name", K::Identifier, {23}},
        {"DTD String", K::String, {24, 25}},
        {"Space", K::Space, {0}},
        {"Symbol", K::Symbol, {8, 21, 27, 31}},
        {"Error", K::Error, {26}},
    };
}

std::vector<HighlighterDefinition> buildDefinitions()
{
    auto table = [](const char *component) { return tableLanguageFor(component); };
    // Attributes of a table-lexer language: the usual ones plus those its table uses.
    auto tableAttrs = [](std::initializer_list<AttributeDefinition> extra) {
        Attrs a = {
            {"Comment", K::Comment, {KivTok::Comment}},
            {"Identifier", K::Identifier, {KivTok::Identifier}},
            {"Number", K::Number, {KivTok::Number}},
            {"Space", K::Space, {KivTok::Default}},
            {"String", K::String, {KivTok::String, KivTok::Character}},
            {"Symbol", K::Symbol, {KivTok::Symbol}},
        };
        a.insert(a.end(), extra);
        return a;
    };
    const AttributeDefinition reserved{"Reserved Word", K::Reserved, {KivTok::Keyword1}};

    std::vector<HighlighterDefinition> d;
    d.push_back({"SynHC11Syn1",
                 "68HC11 Assembler",
                 "68HC11 Assembler Files (*.hc11;*.asm;*.asc)|*.hc11;*.asm;*.asc",
                 nullptr,
                 {},
                 {},
                 tableAttrs({{"Instruction", K::Reserved, {KivTok::Keyword1}},
                             {"Register", K::Reserved2, {KivTok::Keyword2}},
                             {"Directive", K::Preprocessor, {KivTok::Keyword3}},
                             {"Label", K::Label, {KivTok::Special}}}),
                 "Space",
                 table("SynHC11Syn1")});
    d.push_back(
        {"SynADSP21xxSyn1",
         "ADSP21xx",
         "DSP Files (*.dsp;*.inc)|*.dsp;*.inc",
         nullptr,
         {},
         {},
         tableAttrs({{"Instruction", K::Reserved, {KivTok::Keyword1}},
                     {"Register", K::Reserved2, {KivTok::Keyword2}},
                     {"Directive", K::Preprocessor, {KivTok::Keyword3, KivTok::Preprocessor}},
                     {"Character", K::Character, {KivTok::Character}}}),
         "Space",
         table("SynADSP21xxSyn1")});
    d.push_back({"SynAWKSyn1",
                 "AWK",
                 "AWK Scripts (*.awk)|*.awk",
                 nullptr,
                 {},
                 {},
                 tableAttrs({reserved,
                             {"Built-in", K::Reserved2, {KivTok::Keyword2}},
                             {"Variable", K::Variable, {KivTok::Variable}}}),
                 "Space",
                 table("SynAWKSyn1")});
    d.push_back({"SynBaanSyn1",
                 "Baan 4GL",
                 "Baan 4GL Files (*.cln)|*.cln",
                 "baan",
                 {kBaanKeywords, kBaanFunctions},
                 {},
                 {{"Comment", K::Comment, {1, 2}},
                  {"Function", K::Reserved2, {10, 11, 12, 13, 14, 15, 16, 17, 20}},
                  {"Identifier", K::Identifier, {8, 18, 19, 21, 22, 23, 24}},
                  {"Number", K::Number, {3}},
                  {"Preprocessor", K::Preprocessor, {6}},
                  {"Reserved Word", K::Reserved, {4}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {5, 9}},
                  {"Symbol", K::Symbol, {7}}}});
    d.push_back({"SynDfmSyn1",
                 "Borland Forms",
                 "Borland Form Files (*.dfm;*.xfm)|*.dfm;*.xfm",
                 nullptr,
                 {},
                 {},
                 tableAttrs({{"Key", K::Reserved, {KivTok::Keyword1}}}),
                 "Space",
                 table("SynDfmSyn1")});
    d.push_back({"SynCSSyn1",
                 "C#",
                 "C# Files (*.cs)|*.cs",
                 "cpp",
                 {kCSharpKeywords, "Console Math String Object Exception List Dictionary Task"},
                 kCppProperties,
                 cppAttributes(true, "Type")});
    d.push_back({"SynCppSyn1",
                 "C/C++",
                 "C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp",
                 "cpp",
                 {kCKeywords},
                 kCppProperties,
                 cppAttributes(false)});
    d.push_back({"SynCacheSyn1",
                 "Cache Object Script",
                 "Cache Files (*.mac;*.inc;*.int)|*.mac;*.inc;*.int",
                 nullptr,
                 {},
                 {},
                 tableAttrs({reserved,
                             {"Function", K::Reserved2, {KivTok::Keyword2, KivTok::Special}},
                             {"Global", K::Variable, {KivTok::Variable}},
                             {"Preprocessor", K::Preprocessor, {KivTok::Preprocessor}}}),
                 "Space",
                 table("SynCacheSyn1")});
    d.push_back({"SynCACSyn1",
                 "CA-Clipper",
                 "CA-Clipper Files (*.prg;*.ch;*.inc)|*.prg;*.ch;*.inc",
                 "flagship",
                 {kClipperCommands, kClipperFunctions, "", "", ""},
                 {},
                 {{"Comment", K::Comment, {1, 2, 3, 4, 5, 6, 22, 23}},
                  {"Function", K::Reserved2, {8, 9, 10, 25}},
                  {"Identifier", K::Identifier, {15, 18, 30}},
                  {"Number", K::Number, {11, 16, 26}},
                  {"Preprocessor", K::Preprocessor, {13, 28}},
                  {"Reserved Word", K::Reserved, {7, 19, 24}},
                  {"Space", K::Space, {0, 20, 21}},
                  {"String", K::String, {12, 17, 27, 31}},
                  {"Symbol", K::Symbol, {14, 29}}}});
    d.push_back({"SynCssSyn1",
                 "Cascading Style Sheet",
                 "Cascading Stylesheets (*.css)|*.css",
                 "css",
                 {"color background background-color background-image background-repeat "
                  "background-position border border-color border-style border-width border-top "
                  "border-right border-bottom border-left clear display float font font-family "
                  "font-size font-style font-variant font-weight height letter-spacing line-height "
                  "list-style list-style-type margin margin-top margin-right margin-bottom "
                  "margin-left padding padding-top padding-right padding-bottom padding-left "
                  "text-align text-decoration text-indent text-transform vertical-align "
                  "white-space width word-spacing",
                  "active after before first-child first-letter first-line focus hover lang link "
                  "visited",
                  "bottom clip content counter-increment counter-reset cursor direction "
                  "empty-cells left max-height max-width min-height min-width outline "
                  "outline-color outline-style outline-width overflow position quotes right "
                  "table-layout top unicode-bidi visibility z-index",
                  "border-radius box-shadow box-sizing opacity transform transition animation "
                  "flex flex-direction flex-wrap justify-content align-items align-content gap "
                  "grid grid-template-columns grid-template-rows text-overflow text-shadow",
                  "after before first-letter first-line selection", "", "", ""},
                 {},
                 {{"Comment", K::Comment, {9}},
                  {"Property", K::Reserved, {6, 15, 17, 19}},
                  {"Unknown Property", K::Error, {7}},
                  {"Selector", K::Tag, {1, 2, 3, 10, 16, 18, 20, 21}},
                  {"Unknown Selector", K::Error, {4}},
                  {"Value", K::Identifier, {8}},
                  {"At-Rule", K::Preprocessor, {12, 22}},
                  {"Important", K::Reserved2, {11}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {13, 14}},
                  {"Symbol", K::Symbol, {5}},
                  {"Variable", K::Variable, {23}}}});
    d.push_back({"SynCPMSyn1",
                 "COAS Product Manager Report",
                 "CPM Reports (*.rdf;*.rif;*.rmf;*.rxf)|*.rdf;*.rif;*.rmf;*.rxf",
                 nullptr,
                 {},
                 {},
                 tableAttrs({reserved,
                             {"System Variable", K::Reserved2, {KivTok::Keyword2}},
                             {"Variable", K::Variable, {KivTok::Variable}}}),
                 "Space",
                 table("SynCPMSyn1")});
    d.push_back({"SynCobolSyn1",
                 "COBOL",
                 "COBOL Files (*.cbl;*.cob)|*.cbl;*.cob",
                 "COBOL",
                 {kCobolKeywords, "", ""},
                 {},
                 {{"Comment", K::Comment, {1, 2, 3}},
                  {"Identifier", K::Identifier, {11}},
                  {"Number", K::Number, {4}},
                  {"Preprocessor", K::Preprocessor, {9}},
                  {"Reserved Word", K::Reserved, {5, 8, 16}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {6, 7, 12}},
                  {"Symbol", K::Symbol, {10}}}});
    d.push_back({"SynIdlSyn1",
                 "CORBA IDL",
                 "CORBA IDL Files (*.idl)|*.idl",
                 "cpp",
                 {kIdlKeywords},
                 kCppProperties,
                 cppAttributes(false)});
    d.push_back({"SynDOTSyn1",
                 "DOT Graph Drawing Description language",
                 "DOT Graph Drawing Description (*.dot)|*.dot",
                 nullptr,
                 {},
                 {},
                 tableAttrs({reserved,
                             {"Attribute", K::AttributeName, {KivTok::Keyword2}},
                             {"Value", K::Reserved3, {KivTok::Keyword3}}}),
                 "Space",
                 table("SynDOTSyn1")});
    d.push_back({"SynEiffelSyn1",
                 "Eiffel",
                 "Eiffel (*.e;*.ace)|*.e;*.ace",
                 "eiffel",
                 {kEiffelKeywords},
                 {},
                 {{"Comment", K::Comment, {1}},
                  {"Character", K::Character, {5}},
                  {"Identifier", K::Identifier, {7}},
                  {"Number", K::Number, {2}},
                  {"Reserved Word", K::Reserved, {3}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {4, 8}},
                  {"Symbol", K::Symbol, {6}}}});
    d.push_back({"SynFortranSyn1",
                 "Fortran",
                 "Fortran Files (*.for)|*.for",
                 "f77",
                 {kFortranKeywords, kFortranIntrinsics, ""},
                 {},
                 {{"Comment", K::Comment, {1}},
                  {"Function", K::Reserved2, {9, 10}},
                  {"Identifier", K::Identifier, {7}},
                  {"Label", K::Label, {13}},
                  {"Number", K::Number, {2}},
                  {"Preprocessor", K::Preprocessor, {11}},
                  {"Reserved Word", K::Reserved, {8}},
                  {"Space", K::Space, {0, 14}},
                  {"String", K::String, {3, 4, 5}},
                  {"Symbol", K::Symbol, {6, 12}}}});
    d.push_back({"SynFoxproSyn1",
                 "Foxpro",
                 "Foxpro Files (*.prg)|*.prg",
                 nullptr,
                 {},
                 {},
                 tableAttrs({reserved,
                             {"Function", K::Reserved2, {KivTok::Keyword2}},
                             {"Preprocessor", K::Preprocessor, {KivTok::Preprocessor}}}),
                 "Space",
                 table("SynFoxproSyn1")});
    d.push_back({"SynGalaxySyn1",
                 "Galaxy",
                 "Galaxy Files (*.gtv;*.galrep;*.txt)|*.gtv;*.galrep;*.txt",
                 nullptr,
                 {},
                 {},
                 tableAttrs({{"Key", K::Reserved, {KivTok::Keyword1}},
                             {"Header", K::Preprocessor, {KivTok::Preprocessor}},
                             {"Message", K::Documentation, {KivTok::Special}}}),
                 "Space",
                 table("SynGalaxySyn1")});
    d.push_back({"SynDmlSyn1",
                 "Gembase",
                 "GEMBASE Files (*.dml;*.gem)|*.dml;*.gem",
                 nullptr,
                 {},
                 {},
                 tableAttrs({{"Key", K::Reserved, {KivTok::Keyword1}},
                             {"Function", K::Reserved2, {KivTok::Keyword2}},
                             {"Variable", K::Variable, {KivTok::Variable}}}),
                 "Space",
                 table("SynDmlSyn1")});
    d.push_back({"SynGWScriptSyn1",
                 "GW-TEL",
                 "GW-TEL Scripts (*.gws)|*.gws",
                 nullptr,
                 {},
                 {},
                 tableAttrs({reserved,
                             {"System Function", K::Reserved2, {KivTok::Keyword2}},
                             {"Preprocessor", K::Preprocessor, {KivTok::Preprocessor}}}),
                 "Space",
                 table("SynGWScriptSyn1")});
    d.push_back({"SynHaskellSyn1",
                 "Haskell",
                 "Haskell Files (*.hs;*.lhs)|*.hs;*.lhs",
                 "haskell",
                 {kHaskellKeywords, "safe", "", ""},
                 {},
                 {{"Comment", K::Comment, {13, 14, 15, 16, 21}},
                  {"Character", K::Character, {5}},
                  {"Identifier", K::Identifier, {1}},
                  {"Number", K::Number, {3}},
                  {"Preprocessor", K::Preprocessor, {17, 18}},
                  {"Reserved Word", K::Reserved, {2, 9, 10, 12}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {4, 19}},
                  {"Symbol", K::Symbol, {11, 20, 22}},
                  {"Type", K::Reserved2, {6, 7, 8}}}});
    d.push_back({"SynHP48Syn1",
                 "HP48",
                 "HP48 Files (*.s;*.sou;*.a;*.hp)|*.s;*.sou;*.a;*.hp",
                 nullptr,
                 {},
                 {},
                 tableAttrs({reserved,
                             {"Command", K::Reserved2, {KivTok::Keyword2}},
                             {"Assembler", K::Preprocessor, {KivTok::Keyword3}}}),
                 "Space",
                 table("SynHP48Syn1")});
    d.push_back({"SynHTMLSyn1",
                 "HTML",
                 "HTML Documents (*.htm;*.html)|*.htm;*.html",
                 "hypertext",
                 {kHtmlKeywords, kJavaScriptKeywords, kVbKeywords, "", "", kSgmlKeywords},
                 {{"fold", "0"}, {"asp.default.language", "1"}},
                 htmlAttributes()});
    d.push_back({"SynIniSyn1",
                 "INI",
                 "INI Files (*.ini)|*.ini",
                 "props",
                 {},
                 {},
                 {{"Comment", K::Comment, {1}},
                  {"Section", K::Section, {2}},
                  {"Key", K::Key, {5}},
                  {"Symbol", K::Symbol, {3}},
                  {"Default Value", K::Preprocessor, {4}},
                  {"Text", K::Text, {0}}},
                 "Text"});
    d.push_back(
        {"SynInnoSyn1",
         "Inno Setup Script",
         "Inno Setup Scripts (*.iss)|*.iss",
         "inno",
         {kInnoSections, kInnoKeywords, kInnoParameters, kInnoPreprocessor, kPascalKeywords, ""},
         {},
         {{"Comment", K::Comment, {1, 7}},
          {"Constant", K::Variable, {6}},
          {"Identifier", K::Identifier, {0, 12}},
          {"Parameter", K::Reserved2, {3}},
          {"Preprocessor", K::Preprocessor, {5}},
          {"Reserved Word", K::Reserved, {2, 8, 9}},
          {"Section", K::Section, {4}},
          {"String", K::String, {10, 11}}},
         "Identifier"});
    d.push_back({"SynJavaSyn1",
                 "Java",
                 "Java Files (*.java)|*.java",
                 "cpp",
                 {kJavaKeywords, "String Object System Integer Math List Map Exception Thread"},
                 kCppProperties,
                 cppAttributes(true, "Class")});
    d.push_back({"SynJScriptSyn1",
                 "JavaScript",
                 "Javascript Files (*.js)|*.js",
                 "cpp",
                 {kJavaScriptKeywords, kJavaScriptObjects},
                 {{"lexer.cpp.track.preprocessor", "0"},
                  {"lexer.cpp.backquoted.strings", "1"},
                  {"fold", "0"}},
                 cppAttributes(true, "Object")});
    d.push_back({"SynKixSyn1",
                 "KiXtart",
                 "KiXtart Scripts (*.kix)|*.kix",
                 "kix",
                 {kKixCommands, kKixFunctions, kKixMacros},
                 {},
                 {{"Comment", K::Comment, {1, 10}},
                  {"Function", K::Reserved2, {8}},
                  {"Identifier", K::Identifier, {31}},
                  {"Macro", K::Preprocessor, {6}},
                  {"Number", K::Number, {4}},
                  {"Reserved Word", K::Reserved, {7}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {2, 3}},
                  {"Symbol", K::Symbol, {9}},
                  {"Variable", K::Variable, {5}}}});
    d.push_back({"SynLDRSyn1",
                 "LEGO LDraw",
                 "LEGO LDraw Files (*.ldr)|*.ldr",
                 nullptr,
                 {},
                 {},
                 tableAttrs({{"Meta Command", K::Reserved, {KivTok::Keyword1}}}),
                 "Space",
                 table("SynLDRSyn1")});
    d.push_back({"SynModelicaSyn1",
                 "Modelica",
                 "Modelica Files (*.mo)|*.mo",
                 nullptr,
                 {},
                 {},
                 tableAttrs({reserved,
                             {"Type", K::Reserved2, {KivTok::Keyword2}},
                             {"Function", K::Reserved3, {KivTok::Keyword3}}}),
                 "Space",
                 table("SynModelicaSyn1")});
    d.push_back({"SynM3Syn1",
                 "Modula 3",
                 "Modula-3 Files (*.m3)|*.m3",
                 "modula",
                 {kModulaKeywords, kModulaReserved, "", "", "", ""},
                 {},
                 {{"Comment", K::Comment, {1, 2, 3}},
                  {"Character", K::Character, {11, 12}},
                  {"Identifier", K::Identifier, {0}},
                  {"Number", K::Number, {6, 7, 8}},
                  {"Pragma", K::Preprocessor, {14, 15}},
                  {"Procedure", K::Reserved2, {13}},
                  {"Reserved Word", K::Reserved, {4}},
                  {"Reserved Identifier", K::Reserved3, {5}},
                  {"String", K::String, {9, 10, 17}},
                  {"Symbol", K::Symbol, {16}}},
                 "Identifier"});
    d.push_back({"SynVBScriptSyn1",
                 "MS VBScript",
                 "VBScript Files (*.vbs)|*.vbs",
                 "vbscript",
                 {kVbKeywords, kVbFunctions, "", ""},
                 {},
                 vbAttributes()});
    d.push_back({"SynBatSyn1",
                 "MS-DOS Batch",
                 "MS-DOS Batch Files (*.bat;*.cmd)|*.bat;*.cmd",
                 "batch",
                 {kBatchKeywords, ""},
                 {},
                 {{"Comment", K::Comment, {1}},
                  {"Command", K::Reserved2, {5}},
                  {"Hide Command", K::Symbol, {4}},
                  {"Label", K::Label, {3}},
                  {"Reserved Word", K::Reserved, {2}},
                  {"Symbol", K::Symbol, {7}},
                  {"Text", K::Text, {0}},
                  {"Variable", K::Variable, {6}}},
                 "Text"});
    d.push_back({"SynPasSyn1",
                 "Object Pascal",
                 "Pascal Files (*.pas;*.pp;*.dpr;*.dpk;*.inc)|*.pas;*.pp;*.dpr;*.dpk;*.inc",
                 "pascal",
                 {kPascalKeywords},
                 {{"lexer.pascal.smart.highlighting", "1"}, {"fold", "0"}},
                 {{"Assembler", K::Reserved3, {14}},
                  {"Comment", K::Comment, {2, 3, 4}},
                  {"Directive", K::Preprocessor, {5, 6}},
                  {"Identifier", K::Identifier, {1}},
                  {"Number", K::Number, {7, 8}},
                  {"Reserved Word", K::Reserved, {9}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {10, 11}},
                  {"Character", K::Character, {12}},
                  {"Symbol", K::Symbol, {13}}}});
    d.push_back(
        {"SynPerlSyn1",
         "Perl",
         "Perl Files (*.pl;*.pm;*.cgi)|*.pl;*.pm;*.cgi",
         "perl",
         {kPerlKeywords},
         {{"fold", "0"}},
         {{"Comment", K::Comment, {2}},
          {"Documentation", K::Documentation, {3, 21, 31}},
          {"Identifier", K::Identifier, {11, 15, 40, 41, 42}},
          {"Number", K::Number, {4}},
          {"Regular Expression", K::Regex, {17, 18, 29, 44, 54, 55, 66}},
          {"Reserved Word", K::Reserved, {5}},
          {"Space", K::Space, {0}},
          {"String", K::String, {6, 7, 20, 22, 23, 24, 25, 26, 27, 28, 30, 43, 57, 61, 62, 64, 65}},
          {"Symbol", K::Symbol, {10}},
          {"Variable", K::Variable, {12, 13, 14}},
          {"Error", K::Error, {1}}}});
    d.push_back({"SynPHPSyn1",
                 "PHP",
                 "PHP Files (*.php;*.php3;*.phtml;*.inc)|*.php;*.php3;*.phtml;*.inc",
                 "hypertext",
                 {kHtmlKeywords, kJavaScriptKeywords, "", "",
                  "abstract and array as break callable case catch class clone const continue "
                  "declare default die do echo else elseif empty enddeclare endfor endforeach "
                  "endif endswitch endwhile eval exit extends false final finally fn for foreach "
                  "function global goto if implements include include_once instanceof insteadof "
                  "interface isset list match namespace new null or print private protected "
                  "public readonly require require_once return static switch throw trait true try "
                  "unset use var while xor yield __class__ __dir__ __file__ __function__ "
                  "__line__ __method__ __namespace__ __trait__ self parent",
                  kSgmlKeywords},
                 {{"fold", "0"}},
                 htmlAttributes()});
    d.push_back({"SynProgressSyn1",
                 "Progress",
                 "Progress Files (*.w;*.p;*.i)|*.w;*.p;*.i",
                 "abl",
                 {kProgressKeywords, "", "", ""},
                 {},
                 {{"Comment", K::Comment, {10, 11, 12}},
                  {"Identifier", K::Identifier, {7}},
                  {"Number", K::Number, {1}},
                  {"Preprocessor", K::Preprocessor, {5}},
                  {"Reserved Word", K::Reserved, {2, 8, 9}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {3, 4}},
                  {"Symbol", K::Symbol, {6}}}});
    d.push_back({"SynPythonSyn1",
                 "Python",
                 "Python Files (*.py)|*.py",
                 "python",
                 {kPythonKeywords, kPythonBuiltins},
                 {{"fold", "0"}, {"tab.timmy.whinge.level", "0"}},
                 {{"Comment", K::Comment, {1, 12}},
                  {"Documentation", K::Documentation, {6, 7, 18, 19}},
                  {"Function Name", K::Reserved3, {8, 9}},
                  {"Identifier", K::Identifier, {11}},
                  {"Non-reserved Keyword", K::Reserved2, {14, 15}},
                  {"Number", K::Number, {2}},
                  {"Reserved Word", K::Reserved, {5}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {3, 4, 13, 16, 17}},
                  {"Symbol", K::Symbol, {10}}}});
    d.push_back({"SynRCSyn1",
                 "Resource",
                 "Resource Files (*.rc)|*.rc",
                 "cpp",
                 {kRcKeywords, "WS_CHILD WS_VISIBLE WS_POPUP WS_CAPTION WS_SYSMENU WS_BORDER "
                               "WS_TABSTOP WS_GROUP WS_VSCROLL WS_HSCROLL DS_MODALFRAME "
                               "DS_SETFONT ES_AUTOHSCROLL ES_MULTILINE BS_PUSHBUTTON IDOK "
                               "IDCANCEL"},
                 kCppProperties,
                 cppAttributes(true, "Style Constant")});
    d.push_back({"SynRubySyn1",
                 "Ruby",
                 "Ruby Files (*.rb;*.rbw)|*.rb;*.rbw",
                 "ruby",
                 {kRubyKeywords},
                 {{"fold", "0"}},
                 {{"Comment", K::Comment, {2, 3, 19}},
                  {"Class Name", K::Reserved2, {8, 15}},
                  {"Function Name", K::Reserved3, {9}},
                  {"Identifier", K::Identifier, {11, 30, 31, 40}},
                  {"Number", K::Number, {4}},
                  {"Regular Expression", K::Regex, {12, 27}},
                  {"Reserved Word", K::Reserved, {5, 29}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {6, 7, 18, 20, 21, 22, 23, 24, 25, 26, 28}},
                  {"Symbol", K::Symbol, {10}},
                  {"Symbol Name", K::Entity, {14}},
                  {"Variable", K::Variable, {13, 16, 17}},
                  {"Error", K::Error, {1}}}});
    d.push_back({"SynSDDSyn1",
                 "Semanta Data Dictionary",
                 "Semanta DD Files (*.sdd)|*.sdd",
                 nullptr,
                 {},
                 {},
                 tableAttrs({reserved, {"Data Type", K::Reserved2, {KivTok::Keyword2}}}),
                 "Space",
                 table("SynSDDSyn1")});
    d.push_back({"SynSQLSyn1",
                 "SQL",
                 "SQL Files (*.sql)|*.sql",
                 "sql",
                 {kSqlKeywords, kSqlTypes, "", "", "", "", "", ""},
                 {{"fold", "0"}},
                 {{"Comment", K::Comment, {1, 2, 3, 13, 15, 17, 18}},
                  {"Data Type", K::Reserved2, {16}},
                  {"Delimited Identifier", K::Identifier, {23}},
                  {"Identifier", K::Identifier, {11}},
                  {"Number", K::Number, {4}},
                  {"Reserved Word", K::Reserved, {5, 8, 19, 20, 21, 22}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {6, 7}},
                  {"Symbol", K::Symbol, {9, 10, 24}}}});
    d.push_back({"SynSMLSyn1",
                 "Standard ML",
                 "Standard ML Files (*.sml)|*.sml",
                 "SML",
                 {kSmlKeywords, kSmlTypes, ""},
                 {},
                 {{"Character", K::Character, {9}},
                  {"Comment", K::Comment, {12, 13, 14, 15}},
                  {"Identifier", K::Identifier, {1, 2}},
                  {"Number", K::Number, {8}},
                  {"Reserved Word", K::Reserved, {3}},
                  {"Space", K::Space, {0, 6}},
                  {"Standard Name", K::Reserved2, {4, 5}},
                  {"String", K::String, {11}},
                  {"Symbol", K::Symbol, {7}}}});
    d.push_back({"SynSTSyn1",
                 "Structured Text",
                 "Structured Text Files (*.st)|*.st",
                 nullptr,
                 {},
                 {},
                 tableAttrs({reserved,
                             {"Data Type", K::Reserved2, {KivTok::Keyword2}},
                             {"Function", K::Reserved3, {KivTok::Keyword3}}}),
                 "Space",
                 table("SynSTSyn1")});
    d.push_back({"SynMsgSyn1",
                 "SynGen Msg",
                 "Msg Files (*.msg)|*.msg",
                 nullptr,
                 {},
                 {},
                 tableAttrs({{"Key", K::Reserved, {KivTok::Keyword1}},
                             {"Terminator", K::Preprocessor, {KivTok::Keyword2}}}),
                 "Space",
                 table("SynMsgSyn1")});
    d.push_back({"SynTclTkSyn1",
                 "Tcl/Tk",
                 "Tcl/Tk Files (*.tcl)|*.tcl",
                 "tcl",
                 {kTclKeywords, kTkKeywords, "", "", "", "", "", "", ""},
                 {{"fold", "0"}},
                 {{"Comment", K::Comment, {1, 2, 20, 21}},
                  {"Identifier", K::Identifier, {7}},
                  {"Number", K::Number, {3}},
                  {"Option", K::Reserved3, {10}},
                  {"Reserved Word", K::Reserved, {11, 12, 14, 16, 17, 18, 19}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {4, 5}},
                  {"Symbol", K::Symbol, {6}},
                  {"Tk Command", K::Reserved2, {13, 15}},
                  {"Variable", K::Variable, {8, 9}}}});
    d.push_back({"SynTeXSyn1",
                 "TeX",
                 "TeX Files (*.tex)|*.tex",
                 "latex",
                 {kLatexKeywords},
                 {},
                 {{"Command", K::Reserved, {1, 9}},
                  {"Comment", K::Comment, {4, 7}},
                  {"Environment", K::Tag, {2, 5}},
                  {"Math", K::Math, {3, 6}},
                  {"Option", K::Reserved2, {11}},
                  {"Special", K::Symbol, {10}},
                  {"Text", K::Text, {0}},
                  {"Verbatim", K::String, {8}},
                  {"Error", K::Error, {12}}},
                 "Text"});
    d.push_back({"SynUNIXShellScriptSyn1",
                 "UNIX Shell Script",
                 "UNIX Shell Scripts (*.sh)|*.sh",
                 "bash",
                 {kShellKeywords},
                 {{"fold", "0"}},
                 {{"Comment", K::Comment, {2}},
                  {"Identifier", K::Identifier, {8}},
                  {"Number", K::Number, {3}},
                  {"Reserved Word", K::Reserved, {4}},
                  {"Space", K::Space, {0}},
                  {"String", K::String, {5, 6, 11, 12, 13}},
                  {"Symbol", K::Symbol, {7}},
                  {"Variable", K::Variable, {9, 10}},
                  {"Error", K::Error, {1}}}});
    d.push_back({"SynUnrealSyn1",
                 "Unreal",
                 "C/C++ Files (*.c;*.cpp;*.h;*.hpp)|*.c;*.cpp;*.h;*.hpp",
                 "cppnocase",
                 {kUnrealKeywords, "actor object pawn playerpawn vector rotator "
                                   "coords plane name class"},
                 kCppProperties,
                 cppAttributes(true, "Class")});
    d.push_back({"SynVBSyn1",
                 "Visual Basic",
                 "Visual Basic Files (*.bas)|*.bas",
                 "vb",
                 {kVbKeywords, kVbFunctions, "", ""},
                 {},
                 vbAttributes()});
    d.push_back(
        {"SynVrml97Syn1",
         "Vrml97",
         "Vrml97/X3D World (*.wrl;*.wrml;*.vrl;*.vrml;*.x3d)|*.wrl;*.wrml;*.vrl;*.vrml;*.x3d",
         nullptr,
         {},
         {},
         tableAttrs({reserved,
                     {"Node", K::Reserved2, {KivTok::Keyword2}},
                     {"Field", K::Reserved3, {KivTok::Keyword3}}}),
         "Space",
         table("SynVrml97Syn1")});
    d.push_back(
        {"SynAsmSyn1",
         "x86 Assembly",
         "x86 Assembly Files (*.asm)|*.asm",
         "asm",
         {kAsmInstructions, kAsmFpu, kAsmRegisters, kAsmDirectives, kAsmDirectiveOperands, ""},
         {},
         {{"Comment", K::Comment, {1, 11, 15}},
          {"Directive", K::Preprocessor, {9, 10}},
          {"Identifier", K::Identifier, {5}},
          {"Number", K::Number, {2}},
          {"Register", K::Reserved2, {8}},
          {"Reserved Word", K::Reserved, {6, 7, 14}},
          {"Space", K::Space, {0}},
          {"String", K::String, {3, 12, 13}},
          {"Symbol", K::Symbol, {4}}}});
    d.push_back({"SynXMLSyn1",
                 "XML",
                 "XML Files (*.xml;*.xsd;*.xsl;*.xslt;*.dtd)|*.xml;*.xsd;*.xsl;*.xslt;*.dtd",
                 "xml",
                 {"", "", "", "", "", kSgmlKeywords},
                 {{"fold", "0"}, {"lexer.xml.allow.scripts", "0"}},
                 xmlAttributes()});
    return d;
}

} // namespace

const std::vector<HighlighterDefinition> &highlighterDefinitions()
{
    static const std::vector<HighlighterDefinition> definitions = buildDefinitions();
    return definitions;
}
