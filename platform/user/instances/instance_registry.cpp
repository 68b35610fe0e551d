/*
 * Keeps a text file of running instances, their window classes and their windows, shared between
 * processes. Every public operation on the records goes through update, which takes the file lock,
 * reads and cleans the records, lets a callback inspect or change them, and writes them back.
 * Because checking and changing happen under one lock, two processes cannot both act on the same
 * old state. When the directory fails its check, update returns false without calling the
 * callback, and the process behaves as if it were alone.
 */
#include "platform/user/instances/instance_registry.h"

#include <plotvue_platform/file_writing.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <set>

namespace user {
namespace {

// Tabs separate fields and line ends separate records, so neither may appear raw in a field; '%'
// is escaped too, so that Unescape can restore the text exactly. A tab between "a" and "b" becomes
// "a%09b".
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '%' || c == '\t' || c == '\n' || c == '\r') {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned char>(c));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

std::string Unescape(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the '%'. A '%' without two hex digits behind it is copied as
        // it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            std::string hex = text.substr(i + 1, 2);
            char* end = nullptr;
            long value = std::strtol(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 2) {
                out += static_cast<char>(value);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string DefaultDirectory()
{
    // A variable that is set but empty counts as unset, here and below; otherwise the path would
    // be empty or start at the root.
    if (const char* dir = std::getenv("PLOTVUE_SESSION_DIR"); dir && *dir)
        return dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        return std::string(runtime) + "/plotvue";
    return "/tmp/plotvue-" + std::to_string(static_cast<unsigned long>(getuid()));
}

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    // readlink adds no terminator, so one byte is held back for the NUL written below.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return "unknown";
    buffer[n] = '\0';
    return buffer;
}

// Makes the directory (mode 0700) when it is missing, and trusts it only
// when it is a real directory of ours that nobody else may write: anyone
// who could write there could plant links for us to write through. A
// directory that is not ours is left as it is. Empty when trusted, else why
// not.
std::string CheckDirectory(const std::string& dir)
{
    // An existing directory is no failure here; the checks below decide whether it will do.
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
        return std::string("it cannot be made: ") + std::strerror(errno);
    struct stat st {};
    // lstat does not follow a link, so a symbolic link at this path is seen as a link and refused
    // as not a directory.
    if (lstat(dir.c_str(), &st) != 0)
        return std::string("it cannot be used: ") + std::strerror(errno);
    if (!S_ISDIR(st.st_mode))
        return "it is not a directory";
    if (st.st_uid != geteuid())
        return "it belongs to another user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "other users may write to it";
    return {};
}

} // namespace

// Joins the pid with the process's start time, as in "42:81234", so that a later process given the
// same pid has a different identity. When the start time cannot be read, it stays "0".
std::string ProcessIdentity(long pid)
{
    std::string start = "0";
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (std::getline(stat, line)) {
        // Field 22 (starttime); the command name in field 2 may hold blanks
        // and parentheses, so count from the last ')'.
        std::size_t close = line.rfind(')');
        if (close != std::string::npos) {
            std::istringstream rest(line.substr(close + 1));
            std::string field;
            // The text after the ')' begins with field 3, hence the count from 3: in "42 (a b) S
            // 1" the first word read is "S".
            for (int i = 3; i <= 22 && (rest >> field); ++i) {
                if (i == 22)
                    start = field;
            }
        }
    }
    return std::to_string(pid) + ":" + start;
}

bool ProcessAlive(const std::string& identity)
{
    std::size_t colon = identity.find(':');
    char* end = nullptr;
    // strtol stops at the colon, so "42:81234" gives 42. Zero and negative numbers are refused
    // because kill would take them as process groups.
    long pid = std::strtol(identity.c_str(), &end, 10);
    if (pid <= 0 || colon == std::string::npos)
        return false;
    // Signal 0 only tests for existence. EPERM means the process exists but belongs to another
    // user, so it counts as alive.
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM)
        return false;
    // The pid may have been reused by a newer process.
    return ProcessIdentity(pid) == identity;
}

InstanceRegistry& InstanceRegistry::session()
{
    // Built once, on first use, so the message about an unusable folder appears at most once per
    // process.
    static InstanceRegistry registry = [] {
        InstanceRegistry made(DefaultDirectory(), ExecutablePath());
        if (!made.available()) {
            std::fprintf(stderr, "plotvue: session folder %s not used, as %s; running as the only instance\n",
                         made.directory().c_str(), made.distrust().c_str());
            std::fflush(stderr);
        }
        return made;
    }();
    return registry;
}

InstanceRegistry::InstanceRegistry(std::string directory, std::string module)
    : directory_(std::move(directory)), module_(std::move(module)), self_(ProcessIdentity(getpid()))
{
    distrust_ = CheckDirectory(directory_);
    available_ = distrust_.empty();
}

// Returns no records when the file does not exist yet. Each line is a kind character, then fields
// that each follow a tab; lines of another shape are skipped.
std::vector<InstanceRegistry::Record> InstanceRegistry::read() const
{
    std::vector<Record> records;
    std::ifstream in(directory_ + "/instances");
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() < 2 || line[1] != '\t')
            continue;
        Record r;
        r.kind = line[0];
        std::size_t start = 2;
        for (;;) {
            std::size_t tab = line.find('\t', start);
            // Unescaping happens after the split, so a tab restored inside a field cannot divide
            // it. Each record gets at least one field, perhaps an empty one.
            r.fields.push_back(
                Unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        records.push_back(std::move(r));
    }
    return records;
}

// Writes a complete new file and renames it over the old one, so a reader sees either the old
// records or the new ones, never half of them.
bool InstanceRegistry::write(const std::vector<Record>& records) const
{
    std::string text;
    for (const Record& r : records) {
        text += r.kind;
        for (const std::string& f : r.fields)
            text += '\t' + Escape(f);
        text += '\n';
    }
    // A name of this process's own, made afresh: never an existing file,
    // never through a link. One left by a process that died with this pid
    // is stale (changes run under the lock), and goes.
    std::string temp = directory_ + "/instances." + std::to_string(getpid()) + ".new";
    int fd = -1;
    // The second attempt serves only the case where a stale file was in the way and has just been
    // removed; any other error gives up at once.
    for (int attempt = 0; attempt < 2 && fd < 0; ++attempt) {
        fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && (errno != EEXIST || unlink(temp.c_str()) != 0))
            return false;
    }
    if (fd < 0)
        return false;
    bool written = kernel::WriteAll(fd, text.data(), text.size());
    // close can report a write error that came late, so its result counts before the rename
    // replaces the good file.
    if (close(fd) != 0)
        written = false;
    if (!written || std::rename(temp.c_str(), (directory_ + "/instances").c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

// Works in two passes: the first collects the live instances and their modules, the second drops
// what depends on none of them. Windows and instances go with their process, while a class stays
// as long as any instance of its module runs.
void InstanceRegistry::clean(std::vector<Record>& records) const
{
    // Fields: I module identity | C module name ... | W module identity hwnd class [slot]
    std::set<std::string> alive, modulesAlive;
    for (const Record& r : records) {
        if (r.kind == 'I' && r.fields.size() >= 2 && ProcessAlive(r.fields[1])) {
            alive.insert(r.fields[1]);
            modulesAlive.insert(r.fields[0]);
        }
    }
    std::erase_if(records, [&](const Record& r) {
        // After this pass each record has a first field, and each 'I' and 'W' record a second; the
        // callbacks index fields[0] and fields[1] relying on that.
        if (r.fields.empty())
            return true;
        switch (r.kind) {
        case 'I':
        case 'W': return r.fields.size() < 2 || !alive.contains(r.fields[1]);
        case 'C': return !modulesAlive.contains(r.fields[0]);
        default: return true;
        }
    });
}

// The callback must not call another method that uses update: that would open the lock file anew
// and wait for ever on the lock this call holds.
bool InstanceRegistry::update(const std::function<bool(std::vector<Record>&)>& change)
{
    if (!available_)
        return false;
    int fd = open((directory_ + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    bool result = false;
    if (flock(fd, LOCK_EX) == 0) {
        std::vector<Record> records = read();
        clean(records);
        // The result is only passed on to the caller and does not decide whether the records are
        // written: join returns false for a first instance, and its new record must still be kept.
        result = change(records);
        write(records);
        flock(fd, LOCK_UN);
    }
    close(fd);
    return result;
}

bool InstanceRegistry::join()
{
    return update([this](std::vector<Record>& records) {
        // Looks for the same module under a different identity, so a process that joins twice does
        // not take itself for another instance.
        bool other = std::any_of(records.begin(), records.end(), [this](const Record& r) {
            return r.kind == 'I' && r.fields[0] == module_ && r.fields[1] != self_;
        });
        bool present = std::any_of(records.begin(), records.end(),
                                   [this](const Record& r) { return r.kind == 'I' && r.fields[1] == self_; });
        // Keeps one record per process, so join may be called repeatedly, as addClass does.
        if (!present)
            records.push_back({'I', {module_, self_}});
        return other;
    });
}

void InstanceRegistry::leave()
{
    // Removes this process's instance and window records but not its classes; if no other instance
    // is left, the next update by any process drops those.
    update([this](std::vector<Record>& records) {
        std::erase_if(records, [this](const Record& r) {
            return (r.kind == 'I' || r.kind == 'W') && r.fields.size() >= 2 && r.fields[1] == self_;
        });
        return true;
    });
}

bool InstanceRegistry::addClass(const SharedClass& cls)
{
    // The registering instance must count as running for the class to stay.
    join();
    return update([&](std::vector<Record>& records) {
        for (const Record& r : records) {
            // Class names are compared without regard to case, so "Graph" and "GRAPH" are one
            // class.
            if (r.kind == 'C' && r.fields[0] == module_ && r.fields.size() >= 2 &&
                strcasecmp(r.fields[1].c_str(), cls.name.c_str()) == 0)
                return false;
        }
        // findClass reads these eight fields back by position, so the order here and there must
        // stay the same.
        records.push_back({'C',
                           {module_, cls.name, std::to_string(cls.style), cls.procName, cls.iconName, cls.cursorName,
                            cls.background, cls.menuName}});
        return true;
    });
}

std::optional<SharedClass> InstanceRegistry::findClass(const std::string& name)
{
    // The callback copies the class out, since the records exist only while update runs.
    std::optional<SharedClass> found;
    update([&](std::vector<Record>& records) {
        for (const Record& r : records) {
            if (r.kind != 'C' || r.fields.size() < 8 || r.fields[0] != module_ ||
                strcasecmp(r.fields[1].c_str(), name.c_str()) != 0)
                continue;
            SharedClass c;
            c.name = r.fields[1];
            c.style = static_cast<WORD>(std::strtoul(r.fields[2].c_str(), nullptr, 10));
            c.procName = r.fields[3];
            c.iconName = r.fields[4];
            c.cursorName = r.fields[5];
            c.background = r.fields[6];
            c.menuName = r.fields[7];
            found = c;
            break;
        }
        return false;
    });
    return found;
}

bool InstanceRegistry::removeClass(const std::string& name)
{
    return update([&](std::vector<Record>& records) {
        for (const Record& r : records) {
            // Only windows of other processes block the removal; this process's own windows are
            // not considered here.
            if (r.kind == 'W' && r.fields.size() >= 4 && r.fields[0] == module_ && r.fields[1] != self_ &&
                strcasecmp(r.fields[3].c_str(), name.c_str()) == 0)
                return false;
        }
        std::erase_if(records, [&](const Record& r) {
            return r.kind == 'C' && r.fields.size() >= 2 && r.fields[0] == module_ &&
                   strcasecmp(r.fields[1].c_str(), name.c_str()) == 0;
        });
        // Also true when no such class was recorded.
        return true;
    });
}

// The window is recorded even when no slot is asked for, because removeClass relies on these
// records.
int InstanceRegistry::addWindow(HWND hwnd, const std::string& className, int cascadeSlots)
{
    int slot = -1;
    update([&](std::vector<Record>& records) {
        Record entry{'W', {module_, self_, std::to_string(hwnd), className}};
        if (cascadeSlots > 0) {
            // Fields 4 on: the cascade slot, of a window of any program of
            // the session, as Windows cascades them all.
            int last = -1;
            // Records keep the order in which they were added, so the last valid slot found
            // belongs to the newest cascaded window still listed.
            for (const Record& r : records) {
                if (r.kind == 'W' && r.fields.size() >= 5 && !r.fields[4].empty()) {
                    char* end = nullptr;
                    long value = std::strtol(r.fields[4].c_str(), &end, 10);
                    // Ignores text that is not wholly a number, and the upper limit keeps last + 1
                    // from overflowing.
                    if (*end == '\0' && value >= 0 && value < INT_MAX)
                        last = static_cast<int>(value);
                }
            }
            // With 10 slots, a last slot of 3 gives 4, and 9 wraps round to 0; with no earlier
            // window, last is -1 and the slot is 0.
            slot = (last + 1) % cascadeSlots;
            entry.fields.push_back(std::to_string(slot));
        }
        records.push_back(std::move(entry));
        return true;
    });
    return slot;
}

void InstanceRegistry::removeWindow(HWND hwnd)
{
    update([&](std::vector<Record>& records) {
        std::erase_if(records, [&](const Record& r) {
            // Handle values are meaningful only within a process, so the identity must match as
            // well as the number.
            return r.kind == 'W' && r.fields.size() >= 3 && r.fields[1] == self_ && r.fields[2] == std::to_string(hwnd);
        });
        return true;
    });
}

} // namespace user
