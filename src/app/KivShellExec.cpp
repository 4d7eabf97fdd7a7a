// Shell verbs through the Shell seam.
#include "KivShellExec.h"

#include "Shell.h"

#include <exception>

TKivShellExec::TKivShellExec(QObject *parent)
    : QObject(parent)
{}

QString TKivShellExec::verbText(TKivSHVerb verb)
{
    // Indexed by the enum's value, so the order must match TKivSHVerb.
    static const char *const texts[] = {"edit", "explore", "open", "print", "properties"};
    return QString::fromLatin1(texts[int(verb)]);
}

int TKivShellExec::Execute()
{
    try {
        // A refusal and an exception both end as -1; the caller cannot tell them apart.
        return Shell::instance().execute(verbText(Verb), FileName, QString(), QString()) ? 0 : -1;
    } catch (const std::exception &) {
        return -1;
    }
}
