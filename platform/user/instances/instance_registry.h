// The session's registry of running instances, shared by every process of
// the user's session: which instances of a program run, which window
// classes they registered, and which windows of those classes live. It is a
// small text file in $PLOTVUE_SESSION_DIR, else $XDG_RUNTIME_DIR/plotvue,
// else /tmp/plotvue-$UID (made with mode 0700 when missing; used only when
// the user owns it and nobody else may write it), changed only under an
// exclusive flock of the file "lock" beside it and replaced whole through a
// new file and a rename.
// Entries of processes that died are dropped on every change (a process is
// recognised by its pid and its start time); the classes of a program go
// when none of its instances is left, as Windows frees a module's classes.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace user {

// A class as another instance of the same program can rebuild it: the
// window procedure by its exported name, the icon and menu by resource name.
struct SharedClass {
    std::string name;
    WORD style = 0;
    std::string procName;   // the export's name, empty when not exported
    std::string iconName;   // a resource name key ("GRAFEL", "#1"), or a
                            // standard icon ("IDI:32512"), or empty
    std::string cursorName; // the same for the cursor ("IDC:32512")
    std::string background; // "sys:N" for COLOR_N + 1, "rgb:RRGGBB", or empty
    std::string menuName;
};

class InstanceRegistry {
public:
    // The registry of this session for the running program (its module is
    // the executable's real path).
    static InstanceRegistry& session();

    InstanceRegistry(std::string directory, std::string module);

    // False when the directory cannot be made or trusted: the instance then
    // runs on its own, as if it were the only one. The session's registry
    // says why on standard error.
    bool available() const { return available_; }
    // Why the directory is not used ("other users may write to it"), empty
    // when it is.
    const std::string& distrust() const { return distrust_; }
    const std::string& directory() const { return directory_; }

    // Enters this process; true when another live instance of the program
    // runs already.
    bool join();
    void leave();

    // False when a live instance of the program has registered that class.
    bool addClass(const SharedClass& cls);
    std::optional<SharedClass> findClass(const std::string& name);
    // False (and nothing removed) while a window of the class lives in
    // another instance.
    bool removeClass(const std::string& name);

    // Enters a window. With cascadeSlots above 0 it also takes the window's
    // place in the cascade of default-placed windows that every instance
    // of the session shares: the slot after that of the last such window
    // still open, from 0 and round after cascadeSlots - 1. The slot, or -1
    // when none was asked for or the registry is not used.
    int addWindow(HWND hwnd, const std::string& className, int cascadeSlots = 0);
    void removeWindow(HWND hwnd);

private:
    struct Record {
        char kind = 0; // 'I' instance, 'C' class, 'W' window
        std::vector<std::string> fields;
    };
    // Runs change on the cleaned records under the lock and writes them back
    // when it returns true.
    bool update(const std::function<bool(std::vector<Record>&)>& change);
    std::vector<Record> read() const;
    bool write(const std::vector<Record>& records) const;
    void clean(std::vector<Record>& records) const;

    std::string directory_;
    std::string module_;
    std::string self_; // "pid:starttime"
    bool available_ = false;
    std::string distrust_;
};

// True when a process of that identity ("pid:starttime") still runs.
bool ProcessAlive(const std::string& identity);
// This process's identity, or that of another process by pid.
std::string ProcessIdentity(long pid);

} // namespace user
