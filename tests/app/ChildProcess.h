#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace app_testing {

/// The game's executable, run as a user would run it: its own environment, its standard output read
/// line by line as it comes, its standard error kept in a file.
class ChildProcess {
public:
    struct Environment {
        std::set<std::string> removed;   ///< names taken out of this process's environment
        std::vector<std::string> added;  ///< "NAME=value"
        /// The largest file the game may write, as `ulimit -f` sets it; 0: no limit of its own.
        rlim_t fileSizeLimit = 0;
    };

    ChildProcess(const std::vector<std::string>& args, const Environment& environment,
                 const std::filesystem::path& errorFile)
        : errorFile_(errorFile) {
        int out[2];
        if (pipe(out) != 0)
            return;
        std::vector<std::string> env = MakeEnvironment(environment);
        std::vector<char*> argv{const_cast<char*>(TI_GAME_EXECUTABLE)};
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string errorPath = errorFile.string();
        pid_ = fork();
        if (pid_ == 0) {
            // Only async-signal-safe calls between fork and exec: the test process has threads.
            // A signal this process ignores would stay ignored in the game; a user's shell resets them.
            signal(SIGXFSZ, SIG_DFL);
            if (environment.fileSizeLimit > 0) {
                const rlimit limit{environment.fileSizeLimit, environment.fileSizeLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            dup2(out[1], STDOUT_FILENO);
            const int err = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (err >= 0)
                dup2(err, STDERR_FILENO);
            close(out[0]);
            close(out[1]);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        close(out[1]);
        output_ = fdopen(out[0], "r");
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            Wait();
        }
        if (output_ != nullptr)
            std::fclose(output_);
    }

    bool started() const { return pid_ > 0 && output_ != nullptr; }

    /// Reads standard output until a line begins with `prefix`; false when the output ends first.
    bool WaitForLine(std::string_view prefix) {
        std::string line;
        while (ReadLine(line)) {
            if (line.starts_with(prefix))
                return true;
        }
        return false;
    }
    void Signal(int signal) const { kill(pid_, signal); }

    /// Reads the rest of the output and waits for the end; the wait status as `waitpid` gives it.
    int Wait() {
        std::string line;
        while (ReadLine(line)) {
        }
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return status;
    }

    /// `Wait`, but a game still running after `limit` is killed first (a test of a hang fails, it does not
    /// hang itself).
    int WaitAtMost(std::chrono::seconds limit) {
        std::mutex mutex;
        std::condition_variable ended;
        bool finished = false;
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!ended.wait_for(lock, limit, [&] { return finished; }))
                Signal(SIGKILL);
        });
        const int status = Wait();
        {
            std::lock_guard lock(mutex);
            finished = true;
        }
        ended.notify_all();
        watchdog.join();
        return status;
    }

    /// Every line of standard output read so far.
    const std::vector<std::string>& lines() const { return lines_; }
    std::string errorText() const {
        std::ifstream in(errorFile_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    static std::vector<std::string> MakeEnvironment(const Environment& environment) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (!environment.removed.contains(entry.substr(0, entry.find('='))))
                env.push_back(entry);
        }
        env.insert(env.end(), environment.added.begin(), environment.added.end());
        return env;
    }
    bool ReadLine(std::string& line) {
        if (output_ == nullptr)
            return false;
        char* buffer = nullptr;
        std::size_t capacity = 0;
        const ssize_t length = getline(&buffer, &capacity, output_);
        if (length >= 0) {
            line.assign(buffer, static_cast<std::size_t>(length));
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            lines_.push_back(line);
        }
        std::free(buffer);
        return length >= 0;
    }

    std::filesystem::path errorFile_;
    pid_t pid_ = -1;
    std::FILE* output_ = nullptr;
    bool waited_ = false;
    std::vector<std::string> lines_;
};

}  // namespace app_testing
