// SPDX-License-Identifier: Apache-2.0
#pragma once
// Turns the driver's text of a failure into the user's message, kept in UltimoError.
#include <QString>

namespace sx::db {

// Sets Estado().UltimoError to the message of the first known pattern found in
// the text (case ignored), or to empty text when none is found.
void F_TraducirError(const QString &textoError);

} // namespace sx::db
