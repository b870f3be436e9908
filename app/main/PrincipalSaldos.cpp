// SPDX-License-Identifier: Apache-2.0
// The main window's balances list: read on a worker at the "Saldos al" day,
// shown when the answer comes, printed and exported as shown.
#include "main/Principal.h"

#include "db/EstadoConexion.h"
#include "informes/InformesMonedero.h"
#include "main/ConfigGrid.h"
#include "main/Grid.h"
#include "main/ImprimirInforme.h"
#include "main/Listas.h"
#include "monedero/LecturaFondo.h"
#include "monedero/Movimientos.h"
#include "ui/Mensajes.h"

#include <QDateEdit>
#include <QDir>
#include <QLabel>

#include <algorithm>

namespace sx {

// What a worker's read of the balances list hands back to the window.
struct RespuestaSaldos {
    QString cadena; // the company it was read from
    QDate al;       // null: today's running balances
    QDate dia;      // the day the figures stand at
    bool ok = false;
    QString error;
    QStringList columnas; // the grid's columns the cells were made for
    CeldasSaldos celdas;
};

void Principal::cargarSaldos()
{
    // Only values cross to the worker: the connection string, the day.
    const QString cadena = db::F_CadenaConexion(db::BD_EMPRESA);
    const QDate hoy = QDate::currentDate();
    // Up to today the running balances are the answer; a past day's come from the ledger.
    diaSaldos_ = saldosAl_->date();
    const QDate al = diaSaldos_ < hoy ? diaSaldos_ : QDate();
    panel1_->setText(QStringLiteral("Leyendo los saldos..."));
    panel2_->clear();
    const QDate dia = std::min(diaSaldos_, hoy);
    // The cells, their name order and the total are made on the worker too:
    // at a big shop's size they, not the reading, held the window.
    const QStringList columnas = ColumnasGrid(grid_);
    const bool porNombre = ListaSaldosPorNombre(grid_, saldosNuevos_);
    lecturaLista_->Iniciar<RespuestaSaldos>(
        [cadena, al, dia, columnas, porNombre] {
            RespuestaSaldos r;
            r.cadena = cadena;
            r.al = al;
            r.dia = dia;
            r.columnas = columnas;
            OrigenLectura origen = OrigenLectura::Fondo(cadena);
            // Ordered here, the grid's way, while the balances are read: the
            // database's sort of every customer cost more.
            QVector<SaldoCliente> filas;
            r.ok = LeerSaldosClientes(filas, al, origen, false, porNombre ? OrdenNombres(OrdenTextos) : OrdenNombres());
            r.error = origen.error;
            if (r.ok)
                r.celdas = PrepararListaSaldos(filas, columnas, porNombre);
            // The rows read go here: freeing them is work too.
            return r;
        },
        [this](RespuestaSaldos &r) { mostrarSaldos(r); });
}

void Principal::mostrarSaldos(RespuestaSaldos &r)
{
    // Another company was opened meanwhile: this answer is not about it.
    if (r.cadena != db::F_CadenaConexion(db::BD_EMPRESA) || clave_ != kListaSaldosClientes)
        return;
    // The columns changed while the worker read (another layout stored):
    // cells made for other columns are not put in; the list is read again.
    if (r.ok && r.columnas != ColumnasGrid(grid_)) {
        cargarSaldos();
        return;
    }
    grid_->SuspendDrawing();
    if (r.ok) {
        // The cells are moved in: copying them, and freeing the old rows here, held the window.
        LlenarListaSaldosClientes(grid_, std::move(r.celdas));
        saldosNuevos_ = false;
    } else {
        grid_->RemoveAllRows();
    }
    diaMostrado_ = r.dia;
    panel1_->setText(kTextoRegistros + QString::number(grid_->RowCount()));
    panel2_->setText((r.al.isValid() ? QStringLiteral("Total de saldos al %1: ").arg(TextoFechaPantalla(r.al))
                                     : QStringLiteral("Total de saldos: "))
                     + TextoDinero(r.ok ? r.celdas.total : 0));
    if (!clienteVolver_.isEmpty()) {
        const int fila = grid_->FindRow(QStringLiteral("CLIENTE_ID"), clienteVolver_);
        if (fila > 0)
            grid_->SetCurCell(fila, std::max(1, columnaVolver_));
        clienteVolver_.clear();
    }
    grid_->ResumeDrawing();
    if (!r.ok)
        MsgBox(r.error.isEmpty() ? QStringLiteral("No se pudo abrir la base de datos de la empresa.") : r.error,
               Icono::Error, Botones::Aceptar, kTituloComun);
}

// The rows shown, not the box: a day typed and not yet read prints nothing new.
QDate Principal::FechaSaldosLista() const { return diaMostrado_.isValid() ? diaMostrado_ : QDate::currentDate(); }

bool Principal::ImprimirSaldos()
{
    if (clave_ != kListaSaldosClientes || !grid_->isVisible())
        return false;
    return MostrarVistaPrevia(
        InformeSaldos(SaldosDeLaLista(grid_), TotalSaldosLista(grid_), FechaSaldosLista(), DatosImpresionActuales()),
        this);
}

bool Principal::ExportarPdfSaldos()
{
    if (clave_ != kListaSaldosClientes || !grid_->isVisible())
        return false;
    const QDate al = FechaSaldosLista();
    const QString sugerido =
        QDir::home().filePath(QStringLiteral("saldos_%1.pdf").arg(al.toString(QStringLiteral("yyyyMMdd"))));
    return GuardarPdfPreguntando(
        InformeSaldos(SaldosDeLaLista(grid_), TotalSaldosLista(grid_), al, DatosImpresionActuales()),
        QStringLiteral("Exportar saldos de clientes en PDF"), sugerido,
        QStringLiteral("Los saldos de clientes se guardaron en %1."));
}

} // namespace sx
