// Command-line administration: runs the wallet install driver without windows,
// printing every message it would show, so many company databases can be
// brought up to date from a script.
#include "db/Driver.h"
#include "db/EstadoConexion.h"
#include "schema/Instalador.h"
#include "ui/Mensajes.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

const char *const kUso =
    "Uso:\n"
    "  saldexa-admin install --folder CARPETA_DATOS --company EMPRESA [--server SERVIDOR] [--password CLAVE]\n"
    "  saldexa-admin version --folder CARPETA_DATOS --company EMPRESA [--server SERVIDOR] [--password CLAVE]\n"
    "La clave se toma de ISC_PASSWORD cuando no se da --password.\n";

// Every message box becomes one line on stdout, answered with its default button.
class MensajeroConsola : public sx::Mensajero {
public:
    sx::Respuesta mostrar(const sx::Mensaje &m) override
    {
        std::printf("[%s] %s: %s\n", etiqueta(m.icono), qUtf8Printable(m.titulo), qUtf8Printable(m.texto));
        std::fflush(stdout);
        return m.predeterminada;
    }

private:
    static const char *etiqueta(sx::Icono i)
    {
        switch (i) {
        case sx::Icono::Informacion: return "informacion";
        case sx::Icono::Advertencia: return "advertencia";
        case sx::Icono::Error: return "error";
        case sx::Icono::Pregunta: return "pregunta";
        case sx::Icono::Ninguno: break;
        }
        return "mensaje";
    }
};

struct Opciones {
    QString orden, carpeta, empresa, servidor, clave;
    bool conClave = false;
};

bool LeerOpciones(const QStringList &args, Opciones &o, QString &error)
{
    if (args.size() < 2) {
        error = QStringLiteral("falta la orden");
        return false;
    }
    o.orden = args.at(1);
    if (o.orden != QLatin1String("install") && o.orden != QLatin1String("version")) {
        error = QStringLiteral("orden desconocida: ") + o.orden;
        return false;
    }
    for (int i = 2; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (i + 1 >= args.size()) {
            error = QStringLiteral("falta el valor de ") + a;
            return false;
        }
        const QString v = args.at(++i);
        if (a == QLatin1String("--folder"))
            o.carpeta = v;
        else if (a == QLatin1String("--company"))
            o.empresa = v;
        else if (a == QLatin1String("--server"))
            o.servidor = v;
        else if (a == QLatin1String("--password")) {
            o.clave = v;
            o.conClave = true;
        } else {
            error = QStringLiteral("opción desconocida: ") + a;
            return false;
        }
    }
    if (o.carpeta.isEmpty() || o.empresa.isEmpty()) {
        error = QStringLiteral("se necesitan --folder y --company");
        return false;
    }
    return true;
}

// The connection state as a login followed by a company choice would leave it.
void LlenarEstado(const Opciones &o)
{
    sx::db::EstadoConexion &e = sx::db::Estado();
    QString carpeta = o.carpeta;
    if (!carpeta.endsWith(QLatin1Char('\\')) && !carpeta.endsWith(QLatin1Char('/')))
        carpeta += sx::db::F_Separador(carpeta);
    if (!o.servidor.isEmpty())
        carpeta = o.servidor + QLatin1Char(':') + carpeta;
    e.UsuarioBD = QStringLiteral("SYSDBA");
    e.ClaveBD = o.conClave ? o.clave : qEnvironmentVariable("ISC_PASSWORD");
    e.CarpetaDatos = carpeta;
    e.RutaConfiguracion = sx::db::F_RutaConfiguracion(carpeta);
    e.EmpresaActual = o.empresa;
    e.UsuarioSesion = QStringLiteral("SYSDBA");
}

// The install driver says nothing when the database cannot be opened; an
// administrator running a script needs the reason.
bool ProbarConexion()
{
    try {
        sx::db::Conexion c;
        c.setConnectionString(sx::db::F_CadenaConexion(sx::db::BD_EMPRESA));
        c.abrir();
        c.cerrar();
        return true;
    } catch (const sx::db::DbError &e) {
        std::fprintf(stderr, "saldexa-admin: no se pudo abrir la base de datos de la empresa: %s\n",
                     qUtf8Printable(e.descripcion));
        return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Opciones o;
    QString error;
    if (!LeerOpciones(app.arguments(), o, error)) {
        std::fprintf(stderr, "saldexa-admin: %s\n%s", qUtf8Printable(error), kUso);
        return 2;
    }
    MensajeroConsola consola;
    sx::InstalarMensajero(&consola);
    LlenarEstado(o);
    if (!ProbarConexion())
        return 1;

    if (o.orden == QLatin1String("version")) {
        std::printf("%d\n", sx::F_VersionInstalada());
        return 0;
    }

    sx::F_ConectarMonedero([](int paso, int total) {
        std::printf("Paso %d de %d\n", paso, total);
        std::fflush(stdout);
    });
    const int version = sx::F_VersionInstalada();
    if (version != sx::kVersionMonedero) {
        std::fprintf(stderr, "saldexa-admin: la base de datos quedó en la versión %d de %d\n", version,
                     sx::kVersionMonedero);
        return 1;
    }
    return 0;
}
