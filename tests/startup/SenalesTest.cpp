// SPDX-License-Identifier: Apache-2.0
// Ctrl+C and kill end a running Saldexa without the close protocol's
// questions, with its open transaction rolled back, also while a question is
// already up. The program runs as a child process (tests/startup/HijoSenales.cpp).
#include "EntornoInicio.h"
#include "Impresion.h"
#include "LecturaPrueba.h"
#include "Proceso.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <csignal>

namespace sx::test {
namespace {

struct CasoSenal {
    const char *nombre;
    int senal;
    const char *modo; // what the child is doing when the signal comes
};

// The demo company with the wallet installed, made once per process.
QString PlantillaEmpresa(QString *error)
{
    static QTemporaryDir dir;
    static QString fallo;
    static bool hecha = false;
    if (!hecha) {
        hecha = true;
        const QString carpeta = dir.path();
        erpsim::Resultado r = erpsim::CrearBaseConfiguracion(carpeta, {QStringLiteral("DEMO")}, true);
        if (r.ok)
            r = erpsim::CrearEmpresa(carpeta, QStringLiteral("DEMO"));
        if (!r.ok) {
            fallo = r.error;
        } else {
            const Salida admin = Correr(QStringLiteral(SALDEXA_ADMIN), {QStringLiteral("install"), QStringLiteral("--folder"),
                                                                         carpeta, QStringLiteral("--company"),
                                                                         QStringLiteral("DEMO")});
            if (admin.codigo != 0)
                fallo = QStringLiteral("saldexa-admin install ended with %1: ").arg(admin.codigo) + admin.out + admin.err;
        }
    }
    *error = fallo;
    return dir.path();
}

class Terminacion : public EntornoInicio, public ::testing::WithParamInterface<CasoSenal> {
protected:
    // Reads the child's output until it holds `marca`; false when the child ends or stays silent.
    bool esperarSalida(QProcess &hijo, const QString &marca)
    {
        while (!salida.contains(marca)) {
            if (hijo.state() != QProcess::Running || !hijo.waitForReadyRead(kEsperaProceso))
                break;
            salida += QString::fromUtf8(hijo.readAllStandardOutput());
        }
        salida += QString::fromUtf8(hijo.readAllStandardOutput());
        return salida.contains(marca);
    }

    QString salida;
};

TEST_P(Terminacion, TerminaSinPreguntarYDeshaceLaTransaccion)
{
    const CasoSenal caso = GetParam();
    QString error;
    const QString plantilla = PlantillaEmpresa(&error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    for (const QString &archivo : {QStringLiteral("DEMO.FDB"), QStringLiteral("System/Config.fdb")}) {
        QDir().mkpath(QFileInfo(datos + u'/' + archivo).path());
        ASSERT_TRUE(QFile::copy(plantilla + u'/' + archivo, datos + u'/' + archivo));
    }
    const QString empresa = datos + QStringLiteral("/DEMO.FDB");

    // The child's embedded engine holds the file: what is there is read before and after it.
    const QString nombres = QStringLiteral("SELECT LIST(FORMA_COBRO_ID || '=' || NOMBRE) FROM FORMAS_COBRO");
    const QString nombresAntes = sx::test::Leer(empresa, nombres).aTexto();
    ASSERT_FALSE(nombresAntes.isEmpty());

    QProcess hijo;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    hijo.setProcessEnvironment(entorno);
    hijo.start(QStringLiteral(HIJO_SENALES), {datos, QString::fromLatin1(caso.modo)});
    ASSERT_TRUE(hijo.waitForStarted(10000));
    const bool pregunta = QLatin1String(caso.modo) == QLatin1String("preguntar");
    const bool listo = esperarSalida(hijo, pregunta ? QStringLiteral("PREGUNTA") : QStringLiteral("LISTO"));
    if (!listo) {
        hijo.kill();
        hijo.waitForFinished(10000);
    }
    ASSERT_TRUE(listo) << salida.toStdString() << hijo.readAllStandardError().toStdString();
    const QStringList partes = salida.section(QStringLiteral("LISTO "), 1).section(u'\n', 0, 0).split(u' ');
    ASSERT_EQ(partes.size(), 2) << salida.toStdString();
    const qint64 transaccion = partes.at(1).toLongLong();

    // A program that has been idle a moment, as a running one usually has.
    QThread::msleep(1500);
    ASSERT_EQ(::kill(static_cast<pid_t>(hijo.processId()), caso.senal), 0);
    const bool termino = hijo.waitForFinished(kEsperaProceso);
    if (!termino) {
        hijo.kill();
        hijo.waitForFinished(10000);
    }
    salida += QString::fromUtf8(hijo.readAllStandardOutput());
    ASSERT_TRUE(termino) << "still running after the signal; it printed: " << salida.toStdString();
    // It dies of the signal, as a terminated program does.
    EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(hijo.exitCode(), caso.senal);
    // No question after the signal; a question already up is dropped unanswered.
    EXPECT_EQ(salida.count(QStringLiteral("PREGUNTA")), pregunta ? 1 : 0) << salida.toStdString();

    // Neither the editor's change nor the uncommitted row was written.
    EXPECT_EQ(sx::test::Leer(empresa, nombres).aTexto(), nombresAntes);
    // Rolled back, not abandoned: an abandoned transaction would hold the oldest interesting one back.
    EXPECT_GT(sx::test::Leer(empresa, QStringLiteral("SELECT MON$OLDEST_TRANSACTION FROM MON$DATABASE")).aTexto()
                  .toLongLong(),
              transaccion);
}

INSTANTIATE_TEST_SUITE_P(Senales, Terminacion,
                         ::testing::Values(CasoSenal{"SIGTERM_editando", SIGTERM, "editar"},
                                           CasoSenal{"SIGINT_editando", SIGINT, "editar"},
                                           CasoSenal{"SIGTERM_con_la_pregunta", SIGTERM, "preguntar"},
                                           CasoSenal{"SIGHUP_con_la_pregunta", SIGHUP, "preguntar"}),
                         [](const ::testing::TestParamInfo<CasoSenal> &i) { return std::string(i.param.nombre); });

} // namespace
} // namespace sx::test
