// SPDX-License-Identifier: Apache-2.0
// EditorBase's window registry and openers: one window per kind, reused or
// brought to the front.
#include "editors/RegistroEditores.h"

#include "db/Driver.h"
#include "db/Sentencias.h"
#include "main/Grid.h"
#include "ui/Mensajes.h"

#include <QHash>

namespace sx {

namespace detalle {

RegistroEditor &RegistroDe(const QString &forma)
{
    static QHash<QString, RegistroEditor> registros;
    return registros[forma];
}

} // namespace detalle

using detalle::RegistroDe;
using detalle::RegistroEditor;

void EditorBase::MostrarEnFrente(QWidget *duenio)
{
    if (duenio && parentWidget() != duenio)
        setParent(duenio, windowFlags() | Qt::Window);
    show();
    raise();
    activateWindow();
}

bool EditorBase::Abierto(const QString &forma) { return RegistroDe(forma).abierto; }

EditorBase *EditorBase::Ventana(const QString &forma) { return RegistroDe(forma).ventana.data(); }

EditorBase *EditorBase::ObtenerDe(const QString &forma, const Fabrica &crear, QWidget *duenio)
{
    RegistroEditor &r = RegistroDe(forma);
    if (r.ventana)
        return r.ventana;
    EditorBase *v = crear(duenio);
    v->CargarVentana(duenio);
    return v;
}

EditorBase *EditorBase::AbrirExistenteDe(const QString &forma, const Fabrica &crear, int id, Grid *lista,
                                         QWidget *duenio)
{
    RegistroEditor &r = RegistroDe(forma);
    QPointer<EditorBase> previa = r.ventana;
    if (previa) {
        r.abierto = false;
        previa->close();
        if (!r.abierto) {
            // The user stayed with the record on screen.
            r.abierto = true;
            previa->MostrarEnFrente(nullptr);
            return nullptr;
        }
    }

    // The query of the editor, taken from the window (or a new one) before reading.
    EditorBase *v = previa ? previa.data() : ObtenerDe(forma, crear, duenio);
    db::Conexion c;
    db::Recordset rs;
    bool leido = false;
    if (ConectarEmpresa(c, false)) {
        leido = db::F_EjecutarSQL(c, v->ConsultaRegistro(id), &rs, false);
        rs.detach();
        db::F_DesconectarBD(c, false);
    }
    if (leido && rs.recordCount() == 0) {
        MsgBox(kRegistroInexistente, Icono::Advertencia, Botones::Aceptar, kTituloComun);
        leido = false;
    }
    if (!leido) {
        // Never show a window filled from nothing, nor the record the user just left.
        if (previa) {
            v->close();
        } else {
            r.ventana = nullptr;
            r.abierto = false;
            delete v; // never shown: nothing to ask, no position to keep
        }
        return nullptr;
    }
    rs.moveFirst();
    v->Init(ESTADO_CONSULTA, lista);
    try {
        v->LlenarRegistro(rs);
    } catch (const db::DbError &e) {
        // A row without the fields the editor reads: say so and show nothing half-filled.
        MsgBox(QString::number(e.numero) + QStringLiteral(". ") + e.descripcion, Icono::Error, Botones::Aceptar,
               kTituloComun);
        v->close();
        return nullptr;
    }
    v->MostrarEnFrente(duenio);
    return v;
}

EditorBase *EditorBase::AbrirNuevoDe(const QString &forma, const Fabrica &crear, Grid *lista, QWidget *duenio)
{
    RegistroEditor &r = RegistroDe(forma);
    if (r.ventana && r.abierto) {
        QPointer<EditorBase> previa = r.ventana;
        previa->close();
        if (r.abierto && previa) {
            previa->MostrarEnFrente(nullptr);
            return nullptr;
        }
    }
    EditorBase *v = ObtenerDe(forma, crear, duenio);
    v->Init(ESTADO_NUEVO, lista);
    v->MostrarEnFrente(duenio);
    return v;
}

} // namespace sx
