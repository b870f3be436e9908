// SPDX-License-Identifier: Apache-2.0
#pragma once
// Reads that run on a worker thread while the window keeps answering. Each
// Iniciar takes a request number; the answer comes back to this object's
// thread (the window's) through a QFutureWatcher and is applied only while its
// request is still the current one, so an answer to dates, a list or a company
// the user has since left is dropped.
//
// The worker runs on Qt's global thread pool, which QCoreApplication waits for
// when the program ends (a read is short: it never holds the exit for long).
// The read gets only values copied on the window's thread (a connection
// string, ids, dates) and must not touch widgets, Estado() or Mensajes: see
// OrigenLectura::Fondo. Destroying this object (its window closed) drops every
// answer still to come; the read itself ends on its own and frees its result.
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <functional>
#include <memory>

namespace sx {

class LecturaEnFondo : public QObject {
    Q_OBJECT
public:
    explicit LecturaEnFondo(QObject *padre = nullptr) : QObject(padre) {}
    ~LecturaEnFondo() override;

    // Starts leer on a worker and returns the request's number. When it ends,
    // aplicar gets its result on this object's thread, unless a later Iniciar
    // or Descartar came in between. The result is aplicar's own: it may move
    // parts of it away instead of copying them.
    template <class R>
    int Iniciar(std::function<R()> leer, std::function<void(R &)> aplicar)
    {
        const int numero = ++actual_;
        auto promesa = std::make_shared<QPromise<R>>();
        auto *vigilante = new QFutureWatcher<R>(this);
        connect(vigilante, &QFutureWatcherBase::finished, this, [this, vigilante, numero, aplicar] {
            vigilante->deleteLater();
            terminar();
            if (numero != actual_ || vigilante->future().resultCount() == 0)
                return; // stale or never answered: dropped
            R resultado = vigilante->future().takeResult();
            aplicar(resultado);
            emit aplicada(numero);
        });
        vigilante->setFuture(promesa->future());
        empezar();
        promesa->start();
        QThreadPool::globalInstance()->start([promesa, leer] {
            promesa->addResult(leer());
            promesa->finish();
        });
        return numero;
    }

    // The answer of the current request, if it is still to come, will be dropped.
    void Descartar() { ++actual_; }
    // The number of the current request (0 before the first).
    int Actual() const { return actual_; }
    // Requests of this object whose worker has not ended yet.
    int EnCurso() const { return enCurso_; }
    // Over the whole program: requests started whose answer has been neither
    // applied nor dropped yet (tests wait on it).
    static int Pendientes();

signals:
    // After aplicar ran for request numero.
    void aplicada(int numero);

private:
    void empezar();
    void terminar();

    int actual_ = 0;
    int enCurso_ = 0;
};

} // namespace sx
