/*
 * Holds one export table for the process and searches it linearly, the first match winning. Until
 * RegisterModuleExports is called the lookups find nothing. Entries are not copied, so the
 * pointers returned lead into the registered array.
 */
#include "platform/kernel/resources/module_exports.h"

namespace kernel {

namespace {

struct ExportRegistry {
    std::span<const ModuleExport> exports;
    ModuleDefinition definition;
};

ExportRegistry& Registry()
{
    // Built on the first call, so registering from a static initialiser does not depend on
    // initialisation order.
    static ExportRegistry registry;
    return registry;
}

} // namespace

void RegisterModuleExports(std::span<const ModuleExport> exports, const ModuleDefinition& definition)
{
    Registry().exports = exports;
    Registry().definition = definition;
}

const ModuleExport* FindExport(std::string_view name)
{
    for (const ModuleExport& entry : Registry().exports) {
        // A null name must not reach the comparison; such an entry can still be found by ordinal
        // or address.
        if (entry.name && name == entry.name)
            return &entry;
    }
    return nullptr;
}

const ModuleExport* FindExportByOrdinal(uint16_t ordinal)
{
    for (const ModuleExport& entry : Registry().exports) {
        if (entry.ordinal == ordinal)
            return &entry;
    }
    return nullptr;
}

const ModuleExport* FindExportByAddress(ExportAddress address)
{
    for (const ModuleExport& entry : Registry().exports) {
        if (entry.address == address)
            return &entry;
    }
    return nullptr;
}

std::span<const ModuleExport> ModuleExports()
{
    return Registry().exports;
}

const ModuleDefinition& RegisteredModuleDefinition()
{
    return Registry().definition;
}

} // namespace kernel
