// SPDX-License-Identifier: Apache-2.0
#pragma once
// Inside the driver only: RAII owners of the Firebird handles and the status check.
#include "db/DbError.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <utility>

#include <ibase.h>

namespace sx::db::fb {

inline const QString kFuenteFirebird = QStringLiteral("Firebird");
inline const QString kFuenteConexion = QStringLiteral("Conexion");
inline const QString kFuenteRecordset = QStringLiteral("Recordset");

// Throws DbError with the whole status text when the call failed.
void comprobar(const ISC_STATUS *estado);

// Move-only owner of one handle; Soltar releases it quietly (destructors never throw).
template <typename H, void (*Soltar)(H &) noexcept>
class Manija {
public:
    Manija() = default;
    Manija(const Manija &) = delete;
    Manija &operator=(const Manija &) = delete;
    Manija(Manija &&o) noexcept : h_(std::exchange(o.h_, 0)) {}
    Manija &operator=(Manija &&o) noexcept
    {
        if (this != &o) {
            soltar();
            h_ = std::exchange(o.h_, 0);
        }
        return *this;
    }
    ~Manija() { soltar(); }

    H *handle() { return &h_; }
    bool valido() const { return h_ != 0; }
    void soltar() noexcept
    {
        if (h_) {
            Soltar(h_);
            h_ = 0; // nothing more can be done when the engine refuses
        }
    }

protected:
    H h_ = 0;
};

inline void desconectarEnSilencio(isc_db_handle &h) noexcept
{
    ISC_STATUS_ARRAY st{};
    isc_detach_database(st, &h);
}

inline void deshacerEnSilencio(isc_tr_handle &h) noexcept
{
    ISC_STATUS_ARRAY st{};
    isc_rollback_transaction(st, &h);
}

inline void liberarSentencia(isc_stmt_handle &h) noexcept
{
    ISC_STATUS_ARRAY st{};
    isc_dsql_free_statement(st, &h, DSQL_drop);
}

inline void cerrarBlob(isc_blob_handle &h) noexcept
{
    ISC_STATUS_ARRAY st{};
    isc_close_blob(st, &h);
}

class Adjunto : public Manija<isc_db_handle, desconectarEnSilencio> {
public:
    // Throws and keeps the handle when the engine refuses to detach.
    void desconectar()
    {
        if (!h_)
            return;
        ISC_STATUS_ARRAY st{};
        isc_detach_database(st, &h_);
        comprobar(st);
        h_ = 0;
    }
};

// A transaction left open rolls back when its owner goes.
class Transaccion : public Manija<isc_tr_handle, deshacerEnSilencio> {
public:
    // Read committed, record version (or a snapshot when asked), write; no
    // wait unless the string asks to wait. Tables in reservas are reserved for protected write: others may
    // read them but not write them until this transaction ends, and the start
    // waits up to segundosEspera for the writers already at work.
    void iniciar(isc_db_handle *db, bool sinEspera, const QStringList &reservas = {}, int segundosEspera = 0,
                 bool instantanea = false)
    {
        std::string tpb{char(isc_tpb_version3), char(isc_tpb_write)};
        if (instantanea) {
            tpb += char(isc_tpb_concurrency);
        } else {
            tpb += char(isc_tpb_read_committed);
            tpb += char(isc_tpb_rec_version);
        }
        if (reservas.isEmpty()) {
            tpb += char(sinEspera ? isc_tpb_nowait : isc_tpb_wait);
        } else {
            tpb += char(isc_tpb_wait);
            tpb += char(isc_tpb_lock_timeout);
            tpb += char(4);
            for (int i = 0; i < 4; ++i)
                tpb += char((segundosEspera >> (8 * i)) & 0xFF);
            for (const QString &tabla : reservas) {
                const QByteArray nombre = tabla.toUtf8();
                tpb += char(isc_tpb_lock_write);
                tpb += char(nombre.size());
                tpb.append(nombre.constData(), static_cast<size_t>(nombre.size()));
                tpb += char(isc_tpb_protected);
            }
        }
        ISC_STATUS_ARRAY st{};
        isc_start_transaction(st, &h_, 1, db, static_cast<unsigned short>(tpb.size()), tpb.data());
        comprobar(st);
    }
    // On failure the transaction stays open, so the caller can still roll it back.
    void confirmar()
    {
        ISC_STATUS_ARRAY st{};
        isc_commit_transaction(st, &h_);
        comprobar(st);
        h_ = 0;
    }
    void deshacer()
    {
        ISC_STATUS_ARRAY st{};
        isc_rollback_transaction(st, &h_);
        comprobar(st);
        h_ = 0;
    }
};

class Sentencia : public Manija<isc_stmt_handle, liberarSentencia> {
public:
    explicit Sentencia(isc_db_handle *db)
    {
        ISC_STATUS_ARRAY st{};
        isc_dsql_allocate_statement(st, db, &h_);
        comprobar(st);
    }
};

class BlobAbierto : public Manija<isc_blob_handle, cerrarBlob> {
public:
    BlobAbierto(isc_db_handle *db, isc_tr_handle *tr, ISC_QUAD *id)
    {
        ISC_STATUS_ARRAY st{};
        isc_open_blob2(st, db, tr, &h_, id, 0, nullptr);
        comprobar(st);
    }
    QByteArray leerTodo()
    {
        QByteArray datos;
        char trozo[32768];
        for (;;) {
            ISC_STATUS_ARRAY st{};
            unsigned short leido = 0;
            const ISC_STATUS r = isc_get_segment(st, &h_, &leido, sizeof trozo, trozo);
            if (r == 0 || r == isc_segment) {
                datos.append(trozo, leido);
                continue;
            }
            if (r == isc_segstr_eof)
                break;
            comprobar(st);
            break;
        }
        return datos;
    }
};

} // namespace sx::db::fb
