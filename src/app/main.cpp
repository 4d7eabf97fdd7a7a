// Program entry of the editor.
#include "Application.h"
#include "KivTEStartup.h"

int main(int argc, char **argv)
{
    Application app(argc, argv);
    app.setApplicationName(QStringLiteral("MivoEditor"));
    return RunMivoEditor(app);
}
