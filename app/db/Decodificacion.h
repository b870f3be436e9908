// SPDX-License-Identifier: Apache-2.0
#pragma once
// Inside the driver only: output descriptors and the reading of column values.
#include "db/Valor.h"

#include <vector>

#include <ibase.h>

namespace sx::db::fb {

// An output descriptor with a buffer for every column.
class Descriptor {
public:
    explicit Descriptor(int n) { reservar(n); }
    XSQLDA *da() { return reinterpret_cast<XSQLDA *>(mem_.data()); }
    void reservar(int n)
    {
        n = std::max(n, 1);
        mem_.assign(XSQLDA_LENGTH(n), 0);
        da()->version = SQLDA_VERSION1;
        da()->sqln = static_cast<ISC_SHORT>(n);
    }
    void prepararBuffers()
    {
        XSQLDA *d = da();
        datos_.assign(d->sqld, {});
        nulos_.assign(d->sqld, 0);
        for (int i = 0; i < d->sqld; ++i) {
            XSQLVAR &v = d->sqlvar[i];
            int largo = v.sqllen;
            if ((v.sqltype & ~1) == SQL_VARYING)
                largo += 2;
            datos_[i].assign(std::max(largo, 1) + 8, 0);
            v.sqldata = datos_[i].data();
            v.sqlind = &nulos_[i];
        }
    }

private:
    std::vector<char> mem_;
    std::vector<std::vector<char>> datos_;
    std::vector<ISC_SHORT> nulos_;
};

// The value of one fetched column; blobs are read through db and tr.
Valor leerValor(XSQLVAR &v, isc_db_handle *db, isc_tr_handle *tr);

// The statement's type (isc_info_sql_stmt_*), 0 when the engine does not say.
int tipoSentencia(isc_stmt_handle *stmt);

} // namespace sx::db::fb
