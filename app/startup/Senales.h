#pragma once
// Ctrl+C and kill end the program as closing its windows would. Firebird's
// embedded engine catches SIGINT and SIGTERM for its own shutdown and does not
// end the process, so the program takes them first.
namespace sx {

// Installs the handlers (once); call after the QApplication exists and before
// the first database attachment. Each signal quits the event loop.
void AtenderSenalesDeTerminacion();

} // namespace sx
