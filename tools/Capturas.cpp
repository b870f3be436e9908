// SPDX-License-Identifier: Apache-2.0
// The README's screenshots: the real windows on the demo company, each one
// rendered into a PNG, and the first page of the printed statement (the PDF
// rendered by pdftoppm). Run by scripts/screenshots under Xvfb, by hand.
//   saldexa-capturas DATA_FOLDER OUTPUT_FOLDER
// DATA_FOLDER holds System/Config.fdb and DEMO.FDB with the wallet installed;
// the program folder (SALDEXA_HOME) is the caller's.
#include "editors/AbrirDesdeLista.h"
#include "editors/EditorBase.h"
#include "editors/FormasCobro.h"
#include "editors/PoliticasMonedero.h"
#include "editors/TiposClientes.h"
#include "informes/InformesMonedero.h"
#include "main/ConfigGrid.h"
#include "main/EstadoCuenta.h"
#include "main/Grid.h"
#include "main/Principal.h"
#include "startup/Aplicacion.h"
#include "startup/Desarrollo.h"
#include "startup/Login.h"
#include "ui/Mensajes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// Messages go to the terminal, answered with their default button.
class MensajesEnConsola : public sx::Mensajero {
public:
    // Produces screenshots by driving the application's real windows. main prepares the
    // application and captures the login window. It then opens the DEMO company from the given
    // data folder and finds the main window among the top-level widgets. From there it adds a
    // sample policy, captures four lists, the account statement of the customer with the largest
    // balance plus that statement's printed first page, and the editor for the first row of three
    // lists. capturar and imprimirPrimeraPagina write into g_salida and count each failure in
    // g_fallas, which sets the exit code. A Mensajero subclass prints each message and answers
    // with its default reply.
    sx::Respuesta mostrar(const sx::Mensaje &m) override
    {
        std::printf("mensaje: %s\n", qUtf8Printable(m.texto));
        return m.predeterminada;
    }
};

void esperar(int ms)
{
    // A local event loop, unlike a sleep, keeps processing events while waiting. This lets windows
    // paint and queued work finish.
    QEventLoop bucle;
    QTimer::singleShot(ms, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// Set once from the second argument before any capture is written.
QString g_salida;
// Each failed capture or print adds one here; main exits with 1 if the count is nonzero.
int g_fallas = 0;

// The statement the window shows, printed on Letter as a shop in Mexico would,
// its first page as a PNG at 60 dpi.
void imprimirPrimeraPagina(const sx::EstadoCuentaMonedero &estado, const QString &nombre)
{
    // The temporary folder and its PDF are removed when this function returns, which is after
    // pdftoppm has read the file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("estado.pdf"));
    QString error;
    if (!sx::GuardarPdf(sx::InformeEstadoCuenta(estado, sx::DatosImpresionActuales()), pdf, sx::Papel::Carta, &error)) {
        std::fprintf(stderr, "saldexa-capturas: %s: %s\n", qUtf8Printable(nombre), qUtf8Printable(error));
        ++g_fallas;
        return;
    }
    // -r 60 renders at 60 dpi. -f 1 -l 1 keeps only the first page. -singlefile makes the output
    // nombre.png with no page suffix. QProcess::execute returns a negative value if the tool
    // cannot start or crashes, and any nonzero result counts as a failure.
    const int codigo = QProcess::execute(QStringLiteral("pdftoppm"),
                                         {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                          QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                          QDir(g_salida).filePath(nombre)});
    if (codigo != 0) {
        std::fprintf(stderr, "saldexa-capturas: pdftoppm failed for %s\n", qUtf8Printable(nombre));
        ++g_fallas;
        return;
    }
    std::printf("%s.png\n", qUtf8Printable(nombre));
}

void capturar(QWidget *w, const QString &nombre)
{
    // A missing window is counted as a failure, so it shows up in the exit code instead of being
    // silently skipped.
    if (!w) {
        std::fprintf(stderr, "saldexa-capturas: no window for %s\n", qUtf8Printable(nombre));
        ++g_fallas;
        return;
    }
    w->show();
    w->raise();
    w->activateWindow();
    // The wait gives the window time to be mapped and painted before it is grabbed.
    esperar(600);
    const QString ruta = QDir(g_salida).filePath(nombre + QStringLiteral(".png"));
    // grab renders the widget itself, and save picks the PNG format from the extension.
    if (w->grab().save(ruta)) {
        std::printf("%s\n", qUtf8Printable(ruta));
    } else {
        std::fprintf(stderr, "saldexa-capturas: cannot write %s\n", qUtf8Printable(ruta));
        ++g_fallas;
    }
}

// Opens the first row of the list in its editor.
sx::EditorBase *abrirPrimera(sx::Principal *p, const QString &clave, const QString &columnaId, const QString &tabla,
                             const QString &forma)
{
    p->MostrarLista(clave);
    esperar(300);
    sx::Grid *g = p->GridVista();
    // Rows are numbered from 1. An empty list returns null, which capturar then reports.
    if (!g || g->RowCount() < 1)
        return nullptr;
    sx::F_AbrirDesdeLista(g->CellText(1, columnaId).toInt(), tabla, g, p);
    return sx::EditorBase::Ventana(forma);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    sx::PrepararAplicacion();
    const QStringList args = QApplication::arguments();
    // The argument list includes the program name, so exactly two user arguments are required. A
    // usage error exits with 2, while other failures exit with 1.
    if (args.size() != 3) {
        std::fprintf(stderr, "Uso: saldexa-capturas CARPETA_DATOS CARPETA_SALIDA\n");
        return 2;
    }
    g_salida = args.at(2);
    QDir().mkpath(g_salida);
    MensajesEnConsola mensajes;

    {
        // The login window is captured before any company is opened and is deleted right
        // afterwards.
        auto *login = new sx::Login;
        capturar(login, QStringLiteral("login"));
        delete login;
    }

    sx::EntradaDesarrollo entrada;
    entrada.pedida = true;
    entrada.empresa = QStringLiteral("DEMO");
    entrada.carpeta = args.at(1);
    QString error;
    if (!sx::AbrirEmpresaDirecta(entrada, &error)) {
        std::fprintf(stderr, "saldexa-capturas: %s\n", qUtf8Printable(error));
        return 1;
    }
    sx::Principal *p = nullptr;
    // If several main windows exist, the last one in the list is used.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *x = qobject_cast<sx::Principal *>(w))
            p = x;
    if (!p)
        return 1;
    esperar(800);
    capturar(p, QStringLiteral("principal"));

    // A policy, so that its list and editor have something to show.
    p->MostrarLista(sx::kListaPoliticas);
    // Creates the policy that the policy list and its editor later show.
    sx::AbrirNuevaPoliticaMonedero(p->GridVista(), p);
    if (sx::EditorBase *e = sx::EditorBase::Ventana(sx::PoliticasMonedero::kForma)) {
        // Any field that findChild does not find is left as it is, and the capture is still taken.
        e->CajaNombre()->setText(QStringLiteral("Clientes frecuentes"));
        if (auto *pct = e->findChild<QLineEdit *>(QStringLiteral("TxtMonederoGral")))
            pct->setText(QStringLiteral("3"));
        if (auto *activa = e->findChild<QCheckBox *>(QStringLiteral("ChkActivaMonedero")))
            activa->setChecked(true);
        capturar(e, QStringLiteral("editor-politica-nueva"));
        // Saving puts the policy in the database, so it appears in the list and becomes the first
        // row opened later.
        e->GuardarYCerrar();
        esperar(300);
    }

    const struct {
        QString clave, nombre;
    } listas[] = {
        {sx::kListaPoliticas, QStringLiteral("lista-politicas")},
        {sx::kListaFormasCobro, QStringLiteral("lista-formas-cobro")},
        {sx::kListaTiposClientes, QStringLiteral("lista-tipos-clientes")},
        {sx::kListaSaldosClientes, QStringLiteral("lista-saldos-clientes")},
    };
    // All lists are shown in the same main window. The last list shown is the balances list, which
    // the next block reads.
    for (const auto &l : listas) {
        p->MostrarLista(l.clave);
        capturar(p, l.nombre);
    }

    // The statement of the customer with the largest balance.
    {
        // mayor starts at -1, so a row with a zero balance can still be chosen. Because the
        // comparison is strict, balances of 100, 250 and 250 pick row 2. mejor stays 0 only when
        // the list is empty.
        sx::Grid *g = p->GridVista();
        int mejor = 0;
        double mayor = -1;
        for (int f = 1; f <= g->RowCount(); ++f) {
            const double saldo = g->CellValue(f, QStringLiteral("SALDO")).toDouble();
            if (saldo > mayor) {
                mayor = saldo;
                mejor = f;
            }
        }
        if (mejor > 0) {
            sx::VentanaEstadoCuenta *v =
                sx::AbrirEstadoCuenta(g->CellValue(mejor, QStringLiteral("CLIENTE_ID")).toInt(), p);
            esperar(300);
            capturar(v, QStringLiteral("estado-cuenta"));
            // The printed statement uses the same account data the window holds.
            imprimirPrimeraPagina(v->Cuenta(), QStringLiteral("estado-cuenta-impreso"));
            v->close();
        }
    }

    const struct {
        QString clave, columnaId, tabla, forma, nombre;
    } editores[] = {
        {sx::kListaPoliticas, QStringLiteral("POLITICA_MONEDERO_ID"), QStringLiteral("POLITICAS_MONEDERO"),
         sx::PoliticasMonedero::kForma, QStringLiteral("editor-politica")},
        {sx::kListaFormasCobro, QStringLiteral("FORMA_COBRO_ID"), QStringLiteral("FORMAS_COBROS"),
         sx::FormasCobro::kForma, QStringLiteral("editor-forma-cobro")},
        {sx::kListaTiposClientes, QStringLiteral("TIPO_CLIENTE_ID"), QStringLiteral("TIPOS_CLIENTES"),
         sx::TiposClientes::kForma, QStringLiteral("editor-tipo-cliente")},
    };
    // Each editor is closed after its capture, with a short wait before the next list is shown.
    for (const auto &e : editores) {
        sx::EditorBase *editor = abrirPrimera(p, e.clave, e.columnaId, e.tabla, e.forma);
        capturar(editor, e.nombre);
        if (editor)
            editor->close();
        esperar(200);
    }
    // Flushing ensures the printed paths reach the caller before the process exits.
    std::fflush(stdout);
    return g_fallas == 0 ? 0 : 1;
}
