// SPDX-License-Identifier: Apache-2.0
#pragma once
// Thin driver layer over libfbclient. Operations here may throw DbError; the
// statement helpers above catch and report as the program's conventions say.
#include "db/Conexion.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "db/Valor.h"
