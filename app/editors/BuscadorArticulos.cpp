// SPDX-License-Identifier: Apache-2.0
#include "editors/BuscadorArticulos.h"

#include "db/Driver.h"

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
                    indice_.Vaciar();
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
            if (IndiceArticulos::RegistroDisponible(c_)) {
                indice_.Actualizar(c_);
                r.filas = indice_.Buscar(p);
                r.conIndice = true;
            } else {
                // Without the record of changes an index could go stale.
                indice_.Vaciar();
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

    ~Trabajador() override { cerrar(); }

private:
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
    IndiceArticulos indice_;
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
