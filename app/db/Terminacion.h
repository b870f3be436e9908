// SPDX-License-Identifier: Apache-2.0
#pragma once
// Ending the database client of a process that is being terminated.
namespace sx::db {

// Sets the client library up now. It installs its own SIGINT and SIGTERM
// handlers on its first attachment, which start an engine shutdown of their
// own and do not end the process; a program that handles those signals itself
// calls this first and then installs its handlers over them.
void IniciarCliente() noexcept;

// Rolls back the open transaction of every live connection, then shuts the
// client library down, which closes every attachment (waiting at most
// msEspera). Connection objects are left only to be destroyed. Returns how
// many transactions were rolled back.
int TerminarConexiones(int msEspera) noexcept;

} // namespace sx::db
