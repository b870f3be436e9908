// SPDX-License-Identifier: Apache-2.0
// A Saldexa process for the termination tests: the main window on a company,
// the payment method editor holding an unsaved change, and a connection with a
// transaction open that has written a row. A question of the message seam is
// printed and then never answered, as on a screen nobody watches.
//   hijo_senales FOLDER editar      the editor waits with its change
//   hijo_senales FOLDER preguntar   the editor is being closed: its question is up
#include "db/Driver.h"
#include "db/EstadoConexion.h"
#include "db/Sentencias.h"
#include "editors/AbrirDesdeLista.h"
#include "editors/FormasCobro.h"
#include "main/Principal.h"
#include "startup/Desarrollo.h"
#include "startup/Senales.h"
#include "ui/Mensajes.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>

namespace {

class SinRespuesta : public sx::Mensajero {
public:
    sx::Respuesta mostrar(const sx::Mensaje &m) override
    {
        std::printf("PREGUNTA %s\n", qUtf8Printable(m.texto));
        std::fflush(stdout);
        QEventLoop espera;
        espera.exec();
        return m.predeterminada;
    }
};

int fallo(const char *texto)
{
    std::fprintf(stderr, "hijo_senales: %s\n", texto);
    return 3;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    sx::AtenderSenalesDeTerminacion();
    const QStringList args = QApplication::arguments();
    if (args.size() != 3)
        return fallo("FOLDER editar|preguntar");
    SinRespuesta sinRespuesta;
    sx::InstalarMensajero(&sinRespuesta);
    sx::ConectarEditores();

    sx::EntradaDesarrollo entrada;
    entrada.pedida = true;
    entrada.empresa = QStringLiteral("DEMO");
    entrada.carpeta = args.at(1);
    QString error;
    if (!sx::AbrirEmpresaDirecta(entrada, &error))
        return fallo(qUtf8Printable(error));
    sx::Principal *principal = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<sx::Principal *>(w))
            principal = p;
    if (!principal)
        return fallo("no main window");

    // The first payment method, open with a change not saved.
    const QString id = sx::db::F_ObtenerDato(
        QStringLiteral("SELECT MIN(FORMA_COBRO_ID) AS ID FROM FORMAS_COBRO"), QStringLiteral("ID"));
    auto *editor = sx::EditorBase::AbrirExistente<sx::FormasCobro>(id.toInt(), nullptr, principal);
    if (!editor)
        return fallo("the editor did not open");
    editor->Modificar();
    editor->CajaNombre()->setText(QStringLiteral("Cambio sin guardar"));

    // Work in flight: a row written in a transaction not yet committed.
    sx::db::Conexion conexion;
    sx::db::Recordset rs;
    try {
        conexion.setConnectionString(sx::db::F_CadenaConexion(sx::db::BD_EMPRESA));
        conexion.abrir();
        conexion.beginTrans();
        conexion.ejecutar(QStringLiteral("UPDATE FORMAS_COBRO SET NOMBRE = 'Escrito a medias' WHERE FORMA_COBRO_ID = ")
                          + id);
        conexion.consultar(QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"), rs);
    } catch (const sx::db::DbError &e) {
        return fallo(qUtf8Printable(e.descripcion));
    }
    rs.moveFirst();
    std::printf("LISTO %s %s\n", qUtf8Printable(id), qUtf8Printable(rs.campo(0).aTexto()));
    std::fflush(stdout);
    if (args.at(2) == QLatin1String("preguntar"))
        QTimer::singleShot(0, editor, [editor] { editor->close(); });
    return QApplication::exec();
}
