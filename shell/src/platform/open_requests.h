// The system's requests to open documents: the command line as GApplication reads it (files
// at first launch), and the single instance that forwards a later launch's command line over
// D-Bus.
#pragma once

#include <string>
#include <vector>

#include <gio/gio.h>

namespace penwick::platform {

// The process's own arguments, for GApplication alone; nothing else reads them.
std::vector<std::string> process_arguments();

GApplicationFlags application_flags(bool automation);
// Keeps GApplication's own refusal of options it does not know (no option is ours).
void refuse_unknown_options(GApplication *application);

// The files of an "open" request as URLs, in the system's order.
std::vector<std::string> urls_of(GFile **files, gint count);

// One argument of a command line as a URL: a URL stays exactly as given (a GFile would drop
// the host of a file URL, which then named a local file), a path becomes the file URL of the
// path, resolved against `cwd` when relative.
std::string url_of_argument(const char *argument, const char *cwd);

// The files named on a command line (the first argument is the program), as URLs.
std::vector<std::string> urls_of(GApplicationCommandLine *command_line);

} // namespace penwick::platform
