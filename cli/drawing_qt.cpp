// SPDX-License-Identifier: MIT
// The drawing build's sheets and drawings, with Qt's painter.
#include <QGuiApplication>

#include <filesystem>
#include <tuple>

#include "analysis/design.h"
#include "cli/drawing.h"
#include "report/sheet.h"

namespace silinder::cli {
namespace {

// Drawing needs a Qt application, and a command-line program no display for it.
std::unique_ptr<QGuiApplication> startQt(char** argv, const MessageFn& message)
{
    static MessageFn say;
    say = message;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about the session (no XDG_RUNTIME_DIR, say) are not the user's business here.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            say("Qt: " + text.toStdString());
    });
    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    return std::make_unique<QGuiApplication>(qtArgc, qtArgv);
}

// Where the sheets and drawings go: one file, or a folder of one per section.
class PainterDrawings : public Drawings {
public:
    PainterDrawings(const DrawOptions& options, char** argv, const MessageFn& message)
        : app_(startQt(argv, message))
        , options_(options)
        , plot_(options.plot == "pm"       ? Plot::pm
                : options.plot == "window" ? Plot::window
                                           : Plot::section)
    {
    }

    std::optional<std::string> draw(const std::string& name, const std::string& source,
                                    const SectionResult& result) override
    {
        SheetData data;
        data.title = name;
        data.source = source;
        data.result = result;
        data.diagram = InteractionDiagram(result.input);
        data.Mu = options_.Mu;
        ++written_;
        const auto pathFor = [&](const std::string& target, const char* ext) -> std::optional<std::string> {
            std::error_code ec;
            if (target.back() == '/' || std::filesystem::is_directory(target, ec))
                return (std::filesystem::path(target) / (name + ext)).string();
            if (written_ > 1)
                return std::nullopt;
            return target;
        };
        const auto several = [](const std::string& target) {
            return "one file takes one section: give a folder (" + target + "/) for several";
        };
        if (!options_.pdf.empty()) {
            const auto path = pathFor(options_.pdf, ".pdf");
            if (!path)
                return several(options_.pdf);
            if (auto error = WritePdf(*path, data))
                return error;
        }
        for (const auto& [target, format, ext] :
             {std::tuple{options_.svg, ImageFormat::svg, ".svg"}, std::tuple{options_.png, ImageFormat::png, ".png"}}) {
            if (target.empty())
                continue;
            const auto path = pathFor(target, ext);
            if (!path)
                return several(target);
            if (auto error = WritePlot(*path, plot_, format, data))
                return error;
        }
        return std::nullopt;
    }

private:
    std::unique_ptr<QGuiApplication> app_;
    DrawOptions options_;
    Plot plot_;
    int written_ = 0;
};

}  // namespace

std::unique_ptr<Drawings> StartDrawings(const DrawOptions& options, char** argv, const MessageFn& message)
{
    return std::make_unique<PainterDrawings>(options, argv, message);
}

}  // namespace silinder::cli
