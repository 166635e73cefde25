// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "ui/form_silinder.h"
#include "ui/workspace.h"

namespace {

// Whether Qt will find a screen: a platform given outright, or a display to open.
bool haveDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0 && std::strncmp(platform, "wayland", 7) != 0)
        return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

#ifndef _WIN32
// A session without XDG_RUNTIME_DIR (as root, or under a bare ssh or sudo)
// gets the folder Qt would fall back to itself, made for the user alone, so
// that Qt has no warning to print on every start.
void giveARuntimeFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return;
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/runtime-" + std::to_string(::getuid());
    struct stat st;
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return;
    // Only a folder that is the user's own and no one else's will do.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        return;
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    bool workspace = false;
    QString project;
    {
        // The options first, with no window and no display needed.
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("silinder"));
        QCoreApplication::setApplicationVersion(QStringLiteral(SILINDER_VERSION));
        QCommandLineParser parser;
        parser.setApplicationDescription(
            QStringLiteral("The nominal flexural strength of a hollow circular reinforced-concrete section.\n"
                           "The window reads and saves default.txt in the current folder; silinder-cli\n"
                           "runs the same analysis on files and spreadsheets. The workspace checks a\n"
                           "pier or a pile under a design code with its load cases, in a project file\n"
                           "(.silinder) that silinder-cli reads too."));
        parser.addHelpOption();
        parser.addVersionOption();
        const QCommandLineOption workspaceOption(QStringLiteral("workspace"),
                                                 QStringLiteral("Open the workspace, with FILE where one is given."));
        parser.addOption(workspaceOption);
        parser.addPositionalArgument(QStringLiteral("FILE"),
                                     QStringLiteral("A project (.silinder) to open in the workspace."),
                                     QStringLiteral("[FILE]"));
        parser.process(core);  // --help and --version print and end here
        const QStringList files = parser.positionalArguments();
        if (files.size() > 1) {
            std::fprintf(stderr, "silinder: one project at a time, not %lld\n", static_cast<long long>(files.size()));
            return 2;
        }
        workspace = parser.isSet(workspaceOption) || !files.isEmpty();
        if (!files.isEmpty())
            project = files.front();
    }
    if (!haveDisplay()) {
        std::fprintf(stderr, "silinder: no display to open the window on: set DISPLAY, run it under xvfb-run, "
                             "or set QT_QPA_PLATFORM=offscreen\n");
        return 1;
    }
#ifndef _WIN32
    giveARuntimeFolder();
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("silinder"));
    QApplication::setApplicationVersion(QStringLiteral(SILINDER_VERSION));
    if (workspace) {
        auto* w = new silinder::Workspace;
        w->setAttribute(Qt::WA_DeleteOnClose);
        if (!project.isEmpty())
            w->openFile(project);
        w->show();
        return app.exec();
    }
    silinder::FormSilinder window("default.txt");
    window.show();
    return app.exec();
}
