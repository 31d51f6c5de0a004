// The system's requests to open documents: the command line as GApplication reads it (files
// at first launch), and the single instance that forwards a later launch's files over D-Bus.
#pragma once

#include <string>
#include <vector>

#include <gio/gio.h>

namespace penwick::platform {

// The process's own arguments, for GApplication alone; nothing else reads them.
std::vector<std::string> process_arguments();

GApplicationFlags application_flags(bool automation);

// The files of an "open" request as URLs, in the system's order.
std::vector<std::string> urls_of(GFile **files, gint count);

} // namespace penwick::platform
