// SPDX-License-Identifier: Apache-2.0
#pragma once
// Ctrl+C and kill end the program at once: no question of the close protocol is
// asked (nobody may be watching the screen), every open transaction is rolled
// back and the process then dies of the signal it got, as a terminated program
// does. Closing the windows, and a desktop logout through the session manager,
// still go through the close protocol. Firebird's client library catches
// SIGINT and SIGTERM for an engine shutdown of its own and does not end the
// process; the program's handlers replace its.
namespace sx {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP (once); call after the
// QApplication exists. The signal is acted on from the event loop, also from a
// modal dialog's.
void AtenderSenalesDeTerminacion();

} // namespace sx
