// SPDX-License-Identifier: Apache-2.0
#pragma once
// Turns the driver's text of a failure into the user's message, kept in UltimoError.
#include <QString>

namespace sx::db {

// The message of the first known pattern found in the text (case ignored), or
// empty text when none is found. Touches nothing shared, so a worker thread may call it.
QString TraducirError(const QString &textoError);

// Sets Estado().UltimoError to TraducirError(textoError).
void F_TraducirError(const QString &textoError);

} // namespace sx::db
