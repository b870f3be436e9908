// SPDX-License-Identifier: Apache-2.0
#pragma once
// Runs article searches on a thread of their own, with its own attachment to
// the company and the article index (IndiceArticulos) kept there, so neither
// the database nor an index build ever holds up the window. The index is
// built on one more thread and attachment; until it is ready the plain query
// answers. Answers come back
// on the window's thread through Entregar; a request made while an older one
// still waits replaces it, and the caller drops answers it no longer wants.
#include "editors/IndiceArticulos.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace sx {

struct RespuestaBusqueda {
    int numero = 0;
    FilasArticulos filas;
    bool ok = true;
    bool fallaConexion = false; // the company could not be opened
    long errorNumero = 0;
    QString errorDescripcion;
    QString errorFuente;
    bool conIndice = false; // answered from the index, not by the plain query
};

class BuscadorArticulos : public QObject {
    Q_OBJECT
public:
    // entregar runs on the thread of this object for every answer.
    explicit BuscadorArticulos(std::function<void(const RespuestaBusqueda &)> entregar, QObject *parent = nullptr);
    ~BuscadorArticulos() override; // waits for the search at work, if any

    // Queues a search of the company at cadenaConexion; returns its number
    // (ascending). Never waits.
    int Pedir(const QString &cadenaConexion, const PeticionBusqueda &p);
    // Answers the thread has sent so far (some may not have arrived yet).
    int Enviadas() const { return enviadas_->load(); }

private:
    class Trabajador;
    QThread hilo_;
    Trabajador *trabajador_ = nullptr;
    std::function<void(const RespuestaBusqueda &)> entregar_;
    std::shared_ptr<std::atomic<int>> ultimo_ = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> enviadas_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace sx
