// The module's export table, read by the build from the EXPORTS of the module
// definition (resources/plotvue.def), with the rest of that definition. USER
// resolves a window procedure that another instance registered by its name.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kernel {

// An exported procedure's address; cast back to its real type by the caller.
using ExportAddress = void (*)();

struct ModuleExport {
    const char* name;
    uint16_t ordinal;
    ExportAddress address;
};

struct ModuleDefinition {
    const char* name = "";          // NAME
    const char* description = "";   // DESCRIPTION
    const char* exeType = "";       // EXETYPE
    bool protectedModeOnly = false; // PROTMODE
    bool multipleData = false;      // DATA MULTIPLE: one data segment per instance
    uint16_t heapSize = 0;          // HEAPSIZE
    uint16_t stackSize = 0;         // STACKSIZE
};

// Called by the generated table before main runs; a later call replaces the
// earlier table. The span must stay valid (the generated table is static).
void RegisterModuleExports(std::span<const ModuleExport> exports, const ModuleDefinition& definition);

// Lookup by exact name, and by ordinal; nullptr when not exported.
const ModuleExport* FindExport(std::string_view name);
const ModuleExport* FindExportByOrdinal(uint16_t ordinal);
// The name under which an address is exported, or nullptr.
const ModuleExport* FindExportByAddress(ExportAddress address);

std::span<const ModuleExport> ModuleExports();
const ModuleDefinition& RegisteredModuleDefinition();

} // namespace kernel
