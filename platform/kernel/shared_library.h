// A shared library opened at run time, for a dependency that only some
// processes need: its functions are looked up into a table of pointers of
// their own types, all or none.
#pragma once

#include <mutex>
#include <string>

namespace kernel {

class SharedLibrary {
public:
    // Opens the file (a name the dynamic loader searches for, such as
    // "libcups.so.2"); a file that can't be loaded leaves it incomplete.
    explicit SharedLibrary(const std::string& file);
    // Closes it again unless keep() was called.
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Looks a function up into `slot`, which keeps its declared type.
    template <class Function>
    void get(Function& slot, const char* symbol)
    {
        slot = reinterpret_cast<Function>(lookup(symbol));
        complete_ = complete_ && slot != nullptr;
    }

    // Opened, and every get() so far found its function.
    bool complete() const { return complete_; }
    // Leaves the library loaded for the life of the process, so that the
    // pointers looked up stay good.
    void keep() { handle_ = nullptr; }

private:
    void* lookup(const char* symbol) const;

    void* handle_ = nullptr;
    bool complete_ = false;
};

// A table of one library's functions, loaded on first use and kept for the
// life of the process. `fill` looks every function of the table up.
template <class Table>
class LibraryTable {
public:
    using Fill = void (*)(SharedLibrary& library, Table& table);

    LibraryTable(const char* file, Fill fill) : file_(file), fill_(fill) {}

    // The functions, or nullptr when the library can't be loaded or lacks
    // one of them.
    const Table* get()
    {
        std::call_once(loaded_, [this] {
            SharedLibrary library(file_);
            fill_(library, table_);
            if (library.complete()) {
                library.keep();
                found_ = &table_;
            }
        });
        return found_;
    }

    // Another file to load, for tests; only before the first get().
    void setFile(const char* file) { file_ = file; }

private:
    std::string file_;
    Fill fill_;
    std::once_flag loaded_;
    Table table_{};
    const Table* found_ = nullptr;
};

} // namespace kernel
