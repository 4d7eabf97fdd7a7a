// Program entry of the editor.
#include "KivApplication.h"
#include "KivTEStartup.h"

int main(int argc, char **argv)
{
    KivApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("MivoEditor"));
    return RunMivoEditor(app);
}
