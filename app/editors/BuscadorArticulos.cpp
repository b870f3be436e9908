// SPDX-License-Identifier: Apache-2.0
#include "editors/BuscadorArticulos.h"

#include "db/Driver.h"

#include <chrono>
#include <future>

namespace sx {

class BuscadorArticulos::Trabajador : public QObject {
public:
    Trabajador(std::shared_ptr<std::atomic<int>> ultimo, std::shared_ptr<std::atomic<int>> enviadas)
        : ultimo_(std::move(ultimo)), enviadas_(std::move(enviadas))
    {}

    RespuestaBusqueda Atender(int numero, const QString &cadena, const PeticionBusqueda &p)
    {
        RespuestaBusqueda r;
        r.numero = numero;
        try {
            if (cadena != cadena_ || !c_.abierta()) {
                if (cadena != cadena_)
                    olvidarIndice();
                cerrar();
                c_.setConnectionString(cadena);
                try {
                    c_.abrir();
                } catch (...) {
                    r.fallaConexion = true;
                    throw;
                }
                cadena_ = cadena;
            }
            if (!IndiceArticulos::RegistroDisponible(c_)) {
                // Without the record of changes an index could go stale.
                olvidarIndice();
                r.filas = BuscarArticulosSql(c_, p);
            } else if (tomarIndice()) {
                indice_->Actualizar(c_);
                r.filas = indice_->Buscar(p);
                r.conIndice = true;
            } else {
                // The index is still being built: the plain query answers meanwhile.
                r.filas = BuscarArticulosSql(c_, p);
            }
        } catch (const db::DbError &e) {
            fallo(r, e.numero, e.descripcion, e.fuente);
        } catch (const std::exception &e) {
            fallo(r, 0, QString::fromLocal8Bit(e.what()), QStringLiteral("Saldexa"));
        }
        return r;
    }

    // A newer request is queued behind this one: it will answer instead.
    bool Superada(int numero) const { return numero < ultimo_->load(); }
    void Contar() { enviadas_->fetch_add(1); }

    ~Trabajador() override
    {
        olvidarIndice();
        cerrar();
    }

private:
    // True when the index is ready; starts building it, on a thread and an
    // attachment of its own, when nobody is.
    bool tomarIndice()
    {
        if (indice_)
            return true;
        if (!construccion_.valid()) {
            cancelar_ = std::make_shared<std::atomic<bool>>(false);
            construccion_ = std::async(std::launch::async, [cadena = cadena_, cancelar = cancelar_] {
                db::Conexion c;
                c.setConnectionString(cadena);
                c.abrir();
                auto indice = std::make_unique<IndiceArticulos>();
                indice->Construir(c, cancelar.get());
                c.cerrar();
                return indice;
            });
        }
        if (construccion_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        try {
            indice_ = construccion_.get();
        } catch (const db::DbError &) {
            // The next search starts another build; this one is answered plainly.
            return false;
        }
        return true;
    }

    void olvidarIndice()
    {
        if (construccion_.valid()) {
            cancelar_->store(true);
            construccion_.wait();
            construccion_ = {};
        }
        indice_.reset();
    }

    void fallo(RespuestaBusqueda &r, long numero, const QString &descripcion, const QString &fuente)
    {
        r.ok = false;
        r.filas.clear();
        r.errorNumero = numero;
        r.errorDescripcion = descripcion;
        r.errorFuente = fuente;
        // The next request opens the company again; the index keeps its place.
        cerrar();
    }

    void cerrar() noexcept
    {
        try {
            if (c_.abierta())
                c_.cerrar();
        } catch (...) {}
    }

    std::shared_ptr<std::atomic<int>> ultimo_;
    std::shared_ptr<std::atomic<int>> enviadas_;
    QString cadena_;
    db::Conexion c_;
    std::unique_ptr<IndiceArticulos> indice_;
    std::future<std::unique_ptr<IndiceArticulos>> construccion_;
    std::shared_ptr<std::atomic<bool>> cancelar_;
};

BuscadorArticulos::BuscadorArticulos(std::function<void(const RespuestaBusqueda &)> entregar, QObject *parent)
    : QObject(parent), entregar_(std::move(entregar))
{
    hilo_.setObjectName(QStringLiteral("BuscadorArticulos"));
    trabajador_ = new Trabajador(ultimo_, enviadas_);
    trabajador_->moveToThread(&hilo_);
    connect(&hilo_, &QThread::finished, trabajador_, &QObject::deleteLater);
    hilo_.start();
}

BuscadorArticulos::~BuscadorArticulos()
{
    hilo_.quit();
    hilo_.wait();
}

int BuscadorArticulos::Pedir(const QString &cadenaConexion, const PeticionBusqueda &p)
{
    const int numero = ultimo_->fetch_add(1) + 1;
    Trabajador *t = trabajador_;
    // The destructor waits for the thread, so this object outlives every
    // request at work; answers still queued when it goes are dropped with it.
    BuscadorArticulos *yo = this;
    QMetaObject::invokeMethod(
        t,
        [t, yo, numero, cadenaConexion, p] {
            if (t->Superada(numero))
                return;
            RespuestaBusqueda r = t->Atender(numero, cadenaConexion, p);
            t->Contar();
            QMetaObject::invokeMethod(
                yo, [yo, r = std::move(r)] { yo->entregar_(r); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    return numero;
}

} // namespace sx
