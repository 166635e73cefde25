// SPDX-License-Identifier: MIT
// Renders the window with the example section on Qt's offscreen platform and
// saves it as a PNG: silinder-screenshot OUTPUT.png [default.txt]; or the
// workspace with a project, once its results are shown:
// silinder-screenshot --workspace OUTPUT.png PROJECT.silinder
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "ui/form_silinder.h"
#include "ui/workspace.h"

namespace {

int workspaceShot(QApplication& app, const QString& output, const QString& project)
{
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    silinder::Workspace w;
    w.resize(1400, 900);
    if (!w.openFile(project)) {
        std::fprintf(stderr, "silinder-screenshot: cannot open the project\n");
        return 1;
    }
    w.show();
    QEventLoop loop;
    QObject::connect(&w, &silinder::Workspace::resultsShown, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (!w.current())
        loop.exec();
    app.processEvents();
    if (!w.grab().save(output)) {
        std::fprintf(stderr, "silinder-screenshot: cannot write %s\n", output.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--workspace") {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        return workspaceShot(app, QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2])),
                             QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[3])));
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: silinder-screenshot OUTPUT.png [default.txt]\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString output = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));
    const QString input = argc > 2 ? QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2])) : QString();

    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "silinder-screenshot: cannot make a temporary folder\n");
        return 1;
    }
    QFile file(work.filePath(QStringLiteral("default.txt")));
    if (!input.isEmpty()) {
        QFile::copy(input, file.fileName());
    } else if (file.open(QIODevice::WriteOnly)) {
        file.write("500,60,120,12,19\r\n400,30\r\n");
        file.close();
    }

    silinder::FormSilinder window(file.fileName().toStdString());
    window.show();
    app.processEvents();
    if (!window.grab().save(output)) {
        std::fprintf(stderr, "silinder-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
