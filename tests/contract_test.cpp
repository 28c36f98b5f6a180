// Black-box tests: start the program with the descriptors, arguments and
// environment of a case and compare exact bytes, standard error and status.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

enum class In { Closed, DevNull, Tty, OpenPipe };
// Seqpacket keeps each write(2) a message of its own, so boundaries can be read back.
enum class Out { Pipe, Seqpacket, File, Tty, DevNull, DevFull, Closed, BrokenPipe, SmallFile };

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> env;
    In in;
    Out out;
    bool ignoreSigpipe;
    std::string root = {}; // run as /point in this folder as the root, when set
};

// GoogleTest names a failing case by this, not by its bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

struct Result {
    std::vector<std::string> writes; // one entry a message on Seqpacket, else one in all
    std::string err;
    int status = -1;
    std::string all() const
    {
        std::string s;
        for (const auto& w : writes)
            s += w;
        return s;
    }
};

// The program under test: the build's, or another (an installed one) from the environment.
std::string program()
{
    const char* p = std::getenv("POINT_EXE");
    return p != nullptr && *p != '\0' ? p : POINT_EXE;
}

// What starts a foreign program: the emulator that runs these tests in a cross
// build, whose kernel cannot start it directly; nothing in a native one.
std::vector<std::string> emulator()
{
    std::vector<std::string> words;
    std::istringstream all(POINT_EMULATOR);
    for (std::string word; std::getline(all, word, '|');)
        words.push_back(word);
    return words;
}

std::string baseName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// The command line of a case: the program, and in a cross build the emulator
// before it; in a root of its own, both stand at its top.
std::vector<std::string> commandLine(const Case& c)
{
    std::vector<std::string> words = emulator();
    if (!c.root.empty() && !words.empty())
        words[0] = "/" + baseName(words[0]);
    words.push_back(c.root.empty() ? program() : "/point");
    words.insert(words.end(), c.args.begin(), c.args.end());
    return words;
}

void check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

// Keeps a descriptor clear of 0-2 and close-on-exec, so only dup2 hands it to the child.
int high(int fd)
{
    check(fd >= 0, "open");
    if (fd > 2)
        return fd;
    const int h = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    check(h >= 0, "fcntl");
    close(fd);
    return h;
}

// Every descriptor a run opens; closed at the end, or early with drop().
struct Fds {
    std::vector<int> fds;
    Fds() = default;
    Fds(const Fds&) = delete;
    Fds& operator=(const Fds&) = delete;
    Fds(Fds&&) = delete;
    Fds& operator=(Fds&&) = delete;
    int add(int fd)
    {
        fds.push_back(high(fd));
        return fds.back();
    }
    void drop(int fd)
    {
        if (fd < 0)
            return;
        close(fd);
        fds.erase(std::find(fds.begin(), fds.end(), fd));
    }
    ~Fds()
    {
        for (int fd : fds)
            close(fd);
    }
};

void openTty(Fds& fds, int& master, int& slave)
{
    master = fds.add(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    check(grantpt(master) == 0 && unlockpt(master) == 0, "pty");
    slave = fds.add(open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC));
    termios t{};
    check(tcgetattr(slave, &t) == 0, "tcgetattr");
    cfmakeraw(&t); // no \n to \r\n translation: compare the program's own bytes
    check(tcsetattr(slave, TCSANOW, &t) == 0, "tcsetattr");
}

// Appends what one read brings; false once the descriptor is done (EOF, or EIO on a pty).
bool readSome(int fd, std::string& into)
{
    std::array<char, 4096> buf{};
    const ssize_t got = read(fd, buf.data(), buf.size());
    if (got > 0)
        into.append(buf.data(), static_cast<size_t>(got));
    return got > 0 || (got < 0 && errno == EINTR);
}

// Reads standard output and error until both close; a child still running after
// the deadline is killed, so a program that waits fails instead of hanging.
void collect(pid_t pid, int outFd, bool packets, int errFd, Result& r)
{
    std::array<pollfd, 2> p{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
    if (!packets)
        r.writes.emplace_back();
    while (p[0].fd >= 0 || p[1].fd >= 0) {
        const int n = poll(p.data(), p.size(), 10000);
        if (n == 0) {
            kill(pid, SIGKILL);
            ADD_FAILURE() << "the program did not finish within 10 s";
            break;
        }
        check(n > 0 || errno == EINTR, "poll");
        if (p[1].revents != 0 && !readSome(p[1].fd, r.err))
            p[1].fd = -1;
        if (p[0].revents != 0) {
            std::string got;
            if (!readSome(p[0].fd, got))
                p[0].fd = -1;
            if (!packets)
                r.writes.back() += got;
            else if (!got.empty())
                r.writes.push_back(got);
        }
    }
    check(waitpid(pid, &r.status, 0) == pid, "waitpid");
}

std::vector<char*> pointers(std::vector<std::string>& v)
{
    std::vector<char*> p;
    p.reserve(v.size() + 1);
    for (auto& s : v)
        p.push_back(&s[0]); // NOLINT(readability-container-data-pointer): const before C++17
    p.push_back(nullptr);
    return p;
}

Result run(const Case& c)
{
    Fds fds;
    Result r;
    int in = -1; // the child's descriptors 0 and 1, -1 for closed
    int out = -1;
    int outRead = -1; // where the parent reads what the program wrote
    int pair[2] = {-1, -1};

    switch (c.in) {
    case In::Closed: break;
    case In::DevNull: in = fds.add(open("/dev/null", O_RDONLY | O_CLOEXEC)); break;
    case In::Tty: {
        int master = -1;
        openTty(fds, master, in);
        break;
    }
    case In::OpenPipe: // the parent holds the write end open until the end of the run
        check(pipe2(pair, O_CLOEXEC) == 0, "pipe");
        in = fds.add(pair[0]);
        fds.add(pair[1]);
        break;
    }
    switch (c.out) {
    case Out::Pipe:
    case Out::BrokenPipe:
        check(pipe2(pair, O_CLOEXEC) == 0, "pipe");
        outRead = fds.add(pair[0]);
        out = fds.add(pair[1]);
        break;
    case Out::Seqpacket:
        check(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) == 0, "socketpair");
        outRead = fds.add(pair[0]);
        out = fds.add(pair[1]);
        break;
    case Out::File:
    case Out::SmallFile: {
        char name[] = "/tmp/point-test-XXXXXX";
        out = fds.add(mkostemp(name, O_CLOEXEC));
        unlink(name);
        break;
    }
    case Out::Tty: openTty(fds, outRead, out); break;
    case Out::DevNull: out = fds.add(open("/dev/null", O_WRONLY | O_CLOEXEC)); break;
    case Out::DevFull: out = fds.add(open("/dev/full", O_WRONLY | O_CLOEXEC)); break;
    case Out::Closed: break;
    }
    if (c.out == Out::BrokenPipe) {
        fds.drop(outRead);
        outRead = -1;
    }
    check(pipe2(pair, O_CLOEXEC) == 0, "pipe");
    const int errRead = fds.add(pair[0]);
    const int err = fds.add(pair[1]);

    std::vector<std::string> args = commandLine(c);
    std::vector<std::string> env = c.env;
    const std::vector<char*> argv = pointers(args);
    const std::vector<char*> envp = pointers(env);

    const pid_t pid = fork();
    check(pid >= 0, "fork");
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        in >= 0 ? dup2(in, 0) : close(0);
        out >= 0 ? dup2(out, 1) : close(1);
        dup2(err, 2);
        (void)signal(SIGPIPE, c.ignoreSigpipe ? SIG_IGN : SIG_DFL);
        if (c.out == Out::SmallFile) {
            // Room for one line and two bytes of the next: a failure mid-stream.
            const rlimit fsize = {5, 5};
            setrlimit(RLIMIT_FSIZE, &fsize);
            (void)signal(SIGXFSZ, SIG_IGN);
        }
        if (!c.root.empty()) {
            // An unprivileged user may chroot inside a user namespace of its own.
            if ((geteuid() != 0 && unshare(CLONE_NEWUSER) != 0) || chroot(c.root.c_str()) != 0 ||
                chdir("/") != 0)
                _exit(126);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // Only the child may hold the write ends, or the reads never see the end.
    fds.drop(err);
    fds.drop(in);
    const bool file = c.out == Out::File || c.out == Out::SmallFile;
    if (!file)
        fds.drop(out);
    collect(pid, outRead, c.out == Out::Seqpacket, errRead, r);
    if (file) {
        char buf[64];
        const ssize_t got = pread(out, buf, sizeof buf, 0);
        check(got >= 0, "pread");
        r.writes = {std::string(buf, static_cast<size_t>(got))};
    }
    return r;
}

const std::string kOk = "ok\nok\nok\nok\n";
const std::vector<std::string> kPlainEnv = {"PATH=/usr/bin:/bin"};

std::vector<std::string> manyArgs()
{
    std::vector<std::string> a;
    a.reserve(1000);
    for (int i = 0; i < 1000; ++i)
        a.push_back("--arg" + std::to_string(i));
    return a;
}

std::vector<std::string> inherited()
{
    std::vector<std::string> e;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-pointer-arithmetic): a C array ending in null
    for (char** p = environ; *p != nullptr; ++p)
        e.emplace_back(*p);
    return e;
}

std::vector<Case> sameOutput()
{
    const std::vector<std::string> locales = {"LANG=de_DE.UTF-8", "LC_ALL=tr_TR.UTF-8",
                                              "LC_NUMERIC=fr_FR.UTF-8", "POSIXLY_CORRECT=1"};
    const std::vector<std::string> odd = {"--help", "--version", "-", ""};
    return {
        {"Plain", {}, kPlainEnv, In::DevNull, Out::Pipe, false},
        {"OddArguments", odd, kPlainEnv, In::DevNull, Out::Pipe, false},
        {"ThousandArguments", manyArgs(), kPlainEnv, In::DevNull, Out::Pipe, false},
        {"EmptyEnvironment", {}, {}, In::DevNull, Out::Pipe, false},
        {"InheritedEnvironment", {}, inherited(), In::DevNull, Out::Pipe, false},
        {"LocaleVariables", {}, locales, In::DevNull, Out::Pipe, false},
        {"StdinClosed", {}, kPlainEnv, In::Closed, Out::Pipe, false},
        {"StdinTerminal", {}, kPlainEnv, In::Tty, Out::Pipe, false},
        {"StdinPipeNeverClosed", {}, kPlainEnv, In::OpenPipe, Out::Pipe, false},
        {"StdoutFile", {}, kPlainEnv, In::DevNull, Out::File, false},
        {"StdoutTerminal", {}, kPlainEnv, In::DevNull, Out::Tty, false},
        {"SigpipeIgnored", {}, kPlainEnv, In::DevNull, Out::Pipe, true},
    };
}

bool exited(const Result& r, int code)
{
    return WIFEXITED(r.status) && WEXITSTATUS(r.status) == code;
}

// A run that went well: nothing on standard error, and status 0.
void expectCleanExit(const Result& r)
{
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(exited(r, 0)) << "wait status " << r.status;
}

void expectFourLines(const Case& c)
{
    const Result r = run(c);
    EXPECT_EQ(r.all(), kOk);
    expectCleanExit(r);
}

std::string caseName(const testing::TestParamInfo<Case>& i)
{
    return i.param.name;
}

class SameOutput : public testing::TestWithParam<Case> {};

TEST_P(SameOutput, WritesFourOkLinesAndNothingElse)
{
    expectFourLines(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Contract, SameOutput, testing::ValuesIn(sameOutput()), caseName);

// The dynamic loader obeys these before main runs, in any dynamic program: it
// lists libraries or prints help instead of the output, adds lines, or writes to
// standard error. The static program has no loader to obey them.
std::vector<Case> loaderVariables()
{
    const auto with = [](const char* name, const char* var) {
        return Case{name, {}, {kPlainEnv[0], var}, In::DevNull, Out::Pipe, false};
    };
    return {
        with("TraceLoadedObjects", "LD_TRACE_LOADED_OBJECTS=1"),
        with("DebugHelp", "LD_DEBUG=help"),
        with("ShowAuxv", "LD_SHOW_AUXV=1"),
        with("MissingPreload", "LD_PRELOAD=/nonexistent/libmissing.so"),
    };
}

class LoaderVariable : public testing::TestWithParam<Case> {};

TEST_P(LoaderVariable, ChangesNothingInTheStaticProgram)
{
    if (!POINT_STATIC_BUILD)
        GTEST_SKIP() << "a dynamic build obeys the dynamic loader's variables, as documented";
    expectFourLines(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Contract, LoaderVariable, testing::ValuesIn(loaderVariables()), caseName);

// A socket of packets keeps write boundaries, so each line must arrive as its own
// write: flushed before the next line is produced, not held until exit.
TEST(Contract, EachLineIsItsOwnWrite)
{
    const Result r = run({"", {}, kPlainEnv, In::DevNull, Out::Seqpacket, false});
    EXPECT_EQ(r.writes, std::vector<std::string>(4, "ok\n"));
    expectCleanExit(r);
}

TEST(Contract, DevNullSucceeds)
{
    const Result r = run({"", {}, kPlainEnv, In::DevNull, Out::DevNull, false});
    expectCleanExit(r);
}

// The default build needs no shared library: alone in an empty root, it still runs.
TEST(Contract, StaticRunsAloneInAnEmptyRoot)
{
    if (!POINT_STATIC_BUILD)
        GTEST_SKIP() << "a dynamic build needs its shared libraries";
    char dir[] = "/tmp/point-root-XXXXXX";
    check(mkdtemp(dir) != nullptr, "mkdtemp");
    // The static emulator of a cross build needs nothing of the root either.
    std::vector<std::pair<std::string, std::string>> copies = {{program(), "point"}};
    if (!emulator().empty())
        copies.emplace_back(emulator()[0], baseName(emulator()[0]));
    for (const auto& file : copies) {
        const std::string copy = std::string(dir) + "/" + file.second;
        std::ifstream from(file.first, std::ios::binary);
        std::ofstream to(copy, std::ios::binary);
        to << from.rdbuf();
        to.close();
        check(chmod(copy.c_str(), 0755) == 0, "chmod");
    }
    const Result r = run({"", {}, {}, In::DevNull, Out::Pipe, false, dir});
    for (const auto& file : copies)
        unlink((std::string(dir) + "/" + file.second).c_str());
    rmdir(dir);
    if (exited(r, 126))
        GTEST_SKIP() << "cannot chroot here: needs root or user namespaces";
    EXPECT_EQ(r.all(), kOk);
    expectCleanExit(r);
}

struct Failure {
    const char* name;
    Out out;
    bool ignoreSigpipe;
    const char* written; // what reached standard output before the failure
    const char* err;
};

void PrintTo(const Failure& f, std::ostream* os)
{
    *os << f.name;
}

class WriteFailure : public testing::TestWithParam<Failure> {};

// Lost output is an error: one line naming the cause, and status 1.
TEST_P(WriteFailure, ReportsOnceAndExitsOne)
{
    const Failure& f = GetParam();
    const Result r = run({f.name, {}, kPlainEnv, In::DevNull, f.out, f.ignoreSigpipe});
    EXPECT_EQ(r.all(), f.written);
    EXPECT_EQ(r.err, f.err);
    EXPECT_TRUE(exited(r, 1)) << "wait status " << r.status;
}

INSTANTIATE_TEST_SUITE_P(Contract, WriteFailure,
                         testing::Values(Failure{"DeviceFull", Out::DevFull, false, "",
                                                 "point: write error: No space left on device\n"},
                                         Failure{"StdoutClosed", Out::Closed, false, "",
                                                 "point: write error: Bad file descriptor\n"},
                                         Failure{"BrokenPipeSigpipeIgnored", Out::BrokenPipe, true,
                                                 "", "point: write error: Broken pipe\n"},
                                         Failure{"FileLimitMidStream", Out::SmallFile, false,
                                                 "ok\nok", "point: write error: File too large\n"}),
                         [](const testing::TestParamInfo<Failure>& i) { return i.param.name; });

// No handler is installed: a closed reader ends the program the default way.
TEST(Contract, BrokenPipeKillsWithSigpipe)
{
    const Result r = run({"", {}, kPlainEnv, In::DevNull, Out::BrokenPipe, false});
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGPIPE)
        << "wait status " << r.status;
}

} // namespace
