// SPDX-License-Identifier: MIT
// The drawing build's sheets and drawings, with Qt's painter.
#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "analysis/design.h"
#include "analysis/load_cases.h"
#include "cli/drawing.h"
#include "cli/sheet_names.h"
#include "cli/targets.h"
#include "report/sheet.h"
#include "report/text.h"
#include "store/input_file.h"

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

// One place a kind of drawing goes: a file, a folder of one per section, or
// standard output.
struct Target {
    enum class Kind { file, folder, standardOutput };
    std::string path;
    Kind kind;
    const char* ext;
};

bool isFolder(const std::string& path)
{
    std::error_code ec;
    return path.back() == '/' || std::filesystem::is_directory(path, ec);
}

// The target a path names; nothing, after a message, where it may not be one.
std::optional<Target> targetOf(const std::string& option, const std::string& path, const char* ext,
                               const std::vector<std::string>& inputs, const MessageFn& message)
{
    if (path == "-")
        return Target{path, Target::Kind::standardOutput, ext};
    if (isFolder(path)) {
        // A folder that is asked for by its ending slash is made.
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        if (ec) {
            message("cannot make the folder " + path + ": " + ec.message());
            return std::nullopt;
        }
        return Target{path, Target::Kind::folder, ext};
    }
    if (auto why = RefusedTarget(option, path, inputs)) {
        message(*why);
        return std::nullopt;
    }
    return Target{path, Target::Kind::file, ext};
}

// Where the sheets and drawings go, and what each section's are named.
class PainterDrawings : public Drawings {
public:
    PainterDrawings(const Options& options, std::vector<Target> targets, char** argv, const MessageFn& message)
        : app_(startQt(argv, message))
        , options_(options.draw)
        , inputs_(options.inputs)
        , targets_(std::move(targets))
        , message_(message)
        , plot_(options.draw.plot == "pm"       ? Plot::pm
                : options.draw.plot == "window" ? Plot::window
                : options.draw.plot == "mphi"   ? Plot::mphi
                                                : Plot::section)
    {
        // The libraries beneath Qt (fontconfig, HarfBuzz, the C library's
        // time zone) set themselves up when first used; done here, once, on
        // this thread, not by the workers racing to do it as they draw.
        QImage image(8, 8, QImage::Format_RGB32);
        QPainter p(&image);
        for (const bool bold : {false, true}) {
            const QFont font = SheetFont(8, bold);
            p.setFont(font);
            p.drawText(QPointF(0, 6), QStringLiteral("0.5 kN"));
            (void)TextBox(font, QRectF(0, 0, 100, 100), Qt::TextWordWrap, QStringLiteral("0.5 kN"));
        }
        today_ = QDate::currentDate();
    }

    bool usesStandardOutput() const override
    {
        return std::any_of(targets_.begin(), targets_.end(),
                           [](const Target& t) { return t.kind == Target::Kind::standardOutput; });
    }

    SheetName nameSheet(long long record, const std::string& name, const std::string& where) override
    {
        // Named in the records' turn, as drawing them one by one names them,
        // before it is drawn: a record waits for the ones before it to be
        // computed, not drawn.
        SheetName named;
        {
            std::unique_lock lock(turnMutex_);
            turn_.wait(lock, [&] { return next_ >= record; });
            named.count = ++drawn_;
            bool renamed = false;
            named.file = names_.take(name, renamed);
            if (renamed && std::any_of(targets_.begin(), targets_.end(),
                                       [](const Target& t) { return t.kind == Target::Kind::folder; }))
                message_(where + ": an earlier section's sheet is named " + name + "; this one's is " + named.file);
            // Named: the next record's turn, while this one is drawn.
            next_ = record + 1;
            if (placeWithRows_)
                named.call = unplaced_[record].calls++;
        }
        turn_.notify_all();
        return named;
    }

    std::vector<Rendered> render(const std::string& name, const std::string& source, const SectionResult& result,
                                 const Identity& identity) override
    {
        // With cases the sheet describes the section as the governing one loads it.
        const SheetData data = SheetOf(name, source, identity, DrawableOf(result), today_);
        std::vector<Rendered> drawn(targets_.size());
        for (std::size_t k = 0; k < targets_.size(); ++k) {
            const std::string_view ext = targets_[k].ext;
            drawn[k].why = ext == ".pdf" ? RenderPdf(data, drawn[k].bytes)
                                         : RenderPlot(plot_, ext == ".svg" ? ImageFormat::svg : ImageFormat::png, data,
                                                      drawn[k].bytes);
            // What follows one that cannot be drawn is not written.
            if (drawn[k].why)
                break;
        }
        return drawn;
    }

    std::optional<std::string> keep(long long record, const SheetName& named, std::vector<Rendered> drawn) override
    {
        // Each file written beside its place at once; put there once the
        // rows before it are out: by the rows' writer, or here, where they
        // are out already.
        Drawn kept{named.call, {}};
        for (std::size_t k = 0; k < targets_.size(); ++k) {
            const Target& t = targets_[k];
            if (k >= drawn.size())
                return "cannot draw " + named.file + t.ext + ": it was not drawn";
            if (drawn[k].why)
                return "cannot draw " + named.file + t.ext + ": " + *drawn[k].why;
            if (auto error = write(t, named.file, drawn[k].bytes, named.count, kept.files))
                return error;
        }
        if (placeWithRows_) {
            std::lock_guard lock(turnMutex_);
            unplaced_[record].drawn.push_back(std::move(kept));
            return std::nullopt;
        }
        for (PendingFile& f : kept.files) {
            if (auto why = PutInPlace(std::move(f)))
                return why;
        }
        return std::nullopt;
    }

    void placeWithRows() override { placeWithRows_ = true; }

    std::vector<Unplaced> place(long long record) override
    {
        std::vector<Unplaced> failed;
        for (Drawn& d : take(record).drawn) {
            for (PendingFile& f : d.files) {
                if (auto why = PutInPlace(std::move(f))) {
                    failed.push_back({d.call, std::move(*why)});
                    break;
                }
            }
        }
        return failed;
    }

    // The files go as they are dropped, outside the lock.
    void drop(long long record) override { take(record); }

    void done(long long record) override
    {
        {
            std::unique_lock lock(turnMutex_);
            turn_.wait(lock, [&] { return next_ >= record; });
            next_ = std::max(next_, record + 1);
        }
        turn_.notify_all();
    }

private:
    std::optional<std::string> write(const Target& t, const std::string& file, const std::string& bytes, int count,
                                     std::vector<PendingFile>& settled)
    {
        if (t.kind != Target::Kind::folder && count > 1)
            return "one file takes one section: give a folder (" + t.path + "/) for several";
        if (t.kind == Target::Kind::standardOutput) {
            if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
                return "cannot write the drawing to standard output: " + ErrorText(errno);
            return std::nullopt;
        }
        std::string path = t.path;
        ReplaceRules rules;
        if (t.kind == Target::Kind::folder) {
            // A sheet in a folder stays in the folder: a link planted at its
            // path is refused and left alone, and nothing is written over an input.
            path = (std::filesystem::path(t.path) / (file + t.ext)).string();
            for (const std::string& input : inputs_) {
                if (SameFile(path, input))
                    return "cannot write " + path + ": it is one of the inputs";
            }
            rules.followLinks = false;
        }
        PendingFile pending;
        if (auto why = WriteBeside(path, bytes, rules, pending))
            return why;
        settled.push_back(std::move(pending));
        return std::nullopt;
    }

    std::unique_ptr<QGuiApplication> app_;
    DrawOptions options_;
    std::vector<std::string> inputs_;
    std::vector<Target> targets_;
    MessageFn message_;
    Plot plot_;
    // The records' turn at the names: the record whose turn it is, and the
    // names and sheets drawn so far.
    QDate today_;  // the sheets' date, read once
    std::mutex turnMutex_;
    std::condition_variable turn_;
    long long next_ = 0;
    // The files a record's draws left beside their places, where the rows'
    // writer puts them there.
    struct Drawn {
        int call;  // the record's draw() it is: 0, 1, …
        std::vector<PendingFile> files;
    };
    struct Pending {
        int calls = 0;
        std::vector<Drawn> drawn;
    };
    bool placeWithRows_ = false;
    std::map<long long, Pending> unplaced_;
    // What the record's draws left, taken from those kept.
    Pending take(long long record)
    {
        std::lock_guard lock(turnMutex_);
        const auto it = unplaced_.find(record);
        if (it == unplaced_.end())
            return {};
        Pending pending = std::move(it->second);
        unplaced_.erase(it);
        return pending;
    }
    SheetNames names_;
    int drawn_ = 0;
};

}  // namespace

std::unique_ptr<Drawings> StartDrawings(const Options& options, char** argv, const MessageFn& message)
{
    std::vector<Target> targets;
    for (const auto& [option, path, ext] :
         {std::tuple{"--pdf", options.draw.pdf, ".pdf"}, std::tuple{"--svg", options.draw.svg, ".svg"},
          std::tuple{"--png", options.draw.png, ".png"}}) {
        if (path.empty())
            continue;
        const auto t = targetOf(option, path, ext, options.inputs, message);
        if (!t)
            return nullptr;
        targets.push_back(*t);
    }
    const auto toStdout = std::count_if(targets.begin(), targets.end(),
                                        [](const Target& t) { return t.kind == Target::Kind::standardOutput; });
    if (toStdout > 1) {
        message("standard output (-) takes one drawing or sheet, not " + std::to_string(toStdout));
        return nullptr;
    }
    return std::make_unique<PainterDrawings>(options, std::move(targets), argv, message);
}

}  // namespace silinder::cli
