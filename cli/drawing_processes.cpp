// SPDX-License-Identifier: MIT
#include "cli/drawing_processes.h"

#include "cli/cells.h"

#if !defined(_WIN32)
#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif
#endif

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace silinder::cli {

#if defined(_WIN32)

std::unique_ptr<DrawingProcesses> DrawingProcesses::Start(int, Drawings&, MakeWork) { return nullptr; }
DrawingProcesses::~DrawingProcesses() = default;

#else

namespace {

// What a worker and its process say to each other, a message at a time: its
// kind, its length and its fields, numbers as this machine holds them and
// texts after their lengths.
//   worker → process  'J' a record: its place, row, whether unterminated or too long, its text
//   process → worker  'N' the name of a sheet it draws: the section's name and where it is
//   worker → process  'n' the sheet's file name, the run's sheets so far, the record's draws before it
//   process → worker  'W' the files of the sheet 'n' named: each target's bytes or why not
//   worker → process  'w' whether they could not be written, and why
//   process → worker  'S' what the record has written so far: its output and second table
//   process → worker  'R' the record done: its output and second table, what it says, its exit status
struct Message {
    char kind = 0;
    std::string body;
};

void putNumber(std::string& out, long long v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
void putText(std::string& out, std::string_view text)
{
    putNumber(out, static_cast<long long>(text.size()));
    out.append(text);
}

// A sheet's name as 'n' gives it.
void putName(std::string& out, const Drawings::SheetName& named)
{
    putText(out, named.file);
    putNumber(out, named.count);
    putNumber(out, named.call);
}

// A reason or none, as 'w' gives it: whether there is one, then its text.
void putWhy(std::string& out, const std::optional<std::string>& why)
{
    putNumber(out, why ? 1 : 0);
    putText(out, why ? *why : std::string_view());
}

// A target's drawing, as 'W' gives it: whether it failed, then the reason or the bytes.
void putRendered(std::string& out, const Drawings::Rendered& r)
{
    putNumber(out, r.why ? 1 : 0);
    putText(out, r.why ? *r.why : r.bytes);
}

// Reads a message's fields in turn; `ok` is false once one runs past its end.
class Fields {
public:
    explicit Fields(std::string_view body)
        : body_(body)
    {
    }
    long long number()
    {
        long long v = 0;
        if (body_.size() - at_ < sizeof v) {
            ok_ = false;
            return 0;
        }
        std::memcpy(&v, body_.data() + at_, sizeof v);
        at_ += sizeof v;
        return v;
    }
    std::string_view text()
    {
        const long long n = number();
        if (n < 0 || static_cast<unsigned long long>(n) > body_.size() - at_) {
            ok_ = false;
            return {};
        }
        const std::string_view t = body_.substr(at_, static_cast<std::size_t>(n));
        at_ += static_cast<std::size_t>(n);
        return t;
    }
    bool ok() const { return ok_; }
    Drawings::SheetName name()
    {
        Drawings::SheetName named;
        named.file = std::string(text());
        named.count = static_cast<int>(number());
        named.call = static_cast<int>(number());
        return named;
    }
    std::optional<std::string> why()
    {
        const bool given = number() != 0;
        std::string reason(text());
        return given ? std::optional<std::string>(std::move(reason)) : std::nullopt;
    }
    Drawings::Rendered rendered()
    {
        const bool failed = number() != 0;
        std::string t(text());
        return failed ? Drawings::Rendered{{}, std::move(t)} : Drawings::Rendered{std::move(t), std::nullopt};
    }

private:
    std::string_view body_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Passes `size` bytes through `step`, a send or a receive, in as many calls
// as it takes; false once the other side has ended.
template <typename Byte, typename Step>
bool whole(Byte* data, std::size_t size, Step step)
{
    while (size > 0) {
        const ssize_t n = step(data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool sendAll(int socket, const char* data, std::size_t size)
{
    // A process that has ended is a failed send, not a signal.
    return whole(data, size, [socket](const char* p, std::size_t n) { return ::send(socket, p, n, MSG_NOSIGNAL); });
}

bool receiveAll(int socket, char* data, std::size_t size)
{
    return whole(data, size, [socket](char* p, std::size_t n) { return ::recv(socket, p, n, 0); });
}

bool send(int socket, char kind, const std::string& body)
{
    std::string head(1, kind);
    putNumber(head, static_cast<long long>(body.size()));
    return sendAll(socket, head.data(), head.size()) && sendAll(socket, body.data(), body.size());
}

// The next message, into `m`; false where the other side has ended.
bool receive(int socket, Message& m)
{
    char head[1 + sizeof(long long)];
    if (!receiveAll(socket, head, sizeof head))
        return false;
    long long size = 0;
    std::memcpy(&size, head + 1, sizeof size);
    if (size < 0)
        return false;
    m.kind = head[0];
    m.body.resize(static_cast<std::size_t>(size));
    return receiveAll(socket, m.body.data(), m.body.size());
}

// The drawings of a drawing process: it draws with the copy of the run's
// drawings it was made with, and asks its worker for each sheet's name and
// to write its files. A worker that has ended ends the process.
class ProcessDrawings : public Drawings {
public:
    ProcessDrawings(int socket, Drawings& local)
        : socket_(socket)
        , local_(local)
    {
    }

    SheetName nameSheet(long long, const std::string& name, const std::string& where) override
    {
        std::string body;
        putText(body, name);
        putText(body, where);
        Fields f = ask('N', body, 'n');
        SheetName named = f.name();
        if (!f.ok())
            ::_exit(0);
        return named;
    }

    std::vector<Rendered> render(const std::string& name, const std::string& source, const SectionResult& result,
                                 const Identity& identity) override
    {
        return local_.render(name, source, result, identity);
    }

    // Its worker writes them under the name it gave.
    std::optional<std::string> keep(long long, const SheetName&, std::vector<Rendered> drawn) override
    {
        std::string body;
        putNumber(body, static_cast<long long>(drawn.size()));
        for (const Rendered& r : drawn)
            putRendered(body, r);
        Fields f = ask('W', body, 'w');
        std::optional<std::string> why = f.why();
        if (!f.ok())
            ::_exit(0);
        return why;
    }

    // Its worker tells the run's drawings once the record is back.
    void done(long long) override { }
    bool usesStandardOutput() const override { return local_.usesStandardOutput(); }

private:
    Fields ask(char kind, const std::string& body, char answer)
    {
        if (!send(socket_, kind, body) || !receive(socket_, answer_) || answer_.kind != answer)
            ::_exit(0);
        return Fields(answer_.body);
    }

    int socket_;
    Drawings& local_;
    Message answer_;
};

// A drawing process: computes each record its worker sends as a worker in a
// thread would, and sends back what it wrote and said, until its worker ends.
[[noreturn]] void serve(int socket, Drawings& local, const DrawingProcesses::MakeWork& make)
{
    ProcessDrawings drawings(socket, local);
    const std::unique_ptr<RecordWorker> work = make(&drawings);
    Message m;
    std::string out, side, body;
    while (receive(socket, m) && m.kind == 'J') {
        Fields f(m.body);
        const long long record = f.number(), row = f.number(), flags = f.number();
        const std::string_view text = f.text();
        if (!f.ok())
            break;
        const auto put = [&](char kind, const Said* said) {
            body.clear();
            putText(body, out);
            putText(body, side);
            if (said) {
                putText(body, said->text);
                putNumber(body, said->status);
            }
            if (!send(socket, kind, body))
                ::_exit(0);
            out.clear();
            side.clear();
        };
        const std::function<void()> spill = [&] { put('S', nullptr); };
        const Said said = work->process({text, row, (flags & 1) != 0, (flags & 2) != 0, record, &spill}, out, side);
        put('R', &said);
    }
    // Its worker has ended: nothing of this copy of the run is to be done
    // again here (its buffers, its files, its exit handlers).
    ::_exit(0);
}

// A worker whose records are computed and drawn by its process; the names,
// files and places of their sheets are given here, by the run's drawings.
class ProcessWorker : public RecordWorker {
public:
    ProcessWorker(DrawingProcesses::Process process, Drawings& drawings, const DrawingProcesses::MakeWork& make)
        : process_(process)
        , drawings_(drawings)
        , make_(make)
    {
    }

    Said process(const RecordJob& job, std::string& out, std::string& side) override
    {
        if (ended_)
            return inThread().process(job, out, side);
        const std::size_t outBefore = out.size(), sideBefore = side.size();
        bool spilled = false;
        std::string body;
        putNumber(body, job.record);
        putNumber(body, job.row);
        putNumber(body, (job.unterminated ? 1 : 0) | (job.tooLong ? 2 : 0));
        putText(body, job.text);
        if (!send(process_.socket, 'J', body)) {
            // Gone before it was given the record: the record is drawn here.
            end();
            return inThread().process(job, out, side);
        }
        // The sheet the process named last, whose files it is to send.
        std::optional<Drawings::SheetName> named;
        while (receive(process_.socket, message_)) {
            Fields f(message_.body);
            body.clear();
            switch (message_.kind) {
            case 'N': {
                const std::string name(f.text()), where(f.text());
                if (!f.ok())
                    break;
                named = drawings_.nameSheet(job.record, name, where);
                putName(body, *named);
                if (!send(process_.socket, 'n', body))
                    return ended(job, out, side, outBefore, sideBefore, spilled);
                continue;
            }
            case 'W': {
                const long long targets = f.number();
                std::vector<Drawings::Rendered> drawn;
                for (long long k = 0; f.ok() && k < targets; ++k)
                    drawn.push_back(f.rendered());
                // Files of a sheet it was given no name for are not written.
                if (!f.ok() || !named)
                    break;
                putWhy(body, drawings_.keep(job.record, *named, std::move(drawn)));
                named.reset();
                if (!send(process_.socket, 'w', body))
                    return ended(job, out, side, outBefore, sideBefore, spilled);
                continue;
            }
            case 'S':
            case 'R': {
                const std::string_view o = f.text(), s = f.text();
                Said said;
                if (message_.kind == 'R') {
                    said.text = std::string(f.text());
                    said.status = static_cast<int>(f.number());
                }
                if (!f.ok())
                    break;
                out += o;
                side += s;
                if (message_.kind == 'S') {
                    spilled = true;
                    job.spillNow();
                    continue;
                }
                drawings_.done(job.record);
                return said;
            }
            default:
                break;
            }
            // A message that is not the protocol's: the process is not to be trusted.
            ::kill(process_.pid, SIGKILL);
            break;
        }
        return ended(job, out, side, outBefore, sideBefore, spilled);
    }

private:
    RecordWorker& inThread()
    {
        if (!local_)
            local_ = make_(&drawings_);
        return *local_;
    }

    // Ends the process, if it has not ended, and says how it ended.
    std::string end()
    {
        ended_ = true;
        ::kill(process_.pid, SIGKILL);
        int status = 0;
        while (::waitpid(process_.pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFSIGNALED(status) ? "by signal " + std::to_string(WTERMSIG(status))
                                   : "with status " + std::to_string(WEXITSTATUS(status));
    }

    // The process ended before the record did: the record's rows are made
    // here with its sheets failed, and the records after it are drawn in
    // this thread.
    Said ended(const RecordJob& job, std::string& out, std::string& side, std::size_t outBefore, std::size_t sideBefore,
               bool spilled)
    {
        const std::string why = "cannot draw its sheet: its drawing process ended " + end();
        drawings_.drop(job.record);
        if (spilled) {
            // Some of its rows are out already: the reason is said beside them.
            drawings_.done(job.record);
            return {RowText(job.row) + ": " + why, kExitFailed};
        }
        out.resize(outBefore);
        side.resize(sideBefore);
        Redrawn failed(why, drawings_);
        return make_(&failed)->process(job, out, side);
    }

    DrawingProcesses::Process process_;
    Drawings& drawings_;
    const DrawingProcesses::MakeWork& make_;
    bool ended_ = false;
    std::unique_ptr<RecordWorker> local_;
    Message message_;
};

// Whether this process runs one thread only, where that can be told: a copy
// made of a process with others would hold their locks as they were.
bool oneThread()
{
#if defined(__linux__)
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return false;
    int threads = 0;
    while (const dirent* e = ::readdir(tasks)) {
        if (e->d_name[0] != '.')
            ++threads;
    }
    ::closedir(tasks);
    return threads == 1;
#else
    return false;
#endif
}

}  // namespace

std::unique_ptr<DrawingProcesses> DrawingProcesses::Start(int count, Drawings& drawings, MakeWork make)
{
    if (count < 2 || !oneThread())
        return nullptr;
    // Nothing buffered is written twice, by a copy.
    std::fflush(nullptr);
#if defined(__linux__)
    const pid_t parent = ::getpid();
#endif
    std::vector<Process> started;
    for (int i = 0; i < count; ++i) {
        int pair[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0)
            break;
        const pid_t pid = ::fork();
        if (pid < 0) {
            ::close(pair[0]);
            ::close(pair[1]);
            break;
        }
        if (pid == 0) {
            // Only its own worker's end stays open, so that each process
            // sees its worker end, and ends with this process.
            ::close(pair[0]);
            for (const Process& p : started)
                ::close(p.socket);
#if defined(__linux__)
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(0);
#endif
            serve(pair[1], drawings, make);
        }
        ::close(pair[1]);
        started.push_back({static_cast<int>(pid), pair[0]});
    }
    if (started.empty())
        return nullptr;
    return std::unique_ptr<DrawingProcesses>(new DrawingProcesses(drawings, std::move(make), std::move(started)));
}

DrawingProcesses::~DrawingProcesses()
{
    for (const Process& p : processes_)
        ::close(p.socket);
    for (const Process& p : processes_) {
        while (::waitpid(p.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

#endif

DrawingProcesses::DrawingProcesses(Drawings& drawings, MakeWork make, std::vector<Process> processes)
    : drawings_(drawings)
    , make_(std::move(make))
    , processes_(std::move(processes))
{
}

std::unique_ptr<RecordWorker> DrawingProcesses::worker()
{
#if !defined(_WIN32)
    if (given_ < processes_.size())
        return std::make_unique<ProcessWorker>(processes_[given_++], drawings_, make_);
#endif
    return make_(&drawings_);
}

}  // namespace silinder::cli
